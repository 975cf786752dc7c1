#pragma once

#include "core/files/file_kinds.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quendel::app {

// What an export passes to the metadata dialog.
struct ExportMetadataOptions {
    QString title = "Export File";
    QString defaultName;
    QString defaultDescription;
    QString defaultAuthor;
    QString defaultAuthorBio;
    QString defaultSocialMedia;
    QStringList defaultTags;
    // 'VL', 'CP', 'Copedent', 'Favorites' or 'AppMigration': names the file in the subtitle.
    QString fileType = "VL";
    bool showExtendedFields = false; // author biography and links
    bool showTags = true;
};

// Asks for the name, description and author of an exported file (and, depending on the export,
// its tags or the author's biography and links) over the dimmed window. Every opening starts
// from the defaults. "Export" needs a name; Ctrl+Enter in any field confirms, with the default
// name when the name is empty; Escape cancels.
class ExportMetadataDialog : public QDialog {
    Q_OBJECT
public:
    ExportMetadataDialog(QWidget* parent, const ExportMetadataOptions& options);

    // Shows the dialog and answers the metadata, or nothing when the user cancels.
    static std::optional<ExportMetadata> ask(QWidget* parent, const ExportMetadataOptions& options);

    // The confirmed metadata of the last opening; empty until the user confirms.
    const std::optional<ExportMetadata>& metadata() const { return metadata_; }

    // Puts every field back to its default.
    void resetFields();

    // The subtitle's name for a file type ('Voice Leader' for 'VL'); empty for an unknown type.
    static QString fileKindName(const QString& fileType);

    QLineEdit* nameField() const { return name_; }
    QPlainTextEdit* descriptionField() const { return description_; }
    QLineEdit* authorField() const { return author_; }
    QLineEdit* tagsField() const { return tags_; }
    QPlainTextEdit* authorBioField() const { return authorBio_; }
    QLineEdit* socialMediaField() const { return socialMedia_; }
    QLabel* subtitleLabel() const { return subtitle_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* cancelButton() const { return cancel_; }

    int exec() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Builds the record from the fields; false when even the default name is empty.
    bool confirm();
    void updateExportButton();

    ExportMetadataOptions options_;
    std::optional<ExportMetadata> metadata_;
    QLabel* subtitle_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QLineEdit* author_ = nullptr;
    QLineEdit* tags_ = nullptr;
    QPlainTextEdit* authorBio_ = nullptr;
    QLineEdit* socialMedia_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* export_ = nullptr;
};

} // namespace quendel::app
