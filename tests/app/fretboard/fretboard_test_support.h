/*
 * Shared helpers for the fretboard tests. They provide a fresh E9 copedent, a voicing taken from
 * the chord search, synthetic click and wait helpers for widgets, and a pixel counter for rendered
 * images. They also build string notes by hand, plus a fixed voicing with a unison and one string
 * moved by a pedal.
 */
#pragma once

#include "core/copedent/default_copedents.h"
#include "core/engine/voicing_search.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <memory>

namespace quendel::app::testing {

// Each call copies the first built-in copedent into a new shared const object, so no two calls
// share an instance.
inline std::shared_ptr<const Copedent> e9Copedent() {
    return std::make_shared<const Copedent>(DEFAULT_COPEDENTS().front());
}

// The search's voicing of a chord at a fret on the first built-in (E9) copedent.
inline Voicing searchedVoicing(const std::string& root, const std::vector<int>& intervals, int fret,
                               const std::string& type) {
    const auto copedent = e9Copedent();
    // The root gets octave 4 appended, e.g. "E" becomes "E4". The first voicing at the requested
    // fret is returned with its copedent and chord type filled in. If none matches, an empty
    // Voicing comes back, which callers check through notes.empty().
    for (auto v : findChordVoicings(*copedent, root + "4", intervals, 1)) {
        if (v.fret != fret) continue;
        v.selectedCopedent = copedent;
        v.selectedChordType = type;
        return v;
    }
    return {};
}

inline void clickAt(QWidget* widget, const QPointF& at) {
    const QPointF global = widget->mapToGlobal(at);
    // Press and release are sent synchronously with sendEvent, so the widget has handled the click
    // when this returns; the release reports no buttons still held.
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

inline void waitMs(int ms) {
    QElapsedTimer timer;
    timer.start();
    // Processes events in slices of at most 10 ms until ms have passed, so timers and deferred
    // layout get to run; it waits at least ms, not exactly ms.
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Pixels that are neither white nor transparent.
inline int inkedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // A channel below 240 counts as ink, so faint near-white anti-aliasing is ignored, and
            // fully transparent pixels never count.
            if (qAlpha(p) > 0 && (qRed(p) < 240 || qGreen(p) < 240 || qBlue(p) < 240)) ++count;
        }
    return count;
}

} // namespace quendel::app::testing

namespace quendel::app::testing {

inline StringNote stringNote(int stringId, std::string open, std::optional<std::string> sounding,
                             std::optional<int> semitones, bool played,
                             std::vector<std::string> controls = {}) {
    StringNote n;
    n.stringId = stringId;
    n.originalNote = std::move(open);
    n.fret = 0;
    n.finalNote = std::move(sounding);
    n.semitonesFromRoot = semitones;
    // One flag sets both isPlayedInVoicing and isChordTone, and fret is always 0.
    n.isPlayedInVoicing = n.isChordTone = played;
    n.activeControls = std::move(controls);
    return n;
}

// E major on five strings with the same E3 on strings 3 and 7 and pedal P1 on string 5.
inline Voicing unisonVoicing() {
    Voicing v;
    v.pedalCombo = {"P1"};
    v.selectedCopedent = e9Copedent();
    v.selectedChordType = "Major Triad";
    // Seven strings are listed and six are played: string 1 is listed but unplayed, string 2 is
    // absent, and notes[3] is string 5, whose C#4 comes from P1.
    v.notes = {
        stringNote(1, "F#4", "F#4", 2, false), stringNote(3, "E3", "E3", -12, true),
        stringNote(4, "E4", "E4", 0, true),    stringNote(5, "B3", "C#4", -3, true, {"P1"}),
        stringNote(6, "G#3", "G#3", -8, true), stringNote(7, "E3", "E3", -12, true),
        stringNote(8, "B2", "B2", -17, true),
    };
    return v;
}

} // namespace quendel::app::testing
