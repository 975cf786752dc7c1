/*
 * Runs the Scale Finder page. It builds a copedent panel, a search button, an info panel (title,
 * description, notes and intervals lines, playback settings, chord context, filtered scale list),
 * a harmony panel, a pedal and lever panel and a fretboard neck. User input goes into the frame
 * through free functions such as setScaleSpeed or chooseScale. FrameModel::changed then reaches
 * onFrameChanged, which redraws widgets from frame_.scaleFinderState. Refreshes block widget
 * signals while setting values, so a redraw never writes back. A ScalePlayer sounds scales, chord
 * clicks and single notes, and its signals drive the play buttons' enabled state and the line
 * highlight.
 */
#include "app/scalefinder/scale_finder_view.h"

#include "app/copedent/copedent_manager_panel.h"
#include "app/decipher/engaged_controls_panel.h"
#include "app/frame/frame_model.h"
#include "app/fretboard/fretboard_diagram.h"
#include "app/fretboard/shade_colors.h"
#include "app/scalefinder/scale_player.h"
#include "app/selection/harmony_panel.h"
#include "app/selection/music_label_text.h"
#include "app/selection/universal_selection_menu.h"
#include "app/style/music_font.h"
#include "app/style/theme.h"
#include "app/widgets/interval_display_toggle.h"
#include "app/widgets/view_parts.h"
#include "core/harmony/scale_descriptions.h"
#include "core/harmony/scale_playback.h"
#include "core/harmony/selection_menu_model.h"
#include "core/theory/symbols.h"
#include "core/visualizer/fretboard_diagram_model.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quendel::app {

namespace {

// Colour of the search button and of the PDF button when it adds.
const QColor PURPLE("#7c3aed");
// Colour of the PDF button when it removes.
const QColor RED("#dc2626");
// Highlight for the sounding note in the notes line. INTERVAL_HIGHLIGHT does the same in the
// intervals line.
const QString NOTE_HIGHLIGHT = QStringLiteral("#16a34a");
const QString INTERVAL_HIGHLIGHT = QStringLiteral("#2563eb");
// Pixel size of the notes and intervals lines. It is applied to their fonts and also passed to
// musicRichText for each element.
constexpr int LINE_PIXELS = 16;
// The scale list holds four columns from this width on, two from the narrower one.
constexpr int FOUR_COLUMN_WIDTH = 1100;
// Below this width the list has a single column.
constexpr int TWO_COLUMN_WIDTH = 700;
// Height cap for the scale list's scroll area. Taller content scrolls.
constexpr int SCALE_LIST_MAX_HEIGHT = 400;

// A root and a scale name in display symbols.
QString scaleDisplayName(const std::string& root, const std::string& scale) {
    // Root and scale are converted by different functions: the root as a note name, the scale name
    // as ASCII text.
    return fromStd(noteNameToUnicode(root)) + " " + fromStd(asciiToUnicode(scale));
}

// One line of the info panel: the elements joined by "-", the highlighted one coloured.
QString lineRichText(const std::vector<std::string>& elements, int highlight,
                     const QString& colour) {
    // For example, elements {C, D, E} with highlight 1 give "C-<coloured D>-E". A highlight of -1,
    // or any index outside the list, colours nothing.
    QString html;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) html += "-";
        const QString element = musicRichText(fromStd(elements[i]), LINE_PIXELS);
        if (int(i) == highlight)
            html += "<span style=\"color:" + colour + "; font-weight:700;\">" + element + "</span>";
        else
            html += element;
    }
    return html;
}

// Range 0 to 10 in steps of one, so each step is a tenth. The handlers divide by 10.0 to get a
// volume from 0 to 1.
QSlider* volumeSlider(QWidget* parent, const QString& name) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(0, 10);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setFixedWidth(110);
    return slider;
}

// Converts a volume of 0 to 1 to a slider step. For example, 0.75 gives lround(7.5) = 8, because
// lround rounds halves away from zero.
int volumeToSlider(double volume) {
    return int(std::lround(volume * 10));
}

} // namespace

