#pragma once

#include "core/favorites/favorites.h"

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <string>

namespace quendel::app {

// The favourite star of a result card or tablature chord: filled yellow for a favourite, a grey
// outline otherwise (yellow on hover), light grey when disabled. A click pulses the star and
// hands the chord and copedent to the toggle.
class StarToggleButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Size { Small, Medium, Large };
    using Toggle =
        std::function<void(const FavoriteChordData& chord, const std::string& copedentId)>;

    explicit StarToggleButton(QWidget* parent = nullptr);

    void setChord(const FavoriteChordData& chord, const std::string& copedentId);
    void setFavorite(bool favorite);
    void setStarSize(Size size);
    void setToggleDisabled(bool disabled);
    void setToggle(Toggle toggle) { toggle_ = std::move(toggle); }

    bool isFavorite() const { return favorite_; }
    bool isToggleDisabled() const { return disabled_; }
    // The tooltip and accessible label of the current state.
    QString stateText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void onClicked();
    void updateTexts();
    int pixelSize() const;

    FavoriteChordData chord_;
    std::string copedentId_;
    Toggle toggle_;
    bool favorite_ = false;
    bool disabled_ = false;
    bool hovered_ = false;
    bool pulsing_ = false;
    Size size_ = Size::Medium;
};

} // namespace quendel::app
