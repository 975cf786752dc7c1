#include "app/widgets/toast.h"

#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace quendel::app {
namespace {

// However long the message, the toast stays inside its window.
TEST(ToastOverlay, ALongMessageWrapsInsideTheWindow) {
    QWidget host;
    host.resize(900, 600);
    host.show();
    ToastOverlay toast(&host);
    for (const QString& message :
         {QStringLiteral("Saved"),
          QStringLiteral("Import successful: 2 items imported. Automatic backup: "
                         "Quendel-Auto-Backup-2026-12-17-1797471832367.quendelbackup")}) {
        SCOPED_TRACE(message.toStdString());
        toast.showToast(message, "success");
        QEventLoop wait; // the slide-in ends
        QTimer::singleShot(500, &wait, &QEventLoop::quit);
        wait.exec();
        EXPECT_EQ(toast.message(), message);
        EXPECT_GE(toast.geometry().left(), 0);
        EXPECT_LE(toast.geometry().right(), host.width());
        EXPECT_LE(toast.width(), 500);
    }
}

} // namespace
} // namespace quendel::app
