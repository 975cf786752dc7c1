/*
 * Shows one result card as a widget. A FretboardCard model holds the voicing and its working copy,
 * FretboardCardPainter lays out and draws the card, and real child widgets (the action row, the
 * ♯/♭ button and the unisons panel) are moved onto the rectangles the layout reserves for them.
 * Every change goes through contentChanged, which resets the height cache, refreshes which
 * controls show, lays out now or marks the layout stale while hidden, and repaints. Paint options
 * carry the size hints of the child widgets, which is why controls are refreshed before each
 * layout. Playback goes through soundService, with QTimer single-shots that mark the sounding
 * strings; a generation counter makes timers from an earlier voicing or playback do nothing. The
 * export, favourite and scale callbacks are optional, and each button shows only when its callback
 * is set.
 */
#include "app/fretboard/fretboard_visualizer.h"

#include "app/favorites/star_toggle_button.h"
#include "app/fretboard/music_label.h"
#include "app/style/music_font.h"
#include "app/style/theme.h"
#include "core/audio/sound_service.h"
#include "core/util/log.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace quendel::app {

namespace {

// Width used before the widget has one of its own, and for sizeHint.
constexpr int DEFAULT_WIDTH = 560;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The corner rules go in at %1, so the two halves of the Arp/Pluck split button each round only
// their outer corners.
QString splitButtonStyle(const char* corners) {
    return QString("QPushButton { background: #2563eb; color: white; border: none; %1"
                   " padding: 7px 14px; font-weight: 600; }"
                   "QPushButton:hover { background: #1d4ed8; }"
                   "QPushButton:disabled { background: #9ca3af; }")
        .arg(corners);
}

// The colour is used for both text and border; hover fills with the same colour made much lighter
// (lighter(185)).
QString outlineButtonStyle(const QColor& colour) {
    return QString("QPushButton { background: white; color: %1; border: 1px solid %1;"
                   " border-radius: 6px; padding: 6px 14px; font-weight: 600; }"
                   "QPushButton:hover { background: %2; }")
        .arg(colour.name(), colour.lighter(185).name());
}

// Plays a note, keeping a note the sound cannot read from ending the card's playback.
void playNote(const std::string& note, double start, double seconds) {
    // Failures are logged with the note's name and not rethrown, so the caller's loop over the
    // arpeggio steps goes on to the next note.
    try {
        soundService().playSingleNoteAt(note, start, seconds);
    } catch (const std::exception& error) {
        logMessage(std::string("FretboardVisualizer: cannot play ") + note + ": " + error.what());
    }
}

// The small ♯/♭ button beside the title, its symbol set like the title's accidentals.
class AccidentalButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    // Draws a rounded box whose fill darkens while the mouse is over it (WA_Hover, set on the
    // button, makes hover changes repaint), with the symbol in drawingFont at 70% of the button
    // height so it matches the card's text.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool hovered = underMouse();
        painter.setPen(QColor(0xd1, 0xd5, 0xdb));
        painter.setBrush(hovered ? QColor(0xe5, 0xe7, 0xeb) : QColor(0xf3, 0xf4, 0xf6));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        painter.setPen(QColor(0x1f, 0x29, 0x37));
        MusicText(text(), drawingFont(height() * 0.7, true))
            .drawIn(painter, QRectF(rect()), Qt::AlignHCenter);
    }
};

} // namespace

