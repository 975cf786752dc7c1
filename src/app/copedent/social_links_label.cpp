/*
 * Builds the rich text for a social-media text and a label that shows it. Its links open through
 * Platform rather than through Qt.
 */
#include "app/copedent/social_links_label.h"

#include "app/host/platform.h"
#include "core/copedent/social_links.h"

#include <QUrl>

namespace quendel::app {

namespace {

// Escapes first and turns newlines into <br> afterwards, so the inserted breaks are the only
// markup.
QString escapedWithBreaks(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped().replace('\n', "<br>");
}

} // namespace

QString socialLinksHtml(const std::string& text) {
    QString html;
    for (const auto& piece : splitSocialLinks(text)) {
        switch (piece.kind) {
        case SocialPiece::Kind::Text:
            html += escapedWithBreaks(piece.text);
            break;
        case SocialPiece::Kind::Handle:
            html += "<span style=\"color:#2563eb;\">" + escapedWithBreaks(piece.text) + "</span>";
            break;
        case SocialPiece::Kind::Link: {
            const QUrl url(QString::fromStdString(piece.url));
            // QUrl percent-encodes the address, which is then HTML-escaped to sit inside the href
            // quotes; the visible text is the piece's own text.
            html += "<a style=\"color:#2563eb;\" href=\"" +
                    QString::fromUtf8(url.toEncoded()).toHtmlEscaped() + "\">" +
                    escapedWithBreaks(piece.text) + "</a>";
            break;
        }
        }
    }
    return html;
}

SocialLinksLabel::SocialLinksLabel(const std::string& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setText(socialLinksHtml(text));
    setWordWrap(true);
    // Qt is told not to open links itself. linkActivated opens http and https links through
    // Platform and ignores any other scheme.
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(this, &QLabel::linkActivated, this, [](const QString& link) {
        const QUrl url(link);
        if (url.scheme() == "http" || url.scheme() == "https") Platform::instance().openUrl(url);
    });
}

} // namespace quendel::app
