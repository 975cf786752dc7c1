/*
 * Builds a modal form for naming and describing an exported file, then turns the typed fields into
 * an ExportMetadata record through buildExportMetadata. The constructor lays out the fields and
 * adds the tags field or the author bio and link fields only when the options ask for them; absent
 * fields stay null pointers, and every later step checks for that. Each non-spontaneous show
 * resets the fields to the option defaults and clears the last result, so a reused dialog never
 * carries earlier input. Confirmation comes from the Export button, which needs a non-blank name,
 * or from Control or Meta plus Enter in any field. ask wraps exec and returns the stored metadata
 * only when the dialog was accepted.
 */
#include "app/dialogs/export_metadata_dialog.h"

#include "app/style/theme.h"
#include "app/widgets/backdrop.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quendel::app {
namespace {

// Plain-text format makes names or defaults that contain markup show literally; word wrap stays
// off unless the caller asks for it.
QLabel* plainLabel(const QString& text, QWidget* parent, const QString& style = {},
                   bool wrap = false) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    if (!style.isEmpty()) label->setStyleSheet(style);
    return label;
}

const QString FIELD_LABEL_STYLE = "font-size: 13px; font-weight: 600; color: #374151;";
const QString HINT_STYLE = "font-size: 11px; color: #6b7280;";

// A text area sized for a number of lines.
QPlainTextEdit* textArea(const QString& placeholder, int lines, QWidget* parent) {
    auto* area = new QPlainTextEdit(parent);
    area->setPlaceholderText(placeholder);
    // Tab moves focus to the next field instead of inserting a tab character into the text.
    area->setTabChangesFocus(true);
    // The height is lines times line spacing, plus both document margins, plus 14 px. For example,
    // a line spacing of 17 and a margin of 4 give 3 lines → 51 + 8 + 14 = 73 px. The height is
    // fixed, so longer text scrolls instead of growing the dialog.
    const int lineHeight = area->fontMetrics().lineSpacing();
    area->setFixedHeight(lines * lineHeight +
                         2 * static_cast<int>(area->document()->documentMargin()) + 14);
    return area;
}