FretboardVisualizer::FretboardVisualizer(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets parent layouts ask heightForWidth, which the card's painter answers
    // for any width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    actionRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(actionRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);

    star_ = new StarToggleButton(actionRow_);
    star_->setStarSize(StarToggleButton::Size::Large);
    row->addWidget(star_);
    // The chord data the star passes is ignored: the favourite sent is the card's current working
    // copy, with the card's chord name filled in when the voicing has none.
    star_->setToggle([this](const FavoriteChordData&, const std::string& copedentId) {
        if (!favoriteToggle_) return;
        Voicing working = card_.working();
        if (!working.chordName) working.chordName = card_.chordName();
        favoriteToggle_(working, copedentId);
    });

    customizationSlot_ = new QWidget(actionRow_);
    auto* slotLayout = new QHBoxLayout(customizationSlot_);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->setSpacing(4);
    row->addWidget(customizationSlot_);

    export_ = new QPushButton(QStringLiteral("Export to PDF"), actionRow_);
    export_->setCursor(Qt::PointingHandCursor);
    row->addWidget(export_);
    connect(export_, &QPushButton::clicked, this, [this] {
        // Exports the card's export form, not the working copy, with the same chord-name fallback
        // as the star.
        if (!exportToggle_) return;
        Voicing form = card_.exportForm();
        if (!form.chordName) form.chordName = card_.chordName();
        exportToggle_(form);
    });

    auto* split = new QWidget(actionRow_);
    auto* splitLayout = new QHBoxLayout(split);
    splitLayout->setContentsMargins(0, 0, 0, 0);
    // One pixel of spacing leaves a thin seam between the two halves of the split button.
    splitLayout->setSpacing(1);
    arp_ = new QPushButton(QStringLiteral("Arp"), split);
    arp_->setToolTip(QStringLiteral("Play as Arpeggio"));
    arp_->setStyleSheet(
        splitButtonStyle("border-top-left-radius: 6px; border-bottom-left-radius: 6px;"));
    pluck_ = new QPushButton(QStringLiteral("Pluck"), split);
    pluck_->setToolTip(QStringLiteral("Play as Pluck (Block Chord)"));
    pluck_->setStyleSheet(
        splitButtonStyle("border-top-right-radius: 6px; border-bottom-right-radius: 6px;"));
    for (auto* b : {arp_, pluck_}) {
        b->setCursor(Qt::PointingHandCursor);
        splitLayout->addWidget(b);
    }
    row->addWidget(split);
    connect(arp_, &QPushButton::clicked, this, &FretboardVisualizer::playArpeggio);
    connect(pluck_, &QPushButton::clicked, this, &FretboardVisualizer::playPluck);

    findScales_ = new QPushButton(QStringLiteral("Find Scales"), actionRow_);
    findScales_->setCursor(Qt::PointingHandCursor);
    findScales_->setStyleSheet(filledButtonStyle(QColor("#7c3aed")));
    row->addWidget(findScales_);
    connect(findScales_, &QPushButton::clicked, this, &FretboardVisualizer::findScales);
    row->addStretch(1);

    flip_ = new AccidentalButton(this);
    flip_->setCursor(Qt::PointingHandCursor);
    flip_->setAttribute(Qt::WA_Hover);
    flip_->setAccessibleName(QStringLiteral("Sharp or flat root"));
    connect(flip_, &QToolButton::clicked, this, &FretboardVisualizer::flipAccidentals);

    unisons_ = new QFrame(this);
    unisons_->setObjectName("unisonsPanel");
    unisons_->setStyleSheet("#unisonsPanel { background: #fefce8; border: 1px solid #fde68a;"
                            " border-radius: 8px; }");
    // The layout is created empty and owned by the panel; rebuildUnisons reaches it through
    // unisons_->layout() and fills it.
    new QVBoxLayout(unisons_);

    // Sets the first visibility of each control and builds the panel before any layout asks for
    // their size hints.
    refreshControls();
    rebuildUnisons();
}

FretboardVisualizer::~FretboardVisualizer() = default;

QWidget* FretboardVisualizer::unisonsPanel() const {
    return unisons_;
}

void FretboardVisualizer::setVoicing(const Voicing& voicing, const std::string& chordName) {
    card_.setVoicing(voicing, chordName);
    ++playbackGeneration_; // marks of an earlier voicing no longer apply
    // Cleared here because finishPlaying's timer will not run its body after the generation
    // change; contentChanged then re-enables Arp and Pluck through refreshControls.
    playing_ = false;
    sounding_.clear();
    // A new voicing can have different unison groups, so the panel is rebuilt before the relayout
    // measures it.
    rebuildUnisons();
    contentChanged();
}

