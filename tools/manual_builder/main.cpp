// Writes the user manual: Markdown in, an A4 PDF out, laid out by Qt's text engine.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// The star that marks favourites ("⭐ Manage Favorites"). The fonts a PDF can embed have no
// printable form of the emoji, so it is drawn: a gold five-pointed star as tall as a capital.
class StarObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    // Object type stored in each replacement character's format; the layout looks it up to find
    // this handler, and offsetting from UserObject keeps it apart from Qt's own object types.
    static constexpr int TYPE = QTextFormat::UserObject + 1;

    // The size follows the surrounding text's font: height is 1.2 times its cap height and width
    // 1.1 times that, so a cap height of 10 gives a 13.2 by 12 box.
    QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat& format) override {
        const QPaintDevice* device =
            document->documentLayout() ? document->documentLayout()->paintDevice() : nullptr;
        const QFontMetricsF metrics(format.toCharFormat().font(),
                                    const_cast<QPaintDevice*>(device));
        const qreal height = metrics.capHeight() * 1.2;
        return {height * 1.1, height};
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat&) override {
        // The star fits the smaller side: a 13.2 by 12 box gives outer radius 6 and inner 2.7.
        const qreal outer = std::min(rect.width(), rect.height()) / 2;
        const qreal inner = outer * 0.45;
        // The centre sits 1.05 radii below the top, so the upper point nearly touches the box top
        // (6.3 down for radius 6).
        const QPointF centre(rect.center().x(), rect.top() + outer * 1.05);
        QPainterPath star;
        // Ten vertices alternate outer (even i) and inner (odd i) radius, 36 degrees apart,
        // starting straight up at -90 degrees.
        for (int i = 0; i < 10; ++i) {
            const qreal radius = i % 2 == 0 ? outer : inner;
            const qreal angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            const QPointF point(centre.x() + radius * std::cos(angle),
                                centre.y() + radius * std::sin(angle));
            if (i == 0)
                star.moveTo(point);
            else
                star.lineTo(point);
        }
        star.closeSubpath();
        // Saving and restoring keeps the antialiasing, pen and brush from carrying over into later
        // painting.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        // The outline width scales with the star (0.72 for radius 6), and round joins soften the
        // points.
        painter->setPen(QPen(QColor(0xb4, 0x53, 0x09), outer * 0.12, Qt::SolidLine, Qt::RoundCap,
                             Qt::RoundJoin));
        painter->setBrush(QColor(0xf5, 0x9e, 0x0b));
        painter->drawPath(star);
        painter->restore();
    }
};

// Puts the drawn star in place of every "⭐" (and the emoji selector that may follow it).
void replaceStars(QTextDocument& document) {
    const QString emoji = QString::fromUtf8("\u2B50");
    // Each search continues from the previous cursor, and the inserted object character is not the
    // emoji, so it is never matched again.
    for (QTextCursor at = document.find(emoji); !at.isNull(); at = document.find(emoji, at)) {
        QTextCharFormat format = at.charFormat();
        format.setObjectType(StarObject::TYPE);
        // Inserting over the found selection replaces the emoji while keeping its character
        // format, so the star is sized to the surrounding font.
        at.insertText(QString(QChar::ObjectReplacementCharacter), format);
        QTextCursor next = at;
        next.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        if (next.selectedText() == QString(QChar(0xFE0F))) next.removeSelectedText();
    }
}

} // namespace

int main(int argc, char** argv) {
    // Defaulting to the offscreen platform lets the builder run without a display; an existing
    // setting is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: quendel_manual_builder <manual.md> <out.pdf>\n");
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QTextDocument document;
    document.setDefaultFont(QFont("DejaVu Sans", 10));
    document.setDefaultStyleSheet("h1 { color: #1d4ed8; } h2 { color: #1e3a8a; }");
    document.setMarkdown(QString::fromUtf8(source.readAll()));
    StarObject star;
    // The handler has to be registered before printing lays the document out; the star lives until
    // main returns.
    document.documentLayout()->registerHandler(StarObject::TYPE, &star);
    replaceStars(document);

    QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
    writer.setTitle("Quendel User Manual");
    writer.setCreator("Quendel");
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    writer.setResolution(300);
    document.print(&writer);
    return 0;
}

#include "main.moc"
