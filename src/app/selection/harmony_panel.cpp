/*
 * Builds the harmony panel: a header with a sevenths toggle, a Roman/Nashville toggle and a
 * chord-volume slider, a relation line, and a content area of chord buttons. The content is
 * rebuilt from getScaleHarmonicContext whenever the root, the scale or a toggle changes, and
 * rebuild picks one of three layouts by the context type. Buttons are made only through
 * chordButton, which records them so setChordButtonsEnabled reaches them all; a click emits
 * chordClicked with the formatted chord name. The ScaleFinder variant has a one-line header with
 * the volume at its right and a framed style. The SelectionMenu variant uses a wrapping header
 * that holds the relation line and hides the volume. WrappingRow lays out the header and chord
 * rows so they wrap instead of overflowing.
 */
#include "app/selection/harmony_panel.h"

#include "app/selection/music_label_text.h"
#include "app/style/music_font.h"
#include "app/widgets/view_parts.h"
#include "core/theory/symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QList>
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

// The same pixel size goes both to the label stylesheet and to musicRichText, so the rich-text
// glyphs match the label font.
constexpr int CHORD_BUTTON_PIXELS = 12;
constexpr int CHORD_SPACING = 6;
constexpr int GROUP_SPACING = 24;
constexpr int HEADER_SPACING = 8;

// A button whose face is the rich-text label in its layout, sized by that layout.
class ChordButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    // The face is a QLabel in the button's own layout; without this override the button would size
    // itself to its empty text.
    QSize sizeHint() const override {
        return layout() ? layout()->sizeHint() : QPushButton::sizeHint();
    }
    // The minimum matches the preferred size, so no layout squeezes the two-line face.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// Lays its items out left to right at their preferred sizes and starts a new line where the
// next one would not fit, so that a row of chords never runs past a narrow panel.
class WrappingRow : public QLayout {
public:
    WrappingRow(QWidget* parent, int spacing) : QLayout(parent) {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(spacing);
    }
    // The layout owns its items and frees them here; the widgets those items wrap belong to the
    // parent widget.
    ~WrappingRow() override {
        while (QLayoutItem* item = WrappingRow::takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem* item) override { items_.append(item); }
    int count() const override { return int(items_.size()); }
    // QList::value gives nullptr for an index out of range, which tells QLayout's iteration where
    // the items end.
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override {
        return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
    }
    // The row never asks for extra space; its height comes from heightForWidth.
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run of arrange measures the wrapped height without moving anything.
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }
    // Everything on one line.
    QSize sizeHint() const override {
        // For example, items 40 and 50 wide with spacing 6 give a width of 96, at the height of
        // the taller item.
        QSize size;
        for (QLayoutItem* item : items_) {
            const QSize hint = item->sizeHint();
            size.setWidth(size.width() + (size.width() > 0 ? spacing() : 0) + hint.width());
            size.setHeight(std::max(size.height(), hint.height()));
        }
        return size;
    }
    // One item per line.
    QSize minimumSize() const override {
        // The width of the widest item and the height of the tallest, which is enough to show one
        // item per line.
        QSize size(0, 0);
        for (QLayoutItem* item : items_)
            size = size.expandedTo(item->sizeHint());
        return size;
    }

private:
    // Places the items within the rectangle's width (when `apply`), each as tall as its line;
    // answers the height used.
    int arrange(const QRect& rect, bool apply) const {
        int y = rect.y();
        QList<QLayoutItem*> line;
        int lineWidth = 0;
        int lineHeight = 0;
        auto finishLine = [&] {
            int x = rect.x();
            for (QLayoutItem* item : line) {
                const int width = item->sizeHint().width();
                // Every item on a line gets the line's full height, so shorter items are stretched
                // to the tallest.
                if (apply) item->setGeometry(QRect(x, y, width, lineHeight));
                x += width + spacing();
            }
            y += lineHeight;
        };
        for (QLayoutItem* item : items_) {
            // Hidden items take no space and add no spacing.
            if (item->isEmpty()) continue;
            const QSize hint = item->sizeHint();
            // The non-empty guard puts an item wider than the rectangle on a line of its own
            // instead of breaking before it forever.
            if (!line.isEmpty() && lineWidth + spacing() + hint.width() > rect.width()) {
                finishLine();
                // The spacing is added between lines only, so the returned height has no trailing
                // gap.
                y += spacing();
                line.clear();
                lineWidth = 0;
                lineHeight = 0;
            }
            lineWidth += (line.isEmpty() ? 0 : spacing()) + hint.width();
            lineHeight = std::max(lineHeight, hint.height());
            line.append(item);
        }
        if (!line.isEmpty()) finishLine();
        return y - rect.y();
    }

    QList<QLayoutItem*> items_;
};

// A highlighted button is filled purple, and its inner label turns white in chordButton. When
// disabled it turns a lighter purple, so it stays distinct; the plain style has no disabled rule.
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

