#include "app/frame/frame_model.h"

#include "core/store/stored_value.h"

namespace quendel::app {

namespace {
const FrameModel* warningSinkOwner = nullptr;
} // namespace

FrameModel::FrameModel(KeyValueStore& store, QObject* parent)
    : QObject(parent), store_(store),
      frame_(store, [this](const std::string& message, const std::string& type) {
          Q_EMIT toastRequested(QString::fromStdString(message), QString::fromStdString(type));
      }) {
    qRegisterMetaType<quendel::FrameChange>("quendel::FrameChange");
    frame_.subscribe([this](FrameChange change) { Q_EMIT changed(change); });
    // A saved value kept aside because it could not be read is reported wherever it was written.
    // The newest model of the process (the window's) shows them.
    warningSinkOwner = this;
    setStoreWarningSink([this](const std::string& warning) {
        Q_EMIT toastRequested(QString::fromStdString(warning), QStringLiteral("warning"));
    });
}

FrameModel::~FrameModel() {
    if (warningSinkOwner != this) return;
    warningSinkOwner = nullptr;
    setStoreWarningSink(nullptr);
}

void FrameModel::showStartNotices() {
    for (const auto& notice : frame_.startNotices)
        Q_EMIT toastRequested(QString::fromStdString(notice), QStringLiteral("warning"));
}

void FrameModel::showToast(const QString& message, const QString& type) {
    Q_EMIT toastRequested(message, type);
}

void FrameModel::reloadFromStore() {
    frame_.start();
    showStartNotices();
    Q_EMIT storeReloaded();
}

} // namespace quendel::app
