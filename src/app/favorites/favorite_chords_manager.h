#pragma once

#include "core/copedent/copedent.h"
#include "core/favorites/favorites.h"

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quendel::app {

class FrameModel;

// The favourites of one copedent: their shapes and customizations, deleting them, and exporting
// and importing them as `.favs` files.
class FavoriteChordsManager : public QDialog {
    Q_OBJECT
public:
    FavoriteChordsManager(FrameModel& model, const Copedent& copedent, QWidget* parent = nullptr);

    // Reads the copedent's favourites again and redraws the list.
    void reload();
    void exportAll();
    // Asks for a file unless one is given.
    void importFile(const std::optional<QString>& path = std::nullopt);

    QPushButton* exportButton() const { return export_; }
    QPushButton* importButton() const { return import_; }
    QLabel* countLabel() const { return count_; }
    const std::optional<FavoriteList>& list() const { return list_; }

    int exec() override;

private:
    void showList();
    QWidget* favoriteCard(const FavoriteChord& favorite, QWidget* parent);
    void deleteFavorite(const std::string& favoriteId);
    void deleteCustomization(const std::string& favoriteId, int customizationId);

    FrameModel& model_;
    Copedent copedent_;
    std::optional<FavoriteList> list_;
    QWidget* metadataBox_;
    QPushButton* export_;
    QPushButton* import_;
    QLabel* count_;
    QVBoxLayout* listLayout_;
};

} // namespace quendel::app