// currentCopedent_ is a shared copy of the selected copedent so the fretboard diagram can hold on
// to it. A new copy is made whenever the selection changes.
ScaleFinderView::ScaleFinderView(FrameModel& model, QWidget* parent)
    : QWidget(parent), model_(model), frame_(model.frame()),
      currentCopedent_(std::make_shared<const Copedent>(model.frame().selectedCopedent)) {
    setObjectName("scaleFinderView");
    // Created before any connection or refresh that queries isPlaying or highlightIndex.
    player_ = new ScalePlayer(this);

    QVBoxLayout* layout = modePageLayout(this);

    copedentPanel_ = new CopedentManagerPanel(model_, this);
    layout->addWidget(copedentPanel_);

    searchButton_ = actionButton(QStringLiteral("Search Scale"), "searchScaleButton", PURPLE, this);
    layout->addWidget(searchButton_, 0, Qt::AlignHCenter);
    connect(searchButton_, &QPushButton::clicked, this, &ScaleFinderView::openSearchDialog);

    layout->addWidget(buildInfoPanel());

    harmony_ = new HarmonyPanel(this, HarmonyPanel::Variant::ScaleFinder);
    layout->addWidget(harmony_);
    // The harmony panel's signals only write to the frame. The resulting change notice redraws the
    // page.
    connect(harmony_, &HarmonyPanel::chordClicked, this,
            [this](const QString& chord) { playOverChord(chord.toStdString()); });
    connect(harmony_, &HarmonyPanel::chordVolumeChanged, this,
            [this](double volume) { setChordVolume(frame_, volume); });
    connect(harmony_, &HarmonyPanel::includeSeventhsToggled, this,
            [this](bool on) { setHarmonyIncludeSevenths(frame_, on); });
    connect(harmony_, &HarmonyPanel::showRomanToggled, this,
            [this](bool on) { setHarmonyShowRoman(frame_, on); });

    QFrame* engage = panel("engageControlsPanel", this);
    auto* engageLayout = new QVBoxLayout(engage);
    engageLayout->setContentsMargins(16, 12, 16, 14);
    engageLayout->setSpacing(10);
    auto* engageTitle = plainLabel(QStringLiteral("Engage Pedals & Levers"), engage,
                                   "font-size: 16px; font-weight: 700; color: #1f2937;");
    engageTitle->setAlignment(Qt::AlignHCenter);
    engageLayout->addWidget(engageTitle);
    controls_ = new EngagedControlsPanel(engage);
    engageLayout->addWidget(controls_);
    connect(controls_, &EngagedControlsPanel::toggleRequested, this,
            [this](ControlKind kind, const QString& id) { toggleControl(kind, id.toStdString()); });
    layout->addWidget(engage);

    layout->addWidget(buildNeck());
    layout->addStretch(1);

    // Connected only after every widget exists, because onFrameChanged refreshes all of them.
    connect(&model_, &FrameModel::changed, this, &ScaleFinderView::onFrameChanged);
    connect(player_, &ScalePlayer::playingChanged, this, [this] { refreshPlaying(); });
    connect(player_, &ScalePlayer::highlightChanged, this, [this] { refreshLines(); });

    // Leaving the mode silences the scale; the frame forgets the operation with the view.
    QPointer<ScaleFinderView> guard(this);
    // The first operation stops playback. The QPointer makes it a no-op once this view is gone.
    // The second operation is left empty.
    frame_.setModeOperations(
        [guard] {
            if (guard) guard->stopPlayback();
        },
        {});

    // Order matters here: controls get the copedent first, then stale controls are released, then
    // the neck is checked, and refreshAll draws everything last.
    controls_->setCopedent(frame_.selectedCopedent);
    // The copedent may have changed in another mode or in the editor since the mode was left.
    releaseControlsNotOnCopedent(frame_);
    // The result is ignored because refreshAll redraws the neck anyway.
    neckWatch_.check(frame_);
    refreshAll();
}

ScaleFinderView::~ScaleFinderView() {
    // The dialog lies over the whole window, so the window owns it; it goes with this view.
    delete menu_.data();
}

// Null until the search dialog is first opened, and null again once the menu object is destroyed.
UniversalSelectionMenu* ScaleFinderView::selectionMenu() const {
    return menu_.data();
}

