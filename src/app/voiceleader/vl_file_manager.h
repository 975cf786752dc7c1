#pragma once

#include "core/copedent/copedent.h"
#include "core/util/json.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;

namespace quendel {
class VLFileStorage;
struct FileLibraryResult;
} // namespace quendel

namespace quendel::app {

// "VL File Manager": the Voice Leader files saved for the selected copedent, by category. The
// side panel lists the categories with how many of the files matching the search each holds;
// the cards of the chosen category can be loaded, edited, duplicated or deleted. After every
// change the library is read again.
class VLFileModal : public QDialog {
    Q_OBJECT
public:
    VLFileModal(VLFileStorage& storage, const Copedent& selected,
                std::vector<Copedent> knownCopedents, QWidget* parent = nullptr);

    // Reads the library and its categories again and shows them.
    void reload();

    const QString& selectedCategory() const { return category_; }
    void selectCategory(const QString& category);

    // The names of the shown cards, in their order.
    QStringList shownFileNames() const;
    // The card of a shown file (named "vlFileCard"); null when it is not shown.
    QFrame* cardFor(const QString& name) const;
    // The number shown beside a category; -1 when the category is not listed.
    int categoryCount(const QString& category) const;

    // What the buttons do.
    void loadFile(const QString& name);
    void editFile(const QString& name);
    void duplicateFile(const QString& name);
    void deleteFile(const QString& name);
    void addCategory();
    void deleteCategory();

    QListWidget* categoryList() const { return categories_; }
    QLineEdit* searchField() const { return search_; }
    QComboBox* sortField() const { return sort_; }
    QLabel* categoryHeading() const { return heading_; }
    QLabel* availableLabel() const { return available_; }
    QLabel* footerLabel() const { return footer_; }
    QWidget* emptyState() const { return empty_; }
    QLabel* emptyTitle() const { return emptyTitle_; }
    QLabel* emptyHint() const { return emptyHint_; }
    QWidget* sideEmptyNote() const { return sideEmpty_; }
    QPushButton* addCategoryButton() const { return addCategory_; }
    QPushButton* deleteCategoryButton() const { return deleteCategory_; }
    QPushButton* closeButton() const { return close_; }

    int exec() override;

Q_SIGNALS:
    void toastRequested(const QString& message, const QString& type);
    // The user chose a file to load (after confirming a copedent mismatch); the dialog closes.
    void loadRequested(const quendel::Json& record);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const Json* find(const QString& name) const;
    bool matchesSearch(const Json& record) const;
    void rebuildCategories();
    void rebuild();
    QFrame* makeCard(const Json& record);
    int columnCount() const;
    void reportWarning(const FileLibraryResult& result);

    VLFileStorage& storage_;
    Copedent selected_;
    std::vector<Copedent> known_;
    std::vector<Json> records_;
    QStringList allCategories_;
    QString category_;
    int columns_ = 0;

    QListWidget* categories_ = nullptr;
    QHash<QString, QLabel*> countLabels_;
    QWidget* sideEmpty_ = nullptr;
    QPushButton* addCategory_ = nullptr;
    QPushButton* deleteCategory_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* available_ = nullptr;
    QLineEdit* search_ = nullptr;
    QComboBox* sort_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* cardHost_ = nullptr;
    QGridLayout* cardGrid_ = nullptr;
    QList<QFrame*> cards_;
    QWidget* empty_ = nullptr;
    QLabel* emptyTitle_ = nullptr;
    QLabel* emptyHint_ = nullptr;
    QLabel* footer_ = nullptr;
    QPushButton* close_ = nullptr;
    QToolButton* closeCross_ = nullptr;
};

} // namespace quendel::app
