// SPDX-License-Identifier: MIT
// The teacher's pages of the key: the key tables on A4 (key.pdf) and one
// handout per student (handouts.pdf), as sheets of plot-report's drawing
// model, which its renderer puts on paper.
#pragma once

#include <string>
#include <vector>

#include "kit/kit.h"
#include "plot/drafting.h"
#include "plot/sheet.h"

// The rows of key-channel.csv and key-bend.csv, header first.
struct KeyTables {
    std::vector<std::string> channel_header, bend_header;
    std::vector<std::vector<std::string>> channel_rows, bend_rows;
};

std::vector<Sheet> key_pages(const KeyTables& tables, const std::string& title);
std::vector<Sheet> handout_pages(const ClassList& list, const std::string& title);
