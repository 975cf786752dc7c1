/*
 * Shared pieces for the editor pages. There are helpers for note text and for a Copedent built
 * from the editor's strings and controls, the EditorPage base with error reporting and table
 * headers, and a step button. NoteButton plays the note it shows, ChangeCell edits one control's
 * change on one string, and RenamableName swaps a name button for a line edit. The cells keep a
 * reference to the shared CopedentEditor plus a control's kind and id, and look the control up
 * with findControl each time they read it. A missing control counts as no change or an empty name.
 * Note clicks travel up through playRequested signals.
 */
#include "app/copedent/copedent_editor_widgets.h"

#include "app/style/music_font.h"
#include "app/widgets/view_parts.h"
#include "core/theory/symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace quendel::app {

QString noteDisplay(const std::string& note) {
    return QString::fromStdString(asciiToUnicode(note));
}

// Copies strings and controls only; name, description and author fields keep their defaults.
Copedent editorControlsCopedent(const CopedentEditor& editor) {
    Copedent c;
    c.strings = editor.strings;
    c.pedals = editor.pedals;
    c.kneeLevers = editor.kneeLevers;
    c.mechanisms = editor.mechanisms;
    c.mechanismCombinations = editor.mechanismCombinations;
    return c;
}

// --- EditorPage ---

EditorPage::EditorPage(CopedentEditor& editor, QWidget* parent)
    : QWidget(parent), editor_(editor) {}

// Returns the result's ok flag. On failure it also asks for an error toast carrying the editor's
// message.
bool EditorPage::report(const EditorResult& result) {
    if (!result.ok) Q_EMIT toastRequested(QString::fromStdString(result.message), "error");
    return result.ok;
}

QWidget* EditorPage::tableHeader(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet("font-weight: 700; color: #374151; padding: 4px 6px;");
    return label;
}

QPushButton* stepButton(const QString& text, const QString& tooltip, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setToolTip(tooltip);
    b->setFixedSize(24, 24);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet("QPushButton { background: #e5e7eb; border: none; border-radius: 4px;"
                     " font-weight: 700; color: #374151; padding: 0; }"
                     "QPushButton:hover { background: #d1d5db; }");
    return b;
}

// --- NoteButton ---

NoteButton::NoteButton(QWidget* parent, const QString& prefix, const QString& suffix)
    : QPushButton(parent), prefix_(prefix), suffix_(suffix) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFont(musicTextFont(font()));
    setStyleSheet("QPushButton { border: none; color: #1d4ed8; padding: 0 2px; }"
                  "QPushButton:hover { text-decoration: underline; }"
                  "QPushButton:disabled { color: #9ca3af; }");
    // A click while no note is set emits nothing.
    connect(this, &QPushButton::clicked, this, [this] {
        if (note_) Q_EMIT playRequested(QString::fromStdString(*note_));
    });
}

// With a note, the text is prefix, displayed note and suffix, and the button has a "Play" tooltip
// and is enabled. ChangeCell's button, for instance, shows the note in parentheses. Without a
// note, the fallback text is shown and the button is disabled.
void NoteButton::setNote(const std::optional<std::string>& note, const QString& fallback) {
    note_ = note;
    setText(note ? prefix_ + noteDisplay(*note) + suffix_ : fallback);
    setToolTip(note ? plainToolTip("Play " + noteDisplay(*note)) : QString());
    setEnabled(note.has_value());
}

// Unlike setNote, this shows the given label whatever the note and leaves the enabled state
// unchanged.
void NoteButton::setLabel(const QString& label, const std::optional<std::string>& note) {
    note_ = note;
    setText(label);
    setToolTip(note ? plainToolTip("Play " + noteDisplay(*note)) : QString());
}

// --- ChangeCell ---

