#pragma once

#include "core/frame/app_frame.h"
#include "core/store/key_value_store.h"

#include <QObject>

#include <memory>

namespace quendel::app {

// The frame's state as a Qt object: views connect to `changed` and call the frame's operations.
class FrameModel : public QObject {
    Q_OBJECT
public:
    explicit FrameModel(KeyValueStore& store, QObject* parent = nullptr);

    AppFrame& frame() { return frame_; }
    const AppFrame& frame() const { return frame_; }
    KeyValueStore& store() { return store_; }

    void showToast(const QString& message, const QString& type = "success");

Q_SIGNALS:
    void changed(quendel::FrameChange change);
    void toastRequested(const QString& message, const QString& type);
    // The Voice Leader hands its tablature to the progression's PDF export.
    void voiceLeaderExportRequested(const std::vector<quendel::Voicing>& progression);

private:
    KeyValueStore& store_;
    AppFrame frame_;
};

} // namespace quendel::app
