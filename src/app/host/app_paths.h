#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

namespace quendel::app {

inline constexpr const char* kDataDirEnv = "QUENDEL_DATA_DIR";

// The folder that holds the user's store: the --data-dir option, else $QUENDEL_DATA_DIR, else the
// platform's application data location.
QString resolveDataDirectory(const QStringList& arguments);

// The files named on the command line (every argument that is not an option or an option's
// value), in order; the program's own path is not one of them.
QStringList fileArguments(const QStringList& arguments);

// The application's resource directory: the folder whose "resources" subfolder holds the manual
// and fonts. Next to the executable in a build tree, <prefix>/share/quendel when installed.
std::optional<std::filesystem::path> resourceDirectory();

} // namespace quendel::app