void FretboardVisualizer::setSelectedForPdf(bool selected) {
    selected_ = selected;
    refreshControls();
}

void FretboardVisualizer::setFavorite(bool favorite) {
    favorite_ = favorite;
    refreshControls();
    // Only the star and the painted card change; there is no relayout.
    update();
}

void FretboardVisualizer::setCurrentCopedent(std::shared_ptr<const Copedent> copedent) {
    currentCopedent_ = std::move(copedent);
    contentChanged();
}

void FretboardVisualizer::setIntervalDisplayMode(const std::string& mode) {
    displayMode_ = mode;
    contentChanged();
}

void FretboardVisualizer::setForm(CardForm form) {
    form_ = form;
    // Outside the interactive form mouseMoveEvent never sets the hand, so a hand cursor left from
    // before is cleared here.
    setCursor(Qt::ArrowCursor);
    contentChanged();
}

void FretboardVisualizer::setExportToggle(ExportToggle toggle) {
    exportToggle_ = std::move(toggle);
    // Each callback decides whether its button is shown, which changes the action row's size hint
    // and so the layout; hence contentChanged rather than a repaint.
    contentChanged();
}

void FretboardVisualizer::setFavoriteToggle(FavoriteToggle toggle) {
    favoriteToggle_ = std::move(toggle);
    contentChanged();
}

void FretboardVisualizer::setScaleHandOff(ScaleHandOff handOff) {
    scaleHandOff_ = std::move(handOff);
    contentChanged();
}

void FretboardVisualizer::setWorkingCopy(const Voicing& working) {
    card_.setWorkingCopy(working);
    contentChanged();
    // Emitted after the card has been relaid out, so listeners see the new working copy already
    // drawn.
    Q_EMIT workingCopyChanged();
}

void FretboardVisualizer::resetWorkingCopy() {
    card_.resetWorkingCopy();
    rebuildUnisons();
    contentChanged();
    Q_EMIT workingCopyChanged();
}

bool FretboardVisualizer::showsStar() const {
    // The star needs both the callback and a copedent, because the favourite it carries names the
    // copedent's id.
    return bool(favoriteToggle_) && bool(currentCopedent_);
}

void FretboardVisualizer::refreshControls() {
    const bool interactive = form_ == CardForm::Interactive;
    star_->setVisible(showsStar());
    star_->setFavorite(favorite_);
    // The star's chord is refreshed on every call so a toggle always uses the current working
    // copy.
    if (currentCopedent_) {
        Voicing working = card_.working();
        if (!working.chordName) working.chordName = card_.chordName();
        star_->setChord(FavoriteChordData::fromVoicing(working), currentCopedent_->id);
    }
    customizationSlot_->setVisible(showsStar() && favorite_);
    export_->setVisible(bool(exportToggle_));
    export_->setText(selected_ ? QStringLiteral("\u2713 Selected")
                               : QStringLiteral("Export to PDF"));
    // exportLook_ holds 0 or 1 for the look last applied.
    if (exportLook_ != int(selected_)) {
        // Setting a style sheet restyles the button: only when the look changes.
        exportLook_ = int(selected_);
        export_->setStyleSheet(selected_ ? filledButtonStyle(QColor("#16a34a"))
                                         : outlineButtonStyle(QColor("#2563eb")));
    }
    findScales_->setVisible(bool(scaleHandOff_));
    arp_->setEnabled(!playing_);
    pluck_->setEnabled(!playing_);
    // Outside the interactive form the whole row is hidden, and paintOptions reserves no room for
    // it either.
    actionRow_->setVisible(interactive);

    flip_->setVisible(interactive && card_.hasAccidentalRoot());
    flip_->setText(card_.useSharps() ? QStringLiteral("\u266F") : QStringLiteral("\u266D"));
    unisons_->setVisible(interactive && !card_.unisonGroups().empty());
}

