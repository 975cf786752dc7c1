#pragma once

#include "core/copedent/copedent.h"
#include "core/engine/voicing.h"
#include "core/pdf/tab_preview_model.h"

#include <QFrame>

#include <map>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace quendel::app {

struct TabPreviewOptions {
    std::vector<int> maskedStrings; // the Voice Leader's hidden strings
    std::string noteDisplayMode = "none";
    bool useSymbols = false;
    bool playButtons = false; // the chord list's "Arp" and "Pluck" in the head
};

// A chord as a small tablature card: its name and controls, then one row per string with the
// string's id and open note, the fret and controls of a played string and, in the note display
// modes, its note and interval, and the id again.
class TabPreview : public QFrame {
    Q_OBJECT
public:
    TabPreview(const Voicing& voicing, const Copedent& copedent, const TabPreviewOptions& options,
               QWidget* parent = nullptr);

    const TabPreviewModel& model() const { return model_; }
    QLabel* nameLabel() const { return name_; }
    QLabel* captionLabel() const { return caption_; }
    // The middle column of a string's row; null for an unknown string.
    QLabel* entryLabel(int stringId) const;
    QPushButton* arpButton() const { return arp_; }
    QPushButton* pluckButton() const { return pluck_; }

private:
    TabPreviewModel model_;
    QLabel* name_ = nullptr;
    QLabel* caption_ = nullptr;
    std::map<int, QLabel*> entries_;
    QPushButton* arp_ = nullptr;
    QPushButton* pluck_ = nullptr;
};

// Text with music symbols as an HTML fragment, escaped.
QString musicHtml(const std::string& asciiText);

// The "Arp" and "Pluck" buttons of the export lists.
QPushButton* makeArpButton(QWidget* parent);
QPushButton* makePluckButton(QWidget* parent);

} // namespace quendel::app
