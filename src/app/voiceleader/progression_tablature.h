#pragma once

#include "core/copedent/copedent.h"
#include "core/progression/measure.h"
#include "core/voiceleader/tablature_model.h"
#include "core/voiceleader/voice_leader_state.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QRect>
#include <QStaticText>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class QHBoxLayout;
class QPainter;
class QPushButton;

namespace quendel::app {

class TablatureLegend;

// The Voice Leader's progression tablature: a bar of controls (Reset, Export to PDF, Export MIDI,
// the string controls and the colour legend) above a painted grid of one column per chord and one
// row per string. The grid scrolls both ways; the string labels stay at the left. Only the columns
// in view are painted. Every click becomes a signal for the view to act on.
class ProgressionTablature : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ProgressionTablature(QWidget* parent = nullptr);
    ~ProgressionTablature() override;

    // Redraws from the model (the view rebuilds the model after every state change).
    void setModel(std::vector<TablatureColumn> columns, const Copedent& copedent,
                  const VoiceLeaderState& state);
    // Disables the play buttons while a chord sounds.
    void setSounding(bool sounding);
    bool sounding() const { return sounding_; }

    const std::vector<TablatureColumn>& columns() const { return columns_; }
    const std::vector<TablatureRow>& rows() const { return rows_; }

    // Where things are, in viewport coordinates; nothing when not in view.
    std::optional<QRect> headerButtonRect(int column, TablatureAction action) const;
    std::optional<QRect> stringButtonRect(int column, int stringId) const;
    std::optional<QRect> cellRect(int column, int stringId) const;
    std::optional<QRect> intervalBoxRect(int column, int pitchClass) const;
    std::optional<QRect> toggleAllRect(int stringId) const;
    // The text shown where the grid would be when there is nothing to show; empty otherwise.
    QString emptyText() const;

    // Tall enough for the bar above the grid and every string row.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void cycleRequested(quendel::Position chord, int direction);
    void lockToggled(quendel::Position chord);
    void stringToggled(quendel::Position chord, int stringId);
    void allStringsToggled(int stringId); // "TG"
    void maskToggled(int stringId);       // the S<id> pills
    void stringOrderSwapped();
    void noteDisplayCycled();
    void favoriteToggled(quendel::Position chord);
    void customizationCycled(quendel::Position chord);
    void customizationsManaged(quendel::Position chord);
    void playRequested(quendel::Position chord, bool arpeggio);
    void playFromRequested(quendel::Position chord);
    void alternativesRequested(quendel::Position chord);
    void filterRequested(quendel::Position chord);
    void placeholderFilterChanged(quendel::Position chord, std::vector<int> intervals);
    void placeholderRefreshRequested(quendel::Position chord);
    void placeholderRemoveRequested(quendel::Position chord);
    void noteClicked(quendel::Position chord, int stringId);
    void resetRequested();
    void exportRequested();
    void midiExportRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Something that can be clicked in the grid.
    struct Target {
        enum class Kind { None, Header, IntervalBox, StringButton, Cell, ToggleAll, Name };
        Kind kind = Kind::None;
        int column = -1;
        TablatureAction action = TablatureAction::Previous;
        int value = 0; // string id or pitch class
        bool operator==(const Target&) const = default;
    };

    void buildToolbar();
    void updateToolbar(const std::vector<StringPill>& pills, const std::string& noteDisplayMode);
    void updateScrollBars();
    void placeToolbar();

    // Geometry in content coordinates (x from the left of the first column, y from the top).
    int contentWidth() const;
    int contentHeight() const;
    int columnLeft(int column) const; // in viewport x
    int rowTop(int rowIndex) const;   // in viewport y
    int rowIndexOf(int stringId) const;
    QRect headerButtonLocal(const TablatureColumn& column, TablatureAction action) const;
    QRect stringButtonLocal(int rowIndex) const;
    QRect cellLocal(int rowIndex) const;
    QRect intervalBoxLocal(int boxIndex) const;
    QRect gridArea() const; // the part of the viewport the columns scroll in
    std::optional<QRect> visible(QRect rect, bool inGrid) const;

    Target targetAt(const QPoint& point) const;
    std::optional<QRect> targetRect(const Target& target) const;
    bool targetEnabled(const Target& target) const;
    QString tooltipFor(const Target& target, const QPoint& point) const;
    void activate(const Target& target);
    void setHovered(const Target& target);

    enum class FontRole { Badge, Name, Text, Button, Cell, Empty };
    const QFont& fontFor(FontRole role) const;
    // Text in the pen's colour, elided to the width (or wrapped within it).
    void drawLabel(QPainter& p, FontRole role, const QRect& rect, Qt::Alignment align,
                   const QString& text, bool wrap = false) const;
    // A rounded box with a border.
    void drawTile(QPainter& p, const QRect& rect, const QColor& fill, const QColor& border,
                  std::optional<Shade> gradient = std::nullopt) const;
    void drawShadeTile(QPainter& p, const QRect& rect, Shade shade, const QColor& border) const;

    void paintColumn(QPainter& p, int index, const QRect& clip) const;
    void paintHeader(QPainter& p, const TablatureColumn& column, int index, int left) const;
    void paintButton(QPainter& p, const QRect& rect, const TablatureHeaderButton& button,
                     bool enabled, const Target& target) const;
    void paintLabelColumn(QPainter& p) const;

    std::vector<TablatureColumn> columns_;
    std::vector<TablatureRow> rows_;
    int columnWidth_ = 0;
    bool sounding_ = false;
    Target hovered_;
    Target pressed_;

    QFont badgeFont_;
    QFont nameFont_;
    QFont textFont_;
    QFont buttonFont_;
    QFont cellFont_;
    QFont emptyFont_;

    // What painting keeps between frames: laid-out texts and rounded boxes.
    using TileKey = std::tuple<int, int, int, QRgb, QRgb, int>;
    mutable QHash<QString, QStaticText> texts_;
    mutable std::map<TileKey, QPixmap> tiles_;

    QWidget* toolbar_ = nullptr;
    QPushButton* resetButton_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* midiButton_ = nullptr;
    QPushButton* swapButton_ = nullptr;
    QPushButton* noteDisplayButton_ = nullptr;
    QWidget* stringControls_ = nullptr;
    QHBoxLayout* pillLayout_ = nullptr;
    std::vector<QPushButton*> pills_;
    std::vector<int> pillIds_;
    TablatureLegend* legend_ = nullptr;
};

} // namespace quendel::app
