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

private:
    void buildMenus();

    FrameView* frameView_;
    std::unique_ptr<HostCommands> commands_;
};

} // namespace quendel::app
