/*
 * Hosts the whole copedent editor. It has a header whose buttons and title follow the current
 * page, a block for the name and optional information, and a page area with one EditorPage built
 * from the CopedentEditor record. Navigation runs through onLeft and onRight, which call the
 * editor and then showPage. Pages report their own edits through queued structureChanged and
 * pageChanged signals. Undo works by snapshots: recorded_ holds the record as of the last step,
 * and recordChanges compares it with editor_ after input inside the view. When
 * describeEditorChange names a change, an EditCopedentCommand is pushed. restoreEditor puts a
 * snapshot back. The undo stack is registered with the frame's UndoStacks only while the view is
 * shown.
 */
#include "app/copedent/copedent_editor_view.h"

#include "app/copedent/copedent_editor_definition_page.h"
#include "app/copedent/copedent_editor_mechanisms_page.h"
#include "app/copedent/copedent_editor_splits_page.h"
#include "app/dialogs/confirmation_modal.h"
#include "app/frame/frame_model.h"
#include "app/style/theme.h"
#include "app/undo/copedent_editor_commands.h"
#include "app/undo/undo_stacks.h"
#include "core/audio/sound_service.h"
#include "core/copedent/copedent_editor_change.h"
#include "core/copedent/copedent_library.h"
#include "core/util/text.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>

namespace quendel::app {
namespace {

// Length of a played note in milliseconds. It is passed to playSingleNote as 1.5 seconds and also
// sets how long playNote ignores further requests.
constexpr int kNoteMillis = 1500;

struct PageHeader {
    const char* left;
    const char* title;
    const char* right;
};

// One entry per page, indexed by currentPage minus one: the left button text, the title and the
// right button text.
const PageHeader kHeaders[] = {
    {"Cancel and Go Back", "Copedent Editor - Page 1: Definition", "Accept and Next"},
    {"Back", "Copedent Editor - Page 2: Splits & Advanced", "Accept and Save Copedent"},
    {"Back", "Copedent Editor - Page 3: Mechanism Definition", "Next: Define Combinations"},
    {"Back", "Copedent Editor - Page 4: Mechanism Combinations", "Finish and Return to Splits"},
};

QLabel* fieldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet("font-weight: 600; color: #374151;");
    return label;
}

} // namespace

// recorded_ is declared after editor_, so it copies the already built record, and the first
// comparison starts from the state the editor opened with.
CopedentEditorView::CopedentEditorView(FrameModel& model,
                                       const std::optional<Copedent>& copedentToEdit,
                                       QWidget* parent)
    : QWidget(parent), model_(model), editor_(copedentToEdit), undoStack_(new QUndoStack(this)),
      recorded_(editor_) {
    setObjectName("copedentEditorView");
    undoStack_->setObjectName("copedentEditorUndo");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 0);
    outer->setSpacing(10);

    auto* header = new QHBoxLayout;
    left_ = new QPushButton(this);
    left_->setObjectName("editorLeft");
    left_->setStyleSheet(filledButtonStyle(QColor("#6b7280")));
    title_ = new QLabel(this);
    title_->setObjectName("editorTitle");
    title_->setAlignment(Qt::AlignCenter);
    title_->setStyleSheet("font-size: 20px; font-weight: 700; color: #1f2937;");
    right_ = new QPushButton(this);
    right_->setObjectName("editorRight");
    right_->setStyleSheet(filledButtonStyle(QColor("#2563eb")));
    for (auto* b : {left_, right_})
        b->setCursor(Qt::PointingHandCursor);
    header->addWidget(left_);
    header->addWidget(title_, 1);
    header->addWidget(right_);
    outer->addLayout(header);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    content->setObjectName("editorContent");
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(12);
    column->addWidget(nameBlock());
    pageArea_ = new QVBoxLayout;
    pageArea_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(pageArea_);
    column->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    connect(left_, &QPushButton::clicked, this, &CopedentEditorView::onLeft);
    connect(right_, &QPushButton::clicked, this, &CopedentEditorView::onRight);
    showPage();
    // Every input inside the editor may have changed its record: a step is taken after it.
    qApp->installEventFilter(this);
}

