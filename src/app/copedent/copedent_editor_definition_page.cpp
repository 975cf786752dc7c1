/*
 * Builds the first page of the copedent editor: a panel of knee-lever checkboxes above a grid with
 * one row per string, holding its label, its editable open note and a ChangeCell for each pedal
 * and active lever. Every control writes to the shared CopedentEditor. After a change to strings,
 * pedals, levers or names it emits structureChanged; after an open-note edit it calls
 * refreshString, which updates only that string's widgets. The maps noteFields_, stringLabels_,
 * leverBoxes_ and cells_ index the built widgets by string or control id, and refreshString and
 * the three lookup methods read them.
 */
#include "app/copedent/copedent_editor_definition_page.h"

#include "app/style/music_font.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace quendel::app {
namespace {

// Columns 0 and 1 hold the string label and the open tuning, so pedal and lever columns start at
// 2.
constexpr int kFirstControlColumn = 2;

// The object name "panel" lets a style sheet select these frames by name.
QFrame* panel(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName("panel");
    return frame;
}

} // namespace

CopedentDefinitionPage::CopedentDefinitionPage(CopedentEditor& editor, QWidget* parent)
    : EditorPage(editor, parent) {
    setObjectName("copedentDefinitionPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The lever panel sits above the table, and the trailing stretch keeps both at the top when
    // the page is taller than they are.
    layout->addWidget(leverPanel());
    layout->addWidget(table());
    layout->addStretch();
}

QWidget* CopedentDefinitionPage::leverPanel() {
    auto* box = panel(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(14, 10, 14, 12);
    auto* title = new QLabel("Select Active Knee Levers", box);
    title->setStyleSheet("font-weight: 700; color: #374151;");
    layout->addWidget(title);

    // Adds at most six levers, starting at index `from` and stopping at the end of
    // editor_.kneeLevers. With 8 levers the first call adds indices 0–5 and the second adds 6–7.
    // With 4 levers the framed second row is still added, but it stays empty.
    auto addBoxes = [&](QHBoxLayout* row, std::size_t from, QWidget* owner) {
        for (std::size_t i = from; i < from + 6 && i < editor_.kneeLevers.size(); ++i) {
            const Control& lever = editor_.kneeLevers[i];
            auto* check = new QCheckBox(QString::fromStdString(lever.name), owner);
            check->setObjectName("lever_" + QString::fromStdString(lever.id));
            check->setChecked(lever.active);
            // The id is copied so that the slot holds its own string and keeps no reference into
            // editor_.kneeLevers.
            const std::string id = lever.id;
            connect(check, &QCheckBox::toggled, this, [this, id](bool on) {
                editor_.setLeverActive(id, on);
                // The set of active levers decides which lever columns table() builds, so a toggle
                // counts as a change of structure.
                Q_EMIT structureChanged();
            });
            leverBoxes_[lever.id] = check;
            row->addWidget(check);
        }
        row->addStretch();
    };
    auto* first = new QHBoxLayout;
    first->setSpacing(18);
    addBoxes(first, 0, box);
    layout->addLayout(first);

    auto* second = new QFrame(box);
    second->setObjectName("secondLevers");
    second->setStyleSheet("#secondLevers { border: 1px solid #d1d5db; border-radius: 6px; }");
    auto* secondRow = new QHBoxLayout(second);
    secondRow->setContentsMargins(10, 6, 10, 6);
    secondRow->setSpacing(18);
    addBoxes(secondRow, 6, second);
    layout->addWidget(second);
    return box;
}

QWidget* CopedentDefinitionPage::table() {
    auto* box = panel(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);

    // Row 0: group heads with their + and − buttons; row 1: control names.
    auto* stringHead = new QWidget(box);
    auto* sh = new QHBoxLayout(stringHead);
    sh->setContentsMargins(0, 0, 0, 0);
    sh->addWidget(tableHeader("String #", stringHead));
    auto* addString = stepButton("+", "Add a string", stringHead);
    addString->setObjectName("addString");
    auto* removeString = stepButton("\u2212", "Remove the last string", stringHead);
    removeString->setObjectName("removeString");
    sh->addWidget(addString);
    sh->addWidget(removeString);
    grid->addWidget(stringHead, 0, 0);
    grid->addWidget(tableHeader("Open Tuning", box), 0, 1);
    // structureChanged is emitted only when report() returns true for the editor's result.
    connect(addString, &QPushButton::clicked, this, [this] {
        if (report(editor_.addString())) Q_EMIT structureChanged();
    });
    connect(removeString, &QPushButton::clicked, this, [this] {
        if (report(editor_.removeString())) Q_EMIT structureChanged();
    });

    // The pedal group keeps at least one column, also without pedals, so that its head with the
    // + button stays in its own place; the levers start after it.
    const int pedalCount = static_cast<int>(editor_.pedals.size());
    const auto levers = editor_.activeLevers();
    const int leverCount = static_cast<int>(levers.size());
    // Each group spans at least one column. For example, 3 pedals and no active lever give
    // pedalSpan 3, leverSpan 1 and firstLeverColumn 5. With no pedals the pedal head takes column
    // 2 and the levers start at 3.
    const int pedalSpan = std::max(1, pedalCount);
    const int leverSpan = std::max(1, leverCount);
    const int firstLeverColumn = kFirstControlColumn + pedalSpan;

    auto* pedalHead = new QWidget(box);
    pedalHead->setObjectName("pedalHead");
    pedalHead->setStyleSheet("#pedalHead { background: #dbeafe; border-radius: 6px; }");
    auto* ph = new QHBoxLayout(pedalHead);
    ph->setContentsMargins(4, 2, 4, 2);
    ph->addStretch();
    ph->addWidget(tableHeader("Pedals", pedalHead));
    auto* addPedal = stepButton("+", "Add a pedal", pedalHead);
    addPedal->setObjectName("addPedal");
    auto* removePedal = stepButton("\u2212", "Remove the last pedal", pedalHead);
    removePedal->setObjectName("removePedal");
    ph->addWidget(addPedal);
    ph->addWidget(removePedal);
    ph->addStretch();
    grid->addWidget(pedalHead, 0, kFirstControlColumn, 1, pedalSpan);
    connect(addPedal, &QPushButton::clicked, this, [this] {
        if (report(editor_.addPedal())) Q_EMIT structureChanged();
    });
    connect(removePedal, &QPushButton::clicked, this, [this] {
        if (report(editor_.removePedal())) Q_EMIT structureChanged();
    });

    auto* leverHead = tableHeader("Knee Levers", box);
    leverHead->setObjectName("leverHead");
    leverHead->setStyleSheet(
        "#leverHead { background: #dcfce7; border-radius: 6px; font-weight: 700;"
        " color: #374151; padding: 4px 6px; }");
    // With no active lever the head sits over an empty column, and the tooltip says how to fill
    // it.
    if (leverCount == 0) leverHead->setToolTip("Check a knee lever above to give it a column");
    grid->addWidget(leverHead, 0, firstLeverColumn, 1, leverSpan);

    // Each entry pairs a control with its grid column: pedals in editor order from column 2, then
    // active levers from firstLeverColumn. The name row and every string row use this same list,
    // so their columns line up.
    struct Column {
        ControlKind kind;
        std::string id;
        int gridColumn;
    };
    std::vector<Column> columns;
    for (std::size_t i = 0; i < editor_.pedals.size(); ++i)
        columns.push_back(
            {ControlKind::Pedal, editor_.pedals[i].id, kFirstControlColumn + static_cast<int>(i)});
    for (std::size_t i = 0; i < levers.size(); ++i)
        columns.push_back(
            {ControlKind::Lever, levers[i]->id, firstLeverColumn + static_cast<int>(i)});
    for (const Column& column : columns) {
        auto* name = new RenamableName(editor_, column.kind, column.id, box);
        // A rename changes the table heads, and a refused rename is reported as an error toast.
        connect(name, &RenamableName::renamed, this, &EditorPage::structureChanged);
        connect(name, &RenamableName::refused, this,
                [this](const QString& m) { Q_EMIT toastRequested(m, "error"); });
        grid->addWidget(name, 1, column.gridColumn, Qt::AlignCenter);
    }

    // String rows start below the two head rows.
    int row = 2;
    for (const auto& s : editor_.strings) {
        auto* label = new NoteButton(box);
        label->setObjectName("stringLabel");
        stringLabels_[s.id] = label;
        connect(label, &NoteButton::playRequested, this, &EditorPage::playRequested);
        grid->addWidget(label, row, 0, Qt::AlignCenter);
        grid->addWidget(openTuningCell(s.id, box), row, 1);
        for (const Column& column : columns) {
            auto* cell = new ChangeCell(editor_, column.kind, column.id, s.id, box);
            connect(cell, &ChangeCell::playRequested, this, &EditorPage::playRequested);
            // cells_[s.id] lists (control id, cell) pairs in column order, and changeCell searches
            // this list.
            cells_[s.id].emplace_back(column.id, cell);
            grid->addWidget(cell, row, column.gridColumn);
        }
        // Called after the row's field, label and cells have been registered, so the first refresh
        // fills all of them.
        refreshString(s.id);
        ++row;
    }
    // Spare width goes to the right of the last column, also while no lever has a column.
    grid->setColumnStretch(firstLeverColumn + leverSpan, 1);
    return box;
}

// Lays out a minus button, the note field and a plus button. The field is stored in noteFields_ so
// that refreshString can rewrite it.
QWidget* CopedentDefinitionPage::openTuningCell(int stringId, QWidget* parent) {
    auto* cell = new QWidget(parent);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* down = stepButton("\u2212", "Down a semitone", cell);
    auto* field = new QLineEdit(cell);
    field->setObjectName("openNote");
    field->setFixedWidth(64);
    field->setAlignment(Qt::AlignCenter);
    field->setMaxLength(12);
    field->setFont(musicTextFont(field->font()));
    auto* up = stepButton("+", "Up a semitone", cell);
    layout->addWidget(down);
    layout->addWidget(field);
    layout->addWidget(up);
    noteFields_[stringId] = field;

    // textEdited fires only on user edits, not on setText. `before` is the length of the typed
    // text, and refreshString may replace it with a different display text. The cursor is then
    // moved by the change in length. For example, with the cursor at 3 in a 3-character entry that
    // is shown with 2 characters, the cursor goes to 2, clamped at 0.
    connect(field, &QLineEdit::textEdited, this, [this, stringId, field](const QString& text) {
        const int cursor = field->cursorPosition();
        const int before = field->text().size();
        editor_.typeOpenNote(stringId, text.toStdString());
        refreshString(stringId);
        field->setCursorPosition(std::max(0, cursor - (before - int(field->text().size()))));
    });
    // Runs on Enter or when the field loses focus, so that leaveOpenNote can settle the typed note
    // before the display is refreshed.
    connect(field, &QLineEdit::editingFinished, this, [this, stringId] {
        editor_.leaveOpenNote(stringId);
        refreshString(stringId);
    });
    connect(up, &QPushButton::clicked, this, [this, stringId] {
        // The plus and minus buttons move the open note by +1 or −1 through shiftOpenNote.
        editor_.shiftOpenNote(stringId, 1);
        refreshString(stringId);
    });
    connect(down, &QPushButton::clicked, this, [this, stringId] {
        editor_.shiftOpenNote(stringId, -1);
        refreshString(stringId);
    });
    return cell;
}

void CopedentDefinitionPage::refreshString(int stringId) {
    const StringRecord* s = editor_.findString(stringId);
    // Returns without effect for an unknown string id.
    if (!s) return;
    const bool valid = editor_.hasValidOpenNote(stringId);
    if (auto it = noteFields_.find(stringId); it != noteFields_.end()) {
        QLineEdit* field = it->second;
        const QString shown = noteDisplay(s->openNote);
        // Rewrites the field only when the shown text differs, which leaves the cursor alone while
        // the user's text is already current.
        if (field->text() != shown) field->setText(shown);
        field->setStyleSheet(
            valid ? QString() : "QLineEdit { border: 2px solid #dc2626; background: #fef2f2; }");
        field->setToolTip(valid ? QString()
                                : "Not a valid note: write a letter, accidentals and "
                                  "an octave, e.g. E3 or F#4");
    }
    // The label carries a note only while the open note is valid; otherwise it gets nullopt.
    if (auto it = stringLabels_.find(stringId); it != stringLabels_.end())
        it->second->setLabel("S" + QString::number(stringId),
                             valid ? std::optional<std::string>(s->openNote) : std::nullopt);
    // Every change cell of the string is refreshed, since its shown result depends on the open
    // note.
    for (auto& [id, cell] : cells_[stringId])
        cell->refresh();
}

// Returns nullptr for a string that has no row on this page.
QLineEdit* CopedentDefinitionPage::openNoteField(int stringId) const {
    auto it = noteFields_.find(stringId);
    return it == noteFields_.end() ? nullptr : it->second;
}

QCheckBox* CopedentDefinitionPage::leverBox(const std::string& leverId) const {
    auto it = leverBoxes_.find(leverId);
    return it == leverBoxes_.end() ? nullptr : it->second;
}

// Returns nullptr when the string has no row or the control has no column, for example a lever
// that is not active.
ChangeCell* CopedentDefinitionPage::changeCell(const std::string& controlId, int stringId) const {
    auto it = cells_.find(stringId);
    if (it == cells_.end()) return nullptr;
    for (const auto& [id, cell] : it->second)
        if (id == controlId) return cell;
    return nullptr;
}

} // namespace quendel::app