// Rows of the grid: 0 holds the heading and the buttons, 1 holds the lines and settings, 2 holds
// the chord context, and 3 holds the scale list. Rows 2 and 3 span both columns. Only column 0
// stretches, so the right column stays at its natural width.
QWidget* ScaleFinderView::buildInfoPanel() {
    QFrame* info = panel("scaleInfoPanel", this);
    auto* grid = new QGridLayout(info);
    grid->setContentsMargins(16, 12, 16, 14);
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(10);

    // Title and description, Play and PDF.
    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    title_ = new QLabel(info);
    // Plain text keeps a scale or note name from being read as markup.
    title_->setTextFormat(Qt::PlainText);
    title_->setObjectName("selectedScaleTitle");
    title_->setStyleSheet("font-size: 18px; font-weight: 700; color: #1f2937;");
    title_->setFont(musicTextFont(title_->font()));
    heading->addWidget(title_);
    auto* descriptionRow = new QHBoxLayout;
    descriptionRow->setSpacing(6);
    descriptionHeading_ =
        plainLabel(QStringLiteral("Description:"), info, "font-weight: 600; color: #374151;");
    descriptionRow->addWidget(descriptionHeading_, 0, Qt::AlignTop);
    description_ = plainLabel(QString(), info, "font-style: italic; color: #4b5563;");
    description_->setObjectName("scaleDescription");
    description_->setWordWrap(true);
    descriptionRow->addWidget(description_, 1);
    heading->addLayout(descriptionRow);
    grid->addLayout(heading, 0, 0);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    playButton_ = filledButton(QStringLiteral("Play"), "playScaleButton", QColor("#16a34a"), info);
    buttons->addWidget(playButton_);
    // The scale is read from the state at click time, not when the connection is made.
    connect(playButton_, &QPushButton::clicked, this,
            [this] { handlePlayScale(frame_.scaleFinderState.selectedScale); });
    // Text, enabled state and colour are left empty here. refreshPdfButton sets them from the
    // export list.
    pdfButton_ = new QPushButton(info);
    pdfButton_->setObjectName("scalePdfButton");
    pdfButton_->setCursor(Qt::PointingHandCursor);
    buttons->addWidget(pdfButton_);
    connect(pdfButton_, &QPushButton::clicked, this, &ScaleFinderView::togglePdf);
    grid->addLayout(buttons, 0, 1, Qt::AlignRight | Qt::AlignTop);

    // The two lines, and the display and playback settings.
    auto* lines = new QGridLayout;
    lines->setHorizontalSpacing(10);
    lines->setVerticalSpacing(6);
    lines->addWidget(
        plainLabel(QStringLiteral("Notes:"), info, "font-weight: 600; color: #374151;"), 0, 0);
    notesLine_ = new QLabel(info);
    notesLine_->setObjectName("scaleNotesLine");
    // Rich text is needed because lineRichText builds HTML spans. The same holds for the intervals
    // line below.
    notesLine_->setTextFormat(Qt::RichText);
    lines->addWidget(notesLine_, 0, 1);
    lines->addWidget(
        plainLabel(QStringLiteral("Intervals:"), info, "font-weight: 600; color: #374151;"), 1, 0);
    intervalsLine_ = new QLabel(info);
    intervalsLine_->setObjectName("scaleIntervalsLine");
    intervalsLine_->setTextFormat(Qt::RichText);
    lines->addWidget(intervalsLine_, 1, 1);
    lines->setColumnStretch(1, 1);
    // Both lines use the music font at LINE_PIXELS, the same size musicRichText receives, so plain
    // and coloured elements match.
    for (QLabel* line : {notesLine_, intervalsLine_}) {
        QFont font = musicTextFont(line->font());
        font.setPixelSize(LINE_PIXELS);
        line->setFont(font);
    }
    grid->addLayout(lines, 1, 0, Qt::AlignTop);
    grid->addWidget(buildSettings(info), 1, 1, Qt::AlignRight | Qt::AlignTop);
    grid->setColumnStretch(0, 1);

    grid->addWidget(buildContextBox(info), 2, 0, 1, 2);
    grid->addWidget(buildScaleList(info), 3, 0, 1, 2);
    return info;
}