void FretboardVisualizer::rebuildUnisons() {
    // The button groups are parented to this widget, not to the panel, so clearing the panel would
    // not delete them; they are deleted here first.
    for (auto* group : unisonGroups_)
        delete group;
    unisonGroups_.clear();
    auto* layout = static_cast<QVBoxLayout*>(unisons_->layout());
    // Top-level widgets (the heading) are deleted; for each nested line layout the radios and
    // labels are deleted first, then deleting the item removes the layout itself.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) delete w;
        if (QLayout* l = item->layout()) {
            while (QLayoutItem* inner = l->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        }
        delete item;
    }
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(4);
    auto* heading = new QLabel(QStringLiteral("Unisons Found:"), unisons_);
    heading->setTextFormat(Qt::PlainText);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setStyleSheet("color: #854d0e;");
    layout->addWidget(heading);

    // Each group gets one line: its label, a "Keep All" radio with id 0, then one radio per
    // string, whose id is the string id. The button group's id is what chooseUnison receives as
    // the string to keep.
    const auto& groups = card_.unisonGroups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        auto* line = new QHBoxLayout();
        line->setSpacing(10);
        auto* label = new MusicLabel(qs(card_.unisonLabel(g)), drawingFont(13, true), unisons_);
        line->addWidget(label);
        auto* buttons = new QButtonGroup(this);
        unisonGroups_.push_back(buttons);
        auto addChoice = [&](const QString& text, int keep) {
            auto* radio = new QRadioButton(text, unisons_);
            radio->setCursor(Qt::PointingHandCursor);
            // The checked radio comes from the card's current choice for group g, so a rebuilt
            // panel shows the state the card already holds.
            radio->setChecked(card_.unisonChoice(g) == keep);
            buttons->addButton(radio, keep);
            line->addWidget(radio);
        };
        addChoice(QStringLiteral("Keep All"), 0);
        for (int id : groups[g].stringIds)
            addChoice(QStringLiteral("Keep S%1").arg(id), id);
        line->addStretch(1);
        layout->addLayout(line);
        // The group index is captured by value and refers to the groups as they were when built,
        // so the panel has to be rebuilt whenever the card's groups change.
        connect(buttons, &QButtonGroup::idClicked, this,
                [this, g](int keep) { chooseUnison(int(g), keep); });
    }
}

// Built fresh on each call, so the sounding strings and favourite state reach paint without a
// relayout.
CardPaintOptions FretboardVisualizer::paintOptions() const {
    CardPaintOptions options;
    options.form = form_;
    options.intervalDisplayMode = displayMode_;
    options.isFavorite = favorite_;
    options.fallbackCopedent = currentCopedent_.get();
    options.soundingStrings = sounding_;
    // Control sizes are given only for the interactive form; the PDF forms get zero room and no
    // ♯/♭ slot, matching the controls refreshControls hides there.
    if (form_ == CardForm::Interactive) {
        options.actionRowHeight = actionRow_->sizeHint().height();
        if (!card_.unisonGroups().empty()) options.unisonsHeight = unisons_->sizeHint().height();
        options.flipButton = card_.hasAccidentalRoot();
    }
    return options;
}

const CardLayout& FretboardVisualizer::currentLayout() const {
    // A stale layout is built on first use; the method is const, so the layout and its flag must
    // be mutable.
    if (layoutStale_) relayout();
    return layout_;
}

void FretboardVisualizer::relayout() const {
    layoutStale_ = false;
    const int w = width() > 0 ? width() : DEFAULT_WIDTH;
    // A zero width (before the first resize) is laid out at DEFAULT_WIDTH instead.
    layout_ = FretboardCardPainter(card_, paintOptions()).layout(w);
    // An empty rectangle means the layout gives that control no place; its geometry is left alone,
    // and refreshControls has hidden it already.
    if (!layout_.actionRow.isEmpty()) actionRow_->setGeometry(layout_.actionRow.toAlignedRect());
    if (!layout_.unisons.isEmpty()) unisons_->setGeometry(layout_.unisons.toAlignedRect());
    if (!layout_.flipButton.isEmpty()) flip_->setGeometry(layout_.flipButton.toAlignedRect());
}

