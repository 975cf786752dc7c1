#pragma once

#include <QObject>

class QUndoGroup;
class QUndoStack;

namespace quendel::app {

class FrameModel;

// The window's undo histories: one per mode or editor, gathered in one group whose active stack
// is the one of the page on the screen (Edit ▸ Undo acts on it). The Voice Leader's history
// outlives its view, so switching modes keeps it; an editor brings its own stack for as long as
// it is open.
class UndoStacks : public QObject {
    Q_OBJECT
public:
    // The histories of the frame, made on first use and kept with it.
    static UndoStacks& of(FrameModel& model);

    QUndoGroup* group() const { return group_; }
    QUndoStack* voiceLeader() const { return voiceLeader_; }
    FrameModel& model() const { return model_; }

    // A page shows or goes: its stack becomes the active one, or stops being it.
    void activate(QUndoStack* stack);
    void deactivate(QUndoStack* stack);

Q_SIGNALS:
    // A Voice Leader step is about to be undone or redone: the view on the screen finishes what
    // it still had pending (the calculation after a grid change) and stops playing, so that the
    // record it restores over is settled.
    void voiceLeaderSettleRequested();
    // A record restored while its grid still waited for the calculation after a change: the view
    // on the screen starts that calculation again.
    void voiceLeaderCalculationRequested();

private:
    explicit UndoStacks(FrameModel& model);

    FrameModel& model_;
    QUndoGroup* group_;
    QUndoStack* voiceLeader_;
};

} // namespace quendel::app
