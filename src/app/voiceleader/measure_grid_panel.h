#pragma once

#include "core/progression/measure.h"
#include "core/voiceleader/grid_navigation.h"
#include "core/voiceleader/voice_leader_state.h"

#include <QFrame>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace quendel::app {

// The measures of the grid, painted in rows of four: each measure's number and clear button,
// one cell per beat with the chord's pill (or a "+" circle), the beat numbers, the measure being
// played tinted yellow.
class MeasureGridBody : public QWidget {
    Q_OBJECT
public:
    explicit MeasureGridBody(QWidget* parent = nullptr);

    void setGrid(const VoiceLeaderState& state, std::optional<int> playingMeasure,
                 std::optional<Position> selectedSlot);
    // The slot the keyboard acts on, outlined while the grid has the focus.
    void setKeyboardSlot(std::optional<Position> slot);
    std::optional<Position> keyboardSlot() const { return keyboard_; }

    // Where things are, for tests.
    QRect slotRect(Position slot) const;
    QRect clearButtonRect(int measureIndex) const;

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

Q_SIGNALS:
    void slotClicked(quendel::Position slot);
    void clearMeasureClicked(int measureIndex);
    // An arrow key while the grid has the focus.
    void stepRequested(quendel::GridStep step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The arrow keys move the keyboard's slot; Return opens the chord wheel on it.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect measureRect(int measureIndex) const;
    int rowCount() const;

    std::vector<Measure> measures_;
    std::string displayMode_ = "names";
    bool useSymbols_ = false;
    std::string tonalCenter_ = "C";
    std::optional<int> playing_;
    std::optional<Position> selected_;
    std::optional<Position> keyboard_;
};

// The grid panel: its header (title with renaming, measure count, remove and add, the display
// and symbols toggles) over the measures.
class MeasureGridPanel : public QFrame {
    Q_OBJECT
public:
    explicit MeasureGridPanel(QWidget* parent = nullptr);

    void setGrid(const VoiceLeaderState& state, std::optional<int> playingMeasure,
                 std::optional<Position> selectedSlot);

    MeasureGridBody* body() const { return body_; }
    QLabel* title() const { return title_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* displayButton() const { return display_; }
    QPushButton* symbolsButton() const { return symbols_; }
    QToolButton* renameButton() const { return rename_; }
    QLineEdit* nameField() const { return nameField_; }

    // Renaming: the field opens with the current name (or "Untitled Progression").
    void startRenaming();
    void finishRenaming(bool save);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void slotClicked(quendel::Position slot);
    void clearMeasureClicked(int measureIndex);
    void addMeasureClicked();
    void removeMeasureClicked();
    void displayModeCycled();
    void symbolsToggled();
    void fileNameChanged(const QString& name);

private:
    MeasureGridBody* body_;
    QLabel* title_;
    QToolButton* rename_;
    QLineEdit* nameField_;
    QWidget* renameRow_;
    QLabel* count_;
    QPushButton* add_;
    QPushButton* remove_;
    QPushButton* display_;
    QPushButton* symbols_;
    QString currentName_;
};

} // namespace quendel::app