void FretboardVisualizer::contentChanged() {
    // −1 matches no width, so the next heightForWidth measures again with the new content.
    cachedWidth_ = -1;
    refreshControls();
    // While hidden the relayout waits for showEvent; only the flag is set now.
    if (isVisible()) {
        relayout();
    } else {
        layoutStale_ = true;
    }
    // Tells the parent layout the size hints changed, so it asks heightForWidth again.
    updateGeometry();
    update();
}

int FretboardVisualizer::heightForWidth(int width) const {
    // Caches one width: a layout pass that asks for 560 twice runs the painter once, and any other
    // width replaces the cache.
    if (width != cachedWidth_) {
        cachedHeight_ =
            int(std::ceil(FretboardCardPainter(card_, paintOptions()).heightForWidth(width)));
        cachedWidth_ = width;
    }
    return cachedHeight_;
}

QSize FretboardVisualizer::sizeHint() const {
    return QSize(DEFAULT_WIDTH, heightForWidth(DEFAULT_WIDTH));
}

QSize FretboardVisualizer::minimumSizeHint() const {
    // Height is 0 because the real height comes from heightForWidth; 360 is the narrowest width
    // the card accepts.
    return QSize(360, 0);
}

void FretboardVisualizer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Options are rebuilt, but the cached layout is reused, so setSounding and setFavorite, which
    // only call update, change the drawing without a relayout.
    FretboardCardPainter(card_, paintOptions()).paint(painter, currentLayout());
}

void FretboardVisualizer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Each resize lays out at once so the child widgets follow the new width.
    relayout();
}

void FretboardVisualizer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (layoutStale_) relayout();
}

