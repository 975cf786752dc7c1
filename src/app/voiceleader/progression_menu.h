#pragma once

#include "core/util/json.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QFrame;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;

namespace quendel {
class CPFileStorage;
struct FileLibraryResult;
} // namespace quendel

namespace quendel::app {

// "Load Progression": a large panel over the window offering the built-in progressions
// ("Default CP") and the user's saved ones ("User Custom CP") by category. Each card shows the
// progression's chords as Roman numerals and Nashville numbers in its own key; choosing a card
// hands the progression over and closes the panel. Saved progressions can be edited,
// duplicated and deleted there, and their categories added, renamed and erased. The saved
// progressions are read again when the panel opens and after every change it makes.
class ProgressionSelectionMenu : public QDialog {
    Q_OBJECT
public:
    enum class Source { Default, User };

    // At most this many numerals are shown per analysis; the rest are counted.
    static constexpr int kMaxAnalysisChips = 8;

    ProgressionSelectionMenu(CPFileStorage& storage, QWidget* parent = nullptr);

    // Reads the saved progressions again and shows them.
    void reload();

    Source source() const { return source_; }
    // Switching the source selects its first category.
    void setSource(Source source);
    int selectedCategoryIndex() const { return selected_; }
    void selectCategory(int index);

    // The listed categories in order, and the count shown beside one (-1 when not listed).
    QStringList categoryNames() const;
    int categoryCount(const QString& category) const;
    // The names of the shown cards in order, and a shown card (null when there is none).
    QStringList shownCardNames() const;
    QFrame* cardFor(const QString& name) const;

    // What the cards' and the side panel's buttons do; `name` is a progression of the selected
    // category.
    void chooseProgression(const QString& name);
    void editProgression(const QString& name);
    void duplicateProgression(const QString& name);
    void deleteProgression(const QString& name);
    void addCategory();
    void eraseCategory();
    void renameCategory(const QString& category);

    QPushButton* defaultSourceButton() const { return defaultSource_; }
    QPushButton* userSourceButton() const { return userSource_; }
    QPushButton* addCategoryButton() const { return addCategory_; }
    QPushButton* eraseCategoryButton() const { return eraseCategory_; }
    QToolButton* closeButton() const { return close_; }
    QListWidget* categoryList() const { return categoryList_; }
    QWidget* noSavedNote() const { return noSaved_; }
    QLabel* categoryHeading() const { return heading_; }
    QLabel* availableLabel() const { return available_; }
    QWidget* emptyState() const { return empty_; }
    QLabel* emptyTitle() const { return emptyTitle_; }
    QLabel* emptyHint() const { return emptyHint_; }

    int exec() override;

Q_SIGNALS:
    void toastRequested(const QString& message, const QString& type);
    // The chosen progression: a saved one's stored record, or a built-in one's catalogue record.
    void progressionSelected(const quendel::Json& record);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Category {
        QString name;
        std::vector<Json> records;
    };

    const std::vector<Category>& categories() const;
    const Category* selectedCategory() const;
    const Json* find(const QString& name) const;
    void rebuildSide();
    void rebuildCards();
    QFrame* makeCard(const Json& record, bool saved);
    int columnCount() const;
    // Toasts a library answer: its warning, then its message as success or "Error: " + it.
    void report(const FileLibraryResult& result);
    void reportWarning(const FileLibraryResult& result);

    CPFileStorage& storage_;
    std::vector<Category> builtIn_;
    std::vector<Category> saved_;
    QStringList storedCategories_;
    bool hasSaved_ = false;
    Source source_ = Source::Default;
    int selected_ = 0;
    int columns_ = 0;

    QButtonGroup* sourceGroup_ = nullptr;
    QPushButton* defaultSource_ = nullptr;
    QPushButton* userSource_ = nullptr;
    QWidget* categoryButtons_ = nullptr;
    QPushButton* addCategory_ = nullptr;
    QPushButton* eraseCategory_ = nullptr;
    QToolButton* close_ = nullptr;
    QListWidget* categoryList_ = nullptr;
    QHash<QString, QLabel*> countLabels_;
    QWidget* noSaved_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* available_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* cardHost_ = nullptr;
    QGridLayout* cardGrid_ = nullptr;
    QList<QFrame*> cards_;
    QWidget* empty_ = nullptr;
    QLabel* emptyTitle_ = nullptr;
    QLabel* emptyHint_ = nullptr;
};

} // namespace quendel::app
