/*
 * Builds the splits page: a header row with a button to the custom mechanisms page and, when any
 * split was detected, buttons to include or exclude all of them. Below the header is either a
 * notice or a grid with one row per entry of editor_.detectedSplits. Each row shows the string and
 * its open note, the conflicting controls as a combination, an editable semitone change with its
 * resulting note, and three radio buttons for the split's decision. Edits go straight into the
 * shared CopedentEditor. The bulk buttons emit structureChanged and the mechanisms button emits
 * pageChanged, which the view receives queued. Radio buttons and change fields are kept by split
 * index for choices and changeField.
 */
#include "app/copedent/copedent_editor_splits_page.h"

#include "app/style/music_font.h"
#include "core/copedent/copedent_utils.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace quendel::app {
namespace {

// Each value serves three roles: the suffix of a radio button's object name, the string passed to
// setSplitDecision, and the value compared with isIncludedInCalculation. A row's radio starts
// checked only when the stored decision equals one of these exactly.
const char* const kStates[] = {"include", "exclude", "DEFINE"};

// The hover colour is the base colour passed through QColor::darker(115), which divides its value
// by 1.15.
QPushButton* pageButton(const QString& text, const QString& colour, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QString("QPushButton { background: %1; color: white; border: none;"
                             " border-radius: 6px; padding: 6px 14px; font-weight: 600; }"
                             "QPushButton:hover { background: %2; }")
                         .arg(colour, QColor(colour).darker(115).name()));
    return b;
}

} // namespace

