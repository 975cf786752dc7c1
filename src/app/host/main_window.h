#pragma once

#include "app/host/keyboard_shortcuts_dialog.h"

#include <QList>
#include <QMainWindow>

#include <memory>

namespace quendel::app {

class CopedentEditorView;
class FrameModel;
class FrameView;
class HostCommands;
class VoiceLeaderView;

// The window "Quendel" with its File and Help menus.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(FrameModel& model, QWidget* parent = nullptr);
    ~MainWindow() override;

    FrameView* frameView() const { return frameView_; }
    HostCommands& commands() { return *commands_; }

    // The custom menu items by id: `user_manual`, `website`, `instagram`, `youtube`.
    // Unknown ids are ignored.
    void handleMenuEvent(const QString& id);

    // Opens a file given from outside (command line, file manager, a second start) as its
    // import does, with the same confirmations: a '.vlead' or '.cprog' in the Voice Leader, a
    // '.cop' into the copedent library, a '.favs' into the selected copedent's favourites
    // manager, a '.quendelbackup' in the whole-setup backup's preview. The copedent editor,
    // when open, gives way first: with unsaved changes only when the user discards them, else
    // nothing opens. Answers false for a file of another kind.
    bool openFile(const QString& path);

    // The copedent editor while it fills the window, else null.
    CopedentEditorView* copedentEditor() const;

    // The menus' actions by object name: `undo`, `redo`, `load_vl`, `save_vl`, `export_pdf`,
    // `copy_measure`, `paste_measures`, `erase_chord`, the modes by their ids, `search`,
    // `user_manual`, `keyboard_shortcuts`; null for another name.
    QAction* action(const QString& id) const;
    // Help ▸ Keyboard Shortcuts: every key of the menus, then the keys of the views.
    QList<KeyboardShortcutsDialog::Row> shortcutRows() const;

protected:
    // Closing the window (and so quitting) with unsaved changes in the copedent editor asks
    // first; Cancel keeps the window open.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    // Which actions apply to the page on the screen, and the finder's search named after it.
    void refreshActions();
    // The Voice Leader while it is on the screen, else null.
    VoiceLeaderView* voiceLeaderView() const;
    void searchInCurrentMode();
    void exportCurrentMode();
    void showKeyboardShortcuts();

    FrameModel& model_;
    FrameView* frameView_;
    std::unique_ptr<HostCommands> commands_;
};

} // namespace quendel::app