void FretboardVisualizer::mousePressEvent(QMouseEvent* event) {
    if (form_ != CardForm::Interactive || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF at = event->position();
    // The first row that contains the point decides, and within a row the marker is checked before
    // the state box. A marker plays its string; a state box asks the card to toggle, and the card
    // decides whether that string can change.
    for (const auto& r : currentLayout().rows) {
        if (!r.marker.isEmpty() && r.marker.contains(at)) {
            playString(r.row.stringId);
            return;
        }
        if (r.state.contains(at)) {
            toggleString(r.row.stringId);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void FretboardVisualizer::mouseMoveEvent(QMouseEvent* event) {
    bool hand = false;
    if (form_ == CardForm::Interactive) {
        const QPointF at = event->position();
        for (const auto& r : currentLayout().rows) {
            // The hand shows over any marker, but over a state box only when the row is clickable.
            if ((!r.marker.isEmpty() && r.marker.contains(at)) ||
                (r.row.clickable && r.state.contains(at))) {
                hand = true;
                break;
            }
        }
    }
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void FretboardVisualizer::flipAccidentals() {
    // Does nothing when the root has no accidental, the same case in which the button is hidden.
    if (!card_.hasAccidentalRoot()) return;
    card_.flipAccidentals();
    contentChanged();
}

bool FretboardVisualizer::toggleString(int stringId) {
    // False when not interactive or when the card refuses the toggle; only a real change relays
    // out and emits.
    if (form_ != CardForm::Interactive || !card_.toggleString(stringId)) return false;
    contentChanged();
    Q_EMIT workingCopyChanged();
    return true;
}

void FretboardVisualizer::chooseUnison(int group, int keepStringId) {
    // A negative group is rejected before the cast, where it would otherwise wrap to a huge index;
    // the card rejects other bad choices by returning false.
    if (group < 0 || !card_.chooseUnison(std::size_t(group), keepStringId)) return;
    contentChanged();
    Q_EMIT workingCopyChanged();
}

void FretboardVisualizer::setSounding(QSet<int> strings) {
    // Marking strings changes only the drawing, so a repaint is enough.
    sounding_ = std::move(strings);
    update();
}

void FretboardVisualizer::finishPlaying(int afterMs) {
    // The generation is read when scheduling, so a new voicing or a later playback that bumps the
    // counter makes this timer do nothing. Callers bump it before calling this.
    const int generation = playbackGeneration_;
    QTimer::singleShot(afterMs, this, [this, generation] {
        if (generation != playbackGeneration_) return;
        playing_ = false;
        setSounding({});
        refreshControls();
    });
}

void FretboardVisualizer::playArpeggio() {
    // Ignored while playing (the buttons are also disabled) and outside the interactive form; an
    // empty plan leaves the state untouched.
    if (playing_ || form_ != CardForm::Interactive) return;
    const PlaybackPlan plan = card_.arpeggioPlan();
    if (plan.empty()) return;
    playing_ = true;
    refreshControls();
    soundService().resumeAudioContext();
    // Notes are scheduled on the sound service's own clock in seconds: a step at 250 ms plays at
    // start + 0.25.
    const double start = soundService().currentTime();
    const int generation = ++playbackGeneration_;
    for (const auto& step : plan.steps) {
        playNote(step.note, start + step.startMs / 1000.0, plan.noteSeconds);
        // A Qt timer with the same delay marks only that step's string, so the highlight moves
        // from string to string in time with the sound.
        QTimer::singleShot(step.startMs, this, [this, generation, id = step.stringId] {
            if (generation == playbackGeneration_) setSounding({id});
        });
    }
    // plan.endMs sets when playing_ clears, the marks go and Arp and Pluck are enabled again.
    finishPlaying(plan.endMs);
}

void FretboardVisualizer::playPluck() {
    if (playing_ || form_ != CardForm::Interactive) return;
    const PlaybackPlan plan = card_.pluckPlan();
    if (plan.empty()) return;
    playing_ = true;
    refreshControls();
    soundService().resumeAudioContext();
    ++playbackGeneration_;
    QSet<int> all;
    std::vector<std::string> notes;
    for (const auto& step : plan.steps) {
        all.insert(step.stringId);
        notes.push_back(step.note);
    }
    // All strings are marked at once, because the block chord sounds them together.
    setSounding(all);
    try {
        soundService().playBlockChord(notes, plan.noteSeconds);
    } catch (const std::exception& error) {
        logMessage(std::string("FretboardVisualizer: cannot play the chord: ") + error.what());
    }
    // Scheduled even when the chord failed, so the buttons are always enabled again.
    finishPlaying(plan.endMs);
}

void FretboardVisualizer::playString(int stringId) {
    if (form_ != CardForm::Interactive) return;
    const CardRowLayout* r = currentLayout().rowFor(stringId);
    // Only a row with a marker and a final note can sound; other rows do nothing.
    if (!r || !r->row.hasMarker || !r->row.finalNote) return;
    soundService().resumeAudioContext();
    sounding_.insert(stringId);
    update();
    // Neither playing_ nor the generation changes here, so a single note can sound during an
    // arpeggio. Its mark is then left for finishPlaying to clear, and a new voicing drops it.
    const int generation = playbackGeneration_;
    QTimer::singleShot(SINGLE_NOTE_MARK_MS, this, [this, generation, stringId] {
        if (generation != playbackGeneration_ || playing_) return;
        sounding_.remove(stringId);
        update();
    });
    try {
        soundService().playSingleNote(*r->row.finalNote);
    } catch (const std::exception& error) {
        logMessage(std::string("FretboardVisualizer: cannot play ") + *r->row.finalNote + ": " +
                   error.what());
    }
}

void FretboardVisualizer::findScales() {
    if (!scaleHandOff_) return;
    const auto handOff = card_.findScales();
    // With no scales for this voicing, a toast of kind "info" is asked for instead of calling the
    // hand-off.
    if (!handOff) {
        Q_EMIT toastRequested(QString::fromUtf8(NO_VOICING_SCALES_MESSAGE.data(),
                                                int(NO_VOICING_SCALES_MESSAGE.size())),
                              QStringLiteral("info"));
        return;
    }
    scaleHandOff_(handOff->rootNote, handOff->scales, handOff->chordName);
}

} // namespace quendel::app
