/*
 * Asks how to settle an import whose name clashes with an item already in the library. The
 * constructor shows the existing and the importing item one above the other. It offers only the
 * choices enabled in Options, as radio buttons in one exclusive group, and preselects the first of
 * skip, replace and rename that is present. Continue stays enabled only while the chosen option is
 * valid. Typing in the rename field or clicking into it selects rename, through the textEdited
 * handler and eventFilter. ask runs the dialog over a dimmed backdrop and returns the
 * ConflictChoice from choice(), or nullopt when the dialog is cancelled.
 */
#include "app/dialogs/conflict_resolution_dialog.h"

#include "app/style/theme.h"
#include "app/widgets/backdrop.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quendel::app {
namespace {

// Local label helper: plain text shows names read from files literally, and word wrap breaks long
// ones. The style is applied only when one is given.
QLabel* plainLabel(const QString& text, QWidget* parent, const QString& style = {}) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!style.isEmpty()) label->setStyleSheet(style);
    return label;
}

// One summary box. It shows the heading plus the item name, then the source file line (only when
// showFile is set and the item has a fileName), then one "key: value" line per detail in the order
// item.details yields them.
QFrame* itemBox(const QString& heading, const ConflictItem& item, bool showFile,
                const QString& colour, QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setObjectName("conflictBox");
    // The object-name selector limits the background to the box itself, not the labels inside it.
    box->setStyleSheet(QString("#conflictBox { background: %1; border-radius: 8px; }").arg(colour));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(4);
    layout->addWidget(
        plainLabel(heading + QString::fromStdString(item.name), box, "font-weight: 700;"));
    if (showFile && item.fileName)
        layout->addWidget(plainLabel("From file: " + QString::fromStdString(*item.fileName), box,
                                     "color: #4b5563;"));
    for (const auto& [key, value] : item.details)
        layout->addWidget(
            plainLabel(QString::fromStdString(key) + ": " + QString::fromStdString(value), box,
                       "color: #374151;"));
    return box;
}

// Adds a radio button to the group and the layout, and below it an indented grey hint unless hint
// is empty. The radio is returned so the caller can keep it as its choice pointer.
QRadioButton* choiceRow(QVBoxLayout* layout, QButtonGroup* group, const QString& title,
                        const QString& hint, QWidget* parent) {
    auto* radio = new QRadioButton(title, parent);
    radio->setStyleSheet("font-weight: 600;");
    group->addButton(radio);
    layout->addWidget(radio);
    if (!hint.isEmpty())
        layout->addWidget(plainLabel(hint, parent, "color: #6b7280; margin-left: 22px;"));
    return radio;
}

} // namespace

// Maps the import type key to a display name; an unknown key gives "Item".
QString ConflictResolutionDialog::typeLabel(const QString& type) {
    if (type == "copedent") return "Copedent";
    if (type == "cpFile") return "Chord Progression";
    if (type == "vlFile") return "Voice Leader File";
    if (type == "favorite") return "Favorite Chord";
    return "Item";
}

