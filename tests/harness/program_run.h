// One run of channel or bend in a pseudo-terminal, driven as a student drives
// it, and the checks of how the run ended: the exit status, the fatal-stop
// message, the report bytes and the terminal given back.  With the standard
// data of both programs and the report sections it leaves.  Shared by the
// end-to-end tests and the tests that take the programs' reports as fixtures.
//
// The e2e tests are built with KT_BUILD_DIR and KT_SOURCE_DIR: there a run
// finds its program in the build directory and the fixtures in
// tests/e2e/fixtures.  Other test programs give the program's path.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness/pty_session.h"

namespace runs {

enum class Prog { channel, bend };

inline const char* prog_name(Prog p) { return p == Prog::channel ? "channel" : "bend"; }

// The data of one option d of channel, as typed after the student's name,
// and the section it leaves.
inline const std::vector<std::string> CHANNEL_DATA = {"350", "0.3", "1.2", "80",  "3",
                                                      "2",   "2",   "0.5", "0.8", "0.9"};

inline const std::string CHANNEL_DATA_SECTION =
    "Jan Kowalski\r\n"
    "\r\n"
    "  Dane  wyj\x98"
    "ciowe - przed regulacj\xA5\r\n"
    "\r\n"
    "Przep\x88yw  Q  = 350.00 m3/s Spadek    I   = 0.000300\r\n"
    "Pr\xA9"
    "dko\x98\x86  v1 = 1.200 m/s  Szeroko\x98\x86 b01 = 80.00 m\r\n"
    "G\x88\xA9"
    "boko\x98\x86 H1 =  3.00 m    Nach. skarp 1 : m = 1:2\r\n"
    "\x97red.rum. d1 = 0.002000 m   Wsp. Akl      = 0.500\r\n"
    "Wsp.   ALFAd = 0.900     Wsp. ALFAr    = 0.800\r\n";

// The section of option o on that data.
inline const std::string CHANNEL_RESULTS_SECTION =
    "\r\n"
    "  WYNIKI - koryto po regulacji\r\n"
    "\r\n"
    "Szeroko\x98\x86 B  = 68.56 m G\x88\xA9"
    "boko\x98\x86 H =  3.92 m Szer. w dnie b0 = 50.52 m\r\n"
    "Nape\x88nienie Hn =  4.51 m Pr\xA9"
    "d. \x98red.  v =  1.30 m/s Wsp. szorstk. n = 0.0330\r\n"
    "Wydatki rumowiska Qr =  1.373394  kg/s  Qr1 =  1.708595 kg/s\r\n"
    "Qrd = 46.3059    m3/dobe Qrd1 = 57.6077  m3/dobe\r\n"
    "\r\n"
    "\r\n"
    "\r\n";

// "Runtime error " + the code in three digits + " at " + SSSS:OOOO (upper-case
// hexadecimal) + the program's final character + CR LF.
inline bool fatal_message_form(const std::string& out, const std::string& digits, char final_char) {
    const std::string head = "Runtime error " + digits + " at ";
    if (out.size() != head.size() + 9 + 3 || !out.starts_with(head) ||
        !out.ends_with(std::string(1, final_char) + "\r\n"))
        return false;
    for (size_t i = 0; i < 9; ++i) {
        char c = out[head.size() + i];
        bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        if (i == 4 ? c != ':' : !hex) return false;
    }
    return true;
}

// The SSSS:OOOO of a fatal-stop message of that form; the whole output in
// angle brackets when it has not the form.
inline std::string fatal_location(const std::string& out, const std::string& digits,
                                  char final_char) {
    if (!fatal_message_form(out, digits, final_char)) return "<" + out + ">";
    return out.substr(("Runtime error " + digits + " at ").size(), 9);
}

// A status code as the fatal-stop message writes it: three digits.
inline std::string fatal_digits(int code) {
    std::string digits = std::to_string(code);
    digits.insert(0, digits.size() < 3 ? 3 - digits.size() : 0, '0');
    return digits;
}

// The character that ends each program's fatal-stop message.
inline char fatal_final_char(Prog p) { return p == Prog::channel ? '!' : '.'; }

// Columns a UTF-8 text takes on the screen.
inline int columns(std::string_view utf8) {
    int n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

#if defined(KT_BUILD_DIR) && defined(KT_SOURCE_DIR)
// The program as built.
inline std::string program_path(Prog p) { return std::string(KT_BUILD_DIR) + "/" + prog_name(p); }

// A file of tests/e2e/fixtures, byte for byte.
inline std::string e2e_fixture(const std::string& name) {
    std::ifstream f(std::string(KT_SOURCE_DIR) + "/tests/e2e/fixtures/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// bend with rm = 100 and l = 600: option d and then option o.
inline std::string bend_report() { return e2e_fixture("bend_rm100_l600_report.txt"); }
// The three sections of option d alone: everything before the first part.
inline std::string bend_data_sections() {
    std::string all = bend_report();
    return all.substr(0, all.find("\r\nkat fim="));
}
// The report after ProgramRun::closed_sections.
inline std::string closed_report(Prog p) {
    return p == Prog::channel ? CHANNEL_DATA_SECTION : bend_report();
}
#endif

struct ProgramRun {
    Prog prog = Prog::channel;
    std::string program;  // the program's path
    PtySession s;
    size_t mark = 0;   // where in the terminal's log the last typing began
    std::string name;  // the report name as typed

    ProgramRun(Prog p, std::string path) : prog(p), program(std::move(path)) {}
#if defined(KT_BUILD_DIR) && defined(KT_SOURCE_DIR)
    explicit ProgramRun(Prog p) : ProgramRun(p, program_path(p)) {}
#endif

    // The report's file name in the working directory.
    std::string report_file() const { return prog == Prog::channel ? name : "c:" + name + ".txt"; }
    std::string report() const { return pty_read_file(s, report_file()).value_or("<no file>"); }

    void type(std::string_view bytes) {
        mark = s.log.size();
        ASSERT_TRUE(pty_type(s, bytes));
    }
    void type_line(const std::string& text) { type(text + "\r"); }

    // Where the cursor waits at the report-name prompt: right behind it.
    ScreenPos name_prompt_end() const {
        return prog == Prog::channel ? ScreenPos{28, 11} : ScreenPos{23, 23};
    }

    // Starts the program, with the arguments in o.argv, and waits at its
    // report-name prompt.
    void start(PtyOptions o = {}) {
        o.argv.insert(o.argv.begin(), program);
        ASSERT_TRUE(pty_start(s, std::move(o))) << s.error;
        if (prog == Prog::channel) {
            ASSERT_TRUE(pty_wait_for_row(s, 11, "Podaj nazwe zbioru wyników:"))
                << pty_screen_text(s);
        } else {
            ASSERT_TRUE(pty_wait_for_row(s, 23, " Nazwa zbioru wyników:")) << pty_screen_text(s);
        }
        EXPECT_EQ(pty_cursor(s), name_prompt_end());
    }

    // Waits for the menu drawn after the last typing.
    void wait_menu() {
        ASSERT_TRUE(pty_wait_until(s, [this](const PtySession& x) {
            return x.log.find("wybierz opcje - ", mark) != std::string::npos &&
                   pty_cursor(x) == ScreenPos{17, 25};
        })) << pty_screen_text(s);
    }
    // Waits until the row begins with the text and the cursor stands right
    // behind it.
    void wait_row(int row, const std::string& text) {
        ScreenPos end{columns(text) + 1, row};
        ASSERT_TRUE(pty_wait_until(s,
                                   [&](const PtySession& x) {
                                       return pty_row_full(x, row).starts_with(text) &&
                                              pty_cursor(x) == end;
                                   }))
            << "waiting for row " << row << " <" << text << "> at " << end << "\n"
            << pty_screen_text(s);
    }

    // Starts the program, types the report name and waits for the menu.
    void start_with_report(const std::string& report_name, PtyOptions o = {}) {
        ASSERT_NO_FATAL_FAILURE(start(std::move(o)));
        name = report_name;
        type_line(name);
        ASSERT_NO_FATAL_FAILURE(wait_menu());
    }

    // channel: option d with the student's name and the values, back at the
    // menu.
    void channel_data(const std::string& student, const std::vector<std::string>& values) {
        type_line("d");
        ASSERT_NO_FATAL_FAILURE(wait_row(1, "Nazwisko studenta:   "));
        type_line(student);
        for (const std::string& v : values) type_line(v);
        ASSERT_NO_FATAL_FAILURE(wait_menu());
    }
    // bend: option d with rm and l, up to its Enter wait.
    void bend_data(const std::string& rm, const std::string& l) {
        type_line("d");
        ASSERT_NO_FATAL_FAILURE(wait_row(1, "promien minimalny  rm=  "));
        type_line(rm);
        type_line(l);
        ASSERT_TRUE(pty_wait_for_row(s, 5, "nacisnij ENTER")) << pty_screen_text(s);
    }
    // Option d with the standard data, back at the menu.
    void data() {
        if (prog == Prog::channel) {
            ASSERT_NO_FATAL_FAILURE(channel_data("Jan Kowalski", CHANNEL_DATA));
        } else {
            ASSERT_NO_FATAL_FAILURE(bend_data("100", "600"));
            type_line("");
            ASSERT_NO_FATAL_FAILURE(wait_menu());
        }
    }
    // Option o with a result (channel: through its Enter wait).
    void results() {
        type_line("o");
        if (prog == Prog::channel) {
            ASSERT_TRUE(pty_wait_for_row(s, 6, "                         Nacisnij  >>> ENTER <<<"))
                << pty_screen_text(s);
            type_line("");
        }
        ASSERT_NO_FATAL_FAILURE(wait_menu());
    }
    // Closed sections of both kinds: channel's data section, bend's data
    // sections and its parts.
    void closed_sections() {
        ASSERT_NO_FATAL_FAILURE(data());
        if (prog == Prog::bend) {
            ASSERT_NO_FATAL_FAILURE(results());
        }
    }

    void wait_exit() {
        ASSERT_TRUE(pty_wait_exit(s)) << pty_status(s) << "\n" << pty_screen_text(s);
    }
    void expect_given_back() {
        PtyCheck modes = pty_modes_restored(s);
        EXPECT_TRUE(modes.ok) << modes.what;
        PtyCheck plain = pty_terminal_plain(s);
        EXPECT_TRUE(plain.ok) << plain.what;
    }
    // Option k: the run ends with status 0 and gives the terminal back.
    void end_run() {
        type_line("k");
        ASSERT_NO_FATAL_FAILURE(wait_exit());
        EXPECT_EQ(pty_status(s), "exit 0") << pty_stdout(s);
        expect_given_back();
    }
    // The run has ended through the fatal stop with the code: the status,
    // the one message on standard output, the terminal given back.
    void expect_fatal(int code) {
        ASSERT_NO_FATAL_FAILURE(wait_exit());
        EXPECT_EQ(pty_status(s), "exit " + std::to_string(code & 0xFF));
        std::string out = pty_stdout(s);
        EXPECT_TRUE(fatal_message_form(out, fatal_digits(code), fatal_final_char(prog)))
            << "<" << out << ">";
        expect_given_back();
    }
};

}  // namespace runs
