// The teacher's pages of the key: the key tables on A4 (key.pdf) and one
// handout per student (handouts.pdf), as sheets of plot-report's drawing
// model, which its renderer puts on paper.
#pragma once

#include <string>
#include <vector>

#include "kit/kit.h"
#include "plot/drafting.h"
#include "plot/sheet.h"

// The rows of key-channel.csv and key-bend.csv, header first; the headings
// of key.pdf (Polish, with the units); for each row the mark of an exercise
// that does not compute (empty for one that does), whose row holds the row
// number, the name and the mark in the key CSVs' words.
struct KeyTables {
    std::vector<std::string> channel_header, bend_header;
    std::vector<std::string> channel_labels, bend_labels;
    std::vector<std::vector<std::string>> channel_rows, bend_rows;
    std::vector<std::string> channel_notes, bend_notes;
};

std::vector<Sheet> key_pages(const KeyTables& tables, const std::string& title);
// marks: for each student, what of their exercises does not compute (empty
// when all do), said on their page.
std::vector<Sheet> handout_pages(const ClassList& list, const std::string& title,
                                 const std::vector<std::string>& marks = {});

// The width of a text on the page (mm) in the renderer's face, DejaVu Sans,
// at least what it takes: the layout of the pages keeps every text within
// the paper by it.
double text_width(const std::string& utf8, double size, bool bold);