CopedentSplitsPage::CopedentSplitsPage(CopedentEditor& editor, QWidget* parent)
    : EditorPage(editor, parent) {
    setObjectName("copedentSplitsPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* head = new QHBoxLayout;
    auto* title = new QLabel("Splits Table:", this);
    title->setStyleSheet("font-size: 16px; font-weight: 700; color: #374151;");
    head->addWidget(title);
    head->addStretch();
    auto* mechanisms = pageButton("Custom Mechanisms", "#7c3aed", this);
    mechanisms->setObjectName("customMechanisms");
    head->addWidget(mechanisms);
    // goToMechanisms moves the editor's current page. The view receives pageChanged queued, then
    // shows that page and records the change.
    connect(mechanisms, &QPushButton::clicked, this, [this] {
        editor_.goToMechanisms();
        Q_EMIT pageChanged();
    });
    // The bulk buttons exist only when there is at least one split.
    if (!editor_.detectedSplits.empty()) {
        auto* includeAll = pageButton("Include All", "#16a34a", this);
        includeAll->setObjectName("includeAll");
        auto* excludeAll = pageButton("Exclude All", "#6b7280", this);
        excludeAll->setObjectName("excludeAll");
        head->addWidget(includeAll);
        head->addWidget(excludeAll);
        // The view rebuilds this page on structureChanged after the click handler returns, so
        // every row's radios are built again from the new decisions.
        connect(includeAll, &QPushButton::clicked, this, [this] {
            editor_.includeAll();
            Q_EMIT structureChanged();
        });
        connect(excludeAll, &QPushButton::clicked, this, [this] {
            editor_.excludeAll();
            Q_EMIT structureChanged();
        });
    }
    layout->addLayout(head);

    if (editor_.detectedSplits.empty()) {
        auto* none = new QLabel("No Splits detected with current setup.", this);
        none->setObjectName("noSplits");
        none->setAlignment(Qt::AlignCenter);
        none->setStyleSheet("color: #6b7280; padding: 24px; background: #ffffff;"
                            " border: 1px solid #e5e7eb; border-radius: 10px;");
        layout->addWidget(none);
    } else {
        layout->addWidget(table());
    }
    layout->addStretch();
}

QWidget* CopedentSplitsPage::table() {
    auto* box = new QFrame(this);
    box->setObjectName("panel");
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    const QStringList heads{"STRING - OPEN TUNING", "P/KL Combo", "Resulting Change (st)",
                            "Action"};
    for (int c = 0; c < heads.size(); ++c) {
        auto* head = tableHeader(heads[c], box);
        static_cast<QLabel*>(head)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        head->setContentsMargins(8, 0, 8, 0);
        grid->addWidget(head, 0, c);
    }

    // A copedent holding only the editor's strings and controls. formatControlCombination receives
    // it as the source of names for the ids.
    const Copedent names = editorControlsCopedent(editor_);
    for (std::size_t i = 0; i < editor_.detectedSplits.size(); ++i) {
        const Split& split = editor_.detectedSplits[i];
        const int row = static_cast<int>(i) + 1;
        IdList pedals, levers, mecs;
        bool withMechanism = false;
        // Sorts the conflicting controls by exact type: "pedal" and "mechanism" are matched, and
        // any other type is treated as a lever. One mechanism is enough to tint the whole row.
        for (const auto& c : split.conflictingControls) {
            if (c.type == "pedal")
                pedals.push_back(c.id);
            else if (c.type == "mechanism")
                mecs.push_back(c.id), withMechanism = true;
            else
                levers.push_back(c.id);
        }
        // Mechanism rows are blue. Other rows alternate by index: split 0 is white, split 1 grey,
        // split 2 white.
        const QString tint = withMechanism ? "#dbeafe" : (i % 2 ? "#f9fafb" : "#ffffff");
        // The stylesheet selects by object name, so an unnamed cell is named "splitCell" first.
        // WA_StyledBackground lets plain QWidget cells paint that background.
        auto cellStyle = [&](QWidget* w) {
            if (w->objectName().isEmpty()) w->setObjectName("splitCell");
            w->setAttribute(Qt::WA_StyledBackground, true);
            w->setContentsMargins(8, 4, 8, 4);
            w->setStyleSheet(QString("#%1 { background: %2; }").arg(w->objectName(), tint));
        };

        // Uses the open note of the current string record while that string exists, else the note
        // stored with the split.
        const StringRecord* s = editor_.findString(split.stringId);
        auto* where = new QLabel(QString::number(split.stringId) + " - " +
                                     noteDisplay(s ? s->openNote : split.openNote),
                                 box);
        where->setTextFormat(Qt::PlainText);
        where->setFont(musicTextFont(where->font()));
        cellStyle(where);
        grid->addWidget(where, row, 0);

        auto* combo = new QLabel(
            QString::fromStdString(formatControlCombination(pedals, levers, mecs, &names)), box);
        combo->setTextFormat(Qt::PlainText);
        cellStyle(combo);
        grid->addWidget(combo, row, 1);

        auto* changeCell = new QWidget(box);
        cellStyle(changeCell);
        auto* ch = new QHBoxLayout(changeCell);
        ch->setContentsMargins(6, 2, 6, 2);
        auto* field = new QLineEdit(QString::number(split.manualSemitoneChange), changeCell);
        field->setObjectName("splitChange");
        field->setFixedWidth(48);
        field->setAlignment(Qt::AlignCenter);
        // Accepts an optional sign and up to two digits, so -99 to +99, but also an empty field or
        // a lone sign. setSplitChangeText receives those texts as typed.
        field->setValidator(
            new QRegularExpressionValidator(QRegularExpression("[-+]?\\d{0,2}"), field));
        auto* result = new NoteButton(changeCell);
        // When resultingNote yields no note, setNote shows an em dash and disables the button.
        result->setNote(editor_.resultingNote(split.stringId, split.manualSemitoneChange),
                        "\u2014");
        connect(result, &NoteButton::playRequested, this, &EditorPage::playRequested);
        ch->addWidget(field);
        ch->addWidget(result);
        ch->addStretch();
        grid->addWidget(changeCell, row, 2);
        // Captures the index, not the split, and rereads detectedSplits[i] after the edit. The
        // result note therefore follows the value the editor stored from the text.
        connect(field, &QLineEdit::textEdited, this, [this, i, result](const QString& text) {
            editor_.setSplitChangeText(i, text.toStdString());
            const Split& sp = editor_.detectedSplits[i];
            result->setNote(editor_.resultingNote(sp.stringId, sp.manualSemitoneChange), "\u2014");
        });
        changeFields_.push_back(field);

        auto* action = new QWidget(box);
        cellStyle(action);
        auto* ah = new QHBoxLayout(action);
        ah->setContentsMargins(6, 2, 6, 2);
        // One group per row keeps the three radios exclusive within that row only.
        auto* group = new QButtonGroup(action);
        std::vector<QRadioButton*> radios;
        for (const char* state : kStates) {
            const QString text = std::string(state) == "include"   ? "Include"
                                 : std::string(state) == "exclude" ? "Exclude"
                                                                   : "DEFINE";
            auto* radio = new QRadioButton(text, action);
            radio->setObjectName(QString("split_") + state);
            if (std::string(state) == "DEFINE")
                radio->setStyleSheet("color: #dc2626; font-weight: 700;");
            // The check is set before the toggled connection exists, so building the row never
            // calls setSplitDecision.
            radio->setChecked(split.isIncludedInCalculation == state);
            group->addButton(radio);
            ah->addWidget(radio);
            radios.push_back(radio);
            // toggled fires for the radio being unchecked as well as the one being checked. Only
            // the newly checked one passes its state on.
            connect(radio, &QRadioButton::toggled, this, [this, i, state](bool on) {
                if (on) editor_.setSplitDecision(i, state);
            });
        }
        choices_.push_back(radios);
        grid->addWidget(action, row, 3);
    }
    grid->setColumnStretch(1, 1);
    return box;
}

// An index past the built rows yields an empty list; changeField yields nullptr in the same case.
std::vector<QRadioButton*> CopedentSplitsPage::choices(std::size_t splitIndex) const {
    return splitIndex < choices_.size() ? choices_[splitIndex] : std::vector<QRadioButton*>{};
}

QLineEdit* CopedentSplitsPage::changeField(std::size_t splitIndex) const {
    return splitIndex < changeFields_.size() ? changeFields_[splitIndex] : nullptr;
}

} // namespace quendel::app
