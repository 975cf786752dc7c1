#pragma once

#include <QString>
#include <QWidget>

namespace quendel::app {

class FrameModel;

// Creates the view of a mode ('finder', 'scaleFinder', 'decipher', 'voiceLeader'). Only the view
// of the current mode exists; its state record lives in the frame.
QWidget* createModeView(const QString& mode, FrameModel& model, QWidget* parent);

QString modeTitle(const QString& mode);

} // namespace quendel::app
