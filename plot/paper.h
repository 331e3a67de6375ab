// The paper of a drawing: the smallest ISO A size that holds it, or a page
// of its own up to the largest page.
#pragma once

#include <cmath>
#include <string>

// A page size with the name of the paper.
struct Paper {
    std::string name;
    double width = 0, height = 0;  // mm
};

// The smallest paper of A4, A3, A2, A1, A0, in landscape or in portrait,
// on which fits(width, height) holds; landscape first at each size.  When
// none serves, a page of its own, the given size rounded up to whole
// centimetres; it fits by its construction.  width and height are the
// least size of the content and fits decides about the rest.
template <typename Fits>
Paper choose_paper(double width, double height, Fits fits) {
    static const Paper SIZES[] = {
        {"A4", 297, 210}, {"A3", 420, 297}, {"A2", 594, 420}, {"A1", 841, 594}, {"A0", 1189, 841}};
    for (const Paper& p : SIZES) {
        if (fits(p.width, p.height)) return p;
        if (fits(p.height, p.width)) return {p.name, p.height, p.width};
    }
    auto whole_cm = [](double mm) { return 10.0 * (std::floor(mm / 10.0) + 1); };
    return {"", whole_cm(width), whole_cm(height)};
}

// The largest page of a drawing, in mm on either side (200 inches, the page
// limit of PDF readers).
inline constexpr double LARGEST_PAGE = 5080;
