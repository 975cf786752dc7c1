#pragma once

#include "core/favorites/favorites.h"
#include "core/store/key_value_store.h"

#include <QWidget>

#include <vector>

class QToolButton;

namespace quendel::app {

class FretboardVisualizer;

// The customization buttons of a favourite result card: "🎛️(id)" steps through the saved
// customizations of the shape, "⚙️" lists them to choose, save the card's muted strings as a
// new one or delete the current one.
class CardCustomizationButtons : public QWidget {
    Q_OBJECT
public:
    CardCustomizationButtons(FretboardVisualizer* card, KeyValueStore& store);

    // Reads the shape's customizations again (the favourite, copedent or voicing changed).
    void reload();
    void cycle();
    void choose(int id);
    void saveCurrent();
    void deleteCurrent();

    int currentId() const { return current_; }
    const std::vector<Customization>& saved() const { return saved_; }
    QToolButton* cycleButton() const { return cycle_; }
    QToolButton* manageButton() const { return manage_; }

Q_SIGNALS:
    void toastRequested(const QString& message, const QString& type);

private:
    std::string copedentId() const;
    std::string favoriteId() const;
    void showManageMenu();
    void refresh();

    FretboardVisualizer* card_;
    KeyValueStore& store_;
    std::vector<Customization> saved_;
    int current_ = 0;
    QToolButton* cycle_;
    QToolButton* manage_;
};

} // namespace quendel::app