// Removes the application-wide filter so events stop reaching this view once it is gone, and takes
// the undo stack out of UndoStacks.
CopedentEditorView::~CopedentEditorView() {
    qApp->removeEventFilter(this);
    UndoStacks::of(model_).deactivate(undoStack_);
}

// Undo and redo reach this editor's stack only while the view is visible; hideEvent takes it away
// again.
void CopedentEditorView::showEvent(QShowEvent* event) {
    UndoStacks::of(model_).activate(undoStack_);
    QWidget::showEvent(event);
}

void CopedentEditorView::hideEvent(QHideEvent* event) {
    UndoStacks::of(model_).deactivate(undoStack_);
    QWidget::hideEvent(event);
}

// The filter sees events for every object in the application, so only widgets that are this view
// or inside it count. recordPending_ folds a burst into one deferred check. For example, a click
// that releases the mouse and takes focus from a field queues a single recordChanges. The base
// result is returned, so no event is swallowed.
bool CopedentEditorView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusOut:
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget && !recordPending_ && (widget == this || isAncestorOf(widget))) {
            recordPending_ = true;
            // After the input has done its work.
            QTimer::singleShot(0, this, [this] {
                recordPending_ = false;
                recordChanges();
            });
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// An empty change name means nothing worth a step. The page number is still copied, so a page move
// on its own never becomes a step, and the next comparison does not see it again.
void CopedentEditorView::recordChanges() {
    const EditorChange change = describeEditorChange(recorded_, editor_);
    if (change.name.empty()) {
        recorded_.currentPage = editor_.currentPage;
        return;
    }
    // The command receives the before and after records before recorded_ moves forward.
    // QUndoStack::push runs the command's redo at once.
    auto* step = new EditCopedentCommand(*this, recorded_, editor_, change);
    recorded_ = editor_;
    undoStack_->push(step);
}

// Setting both records means the restore itself shows no difference and is not recorded as a new
// step. The blockers keep the fields' change handlers from writing back into editor_ while the
// restored texts are shown.
void CopedentEditorView::restoreEditor(const CopedentEditor& record) {
    editor_ = record;
    recorded_ = record;
    const QSignalBlocker quietName(name_);
    name_->setText(QString::fromStdString(editor_.copedentName));
    // The stored pointers refer to members of editor_. Assigning a record into editor_ keeps those
    // members where they are, so the pointers stay valid.
    for (const auto& [field, text] : infoFields_) {
        const QSignalBlocker quiet(field);
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->setText(QString::fromStdString(*text));
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
            plain->setPlainText(QString::fromStdString(*text));
    }
    showPage();
}

QWidget* CopedentEditorView::nameBlock() {
    auto* box = new QFrame(this);
    box->setObjectName("panel");
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(fieldLabel("Copedent Name:", box));
    name_ = new QLineEdit(QString::fromStdString(editor_.copedentName), box);
    name_->setObjectName("copedentNameField");
    name_->setMaxLength(static_cast<int>(kMaxCopedentNameLength));
    nameRow->addWidget(name_, 1);
    layout->addLayout(nameRow);
    // The name goes straight into the record. The event filter turns it into a step after the key
    // or focus event.
    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_.copedentName = text.toStdString(); });

    auto* infoHead = new QHBoxLayout;
    auto* infoTitle = new QLabel(
        "Copedent Information <span style=\"color:#6b7280; font-weight:400;\">(Optional)</span>",
        box);
    infoTitle->setTextFormat(Qt::RichText);
    infoTitle->setStyleSheet("font-weight: 600; color: #374151;");
    infoToggle_ = new QPushButton("Expand", box);
    infoToggle_->setObjectName("infoToggle");
    infoToggle_->setFlat(true);
    infoToggle_->setCursor(Qt::PointingHandCursor);
    infoToggle_->setStyleSheet("QPushButton { color: #2563eb; border: none; }");
    infoHead->addWidget(infoTitle);
    infoHead->addStretch();
    infoHead->addWidget(infoToggle_);
    layout->addLayout(infoHead);

    info_ = new QWidget(box);
    auto* form = new QVBoxLayout(info_);
    form->setContentsMargins(0, 0, 0, 0);
    // Adds a labelled field bound to one string member of editor_. The connections capture that
    // member by reference, which stays valid as long as the view owns editor_.
    auto text = [&](const QString& title, const QString& placeholder, std::string& target,
                    bool multiLine, std::size_t limit, const QString& hint = {}) {
        form->addWidget(fieldLabel(title, info_));
        if (multiLine) {
            auto* edit = new QPlainTextEdit(QString::fromStdString(target), info_);
            edit->setPlaceholderText(placeholder);
            edit->setFixedHeight(70);
            // Held to its limit as it is typed or pasted.
            connect(edit, &QPlainTextEdit::textChanged, this, [edit, &target, limit] {
                const std::string typed = edit->toPlainText().toStdString();
                // When the cut string is as long as the typed one, nothing was cut. Otherwise the
                // field is given the cut text with its signals blocked, so this handler does not
                // run again, and the cursor goes to the end.
                target = cutToCharacters(typed, limit);
                if (target.size() == typed.size()) return;
                const QSignalBlocker quiet(edit);
                edit->setPlainText(QString::fromStdString(target));
                edit->moveCursor(QTextCursor::End);
            });
            form->addWidget(edit);
            infoFields_.emplace_back(edit, &target);
        } else {
            auto* edit = new QLineEdit(QString::fromStdString(target), info_);
            // Single-line fields are held to their limit by QLineEdit's maximum length instead of
            // cutting.
            edit->setMaxLength(static_cast<int>(limit));
            edit->setPlaceholderText(placeholder);
            connect(edit, &QLineEdit::textEdited, this,
                    [&target](const QString& t) { target = t.toStdString(); });
            form->addWidget(edit);
            infoFields_.emplace_back(edit, &target);
        }
        if (!hint.isEmpty()) {
            auto* h = new QLabel(hint, info_);
            h->setStyleSheet("color: #6b7280; font-size: 11px;");
            form->addWidget(h);
        }
    };
    text("Description", "Describe this copedent setup...", editor_.description, true,
         kMaxCopedentDescriptionLength);
    text("Author", "Your name", editor_.author, false, kMaxCopedentAuthorLength);
    text("Author Bio & Credits", "Information about yourself, credits, background...",
         editor_.authorBio, true, kMaxCopedentAuthorBioLength);
    text("Social Media & Links", "Twitter, Instagram, YouTube, website, etc.", editor_.socialMedia,
         false, kMaxCopedentSocialMediaLength, "Share your social media or website links");
    // The information block starts hidden, and the toggle flips both its visibility and its button
    // text.
    info_->hide();
    layout->addWidget(info_);
    connect(infoToggle_, &QPushButton::clicked, this, [this] {
        info_->setVisible(!info_->isVisible());
        infoToggle_->setText(info_->isVisible() ? "Collapse" : "Expand");
    });
    return box;
}