QWidget* ScaleFinderView::buildSettings(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The toggle only requests a mode. The shown mode is set back from the state in
    // refreshSettings.
    displayToggle_ = new IntervalDisplayToggleButton(box);
    column->addWidget(displayToggle_, 0, Qt::AlignRight);
    connect(displayToggle_, &IntervalDisplayToggleButton::modeChangeRequested, this,
            [this](const QString& mode) { setScaleDisplayMode(frame_, mode.toStdString()); });

    auto* settings = new QGridLayout;
    settings->setHorizontalSpacing(8);
    settings->setVerticalSpacing(4);
    const QString labelStyle = QStringLiteral("font-size: 12px; font-weight: 600; color: #374151;");

    settings->addWidget(plainLabel(QStringLiteral("Speed:"), box, labelStyle), 0, 0);
    speedSlider_ = new QSlider(Qt::Horizontal, box);
    speedSlider_->setObjectName("scaleSpeedSlider");
    // The position is 900 − speed: moving right plays faster.
    speedSlider_->setRange(SCALE_SPEED_MIN, SCALE_SPEED_MAX);
    speedSlider_->setSingleStep(SCALE_SPEED_STEP);
    speedSlider_->setPageStep(SCALE_SPEED_STEP);
    speedSlider_->setFixedWidth(110);
    settings->addWidget(speedSlider_, 0, 1);
    speedValue_ = plainLabel(QString(), box, "font-size: 12px; color: #4b5563;");
    speedValue_->setMinimumWidth(44);
    settings->addWidget(speedValue_, 0, 2);
    // A position between steps, for example from dragging, is snapped to the nearest multiple of
    // SCALE_SPEED_STEP before conversion. With a step s, position 2.6·s becomes 3·s.
    connect(speedSlider_, &QSlider::valueChanged, this, [this](int position) {
        const int snapped =
            int(std::lround(double(position) / SCALE_SPEED_STEP)) * SCALE_SPEED_STEP;
        setScaleSpeed(frame_, sliderPositionToSpeed(snapped));
    });

    settings->addWidget(plainLabel(QStringLiteral("Direction:"), box, labelStyle), 1, 0);
    directionBox_ = new QComboBox(box);
    directionBox_->setObjectName("scaleDirectionBox");
    // Each item shows the option's label and keeps its id as item data. refreshSettings looks the
    // id up again with findData.
    for (const ScaleDirectionOption& option : SCALE_DIRECTIONS)
        directionBox_->addItem(fromStd(option.label), fromStd(option.id));
    settings->addWidget(directionBox_, 1, 1, 1, 2);
    // activated fires only on a user choice, not on setCurrentIndex, so redraws cannot write the
    // direction back.
    connect(directionBox_, &QComboBox::activated, this, [this](int index) {
        setScaleDirection(frame_, directionBox_->itemData(index).toString().toStdString());
    });

    settings->addWidget(plainLabel(QStringLiteral("Scale Vol:"), box, labelStyle), 2, 0);
    scaleVolume_ = volumeSlider(box, "scaleVolumeSlider");
    settings->addWidget(scaleVolume_, 2, 1);
    scaleVolumeValue_ = plainLabel(QString(), box, "font-size: 12px; color: #4b5563;");
    settings->addWidget(scaleVolumeValue_, 2, 2);
    // For example, step 7 stores a scale volume of 0.7.
    connect(scaleVolume_, &QSlider::valueChanged, this,
            [this](int value) { setScaleVolume(frame_, value / 10.0); });

    column->addLayout(settings);
    return box;
}

// The whole section is hidden unless the state has a context chord (see refreshContext).
QWidget* ScaleFinderView::buildContextBox(QWidget* parent) {
    contextBox_ = new QWidget(parent);
    contextBox_->setObjectName("chordContextSection");
    auto* column = new QVBoxLayout(contextBox_);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(6);
    contextHeading_ = new QLabel(contextBox_);
    contextHeading_->setObjectName("scaleOptionsHeading");
    contextHeading_->setTextFormat(Qt::PlainText);
    contextHeading_->setStyleSheet("font-size: 16px; font-weight: 700; color: #5b21b6;");
    contextHeading_->setFont(musicTextFont(contextHeading_->font()));
    column->addWidget(contextHeading_);

    auto* box = new QFrame(contextBox_);
    box->setObjectName("chordContextBox");
    // The selectors are scoped to the object name, so only this frame gets the border, and the
    // labels inside it get no background.
    box->setStyleSheet(
        "#chordContextBox { background: #f5f3ff; border: 1px solid #ddd6fe;"
        " border-radius: 8px; } #chordContextBox QLabel { background: transparent; }");
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(14);
    contextLine_ = new QLabel(box);
    contextLine_->setTextFormat(Qt::PlainText);
    contextLine_->setStyleSheet("font-weight: 600; color: #374151;");
    contextLine_->setFont(musicTextFont(contextLine_->font()));
    row->addWidget(contextLine_);
    contextCheck_ = new QCheckBox(QStringLiteral("Play with Chord Context"), box);
    contextCheck_->setObjectName("chordContextCheck");
    row->addWidget(contextCheck_);
    connect(contextCheck_, &QCheckBox::toggled, this,
            [this](bool on) { setChordContextEnabled(frame_, on); });
    // This row is shown only while chord context is enabled.
    contextVolumeRow_ = new QWidget(box);
    auto* volume = new QHBoxLayout(contextVolumeRow_);
    volume->setContentsMargins(0, 0, 0, 0);
    volume->setSpacing(6);
    volume->addWidget(plainLabel(QStringLiteral("Chord Vol:"), contextVolumeRow_,
                                 "font-size: 12px; font-weight: 600; color: #374151;"));
    contextVolume_ = volumeSlider(contextVolumeRow_, "contextChordVolumeSlider");
    volume->addWidget(contextVolume_);
    contextVolumeValue_ = plainLabel(QString(), contextVolumeRow_, "font-size: 12px;");
    volume->addWidget(contextVolumeValue_);
    row->addWidget(contextVolumeRow_);
    row->addStretch(1);
    connect(contextVolume_, &QSlider::valueChanged, this,
            [this](int value) { setChordVolume(frame_, value / 10.0); });
    column->addWidget(box);
    return contextBox_;
}

