// Names the user gave (copedents, their controls, favourites and their customizations) show as
// typed wherever they appear: a label or tooltip that Qt would read as markup must not turn them
// into pictures, fonts or entities.
#include "app/copedent/copedent_editor_view.h"
#include "app/copedent/copedent_manager_panel.h"
#include "app/decipher/engaged_controls_panel.h"
#include "app/favorites/favorite_chords_manager.h"
#include "app/frame/frame_model.h"
#include "core/copedent/default_copedents.h"
#include "core/favorites/favorites.h"
#include "core/util/log.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace quendel::app {
namespace {

// What a widget shows of a label's text or of its tooltip: the text as it is, or, where Qt reads
// it as markup, the text of that markup.
QString shownText(const QString& text, bool rich) {
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// Every label, button text and tooltip under `root` as the user sees it (a button never reads its
// text as markup).
QStringList shownTexts(QWidget* root) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    QStringList out;
    for (QWidget* w : widgets) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const bool rich =
                label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            out << shownText(label->text(), rich);
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w)) out << button->text();
        if (!w->toolTip().isEmpty())
            out << shownText(w->toolTip(), Qt::mightBeRichText(w->toolTip()));
    }
    return out;
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

struct UserNamesPlainTest : ::testing::Test {
    MemoryStore store;
    FrameModel model{store};
    LogSink previousLog;

    void SetUp() override {
        previousLog = setLogSink([](const std::string&) {});
        model.frame().start();
    }
    void TearDown() override { setLogSink(previousLog); }

    // A custom copedent with mechanisms whose own name, metadata and every control carry `name`.
    // Each name has a copedent (and so favourites) of its own.
    Copedent namedCopedent(const std::string& name) {
        const Copedent* base = nullptr;
        for (const Copedent& c : DEFAULT_COPEDENTS())
            if (!c.mechanisms.empty() && !base) base = &c;
        EXPECT_NE(base, nullptr);
        Copedent c = *base;
        c.id = "custom-" + std::to_string(std::hash<std::string>{}(name));
        c.name = name;
        c.metadata.description = name;
        c.metadata.author = name;
        for (auto* controls : {&c.pedals, &c.kneeLevers, &c.mechanisms})
            for (Control& control : *controls)
                control.name = name + " " + control.id;
        return c;
    }
};

TEST_F(UserNamesPlainTest, NamesShowAsTypedInLabelsAndTooltips) {
    const std::string names[] = {
        "<img src=x><font color=red size=7>Big</font>", // tags
        "&lt;b&gt;Big",                                 // entities read as markup on their own
    };
    using Screen = std::function<std::unique_ptr<QWidget>(const Copedent&)>;
    const auto editorPage = [this](int page) {
        return [this, page](const Copedent& c) -> std::unique_ptr<QWidget> {
            auto view = std::make_unique<CopedentEditorView>(model, c);
            CopedentEditor& editor = view->editor();
            if (page >= 2) {
                EXPECT_TRUE(editor.acceptAndNext().ok);
            }
            if (page >= 3) editor.goToMechanisms();
            if (page >= 4) editor.goToCombinations();
            view->rebuildPage();
            settle();
            return view;
        };
    };
    const std::pair<const char*, Screen> screens[] = {
        {"editor: definition", editorPage(1)},
        {"editor: splits", editorPage(2)},
        {"editor: mechanisms", editorPage(3)},
        {"editor: mechanism combinations", editorPage(4)},
        {"decipher: engaged controls",
         [](const Copedent& c) -> std::unique_ptr<QWidget> {
             auto panel = std::make_unique<EngagedControlsPanel>(
                 nullptr, EngagedControlsPanel::Options{true});
             panel->setCopedent(c);
             return panel;
         }},
        {"copedent information",
         [this](const Copedent& c) -> std::unique_ptr<QWidget> {
             model.frame().setCustomCopedents({c});
             model.frame().selectCopedent(c);
             return std::make_unique<CopedentManagerPanel>(model);
         }},
        {"favourites and customizations",
         [this](const Copedent& c) -> std::unique_ptr<QWidget> {
             FavoriteChordData chord;
             chord.chordName = "C " + c.name;
             chord.pedalCombo = {"P1"};
             EXPECT_TRUE(toggleFavoriteStatus(store, c.id, chord, {c.name + " list", ""}).success);
             const CustomizationResult added = addCustomizationToFavorite(
                 store, c.id, favoriteIdFor(chord),
                 Json{{"name", c.name}, {"description", c.name}, {"mutedStrings", {1}}});
             EXPECT_TRUE(added.success) << added.error;
             return std::make_unique<FavoriteChordsManager>(model, c);
         }},
    };
    for (const std::string& name : names) {
        const QString typed = QString::fromStdString(name);
        for (const auto& [screen, build] : screens) {
            SCOPED_TRACE(std::string(screen) + " with " + name);
            const std::unique_ptr<QWidget> root = build(namedCopedent(name));
            int shown = 0;
            for (const QString& text : shownTexts(root.get())) {
                if (!text.contains("Big")) continue;
                ++shown;
                EXPECT_TRUE(text.contains(typed)) << text.toStdString();
            }
            EXPECT_GT(shown, 0) << "the screen shows the name nowhere";
        }
    }
}

} // namespace
} // namespace quendel::app