// True only for Return or keypad Enter held with Control or Meta. Plain Enter gives false, so the
// filter passes it on as an ordinary key.
bool isConfirmKey(const QKeyEvent* key) {
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    return enter && (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

} // namespace

ExportMetadataDialog::ExportMetadataDialog(QWidget* parent, const ExportMetadataOptions& options)
    : QDialog(parent), options_(options) {
    setWindowTitle(options_.title);
    setModal(true);
    setObjectName("exportMetadataDialog");
    setMinimumWidth(460);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(10);

    auto* heading =
        plainLabel(options_.title, this, "font-size: 17px; font-weight: 700; color: #111827;");
    heading->setObjectName("modalTitle");
    layout->addWidget(heading);

    // When fileKindName knows no name for the type, the subtitle uses the generic wording without
    // a kind.
    const QString kind = fileKindName(options_.fileType);
    subtitle_ = plainLabel(kind.isEmpty()
                               ? QString("Configure metadata for your exported file")
                               : QString("Configure metadata for your exported %1 file").arg(kind),
                           this, "font-size: 13px; color: #4b5563;", true);
    subtitle_->setObjectName("modalSubtitle");
    layout->addWidget(subtitle_);

    // Adds a caption row above the next field. Required captions get a red star, and the trailing
    // stretch keeps the star beside the caption instead of pushing it to the right edge.
    const auto addLabel = [&](const QString& text, bool required = false) {
        auto* row = new QHBoxLayout;
        row->setSpacing(3);
        row->addWidget(plainLabel(text, this, FIELD_LABEL_STYLE));
        if (required) {
            auto* star =
                plainLabel("*", this, "font-size: 13px; font-weight: 700; color: #dc2626;");
            star->setObjectName("requiredMark");
            row->addWidget(star);
        }
        row->addStretch();
        layout->addSpacing(4);
        layout->addLayout(row);
    };

    addLabel("File Name", true);
    name_ = new QLineEdit(this);
    name_->setObjectName("nameField");
    name_->setPlaceholderText("My Progression");
    layout->addWidget(name_);

    addLabel("Description");
    description_ = textArea("Optional description of this progression...", 3, this);
    description_->setObjectName("descriptionField");
    layout->addWidget(description_);

    addLabel("Author");
    author_ = new QLineEdit(this);
    author_->setObjectName("authorField");
    author_->setPlaceholderText("Your name");
    layout->addWidget(author_);

    // When showTags is off, tags_ stays null; resetFields, confirm and the filter loop below all
    // test it before use.
    if (options_.showTags) {
        addLabel("Tags");
        tags_ = new QLineEdit(this);
        tags_->setObjectName("tagsField");
        tags_->setPlaceholderText("jazz, ballad, practice (comma-separated)");
        layout->addWidget(tags_);
        layout->addWidget(plainLabel("Separate multiple tags with commas", this, HINT_STYLE));
    }

    if (options_.showExtendedFields) {
        addLabel("Author Bio & Credits");
        authorBio_ = textArea("Information about the author, credits, background...", 4, this);
        authorBio_->setObjectName("authorBioField");
        layout->addWidget(authorBio_);

        addLabel("Social Media & Links");
        socialMedia_ = new QLineEdit(this);
        socialMedia_->setObjectName("socialMediaField");
        socialMedia_->setPlaceholderText("Twitter, Instagram, YouTube, website, etc.");
        layout->addWidget(socialMedia_);
        layout->addWidget(plainLabel("Share your social media or website links", this, HINT_STYLE));
    }

    layout->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setObjectName("modalCancel");
    // Auto-default is off so that pressing Enter inside a line edit does not press Cancel.
    cancel_->setAutoDefault(false);
    cancel_->setStyleSheet("QPushButton { background: #e5e7eb; color: #111827; border: none;"
                           " border-radius: 6px; padding: 7px 18px; }"
                           "QPushButton:hover { background: #d1d5db; }");
    export_ = new QPushButton("Export", this);
    export_->setObjectName("modalConfirm");
    // Plain Enter in a field does not export; only the button and Ctrl+Enter do.
    export_->setAutoDefault(false);
    export_->setStyleSheet(filledButtonStyle(QColor("#2563eb")));
    buttons->addWidget(cancel_);
    buttons->addWidget(export_);
    layout->addLayout(buttons);

    auto* hint = plainLabel("Press Ctrl+Enter to export quickly", this, HINT_STYLE);
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(hint);

    // The filter goes only on fields that exist; null optional fields are skipped. Together with
    // eventFilter, this lets Ctrl+Enter and Escape work from any field.
    for (QWidget* field : std::initializer_list<QWidget*>{name_, description_, author_, tags_,
                                                          authorBio_, socialMedia_})
        if (field) field->installEventFilter(this);

    connect(name_, &QLineEdit::textChanged, this, &ExportMetadataDialog::updateExportButton);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // The click handler checks the trimmed name itself instead of relying only on the button's
    // enabled state.
    connect(export_, &QPushButton::clicked, this, [this] {
        if (!name_->text().trimmed().isEmpty()) confirm();
    });

    // resetFields fills the defaults and sets the button's enabled state; showEvent repeats this
    // on every opening.
    resetFields();
}

// The matches are exact and case-sensitive. Any other string, including an empty one, gives an
// empty name and so the generic subtitle.
QString ExportMetadataDialog::fileKindName(const QString& fileType) {
    if (fileType == "VL") return "Voice Leader";
    if (fileType == "CP") return "Chord Progression";
    if (fileType == "Copedent") return "copedent";
    if (fileType == "Favorites") return "favorite chords";
    if (fileType == "AppMigration") return "app backup";
    return {};
}

void ExportMetadataDialog::resetFields() {
    // Clearing the result first makes metadata() empty again until the next confirmation.
    metadata_.reset();
    name_->setText(options_.defaultName);
    description_->setPlainText(options_.defaultDescription);
    author_->setText(options_.defaultAuthor);
    // Default tags are joined with a comma and a space, so {"jazz", "ballad"} becomes "jazz,
    // ballad".
    if (tags_) tags_->setText(options_.defaultTags.join(", "));
    if (authorBio_) authorBio_->setPlainText(options_.defaultAuthorBio);
    if (socialMedia_) socialMedia_->setText(options_.defaultSocialMedia);
    updateExportButton();
}

void ExportMetadataDialog::updateExportButton() {
    // Whitespace-only names count as empty, so "   " keeps Export disabled.
    export_->setEnabled(!name_->text().trimmed().isEmpty());
}

// Gathers the raw field texts; fields that were never created keep the ExportMetadataFields
// defaults. buildExportMetadata also receives the default name and both visibility flags. When it
// still yields an empty name, the dialog stays open.
bool ExportMetadataDialog::confirm() {
    ExportMetadataFields fields;
    fields.name = name_->text().toStdString();
    fields.description = description_->toPlainText().toStdString();
    fields.author = author_->text().toStdString();
    if (tags_) fields.tags = tags_->text().toStdString();
    if (authorBio_) fields.authorBio = authorBio_->toPlainText().toStdString();
    if (socialMedia_) fields.socialMedia = socialMedia_->text().toStdString();
    ExportMetadata metadata = buildExportMetadata(fields, options_.defaultName.toStdString(),
                                                  options_.showExtendedFields, options_.showTags);
    if (metadata.name.empty()) return false; // no name typed and none to fall back to
    metadata_ = std::move(metadata);
    accept();
    return true;
}

void ExportMetadataDialog::showEvent(QShowEvent* event) {
    // Only programmatic shows reset the fields. Spontaneous ones from the window system, such as
    // restoring a minimized window, keep what the user typed.
    if (!event->spontaneous()) {
        resetFields();
        name_->setFocus(Qt::OtherFocusReason);
    }
    QDialog::showEvent(event);
}

bool ExportMetadataDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The key is consumed even when confirm refuses, so the dialog simply stays open.
        if (isConfirmKey(key)) {
            confirm();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The backdrop is scoped to exec, so it exists exactly as long as the modal loop runs and is
// destroyed on return.
int ExportMetadataDialog::exec() {
    DimmedBackdrop backdrop(parentWidget());
    return QDialog::exec();
}

std::optional<ExportMetadata> ExportMetadataDialog::ask(QWidget* parent,
                                                        const ExportMetadataOptions& options) {
    // The dialog lives on the stack; the metadata is returned from it before it is destroyed.
    ExportMetadataDialog dialog(parent, options);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.metadata();
}

} // namespace quendel::app
