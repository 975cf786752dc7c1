#include "app/application.h"

#include "app/audio/audio_device.h"
#include "app/frame/frame_model.h"
#include "app/host/app_paths.h"
#include "app/host/host_commands.h"
#include "app/host/main_window.h"
#include "app/style/music_font.h"
#include "app/style/theme.h"
#include "core/store/sqlite_store.h"
#include "core/util/log.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QMessageBox>
#include <QTimer>

namespace quendel::app {

std::unique_ptr<KeyValueStore> openStore(const QString& dataDirectory, QString* warning) {
    std::string error;
    const auto file =
        std::filesystem::path(QDir(dataDirectory).filePath("quendel.db").toStdString());
    if (auto store = SqliteStore::open(file, &error)) return store;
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
    qApp->setStyleSheet(applicationStyleSheet());
    registerMusicFont();
}

int runApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    prepareApplication();
    const auto audio = installAudioDevice(); // opens no device until the first sound

    QString warning;
    const QString dataDirectory = resolveDataDirectory(app.arguments());
    auto store = openStore(dataDirectory, &warning);
    // The lock file tells `quendel-cli restore` that the store is in use. It is held for as long
    // as the app runs (no age makes it stale), and dropped at exit or found stale after a crash.
    QLockFile storeLock(QDir(dataDirectory).filePath("quendel.lock"));
    storeLock.setStaleLockTime(0);
    if (!storeLock.tryLock(0)) {
        qint64 pid = 0;
        QString host, name;
        if (storeLock.error() == QLockFile::LockFailedError &&
            storeLock.getLockInfo(&pid, &host, &name))
            logMessage("Application: the data folder is in use by " + name.toStdString() +
                       " (process " + std::to_string(pid) + " on " + host.toStdString() + ")");
        else
            logMessage("Application: cannot create the lock file in " +
                       dataDirectory.toStdString());
    }
    FrameModel model(*store);
    if (dynamic_cast<SqliteStore*>(store.get())) model.setDataDirectory(dataDirectory);
    model.frame().start();

    MainWindow window(model);
    window.show();
    if (!warning.isEmpty()) {
        QTimer::singleShot(0, &window, [&window, warning] {
            QMessageBox box(QMessageBox::Warning, "Quendel", warning, QMessageBox::Ok, &window);
            box.setTextFormat(Qt::PlainText);
            box.exec();
        });
    }
    // A progression or Voice Leader file given on the command line opens once the window has
    // its size on the screen.
    for (const QString& path : fileArguments(app.arguments())) {
        QTimer::singleShot(200, &window, [&window, path] {
            if (!window.openFile(path))
                logMessage("Not a Voice Leader or chord progression file: " + path.toStdString());
        });
    }
    return app.exec();
}

} // namespace quendel::app
