#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

class QWidget;

namespace quendel::app {

struct CommandResult {
    bool ok = true;
    QString error;
};

// Settings built into the host.
struct HostConfig {
    static constexpr const char* productName = "Quendel";
    static constexpr const char* version = "0.1.0";
    static constexpr const char* websiteUrl = "https://quendel.app";
    static constexpr const char* instagramUrl = "https://www.instagram.com/quendel.app";
    static constexpr const char* youtubeUrl = "https://www.youtube.com/@quendelapp";
};

// The host's own commands, called by name: `open_user_manual` and `save_pdf` (with the PDF's
// bytes). Any other name fails with "command <name> not found".
class HostCommands {
public:
    explicit HostCommands(QWidget* window) : window_(window) {}

    CommandResult invoke(const QString& name, const QByteArray& pdfData = {});

    CommandResult openUserManual();
    CommandResult savePdf(const QByteArray& pdfData);

    // Where the manual is looked for first; the default is the application's resource directory.
    void setResourceDirectory(std::optional<std::filesystem::path> dir) {
        resourceDirectory_ = std::move(dir);
        resourceDirectorySet_ = true;
    }

private:
    QWidget* window_;
    std::optional<std::filesystem::path> resourceDirectory_;
    bool resourceDirectorySet_ = false;
};

} // namespace quendel::app
