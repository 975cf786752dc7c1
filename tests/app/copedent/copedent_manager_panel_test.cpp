/*
 * Tests of the copedent manager panel: its selector combo box, the delete button, the information
 * card, the "Create New..." entry, and import and export of .cop files. ScriptedPlatform is
 * installed as the Platform instance for each test, so file dialogs return prepared paths and
 * opening a link does nothing. Modal dialogs opened by import and export are answered by
 * answerDialogs, which is armed before the call that opens them and hands each callback the next
 * visible modal QDialog. Toast texts are collected as in the other fixtures, and the model runs on
 * an in-memory store.
 */
#include "app/copedent/copedent_manager_panel.h"
#include "app/copedent/social_links_label.h"
#include "app/dialogs/conflict_resolution_dialog.h"
#include "app/dialogs/export_metadata_dialog.h"
#include "app/frame/frame_model.h"
#include "app/frame/frame_view.h"
#include "app/host/platform.h"
#include "app/support/dialogs.h"
#include "core/copedent/cop_file.h"
#include "core/copedent/default_copedents.h"
#include "core/util/log.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace quendel::app {
namespace {

// File dialogs answer what the test prepared; nothing opens.
struct ScriptedPlatform : Platform {
    // Returned as given; left unset, openFileName returns std::nullopt.
    std::optional<QString> openAnswer;
    std::optional<QString> saveAnswer;
    // Records the file name export suggested, so the test can check it.
    QString savedDefaultName;
    std::optional<QString> openFileName(QWidget*, const QString&, const FileFilter&) override {
        return openAnswer;
    }
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString& defaultName,
                                        const FileFilter&) override {
        savedDefaultName = defaultName;
        return saveAnswer;
    }
    // Reports success without opening anything.
    bool openUrl(const QUrl&) override { return true; }
};

// Answers the next modal dialogs as they open, one callback each.
void answerDialogs(std::vector<std::function<void(QDialog*)>> answers) {
    // Held through a shared_ptr so every call of the copied lambda sees the answers already
    // removed.
    auto remaining = std::make_shared<std::vector<std::function<void(QDialog*)>>>(answers);
    pollUntil([remaining] {
        // Polling stops once every prepared answer has been used.
        if (remaining->empty()) return true;
        // Only a visible modal QDialog is answered. Until one opens, the poll just returns false.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            dialog && dialog->isVisible()) {
            auto answer = remaining->front();
            // Removed before it is called, so the answer is used once even if calling it brings
            // the poll back.
            remaining->erase(remaining->begin());
            answer(dialog);
        }
        return false;
    });
}

struct CopedentManagerPanelTest : ::testing::Test {
    MemoryStore store;
    FrameModel model{store};
    ScriptedPlatform platform;
    Platform* previous = nullptr;
    LogSink previousLog;
    QStringList toasts;

    void SetUp() override {
        // setInstance returns the platform in place before, which TearDown restores.
        previous = Platform::setInstance(&platform);
        previousLog = setLogSink([](const std::string&) {});
        model.frame().start();
        QObject::connect(&model, &FrameModel::toastRequested,
                         [this](const QString& m, const QString&) { toasts << m; });
    }
    void TearDown() override {
        Platform::setInstance(previous);
        setLogSink(previousLog);
    }
    // A copy of the first default copedent with a new id, the name "Mine <id>" and the given
    // metadata.
    Copedent custom(const std::string& id, CopedentMetadata metadata) {
        Copedent c = DEFAULT_COPEDENTS()[0];
        c.id = id;
        c.name = "Mine " + id;
        c.metadata = std::move(metadata);
        return c;
    }
};

TEST_F(CopedentManagerPanelTest, DeleteIsOfferedOnlyForCustomCopedents) {
    CopedentManagerPanel panel(model);
    // With only default copedents selected, delete is disabled and the tooltip says why.
    EXPECT_FALSE(panel.deleteButton()->isEnabled());
    EXPECT_EQ(panel.deleteButton()->toolTip(), "Only custom copedents can be deleted");
    EXPECT_EQ(panel.selector()->itemText(0), "Def - Varo E9 3P-5KL-1HS");
    // "Create New..." is always the last selector entry.
    EXPECT_EQ(panel.selector()->itemText(panel.selector()->count() - 1), "Create New...");

    const Copedent mine = custom("custom-1", {});
    model.frame().setCustomCopedents({mine});
    // Selecting a custom copedent enables delete and shows its name in the selector.
    model.frame().selectCopedent(mine);
    EXPECT_TRUE(panel.deleteButton()->isEnabled());
    EXPECT_EQ(panel.deleteButton()->toolTip(), "Delete the current custom copedent");
    EXPECT_EQ(panel.selector()->currentText(), "Mine custom-1");
}

