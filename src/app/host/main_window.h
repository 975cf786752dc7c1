#pragma once

#include <QMainWindow>

#include <memory>

namespace quendel::app {

class CopedentEditorView;
class FrameModel;
class FrameView;
class HostCommands;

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

    // Opens a file given from outside (command line, file manager): a '.vlead' or '.cprog'
    // opens the Voice Leader and imports it with the usual confirmation. The copedent editor,
    // when open, gives way first: with unsaved changes only when the user discards them, else
    // nothing opens. Answers false for a file of another kind.
    bool openFile(const QString& path);

    // The copedent editor while it fills the window, else null.
    CopedentEditorView* copedentEditor() const;

protected:
    // Closing the window (and so quitting) with unsaved changes in the copedent editor asks
    // first; Cancel keeps the window open.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();

    FrameModel& model_;
    FrameView* frameView_;
    std::unique_ptr<HostCommands> commands_;
};

} // namespace quendel::app
