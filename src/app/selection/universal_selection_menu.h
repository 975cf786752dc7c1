#pragma once

#include "core/frame/mode_states.h"
#include "core/harmony/selection_menu_model.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace quendel::app {

class HarmonyPanel;

// What the caller hands over each time the dialog opens.
struct SelectionRequest {
    std::string selectedRoot = "C";
    // The caller's current chord type or scale; its card is marked.
    std::optional<std::string> selectedType;
    // The categories to browse; the chord or scale catalogue of the mode when not given.
    std::optional<std::vector<SelectionCategory>> categories;
    // Voice Leader: the key, the slot being edited, the grid and the remembered accidentals.
    std::string tonalCenter = "C";
    std::optional<SlotPosition> selectedSlot;
    std::vector<Measure> measures;
    std::optional<bool> useSharpsOverride;
    // Chord Finder.
    int resultsPerFret = 3;
};

// The user's choice: a root and a chord type (chord modes) or a scale (scale mode); the Chord
// Finder also gets its results per fret.
struct SelectionAnswer {
    std::string root;
    std::string name;
    std::optional<int> resultsPerFret;
    bool operator==(const SelectionAnswer&) const = default;
};

// One item of the card grid: the root and name, the interval and note lines and, for scales,
// the description. A click stages it, a double click accepts it.
class SelectionCard : public QFrame {
    Q_OBJECT
public:
    enum class Look { Plain, Current, Staged };

    SelectionCard(const QString& name, QWidget* parent);
    QString name() const { return name_; }
    void setTexts(const QString& title, const QString& intervals, const QString& notes,
                  const QString& description);
    void setLook(Look look);
    Look look() const { return look_; }

Q_SIGNALS:
    void clicked(const QString& name);
    void doubleClicked(const QString& name);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString name_;
    Look look_ = Look::Plain;
    QLabel* title_;
    QLabel* intervals_;
    QLabel* notes_;
    QLabel* description_;
};

// The full-window dialog for choosing a root and a chord type or scale. It lies over the whole
// window on a dimmed backdrop (a click on the backdrop closes it) and runs in one mode for its
// whole life. It keeps the category, the staged item and the display choices for as long as the
// caller keeps the object; the root is set again at every opening.
class UniversalSelectionMenu : public QWidget {
    Q_OBJECT
public:
    UniversalSelectionMenu(QWidget* anyWidgetOfWindow, SelectionMode mode);

    void open(const SelectionRequest& request);
    // Hides the dialog without answering.
    void closeMenu();
    bool isOpen() const { return isVisible(); }

    SelectionMode mode() const { return mode_; }
    std::string currentRoot() const { return root_; }
    bool useSharps() const { return useSharps_; }
    std::optional<std::string> stagedItem() const { return staged_; }
    int selectedCategory() const { return category_; }
    bool useSymbols() const { return useSymbols_; }
    int resultsPerFret() const { return resultsPerFret_; }
    // The help box's points: folded on small windows until the user opens them; the user's
    // choice then holds for as long as the dialog is kept.
    bool helpShown() const;

    // The widgets, for the owner's tests.
    QPushButton* acceptButton() const { return accept_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* sharpFlatButton() const { return sharpFlat_; }
    QComboBox* rootBox() const { return rootBox_; }
    QLineEdit* resultsPerFretField() const { return resultsField_; }
    QPushButton* symbolsButton() const { return symbols_; }
    QPushButton* helpToggle() const { return helpToggle_; }
    // The visible part of the card grid.
    QWidget* cardArea() const;
    QPushButton* arpeggioButton() const { return arpeggio_; }
    QPushButton* strumButton() const { return strum_; }
    HarmonyPanel* harmonicContext() const { return harmony_; }
    QList<QPushButton*> categoryButtons() const { return categoryButtons_; }
    QList<SelectionCard*> cards() const { return cards_; }
    SelectionCard* card(const QString& name) const;

    // Stages the item, or answers with it at once (as a double click does).
    void stage(const std::string& name);
    void acceptItem(const std::string& name);
    void selectCategory(int index);

Q_SIGNALS:
    void selected(const quendel::app::SelectionAnswer& answer);
    void closed();
    // The sharp/flat button was pressed: the caller may remember the choice.
    void useSharpsOverrideChanged(bool useSharps);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildLeftColumn();
    QWidget* buildHeader();
    QWidget* buildHelpBox();
    QWidget* buildFooter();

    void rebuildCategoryList();
    void rebuildCards();
    void layoutCards();
    void refreshCardLooks();
    void refreshRootControls();
    void refreshHeader();
    void refreshFooter();
    // The margins and the help follow the dialog's size.
    void fitToSize();
    void refreshHelp();
    void setRoot(const std::string& root);
    void toggleAccidentals();
    void playScaleOver(const QString& chordName);
    void playPreview(bool arpeggio);

    const SelectionMode mode_;
    const bool scales_;

    // Caller's input of the current opening.
    std::optional<std::string> selectedType_;
    std::vector<SelectionCategory> categories_;

    // Dialog state.
    int category_ = 0;
    std::string root_ = "C";
    bool useSharps_ = true;
    int resultsPerFret_ = 3;
    std::optional<std::string> staged_;
    bool previewPlaying_ = false;
    bool useSymbols_ = false;
    std::optional<bool> helpChoice_;

    QFrame* panel_ = nullptr;
    QLabel* title_ = nullptr;
    QPushButton* close_ = nullptr;
    QLabel* totalCount_ = nullptr;
    QPushButton* sharpFlat_ = nullptr;
    QComboBox* rootBox_ = nullptr;
    QLineEdit* resultsField_ = nullptr;
    QVBoxLayout* categoryLayout_ = nullptr;
    QList<QPushButton*> categoryButtons_;
    QLabel* categoryName_ = nullptr;
    QLabel* categoryCount_ = nullptr;
    QLabel* selectedRoot_ = nullptr;
    QPushButton* symbols_ = nullptr;
    QPushButton* helpToggle_ = nullptr;
    QHBoxLayout* headerRow_ = nullptr;
    QWidget* helpBox_ = nullptr;
    QWidget* helpPoints_ = nullptr;
    QScrollArea* cardScroll_ = nullptr;
    QWidget* cardHost_ = nullptr;
    QGridLayout* cardGrid_ = nullptr;
    QWidget* emptyNote_ = nullptr;
    QList<SelectionCard*> cards_;
    int columns_ = 0;
    QWidget* audition_ = nullptr;
    QPushButton* arpeggio_ = nullptr;
    QPushButton* strum_ = nullptr;
    QWidget* harmonyBox_ = nullptr;
    HarmonyPanel* harmony_ = nullptr;
    QPushButton* accept_ = nullptr;
};

} // namespace quendel::app
