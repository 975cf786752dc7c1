/*
 * Builds the Voice Leader control strip as two framed boxes side by side. "Key and Tempo" holds
 * the key, time signature, tempo, metronome click and playback controls. "Load and Save" holds
 * eight file buttons. Each control only emits a signal describing the user's choice; nothing here
 * changes state. The owner applies the change and calls setState, which rewrites every control
 * from a VoiceLeaderState. That rewrite runs under the updating_ flag and signal blockers, so a
 * refresh never echoes back as a new choice. The key menu is built fresh on each click from the
 * major and minor key lists.
 */
#include "app/voiceleader/vl_controls_panel.h"

#include "app/style/music_font.h"
#include "app/style/theme.h"
#include "app/style/voice_leader_theme.h"
#include "app/widgets/view_parts.h"

#include "core/theory/symbols.h"
#include "core/voiceleader/grid_display.h"
#include "core/voiceleader/voice_leader_operations.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace quendel::app {

namespace {

// The click volume is a double, but the slider works in whole steps: volume = step * 0.025. For
// example, slider value 4 emits 0.1.
constexpr double kClickVolumeStep = 0.025;
constexpr int kClickVolumeSteps = 10; // 0 to 0.25

// Used only for display. The raw key string stays in currentKey_ and in the menu action data for
// comparisons.
QString keyLabel(std::string_view key) {
    return fromStd(asciiToUnicode(key));
}

} // namespace

