#pragma once

#include "core/copedent/copedent.h"
#include "core/voiceleader/voice_leader_operations.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quendel::app {

// "Choose from Chord Pool": every alternative of one chord with its pool, fret and controls,
// sorted by fret or by the number of controls; a click on a row makes it the chord's voicing.
class ChordPoolDialog : public QDialog {
    Q_OBJECT
public:
    using RowsFn = std::function<std::vector<AlternativeRow>(Position, const std::string& sortBy)>;
    using PlayFn = std::function<void(const Voicing&)>;

    ChordPoolDialog(QWidget* parent, int progressionIndex, Position chord,
                    const std::string& chordTitle, const Copedent& copedent, RowsFn rows,
                    PlayFn play);

    QComboBox* sortBox() const { return sort_; }
    QList<QPushButton*> rowButtons() const { return rowButtons_; }
    QList<QPushButton*> playButtons() const { return playButtons_; }
    QLabel* footer() const { return footer_; }

Q_SIGNALS:
    void rowChosen(const QString& pool, int fret);

private:
    void rebuild();

    Position chord_;
    const Copedent& copedent_;
    RowsFn rows_;
    PlayFn play_;
    QComboBox* sort_;
    QWidget* list_;
    QVBoxLayout* listLayout_;
    QLabel* footer_;
    QList<QPushButton*> rowButtons_;
    QList<QPushButton*> playButtons_;
};

} // namespace quendel::app
