#include "app/application.h"

#include "app/audio/audio_device.h"
#include "app/frame/frame_model.h"
#include "app/host/app_paths.h"
#include "app/host/host_commands.h"
#include "app/host/main_window.h"
#include "app/host/open_requests.h"
#include "app/host/single_instance.h"
#include "app/host/window_state.h"
#include "app/style/music_font.h"
#include "app/style/theme.h"
#include "core/store/sqlite_store.h"
#include "core/util/log.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLockFile>
#include <QMessageBox>
#include <QTimer>

#include <iostream>

namespace quendel::app {

std::unique_ptr<KeyValueStore> openStore(const QString& dataDirectory, QString* warning) {
    std::string error;
    const auto file =
        std::filesystem::path(QDir(dataDirectory).filePath("quendel.db").toStdString());
    if (auto store = SqliteStore::open(file, &error)) {
        // A damaged page can hide saved data: say so at once, and leave the file as it is so
        // that nothing more is lost before the user makes a backup or repairs it.
        if (auto damage = store->checkIntegrity()) {
            logMessage("KeyValueStore: the integrity check of " + file.string() +
                       " found: " + *damage);
            if (warning)
                *warning = "Quendel's data file is damaged (" +
                           QString::fromStdString(file.string()) +
                           "). Some saved copedents, favourites or files may be missing. The file "
                           "is left as it is; make a backup before you change anything.";
        }
        return store;
    }
    logMessage("KeyValueStore: " + error);
    if (warning)
        *warning = "Quendel could not open its data store (" + QString::fromStdString(error) +
                   "). You can keep working, but nothing you change in this session will be "
                   "kept after you quit.";
    return std::make_unique<MemoryStore>();
}

void prepareApplication() {
    QApplication::setApplicationName(HostConfig::productName);
    QApplication::setOrganizationName(HostConfig::productName);
    QApplication::setApplicationVersion(HostConfig::version);
    // The desktop's menu entry (quendel.desktop) and this window are one application.
    QGuiApplication::setDesktopFileName(QStringLiteral("quendel"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("quendel"), QIcon(QStringLiteral(":/icons/quendel.svg"))));
    qApp->setStyleSheet(applicationStyleSheet());
    registerMusicFont();
}

namespace {

// How long a later start waits for the running window to take its files.
constexpr int kHandOverTimeoutMs = 5000;
constexpr int kProbeTimeoutMs = 500;
constexpr int kFirstOpenDelayMs = 200;

// Another Quendel holds the data folder: said on standard error (for scripts and logs) and in a
// message box, before any window opens.
void refuseSecondStart() {
    const QString text = QStringLiteral("Quendel is already running with this data folder.");
    std::cerr << text.toStdString() << std::endl;
    QMessageBox box(QMessageBox::Warning, HostConfig::productName, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

int runApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    prepareApplication();
    const auto audio = installAudioDevice(); // opens no device until the first sound

    QString warning;
    const QString dataDirectory = resolveDataDirectory(app.arguments());
    // The lock file tells `quendel-cli restore` and a second start on the same folder that the
    // store is in use. It is taken before the store is opened and held for as long as the app
    // runs (no age makes it stale); it is dropped at exit or found stale after a crash. A folder
    // where it cannot be made at all (read-only) still starts.
    QDir().mkpath(dataDirectory);
    const QStringList files = fileArguments(app.arguments());
    // One Quendel runs on a data folder: a later start hands its files to it (or only brings
    // its window to the front) and quits.
    const QString serverName = instanceServerName(dataDirectory);
    QLockFile storeLock(QDir(dataDirectory).filePath("quendel.lock"));
    storeLock.setStaleLockTime(0);
    if (!storeLock.tryLock(0)) {
        if (storeLock.error() == QLockFile::LockFailedError) {
            qint64 pid = 0;
            QString host, name;
            if (storeLock.getLockInfo(&pid, &host, &name))
                logMessage("Application: the data folder is in use by " + name.toStdString() +
                           " (process " + std::to_string(pid) + " on " + host.toStdString() + ")");
            if (handToRunningInstance(serverName, files, kHandOverTimeoutMs) == HandOver::Delivered)
                return 0;
            // The holder is no window that listens (a restore from the command line).
            refuseSecondStart();
            return 1;
        }
        logMessage("Application: cannot create the lock file in " + dataDirectory.toStdString());
        // Without a lock a running window is only found by asking.
        if (handToRunningInstance(serverName, files, kProbeTimeoutMs) == HandOver::Delivered)
            return 0;
    }
    InstanceServer instanceServer;
    instanceServer.listen(serverName);

    auto store = openStore(dataDirectory, &warning);
    FrameModel model(*store);
    if (dynamic_cast<SqliteStore*>(store.get())) model.setDataDirectory(dataDirectory);
    model.frame().start();
    // The window opens where it closed last time, in the mode it showed.
    const WindowState windowState(dataDirectory);
    if (const auto mode = windowState.lastMode()) model.frame().switchMode(*mode);

    MainWindow window(model);
    windowState.restoreGeometry(window);
    window.show();
    OpenRequests openRequests(window);
    QObject::connect(&instanceServer, &InstanceServer::requested, &openRequests,
                     [&openRequests](const QStringList& paths) {
                         openRequests.bringWindowToFront();
                         openRequests.add(paths);
                     });
    QTimer::singleShot(0, &model, [&model] { model.showStartNotices(); });
    if (!warning.isEmpty()) {
        QTimer::singleShot(0, &window, [&window, warning] {
            QMessageBox box(QMessageBox::Warning, "Quendel", warning, QMessageBox::Ok, &window);
            box.setTextFormat(Qt::PlainText);
            box.exec();
        });
    }
    // Files given on the command line open once the window has its size on the screen.
    openRequests.add(files, kFirstOpenDelayMs);
    const int status = app.exec();
    windowState.save(window, model.frame().appMode);
    return status;
}

} // namespace quendel::app
