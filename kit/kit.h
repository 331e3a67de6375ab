// class-kit, the teacher's kit: the exercises of a class of students worked
// out with the programs' own computation and report writers, and the
// reports the students hand in checked against them.
//
// The core is bytes in, bytes out: the class file, the names, the handed-in
// reports come in as text, the key's files and the verdicts go out as text
// and as drawing sheets.  It opens no file and no terminal; the command line
// (kit/main.cpp) reads and writes the files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bend/inputs.h"
#include "channel/channel.h"
#include "channel/inputs.h"
#include "messages/messages.h"
#include "plot/sheet.h"
#include "report_format/report_lines.h"

// The data columns of a class file are the programs' values, named and in
// the units in which they are typed (I in per mille, d1 in mm), in the order
// of their tables (channel/inputs.h, bend/inputs.h).  The first
// CHANNEL_REQUIRED of channel and BEND_REQUIRED of bend make an exercise; the
// rest may stay empty (the programs' defaults).

// How a class file was saved, and so how every CSV the kit writes for it is written.
struct CsvStyle {
    char separator = ',';        // ',', ';' or '\t'
    bool decimal_comma = false;  // numbers written with ',' (only with ';' or '\t')
    bool bom = false;            // UTF-8 with a byte-order mark
};

// One line of CSV in the style, CR LF at its end: the cells marked numeric
// that are plain numbers written as numbers (a decimal comma where the style
// has it), those that only the programs read as numbers (".e5", "$FF") as
// they are, every other cell as text, with a leading
// apostrophe when it begins with =, +, -, @, a tab or CR (so that a
// spreadsheet never takes it for a formula) and is no plain number (-7 runs
// nothing and stays as it is), quoted by RFC 4180 where it holds the
// separator, a quote or a line end (or begins or ends with a space).
std::string csv_row(const CsvStyle& style, const std::vector<std::string>& cells,
                    const std::vector<bool>& numeric);
// What a CSV file in the style begins with: the byte-order mark, if any.
std::string csv_head(const CsvStyle& style);

// One row of a class file.  A value is the word as written (empty: not
// given); every word given is a number in the programs' syntax (an integer
// for m1, a, b, c).
struct Student {
    int line = 0;          // line of the class file
    int row = 0;           // 1, 2, ... in the order of the file
    std::string name;      // UTF-8, as the handout shows it: as in the file, without
                           // spaces before or after and each run of spaces one
    std::string kept;      // the name as channel keeps it: code page 852, at most
                           // STUDENT_NAME_MAX bytes
    bool channel = false;  // the channel columns are filled
    bool bend = false;     // rm and l are filled
    std::string channel_word[CHANNEL_INPUTS];
    std::string bend_word[BEND_INPUTS];
    std::vector<std::string> extra;  // that student's extra cells, in the order of extra_columns
};

struct ClassList {
    std::vector<Student> students;
    bool has_channel_columns = false;  // the header names the channel columns
    bool has_bend_columns = false;     // the header names rm and l
    CsvStyle style;
    std::vector<std::string> extra_columns;  // extra header cells, in file order
};

// Reads a class file as a spreadsheet saves it: UTF-8 (with or without a
// BOM), UTF-16 with its BOM, or Windows-1250; cells separated by commas,
// semicolons or tabs (the header row tells), quoted by RFC 4180; numbers
// with a decimal point, or with a decimal comma in a file of semicolons or
// tabs; CR LF or LF.  The header names the columns in any case and order;
// a header cell that names none is an extra column, kept with each row.
// False with error naming the line and the column of the first fault.
// With need_student false the student column may be missing or empty (the
// base row of vary).
bool read_class(std::string_view csv, ClassList& out, std::string& error, bool need_student = true);
// The most columns, columns of the teacher's own and students a class file
// may hold (what class_csv writes for a class read is read again).
inline constexpr std::size_t MOST_CLASS_COLUMNS = 200;
inline constexpr std::size_t MOST_EXTRA_COLUMNS = 100;
inline constexpr std::size_t MOST_CLASS_STUDENTS = 5000;

// The class file of these students in the list's style: student, the extra
// columns, then every data column of the programs the header named.
std::string class_csv(const ClassList& list);

// vary: one row per name of names (UTF-8, one a line), the base row's data
// each scaled by a factor drawn in [1 - spread, 1 + spread] and rounded to
// the decimals the report prints for it, whatever the base cell looks like
// (the reduction coefficients ALFAr and ALFAd kept within (0, 1]).  A
// student's draws come from a generator of their own, seeded by the seed,
// the base row's words and the name, so that a name added or taken away
// changes nobody else's data.  A variant whose computation fails or has no
// result, or whose channel or bend data print as another student's, is
// drawn again; of two students whose draws meet, the one whose name comes
// later in byte order draws again, whatever the order of the list.
struct VaryOptions {
    double spread = 0.2;
    std::uint64_t seed = 1;
    std::vector<std::string> fixed;  // columns kept at the base value
};
// The options as the teacher writes them (on the command line, on the
// page): the spread a number in the programs' syntax from 0 to below 1, the
// seed decimal digits up to 2^64 - 1, the fixed columns a comma list of the
// varied columns' names (Q, I, ..., ALFAd, rm, l).  False with error when
// the word is none of these.
bool read_vary_spread(std::string_view word, VaryOptions& options, std::string& error);
bool read_vary_seed(std::string_view word, VaryOptions& options, std::string& error);
bool read_vary_fixed(std::string_view word, VaryOptions& options, std::string& error);
bool vary_class(const ClassList& base, std::string_view names, const VaryOptions& options,
                ClassList& out, std::string& error);