// Splits at the first blank only: the part before it is converted as a note name and the rest as
// ASCII text. A name with no blank is converted whole as a note name.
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
    // Only the Scale Finder panel is framed and given a 14-pixel margin; the dialog's footer sits
    // flush.
    const int margin = variant_ == Variant::ScaleFinder ? 14 : 0;
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(8);

    // The Scale Finder's header is one line with the volume at its right; the dialog's footer
    // is narrower on small windows, so its header wraps.
    auto* headerBox = new QWidget(this);
    QLayout* header = nullptr;
    if (variant_ == Variant::ScaleFinder)
        header = new QHBoxLayout(headerBox);
    else
        header = new WrappingRow(headerBox, HEADER_SPACING);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(HEADER_SPACING);
    title_ = plainLabel(variant_ == Variant::ScaleFinder ? "Scale Harmony" : "Harmonic Context",
                        headerBox, "font-weight: 700; font-size: 15px; color: #4c1d95;");
    header->addWidget(title_);
    seventhsButton_ = new QPushButton(headerBox);
    seventhsButton_->setObjectName("seventhsToggle");
    seventhsButton_->setStyleSheet(toggleStyle());
    seventhsButton_->setCursor(Qt::PointingHandCursor);
    romanButton_ = new QPushButton(headerBox);
    romanButton_->setObjectName("romanToggle");
    romanButton_->setStyleSheet(toggleStyle());
    romanButton_->setCursor(Qt::PointingHandCursor);
    header->addWidget(seventhsButton_);
    header->addWidget(romanButton_);
    // Parented to the panel, then placed in the header for the dialog or below it for the Scale
    // Finder.
    relation_ = plainLabel({}, this, "color: #4b5563; font-size: 12px;");
    // One line less in the dialog's footer.
    if (variant_ == Variant::SelectionMenu) header->addWidget(relation_);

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
    // The cast succeeds only for the Scale Finder's QHBoxLayout, so the dialog's volume box is
    // hidden and its volume cannot be changed here.
    if (auto* line = qobject_cast<QHBoxLayout*>(header)) {
        line->addStretch();
        line->addWidget(volumeBox_);
    } else {
        volumeBox_->hide();
    }
    layout->addWidget(headerBox);

    if (variant_ == Variant::ScaleFinder) layout->addWidget(relation_);

    content_ = new QWidget(this);
    contentLayout_ = new QVBoxLayout(content_);
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    contentLayout_->setSpacing(8);
    layout->addWidget(content_);

    // The local state is flipped and the content rebuilt before the signal, so listeners read the
    // new value.
    connect(seventhsButton_, &QPushButton::clicked, this, [this] {
        setIncludeSevenths(!includeSevenths_);
        Q_EMIT includeSeventhsToggled(includeSevenths_);
    });
    connect(romanButton_, &QPushButton::clicked, this, [this] {
        setShowRoman(!showRoman_);
        Q_EMIT showRomanToggled(showRoman_);
    });
    // The slider's 0–10 positions map to tenths: position 7 gives 0.7 and the label "70%".
    connect(volumeSlider_, &QSlider::valueChanged, this, [this](int value) {
        chordVolume_ = value / 10.0;
        volumeValue_->setText(QString::number(value * 10) + "%");
        Q_EMIT chordVolumeChanged(chordVolume_);
    });

    // setChordVolume blocks the slider's signals, so building the panel emits no
    // chordVolumeChanged.
    setChordVolume(chordVolume_);
    updateToggleTexts();
    // rebuild runs last because it needs the content layout, the toggles and the relation label in
    // place.
    rebuild();
}

void HarmonyPanel::setScale(const QString& root, const QString& scale) {
    root_ = root;
    scale_ = scale;
    rebuild();
}

void HarmonyPanel::setChordVolume(double volume) {
    // Clamps and rounds to tenths: 0.74 gives position 7 and volume 0.7, and 1.3 gives position
    // 10.
    const int position = static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * 10));
    chordVolume_ = position / 10.0;
    // Blocking the slider keeps a value set from outside from echoing back as chordVolumeChanged.
    const QSignalBlocker block(volumeSlider_);
    volumeSlider_->setValue(position);
    volumeValue_->setText(QString::number(position * 10) + "%");
}

void HarmonyPanel::setIncludeSevenths(bool on) {
    if (on == includeSevenths_) return;
    includeSevenths_ = on;
    updateToggleTexts();
    rebuild();
}

void HarmonyPanel::setShowRoman(bool on) {
    if (on == showRoman_) return;
    showRoman_ = on;
    updateToggleTexts();
    rebuild();
}

void HarmonyPanel::setChordButtonsEnabled(bool enabled) {
    // Kept so that buttons created by later rebuilds start in the same state.
    buttonsEnabled_ = enabled;
    for (QPushButton* button : chordButtons_)
        button->setEnabled(enabled);
}

QString HarmonyPanel::relationText() const {
    // Empty while hidden; rebuild hides the label whenever its plain text is empty.
    return relation_->isHidden() ? QString() : musicLabelPlainText(relation_);
}

