#include "app/host/main_window.h"

#include "app/backup/copedent_id_migration_dialog.h"
#include "app/backup/store_cleanup_dialog.h"
#include "app/copedent/copedent_editor_view.h"
#include "app/frame/frame_model.h"
#include "app/frame/frame_view.h"
#include "app/host/host_commands.h"
#include "app/host/platform.h"
#include "app/voiceleader/vl_file_actions.h"
#include "app/voiceleader/voice_leader_view.h"
#include "core/copedent/copedent_library.h"
#include "core/frame/mode_states.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QStackedWidget>

namespace quendel::app {

MainWindow::MainWindow(FrameModel& model, QWidget* parent)
    : QMainWindow(parent), model_(model), commands_(std::make_unique<HostCommands>(this)) {
    setObjectName("main");
    setWindowTitle(HostConfig::productName);
    resize(1200, 800);
    frameView_ = new FrameView(model, this);
    setCentralWidget(frameView_);
    buildMenus();
}

MainWindow::~MainWindow() = default;

CopedentEditorView* MainWindow::copedentEditor() const {
    if (model_.frame().currentAppView != "copedentEditor") return nullptr;
    // A closed editor may still wait for its deletion: the open one is its stack's current page.
    for (auto* editor : frameView_->findChildren<CopedentEditorView*>()) {
        const auto* stack = qobject_cast<QStackedWidget*>(editor->parentWidget());
        if (stack && stack->currentWidget() == editor) return editor;
    }
    return nullptr;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (CopedentEditorView* editor = copedentEditor(); editor && !editor->confirmLeaving()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool MainWindow::openFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("vlead") && suffix != QLatin1String("cprog")) return false;
    // The Voice Leader cannot show behind the editor: the editor closes as its Cancel does.
    if (CopedentEditorView* editor = copedentEditor()) {
        if (!editor->confirmLeaving()) return true;
        handleCancelCopedentCreation(model_.frame());
    }
    model_.frame().switchMode(kModeVoiceLeader);
    // The mode that was shown goes now, not after the confirmation that follows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* view = qobject_cast<VoiceLeaderView*>(frameView_->currentModeView());
    return view && view->fileActions()->openFile(path);
}

void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu("File");
    QAction* close = file->addAction("Close Window");
    close->setShortcut(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QWidget::close);
    file->addSeparator();
    QAction* quit = file->addAction("Quit");
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, qApp, &QApplication::quit);

    QMenu* help = menuBar()->addMenu("Help");
    auto addItem = [&](const char* id, const char* text, QMenu* menu = nullptr) {
        QAction* action = (menu ? menu : help)->addAction(text);
        action->setObjectName(id);
        const QString itemId = id;
        connect(action, &QAction::triggered, this, [this, itemId] { handleMenuEvent(itemId); });
    };
    addItem("user_manual", "User Manual");
    help->addSeparator();
    addItem("website", "Quendel Website");
    addItem("instagram", "Instagram");
    addItem("youtube", "YouTube");
    help->addSeparator();
    QMenu* maintenanceMenu = help->addMenu("Maintenance");
    maintenanceMenu->menuAction()->setObjectName("maintenance");
    addItem("copedent_id_migration", "Copedent ID Migration…", maintenanceMenu);
    addItem("storage_cleanup", "Storage Cleanup…", maintenanceMenu);
}

void MainWindow::handleMenuEvent(const QString& id) {
    if (id == "website") {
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
    } else if (id == "user_manual") {
        const CommandResult result = commands_->openUserManual();
        if (!result.ok) {
            QMessageBox box(QMessageBox::Critical, "Error", result.error, QMessageBox::Ok, this);
            box.setTextFormat(Qt::PlainText);
            box.exec();
        }
    }
}

} // namespace quendel::app
