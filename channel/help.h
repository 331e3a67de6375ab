// The text of channel --help; the values of options p and b named by the
// table of values (channel/inputs.h).
#pragma once

#include "channel/inputs.h"

// Assembles the help message at compile time, alternating fixed prose with wording drawn from the
// input table for options p and b, so those two entries follow the table's rows. The result is
// kept in a constant, and main passes a pointer to its bytes to the command-line reader before the
// console is opened.
consteval BuiltText<1200> channel_help_text() {
    BuiltText<1200> t;
    t.add(
        "Usage: channel [--help | --version]\n"
        "\n"
        "Designs the normal cross-section of a regulated river channel, holding the\n"
        "parameter Akl constant.  The program talks Polish on its terminal (/dev/tty,\n"
        "80 x 25) and takes every value from the keyboard: first the name of the\n"
        "report file (at most 8 characters; empty: the report goes to standard\n"
        "output), then menu options by their letter and Enter:\n"
        "  p  ");
    add_input_words(t, CHANNEL_INPUT, 'p');
    t.add(
        "\n"
        "  d  student's name and the main data; a data section in the report\n"
        "  b  ");
    // Only the Bp row has option b; the next literal opens with a comma because it continues this
    // same help line.
    add_input_words(t, CHANNEL_INPUT, 'b');
    t.add(
        ", where the width iteration starts\n"
        "  o  computation; the results on the screen and in the report\n"
        "  i  info\n"
        "  k  end\n"
        "Numbers are written with a full stop (1.5).  The report is code page 852\n"
        "with CR LF line ends; read it with\n"
        "  iconv -f CP852 -t UTF-8 REPORT | tr -d '\\r'\n"
        "\n"
        "  --help     this text\n"
        "  --version  the name and version\n"
        "\n"
        "Exit status: 0 after option k, 255 after Ctrl-C, 2 for a bad command line;\n"
        "on a failure the code of its \"Runtime error\" message (man channel).\n");
    return t;
}

inline constexpr BuiltText<1200> CHANNEL_HELP_TEXT = channel_help_text();
// Points into the named constant, since a constexpr pointer cannot refer to a temporary's bytes.
inline constexpr const char* CHANNEL_HELP = CHANNEL_HELP_TEXT.bytes;
