#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QWidget;

namespace quendel::app {

// A file type offered in a file dialog: "PDF Document" for "pdf".
struct FileFilter {
    QString name;
    QStringList extensions; // without dots
};

// The operating-system services the program uses: file dialogs and the default handler for
// addresses and files. Tests install their own implementation.
class Platform {
public:
    virtual ~Platform() = default;

    // The chosen path, or nothing when the user cancels.
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& title,
                                                const QString& defaultName,
                                                const FileFilter& filter);
    virtual std::optional<QString> openFileName(QWidget* parent, const QString& title,
                                                const FileFilter& filter);
    // Hands a web address or a local file to the system's default handler.
    virtual bool openUrl(const QUrl& url);

    static Platform& instance();
    // Replaces the services (null restores the system ones); answers the previous ones.
    static Platform* setInstance(Platform* platform);
};

// Writes the bytes to the path atomically: the file is either the old one or the complete new one.
bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);

// Reads a whole file that the user chose. Files above `maxBytes` are refused.
std::optional<QByteArray> readUserFile(const QString& path, QString* error = nullptr,
                                       qint64 maxBytes = 32 * 1024 * 1024);

} // namespace quendel::app
