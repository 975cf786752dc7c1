# One helper for every Quendel target: the same language level, warnings and include root.
#
#   quendel_add_library(<name> SOURCES <files...> [LINKS <targets...>] [QT])
#   quendel_add_executable(<name> SOURCES <files...> [LINKS <targets...>] [QT])
#
# QT turns on Qt's automoc/autorcc/autouic for the target and uses Q_SIGNALS/Q_EMIT spellings.

function(_quendel_configure target)
    cmake_parse_arguments(ARG "QT" "" "SOURCES;LINKS" ${ARGN})
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    if(ARG_LINKS)
        target_link_libraries(${target} PUBLIC ${ARG_LINKS})
    endif()
    if(ARG_QT)
        set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON AUTOUIC ON)
        # The records of the program have fields named like Qt's keywords ('slots').
        target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS)
    endif()
endfunction()

function(quendel_add_library name)
    cmake_parse_arguments(ARG "QT" "" "SOURCES;LINKS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    if(ARG_QT)
        _quendel_configure(${name} QT SOURCES ${ARG_SOURCES} LINKS ${ARG_LINKS})
    else()
        _quendel_configure(${name} SOURCES ${ARG_SOURCES} LINKS ${ARG_LINKS})
    endif()
endfunction()

function(quendel_add_executable name)
    cmake_parse_arguments(ARG "QT" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_QT)
        _quendel_configure(${name} QT SOURCES ${ARG_SOURCES} LINKS ${ARG_LINKS})
    else()
        _quendel_configure(${name} SOURCES ${ARG_SOURCES} LINKS ${ARG_LINKS})
    endif()
endfunction()
