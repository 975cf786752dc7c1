/*
 * Lets a later start on the same data folder hand its files to the program already running there,
 * over a local socket whose name instanceServerName derives from the user and the folder. The
 * running program's InstanceServer listens under that name, reads one newline-ended request per
 * connection, answers "ok\n", closes the connection and emits requested with the decoded paths.
 * handToRunningInstance is the client side: it makes the paths absolute, encodes them, retries the
 * connection until its deadline and reports Delivered only when the reply begins with that answer.
 */
#include "app/host/single_instance.h"

#include "core/host/instance_request.h"
#include "core/util/log.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <unistd.h>

namespace quendel::app {

namespace {

// The whole reply; the client checks that what it reads starts with these three bytes.
constexpr QByteArrayView kAnswer = "ok\n";
// A connection that sends no whole request in this time is dropped.
constexpr int kRequestTimeoutMs = 10000;

} // namespace

QString instanceServerName(const QString& dataDirectory) {
    const QFileInfo info(dataDirectory);
    const QString canonical = info.canonicalFilePath();
    // A folder that does not exist yet has no canonical path, so its cleaned absolute path is used
    // instead.
    const QString folder =
        canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    // Hashing the user id, a newline and the folder gives a name with no path characters in it.
    // The hex digest has 64 characters and only the first 24 are kept, so the name is "quendel-"
    // plus 24 hex digits, 32 characters in all.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(qulonglong(::getuid())));
    hash.addData("\n");
    hash.addData(folder.toUtf8());
    return QStringLiteral("quendel-") + QString::fromLatin1(hash.result().toHex().left(24));
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    // Only the same user reaches the running program.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::acceptConnections);
}

bool InstanceServer::listen(const QString& name) {
    // Removing the name first lets listen succeed where an earlier run ended without removing it.
    QLocalServer::removeServer(name);
    if (server_->listen(name)) return true;
    logMessage("InstanceServer: cannot listen as " + name.toStdString() + ": " +
               server_->errorString().toStdString());
    return false;
}

QString InstanceServer::fullServerName() const {
    return server_->fullServerName();
}

void InstanceServer::acceptConnections() {
    // Drains every pending connection, since one newConnection signal may stand for several.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is the timer's context, so a socket that is already deleted takes its timer
        // with it.
        QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
        // Each connection gets its own buffer, shared with its readyRead handler, because a
        // request can arrive in several pieces.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf('\n');
            // Without a newline the request is not complete yet. Once the buffer passes
            // kMaxInstanceRequestBytes without one, the connection is dropped.
            if (end < 0) {
                if (std::size_t(buffer->size()) > kMaxInstanceRequestBytes) socket->abort();
                return;
            }
            const auto paths =
                decodeInstanceRequest(std::string_view(buffer->constData(), std::size_t(end + 1)));
            buffer->clear();
            if (!paths) {
                logMessage("InstanceServer: refused a request that is not one");
                socket->abort();
                return;
            }
            // The answer is written and the connection closed before requested is emitted, so the
            // client has its reply whatever the receiver then does.
            socket->write(kAnswer.data(), kAnswer.size());
            socket->flush();
            socket->disconnectFromServer();
            QStringList list;
            for (const auto& path : *paths)
                list << QString::fromStdString(path);
            Q_EMIT requested(list);
        });
    }
}

HandOver handToRunningInstance(const QString& name, const QStringList& paths, int timeoutMs) {
    std::vector<std::string> absolute;
    // Paths are made absolute here because the running program has its own working folder.
    for (const QString& path : paths)
        absolute.push_back(QFileInfo(path).absoluteFilePath().toStdString());
    const std::string request = encodeInstanceRequest(absolute);

    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The running program listens a moment after it takes the data folder's lock.
    for (;;) {
        socket.connectToServer(name);
        if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 0)))) break;
        if (deadline.hasExpired()) return HandOver::NoInstance;
        QThread::msleep(100);
        if (deadline.hasExpired()) return HandOver::NoInstance;
    }
    socket.write(request.data(), qint64(request.size()));
    QByteArray answer;
    // Pending writes are pushed out while waiting, and reading goes on until a newline arrives. A
    // reply longer than 64 bytes is not taken as an answer.
    while (!answer.contains('\n')) {
        if (socket.bytesToWrite() > 0 &&
            !socket.waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 1))))
            return HandOver::NoAnswer;
        if (!socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1))))
            return HandOver::NoAnswer;
        answer += socket.readAll();
        if (answer.size() > 64) return HandOver::NoAnswer;
    }
    return answer.startsWith(kAnswer.toByteArray()) ? HandOver::Delivered : HandOver::NoAnswer;
}

} // namespace quendel::app