// Only the frame is built here. Rows are created in refreshScaleList and placed in columns by
// layoutScaleList. Horizontal scrolling is off because the columns follow the page width instead.
QWidget* ScaleFinderView::buildScaleList(QWidget* parent) {
    listBox_ = new QWidget(parent);
    listBox_->setObjectName("filteredScaleList");
    auto* column = new QVBoxLayout(listBox_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* head = new QHBoxLayout;
    listCount_ = plainLabel(QString(), listBox_, "font-weight: 600; color: #374151;");
    head->addWidget(listCount_);
    head->addStretch(1);
    showOnly_ = new QPushButton(QStringLiteral("Show Only Selected Scale"), listBox_);
    showOnly_->setObjectName("showOnlySelectedScale");
    showOnly_->setFlat(true);
    showOnly_->setCursor(Qt::PointingHandCursor);
    showOnly_->setStyleSheet("QPushButton { color: #7c3aed; text-decoration: underline; border:"
                             " none; background: transparent; }");
    head->addWidget(showOnly_);
    column->addLayout(head);
    // The click only writes to the frame. The list redraws from the resulting change.
    connect(showOnly_, &QPushButton::clicked, this, [this] { showOnlySelectedScale(frame_); });

    listScroll_ = new QScrollArea(listBox_);
    listScroll_->setWidgetResizable(true);
    listScroll_->setFrameShape(QFrame::NoFrame);
    listScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listHost_ = new QWidget(listScroll_);
    listGrid_ = new QGridLayout(listHost_);
    listGrid_->setContentsMargins(0, 0, 0, 0);
    listGrid_->setHorizontalSpacing(10);
    listGrid_->setVerticalSpacing(4);
    listGrid_->setAlignment(Qt::AlignTop);
    listScroll_->setWidget(listHost_);
    column->addWidget(listScroll_);
    return listBox_;
}

QWidget* ScaleFinderView::buildNeck() {
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* legend = new QHBoxLayout;
    legend->setSpacing(14);
    legend->addStretch(1);
    // One swatch and label per legend entry. The colours come from the role's background, shaded,
    // plus its shaded border.
    for (const DiagramLegendEntry& entry : DIAGRAM_LEGEND) {
        const DiagramNoteColors colours = getDiagramRoleColors(entry.role);
        auto* swatch = new QLabel(box);
        swatch->setFixedSize(14, 14);
        swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2; border-radius:"
                                             " 3px;")
                                  .arg(shadeColor(colours.background).name(),
                                       shadeBorder(colours.background).name()));
        legend->addWidget(swatch);
        legend->addWidget(plainLabel(fromStd(entry.label), box, "color: #374151;"));
    }
    legend->addStretch(1);
    column->addLayout(legend);
    diagram_ = new FretboardDiagram(box);
    // Neck clicks sound a single note (see playNeckNote).
    diagram_->setNoteClickCallback([this](const ScalePosition& note) { playNeckNote(note); });
    column->addWidget(diagram_);
    return box;
}

// --- actions ---

void ScaleFinderView::openSearchDialog() {
    // The menu is created on the first open and reused afterwards, so its two connections are made
    // only once.
    if (!menu_) {
        menu_ = new UniversalSelectionMenu(this, SelectionMode::ScaleFinder);
        connect(menu_, &UniversalSelectionMenu::selected, this,
                [this](const SelectionAnswer& answer) {
                    // Focus goes back to the opening button, and the page shows the new scale
                    // from the top.
                    searchButton_->setFocus(Qt::OtherFocusReason);
                    storeScaleSelection(frame_, answer.root, answer.name);
                    // Deferred to the event loop so the scroll happens after the new selection's
                    // redraw and layout have run.
                    QTimer::singleShot(0, this, [this] { showPageFromTop(searchButton_); });
                });
        connect(menu_, &UniversalSelectionMenu::useSharpsOverrideChanged, this,
                [this](bool useSharps) {
                    // The override is stored in the scale finder state, and the next request sends
                    // it back to the menu.
                    frame_.updateScaleFinder(
                        [&](ScaleFinderState& state) { state.useSharpsOverride = useSharps; });
                });
    }
    const ScaleFinderState& state = frame_.scaleFinderState;
    // The request is seeded from the current state so the dialog opens on the present root and
    // scale.
    SelectionRequest request;
    request.selectedRoot = state.selectedRoot;
    request.selectedType = state.selectedScale;
    request.categories = scaleSelectionCategories();
    request.useSharpsOverride = state.useSharpsOverride;
    menu_->open(request);
}