void CopedentEditorView::showPage() {
    // The clamp keeps the header index in range. A page number of 0 shows page 1's header,
    // matching rebuildPage, which builds the definition page for any number other than 2, 3 or 4.
    const PageHeader& h = kHeaders[std::clamp(editor_.currentPage, 1, 4) - 1];
    left_->setText(h.left);
    title_->setText(h.title);
    right_->setText(h.right);
    rebuildPage();
}

void CopedentEditorView::rebuildPage() {
    if (page_) {
        // The old page goes after the current event, which may come from one of its widgets.
        page_->disconnect(this);
        page_->hide();
        pageArea_->removeWidget(page_);
        page_->deleteLater();
    }
    QWidget* host = pageArea_->parentWidget();
    switch (editor_.currentPage) {
    case 2:
        page_ = new CopedentSplitsPage(editor_, host);
        break;
    case 3:
        page_ = new CopedentMechanismsPage(editor_, host);
        break;
    case 4:
        page_ = new CopedentCombinationsPage(editor_, host);
        break;
    default:
        page_ = new CopedentDefinitionPage(editor_, host);
        break;
    }
    pageArea_->addWidget(page_);
    connect(page_, &EditorPage::toastRequested, this, &CopedentEditorView::toast);
    connect(page_, &EditorPage::playRequested, this, &CopedentEditorView::playNote);
    // Queued, so the page's own handler returns before it is replaced. These connections come
    // before the recordChanges ones, so queued calls rebuild or show first and record afterwards.
    connect(page_, &EditorPage::structureChanged, this, &CopedentEditorView::rebuildPage,
            Qt::QueuedConnection);
    connect(page_, &EditorPage::pageChanged, this, &CopedentEditorView::showPage,
            Qt::QueuedConnection);
    // A page that reports a change has made one: it becomes a step without waiting for input.
    for (auto signal : {&EditorPage::structureChanged, &EditorPage::pageChanged})
        connect(page_, signal, this, &CopedentEditorView::recordChanges, Qt::QueuedConnection);
}

