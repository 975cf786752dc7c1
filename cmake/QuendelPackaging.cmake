# Desktop integration and the Debian package.
#
# `cmake --install` puts the programs in bin, the manual and fonts in share/quendel/resources,
# and the menu entry, the application icon and the file types in their freedesktop.org places.
# `cpack -G DEB` in the build folder makes quendel_<version>_<arch>.deb from the same files,
# with the shared libraries' packages as its dependencies.

set(QUENDEL_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/resources/desktop)
install(FILES ${QUENDEL_DESKTOP_DIR}/quendel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUENDEL_DESKTOP_DIR}/quendel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${QUENDEL_DESKTOP_DIR}/quendel.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

set(CPACK_PACKAGE_NAME quendel)
set(CPACK_PACKAGE_VENDOR Quendel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Chords, scales and voice leading for the pedal steel guitar")
set(CPACK_PACKAGE_DESCRIPTION
    "Quendel finds every way to play a chord on a pedal steel guitar copedent, names the chord a set of strings sounds, lays scales over the neck and arranges chord progressions into playable voicings shown as tablature.")
set(CPACK_PACKAGE_CONTACT "Quendel <hello@quendel.app>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://quendel.app")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the packages of the linked libraries (Qt, SQLite, the C++ runtime); the
# plugins Qt loads at run time are named here: SVG icons, and the menu's manual opens through
# xdg-open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