ChangeCell::ChangeCell(CopedentEditor& editor, ControlKind kind, std::string controlId,
                       int stringId, QWidget* parent)
    : QWidget(parent), editor_(editor), kind_(kind), controlId_(std::move(controlId)),
      stringId_(stringId) {
    setObjectName("changeCell");
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    field_ = new QLineEdit(this);
    field_->setPlaceholderText("0");
    field_->setFixedWidth(40);
    field_->setAlignment(Qt::AlignCenter);
    field_->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[-+]?\\d{0,2}"), field_));
    result_ = new NoteButton(this, "(", ")");
    layout->addStretch();
    layout->addWidget(field_);
    layout->addWidget(result_);
    layout->addStretch();
    // After the text goes to setChangeText, showState rereads the stored change rather than
    // parsing the text itself.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
        editor_.setChangeText(kind_, controlId_, stringId_, text.toStdString());
        showState();
    });
    connect(result_, &NoteButton::playRequested, this, &ChangeCell::playRequested);
    refresh();
}

// A change of 0 leaves the field empty, so the "0" placeholder shows.
void ChangeCell::refresh() {
    const Control* c = editor_.findControl(kind_, controlId_);
    const int change = c ? c->changeFor(stringId_) : 0;
    field_->setText(change ? QString::number(change) : QString());
    showState();
}

// A nonzero change gives an orange background and shows the note of the string raised by that
// change. A zero change, or a missing control, gives a transparent background and hides the
// result.
void ChangeCell::showState() {
    const Control* c = editor_.findControl(kind_, controlId_);
    const int change = c ? c->changeFor(stringId_) : 0;
    setStyleSheet(change ? "#changeCell { background: #fed7aa; border-radius: 4px; }"
                         : "#changeCell { background: transparent; }");
    if (change) {
        result_->setNote(editor_.resultingNote(stringId_, change), "(\u2014)");
        result_->show();
    } else {
        result_->setNote(std::nullopt);
        result_->hide();
    }
}

// --- RenamableName ---

RenamableName::RenamableName(CopedentEditor& editor, ControlKind kind, std::string controlId,
                             QWidget* parent)
    : QStackedWidget(parent), editor_(editor), kind_(kind), controlId_(std::move(controlId)) {
    // The button is added first, so the stack starts by showing it rather than the field.
    const Control* c = editor_.findControl(kind_, controlId_);
    button_ = new QPushButton(c ? QString::fromStdString(c->name) : QString(), this);
    button_->setObjectName("controlName");
    button_->setFlat(true);
    button_->setCursor(Qt::PointingHandCursor);
    button_->setToolTip("Click to rename");
    button_->setStyleSheet("QPushButton { border: none; font-weight: 700; color: #1f2937;"
                           " padding: 2px 6px; }"
                           "QPushButton:hover { color: #2563eb; text-decoration: underline; }");
    field_ = new QLineEdit(this);
    field_->setMaxLength(40);
    field_->installEventFilter(this);
    addWidget(button_);
    addWidget(field_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(28);
    connect(button_, &QPushButton::clicked, this, &RenamableName::startEditing);
    // editingFinished fires on Return and on focus loss, so either one commits the rename.
    connect(field_, &QLineEdit::editingFinished, this, &RenamableName::finish);
}

void RenamableName::startEditing() {
    const Control* c = editor_.findControl(kind_, controlId_);
    field_->setText(c ? QString::fromStdString(c->name) : QString());
    editing_ = true;
    setCurrentWidget(field_);
    field_->setFocus();
    field_->selectAll();
}

void RenamableName::finish() {
    // The flag ignores editingFinished once editing has ended, for example focus loss after
    // Return, or after Escape cancelled.
    if (!editing_) return;
    const EditorResult result =
        editor_.renameControl(kind_, controlId_, field_->text().toStdString());
    // A refused rename reports the editor's message and keeps editing_ set, so the next Return or
    // focus loss tries again.
    if (!result.ok) {
        Q_EMIT refused(QString::fromStdString(result.message));
        return; // the field stays open
    }
    editing_ = false;
    const Control* c = editor_.findControl(kind_, controlId_);
    button_->setText(c ? QString::fromStdString(c->name) : QString());
    setCurrentWidget(button_);
    Q_EMIT renamed();
}

// Nothing is renamed. The field's text is replaced on the next startEditing.
void RenamableName::cancel() {
    editing_ = false;
    setCurrentWidget(button_);
}

// Escape in the field is consumed after cancelling, so the line edit never handles it.
bool RenamableName::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancel();
        return true;
    }
    return QStackedWidget::eventFilter(watched, event);
}

} // namespace quendel::app
