/*
 * Checks the toast overlay on shown host widgets. It covers staying inside the host, one-line
 * fitting, moving off a covered button, errors outranking lesser messages, and a window's toast
 * staying hidden while an application-modal dialog with its own toast is open. Geometry is read
 * only after settle lets the slide-in finish.
 */
#include "app/widgets/toast.h"

#include <QDialog>
#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace quendel::app {
namespace {

// Spins a local event loop for ms milliseconds so timers and animations advance. A single-shot
// timer parented to the loop quits it.
void settle(int ms = 500) {
    QEventLoop wait; // the slide-in ends
    QTimer::singleShot(ms, &wait, &QEventLoop::quit);
    wait.exec();
}

// However long the message, the toast stays inside its window.
TEST(ToastOverlay, ALongMessageWrapsInsideTheWindow) {
    QWidget host;
    host.resize(900, 600);
    host.show();
    ToastOverlay toast(&host);
    // Both a short message and a very long one must end with the toast between x = 0 and the
    // host's width.
    for (const QString& message :
         {QStringLiteral("Saved"),
          QStringLiteral("Import successful: 2 items imported. Automatic backup: "
                         "Quendel-Auto-Backup-2026-12-17-1797471832367.quendelbackup")}) {
        SCOPED_TRACE(message.toStdString());
        toast.showToast(message, "success");
        settle();
        EXPECT_EQ(toast.message(), message);
        EXPECT_GE(toast.geometry().left(), 0);
        EXPECT_LE(toast.geometry().right(), host.width());
    }
}

// A message of 60 characters is one line; the toast moves off the buttons it would cover.
TEST(ToastOverlay, SixtyCharactersFitOnOneLineAndNoButtonIsCovered) {
    QWidget host;
    host.resize(1200, 700);
    auto* save = new QPushButton("Save Copedent", &host);
    save->setGeometry(900, 10, 280, 60);
    host.show();
    ToastOverlay toast(&host);
    const QString message =
        QStringLiteral("Could not save copedent \"Sunday Night\": the disk is full.");
    // This guards that the message is long enough for the one-line check below to mean anything.
    ASSERT_GE(message.size(), 55);
    toast.showToast(message, "error");
    settle();
    const auto* label = toast.findChild<QLabel*>("toastMessage");
    ASSERT_NE(label, nullptr);
    // A label shorter than two line spacings holds exactly one line of text.
    EXPECT_LT(label->height(), 2 * label->fontMetrics().lineSpacing()) << "wrapped";
    // The button occupies x 900 to 1180 and y 10 to 70 in the top-right corner, and the toast must
    // not overlap it while still staying within the host.
    EXPECT_FALSE(toast.geometry().intersects(save->geometry()));
    EXPECT_LE(toast.geometry().right(), host.width());
    EXPECT_LE(toast.geometry().bottom(), host.height());
}

TEST(ToastOverlay, AnErrorIsNotReplacedByALesserMessage) {
    QWidget host;
    host.resize(900, 600);
    host.show();
    ToastOverlay toast(&host);
    toast.showToast("Import failed: The file is larger than 1 MB.", "error");
    // An info message arriving after an error leaves the error shown, but a later error replaces
    // it.
    toast.showToast("Copedent list refreshed", "info");
    EXPECT_EQ(toast.type(), "error");
    EXPECT_EQ(toast.message(), "Import failed: The file is larger than 1 MB.");
    toast.showToast("Another failure", "error");
    EXPECT_EQ(toast.message(), "Another failure");
}

// While a dialog shows the outcome on its own toast, the window behind it stays quiet.
TEST(ToastOverlay, ADialogsToastIsTheOnlyOne) {
    QWidget window;
    window.resize(900, 600);
    window.show();
    ToastOverlay windowToast(&window);
    QDialog dialog(&window);
    dialog.resize(500, 400);
    ToastOverlay dialogToast(&dialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    // Both overlays get the same toast while the dialog is up, and only the dialog's shows. Once
    // the dialog is hidden, the window's toast shows again.
    for (ToastOverlay* toast : {&windowToast, &dialogToast})
        toast->showToast("PDF saved", "success");
    EXPECT_TRUE(dialogToast.isShowing());
    EXPECT_FALSE(windowToast.isShowing());
    dialog.hide();
    windowToast.showToast("PDF saved", "success");
    EXPECT_TRUE(windowToast.isShowing());
}

} // namespace
} // namespace quendel::app
