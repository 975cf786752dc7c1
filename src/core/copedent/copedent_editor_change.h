#pragma once

#include "core/copedent/copedent_editor.h"

#include <string>

namespace quendel {

// One step of the copedent editor's undo history, named after what the player did.
struct EditorChange {
    // "Add String", "Change P1 on String 3", …; empty when nothing but the page moved.
    std::string name;
    // A text typed into one field: the keystrokes that follow each other make one step.
    bool typing = false;
};

// Whether the two editor records hold the same copedent (the page shown does not count).
bool sameEditorRecord(const CopedentEditor& a, const CopedentEditor& b);

// Names the change from `before` to `after`. When several things changed (a page accepted and
// its splits detected), the first in the editor's own order names it.
EditorChange describeEditorChange(const CopedentEditor& before, const CopedentEditor& after);

} // namespace quendel