VLControlsPanel::VLControlsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("vlControlsPanel");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    // Key and Tempo.
    QFrame* keyTempo = panel("keyTempoPanel", this, {"QLabel"});
    auto* grid = new QGridLayout(keyTempo);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    // The heading spans all six grid columns of the box.
    grid->addWidget(plainLabel(QStringLiteral("Key and Tempo"), keyTempo, sectionHeadingStyle()), 0,
                    0, 1, 6);

    grid->addWidget(plainLabel(QStringLiteral("Key:"), keyTempo, fieldLabelStyle()), 1, 0);
    key_ = new QPushButton(keyTempo);
    key_->setObjectName("keyButton");
    key_->setFont(musicTextFont(key_->font()));
    key_->setStyleSheet(outlinedButtonStyle());
    key_->setCursor(Qt::PointingHandCursor);
    grid->addWidget(key_, 1, 1);
    connect(key_, &QPushButton::clicked, this, &VLControlsPanel::showKeyMenu);

    grid->addWidget(plainLabel(QStringLiteral("Time:"), keyTempo, fieldLabelStyle()), 1, 2);
    timeSignature_ = new QPushButton(keyTempo);
    timeSignature_->setObjectName("timeSignatureButton");
    timeSignature_->setStyleSheet(outlinedButtonStyle());
    timeSignature_->setCursor(Qt::PointingHandCursor);
    grid->addWidget(timeSignature_, 1, 3);
    connect(timeSignature_, &QPushButton::clicked, this, &VLControlsPanel::timeSignatureClicked);

    play_ = new QPushButton(keyTempo);
    play_->setObjectName("playProgressionButton");
    play_->setCursor(Qt::PointingHandCursor);
    play_->setMinimumWidth(110);
    // Play spans columns 4 and 5, to the right of the time signature.
    grid->addWidget(play_, 1, 4, 1, 2);
    connect(play_, &QPushButton::clicked, this, &VLControlsPanel::playClicked);

    grid->addWidget(plainLabel(QStringLiteral("Tempo:"), keyTempo, fieldLabelStyle()), 2, 0);
    tempoSlider_ = new QSlider(Qt::Horizontal, keyTempo);
    tempoSlider_->setObjectName("tempoSlider");
    tempoSlider_->setRange(kMinTempo, kMaxTempo);
    grid->addWidget(tempoSlider_, 2, 1, 1, 2);
    tempoField_ = new QSpinBox(keyTempo);
    tempoField_->setObjectName("tempoField");
    tempoField_->setRange(kMinTempo, kMaxTempo);
    grid->addWidget(tempoField_, 2, 3);
    tap_ = new QPushButton(QStringLiteral("BPM"), keyTempo);
    tap_->setObjectName("tapTempoButton");
    tap_->setToolTip(QStringLiteral("Tap the beat to set the tempo"));
    tap_->setStyleSheet(outlinedButtonStyle());
    tap_->setCursor(Qt::PointingHandCursor);
    grid->addWidget(tap_, 2, 4);
    // The slider and the spin box do not update each other directly. Each emits tempoChosen, and
    // setState then brings both to the new tempo.
    connect(tempoSlider_, &QSlider::valueChanged, this, [this](int value) {
        if (!updating_) Q_EMIT tempoChosen(value);
    });
    connect(tempoField_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!updating_) Q_EMIT tempoChosen(value);
    });
    connect(tap_, &QPushButton::clicked, this, &VLControlsPanel::tapped);

    grid->addWidget(plainLabel(QStringLiteral("Click:"), keyTempo, fieldLabelStyle()), 3, 0);
    click_ = new QPushButton(keyTempo);
    click_->setObjectName("clickButton");
    // The checked look comes from setState, which reads metronomeEnabled. A click only emits
    // clickToggled.
    click_->setCheckable(true);
    click_->setStyleSheet(outlinedButtonStyle());
    click_->setCursor(Qt::PointingHandCursor);
    grid->addWidget(click_, 3, 1);
    clickVolume_ = new QSlider(Qt::Horizontal, keyTempo);
    clickVolume_->setObjectName("clickVolumeSlider");
    clickVolume_->setRange(0, kClickVolumeSteps);
    clickVolume_->setToolTip(QStringLiteral("Click volume"));
    grid->addWidget(clickVolume_, 3, 2, 1, 2);
    connect(click_, &QPushButton::clicked, this, &VLControlsPanel::clickToggled);
    connect(clickVolume_, &QSlider::valueChanged, this, [this](int value) {
        if (!updating_) Q_EMIT clickVolumeChosen(value * kClickVolumeStep);
    });

    grid->addWidget(plainLabel(QStringLiteral("Play from"), keyTempo, fieldLabelStyle()), 3, 4);
    auto* playFromRow = new QHBoxLayout;
    playFrom_ = new QSpinBox(keyTempo);
    playFrom_->setObjectName("playFromField");
    // Measures are counted from 1. setState sets the maximum from the number of measures.
    playFrom_->setMinimum(1);
    playFromRow->addWidget(playFrom_);
    playFromOf_ = plainLabel(QString(), keyTempo, fieldLabelStyle());
    playFromRow->addWidget(playFromOf_);
    grid->addLayout(playFromRow, 3, 5);
    connect(playFrom_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!updating_) Q_EMIT playFromChosen(value);
    });
    // Stretch 3 against 1 gives the Key and Tempo box three quarters of any spare width.
    row->addWidget(keyTempo, 3);

    // Load and Save.
    QFrame* files = panel("loadSavePanel", this, {"QLabel"});
    auto* filesLayout = new QGridLayout(files);
    filesLayout->setContentsMargins(16, 12, 16, 12);
    filesLayout->setSpacing(8);
    filesLayout->addWidget(
        plainLabel(QStringLiteral("Load and Save"), files, sectionHeadingStyle()), 0, 0, 1, 4);
    struct FileButton {
        const char* name;
        const char* tip;
    };
    const FileButton buttons[] = {
        {"Load CP", "Load a built-in or saved Chord Progression"},
        {"Save CP", "Save current Chord Progression to your library"},
        {"Export CP", "Export Chord Progression as downloadable .cprog file"},
        {"Import CP", "Import Chord Progression from .cprog file (replaces current session)"},
        {"Load VL", "Load saved Voice Leader file from your library"},
        {"Save VL", "Save the Voice Leader arrangement to your library"},
        {"Export VL", "Export Voice Leader arrangement as downloadable .vlead file"},
        {"Import VL",
         "Import Voice Leader arrangement from .vlead file (replaces current session)"},
    };
    // The array order must match FileButtonId, because the loop index is cast straight to that
    // enum. Buttons fill two rows of four. For example, i = 5 ("Save VL") goes to row 2, column 1.
    for (int i = 0; i < 8; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(buttons[i].name), files);
        button->setObjectName(QStringLiteral("fileButton%1").arg(i));
        button->setStyleSheet(outlinedButtonStyle());
        button->setToolTip(QString::fromUtf8(buttons[i].tip));
        filesLayout->addWidget(button, 1 + i / 4, i % 4);
        // fileButtons_ is indexed like FileButtonId, and setState relies on this when it disables
        // buttons by index.
        fileButtons_.push_back(button);
        connect(button, &QPushButton::clicked, this,
                [this, i] { Q_EMIT fileButtonClicked(static_cast<FileButtonId>(i)); });
    }
    row->addWidget(files, 1);
}

