/*
 * Builds the voice-leading control panel: a grid of direction buttons beside a settings grid for
 * the start fret, the favourites preference, results per fret, a fret window (range slider plus
 * Min and Max boxes) and a jump slider. User edits leave as signals. setState writes model state
 * back into the widgets while updating_ is set and their signals are blocked, so the refresh is
 * not echoed back as a user choice. Range and jump moves are coalesced by single-shot timers that
 * each move restarts, and only the timeout emits. While such a timer is pending, setState leaves
 * those widgets alone, so an older state cannot undo a drag in progress.
 */
#include "app/voiceleader/direction_controls.h"

#include "app/style/theme.h"
#include "app/style/voice_leader_theme.h"
#include "app/widgets/range_slider.h"
#include "app/widgets/view_parts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quendel::app {

namespace {

// Coalescing interval for range and jump moves: each move restarts its timer, so only the value
// held 16 ms after the last move is emitted.
constexpr int kSliderDelayMs = 16;

// One direction button. key is the id used in the directionClicked signal, the object name and the
// maps. label is the text restored after a calculation. tooltip is shown while chords exist.
struct DirectionButton {
    const char* key;
    const char* label;
    const char* tooltip;
};

// Order sets grid placement: entry i goes to row i / 2, column i % 2, so "up" (index 2) sits at
// row 1, column 0 beside "down".
constexpr DirectionButton kButtons[] = {
    {"generate-tab", "Gen Tab", "Generate tablature with no directions applied"},
    {"random", "\U0001F3B2 Random", "Random fret selection"},
    {"up", "\u2B06 Up", "Move up in frets with looping"},
    {"down", "\u2B07 Down", "Move down in frets with looping"},
    {"zigzag-up", "Up-Down\u2197\u2198", "Zig-zag starting upward"},
    {"zigzag-down", "Down-Up\u2198\u2197", "Zig-zag starting downward"},
};

// Caption beside Results per Fret: values of 1 or less give pool A only, 2 adds B, and anything
// above 2 gives all three; the spin box range of 1–3 keeps the value within these cases.
QString resultsCaption(int value) {
    if (value <= 1) return QStringLiteral("Pool A (Best)");
    if (value == 2) return QStringLiteral("A + B (Best + Alt 1)");
    return QStringLiteral("A + B + C (Best + Alt 1 + Alt 2)");
}

} // namespace

