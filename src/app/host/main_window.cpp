/*
 * The main window puts the FrameView at its centre and builds File, Edit, Mode and Help menus
 * whose actions reach the view of the current mode. Each action carries an object name, and
 * action() finds it again by that name. refreshActions uses this to enable the actions for the
 * page the FrameModel reports, and it reruns on every Mode or View change. While the copedent
 * editor fills the window it takes precedence: most handlers check copedentEditor() first, and
 * closing the window or opening a file asks the editor to confirm leaving. Help items go through
 * handleMenuEvent, which uses HostCommands for the manual and Platform for web addresses.
 */
#include "app/host/main_window.h"

#include "app/backup/app_migration_modal.h"
#include "app/backup/copedent_id_migration_dialog.h"
#include "app/backup/store_cleanup_dialog.h"
#include "app/copedent/copedent_editor_view.h"
#include "app/copedent/copedent_manager_panel.h"
#include "app/finder/chord_finder_view.h"
#include "app/frame/frame_model.h"
#include "app/frame/frame_view.h"
#include "app/host/host_commands.h"
#include "app/host/platform.h"
#include "app/pdf/pdf_export_panels.h"
#include "app/scalefinder/scale_finder_view.h"
#include "app/undo/undo_stacks.h"
#include "app/voiceleader/vl_file_actions.h"
#include "app/voiceleader/voice_leader_view.h"
#include "core/copedent/copedent_library.h"
#include "core/frame/mode_states.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QUndoGroup>

