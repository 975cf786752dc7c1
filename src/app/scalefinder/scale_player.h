#pragma once

#include "core/audio/sound_service.h"
#include "core/scalefinder/scale_finder.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

namespace quendel::app {

// Plays scales for the Scale Finder. Notes, highlights and the end of a play follow one-shot
// timers on the interface thread, so that stopping cancels everything still to come: the notes
// not yet sounded, the highlights and the background chord.
//
// Two kinds of play: the mode's own plays (the "Play" buttons), of which one runs at a time and a
// second is ignored while it lasts; and chord clicks in the harmony panel, which play the scale
// over the clicked chord whenever asked, beside anything already playing.
class ScalePlayer : public QObject {
    Q_OBJECT
public:
    // Where the sound goes; the program's sound service unless a test puts its own.
    struct Sound {
        std::function<void()> resume;
        std::function<void(const std::string& note, double seconds, double volume)> playNote;
        std::function<StopOperation(const std::vector<std::string>& notes, double seconds,
                                    double volume)>
            startChord;
    };
    static Sound defaultSound();

    explicit ScalePlayer(QObject* parent = nullptr);
    ~ScalePlayer() override;

    void setSound(Sound sound);

    // Starts one of the mode's plays. Answers false, and does nothing, while one is playing.
    bool play(const ScalePlayRequest& request);
    // A chord click: plays at once whatever else is playing; its chord stops when it is over.
    void playChordClick(const ScalePlayRequest& request);
    // One note of the neck, once, at the default length and volume.
    void playNoteOnce(const std::string& note);
    // Ends every play now: no further note sounds and every background chord stops.
    void stop();

    bool isPlaying() const { return playing_; }
    // The base note position highlighted by the sounding note, or -1.
    int highlightIndex() const { return highlight_; }

Q_SIGNALS:
    void playingChanged(bool playing);
    void highlightChanged(int index);

private:
    // One play: its timers live on `timers`, so deleting it cancels what is still to come.
    struct Run {
        QPointer<QObject> timers;
        StopOperation stopChord;
        bool main = false;
    };
    void start(const ScalePlayRequest& request, bool main);
    void finish(QObject* timers);
    void setHighlight(int index);
    void setPlaying(bool playing);

    Sound sound_;
    std::vector<Run> runs_;
    bool playing_ = false;
    int highlight_ = -1;
};

} // namespace quendel::app
