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
    ~FrameModel() override;

    AppFrame& frame() { return frame_; }
    const AppFrame& frame() const { return frame_; }
    KeyValueStore& store() { return store_; }

    void showToast(const QString& message, const QString& type = "success");

    // The folder of the user's data (holding the store and its automatic backups); empty when
    // the store lives in memory only.
    QString dataDirectory() const { return dataDirectory_; }
    void setDataDirectory(const QString& directory) { dataDirectory_ = directory; }

    // After the store was changed behind the window's back (a restore, a migration, a cleanup):
    // everything the window holds from the store is read again, so nothing older is written
    // back over the change. Views redraw through `changed` and `storeReloaded`.
    void reloadFromStore();
    // Shows what the frame found while starting (stored copedents it could not read) as
    // warning toasts; the window calls it once it is on the screen.
    void showStartNotices();

Q_SIGNALS:
    void changed(quendel::FrameChange change);
    void toastRequested(const QString& message, const QString& type);
    // The Voice Leader hands its tablature to the progression's PDF export.
    void voiceLeaderExportRequested(const std::vector<quendel::Voicing>& progression);
    // The store was read afresh: views that keep anything read from it read it again.
    void storeReloaded();

private:
    KeyValueStore& store_;
    AppFrame frame_;
    QString dataDirectory_;
};

} // namespace quendel::app