// Ignored while anything plays. prepareScalePlay can return nothing, and then nothing plays.
void ScaleFinderView::handlePlayScale(const std::string& scale) {
    if (player_->isPlaying()) return;
    const auto request = prepareScalePlay(frame_.scaleFinderState, scale);
    if (!request) return;
    player_->play(*request);
}

// The isPlaying check comes first so a click during playback neither plays nor changes the
// selection.
void ScaleFinderView::playListedScale(const std::string& scale) {
    if (player_->isPlaying()) return;
    chooseScale(frame_, scale);
    handlePlayScale(scale);
}

// Unlike scale playback, there is no isPlaying check here. The request is handed to playChordClick
// whenever one can be prepared.
void ScaleFinderView::playOverChord(const std::string& chordName) {
    const auto request = prepareChordClickPlay(frame_.scaleFinderState, chordName);
    if (!request) return;
    player_->playChordClick(*request);
}

void ScaleFinderView::playNeckNote(const ScalePosition& note) {
    // Ignored while playing, and for a position with no note name.
    if (player_->isPlaying() || note.noteName.empty()) return;
    player_->playNoteOnce(note.noteName);
}

void ScaleFinderView::stopPlayback() {
    player_->stop();
}

void ScaleFinderView::toggleControl(ControlKind kind, const std::string& id) {
    toggleScaleControl(frame_, kind, id);
}

void ScaleFinderView::togglePdf() {
    toggleScalePdf(frame_);
}

// --- drawing the record ---

void ScaleFinderView::onFrameChanged(FrameChange change) {
    switch (change) {
    case FrameChange::SelectedCopedent:
        // A fresh shared copy gets a new address, so refreshNeck sees a pointer different from the
        // diagram's and reloads it.
        currentCopedent_ = std::make_shared<const Copedent>(frame_.selectedCopedent);
        controls_->setCopedent(frame_.selectedCopedent);
        // Controls of the old copedent that the new one lacks are released (the record's notice
        // redraws them); the neck follows the new copedent.
        releaseControlsNotOnCopedent(frame_);
        // When the check reports a new neck, its own notice redraws it later. Otherwise the neck
        // is redrawn here.
        if (!neckWatch_.check(frame_)) refreshNeck();
        break;
    case FrameChange::ScaleFinderState:
        // A new neck comes back through its own notice.
        if (neckWatch_.check(frame_)) return;
        refreshAll();
        break;
    case FrameChange::ScaleExportList:
        // Only the PDF button depends on the export list.
        refreshPdfButton();
        break;
    default:
        break;
    }
}

// refreshPlaying calls refreshLines again, which is harmless because refreshLines only sets label
// text.
void ScaleFinderView::refreshAll() {
    refreshInfo();
    refreshLines();
    refreshSettings();
    refreshContext();
    refreshScaleList();
    refreshPdfButton();
    refreshPlaying();
    controls_->setEngaged(scaleFinderControls(frame_.scaleFinderState));
    const ScaleFinderState& state = frame_.scaleFinderState;
    harmony_->setChordVolume(state.chordVolume);
    harmony_->setIncludeSevenths(state.harmonyIncludeSevenths);
    harmony_->setShowRoman(state.harmonyShowRoman);
    // setScale is called only when root or scale actually differ from what the panel shows, so
    // other state changes do not reset it.
    if (harmony_->root().toStdString() != state.selectedRoot ||
        harmony_->scale().toStdString() != state.selectedScale)
        harmony_->setScale(fromStd(state.selectedRoot), fromStd(state.selectedScale));
    refreshNeck();
}

void ScaleFinderView::refreshInfo() {
    const ScaleFinderState& state = frame_.scaleFinderState;
    title_->setText("Selected Scale: " + scaleDisplayName(state.selectedRoot, state.selectedScale));
    // Without a description, both the heading and the text are hidden and the text is cleared.
    const auto description = findScaleDescription(state.selectedScale);
    descriptionHeading_->setVisible(description.has_value());
    description_->setVisible(description.has_value());
    description_->setText(description ? fromStd(*description) : QString());
    playButton_->setToolTip(
        fromStd(asciiToUnicode(playScaleTooltip(state.selectedRoot, state.selectedScale))));
}

