/*
 * Works out where the program keeps its data and resources, from the command line, the environment
 * and the executable's folder. resolveDataDirectory and fileArguments read the same argument list,
 * so they must agree on --data-dir: the first takes its value and the second skips it.
 * resourceDirectory asks for the executable's folder, so it needs a QCoreApplication to exist
 * first.
 */
#include "app/host/app_paths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace quendel::app {

QString resolveDataDirectory(const QStringList& arguments) {
    // The scan starts at index 0, so the program's own path is checked too, and the first
    // --data-dir found wins over any later one.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // A trailing "--data-dir" with no value matches neither form, so the search goes on and
        // can fall back to the environment.
        if (a == "--data-dir" && i + 1 < arguments.size()) return arguments[i + 1];
        if (a.startsWith("--data-dir=")) return a.mid(int(strlen("--data-dir=")));
    }
    const QByteArray env = qgetenv(kDataDirEnv);
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QStringList fileArguments(const QStringList& arguments) {
    QStringList files;
    // Index 0 is the program's path, which is never a file to open.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == "--data-dir") {
            // Skipping the value keeps "--data-dir /x" from listing "/x" as a file; a trailing
            // "--data-dir" just ends the loop.
            ++i; // its value
            continue;
        }
        // Qt's own options ('-platform offscreen', '-geometry …') are taken out before this.
        if (a.startsWith('-')) continue;
        files << a;
    }
    return files;
}

std::optional<std::filesystem::path> resourceDirectory() {
    const QDir appDir(QCoreApplication::applicationDirPath());
    if (appDir.exists("resources")) return appDir.absolutePath().toStdString();
    const QString installed = appDir.absoluteFilePath("../share/quendel");
    // The installed layout is tried only when no build-tree "resources" sits beside the
    // executable; cleanPath turns "bin/../share/quendel" into "share/quendel".
    if (QDir(installed).exists("resources")) return QDir::cleanPath(installed).toStdString();
    return std::nullopt;
}

} // namespace quendel::app
