// The plain items of a worked solution, alike in channel's and bend's: a
// heading and a paragraph of text.
#pragma once

#include <string>
#include <utility>

#include "solution/solution.h"

inline SolutionItem heading(std::string text) {
    SolutionItem item;
    item.kind = ItemKind::heading;
    item.text = std::move(text);
    return item;
}

inline SolutionItem paragraph(std::string text) {
    SolutionItem item;
    item.kind = ItemKind::text;
    item.text = std::move(text);
    return item;
}