// vary --keep: every row of kept stays as it is, in its place (its extra
// cells too); each name of names that is not one of them is dealt as
// vary_class deals it, apart from the kept rows' data, and follows them in
// the order of names.  dealt: the names dealt.
bool vary_keeping(const ClassList& base, std::string_view names, const VaryOptions& options,
                  const ClassList& kept, ClassList& out, std::vector<std::string>& dealt,
                  std::string& error);

// Two students of a class whose reports nothing tells apart: the same bend
// data (rm, l) or the same channel data as the reports print them.  One
// message for each student whose data are another's, naming both and their
// rows; none for a class in which every student's data are their own.
std::vector<std::string> same_data(const ClassList& list);

// The key of a class: every file of the key folder but the PDFs, which are
// sheets to be drawn (the drawing of each report, key.pdf, handouts.pdf).
struct KitFile {
    std::string path;  // inside the key folder: "reports/01-kowalski-jan-channel.txt"
    std::string bytes;
};
struct KitDrawing {
    std::string path;           // "reports/01-kowalski-jan-channel.pdf"
    std::vector<Sheet> sheets;  // as plot-report draws the report
};
struct Key {
    std::vector<KitFile> files;
    std::vector<KitDrawing> drawings;
    std::vector<Sheet> key_pages;      // key.pdf
    std::vector<Sheet> handout_pages;  // handouts.pdf
    // One line for each exercise whose key is not written: the row, the
    // student, the program and the code of its fatal stop (or no result)
    // with what it means.  Those rows are marked on the handout and in the
    // key tables.
    std::vector<std::string> failures;
};
// language: the handouts' ("pl" or "en"), whatever the language of the
// messages, which key.pdf and the messages follow.
Key make_key(const ClassList& list, const std::string& title, const char* language = "pl");

// The report a program writes for the key sequence of a student (channel:
// the name, p with m1 and p, b with Bp, d with the data, o, k; bend: the
// name, c with a, b, c, d with rm and l, o, k).  False when the computation
// ends in a fatal stop (stop: its code) or finds no result (stop 0).
bool channel_key_report(const Student& s, std::string& report, int& stop);
bool bend_key_report(const Student& s, std::string& report, int& stop);

// check: one verdict per handed-in report.
struct HandedIn {
    std::string name;   // as given on the command line
    std::string bytes;  // at most the first REPORT_BYTES_MAX + 1
    // The name (UTF-8, as in the class file) of the student who sent it, as
    // the folder or file name tells it (sender_of); empty when not known.
    std::string sender;
    // Why the file could not be read (verdict unreadable); empty when read.
    Said unreadable;
};
// The longest class file or list of names read, as plot-report's reports.
inline constexpr std::size_t MOST_CLASS_BYTES = 16 << 20;

struct Verdict {
    std::string report;
    std::string student;  // UTF-8; empty when unknown
    std::string program;  // "channel", "bend" or empty
    std::string verdict;  // ok, name-differs, other-data, data-differ, results-differ,
                          // incomplete, ambiguous, unknown-student, not-a-report,
                          // unreadable
    // What the verdict rests on, in English (as the CSV keeps it, the same
    // in every language) and in the language of the messages (the table's
    // and the page's).
    std::string details, shown_details;
    std::string sender;  // HandedIn::sender
    // The student a roster credits with the report: the sender where known,
    // else the student whose report it is; empty for nobody.
    std::string credited;
    std::string digest;  // a fingerprint of the bytes: equal for byte-identical files
};
std::vector<Verdict> check_reports(const ClassList& list, const std::vector<HandedIn>& reports);

// The verdicts as a table for the terminal (every cell shown as the
// terminal's plain text, as shown_argument shows it), and as CSV
// (report,student,program,verdict,details,sender).
std::string verdict_table(const std::vector<Verdict>& verdicts);
std::string verdict_csv(const std::vector<Verdict>& verdicts, const CsvStyle& style = {});

// ---- check: senders and the roster ----

// A name folded for comparing names as people type them: lower case, the
// Polish letters as their ASCII base letters, the words (cut at blanks)
// sorted and joined by one blank.  "Żółw  Michał" -> "michal zolw".
std::string folded_name(std::string_view utf8);
// Whether a name cut to the characters channel keeps (typed, UTF-8) is the
// start of a student's whole name in some order of its words, folded as
// above: "nowak-wielka-dl" of "Anna Nowak-Wielka-Długa".
bool cut_name_fits(std::string_view typed, std::string_view whole);

// The student who sent a file, by a platform's "download all submissions"
// names: the deepest folder or file name of the path that begins with a
// student's name, in either order of the words and with the Polish letters
// left out or not ("Nowak Anna_1001_assignsubmission_file_/raport.txt").
// Empty when none does or two students fit alike.
std::string sender_of(const ClassList& list, std::string_view path);

// The roster: one row per student of the class (header student, the extra
// columns of the class file, channel, bend, notes): the verdict of that
// student's report for each exercise, "missing" where none came in, empty
// where the class sets that student none; notes name an exercise handed in
// more than once, byte-identical files from different senders, and (in a
// last row without a student) the files that belong to nobody.
std::string roster_csv(const ClassList& list, const std::vector<Verdict>& verdicts);
