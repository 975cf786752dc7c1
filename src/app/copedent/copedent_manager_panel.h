#pragma once

#include "core/copedent/copedent.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace quendel::app {

class FrameModel;

// The panel at the top of every mode view: the copedent choice, the copedent library actions
// (import, export, edit, delete), the favourites manager, and the copedent's information card.
class CopedentManagerPanel : public QWidget {
    Q_OBJECT
public:
    explicit CopedentManagerPanel(FrameModel& model, QWidget* parent = nullptr);

    QComboBox* selector() const { return selector_; }
    QPushButton* favoritesButton() const { return favorites_; }
    QPushButton* importButton() const { return import_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }
    // Null while the selected copedent has no information to show.
    QFrame* infoCard() const { return infoCard_; }
    QPushButton* infoToggle() const { return infoToggle_; }

    // Asked before the selector switches copedent; answering false keeps the current one (the
    // Voice Leader asks first whether its tablature may go).
    void setSelectionGuard(std::function<bool(const Copedent&)> guard) {
        selectionGuard_ = std::move(guard);
    }
    // Selects a copedent as a choice in the selector does.
    void chooseCopedent(const Copedent& copedent);

    // The library actions behind the buttons, for the buttons and for tests.
    // Importing asks for a file unless one is given; the favourites manager imports a given
    // file once it shows.
    void importCopedent(const std::optional<QString>& path = std::nullopt);
    void exportCopedent();
    void deleteSelectedCopedent();
    void openFavoritesManager(const std::optional<QString>& importPath = std::nullopt);

private:
    void rebuild();
    void rebuildInfoCard();

    FrameModel& model_;
    QComboBox* selector_;
    QPushButton* favorites_;
    QPushButton* import_;
    QPushButton* export_;
    QPushButton* edit_;
    QPushButton* delete_;
    QWidget* infoHost_;
    QFrame* infoCard_ = nullptr;
    QPushButton* infoToggle_ = nullptr;
    bool rebuilding_ = false;
    bool isMetadataExpanded_ = false;
    std::function<bool(const Copedent&)> selectionGuard_;
};

} // namespace quendel::app
