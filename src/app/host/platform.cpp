/*
 * The default Platform uses Qt's file dialogs and QDesktopServices. instance() returns a static
 * default unless setInstance has installed a replacement, and setInstance hands back the previous
 * replacement so a caller can restore it. Two free helpers handle user files: an atomic write
 * through QSaveFile, and a read that refuses files above a size limit. Both report failure through
 * an optional error string.
 */
#include "app/host/platform.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSaveFile>

namespace quendel::app {
namespace {

// Not owned: whoever installs it must keep it alive while it is installed.
Platform* g_override = nullptr;

QString filterText(const FileFilter& filter) {
    QStringList patterns;
    for (const auto& ext : filter.extensions)
        patterns << "*." + ext;
    // {"PDF Document", {"pdf"}} becomes "PDF Document (*.pdf)". Two extensions, "a" and "b", give
    // "(*.a *.b)".
    return filter.name + " (" + patterns.join(' ') + ")";
}

} // namespace

std::optional<QString> Platform::saveFileName(QWidget* parent, const QString& title,
                                              const QString& defaultName,
                                              const FileFilter& filter) {
    // The dialog opens in the home folder with the default name already filled in.
    QString start = QDir(QDir::homePath()).filePath(defaultName);
    QString path = QFileDialog::getSaveFileName(parent, title, start, filterText(filter));
    if (path.isEmpty()) return std::nullopt;
    // A name without a suffix gets the filter's first extension, so "chords" becomes "chords.pdf",
    // while "chords.txt" is kept as it is.
    if (!filter.extensions.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += "." + filter.extensions.front();
    return path;
}

std::optional<QString> Platform::openFileName(QWidget* parent, const QString& title,
                                              const FileFilter& filter) {
    QString path =
        QFileDialog::getOpenFileName(parent, title, QDir::homePath(), filterText(filter));
    if (path.isEmpty()) return std::nullopt;
    return path;
}

bool Platform::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

Platform& Platform::instance() {
    // The function-local static is created on its first call and lives until the program exits.
    static Platform system;
    return g_override ? *g_override : system;
}

Platform* Platform::setInstance(Platform* platform) {
    Platform* previous = g_override;
    g_override = platform;
    return previous;
}

bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    // On a short write, cancelWriting makes sure the later commit cannot replace the target.
    if (file.write(data) != data.size()) {
        if (error) *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    // Only a successful commit replaces the target file; on failure the old file stays.
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<QByteArray> readUserFile(const QString& path, QString* error, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return std::nullopt;
    }
    // The size is checked before reading, so a file of exactly maxBytes is accepted and a larger
    // one is never loaded.
    if (file.size() > maxBytes) {
        if (error) *error = QStringLiteral("The file is too large.");
        return std::nullopt;
    }
    return file.readAll();
}

} // namespace quendel::app