void HarmonyPanel::updateToggleTexts() {
    seventhsButton_->setText(includeSevenths_ ? "7th Chords" : "Triads");
    romanButton_->setText(showRoman_ ? "Roman" : "Nashville");
}

void HarmonyPanel::rebuild() {
    // Cleared first because every listed button is about to be deleted.
    chordButtons_.clear();
    while (QLayoutItem* item = contentLayout_->takeAt(0)) {
        // deleteLater defers each old widget's deletion to the event loop instead of deleting it
        // during the rebuild.
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    // An empty scale means no context, which hides the panel and leaves the content empty.
    context_ = scale_.isEmpty()
                   ? std::nullopt
                   : getScaleHarmonicContext(root_.toStdString(), scale_.toStdString());
    // Visibility changes only with a parent, because setVisible(true) on a parentless widget would
    // open it as its own window.
    if (parentWidget()) setVisible(context_.has_value());
    if (!context_) return;

    const HarmonicContext& context = *context_;
    seventhsButton_->setVisible(context.showToggles);
    romanButton_->setVisible(context.showToggles);

    const std::string root = root_.toStdString();
    // The seven-note modal case gives one row labelled with scale degrees and highlights its
    // tonic.
    if (context.type == "7-note-modal") {
        setMusicLabelText(relation_,
                          context.modeRelation
                              ? fromStd(asciiToUnicode(modeRelationLine(*context.modeRelation)))
                              : QString());
        // With sevenths on, the harmony is recomputed as seventh chords; otherwise the context's
        // own chord list is used.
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
        // The Scale Finder places the two groups side by side in a wrapping row; the dialog stacks
        // them.
        if (variant_ == Variant::ScaleFinder) {
            auto* side = new QWidget(content_);
            auto* row = new WrappingRow(side, GROUP_SPACING);
            inheritedGroup->setParent(side);
            polyGroup->setParent(side);
            row->addWidget(inheritedGroup);
            row->addWidget(polyGroup);
            contentLayout_->addWidget(side);
        } else {
            contentLayout_->addWidget(inheritedGroup);
            contentLayout_->addWidget(polyGroup);
        }
    } else {
        setMusicLabelText(relation_, {});
        auto* side = new QWidget(content_);
        auto* row = new WrappingRow(side, GROUP_SPACING);
        if (context.scaleChord) {
            // The single scale chord is always highlighted.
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
        contentLayout_->addWidget(side);
    }
    // The label is shown only when its text is non-empty, so relationText answers empty and no
    // blank line is left.
    relation_->setVisible(!musicLabelPlainText(relation_).isEmpty());
}

// There are three kinds of group. highlightAll gives unlabelled, all-highlighted buttons, and
// labelled and highlightTonic apply only on the chordRow path.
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
        auto* rowLayout = new WrappingRow(row, CHORD_SPACING);
        for (const HarmonyChord& chord : chords)
            rowLayout->addWidget(chordButton(chord, true));
        layout->addWidget(row);
    } else {
        QWidget* row = chordRow(chords, labelled, highlightTonic);
        row->setParent(group);
        layout->addWidget(row);
    }
    return group;
}

// The chord's index serves as its scale degree, so the chords must arrive in degree order.
QWidget* HarmonyPanel::chordRow(const std::vector<HarmonyChord>& chords, bool labelled,
                                bool highlightTonic) {
    auto* row = new QWidget(content_);
    auto* layout = new WrappingRow(row, CHORD_SPACING);
    for (std::size_t i = 0; i < chords.size(); ++i) {
        const HarmonyChord& chord = chords[i];
        auto* cell = new QWidget(row);
        auto* cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(2);
        // A chord is highlighted only when it is the tonic and the caller asked for tonic
        // highlighting.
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
            // The degree label is also stored on the button, so it can be read from the button
            // itself.
            button->setProperty("degreeLabel", text);
        }
        cellLayout->addWidget(button);
        layout->addWidget(cell);
    }
    return row;
}

QPushButton* HarmonyPanel::chordButton(const HarmonyChord& chord, bool highlighted) {
    // The name is formatted once and serves as the property, the accessible name and the payload
    // of chordClicked.
    const QString name = fromStd(formatHarmonyChordName(chord.root, chord.quality));
    auto* button = new ChordButton(content_);
    button->setStyleSheet(chordButtonStyle(highlighted));
    button->setAccessibleName(harmonyChordDisplayName(name));
    // Root over quality, so that seven chords fit in a row.
    auto* inner = new QVBoxLayout(button);
    inner->setContentsMargins(8, 4, 8, 4);
    auto* text = new QLabel(button);
    // The label ignores the mouse, so clicks on the face reach the button beneath.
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
    // A new button follows the last state given to setChordButtonsEnabled.
    button->setEnabled(buttonsEnabled_);
    connect(button, &QPushButton::clicked, this, [this, name] { Q_EMIT chordClicked(name); });
    chordButtons_.append(button);
    return button;
}

} // namespace quendel::app