void VLControlsPanel::showKeyMenu() {
    // The menu lives on the stack and is rebuilt on every click, so the marks for the checked key
    // and its relative follow the current key.
    QMenu menu(this);
    menu.setFont(musicTextFont(menu.font()));
    const auto addKeys = [&](const char* heading, const auto& keys) {
        menu.addSection(QString::fromUtf8(heading));
        for (std::string_view key : keys) {
            QString label = keyLabel(key);
            // The relative of the current key gets a " - Relative" suffix and an italic font.
            const bool relative = isRelativeOf(key, currentKey_.toStdString());
            if (relative) label += QStringLiteral(" - Relative");
            QAction* action = menu.addAction(label);
            action->setCheckable(true);
            action->setChecked(currentKey_ == QString::fromUtf8(key.data(), int(key.size())));
            // The raw key is stored as action data, so keyChosen carries the key string, not the
            // display label with its suffix.
            action->setData(QString::fromUtf8(key.data(), int(key.size())));
            if (relative)
                action->setFont([&] {
                    QFont f = menu.font();
                    f.setItalic(true);
                    return f;
                }());
        }
    };
    addKeys("Major", majorKeyChoices());
    addKeys("Minor", minorKeyChoices());
    // The menu opens at the button's bottom-left corner. Dismissing it returns null, and then no
    // key is emitted.
    if (QAction* chosen = menu.exec(key_->mapToGlobal(QPoint(0, key_->height()))))
        Q_EMIT keyChosen(chosen->data().toString());
}

void VLControlsPanel::flashTap() {
    tap_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius:"
                                       " 6px; padding: 4px 10px; font-weight: 600; }")
                            .arg(voiceLeaderTheme().accent.name()));
    // Using tap_ as the timer's context drops the reset if the button is destroyed first. Each tap
    // schedules its own reset to the outlined style after 100 ms.
    QTimer::singleShot(100, tap_, [this] { tap_->setStyleSheet(outlinedButtonStyle()); });
}

void VLControlsPanel::setState(const VoiceLeaderState& state, bool playing) {
    // The updating_ flag and the QSignalBlockers below both keep programmatic value changes from
    // emitting tempoChosen, clickVolumeChosen or playFromChosen.
    updating_ = true;
    const auto& theme = voiceLeaderTheme();
    currentKey_ = fromStd(state.tonalCenter);
    key_->setText(keyLabel(state.tonalCenter) + QStringLiteral(" \u25BE"));
    timeSignature_->setText(fromStd(state.timeSignature));
    // The time signature cannot be changed while playing.
    timeSignature_->setEnabled(!playing);
    {
        const QSignalBlocker a(tempoSlider_), b(tempoField_), c(clickVolume_), d(playFrom_);
        tempoSlider_->setValue(state.tempo);
        tempoField_->setValue(state.tempo);
        // The stored volume is rounded to the nearest slider step. For example, 0.1 / 0.025 = 4.
        clickVolume_->setValue(static_cast<int>(std::lround(state.clickVolume / kClickVolumeStep)));
        // The maximum is at least 1, so the range stays valid against the minimum of 1 even with
        // no measures. It is set before the value, so the value is not clamped to a stale maximum.
        playFrom_->setMaximum(std::max<int>(1, static_cast<int>(state.measures.size())));
        playFrom_->setValue(clampedPlayFromMeasure(state));
    }
    playFrom_->setEnabled(!playing);
    // The label shows the real count, which can read "of 0" while the field's range is 1 to 1.
    playFromOf_->setText(QStringLiteral("of %1").arg(state.measures.size()));
    // setChecked does not emit clicked, so this refresh does not send clickToggled.
    click_->setChecked(state.metronomeEnabled);
    click_->setText(state.metronomeEnabled ? QStringLiteral("Click On")
                                           : QStringLiteral("Click Off"));
    play_->setText(playing ? QStringLiteral("\u23F8 Stop") : QStringLiteral("\u25B6 Play"));
    // The play button takes the stop colour while playing and the play colour otherwise.
    play_->setStyleSheet(filledButtonStyle(playing ? theme.stop : theme.play));
    // The chord progression buttons replace or read the grid: not while it plays.
    for (int i = 1; i < 4; ++i)
        fileButtons_[i]->setEnabled(!playing);
    updating_ = false;
}

} // namespace quendel::app