ConflictResolutionDialog::ConflictResolutionDialog(QWidget* parent, const QString& type,
                                                   const ConflictItem& existing,
                                                   const ConflictItem& importing, Options options)
    : QDialog(parent), existingName_(QString::fromStdString(existing.name)) {
    setObjectName("conflictResolutionDialog");
    setWindowTitle("Import Conflict Detected");
    setModal(true);
    setMinimumWidth(460);
    // Lower-cased for use inside sentences; for example, "cpFile" becomes "chord progression".
    const QString label = typeLabel(type).toLower();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(10);
    layout->addWidget(plainLabel("Import Conflict Detected", this,
                                 "font-size: 17px; font-weight: 700; color: #b45309;"));
    layout->addWidget(plainLabel(
        "A " + label + " named \"" + existingName_ + "\" already exists in your library.", this));
    layout->addWidget(itemBox("Existing: ", existing, false, "#f3f4f6", this));
    layout->addWidget(itemBox("Importing: ", importing, true, "#eff6ff", this));
    layout->addWidget(plainLabel("How would you like to proceed?", this, "font-weight: 600;"));

    auto* group = new QButtonGroup(this);
    if (options.skip)
        skip_ = choiceRow(layout, group, "Skip import (keep existing)",
                          "Do not import this " + label, this);
    if (options.replace)
        replace_ = choiceRow(layout, group, "Replace existing with imported",
                             "Overwrite the existing " + label, this);
    if (options.rename) {
        rename_ = choiceRow(layout, group, "Rename and import as:", {}, this);
        newName_ = new QLineEdit(QString::fromStdString(importing.name) + " (Imported)", this);
        newName_->setObjectName("conflictNewName");
        newName_->setPlaceholderText("Enter new name");
        newName_->setContentsMargins(22, 0, 0, 0);
        layout->addWidget(newName_);
        // Typing selects rename and revalidates at once. buttonToggled does not fire when rename
        // is already checked, so updateContinue must be called here as well.
        connect(newName_, &QLineEdit::textEdited, this, [this] {
            rename_->setChecked(true);
            updateContinue();
        });
        // Clicking into the field chooses renaming as well.
        newName_->installEventFilter(this);
    }
    // Preselects the first offered choice in the order skip, replace, rename. If no option is
    // enabled, nothing is checked and choice() falls back to skip.
    if (skip_)
        skip_->setChecked(true);
    else if (replace_)
        replace_->setChecked(true);
    else if (rename_)
        rename_->setChecked(true);
    // Connected only after the preselection. updateContinue touches continue_, which is created
    // further down, and the explicit call at the end covers the initial state.
    connect(group, &QButtonGroup::buttonToggled, this, [this] { updateContinue(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("conflictCancel");
    continue_ = new QPushButton("Continue", this);
    continue_->setObjectName("conflictContinue");
    continue_->setDefault(true);
    continue_->setStyleSheet(filledButtonStyle(QColor("#2563eb")));
    buttons->addWidget(cancel);
    buttons->addWidget(continue_);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(continue_, &QPushButton::clicked, this, &QDialog::accept);
    continue_->setFocus(); // the choice starts at skip; the field must not take it on opening
    updateContinue();
}

// Continue is blocked only while rename is chosen and the trimmed name is empty or equal to the
// existing name. For example, with an existing item named "Song", typing " Song " trims to "Song"
// and disables Continue. The comparison is case-sensitive.
void ConflictResolutionDialog::updateContinue() {
    bool ok = true;
    if (rename_ && rename_->isChecked()) {
        const QString name = newName_->text().trimmed();
        ok = !name.isEmpty() && name != existingName_;
    }
    continue_->setEnabled(ok);
}

// Reads the checked radio: rename wins, with the trimmed name, then replace; anything else,
// including no radio checked, gives skip.
ConflictChoice ConflictResolutionDialog::choice() const {
    if (rename_ && rename_->isChecked())
        return {"rename", newName_->text().trimmed().toStdString()};
    if (replace_ && replace_->isChecked()) return {"replace", ""};
    return {"skip", ""};
}

bool ConflictResolutionDialog::eventFilter(QObject* watched, QEvent* event) {
    // A mouse press or focus entering the rename field selects rename, unless the field is
    // disabled. The event still passes on to QDialog, so the field receives its click and focus as
    // usual.
    if (watched == newName_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) &&
        rename_ && newName_->isEnabled())
        rename_->setChecked(true);
    return QDialog::eventFilter(watched, event);
}

int ConflictResolutionDialog::exec() {
    // As in ConfirmationModal, the stack backdrop spans exactly the modal loop.
    DimmedBackdrop backdrop(parentWidget());
    return QDialog::exec();
}

std::optional<ConflictChoice> ConflictResolutionDialog::ask(QWidget* parent, const QString& type,
                                                            const ConflictItem& existing,
                                                            const ConflictItem& importing,
                                                            Options options) {
    ConflictResolutionDialog dialog(parent, type, existing, importing, options);
    // Cancel or any other rejection gives nullopt, so the caller can tell "no decision" apart from
    // an explicit skip.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

} // namespace quendel::app
