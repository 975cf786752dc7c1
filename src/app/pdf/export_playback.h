#pragma once

#include "core/engine/voicing.h"

#include <QObject>
#include <QString>

#include <string>

namespace quendel::app {

// Plays one chord or scale of an export list at a time; a request while something plays is
// ignored. Items are known by a key (a voicing's id, a scale item's id).
class ExportPlayback : public QObject {
    Q_OBJECT
public:
    explicit ExportPlayback(QObject* parent = nullptr);

    bool isPlaying() const { return !playingKey_.isEmpty(); }
    const QString& playingKey() const { return playingKey_; }

    // Each answers false, and plays nothing, while something plays or when there is no note.
    bool playArpeggio(const QString& key, const Voicing& voicing);
    bool playBlockChord(const QString& key, const Voicing& voicing);
    bool playScale(const QString& key, const std::string& rootNote, const std::string& scaleName);

Q_SIGNALS:
    void playingChanged();

private:
    void start(const QString& key, int endMs);

    QString playingKey_;
    int generation_ = 0;
};

} // namespace quendel::app
