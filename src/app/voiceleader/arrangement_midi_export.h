#pragma once

class QWidget;

namespace quendel::app {

class FrameModel;

// "Export MIDI" of the tablature: the Voice Leader's arrangement as Play sounds it (with the
// click when the metronome is on), saved where the user chooses under a safe suggested name,
// written whole or not at all. The outcome shows as a toast. Answers whether a file was written.
bool exportArrangementMidi(FrameModel& model, QWidget* parent);

} // namespace quendel::app
