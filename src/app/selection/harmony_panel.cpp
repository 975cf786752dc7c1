#include "app/selection/harmony_panel.h"

#include "app/selection/music_label_text.h"
#include "app/style/music_font.h"
#include "app/widgets/view_parts.h"
#include "core/theory/symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quendel::app {
namespace {

const QString PURPLE = QStringLiteral("#7c3aed");

QString toggleStyle() {
    return QStringLiteral("QPushButton { background: #ffffff; color: #5b21b6; border: 1px solid "
                          "#c4b5fd; border-radius: 5px; padding: 3px 10px; font-size: 12px; }"
                          "QPushButton:hover { background: #f5f3ff; }");
}

constexpr int CHORD_BUTTON_PIXELS = 12;

// A button whose face is the rich-text label in its layout, sized by that layout.
class ChordButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    QSize sizeHint() const override {
        return layout() ? layout()->sizeHint() : QPushButton::sizeHint();
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

QString chordButtonStyle(bool highlighted) {
    if (highlighted)
        return QStringLiteral("QPushButton { background: %1; border: 1px solid %1;"
                              " border-radius: 6px; }"
                              "QPushButton:hover { background: #6d28d9; }"
                              "QPushButton:disabled { background: #a78bfa; }")
            .arg(PURPLE);
    return QStringLiteral("QPushButton { background: #ffffff; border: 1px solid #d1d5db;"
                          " border-radius: 6px; }"
                          "QPushButton:hover { background: #f5f3ff; border-color: #a78bfa; }");
}

} // namespace

QString harmonyChordDisplayName(const QString& chordName) {
    const std::string name = chordName.toStdString();
    const auto blank = name.find(' ');
    if (blank == std::string::npos) return fromStd(noteNameToUnicode(name));
    return fromStd(noteNameToUnicode(name.substr(0, blank))) + ' ' +
           fromStd(asciiToUnicode(name.substr(blank + 1)));
}

HarmonyPanel::HarmonyPanel(QWidget* parent, Variant variant) : QFrame(parent), variant_(variant) {
    setObjectName("harmonyPanel");
    if (variant_ == Variant::ScaleFinder) setStyleSheet(panelStyle("harmonyPanel"));
    auto* layout = new QVBoxLayout(this);
    const int margin = variant_ == Variant::ScaleFinder ? 14 : 0;
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    title_ = plainLabel(variant_ == Variant::ScaleFinder ? "Scale Harmony" : "Harmonic Context",
                        this, "font-weight: 700; font-size: 15px; color: #4c1d95;");
    header->addWidget(title_);
    seventhsButton_ = new QPushButton(this);
    seventhsButton_->setObjectName("seventhsToggle");
    seventhsButton_->setStyleSheet(toggleStyle());
    seventhsButton_->setCursor(Qt::PointingHandCursor);
    romanButton_ = new QPushButton(this);
    romanButton_->setObjectName("romanToggle");
    romanButton_->setStyleSheet(toggleStyle());
    romanButton_->setCursor(Qt::PointingHandCursor);
    header->addWidget(seventhsButton_);
    header->addWidget(romanButton_);
    relation_ = plainLabel({}, this, "color: #4b5563; font-size: 12px;");
    if (variant_ == Variant::SelectionMenu) {
        // One line less in the dialog's footer.
        header->addSpacing(10);
        header->addWidget(relation_);
    }
    header->addStretch();

    volumeBox_ = new QWidget(this);
    auto* volume = new QHBoxLayout(volumeBox_);
    volume->setContentsMargins(0, 0, 0, 0);
    volume->setSpacing(6);
    volume->addWidget(plainLabel("Chord Vol:", volumeBox_, "color: #374151;"));
    volumeSlider_ = new QSlider(Qt::Horizontal, volumeBox_);
    volumeSlider_->setObjectName("chordVolumeSlider");
    volumeSlider_->setRange(0, 10);
    volumeSlider_->setSingleStep(1);
    volumeSlider_->setPageStep(1);
    volumeSlider_->setFixedWidth(110);
    volume->addWidget(volumeSlider_);
    volumeValue_ = plainLabel({}, volumeBox_, "color: #374151; min-width: 36px;");
    volume->addWidget(volumeValue_);
    header->addWidget(volumeBox_);
    volumeBox_->setVisible(variant_ == Variant::ScaleFinder);
    layout->addLayout(header);

    if (variant_ == Variant::ScaleFinder) layout->addWidget(relation_);

    content_ = new QWidget(this);
    contentLayout_ = new QVBoxLayout(content_);
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    contentLayout_->setSpacing(8);
    layout->addWidget(content_);

    connect(seventhsButton_, &QPushButton::clicked, this,
            [this] { setIncludeSevenths(!includeSevenths_); });
    connect(romanButton_, &QPushButton::clicked, this, [this] { setShowRoman(!showRoman_); });
    connect(volumeSlider_, &QSlider::valueChanged, this, [this](int value) {
        chordVolume_ = value / 10.0;
        volumeValue_->setText(QString::number(value * 10) + "%");
        Q_EMIT chordVolumeChanged(chordVolume_);
    });

    setChordVolume(chordVolume_);
    updateToggleTexts();
    rebuild();
}

void HarmonyPanel::setScale(const QString& root, const QString& scale) {
    root_ = root;
    scale_ = scale;
    rebuild();
}

void HarmonyPanel::setChordVolume(double volume) {
    const int position = static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * 10));
    chordVolume_ = position / 10.0;
    const QSignalBlocker block(volumeSlider_);
    volumeSlider_->setValue(position);
    volumeValue_->setText(QString::number(position * 10) + "%");
}