void ScaleFinderView::refreshLines() {
    const ScaleFinderState& state = frame_.scaleFinderState;
    const ScaleLines lines =
        scaleLines(state.selectedRoot, state.selectedScale, state.intervalDisplayMode);
    // Playback highlights the sounding note's place in both lines.
    const int highlight = player_->highlightIndex();
    notesLine_->setText(lineRichText(lines.notes, highlight, NOTE_HIGHLIGHT));
    intervalsLine_->setText(lineRichText(lines.intervals, highlight, INTERVAL_HIGHLIGHT));
}

void ScaleFinderView::refreshSettings() {
    const ScaleFinderState& state = frame_.scaleFinderState;
    displayToggle_->setMode(fromStd(state.intervalDisplayMode));
    {
        // Each blocker lasts only for its braces. It stops setValue from emitting valueChanged,
        // which would store the value again and start another change notice.
        const QSignalBlocker block(speedSlider_);
        speedSlider_->setValue(speedToSliderPosition(state.scaleSpeed));
    }
    speedValue_->setText(fromStd(scaleSpeedText(state.scaleSpeed)));
    {
        const QSignalBlocker block(directionBox_);
        // findData returns -1 for an id not in the box. std::max turns that into the first option.
        directionBox_->setCurrentIndex(
            std::max(0, directionBox_->findData(fromStd(state.scaleDirection))));
    }
    {
        const QSignalBlocker block(scaleVolume_);
        scaleVolume_->setValue(volumeToSlider(state.scaleVolume));
    }
    scaleVolumeValue_->setText(fromStd(volumePercentText(state.scaleVolume)));
}

void ScaleFinderView::refreshContext() {
    const ScaleFinderState& state = frame_.scaleFinderState;
    contextBox_->setVisible(state.contextChord.has_value());
    // The rest is skipped while hidden, so these widgets keep their last texts until a chord
    // returns.
    if (!state.contextChord) return;
    contextHeading_->setText(fromStd(chordNameToUnicode(scaleOptionsHeading(*state.contextChord))));
    contextLine_->setText(fromStd(chordNameToUnicode(chordContextLine(*state.contextChord))));
    {
        const QSignalBlocker block(contextCheck_);
        contextCheck_->setChecked(state.chordContextEnabled);
    }
    contextVolumeRow_->setVisible(state.chordContextEnabled);
    {
        const QSignalBlocker block(contextVolume_);
        contextVolume_->setValue(volumeToSlider(state.chordVolume));
    }
    contextVolumeValue_->setText(fromStd(volumePercentText(state.chordVolume)));
}

// Rows are rebuilt only when the list's content differs from listedScales_. On other refreshes,
// only the checked radio and the tooltips change.
void ScaleFinderView::refreshScaleList() {
    const ScaleFinderState& state = frame_.scaleFinderState;
    listBox_->setVisible(state.filteredScales.has_value());
    if (!state.filteredScales) return;
    const std::vector<std::string>& scales = *state.filteredScales;
    listCount_->setText(fromStd(scaleCountLine(scales.size())));

    if (scales != listedScales_) {
        listedScales_ = scales;
        // Deferred deletion keeps a row alive if this refresh runs from inside one of its buttons'
        // click signals. Hiding it removes it from view at once.
        for (QWidget* row : listRows_) {
            row->hide();
            row->deleteLater();
        }
        listRows_.clear();
        radios_.clear();
        listPlayButtons_.clear();
        // One QButtonGroup under listHost_ is reused across rebuilds rather than a new one being
        // made each time.
        auto* group = listHost_->findChild<QButtonGroup*>();
        if (!group) group = new QButtonGroup(listHost_);
        for (const std::string& scale : scales) {
            auto* row = new QWidget(listHost_);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(6);
            auto* radio = new QRadioButton(fromStd(asciiToUnicode(scale)), row);
            radio->setFont(musicTextFont(radio->font()));
            radio->setProperty("scaleName", fromStd(scale));
            group->addButton(radio);
            line->addWidget(radio, 1);
            connect(radio, &QRadioButton::clicked, this,
                    [this, scale] { chooseScale(frame_, scale); });
            auto* play = new QPushButton(QStringLiteral("Play"), row);
            play->setProperty("scaleName", fromStd(scale));
            play->setCursor(Qt::PointingHandCursor);
            play->setStyleSheet(
                "QPushButton { background: #ede9fe; color: #5b21b6; border: 1px solid #c4b5fd;"
                " border-radius: 4px; padding: 2px 8px; font-size: 12px; }"
                "QPushButton:disabled { color: #a1a1aa; background: #f4f4f5; }");
            line->addWidget(play);
            connect(play, &QPushButton::clicked, this, [this, scale] { playListedScale(scale); });
            listRows_.push_back(row);
            radios_.push_back(radio);
            listPlayButtons_.push_back(play);
        }
        // Zero is never a real column count, so layoutScaleList cannot take its early return and
        // always places the new rows.
        listColumns_ = 0;
        layoutScaleList();
    }
    // A scale chosen outside the list leaves no radio on: an exclusive group would refuse to
    // clear the last one.
    auto* group = radios_.isEmpty() ? nullptr : radios_.front()->group();
    if (group) group->setExclusive(false);
    // radios_, listPlayButtons_ and listedScales_ share indices because the same loop filled all
    // three.
    for (qsizetype i = 0; i < radios_.size(); ++i) {
        const std::string scale = listedScales_[std::size_t(i)];
        radios_[i]->setChecked(scale == state.selectedScale);
        listPlayButtons_[i]->setToolTip(
            fromStd(asciiToUnicode(playScaleTooltip(state.selectedRoot, scale))));
    }
    if (group) group->setExclusive(true);
}