TEST_F(CopedentManagerPanelTest, TheInformationCardNeedsMetadataAndTheToggleNeedsBioOrLinks) {
    CopedentMetadata none;
    CopedentMetadata authorOnly;
    authorOnly.author = "<b>Ann</b>";
    CopedentMetadata links;
    links.socialMedia = "www.example.com & @steel_ann <script>";
    model.frame().setCustomCopedents(
        {custom("custom-1", none), custom("custom-2", authorOnly), custom("custom-3", links)});
    CopedentManagerPanel panel(model);

    model.frame().selectCopedent(model.frame().customCopedents[0]);
    // A copedent with empty metadata gets no information card.
    EXPECT_EQ(panel.infoCard(), nullptr);

    model.frame().selectCopedent(model.frame().customCopedents[1]);
    ASSERT_NE(panel.infoCard(), nullptr);
    // An author alone gives a card with no "More" toggle. The author's markup is shown escaped,
    // not rendered.
    EXPECT_EQ(panel.infoToggle(), nullptr);
    bool authorShownEscaped = false;
    for (auto* label : panel.infoCard()->findChildren<QLabel*>())
        authorShownEscaped |= label->text().contains("&lt;b&gt;Ann&lt;/b&gt;");
    EXPECT_TRUE(authorShownEscaped);

    model.frame().selectCopedent(model.frame().customCopedents[2]);
    ASSERT_NE(panel.infoToggle(), nullptr);
    EXPECT_EQ(panel.infoToggle()->text(), QString::fromUtf8("More ▼"));
    auto* social = panel.infoCard()->findChild<SocialLinksLabel*>();
    ASSERT_NE(social, nullptr);
    // The social text is turned into markup: a web address becomes an https link, a handle becomes
    // a coloured span, and the ampersand and the tag are escaped.
    EXPECT_EQ(social->text(),
              "<a style=\"color:#2563eb;\" href=\"https://www.example.com\">www.example.com</a>"
              " &amp; <span style=\"color:#2563eb;\">@steel_ann</span> &lt;script&gt;");
    panel.infoToggle()->click();
    EXPECT_EQ(panel.infoToggle()->text(), QString::fromUtf8("Less ▲"));
}

TEST_F(CopedentManagerPanelTest, CreateNewOpensTheEditorAndKeepsTheChoiceOnTheSelection) {
    CopedentManagerPanel panel(model);
    const int createNew = panel.selector()->count() - 1;
    panel.selector()->setCurrentIndex(createNew);
    // setCurrentIndex does not emit activated, the signal for a user's choice, so it is emitted
    // here by hand.
    Q_EMIT panel.selector()->activated(createNew);
    EXPECT_EQ(model.frame().currentAppView, "copedentEditor");
    EXPECT_FALSE(model.frame().copedentBeingEdited);
    // After opening the editor for a new copedent, the selector goes back to the copedent that is
    // still selected.
    EXPECT_EQ(panel.selector()->currentIndex(), 0);
}

void press(QWidget* target, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    // Delivered synchronously, so its effect can be checked on the next line.
    QApplication::sendEvent(target, &event);
}