namespace quendel::app {

MainWindow::MainWindow(FrameModel& model, QWidget* parent)
    : QMainWindow(parent), model_(model), commands_(std::make_unique<HostCommands>(this)) {
    // HostCommands was built with this window, which becomes the parent of its save dialog.
    setObjectName("main");
    setWindowTitle(HostConfig::productName);
    resize(1200, 800);
    frameView_ = new FrameView(model, this);
    setCentralWidget(frameView_);
    // Menus come last because refreshActions, at their end, reads the model, and the actions'
    // handlers read frameView_.
    buildMenus();
}

// Defined here, where HostCommands is a complete type, so the unique_ptr can delete it.
MainWindow::~MainWindow() = default;

CopedentEditorView* MainWindow::copedentEditor() const {
    // The model's view name is checked first, so an editor widget that is still alive does not
    // count while another page is current.
    if (model_.frame().currentAppView != "copedentEditor") return nullptr;
    // A closed editor may still wait for its deletion: the open one is its stack's current page.
    for (auto* editor : frameView_->findChildren<CopedentEditorView*>()) {
        const auto* stack = qobject_cast<QStackedWidget*>(editor->parentWidget());
        // Only the current page of its stack counts as the open editor.
        if (stack && stack->currentWidget() == editor) return editor;
    }
    return nullptr;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // confirmLeaving returning false means the user chose to stay, so the close is ignored and the
    // window remains.
    if (CopedentEditorView* editor = copedentEditor(); editor && !editor->confirmLeaving()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool MainWindow::openFile(const QString& path) {
    // The last suffix, lowercased, decides the kind: "Song.VLEAD" counts as vlead and "a.tar.cop"
    // as cop.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const bool voiceLeaderFile =
        suffix == QLatin1String("vlead") || suffix == QLatin1String("cprog");
    if (!voiceLeaderFile && suffix != QLatin1String("cop") && suffix != QLatin1String("favs") &&
        suffix != QLatin1String("quendelbackup"))
        return false;
    // The main screen cannot show behind the editor: the editor closes as its Cancel does.
    if (CopedentEditorView* editor = copedentEditor()) {
        // Staying in the editor still answers true: the file was of a known kind, so the caller
        // does not report it as unsupported.
        if (!editor->confirmLeaving()) return true;
        // With the user's consent the editor is closed the way its Cancel button would close it,
        // so the main screen is back before importing.
        handleCancelCopedentCreation(model_.frame());
    }
    if (suffix == QLatin1String("quendelbackup")) {
        // The whole-setup backup opens on its Import tab with the file chosen, then shows the
        // preview that asks before anything is merged.
        AppMigrationModal modal(model_, frameView_);
        // The modal lives on the stack and is parented to the frame view.
        modal.showTab(AppMigrationModal::Tab::Import);
        modal.chooseMigrationFile(path);
        // The import is queued with zero delay so that it runs inside exec()'s event loop, once
        // the modal is showing.
        if (modal.selectedFile())
            QTimer::singleShot(0, &modal, [&modal] { modal.importSelectedFile(); });
        modal.exec();
        return true;
    }
    // The switch must come before currentModeView is read, so that the lookup finds the Voice
    // Leader.
    if (voiceLeaderFile) model_.frame().switchMode(kModeVoiceLeader);
    // The mode that was shown goes now, not after the confirmation that follows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget* modeView = frameView_->currentModeView();
    if (voiceLeaderFile) {
        auto* view = qobject_cast<VoiceLeaderView*>(modeView);
        // With no Voice Leader view the answer is false, the same as for an unsupported file.
        return view && view->fileActions()->openFile(path);
    }
    // Copedents and favourites go in through the copedent panel every mode shows.
    auto* panel = modeView ? modeView->findChild<CopedentManagerPanel*>() : nullptr;
    // Only cop and favs reach this point, because the other kinds have already returned.
    if (!panel) return false;
    if (suffix == QLatin1String("cop"))
        panel->importCopedent(path);
    else
        panel->openFavoritesManager(path);
    return true;
}

void MainWindow::buildMenus() {
    // An action of the window: its object name, text and keys (several where the platform has
    // more than one for it).
    auto addAction = [this](QMenu* menu, const char* id, const QString& text,
                            const QList<QKeySequence>& keys, auto slot) {
        QAction* action = menu->addAction(text);
        action->setObjectName(id);
        action->setShortcuts(keys);
        // The window is the connection's context, so the slot is disconnected when the window is
        // destroyed.
        connect(action, &QAction::triggered, this, slot);
        return action;
    };

    QMenu* file = menuBar()->addMenu("File");
    // keyBindings gives every binding the platform has for Open, so there may be more than one.
    addAction(file, "load_vl", "Load VL", QKeySequence::keyBindings(QKeySequence::Open), [this] {
        if (VoiceLeaderView* view = voiceLeaderView()) view->fileActions()->loadVoiceLeaderFile();
    });
    addAction(file, "save_vl", "Save VL", QKeySequence::keyBindings(QKeySequence::Save), [this] {
        if (VoiceLeaderView* view = voiceLeaderView()) view->fileActions()->saveVoiceLeaderFile();
    });
    file->addSeparator();
    // Qt::CTRL is the Command key on macOS.
    addAction(file, "export_pdf", "Export to PDF", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
              [this] { exportCurrentMode(); });
    file->addSeparator();
    QAction* close = file->addAction("Close Window");
    close->setShortcut(QKeySequence::Close);
    // Close goes through QWidget::close, so closeEvent's editor check applies.
    connect(close, &QAction::triggered, this, &QWidget::close);
    file->addSeparator();
    QAction* quit = file->addAction("Quit");
    quit->setShortcut(QKeySequence::Quit);
    // QuitRole lets the platform move Quit to its own place, such as the application menu on
    // macOS.
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, qApp, &QApplication::quit);

    // Undo and Redo name the step they act on ("Undo Place E7") in the page's own history.
    QMenu* edit = menuBar()->addMenu("Edit");
    // Undo and Redo act on the group's active stack. The group enables and renames these actions
    // itself, which is why refreshActions leaves them alone.
    QUndoGroup* history = UndoStacks::of(model_).group();
    QAction* undo = history->createUndoAction(this, "Undo");
    undo->setObjectName("undo");
    undo->setShortcuts(QKeySequence::Undo);
    edit->addAction(undo);
    QAction* redo = history->createRedoAction(this, "Redo");
    redo->setObjectName("redo");
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence shiftZ(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    // Ctrl+Shift+Z is added when the platform's Redo bindings lack it. Putting it first makes it
    // the key the menu shows.
    if (!redoKeys.contains(shiftZ)) redoKeys.prepend(shiftZ);
    redo->setShortcuts(redoKeys);
    edit->addAction(redo);
    edit->addSeparator();
    // These keys belong to the whole window, but outside the Voice Leader voiceLeaderView() is
    // null and the handler does nothing.
    addAction(edit, "copy_measure", "Copy Measure", QKeySequence::keyBindings(QKeySequence::Copy),
              [this] {
                  if (VoiceLeaderView* view = voiceLeaderView()) view->copyKeyboardMeasure();
              });
    addAction(edit, "paste_measures", "Paste Measures",
              QKeySequence::keyBindings(QKeySequence::Paste), [this] {
                  if (VoiceLeaderView* view = voiceLeaderView()) view->pasteAtKeyboardMeasure();
              });
    addAction(edit, "erase_chord", "Erase Chord", QKeySequence::keyBindings(QKeySequence::Delete),
              [this] {
                  if (VoiceLeaderView* view = voiceLeaderView()) view->eraseKeyboardSlot();
              });

    QMenu* mode = menuBar()->addMenu("Mode");
    // The array's order fixes the keys: the first mode gets Ctrl+1, the second Ctrl+2, and so on.
    const std::pair<const char*, const char*> modes[] = {{kModeFinder, "Chord Finder"},
                                                         {kModeScaleFinder, "Scale Finder"},
                                                         {kModeDecipher, "Chord Decipher"},
                                                         {kModeVoiceLeader, "Voice Leader"}};
    int number = 0;
    for (const auto& [id, name] : modes) {
        // The id is copied into a std::string, so each lambda holds its own mode id.
        const std::string modeId = id;
        // Key_1 to Key_9 are consecutive, so the third entry, Decipher, gets Key_1 + 2, which is
        // Ctrl+3.
        const auto digit = static_cast<Qt::Key>(Qt::Key_1 + number++);
        addAction(mode, id, name, {QKeySequence(QKeyCombination(Qt::ControlModifier, digit))},
                  [this, modeId] {
                      // Mode keys do nothing while the editor is open; refreshActions also
                      // disables them.
                      if (!copedentEditor()) model_.frame().switchMode(modeId);
                  });
    }
    mode->addSeparator();
    addAction(mode, "search", "Search Chord", QKeySequence::keyBindings(QKeySequence::Find),
              [this] { searchInCurrentMode(); });

    QMenu* help = menuBar()->addMenu("Help");
    // Items go into Help unless another menu is given. Each one sends its id to handleMenuEvent.
    auto addItem = [&](const char* id, const char* text, QMenu* menu = nullptr) {
        QAction* action = (menu ? menu : help)->addAction(text);
        action->setObjectName(id);
        const QString itemId = id;
        connect(action, &QAction::triggered, this, [this, itemId] { handleMenuEvent(itemId); });
        return action;
    };
    // Of the Help items, only User Manual gets keys.
    addItem("user_manual", "User Manual")->setShortcuts(QKeySequence::HelpContents);
    addItem("keyboard_shortcuts", "Keyboard Shortcuts");
    help->addSeparator();
    addItem("website", "Quendel Website");
    addItem("instagram", "Instagram");
    addItem("youtube", "YouTube");
    help->addSeparator();
    QMenu* maintenanceMenu = help->addMenu("Maintenance");
    // Naming the submenu's action lets action("maintenance") find it.
    maintenanceMenu->menuAction()->setObjectName("maintenance");
    addItem("copedent_id_migration", "Copedent ID Migration…", maintenanceMenu);
    addItem("storage_cleanup", "Storage Cleanup…", maintenanceMenu);

    // Only Mode and View changes can alter which actions apply, so other changes skip the refresh.
    connect(&model_, &FrameModel::changed, this, [this](FrameChange change) {
        if (change == FrameChange::Mode || change == FrameChange::View) refreshActions();
    });
    // The first refresh matches the actions to the page that is showing at startup.
    refreshActions();
}

VoiceLeaderView* MainWindow::voiceLeaderView() const {
    // This is null while the editor is open, even if the mode is still the Voice Leader.
    if (copedentEditor()) return nullptr;
    return qobject_cast<VoiceLeaderView*>(frameView_->currentModeView());
}

QAction* MainWindow::action(const QString& id) const {
    // findChild searches every descendant and returns the first match, so object names must stay
    // unique across the window's menus and widgets.
    return findChild<QAction*>(id);
}

void MainWindow::refreshActions() {
    const std::string& mode = model_.frame().appMode;
    const bool onMainScreen = model_.frame().currentAppView != "copedentEditor";
    // In the Scale Finder, for example, voiceLeader is false, so Load VL, Save VL and the measure
    // actions are disabled.
    const bool voiceLeader = onMainScreen && mode == kModeVoiceLeader;
    for (const char* id : {"load_vl", "save_vl", "copy_measure", "paste_measures", "erase_chord"})
        if (QAction* a = action(id)) a->setEnabled(voiceLeader);
    if (QAction* a = action("export_pdf")) a->setEnabled(onMainScreen);
    for (const char* id : {kModeFinder, kModeScaleFinder, kModeDecipher, kModeVoiceLeader})
        if (QAction* a = action(id)) a->setEnabled(onMainScreen);
    if (QAction* search = action("search")) {
        // Search applies only to the two finders. In Decipher it stays disabled and keeps the text
        // "Search Chord".
        search->setEnabled(onMainScreen && (mode == kModeFinder || mode == kModeScaleFinder));
        search->setText(mode == kModeScaleFinder ? "Search Scale" : "Search Chord");
    }
}

void MainWindow::searchInCurrentMode() {
    // The check is repeated here even though refreshActions disables the action while the editor
    // is open.
    if (copedentEditor()) return;
    QPushButton* search = nullptr;
    if (auto* finder = qobject_cast<ChordFinderView*>(frameView_->currentModeView()))
        search = finder->searchButton();
    else if (auto* scales = qobject_cast<ScaleFinderView*>(frameView_->currentModeView()))
        search = scales->searchButton();
    // Clicking the view's own button reuses its handler. A hidden or disabled button means the
    // search does not run.
    if (search && search->isEnabled() && search->isVisible()) search->click();
}

void MainWindow::exportCurrentMode() {
    if (copedentEditor()) return;
    const std::string& mode = model_.frame().appMode;
    // A non-null view already means the editor is closed and the Voice Leader is showing.
    if (VoiceLeaderView* view = voiceLeaderView()) {
        // An empty arrangement only shows an info toast, and nothing is exported.
        if (model_.frame().voiceLeaderState.voiceLeadingArrangement.empty())
            model_.showToast("Add chords to the measure grid to export an arrangement", "info");
        else
            view->exportTablature();
    } else if (mode == kModeScaleFinder) {
        // The Scale Finder exports scales; every other mode falls through to the chord list.
        frameView_->pdfPanels()->openScaleList();
    } else {
        frameView_->pdfPanels()->openChordList();
    }
}

QList<KeyboardShortcutsDialog::Row> MainWindow::shortcutRows() const {
    QList<KeyboardShortcutsDialog::Row> rows;
    auto keysOf = [](const QAction* a) {
        QStringList keys;
        for (const QKeySequence& k : a->shortcuts())
            keys << k.toString(QKeySequence::NativeText);
        return keys.join(QStringLiteral(", "));
    };
    for (QAction* menu : menuBar()->actions())
        for (QAction* a : menu->menu()->actions()) {
            // Submenus such as Maintenance appear as actions without keys, so they and their items
            // are left out.
            if (a->isSeparator() || a->shortcuts().isEmpty()) continue;
            QString text = a->text();
            // Undo and Redo rename themselves after the current step, so the table uses their
            // fixed names instead.
            if (a->objectName() == "undo" || a->objectName() == "redo")
                text = a->objectName() == "undo" ? "Undo" : "Redo";
            else if (a->objectName() == "search")
                text = "Search Chord / Search Scale (finder modes)";
            rows.push_back({text, keysOf(a)});
        }
    // These keys are handled inside the views rather than by menu actions, so they are listed by
    // hand.
    rows.push_back({"Play / Stop (Voice Leader)", "Space"});
    rows.push_back({"Move the grid's slot (measure grid)", "Left, Right, Up, Down"});
    rows.push_back({"Open the chord wheel on the slot (measure grid)", "Return"});
    return rows;
}

void MainWindow::showKeyboardShortcuts() {
    // The dialog is modal, and exec() blocks until it is closed.
    KeyboardShortcutsDialog dialog(shortcutRows(), this);
    dialog.exec();
}

void MainWindow::handleMenuEvent(const QString& id) {
    if (id == "website") {
        // The result of openUrl is ignored for web links, unlike the manual's result below.
        Platform::instance().openUrl(QUrl(HostConfig::websiteUrl));
    } else if (id == "instagram") {
        Platform::instance().openUrl(QUrl(HostConfig::instagramUrl));
    } else if (id == "youtube") {
        Platform::instance().openUrl(QUrl(HostConfig::youtubeUrl));
    } else if (id == "copedent_id_migration") {
        CopedentIdMigrationDialog dialog(model_, this);
        dialog.exec();
    } else if (id == "storage_cleanup") {
        StoreCleanupDialog dialog(model_, this);
        dialog.exec();
    } else if (id == "keyboard_shortcuts") {
        showKeyboardShortcuts();
    } else if (id == "user_manual") {
        // A failure is shown as a critical message. PlainText keeps the error's path from being
        // read as rich text.
        const CommandResult result = commands_->openUserManual();
        if (!result.ok) {
            QMessageBox box(QMessageBox::Critical, "Error", result.error, QMessageBox::Ok, this);
            box.setTextFormat(Qt::PlainText);
            box.exec();
        }
    }
}

} // namespace quendel::app
