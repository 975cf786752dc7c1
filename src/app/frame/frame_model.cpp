#include "app/frame/frame_model.h"

namespace quendel::app {

FrameModel::FrameModel(KeyValueStore& store, QObject* parent)
    : QObject(parent), store_(store),
      frame_(store, [this](const std::string& message, const std::string& type) {
          Q_EMIT toastRequested(QString::fromStdString(message), QString::fromStdString(type));
      }) {
    qRegisterMetaType<quendel::FrameChange>("quendel::FrameChange");
    frame_.subscribe([this](FrameChange change) { Q_EMIT changed(change); });
}

void FrameModel::showToast(const QString& message, const QString& type) {
    Q_EMIT toastRequested(message, type);
}

void FrameModel::reloadFromStore() {
    frame_.start();
    Q_EMIT storeReloaded();
}

} // namespace quendel::app
