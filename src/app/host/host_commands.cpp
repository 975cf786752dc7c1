/*
 * Runs the host's commands by name. invoke passes each name to its handler, and every handler
 * returns a CommandResult that means success unless it says otherwise. The manual is found by
 * locateUserManual, given the resource directory and two callbacks: one supplies the working
 * directory and one tests whether a path is a file. The PDF path comes from Platform's save
 * dialog, and the bytes are then written atomically.
 */
#include "app/host/host_commands.h"

#include "app/host/app_paths.h"
#include "app/host/platform.h"
#include "core/host/manual_locator.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace quendel::app {

CommandResult HostCommands::invoke(const QString& name, const QByteArray& pdfData) {
    if (name == "open_user_manual") return openUserManual();
    if (name == "save_pdf") return savePdf(pdfData);
    return {false, "command " + name + " not found"};
}

CommandResult HostCommands::openUserManual() {
    // The flag, not whether the optional is empty, shows an override was set. A deliberately empty
    // directory therefore reaches locateUserManual as nullopt instead of falling back to
    // resourceDirectory().
    const auto resources = resourceDirectorySet_ ? resourceDirectory_ : resourceDirectory();
    const ManualLocation location = locateUserManual(
        resources,
        [](std::string& error) -> std::optional<std::filesystem::path> {
            // The callback reports failure through its error out-parameter when the current
            // directory is empty or no longer a folder.
            const QString cwd = QDir::currentPath();
            if (cwd.isEmpty() || !QFileInfo(cwd).isDir()) {
                error = "the working directory is not available";
                return std::nullopt;
            }
            return std::filesystem::path(cwd.toStdString());
        },
        [](const std::filesystem::path& p) {
            return QFileInfo(QString::fromStdString(p.string())).isFile();
        });
    // Without a path, locateUserManual's own error text becomes the result's message.
    if (!location.path) return {false, QString::fromStdString(location.error)};
    const QString path = QString::fromStdString(location.path->string());
    // The manual opens in whatever application the system pairs with the file, not inside this
    // program.
    if (!Platform::instance().openUrl(QUrl::fromLocalFile(path)))
        return {false, "Failed to open manual: no application could open " + path};
    return {};
}

CommandResult HostCommands::savePdf(const QByteArray& pdfData) {
    // The save dialog is parented to the window given at construction and offers only the "pdf"
    // type.
    auto path = Platform::instance().saveFileName(window_, "Save PDF As", "Pedal_Steel_Chords.pdf",
                                                  {"PDF Document", {"pdf"}});
    // Cancelling the dialog counts as a failure, with its own message.
    if (!path) return {false, "Save canceled."};
    QString error;
    if (!writeFileAtomically(*path, pdfData, &error))
        return {false, "Failed to write " + *path + ": " + error};
    return {};
}

} // namespace quendel::app
