#pragma once

#include <QWidget>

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

    // The library actions behind the buttons, for the buttons and for tests.
    void importCopedent();
    void exportCopedent();
    void deleteSelectedCopedent();
    void openFavoritesManager();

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
};

} // namespace quendel::app