void wheel(QWidget* target, int steps) {
    const QPointF at(5, 5);
    // One notch is 120 units of angle delta. steps = -1 gives (0, 120), which the combo box takes
    // as one item up, and steps = 1 gives (0, -120), one item down. The pixel delta is zero and
    // the delta is not inverted.
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

TEST_F(CopedentManagerPanelTest, KeysAndTheWheelPassOverCreateNewWithoutOpeningTheEditor) {
    CopedentManagerPanel panel(model);
    QComboBox* selector = panel.selector();
    const int createNew = selector->count() - 1;
    const std::string first = model.frame().selectedCopedent.id;

    press(selector, Qt::Key_End);
    EXPECT_EQ(model.frame().currentAppView, "main");
    // End moves the selector onto "Create New..." without opening the editor or changing the
    // selected copedent.
    EXPECT_EQ(selector->currentIndex(), createNew);
    EXPECT_EQ(model.frame().selectedCopedent.id, first);
    // Leaving it unchosen shows the selected copedent again.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(selector, &out);
    EXPECT_EQ(selector->currentIndex(), 0);

    // Moving onto a copedent still chooses it; moving on to "Create New..." does not open.
    press(selector, Qt::Key_End);
    // No custom copedents exist, so the item above "Create New..." is the last default copedent,
    // and moving onto it selects it.
    press(selector, Qt::Key_Up);
    EXPECT_EQ(model.frame().selectedCopedent.id, DEFAULT_COPEDENTS().back().id);
    press(selector, Qt::Key_Down);
    EXPECT_EQ(model.frame().currentAppView, "main");
    wheel(selector, -1);
    EXPECT_EQ(selector->currentIndex(), createNew - 1);
    wheel(selector, 1);
    EXPECT_EQ(selector->currentIndex(), createNew);
    EXPECT_EQ(model.frame().currentAppView, "main");

    // Enter on it is a choice.
    press(selector, Qt::Key_Return);
    EXPECT_EQ(model.frame().currentAppView, "copedentEditor");
    EXPECT_FALSE(model.frame().copedentBeingEdited);
}

TEST_F(CopedentManagerPanelTest, EveryModesChoiceOpensTheEditorOnlyWhenChosen) {
    for (const char* mode : {kModeFinder, kModeScaleFinder, kModeDecipher, kModeVoiceLeader}) {
        SCOPED_TRACE(mode);
        model.frame().switchMode(mode);
        // A fresh FrameView per mode, destroyed at the end of each pass.
        FrameView frame(model);
        auto* panel = frame.currentModeView()->findChild<CopedentManagerPanel*>();
        ASSERT_NE(panel, nullptr);
        press(panel->selector(), Qt::Key_End);
        EXPECT_EQ(model.frame().currentAppView, "main");
        press(panel->selector(), Qt::Key_Enter);
        EXPECT_EQ(model.frame().currentAppView, "copedentEditor");
        // Returns to the main view so the next mode starts from the same state.
        handleCancelCopedentCreation(model.frame());
        ASSERT_EQ(model.frame().currentAppView, "main");
    }
}

TEST_F(CopedentManagerPanelTest, ImportsAFileThroughTheConflictDialogAndExportsIt) {
    QTemporaryDir dir;
    Copedent file = DEFAULT_COPEDENTS()[1];
    file.name = "Shared";
    const QString path = dir.filePath("shared.cop");
    // A real .cop file made from the second default copedent, renamed "Shared". openFileName
    // returns its path.
    ASSERT_TRUE(writeFileAtomically(path, QByteArray::fromStdString(copedentFileText(file))));
    platform.openAnswer = path;
    CopedentManagerPanel panel(model);

    // First import: stored and summarised.
    answerDialogs({[](QDialog* d) { d->accept(); }});
    // The first import meets no conflict. Only the summary dialog opens, and the imported copedent
    // becomes selected.
    panel.importCopedent();
    ASSERT_EQ(model.frame().customCopedents.size(), 1u);
    const std::string firstId = model.frame().customCopedents[0].id;
    EXPECT_EQ(model.frame().selectedCopedent.id, firstId);

    // Second import: the conflict dialog, answered with a rename; then the summary.
    answerDialogs({[](QDialog* d) {
                       auto* conflict = qobject_cast<ConflictResolutionDialog*>(d);
                       ASSERT_NE(conflict, nullptr);
                       // The same name again raises the conflict dialog. Skip is the default, and
                       // choosing rename proposes "Shared (Imported)".
                       EXPECT_TRUE(conflict->skipChoice()->isChecked());
                       conflict->renameChoice()->setChecked(true);
                       EXPECT_EQ(conflict->newNameField()->text(), "Shared (Imported)");
                       conflict->continueButton()->click();
                   },
                   [](QDialog* d) { d->accept(); }});
    panel.importCopedent();
    ASSERT_EQ(model.frame().customCopedents.size(), 2u);
    EXPECT_EQ(model.frame().customCopedents[1].name, "Shared (Imported)");

    // A file that is not JSON, nests too deeply or is over 1 MB is refused with a toast and
    // changes nothing.
    const std::pair<QByteArray, QString> refused[] = {
        {"not json", "Import failed: The file does not appear to be a valid copedent."},
        {"{\"name\":\"x\",\"strings\":[],\"junk\":" + QByteArray(100000, '[') +
             QByteArray(100000, ']') + "}",
         "Import failed: The file does not appear to be a valid copedent."},
        {"{\"name\":\"" + QByteArray(1024 * 1024, 'x') + "\"}",
         "Import failed: The file is larger than 1 MB."},
    };
    for (const auto& [content, message] : refused) {
        ASSERT_TRUE(writeFileAtomically(path, content));
        // Cleared each pass, so exactly one toast is expected per refused file.
        toasts.clear();
        panel.importCopedent();
        EXPECT_EQ(model.frame().customCopedents.size(), 2u);
        EXPECT_EQ(toasts, QStringList{message});
    }

    // Export through the metadata dialog and the save dialog.
    platform.saveAnswer = dir.filePath("out.cop");
    answerDialogs({[](QDialog* d) {
        auto* metadata = qobject_cast<ExportMetadataDialog*>(d);
        ASSERT_NE(metadata, nullptr);
        metadata->exportButton()->click();
    }});
    panel.exportCopedent();
    // The suggested file name is derived from the selected copedent's name, "Shared (Imported)".
    EXPECT_EQ(platform.savedDefaultName, "Shared_Imported.cop");
    EXPECT_EQ(toasts.last(), "Copedent \"Shared (Imported)\" exported successfully!");
    auto written = readUserFile(dir.filePath("out.cop"));
    ASSERT_TRUE(written);
    // The written file is read back and parsed to check that the exported name is kept.
    EXPECT_EQ(Json::parse(written->toStdString())["name"], "Shared (Imported)");
}

} // namespace
} // namespace quendel::app
