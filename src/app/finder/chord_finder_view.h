#pragma once

#include "core/engine/voicing.h"
#include "core/finder/chord_finder.h"
#include "core/frame/app_frame.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;

namespace quendel::app {

class CopedentManagerPanel;
class FrameModel;
class FretboardVisualizer;
class IntervalDisplayToggleButton;
class IntervalFilterCheckboxes;
class UniversalSelectionMenu;

// The Chord Finder mode: the copedent panel, "Search Chord", the interval filters of a chord
// with four or more tones, the results header and one result card per voicing. It draws the
// frame's Chord Finder record and forwards every action to the Chord Finder operations.
class ChordFinderView : public QWidget {
    Q_OBJECT
public:
    explicit ChordFinderView(FrameModel& model, QWidget* parent = nullptr);
    ~ChordFinderView() override;

    // --- the player's actions, as the buttons trigger them ---
    void openSearchDialog();
    // A chord chosen in the dialog: stored at once, searched with all its tones after the
    // screen has shown the change.
    void searchChord(const std::string& root, const std::string& chordType, int resultsPerFret);
    void refreshResults();
    void toggleIntervalFilter(int pitchClass);
    void setSortOption(const std::string& option);
    void setIntervalDisplayMode(const std::string& mode);
    void findScales();
    // The favourite star of a card: removing asks for confirmation first.
    void toggleFavorite(const Voicing& voicing);

    // --- state, for the owner's tests ---
    bool isSearching() const { return pendingSearches_ > 0; }
    const std::string& sortOption() const { return sortOption_; }
    // The results in display order.
    const std::vector<Voicing>& displayedResults() const { return sorted_; }
    // The cards of the displayed results, in display order (built as they are needed).
    QList<FretboardVisualizer*> cards() const;
    // Builds every card still waiting to be built.
    void buildAllCards();

    CopedentManagerPanel* copedentPanel() const { return copedentPanel_; }
    QPushButton* searchButton() const { return searchButton_; }
    QWidget* filterPanel() const { return filterPanel_; }
    IntervalFilterCheckboxes* filterCheckboxes() const { return filterBoxes_; }
    QPushButton* refreshButton() const { return refreshButton_; }
    QWidget* resultsHeader() const { return resultsHeader_; }
    QLabel* resultsTitle() const { return resultsTitle_; }
    QWidget* resultsControls() const { return resultsControls_; }
    QComboBox* sortBox() const { return sortBox_; }
    IntervalDisplayToggleButton* displayToggle() const { return displayToggle_; }
    QPushButton* findScalesButton() const { return findScalesButton_; }
    QLabel* emptyHint() const { return emptyHint_; }
    QLabel* busyNote() const { return busyNote_; }
    // Null until the dialog is first opened.
    UniversalSelectionMenu* selectionMenu() const;

Q_SIGNALS:
    // New results were drawn for the first time: how many, and the milliseconds since the
    // search was asked for (-1 when the results were already there).
    void resultsShown(int count, int elapsedMs);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    void onFrameChanged(FrameChange change);
    void refreshFilterPanel();
    void refreshHeader();
    // Recomputes the display order and lays out the cards when the results, the sort choice
    // or the copedent changed.
    void showResults(bool force);
    void refreshCardMarks();
    void refreshFavoriteMarks();
    void layoutCards();
    void buildPendingCards();
    FretboardVisualizer* cardFor(std::size_t index);
    void runDeferred(int delayMs, std::function<void()> step);
    void setBusy(bool busy);
    int columnCount() const;

    FrameModel& model_;
    AppFrame& frame_;
    FinderChangeWatch watch_;
    std::string sortOption_;

    // What the results were last drawn from, to tell a new search from other record changes.
    struct ResultsSignature {
        std::size_t count = 0;
        const Copedent* copedent = nullptr;
        std::string firstId;
        std::string chordName;
        bool operator==(const ResultsSignature&) const = default;
    };
    ResultsSignature shownSignature_;
    std::vector<Voicing> sorted_;
    std::vector<bool> favorites_;
    std::shared_ptr<const Copedent> currentCopedent_;
    std::string sortedForCopedent_;
    std::string sortedBy_;
    std::string displayMode_ = "intervals";
    bool awaitingPaint_ = false;
    // A search chosen in the dialog: its results are shown from their header.
    bool showHeaderOfNewResults_ = false;

    // Cards by display position; a card keeps its entry (and the player's mutes on it) across
    // a change of order.
    std::vector<FretboardVisualizer*> cards_;
    std::map<std::string, FretboardVisualizer*> cardsById_;
    std::vector<FretboardVisualizer*> spareCards_;
    int columns_ = 0;
    bool cardBuildScheduled_ = false;

    int pendingSearches_ = 0;
    std::optional<QElapsedTimer> searchClock_;

    CopedentManagerPanel* copedentPanel_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QWidget* filterPanel_ = nullptr;
    IntervalFilterCheckboxes* filterBoxes_ = nullptr;
    QPushButton* refreshButton_ = nullptr;
    QWidget* resultsHeader_ = nullptr;
    QLabel* resultsTitle_ = nullptr;
    QWidget* resultsControls_ = nullptr;
    QComboBox* sortBox_ = nullptr;
    IntervalDisplayToggleButton* displayToggle_ = nullptr;
    QPushButton* findScalesButton_ = nullptr;
    QLabel* emptyHint_ = nullptr;
    QLabel* busyNote_ = nullptr;
    QWidget* grid_ = nullptr;
    QGridLayout* gridLayout_ = nullptr;
    QPointer<UniversalSelectionMenu> menu_;
};

} // namespace quendel::app
