/*
 * Tests HostCommands and MainWindow with a scripted Platform swapped in for each test, so file
 * dialogs and URL opening never reach the system. HostCommands is driven by command name through
 * invoke, or through openUserManual directly. Each result carries ok plus an error text. The
 * window test builds a MainWindow on an in-memory store, then checks its title, size, menu
 * contents and which links its menu items open.
 */
#include "app/frame/frame_model.h"
#include "app/host/host_commands.h"
#include "app/host/main_window.h"
#include "app/host/platform.h"
#include "core/store/key_value_store.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quendel::app {
namespace {

// Answers dialogs from a script and records what the program asked the system to open.
class ScriptedPlatform : public Platform {
public:
    // Returned by saveFileName; nullopt plays the part of a cancelled dialog.
    std::optional<QString> savePath;
    QStringList saveTitles;
    QList<QUrl> opened;
    bool openSucceeds = true;

    std::optional<QString> saveFileName(QWidget*, const QString& title, const QString& defaultName,
                                        const FileFilter& filter) override {
        // Each call appends three entries (title, default file name and filter name), so a test
        // can compare the whole list at once.
        saveTitles << title << defaultName << filter.name;
        return savePath;
    }
    bool openUrl(const QUrl& url) override {
        opened << url;
        return openSucceeds;
    }
};

class HostTest : public ::testing::Test {
protected:
    // setInstance returns the platform it replaces, and TearDown puts that one back so later tests
    // see the original.
    void SetUp() override { previous_ = Platform::setInstance(&platform_); }
    void TearDown() override { Platform::setInstance(previous_); }

    ScriptedPlatform platform_;
    Platform* previous_ = nullptr;
};

TEST_F(HostTest, UnknownCommandsAreNamed) {
    HostCommands commands(nullptr);
    // An unknown name fails, and the error text names the command.
    auto r = commands.invoke("print_everything");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "command print_everything not found");
}

TEST_F(HostTest, SavePdfWritesTheChosenFileOrNothing) {
    QTemporaryDir dir;
    HostCommands commands(nullptr);
    const QString path = dir.filePath("chart.pdf");

    platform_.savePath = std::nullopt;
    // With the dialog cancelled, save_pdf fails and writes no file, though the dialog was still
    // asked for with the PDF title, default name and filter.
    EXPECT_FALSE(commands.invoke("save_pdf", "%PDF-1.4 one").ok);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(platform_.saveTitles,
              (QStringList{"Save PDF As", "Pedal_Steel_Chords.pdf", "PDF Document"}));

    platform_.savePath = path;
    // The payload is written byte for byte to the chosen path.
    EXPECT_TRUE(commands.invoke("save_pdf", "%PDF-1.4 two").ok);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("%PDF-1.4 two"));

    // A path inside a folder that does not exist makes the write fail with a non-empty error.
    platform_.savePath = dir.filePath("missing-folder/chart.pdf");
    auto failed = commands.invoke("save_pdf", "x");
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
}

TEST_F(HostTest, ManualOpensFromTheResourceDirectoryOrSaysWhereItLooked) {
    QTemporaryDir resources;
    QDir(resources.path()).mkpath("resources");
    QFile manual(resources.filePath("resources/Quendel_Manual.pdf"));
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.write("%PDF");
    manual.close();

    HostCommands commands(nullptr);
    // The manual is looked up at resources/Quendel_Manual.pdf under the given directory and handed
    // to the platform as a local file URL.
    commands.setResourceDirectory(resources.path().toStdString());
    EXPECT_TRUE(commands.invoke("open_user_manual").ok);
    ASSERT_EQ(platform_.opened.size(), 1);
    EXPECT_EQ(platform_.opened[0].toLocalFile(), manual.fileName());

    // When the platform cannot open it, the result fails with the "Failed to open manual: "
    // prefix.
    platform_.openSucceeds = false;
    auto notOpened = commands.openUserManual();
    EXPECT_FALSE(notOpened.ok);
    EXPECT_TRUE(notOpened.error.startsWith("Failed to open manual: "));

    QTemporaryDir elsewhere;
    const QString cwd = QDir::currentPath();
    // With no resource directory, the lookup falls back to build/resources under the working
    // directory. An empty temporary directory makes it miss, and the old directory is restored
    // before the checks.
    QDir::setCurrent(elsewhere.path());
    commands.setResourceDirectory(std::nullopt);
    auto missing = commands.openUserManual();
    QDir::setCurrent(cwd);
    EXPECT_FALSE(missing.ok);
    // The reported path uses the canonical form of the working directory.
    EXPECT_EQ(missing.error, "User manual not found at: " + QDir(elsewhere.path()).canonicalPath() +
                                 "/build/resources/Quendel_Manual.pdf");
}

TEST_F(HostTest, WindowHasItsMenusAndOpensTheLinks) {
    MemoryStore store;
    FrameModel model(store);
    // The frame is started before the window is built on the model.
    model.frame().start();
    MainWindow window(model);
    EXPECT_EQ(window.windowTitle(), "Quendel");
    EXPECT_EQ(window.size(), QSize(1200, 800));

    const auto menus = window.menuBar()->actions();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->text(), "File");
    EXPECT_EQ(menus[1]->text(), "Edit");
    EXPECT_EQ(menus[2]->text(), "Mode");
    EXPECT_EQ(menus[3]->text(), "Help");
    QStringList help;
    for (QAction* a : menus[3]->menu()->actions())
        help << (a->isSeparator() ? QString("-") : a->objectName() + ":" + a->text());
    EXPECT_EQ(help, (QStringList{"user_manual:User Manual", "keyboard_shortcuts:Keyboard Shortcuts",
                                 "-", "website:Quendel Website", "instagram:Instagram",
                                 "youtube:YouTube", "-", "maintenance:Maintenance"}));
    QStringList file;
    for (QAction* a : menus[0]->menu()->actions())
        file << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(file, (QStringList{"Load VL", "Save VL", "-", "Export to PDF", "-", "Close Window",
                                 "-", "Quit"}));
    QStringList edit;
    for (QAction* a : menus[1]->menu()->actions())
        edit << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(edit,
              (QStringList{"Undo", "Redo", "-", "Copy Measure", "Paste Measures", "Erase Chord"}));

    window.handleMenuEvent("website");
    window.handleMenuEvent("youtube");
    // An unknown id opens nothing, so only the website and YouTube URLs are recorded, in call
    // order.
    window.handleMenuEvent("no_such_item");
    ASSERT_EQ(platform_.opened.size(), 2);
    EXPECT_EQ(platform_.opened[0].toString(), HostConfig::websiteUrl);
    EXPECT_EQ(platform_.opened[1].toString(), HostConfig::youtubeUrl);
}

} // namespace
} // namespace quendel::app
