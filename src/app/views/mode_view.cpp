/*
 * Maps mode keys to display titles and builds the widget for a mode. Each of the four known keys
 * gets its own view class. Any other key gets a page with the copedent manager panel and a centred
 * title.
 */
#include "app/views/mode_view.h"

#include "app/copedent/copedent_manager_panel.h"
#include "app/decipher/chord_decipher_view.h"
#include "app/finder/chord_finder_view.h"
#include "app/frame/frame_model.h"
#include "app/scalefinder/scale_finder_view.h"
#include "app/voiceleader/voice_leader_view.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quendel::app {

QString modeTitle(const QString& mode) {
    if (mode == "scaleFinder") return "Scale Finder";
    if (mode == "decipher") return "Chord Decipher";
    if (mode == "voiceLeader") return "Voice Leader";
    // "finder" and every key not listed above get the title "Chord Finder".
    return "Chord Finder";
}

QWidget* createModeView(const QString& mode, FrameModel& model, QWidget* parent) {
    if (mode == "finder") return new ChordFinderView(model, parent);
    if (mode == "decipher") return new ChordDecipherView(model, parent);
    if (mode == "scaleFinder") return new ScaleFinderView(model, parent);
    if (mode == "voiceLeader") return new VoiceLeaderView(model, parent);
    // A key such as "tuner" reaches this point and gets the object name "modeView_tuner" with the
    // title "Chord Finder".
    auto* view = new QWidget(parent);
    view->setObjectName("modeView_" + mode);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->addWidget(new CopedentManagerPanel(model, view));
    auto* title = new QLabel(modeTitle(mode), view);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet("font-size: 22px; font-weight: 700; color: #374151; margin-top: 24px;");
    layout->addWidget(title);
    // The stretch keeps the panel and the title at the top of the page.
    layout->addStretch();
    return view;
}

} // namespace quendel::app
