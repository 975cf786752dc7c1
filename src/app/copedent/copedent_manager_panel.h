#pragma once

#include <QWidget>

class QComboBox;

namespace quendel::app {

class FrameModel;

// The panel at the top of every mode view: the copedent choice and the copedent library actions.
class CopedentManagerPanel : public QWidget {
    Q_OBJECT
public:
    explicit CopedentManagerPanel(FrameModel& model, QWidget* parent = nullptr);

    QComboBox* selector() const { return selector_; }

private:
    void rebuild();

    FrameModel& model_;
    QComboBox* selector_;
    bool rebuilding_ = false;
};

} // namespace quendel::app
