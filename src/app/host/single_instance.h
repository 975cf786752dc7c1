#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace quendel::app {

// The name the running program listens under for a data folder: the same folder, however it is
// written, gives the same name; another folder or another user gives another one.
QString instanceServerName(const QString& dataDirectory);

// Listens for later starts on the same data folder: each asks the running window to come to the
// front and to open the files named on its command line.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);

    // Starts listening; a name left behind by a program that ended without removing it is taken
    // over, so only the holder of the data folder's lock may call this.
    bool listen(const QString& name);
    QString fullServerName() const;

Q_SIGNALS:
    // A later start's request: its files as absolute paths, none when it only asks for the window.
    void requested(const QStringList& paths);

private:
    void acceptConnections();

    QLocalServer* server_;
};

enum class HandOver {
    Delivered,  // the running program took the request
    NoInstance, // nothing listens under the name
    NoAnswer,   // something listens but did not take the request in time
};

// Asks the program listening under `name` to come to the front and open `paths` (made absolute
// against the working folder here). Waits at most `timeoutMs` for it to listen and answer.
HandOver handToRunningInstance(const QString& name, const QStringList& paths, int timeoutMs = 5000);

} // namespace quendel::app
