/*
 * Builds two copedent editor pages from the shared CopedentEditor. The mechanisms page is a grid
 * with one row per string, showing its label and read-only open note, and one ChangeCell column
 * per mechanism. The combinations page is a checkbox matrix with one row per mechanism and one
 * column for each pedal, active lever and mechanism, marking which controls each mechanism may
 * combine with. Both pages build their widgets once in their constructors and keep no index of
 * them. Each edit goes to the editor and then emits structureChanged; neither page updates its
 * widgets in place.
 */
#include "app/copedent/copedent_editor_mechanisms_page.h"

#include "app/style/music_font.h"
#include "app/widgets/view_parts.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quendel::app {
namespace {

QFrame* panel(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName("panel");
    return frame;
}

// A compact button in the purple scheme used for mechanisms, with a pointing-hand cursor.
QPushButton* smallTextButton(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet("QPushButton { background: #ede9fe; color: #5b21b6; border: none;"
                     " border-radius: 4px; padding: 3px 8px; font-size: 11px; }"
                     "QPushButton:hover { background: #ddd6fe; }");
    return b;
}

} // namespace

CopedentMechanismsPage::CopedentMechanismsPage(CopedentEditor& editor, QWidget* parent)
    : EditorPage(editor, parent) {
    setObjectName("copedentMechanismsPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = panel(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    grid->addWidget(tableHeader("String #", box), 0, 0);
    grid->addWidget(tableHeader("Open Tuning", box), 0, 1);

    const int count = static_cast<int>(editor_.mechanisms.size());
    auto* head = new QWidget(box);
    head->setObjectName("mechanismHead");
    head->setStyleSheet("#mechanismHead { background: #ede9fe; border-radius: 6px; }");
    auto* hh = new QHBoxLayout(head);
    hh->setContentsMargins(4, 2, 4, 2);
    hh->addStretch();
    hh->addWidget(tableHeader("Mechanisms", head));
    auto* add = stepButton("+", "Add a mechanism", head);
    add->setObjectName("addMechanism");
    auto* remove = stepButton("\u2212", "Remove the last mechanism", head);
    remove->setObjectName("removeMechanism");
    hh->addWidget(add);
    hh->addWidget(remove);
    hh->addStretch();
    // The head spans at least one column, so the + button keeps its place when there are no
    // mechanisms. With 0 mechanisms the head takes column 2; with 3 it spans columns 2–4.
    grid->addWidget(head, 0, 2, 1, std::max(1, count));
    connect(add, &QPushButton::clicked, this, [this] {
        // structureChanged is emitted only when report() returns true for the editor's result.
        if (report(editor_.addMechanism())) Q_EMIT structureChanged();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (report(editor_.removeMechanism())) Q_EMIT structureChanged();
    });

    for (int m = 0; m < count; ++m) {
        auto* name = new RenamableName(editor_, ControlKind::Mechanism,
                                       editor_.mechanisms[static_cast<std::size_t>(m)].id, box);
        connect(name, &RenamableName::renamed, this, &EditorPage::structureChanged);
        connect(name, &RenamableName::refused, this,
                [this](const QString& msg) { Q_EMIT toastRequested(msg, "error"); });
        // Mechanism names fill row 1, one per column from 2, above the string rows.
        grid->addWidget(name, 1, 2 + m, Qt::AlignCenter);
    }

    int row = 2;
    for (const auto& s : editor_.strings) {
        // The label gets a playable note only when the open note is valid.
        const bool valid = editor_.hasValidOpenNote(s.id);
        auto* label = new NoteButton(box);
        label->setLabel("S" + QString::number(s.id),
                        valid ? std::optional<std::string>(s.openNote) : std::nullopt);
        connect(label, &NoteButton::playRequested, this, &EditorPage::playRequested);
        grid->addWidget(label, row, 0, Qt::AlignCenter);
        auto* note = new QLabel(noteDisplay(s.openNote), box);
        // Plain text format keeps the note text from being read as rich-text markup.
        note->setTextFormat(Qt::PlainText);
        note->setFont(musicTextFont(note->font()));
        note->setAlignment(Qt::AlignCenter);
        grid->addWidget(note, row, 1);
        // One change cell per mechanism on this string, in the same column as that mechanism's
        // name.
        for (int m = 0; m < count; ++m) {
            auto* cell =
                new ChangeCell(editor_, ControlKind::Mechanism,
                               editor_.mechanisms[static_cast<std::size_t>(m)].id, s.id, box);
            connect(cell, &ChangeCell::playRequested, this, &EditorPage::playRequested);
            grid->addWidget(cell, row, 2 + m);
        }
        ++row;
    }
    // The column just after the last mechanism column, or after the single empty column, takes the
    // spare width.
    grid->setColumnStretch(2 + std::max(1, count), 1);
    layout->addWidget(box);
    layout->addStretch();
}

CopedentCombinationsPage::CopedentCombinationsPage(CopedentEditor& editor, QWidget* parent)
    : EditorPage(editor, parent) {
    setObjectName("copedentCombinationsPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = panel(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);

    // With no mechanisms only a hint is shown, and no header row or checkbox is built.
    if (editor_.mechanisms.empty()) {
        auto* none = new QLabel("No mechanisms defined yet. Go back and add one with \"+\".", box);
        none->setStyleSheet("color: #6b7280; padding: 16px;");
        grid->addWidget(none, 0, 0);
        layout->addWidget(box);
        layout->addStretch();
        return;
    }

    // Column order is pedals, then active levers, then mechanisms. The pointers refer into the
    // editor's vectors and are used only while this constructor runs.
    std::vector<const Control*> columns;
    for (const auto& p : editor_.pedals)
        columns.push_back(&p);
    for (const auto* l : editor_.activeLevers())
        columns.push_back(l);
    for (const auto& m : editor_.mechanisms)
        columns.push_back(&m);

    // Column 0 holds the mechanism names, and control columns start at 1.
    grid->addWidget(tableHeader("Mechanism", box), 0, 0);
    for (std::size_t c = 0; c < columns.size(); ++c)
        grid->addWidget(tableHeader(QString::fromStdString(columns[c]->name), box), 0,
                        1 + static_cast<int>(c));

    int row = 1;
    for (const auto& mec : editor_.mechanisms) {
        auto* name = new QLabel(QString::fromStdString(mec.name), box);
        name->setTextFormat(Qt::PlainText);
        name->setStyleSheet("font-weight: 700; color: #5b21b6;");
        grid->addWidget(name, row, 0);
        const std::string mecId = mec.id;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const Control* other = columns[c];
            auto* check = new QCheckBox(box);
            check->setObjectName(QString::fromStdString("combo_" + mecId + "_" + other->id));
            // Ids are compared, so a mechanism's own column is disabled and is never toggled.
            if (other->id == mecId) {
                check->setEnabled(false);
                check->setToolTip("Cannot combine a mechanism with itself");
            } else {
                // The box starts from isCombinationAllowed. A click then calls toggleCombination,
                // which flips the stored state, rather than writing the box's new checked value.
                check->setChecked(editor_.isCombinationAllowed(mecId, other->id));
                check->setToolTip(plainToolTip(QString::fromStdString(
                    "Allow " + mec.name + " to combine with " + other->name)));
                const std::string otherId = other->id;
                connect(check, &QCheckBox::clicked, this, [this, mecId, otherId] {
                    editor_.toggleCombination(mecId, otherId);
                    Q_EMIT structureChanged(); // a mechanism pair changes two rows
                });
            }
            grid->addWidget(check, row, 1 + static_cast<int>(c), Qt::AlignCenter);
        }
        auto* buttons = new QWidget(box);
        auto* bh = new QHBoxLayout(buttons);
        bh->setContentsMargins(0, 0, 0, 0);
        auto* allPedals = smallTextButton("All Pedals", buttons);
        auto* allLevers = smallTextButton("All Levers", buttons);
        bh->addWidget(allPedals);
        bh->addWidget(allLevers);
        // These two buttons are passed only the mechanism id, and toggleAllPedals and
        // toggleAllLevers decide which pairs change.
        connect(allPedals, &QPushButton::clicked, this, [this, mecId] {
            editor_.toggleAllPedals(mecId);
            Q_EMIT structureChanged();
        });
        connect(allLevers, &QPushButton::clicked, this, [this, mecId] {
            editor_.toggleAllLevers(mecId);
            Q_EMIT structureChanged();
        });
        // The buttons take the column just after the last control column.
        grid->addWidget(buttons, row, 1 + static_cast<int>(columns.size()));
        ++row;
    }
    // The stretch column comes after the buttons column, which sits at 1 + columns.size().
    grid->setColumnStretch(2 + static_cast<int>(columns.size()), 1);
    layout->addWidget(box);
    layout->addStretch();
}

} // namespace quendel::app
