// quendel-cli chart and scale-chart: the chord chart of every voicing the search finds, and the
// chart of a scale over the neck, written as PDFs.
#include "chord_argument.h"
#include "command_registry.h"
#include "copedent_argument.h"

#include "app/host/platform.h"
#include "app/pdf/pdf_generator.h"
#include "core/engine/scale_search.h"
#include "core/engine/voicing_search.h"
#include "core/pdf/chart_layout.h"
#include "core/pdf/export_options.h"
#include "core/scalefinder/scale_finder.h"
#include "core/theory/catalogue.h"
#include "core/util/text.h"

#include <QGuiApplication>

#include <algorithm>
#include <iostream>
#include <memory>

namespace quendel::cli {
namespace {

// The chart is drawn without a window: the off-screen platform needs no display.
class OffscreenApplication {
public:
    // The handler is installed before any Qt object exists, so start-up messages already pass
    // through it; only critical and fatal messages reach standard error.
    OffscreenApplication() {
        // Errors are one line: the platform's start-up notes (a missing runtime folder and the
        // like) are not the user's concern.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::cerr << text.toStdString() << "\n";
        });
        // An existing application is reused. Only a new one is forced onto the offscreen platform,
        // through the environment, which Qt reads at construction.
        if (!QGuiApplication::instance()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            app_ = std::make_unique<QGuiApplication>(argc_, argv_);
        }
    }

private:
    // argc_, name_ and argv_ are declared before app_, so they are destroyed after it;
    // QGuiApplication relies on argc and argv staying valid for its whole life.
    int argc_ = 1;
    char name_[12] = "quendel-cli";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

// The display mode the --display word names for the format, refused when the format has none.
std::string displayOption(const Options& options, const std::string& format) {
    // Without --display the word is 'none', and displayModeForWord is asked about it like any
    // other word.
    const std::string word = options.valueOr("display", "none");
    if (auto mode = displayModeForWord(format, word)) return *mode;
    throw UsageError{format == "tablature" ? "--display must be none, notes, intervals or symbols"
                                           : "--display must be none, intervals or symbols"};
}

void writePdf(const std::string& out, const QByteArray& pdf) {
    QString error;
    // The target is replaced only as a whole file, and the writer's error text is passed on in the
    // usage error.
    if (!app::writeFileAtomically(QString::fromStdString(out), pdf, &error))
        throw UsageError{"cannot write '" + out + "': " + error.toStdString()};
}

std::string pagesText(std::size_t pages) {
    return counted(static_cast<long long>(pages), "page", "pages") + "\n";
}

int runChart(const Args& args) {
    if (printedHelp(args, "chart")) return 0;
    Options options(
        args, {"copedent", "root", "type", "per-fret", "format", "display", "title", "out"}, {});
    const std::string out = outputFile(options);
    const Copedent copedent = loadCopedentArgument(options.value("copedent"));
    const std::string root = checkRootName(options.value("root"));
    const ChordArgument chord = chordArgument(options);
    // Up to 5 voicings per fret are allowed here, against 1 to 3 in arrange.
    const int perFret = parseInt("per-fret", options.valueOr("per-fret", "1"), 1, 5);
    const std::string format = options.valueOr("format", "diagram");
    if (format != "diagram" && format != "tablature")
        throw UsageError{"--format must be diagram or tablature"};
    const std::string display = displayOption(options, format);
    const std::string title = options.valueOr("title", "");
    // The length is counted in QString UTF-16 units rather than bytes, so non-ASCII titles are
    // measured by their characters.
    if (QString::fromStdString(title).size() > static_cast<qsizetype>(PDF_TITLE_MAX_LENGTH))
        throw UsageError{"--title is longer than " + std::to_string(PDF_TITLE_MAX_LENGTH) +
                         " characters"};

    const std::string chordName = root + " " + chord.typeName;
    ChordChartRequest request;
    // The root is searched at octave 4, so 'C#' becomes 'C#4'.
    request.voicings = findChordVoicings(copedent, root + "4", chord.intervals, perFret);
    if (request.voicings.empty())
        throw UsageError{"the copedent has no voicing of " + chordName + " that sounds every tone"};
    // One shared copy of the copedent serves every voicing instead of one copy each.
    const auto shared = std::make_shared<const Copedent>(copedent);
    // Each voicing is labelled with the full chord name and chord type and linked to the copedent
    // before the PDF draws it.
    for (Voicing& v : request.voicings) {
        v.chordName = chordName;
        v.selectedChordType = chord.typeName;
        v.selectedCopedent = shared;
    }
    request.copedent = copedent;
    request.format = format;
    request.headerText = title;
    request.noteDisplayMode = display;

    // The application is created only after every argument check has passed, right before drawing,
    // and lives until the function returns.
    OffscreenApplication app;
    writePdf(out, app::buildChordChartPdf(request));

    // The report recomputes the page count from the per-page capacity of the format. With six
    // diagrams a page, for example, 13 voicings make 3 pages; for tablature the capacity depends
    // on the display mode.
    const std::size_t perPage = format == "tablature"
                                    ? static_cast<std::size_t>(chordsPerTablaturePage(display))
                                    : static_cast<std::size_t>(DIAGRAMS_PER_PAGE);
    const std::size_t pages = paginate(request.voicings.size(), perPage).size();
    std::cout << out << ": "
              << counted(static_cast<long long>(request.voicings.size()), "chord", "chords") << ", "
              << pagesText(pages);
    return 0;
}

int runScaleChart(const Args& args) {
    if (printedHelp(args, "scale-chart")) return 0;
    Options options(
        args, {"copedent", "root", "scale", "pedals", "levers", "mechanisms", "display", "out"},
        {});
    const std::string out = outputFile(options);
    const Copedent copedent = loadCopedentArgument(options.value("copedent"));
    ScaleFinderState state;
    // Root and scale are checked before the search, so a bad name fails as a usage error instead
    // of producing an empty chart.
    state.selectedRoot = checkRootName(options.value("root"));
    state.selectedScale = options.value("scale");
    if (!findScale(state.selectedScale))
        throw UsageError{"unknown scale '" + state.selectedScale + "'"};
    // Controls are checked against the copedent and for being playable together before they enter
    // the state.
    const ControlArguments controls =
        checkControlArguments(copedent, options.valueOr("pedals", ""),
                              options.valueOr("levers", ""), options.valueOr("mechanisms", ""));
    state.activePedals = controls.pedals;
    state.activeLevers = controls.levers;
    state.activeMechanisms = controls.mecs;
    // The scale positions are computed with the controls engaged and kept in state;
    // makeScaleExportItem builds the chart item from that state.
    state.notesOnFretboard = findScaleOnFretboard(copedent, state.selectedRoot, state.selectedScale,
                                                  controls.pedals, controls.levers, controls.mecs);

    ScaleChartRequest request;
    request.items.push_back(makeScaleExportItem(state, copedent));
    // The scale chart uses the diagram display words, so --display notes is refused here.
    request.displayMode = displayOption(options, "diagram");

    OffscreenApplication app;
    writePdf(out, app::buildScaleChartPdf(request));
    // The report always names one page for a scale chart.
    std::cout << out << ": " << state.selectedRoot << " " << state.selectedScale << ", "
              << pagesText(1);
    return 0;
}

// Registered through this bool's initialiser during static initialisation, as is scale-chart
// below.
const bool registered = registerCommand(
    {"chart",
     "chart --copedent <id|file.cop> --root <note name> --type \"<chord type>\" [--per-fret N] "
     "[--format diagram|tablature] [--display none|notes|intervals|symbols] [--title T] "
     "--out <file.pdf>",
     "prints every voicing of a chord (the best N per fret, 1-5) as a PDF chord chart",
     "      --copedent is a built-in id (see 'quendel-cli copedents') or a .cop file.\n"
     "      --format diagram (the default) draws six result cards to an A4 page; tablature\n"
     "      four staves of eight chords. --title (at most 70 characters) heads every page.\n"
     "      --display none (the default), intervals or symbols labels the notes as the export\n"
     "      dialog does; tablature also takes notes (note names under the staff).",
     runChart});

const bool scaleChartRegistered = registerCommand(
    {"scale-chart",
     "scale-chart --copedent <id|file.cop> --root <note name> --scale \"<scale name>\" "
     "[--pedals P1,P2] [--levers LKL,RKR] [--mechanisms M1] [--display none|intervals|symbols] "
     "--out <file.pdf>",
     "prints the scale over the neck, with the controls engaged, as a PDF scale chart",
     "      --copedent is a built-in id (see 'quendel-cli copedents') or a .cop file; the\n"
     "      controls must belong to it and be playable together.",
     runScaleChart});

} // namespace
} // namespace quendel::cli