// For example, a width of 900 gives 2 columns, 1100 gives 4, and 699 gives 1.
int ScaleFinderView::listColumns() const {
    const int w = width();
    return w >= FOUR_COLUMN_WIDTH ? 4 : (w >= TWO_COLUMN_WIDTH ? 2 : 1);
}

// Does nothing if the column count is unchanged. takeAt removes only layout items, so the row
// widgets stay alive under listHost_ and are re-added in row-major order.
void ScaleFinderView::layoutScaleList() {
    const int columns = listColumns();
    if (columns == listColumns_) return;
    listColumns_ = columns;
    while (QLayoutItem* item = listGrid_->takeAt(0))
        delete item;
    // All four possible columns are reset, so stretch left over from a wider layout is cleared.
    for (int c = 0; c < 4; ++c)
        listGrid_->setColumnStretch(c, c < columns ? 1 : 0);
    for (qsizetype i = 0; i < listRows_.size(); ++i)
        listGrid_->addWidget(listRows_[i], int(i) / columns, int(i) % columns);
    // As tall as the rows, up to 400 px; beyond that the list scrolls.
    listHost_->adjustSize();
    const int content = listGrid_->sizeHint().height();
    // For example, content of 250 px gives a height of 254, and content of 600 px is capped at
    // 400.
    listScroll_->setFixedHeight(std::min(SCALE_LIST_MAX_HEIGHT, content + 4));
}

void ScaleFinderView::refreshPdfButton() {
    const ScaleFinderState& state = frame_.scaleFinderState;
    const ScalePdfButton button =
        scalePdfButtonState(frame_.scaleExportList, state.selectedRoot, state.selectedScale);
    pdfButton_->setText(fromStd(button.text));
    pdfButton_->setEnabled(button.enabled);
    pdfButton_->setStyleSheet(filledButtonStyle(button.removes ? RED : PURPLE));
}

void ScaleFinderView::refreshPlaying() {
    const bool playing = player_->isPlaying();
    // The page's Play button and every list Play button are disabled together while anything
    // plays.
    playButton_->setEnabled(!playing);
    for (QPushButton* play : listPlayButtons_)
        play->setEnabled(!playing);
    refreshLines();
}

void ScaleFinderView::refreshNeck() {
    const ScaleFinderState& state = frame_.scaleFinderState;
    // Both setters run only on a real difference: the copedent by pointer identity, the notes by
    // value.
    if (diagram_->copedent() != currentCopedent_.get()) diagram_->setCopedent(currentCopedent_);
    diagram_->setIntervalDisplayMode(state.intervalDisplayMode);
    diagram_->setContext("scale", state.selectedScale);
    if (diagram_->notes() != state.notesOnFretboard) diagram_->setNotes(state.notesOnFretboard);
}

void ScaleFinderView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The list is relaid only when the width crosses a column threshold and rows exist. Empty
    // lists are laid out on their next rebuild.
    if (listColumns() != listColumns_ && !listRows_.isEmpty()) layoutScaleList();
}

} // namespace quendel::app
