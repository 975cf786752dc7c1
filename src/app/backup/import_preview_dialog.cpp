/*
 * Builds the confirmation dialog shown before a migration file is merged into the store. It holds
 * a box of the file's own metadata, one section for each kind of item counted in the
 * ConflictReport, and then either a conflict warning or an all-clear, followed by Cancel and
 * Import. ask() builds the dialog on the stack, runs it modally and turns Accepted into true. The
 * dialog only reads the Json and the report and writes nothing itself.
 */
#include "app/backup/import_preview_dialog.h"
#include "app/widgets/view_parts.h"

#include "app/style/theme.h"
#include "app/widgets/backdrop.h"
#include "core/util/text.h"

#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace quendel::app {
namespace {

// A text field of the file's metadata; nothing when it is missing, empty or no text.
std::optional<QString> metadataText(const Json& metadata, const char* key) {
    // A missing key or a non-string value counts as absent, so "author": 42 shows no Author row.
    // Text that is only whitespace is also dropped, but non-blank text is returned untrimmed.
    const auto it = metadata.find(key);
    if (it == metadata.end() || !it->is_string()) return std::nullopt;
    const QString text = QString::fromStdString(it->get<std::string>());
    if (text.trimmed().isEmpty()) return std::nullopt;
    return text;
}

// The export time in the user's local date and time; the stored text when it is no ISO time.
QString localDateTime(const QString& iso) {
    // Text that does not parse as an ISO date-time with milliseconds is shown unchanged instead of
    // being dropped. A valid time is converted to local time and formatted in the default locale's
    // short format.
    const QDateTime time = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!time.isValid()) return iso;
    return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat);
}

// One kind of item: icon, heading and total, then only the lines that say something.
QFrame* kindSection(const QString& heading, const KindPreview& kind, bool isCopedents,
                    QWidget* parent) {
    // Any conflict, overwrite, duplicate or refusal marks the section as troubled, which gives it
    // an amber border and a warning icon; a kind with only new items gets a tick.
    const bool troubled =
        kind.conflicts > 0 || kind.overwrites > 0 || kind.duplicates > 0 || kind.refused > 0;
    auto* section = tintedBox("previewKind", "#ffffff", troubled ? "#fcd34d" : "#e5e7eb", parent);
    auto* layout = static_cast<QVBoxLayout*>(section->layout());
    const QString icon = QString::fromUtf8(troubled ? "⚠️" : "✅");
    layout->addWidget(wrappedLabel(icon + " " + heading + " (" +
                                       ImportPreviewDialog::counted(kind.total, "item", "items") +
                                       ")",
                                   section, "font-weight: 700; color: #1f2937;"));
    // Zero and negative counts add no line, so a kind with 2 fresh and 1 duplicate shows just "2
    // new items" and "1 duplicate (will skip)".
    auto line = [&](int count, const QString& text, const QString& colour) {
        if (count <= 0) return;
        layout->addWidget(wrappedLabel(QString::fromUtf8("• ") + text, section,
                                       "margin-left: 12px; color: " + colour + ";"));
    };
    line(kind.fresh, ImportPreviewDialog::counted(kind.fresh, "new item", "new items"), "#15803d");
    // Conflicts are listed only in the copedent section; the other kinds show their overwrites
    // instead.
    if (isCopedents)
        line(kind.conflicts,
             ImportPreviewDialog::counted(kind.conflicts, "conflict", "conflicts") + " (will skip)",
             "#b45309");
    line(kind.overwrites, QString::number(kind.overwrites) + " will overwrite existing", "#b45309");
    line(kind.duplicates,
         ImportPreviewDialog::counted(kind.duplicates, "duplicate", "duplicates") + " (will skip)",
         "#6b7280");
    line(kind.refused, QString::number(kind.refused) + " refused (damaged)", "#b91c1c");
    return section;
}

} // namespace

QString ImportPreviewDialog::counted(int count, const QString& singular, const QString& plural) {
    // Passes through quendel::counted with std::string and converts back, so the Qt and core
    // versions always produce the same text, such as "1 item" or "3 items".
    return QString::fromStdString(
        quendel::counted(count, singular.toStdString(), plural.toStdString()));
}

