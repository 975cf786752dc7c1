#pragma once

#include "app/fretboard/fretboard_card_painter.h"
#include "core/visualizer/fretboard_card.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QFrame;
class QPushButton;
class QToolButton;

namespace quendel::app {

class StarToggleButton;

// The result card of one voicing: its title, actions, unison choices, colour guide and one row
// per string. The player mutes and unmutes strings, plays the voicing and hands it on. In the
// two PDF forms it only draws; nothing reacts to the mouse.
class FretboardVisualizer : public QWidget {
    Q_OBJECT
public:
    // The export form of the voicing goes to the export list.
    using ExportToggle = std::function<void(const Voicing& exportForm)>;
    // The working copy and the current copedent's id.
    using FavoriteToggle =
        std::function<void(const Voicing& workingCopy, const std::string& copedentId)>;
    using ScaleHandOff =
        std::function<void(const std::string& rootNote, const std::vector<std::string>& scales,
                           const std::string& chordName)>;

    explicit FretboardVisualizer(QWidget* parent = nullptr);
    ~FretboardVisualizer() override;

    // A new voicing resets the working copy, the unison choices and the sharp/flat choice.
    void setVoicing(const Voicing& voicing, const std::string& chordName);
    void setSelectedForPdf(bool selected);
    void setFavorite(bool favorite);
    void setCurrentCopedent(std::shared_ptr<const Copedent> copedent);
    void setIntervalDisplayMode(const std::string& mode);
    void setForm(CardForm form);

    // The actions show only with their callbacks; the star also needs the current copedent.
    void setExportToggle(ExportToggle toggle);
    void setFavoriteToggle(FavoriteToggle toggle);
    void setScaleHandOff(ScaleHandOff handOff);

    const FretboardCard& card() const { return card_; }
    CardForm form() const { return form_; }
    bool isFavorite() const { return favorite_; }

    // A host for the favourite's customization buttons, right after the star; shown only on a
    // favourite card that shows the star.
    QWidget* customizationSlot() const { return customizationSlot_; }
    // Customizations replace the working copy or return to the given voicing.
    void setWorkingCopy(const Voicing& working);
    void resetWorkingCopy();

    // Actions, as the buttons and clicks trigger them.
    void flipAccidentals();
    bool toggleString(int stringId);
    void chooseUnison(int group, int keepStringId);
    void playArpeggio();
    void playPluck();
    void playString(int stringId);
    void findScales();

    bool isPlaying() const { return playing_; }
    const QSet<int>& soundingStrings() const { return sounding_; }

    // The drawing as laid out at the current width (for hit tests and tests).
    const CardLayout& currentLayout() const;

    StarToggleButton* starButton() const { return star_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* arpButton() const { return arp_; }
    QPushButton* pluckButton() const { return pluck_; }
    QPushButton* findScalesButton() const { return findScales_; }
    QToolButton* flipButton() const { return flip_; }
    QWidget* unisonsPanel() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void workingCopyChanged();
    // "info" messages such as a voicing without matching scales; the view shows them as toasts.
    void toastRequested(const QString& message, const QString& type);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    CardPaintOptions paintOptions() const;
    void rebuildUnisons();
    void refreshControls();
    // Lays the card out at its width and places the child controls; a hidden card waits until
    // it is shown, so that filling a card costs one layout however many values change.
    void relayout() const;
    void contentChanged();
    void setSounding(QSet<int> strings);
    void finishPlaying(int afterMs);
    bool showsStar() const;

    FretboardCard card_;
    std::shared_ptr<const Copedent> currentCopedent_;
    std::string displayMode_ = "intervals";
    CardForm form_ = CardForm::Interactive;
    bool favorite_ = false;
    bool selected_ = false;
    ExportToggle exportToggle_;
    FavoriteToggle favoriteToggle_;
    ScaleHandOff scaleHandOff_;

    bool playing_ = false;
    QSet<int> sounding_;
    int playbackGeneration_ = 0;

    mutable CardLayout layout_;
    mutable bool layoutStale_ = true;
    int exportLook_ = -1;          // the export button's style as last set: 1 selected, 0 not
    mutable int cachedWidth_ = -1; // heightForWidth is asked often by grid layouts
    mutable int cachedHeight_ = 0;
    QWidget* actionRow_ = nullptr;
    StarToggleButton* star_ = nullptr;
    QWidget* customizationSlot_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* arp_ = nullptr;
    QPushButton* pluck_ = nullptr;
    QPushButton* findScales_ = nullptr;
    QToolButton* flip_ = nullptr;
    QFrame* unisons_ = nullptr;
    std::vector<QButtonGroup*> unisonGroups_;
};

} // namespace quendel::app
