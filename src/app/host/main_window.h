#pragma once

#include <QMainWindow>

#include <memory>

namespace quendel::app {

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
    // opens the Voice Leader and imports it with the usual confirmation. Answers false for a
    // file of another kind.
    bool openFile(const QString& path);

private:
    void buildMenus();

    FrameModel& model_;
    FrameView* frameView_;
    std::unique_ptr<HostCommands> commands_;
};

} // namespace quendel::app
