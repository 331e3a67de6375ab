// The teacher's pages of the key: the key tables on A4 (key.pdf) and one
// handout per student (handouts.pdf), as sheets of plot-report's drawing
// model, which its renderer puts on paper.
#pragma once

#include <string>
#include <vector>

#include "kit/kit.h"
#include "messages/messages.h"
#include "plot/drafting.h"
#include "plot/sheet.h"

// The rows of key-channel.csv and key-bend.csv, header first; the headings
// of key.pdf (in the language of the messages, with the units); for each row the mark of an exercise
// that does not compute (empty for one that does), whose row holds the row
// number, the name and the mark in the key CSVs' words.
struct KeyTables {
    std::vector<std::string> channel_header, bend_header;
    std::vector<std::string> channel_labels, bend_labels;
    std::vector<std::vector<std::string>> channel_rows, bend_rows;
    std::vector<std::string> channel_notes, bend_notes;
};

// The words of a page: in a named language's catalogue (the handouts', in
// the class's language), or in the language of the messages (key.pdf's).
struct Language {
    const char* name = nullptr;  // "pl", "en"; nullptr: the language of the messages
    const char* operator()(const char* msgid) const {
        return name ? tr_in(name, msgid) : tr(msgid);
    }
};

// key.pdf, in the language of the messages.
std::vector<Sheet> key_pages(const KeyTables& tables, const std::string& title);
// marks: for each student, what of their exercises does not compute (empty
// when all do), said on their page.  words: the class's language.
std::vector<Sheet> handout_pages(const ClassList& list, const std::string& title,
                                 const std::vector<std::string>& marks = {},
                                 const Language& words = {"pl"});

// The width of a text on the page (mm) in the renderer's face, DejaVu Sans,
// at least what it takes: the layout of the pages keeps every text within
// the paper by it.
double text_width(const std::string& utf8, double size, bool bold);
