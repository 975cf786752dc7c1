/*
 * Tests how a later start hands its file paths to a running program over a local socket whose name
 * comes from the data folder. The fixture takes a fresh temporary folder, derives the server name
 * from it with instanceServerName, and silences logging for the test. HandOverRun calls
 * handToRunningInstance on a worker thread, because that call blocks while the InstanceServer in
 * the test thread accepts and answers. Each run joins its thread on destruction. The tests cover
 * delivering absolute and relative paths, no listener, a listener that never answers, malformed
 * requests and the naming rule.
 */
#include "app/host/single_instance.h"

#include "app/support/wait.h"
#include "core/util/log.h"

#include <QDir>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace quendel::app {
namespace {

// A later start runs in a thread of its own (its calls block) while the running program's
// server answers in this one.
struct HandOverRun {
    // Atomic because the worker writes it and the test thread polls it. result is read only after
    // done is seen true.
    std::atomic<bool> done = false;
    HandOver result = HandOver::NoAnswer;
    // Declared last so that done and result are initialised before the thread starts and writes
    // them.
    std::thread thread;

    // Name, paths and timeout are captured by value, so the worker does not depend on the caller's
    // arguments staying alive.
    HandOverRun(const QString& name, const QStringList& paths, int timeoutMs = 5000)
        : thread([this, name, paths, timeoutMs] {
              result = handToRunningInstance(name, paths, timeoutMs);
              done = true;
          }) {}
    // Joining here keeps the test from leaving while the worker still runs.
    ~HandOverRun() { thread.join(); }
    HandOver wait() {
        // The ten-second wait covers the five-second default timeout of the hand-over.
        waitUntil([this] { return done.load(); }, 10000);
        return result;
    }
};

struct SingleInstanceTest : ::testing::Test {
    QTemporaryDir data;
    // Declared after data so that the folder exists when the name is derived from its path.
    QString name = instanceServerName(data.path());
    LogSink previousLog;
    void SetUp() override {
        previousLog = setLogSink([](const std::string&) {});
    }
    void TearDown() override { setLogSink(previousLog); }
};

TEST_F(SingleInstanceTest, ALaterStartHandsItsFilesToTheRunningProgram) {
    InstanceServer server;
    ASSERT_TRUE(server.listen(name));
    QList<QStringList> received;
    QObject::connect(&server, &InstanceServer::requested,
                     [&](const QStringList& paths) { received << paths; });

    // Nothing is written at this path; only the path string is handed over.
    const QString absolute = data.filePath("song.vlead");
    // A relative path is made absolute against the later start's working folder.
    HandOverRun withFiles(name, {absolute, "chords/blues.cprog"});
    EXPECT_EQ(withFiles.wait(), HandOver::Delivered);
    // A start with no files is still delivered and arrives as an empty request.
    HandOverRun withoutFiles(name, {});
    EXPECT_EQ(withoutFiles.wait(), HandOver::Delivered);

    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0],
              (QStringList{absolute, QDir::current().absoluteFilePath("chords/blues.cprog")}));
    EXPECT_TRUE(received[1].isEmpty());
}

TEST_F(SingleInstanceTest, NothingListeningOrNoAnswerIsSaid) {
    {
        // 300 ms keeps the wait short; nothing listens under the name yet.
        HandOverRun nobody(name, {"/a.cop"}, 300);
        EXPECT_EQ(nobody.wait(), HandOver::NoInstance);
    }
    // Something listens under the name but never answers (a program that hangs).
    InstanceServer server;
    // This listener is never served: the loop below only sleeps, so the test thread's events do
    // not run and the request gets no answer.
    ASSERT_TRUE(server.listen(name));
    HandOverRun silent(name, {"/a.cop"}, 300);
    // The event loop of the listening side does not run until the later start gave up.
    while (!silent.done)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Read directly rather than through wait(), because done is already true here.
    EXPECT_EQ(silent.result, HandOver::NoAnswer);
}

TEST_F(SingleInstanceTest, ARequestThatIsNotOneIsDroppedAndTheServerListensOn) {
    InstanceServer server;
    ASSERT_TRUE(server.listen(name));
    QList<QStringList> received;
    QObject::connect(&server, &InstanceServer::requested,
                     [&](const QStringList& paths) { received << paths; });
    // A plain-text command, JSON naming a relative path, and 300 KiB of '['. Each is dropped: the
    // server closes the connection without a reply and emits no request.
    for (const QByteArray& bytes : {QByteArray("open /etc/passwd\n"),
                                    QByteArray(R"({"open":["relative"]})"
                                               "\n"),
                                    QByteArray(300 * 1024, '[')}) {
        QLocalSocket socket;
        socket.connectToServer(name);
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(bytes);
        bool closed = false;
        // The handler is connected after writing; waitUntil lets the server read the bytes and
        // disconnect.
        QObject::connect(&socket, &QLocalSocket::disconnected, [&] { closed = true; });
        waitUntil([&] { return closed; });
        EXPECT_TRUE(closed);
        EXPECT_TRUE(socket.readAll().isEmpty());
    }
    EXPECT_TRUE(received.isEmpty());
    // After the bad clients, a proper hand-over still arrives, so the server kept listening.
    HandOverRun good(name, {"/x.favs"});
    EXPECT_EQ(good.wait(), HandOver::Delivered);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0], QStringList{"/x.favs"});
}

TEST_F(SingleInstanceTest, EachDataFolderHasItsOwnName) {
    QTemporaryDir other;
    QDir(data.path()).mkpath("inner");
    // Names follow the normalised folder: "inner/.." and a trailing slash give the same name as
    // the folder itself, while a sibling or a subfolder gives another.
    EXPECT_EQ(instanceServerName(data.path()), instanceServerName(data.path() + "/inner/.."));
    EXPECT_EQ(instanceServerName(data.path()), instanceServerName(data.path() + "/"));
    EXPECT_NE(instanceServerName(data.path()), instanceServerName(other.path()));
    EXPECT_NE(instanceServerName(data.path()), instanceServerName(data.filePath("inner")));
    // Two programs on different folders never reach each other.
    InstanceServer server;
    // The server listens under the other folder's name, so a start for this folder finds no
    // instance.
    ASSERT_TRUE(server.listen(instanceServerName(other.path())));
    HandOverRun elsewhere(name, {}, 300);
    EXPECT_EQ(elsewhere.wait(), HandOver::NoInstance);
}

} // namespace
} // namespace quendel::app
