#pragma once

#include <QObject>
#include <QStringList>

class QTimer;

namespace quendel::app {

class MainWindow;

// The files the window is asked to open from outside (its own command line, a later start):
// opened one after another as MainWindow::openFile does, each once no dialog is open, so that
// every confirmation stands on its own.
class OpenRequests : public QObject {
    Q_OBJECT
public:
    // The window outlives this.
    explicit OpenRequests(MainWindow& window);

    // Queues the files; the first opens after `delayMs` (the window's first showing settles).
    void add(const QStringList& paths, int delayMs = 0);
    // Brings the window to the front, restored when it was minimised.
    void bringWindowToFront();

    int pending() const { return int(paths_.size()); }

private:
    void openNext();

    MainWindow& window_;
    QStringList paths_;
    QTimer* timer_;
    bool opening_ = false;
};

} // namespace quendel::app