DirectionControls::DirectionControls(QWidget* parent) : QFrame(parent) {
    setObjectName("directionControls");
    setStyleSheet(panelStyle("directionControls"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(
        plainLabel(QStringLiteral("Voice Leading Controls"), this, sectionHeadingStyle()));

    auto* body = new QHBoxLayout;
    body->setSpacing(24);
    auto* buttons = new QGridLayout;
    buttons->setSpacing(8);
    int i = 0;
    for (const auto& b : kButtons) {
        auto* button =
            filledButton(QString::fromUtf8(b.label), QStringLiteral("direction_%1").arg(b.key),
                         voiceLeaderTheme().direction, this);
        button->setMinimumWidth(130);
        // labels_ keeps the original text because setState replaces every button's text with "..."
        // while calculating.
        labels_.insert(QString::fromUtf8(b.key), QString::fromUtf8(b.label));
        buttons_.insert(QString::fromUtf8(b.key), button);
        buttons->addWidget(button, i / 2, i % 2);
        const QString key = QString::fromUtf8(b.key);
        // The key is captured by value, so each button's lambda emits its own direction.
        connect(button, &QPushButton::clicked, this, [this, key] { Q_EMIT directionClicked(key); });
        ++i;
    }
    body->addLayout(buttons);

    auto* settings = new QGridLayout;
    settings->setHorizontalSpacing(10);
    settings->setVerticalSpacing(8);
    settings->addWidget(plainLabel(QStringLiteral("Fret Start:"), this, fieldLabelStyle()), 0, 0);
    fretStart_ = new QSpinBox(this);
    fretStart_->setObjectName("fretStartField");
    fretStart_->setRange(0, 24);
    settings->addWidget(fretStart_, 0, 1);
    // Dropped while updating_ is set, so values the panel writes itself are not reported as
    // choices.
    connect(fretStart_, &QSpinBox::valueChanged, this, [this](int v) {
        if (!updating_) Q_EMIT fretStartChosen(v);
    });

    settings->addWidget(
        plainLabel(QStringLiteral("Prioritize Favorite Voicings:"), this, fieldLabelStyle()), 0, 2);
    favorites_ = new QPushButton(QStringLiteral("\u2B50 Use Favs"), this);
    favorites_->setObjectName("useFavoritesButton");
    favorites_->setCursor(Qt::PointingHandCursor);
    settings->addWidget(favorites_, 0, 3);
    // The button holds no checked state; it only emits favoritesToggled, and setState restyles it
    // from state.useFavorites.
    connect(favorites_, &QPushButton::clicked, this, &DirectionControls::favoritesToggled);

    settings->addWidget(plainLabel(QStringLiteral("Results per Fret:"), this, fieldLabelStyle()), 1,
                        0);
    resultsPerFret_ = new QSpinBox(this);
    resultsPerFret_->setObjectName("resultsPerFretField");
    resultsPerFret_->setRange(1, 3);
    settings->addWidget(resultsPerFret_, 1, 1);
    // Filled only by setState, so the caption follows the state's value rather than the box while
    // an edit is in flight.
    resultsCaption_ = plainLabel(QString(), this, "color: #6b7280;");
    settings->addWidget(resultsCaption_, 1, 2, 1, 2);
    connect(resultsPerFret_, &QSpinBox::valueChanged, this, [this](int v) {
        if (!updating_) Q_EMIT resultsPerFretChosen(v);
    });

    rangeLabel_ = plainLabel(QString(), this, fieldLabelStyle());
    settings->addWidget(rangeLabel_, 2, 0);
    // The slider spans frets 0–24, the same span as the Min and Max boxes, so any value one of
    // them shows the others can show.
    range_ = new RangeSlider(0, 24, this);
    range_->setObjectName("fretRangeSlider");
    settings->addWidget(range_, 2, 1, 1, 3);
    auto* minMax = new QHBoxLayout;
    minMax->addWidget(plainLabel(QStringLiteral("Min:"), this, fieldLabelStyle()));
    min_ = new QSpinBox(this);
    min_->setObjectName("fretRangeMin");
    min_->setRange(0, 24);
    minMax->addWidget(min_);
    minMax->addWidget(plainLabel(QStringLiteral("Max:"), this, fieldLabelStyle()));
    max_ = new QSpinBox(this);
    max_->setObjectName("fretRangeMax");
    max_->setRange(0, 24);
    minMax->addWidget(max_);
    minMax->addStretch(1);
    settings->addLayout(minMax, 3, 1, 1, 3);

    jumpLabel_ = plainLabel(QString(), this, fieldLabelStyle());
    settings->addWidget(jumpLabel_, 4, 0);
    jump_ = new QSlider(Qt::Horizontal, this);
    jump_->setObjectName("fretJumpSlider");
    // Jump sizes 1–11; setState clamps state.jumpSize into this range before setting it.
    jump_->setRange(1, 11);
    settings->addWidget(jump_, 4, 1, 1, 3);
    body->addLayout(settings, 1);
    layout->addLayout(body);

    rangeDelay_ = new QTimer(this);
    rangeDelay_->setSingleShot(true);
    rangeDelay_->setInterval(kSliderDelayMs);
    // Emits pendingRange_, the pair last handed to deliverRange, rather than rereading the
    // widgets.
    connect(rangeDelay_, &QTimer::timeout, this,
            [this] { Q_EMIT fretRangeChosen(pendingRange_.first, pendingRange_.second); });
    jumpDelay_ = new QTimer(this);
    jumpDelay_->setSingleShot(true);
    jumpDelay_->setInterval(kSliderDelayMs);
    // Reads the slider at timeout, so the position after the last move is what gets emitted.
    connect(jumpDelay_, &QTimer::timeout, this, [this] { Q_EMIT jumpChosen(jump_->value()); });

    connect(range_, &RangeSlider::rangeChanged, this, [this](int lo, int hi) {
        // Any rangeChanged raised while deliverRange or setState is writing is dropped here, so
        // deliverRange cannot re-enter itself.
        if (!updating_) deliverRange(lo, hi);
    });
    // A box that crosses the other bound moves that bound with it.
    connect(min_, &QSpinBox::valueChanged, this, [this](int v) {
        // Example: typing 15 into Min while Max shows 12 delivers 15–15, and the Max box moves to
        // 15.
        if (!updating_) deliverRange(v, std::max(v, max_->value()));
    });
    connect(max_, &QSpinBox::valueChanged, this, [this](int v) {
        // Example: typing 3 into Max while Min shows 5 delivers 3–3, and the Min box moves to 3.
        if (!updating_) deliverRange(std::min(v, min_->value()), v);
    });
    connect(jump_, &QSlider::valueChanged, this, [this](int v) {
        if (updating_) return;
        // The label follows the slider at once; only the jumpChosen signal waits for the delay.
        jumpLabel_->setText(QStringLiteral("Fret Jump: %1").arg(v));
        jumpDelay_->start();
    });
}

// Records the range, then copies it into the slider, both boxes and the label with updating_ set.
// The timeout later emits pendingRange_, keeping all three views of the window in step with what
// is sent.
void DirectionControls::deliverRange(int low, int high) {
    pendingRange_ = {low, high};
    updating_ = true;
    range_->setRange(low, high);
    {
        // The blockers keep the boxes' own valueChanged lambdas from running on a half-written
        // pair, for example Min already at the new value while Max still holds the old one.
        const QSignalBlocker a(min_), b(max_);
        min_->setValue(low);
        max_->setValue(high);
    }
    rangeLabel_->setText(QStringLiteral("Fret Range: %1-%2").arg(low).arg(high));
    updating_ = false;
    // Restarting an active timer pushes the emission 16 ms past the latest call, so a continuous
    // drag yields a single fretRangeChosen.
    rangeDelay_->start();
}

// Refreshes every control from state. calculating shows "..." on all buttons and disables them
// until the next call with calculating false.
void DirectionControls::setState(const VoiceLeaderState& state, bool calculating) {
    updating_ = true;
    const bool hasChords = getChordCount(state.measures) > 0;
    const bool hasArrangement = !state.voiceLeadingArrangement.empty();
    for (auto it = buttons_.begin(); it != buttons_.end(); ++it) {
        QPushButton* button = it.value();
        const bool genTab = it.key() == "generate-tab";
        button->setText(calculating ? QStringLiteral("...") : labels_.value(it.key()));
        // A button is enabled only when no calculation runs and at least one chord exists; Gen Tab
        // also needs no arrangement. Example: with chords and an arrangement, Gen Tab is disabled
        // and the five directions are enabled.
        const bool enabled = !calculating && hasChords && !(genTab && hasArrangement);
        button->setEnabled(enabled);
        QString tooltip;
        // Linear lookup of the button's own tooltip; the checks below override it, and "no chords"
        // takes precedence over "arrangement exists".
        for (const auto& b : kButtons)
            if (it.key() == b.key) tooltip = QString::fromUtf8(b.tooltip);
        if (!hasChords)
            tooltip = QStringLiteral("Add chords to measure grid first");
        else if (genTab && hasArrangement)
            tooltip = QStringLiteral("Arrangement already exists");
        button->setToolTip(tooltip);
    }
    {
        // Blocking all five widgets keeps the state write from emitting the chosen signals back to
        // the owner.
        const QSignalBlocker a(fretStart_), b(resultsPerFret_), c(min_), d(max_), e(jump_);
        fretStart_->setValue(state.fretStart);
        resultsPerFret_->setValue(state.resultsPerFret);
        // While a range delay is pending, the widgets hold a newer value than state, so they are
        // left untouched until it has been emitted.
        if (!rangeDelay_->isActive()) {
            min_->setValue(state.fretRange.first);
            max_->setValue(state.fretRange.second);
            range_->setRange(state.fretRange.first, state.fretRange.second);
            rangeLabel_->setText(QStringLiteral("Fret Range: %1-%2")
                                     .arg(state.fretRange.first)
                                     .arg(state.fretRange.second));
        }
        // Same rule for the jump slider: a pending jump move wins over the incoming state.
        if (!jumpDelay_->isActive()) {
            jump_->setValue(std::clamp(state.jumpSize, 1, 11));
            jumpLabel_->setText(QStringLiteral("Fret Jump: %1").arg(state.jumpSize));
        }
    }
    resultsCaption_->setText(resultsCaption(state.resultsPerFret));
    const auto& theme = voiceLeaderTheme();
    // The favourites button shows its on or off state only through this style and tooltip.
    favorites_->setStyleSheet(state.useFavorites ? filledButtonStyle(theme.favoritesOn)
                                                 : outlinedButtonStyle());
    favorites_->setToolTip(state.useFavorites
                               ? QStringLiteral("Prioritize favorite chords (enabled)")
                               : QStringLiteral("Prioritize favorite chords (disabled)"));
    updating_ = false;
}

} // namespace quendel::app
