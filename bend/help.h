// The text of bend --help; the values of options d and c named by the
// table of values (bend/inputs.h).
#pragma once

#include "bend/inputs.h"

// Builds the help page at compile time by joining fixed prose with wording drawn from BEND_INPUT,
// so the lines for options d and c follow the input table. The finished text is kept as a
// constant, whose characters main hands to read_command_line.
consteval BuiltText<1200> bend_help_text() {
    BuiltText<1200> t;
    t.add(
        "Usage: bend [--help | --version]\n"
        "\n"
        "Lays out a river bend along a cosine curve by the automatic method.  The\n"
        "program talks Polish on its terminal (/dev/tty, 80 x 25) and takes every\n"
        "value from the keyboard: first the name of the report (at most 8\n"
        "characters; NAME gives the file c:NAME.txt), then menu options by their\n"
        "letter and Enter:\n"
        "  d  ");
    // The pieces join directly: the literal before ends after the option letter and the one after
    // starts with a semicolon.
    add_input_words(t, BEND_INPUT, 'd');
    t.add(
        "; the scale 1:2000, the quarter\n"
        "     length sm and the maximum angle fm, all in the report\n"
        "  c  numbers of angle steps ");
    add_input_names(t, BEND_INPUT, 'c', ", ");
    // The doubled backslash leaves \r in the shown tr command instead of a carriage return.
    t.add(
        " in the three zones of the bend\n"
        "  o  computation: angle, radius, distance, coordinates in metres and\n"
        "     drawing coordinates in centimetres at the end of every step\n"
        "  i  info\n"
        "  k  end\n"
        "Numbers are written with a full stop (1.5).  The report is code page 852\n"
        "with CR LF line ends; read it with\n"
        "  iconv -f CP852 -t UTF-8 c:NAME.txt | tr -d '\\r'\n"
        "\n"
        "  --help     this text\n"
        "  --version  the name and version\n"
        "\n"
        "Exit status: 0 after option k, 255 after Ctrl-C, 2 for a bad command line;\n"
        "on a failure the code of its \"Runtime error\" message (man bend).\n");
    return t;
}

// This named object must exist because BEND_HELP points into it; its size must match the
// function's.
inline constexpr BuiltText<1200> BEND_HELP_TEXT = bend_help_text();
inline constexpr const char* BEND_HELP = BEND_HELP_TEXT.bytes;
