/*
 * Each helper goes through runPdfTool, which writes the bytes to a temporary file, runs the named
 * tool on it and returns its standard output. pdfPageCount parses pdfinfo's output, pdfWords
 * parses pdftotext's -bbox HTML into PdfWord records, and wordsOn filters those records. A failed
 * run shows up as empty output, giving a page count of -1 or no words.
 */
#pragma once

// Reads chart documents back with poppler's command-line tools, as a user's PDF viewer would.

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QVector>

namespace quendel::app::testing {

struct PdfWord {
    int page = 0; // 0-based
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

// Runs a tool on the document and answers its standard output.
inline QString runPdfTool(const QString& tool, QStringList arguments, const QByteArray& pdf) {
    // The temporary file is removed when it goes out of scope, after the tool has finished.
    QTemporaryFile file;
    file.setFileTemplate(QStringLiteral("chart-XXXXXX.pdf"));
    if (!file.open()) return {};
    file.write(pdf);
    file.flush();
    arguments << file.fileName();
    // pdftotext takes an output path after the input; "-" sends the result to standard output.
    if (tool == QLatin1String("pdftotext")) arguments << QStringLiteral("-");
    QProcess process;
    process.start(tool, arguments);
    // Waits up to 30 seconds. On a timeout or a missing tool, only what was already read is
    // returned, possibly nothing.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int pdfPageCount(const QByteArray& pdf) {
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                           .match(runPdfTool(QStringLiteral("pdfinfo"), {}, pdf));
    // -1 when the output has no "Pages:" line.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Every word with its box in points, top left origin.
inline QVector<PdfWord> pdfWords(const QByteArray& pdf) {
    const QString html = runPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox")}, pdf);
    QVector<PdfWord> words;
    // Piece 0 is the text before the first page, so piece p holds page p - 1.
    const QStringList pages = html.split(QStringLiteral("<page "));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"
        "([^<]*)</word>"));
    for (int p = 1; p < pages.size(); ++p) {
        auto it = word.globalMatch(pages[p]);
        while (it.hasNext()) {
            const auto m = it.next();
            QString text = m.captured(5);
            // Undoes the HTML entities &amp;, &lt;, &gt; and &quot; in the word text.
            text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
            words.push_back({p - 1, m.captured(1).toDouble(), m.captured(2).toDouble(),
                             m.captured(3).toDouble(), m.captured(4).toDouble(), text});
        }
    }
    return words;
}

inline QVector<PdfWord> wordsOn(const QVector<PdfWord>& words, int page, const QString& text) {
    QVector<PdfWord> out;
    for (const PdfWord& w : words)
        if (w.page == page && w.text == text) out.push_back(w);
    return out;
}

// The plain text of a page (1-based), in reading order.
inline QString pdfPageText(const QByteArray& pdf, int page) {
    // -f and -l limit the output to that one page; -layout keeps the words in their physical
    // positions.
    return runPdfTool(QStringLiteral("pdftotext"),
                      {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                       QString::number(page), QStringLiteral("-layout")},
                      pdf);
}

} // namespace quendel::app::testing
