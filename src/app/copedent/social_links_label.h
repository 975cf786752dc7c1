#pragma once

#include <QLabel>
#include <QString>

#include <string>

namespace quendel::app {

// Rich text for a social-media text: everything is escaped, only the web addresses found in it
// become links (to http or https addresses), and handles are drawn blue without a link.
QString socialLinksHtml(const std::string& text);

// A label showing a social-media text whose links open in the system's browser.
class SocialLinksLabel : public QLabel {
    Q_OBJECT
public:
    explicit SocialLinksLabel(const std::string& text, QWidget* parent = nullptr);
};

} // namespace quendel::app