void HarmonyPanel::setIncludeSevenths(bool on) {
    includeSevenths_ = on;
    updateToggleTexts();
    rebuild();
}

void HarmonyPanel::setShowRoman(bool on) {
    showRoman_ = on;
    updateToggleTexts();
    rebuild();
}

void HarmonyPanel::setChordButtonsEnabled(bool enabled) {
    buttonsEnabled_ = enabled;
    for (QPushButton* button : chordButtons_)
        button->setEnabled(enabled);
}

QString HarmonyPanel::relationText() const {
    return relation_->isHidden() ? QString() : musicLabelPlainText(relation_);
}

void HarmonyPanel::updateToggleTexts() {
    seventhsButton_->setText(includeSevenths_ ? "7th Chords" : "Triads");
    romanButton_->setText(showRoman_ ? "Roman" : "Nashville");
}

void HarmonyPanel::rebuild() {
    chordButtons_.clear();
    while (QLayoutItem* item = contentLayout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    context_ = scale_.isEmpty()
                   ? std::nullopt
                   : getScaleHarmonicContext(root_.toStdString(), scale_.toStdString());
    if (parentWidget()) setVisible(context_.has_value());
    if (!context_) return;

    const HarmonicContext& context = *context_;
    seventhsButton_->setVisible(context.showToggles);
    romanButton_->setVisible(context.showToggles);

    const std::string root = root_.toStdString();
    if (context.type == "7-note-modal") {
        setMusicLabelText(relation_,
                          context.modeRelation
                              ? fromStd(asciiToUnicode(modeRelationLine(*context.modeRelation)))
                              : QString());
        const auto chords =
            includeSevenths_ ? getScaleHarmony(root, scale_.toStdString(), true) : context.harmony;
        contentLayout_->addWidget(chordRow(chords, true, true));
    } else if (context.type == "orvane-bebop") {
        setMusicLabelText(relation_, "Based on: " + fromStd(asciiToUnicode(context.similarTwin)));
        const auto inherited = includeSevenths_ ? getScaleHarmony(root, context.similarTwin, true)
                                                : context.inheritedHarmony;
        const QString twin = fromStd(asciiToUnicode(context.similarTwin));
        QWidget* inheritedGroup =
            chordGroup("Inherited from " + twin + ":", inherited, true, false, true);
        QWidget* polyGroup =
            chordGroup("Poly Scale Chords:", context.polyChords, false, false, false);
        if (variant_ == Variant::ScaleFinder) {
            auto* side = new QWidget(content_);
            auto* row = new QHBoxLayout(side);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(24);
            inheritedGroup->setParent(side);
            polyGroup->setParent(side);
            row->addWidget(inheritedGroup);
            row->addWidget(polyGroup);
            row->addStretch();
            contentLayout_->addWidget(side);
        } else {
            contentLayout_->addWidget(inheritedGroup);
            contentLayout_->addWidget(polyGroup);
        }
    } else {
        setMusicLabelText(relation_, {});
        auto* side = new QWidget(content_);
        auto* row = new QHBoxLayout(side);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(24);
        if (context.scaleChord) {
            QWidget* group = chordGroup("Scale Chord:", {*context.scaleChord}, false, true, false);
            group->setParent(side);
            row->addWidget(group);
        }
        QWidget* poly = chordGroup("Poly Scale Chords:", context.polyChords, false, false, false);
        poly->setParent(side);
        row->addWidget(poly);
        if (context.cadenceChords) {
            QWidget* cadence =
                chordGroup("Cadence Chords:", *context.cadenceChords, false, false, false);
            cadence->setParent(side);
            row->addWidget(cadence);
        }
        row->addStretch();
        contentLayout_->addWidget(side);
    }
    relation_->setVisible(!musicLabelPlainText(relation_).isEmpty());
}

QWidget* HarmonyPanel::chordGroup(const QString& heading, const std::vector<HarmonyChord>& chords,
                                  bool labelled, bool highlightAll, bool highlightTonic) {
    auto* group = new QWidget(content_);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* title = plainLabel({}, group, "color: #374151; font-weight: 600; font-size: 12px;");
    setMusicLabelText(title, heading);
    layout->addWidget(title);
    if (highlightAll) {
        auto* row = new QWidget(group);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(6);
        for (const HarmonyChord& chord : chords)
            rowLayout->addWidget(chordButton(chord, true));
        rowLayout->addStretch();
        layout->addWidget(row);
    } else {
        QWidget* row = chordRow(chords, labelled, highlightTonic);
        row->setParent(group);
        layout->addWidget(row);
    }
    return group;
}

QWidget* HarmonyPanel::chordRow(const std::vector<HarmonyChord>& chords, bool labelled,
                                bool highlightTonic) {
    auto* row = new QWidget(content_);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (std::size_t i = 0; i < chords.size(); ++i) {
        const HarmonyChord& chord = chords[i];
        auto* cell = new QWidget(row);
        auto* cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(2);
        QPushButton* button = chordButton(chord, highlightTonic && chord.isTonic);
        button->setParent(cell);
        if (labelled) {
            const QString text =
                fromStd(getDegreeLabel(static_cast<int>(i), chord.quality, showRoman_));
            auto* label = plainLabel({}, cell,
                                     chord.isTonic && highlightTonic
                                         ? "color: #6d28d9; font-weight: 700; font-size: 12px;"
                                         : "color: #6b7280; font-size: 12px;");
            setMusicLabelText(label, text);
            label->setAlignment(Qt::AlignHCenter);
            cellLayout->addWidget(label);
            button->setProperty("degreeLabel", text);
        }
        cellLayout->addWidget(button);
        layout->addWidget(cell);
    }
    layout->addStretch();
    return row;
}

QPushButton* HarmonyPanel::chordButton(const HarmonyChord& chord, bool highlighted) {
    const QString name = fromStd(formatHarmonyChordName(chord.root, chord.quality));
    auto* button = new ChordButton(content_);
    button->setStyleSheet(chordButtonStyle(highlighted));
    button->setAccessibleName(harmonyChordDisplayName(name));
    // Root over quality, so that seven chords fit in a row.
    auto* inner = new QVBoxLayout(button);
    inner->setContentsMargins(8, 4, 8, 4);
    auto* text = new QLabel(button);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->setAlignment(Qt::AlignCenter);
    text->setTextFormat(Qt::RichText);
    text->setStyleSheet(QString("color: %1; font-size: %2px; %3")
                            .arg(highlighted ? "#ffffff" : "#1f2937")
                            .arg(CHORD_BUTTON_PIXELS)
                            .arg(highlighted ? "font-weight: 600;" : ""));
    setMusicLineHeight(text, 2);
    text->setText(musicRichText(fromStd(noteNameToUnicode(chord.root)), CHORD_BUTTON_PIXELS) +
                  "<br>" +
                  musicRichText(fromStd(asciiToUnicode(chord.quality)), CHORD_BUTTON_PIXELS));
    inner->addWidget(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("chordName", name);
    button->setProperty("highlighted", highlighted);
    button->setEnabled(buttonsEnabled_);
    connect(button, &QPushButton::clicked, this, [this, name] { Q_EMIT chordClicked(name); });
    chordButtons_.append(button);
    return button;
}

} // namespace quendel::app