// Pending edits are recorded first, so they form a step apart from the page move. Page 1 leaves
// through cancel handling. Any other page goes back, records the move and shows the new page.
void CopedentEditorView::onLeft() {
    recordChanges();
    if (editor_.currentPage == 1) {
        handleCancelCopedentCreation(model_.frame());
        return;
    }
    editor_.back();
    recordChanges();
    showPage();
}

// Page 1 stays put with an error toast when acceptAndNext fails. Page 2 saves and stays. Page 3
// moves to combinations, and page 4 returns to splits.
void CopedentEditorView::onRight() {
    recordChanges();
    switch (editor_.currentPage) {
    case 1: {
        const EditorResult result = editor_.acceptAndNext();
        if (!result.ok) {
            toast(QString::fromStdString(result.message), "error");
            return;
        }
        break;
    }
    case 2:
        save();
        return;
    case 3:
        editor_.goToCombinations();
        break;
    case 4:
        editor_.finishAndReturnToSplits();
        break;
    }
    recordChanges();
    showPage();
}

// acceptAndSave checks the record and yields the copedent. An existingId from handleSaveCopedent
// means that name is taken, so overwriting waits for confirmation.
void CopedentEditorView::save() {
    const auto attempt = editor_.acceptAndSave();
    if (!attempt.result.ok) {
        toast(QString::fromStdString(attempt.result.message), "error");
        return;
    }
    AppFrame& frame = model_.frame();
    const SaveOutcome outcome = handleSaveCopedent(frame, *attempt.copedent);
    if (!outcome.existingId) return;
    const QString name = QString::fromStdString(attempt.copedent->name);
    // Cancelling leaves the editor open with the user's edits.
    if (ConfirmationModal::ask(this, "Overwrite Copedent",
                               {{"A custom copedent named \"" + name + "\" already exists."},
                                {"Do you want to overwrite it?"}},
                               "Overwrite", "Cancel", ConfirmationModal::Variant::Danger))
        executeCopedentOverwrite(frame, *attempt.copedent, *outcome.existingId);
}

QString CopedentEditorView::leavingName() const {
    QString name = QString::fromStdString(editor_.copedentName).trimmed();
    if (name.isEmpty() && editor_.original())
        name = QString::fromStdString(editor_.original()->name).trimmed();
    return name.isEmpty() ? QStringLiteral("the new copedent") : QStringLiteral("\"%1\"").arg(name);
}

// Without unsaved changes this returns true without asking. Cancel is made the default and
// focused, so pressing Enter keeps the edits. True comes back only when the dialog is accepted.
bool CopedentEditorView::confirmLeaving() {
    if (!editor_.hasUnsavedChanges()) return true;
    ConfirmationModal modal(this, "Discard changes to " + leavingName() + "?",
                            {{"The changes made in the copedent editor have not been saved."}},
                            "Discard", "Cancel", ConfirmationModal::Variant::Danger);
    modal.confirmButton()->setDefault(false);
    modal.cancelButton()->setDefault(true);
    modal.cancelButton()->setFocus();
    return modal.exec() == QDialog::Accepted;
}

// While a note is playing, and for empty notes, requests are ignored. The flag clears after
// kNoteMillis, so clicks within 1.5 seconds are dropped.
void CopedentEditorView::playNote(const QString& note) {
    if (playing_ || note.isEmpty()) return;
    playing_ = true;
    soundService().resumeAudioContext();
    soundService().playSingleNote(note.toStdString(), kNoteMillis / 1000.0);
    QTimer::singleShot(kNoteMillis, this, [this] { playing_ = false; });
}

void CopedentEditorView::toast(const QString& message, const QString& type) {
    model_.showToast(message, type);
}

} // namespace quendel::app
