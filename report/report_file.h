// The report of a run: one text file, named by the user at start, to which
// the program appends sections.  The file is open only while a section is
// written, so every finished section is in the file whatever happens later.
//
//   create_report  -> held    (the file exists, empty, open for reading only)
//   open_section   -> open    (from held or closed)
//   close_section  -> closed  (from open)
//
// Text written into an open section gathers in a 128-byte buffer and goes to
// the file whenever the buffer is full and at close_section.  Every failure
// ends the program through the fatal stop with its code.
//
// An empty name makes no file: every section goes to standard output, and
// where standard output is the terminal itself, through the console so that
// the screen stays true.
//
// A file may keep the program waiting: a FIFO opens only once someone reads
// it, and a pipe or FIFO that nobody empties takes no more bytes.  Such a
// wait gives way to the break key and the stop signals as a prompt does.
#pragma once

#include <string_view>

struct Console;

// The name of the report as typed at start-up: at most this many characters.
inline constexpr int REPORT_NAME_TYPED_MAX = 8;
// The longest path the report file is opened by.
inline constexpr int REPORT_NAME_MAX = 79;
inline constexpr int REPORT_BUFFER = 128;

struct ReportFile {
    char name[REPORT_NAME_MAX + 1];
    // The file while held (from create_report to the first open_section) and
    // while a section is open; -1 between sections and for standard output.
    int fd;
    bool to_stdout;    // empty name
    Console* console;  // the console of the run, whose break key ends a wait; or none
    bool to_console;   // standard output is the console's terminal: sections go through it
    unsigned char buf[REPORT_BUFFER];
    int used;
};

// The fatal code of an operating-system error of a report operation.
int report_error_code(int err, bool at_create);

void create_report(ReportFile& report, std::string_view name, Console* console);
void open_section(ReportFile& report);
void close_section(ReportFile& report);

// The hooks of a host that wants to know of the report's file (the web
// edition's page, which shows each section as soon as it is closed); none
// natively.  report_created_hook is called at the end of create_report, the
// file (if any) held; report_closed_hook after close_section has closed the
// file with the section in it (not for a report on standard output).
extern void (*report_created_hook)(const ReportFile& report);
extern void (*report_closed_hook)(const ReportFile& report);

// Writing into the open section.
void write_text(ReportFile& report, std::string_view text);
