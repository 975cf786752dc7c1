/*
 * Queues the paths and opens them one at a time through a single-shot timer, so each open starts
 * from the event loop rather than inside add. While a modal dialog is active, the next attempt
 * waits kRetryMs. opening_ is set around each openFile call, whose confirmations run nested event
 * loops. After each file the timer is restarted with zero delay until the queue is empty.
 */
#include "app/host/open_requests.h"

#include "app/frame/frame_view.h"
#include "app/host/main_window.h"
#include "app/widgets/toast.h"
#include "core/util/log.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

namespace quendel::app {

namespace {

// While a dialog is open the next file waits this long before it looks again.
constexpr int kRetryMs = 250;

} // namespace

OpenRequests::OpenRequests(MainWindow& window) : window_(window), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &OpenRequests::openNext);
}

void OpenRequests::add(const QStringList& paths, int delayMs) {
    if (paths.isEmpty()) return;
    paths_ << paths;
    // During an open, or while the timer runs, the pending step picks up the new paths. delayMs
    // therefore applies only when the queue was idle.
    if (!opening_ && !timer_->isActive()) timer_->start(delayMs);
}

void OpenRequests::bringWindowToFront() {
    // A minimised window is restored before it is raised and activated.
    if (window_.isMinimized()) window_.showNormal();
    window_.show();
    window_.raise();
    window_.activateWindow();
}

void OpenRequests::openNext() {
    if (paths_.isEmpty() || opening_) return;
    // If any modal dialog is active, the next file waits and another check follows every 250 ms.
    if (QApplication::activeModalWidget()) {
        timer_->start(kRetryMs);
        return;
    }
    // The path is removed before it is opened, so a file that fails is never retried.
    const QString path = paths_.takeFirst();
    opening_ = true;
    // False means a kind this program does not open. That is both logged and shown as an error
    // toast.
    if (!window_.openFile(path)) {
        logMessage("Not a file Quendel opens: " + path.toStdString());
        window_.frameView()->toast()->showToast(
            "Quendel does not open " + QFileInfo(path).fileName() +
                ": it opens .cop, .favs, .vlead, .cprog and .quendelbackup files",
            "error");
    }
    opening_ = false;
    // The next file waits for the next turn of the event loop.
    if (!paths_.isEmpty()) timer_->start(0);
}

} // namespace quendel::app