ImportPreviewDialog::ImportPreviewDialog(QWidget* parent, const Json& file,
                                         const ConflictReport& report)
    : QDialog(parent) {
    setObjectName("importPreviewDialog");
    const QString title = "App Migration Import Preview";
    setWindowTitle(title);
    setModal(true);
    setMinimumWidth(480);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(10);
    layout->addWidget(wrappedLabel(title, this, "font-size: 17px; font-weight: 700;"));

    // What the file says about itself.
    static const Json kNoMetadata = Json::object();
    const auto found = file.find("metadata");
    const Json& metadata =
        found != file.end() && found->is_object() ? static_cast<const Json&>(*found) : kNoMetadata;
    auto* info = tintedBox("previewFileInfo", "#eff6ff", "#bfdbfe", this);
    auto* infoLayout = static_cast<QVBoxLayout*>(info->layout());
    infoLayout->addWidget(
        wrappedLabel("File Information", info, "font-weight: 700; color: #1e3a8a;"));
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(2);
    fields->setColumnStretch(1, 1);
    // Each present field adds a row at the grid's current row count. The name column does not wrap
    // and the value column stretches and can be selected.
    auto field = [&](const QString& name, const std::optional<QString>& value) {
        if (!value) return;
        const int row = fields->rowCount();
        auto* key = wrappedLabel(name, info, "font-weight: 600; color: #374151;");
        key->setWordWrap(false);
        fields->addWidget(key, row, 0, Qt::AlignTop);
        auto* text = wrappedLabel(*value, info, "color: #374151;");
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        fields->addWidget(text, row, 1);
    };
    field("Name:", metadataText(metadata, "name"));
    field("Description:", metadataText(metadata, "description"));
    field("Author:", metadataText(metadata, "author"));
    const auto date = metadataText(metadata, "exportDate");
    // The export date is localized only when the field is present, so a missing date adds no row.
    field("Export Date:", date ? std::optional(localDateTime(*date)) : std::nullopt);
    infoLayout->addLayout(fields);
    // Every shown field adds two widgets to the grid, so an empty grid means no metadata and the
    // whole box is hidden.
    info->setVisible(fields->count() > 0);
    layout->addWidget(info);

    layout->addWidget(wrappedLabel("Review what will be imported from the migration file:", this,
                                   "color: #374151;"));
    // Pointers into the report let the loop tell the copedent section apart by address, which is
    // what decides whether conflicts are listed.
    const std::pair<QString, const KindPreview*> kinds[] = {
        {"User Copedents", &report.copedents},
        {"Chord Progressions", &report.cpFiles},
        {"Voice Leader Files", &report.vlFiles},
        {"Favorite Chords", &report.favorites},
    };
    // A kind whose every record is damaged still shows, with its refusals.
    for (const auto& [heading, kind] : kinds)
        if (kind->total > 0 || kind->refused > 0)
            layout->addWidget(kindSection(heading, *kind, kind == &report.copedents, this));

    // The warning repeats only overwrites of progressions and Voice Leader files and skipped
    // copedents. Duplicates and refusals appear only in the sections above.
    if (report.hasConflicts) {
        auto* warning = tintedBox("previewConflicts", "#fffbeb", "#fcd34d", this);
        auto* w = static_cast<QVBoxLayout*>(warning->layout());
        w->addWidget(
            wrappedLabel(counted(report.totalConflicts, "conflict", "conflicts") + " detected",
                         warning, "font-weight: 700; color: #92400e;"));
        w->addWidget(wrappedLabel("Some items have naming conflicts with your existing data.",
                                  warning, "color: #92400e;"));
        auto line = [&](int count, const QString& singular, const QString& plural,
                        const QString& outcome) {
            if (count <= 0) return;
            w->addWidget(
                wrappedLabel(QString::fromUtf8("• ") + counted(count, singular, plural) + outcome,
                             warning, "margin-left: 12px; color: #92400e;"));
        };
        line(report.cpFiles.overwrites, "Chord Progression", "Chord Progressions",
             " will be overwritten");
        line(report.vlFiles.overwrites, "Voice Leader file", "Voice Leader files",
             " will be overwritten");
        line(report.copedents.conflicts, "Copedent", "Copedents", " will be skipped");
        layout->addWidget(warning);
    } else {
        auto* clear = tintedBox("previewNoConflicts", "#f0fdf4", "#bbf7d0", this);
        auto* c = static_cast<QVBoxLayout*>(clear->layout());
        c->addWidget(
            wrappedLabel("No conflicts detected", clear, "font-weight: 700; color: #166534;"));
        // Damaged records are no conflict, but they do not go in either.
        const int refused = report.copedents.refused + report.cpFiles.refused +
                            report.vlFiles.refused + report.favorites.refused;
        c->addWidget(wrappedLabel(refused == 0
                                      ? QString("All items can be imported without issues.")
                                      : counted(refused, "damaged item", "damaged items") +
                                            " will not be imported; everything else "
                                            "can be imported without issues.",
                                  clear, "color: #166534;"));
        layout->addWidget(clear);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setObjectName("previewCancel");
    import_ = new QPushButton("Import", this);
    import_->setObjectName("previewImport");
    // Importing writes over the store: Enter cancels, the import takes a click.
    cancel_->setDefault(true);
    import_->setAutoDefault(false);
    // The filled style makes Import stand out, but it is not the default button.
    import_->setStyleSheet(filledButtonStyle(QColor("#2563eb")));
    buttons->addWidget(cancel_);
    buttons->addWidget(import_);
    layout->addLayout(buttons);
    // reject and accept are what ask() reads: only a click on Import returns true, while Cancel or
    // closing the window returns false.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(import_, &QPushButton::clicked, this, &QDialog::accept);
}

int ImportPreviewDialog::exec() {
    // The backdrop is scoped to the modal run and is released when exec returns.
    DimmedBackdrop backdrop(parentWidget());
    return QDialog::exec();
}

bool ImportPreviewDialog::ask(QWidget* parent, const Json& file, const ConflictReport& report) {
    // The dialog lives on ask's stack, so it is destroyed once the answer is known.
    ImportPreviewDialog dialog(parent, file, report);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace quendel::app
