// class-kit: the command line of the teacher's kit.  Reads the files, hands
// their bytes to the kit's core (kit/kit.h) and writes what it gives back.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "plot/render.h"
#include "runtime/command_line.h"

namespace {

const char USAGE[] =
    "usage: class-kit vary BASE.csv --students NAMES.txt [--spread 0.2] [--seed N] > CLASS.csv\n"
    "       class-kit make CLASS.csv -o DIR [--title TEXT]\n"
    "       class-kit check CLASS.csv REPORT... [--csv OUT.csv]\n"
    "\n"
    "The teacher's kit for channel and bend: every student's own data, the key\n"
    "worked out by the programs' own computation and report writers, and the\n"
    "check of the reports handed in.\n"
    "\n"
    "The class file is CSV with a header row, as a spreadsheet saves it: the\n"
    "column student (the name as the student types it), then channel's Q, I (per\n"
    "mille), v1, b01, H1, m, d1 (mm), Akl, ALFAr, ALFAd and optionally m1, p, Bp,\n"
    "and bend's rm, l and optionally a, b, c.  Empty optional cells take the\n"
    "programs' defaults.  Commas, or semicolons or tabs with decimal commas, as\n"
    "Polish Excel and LibreOffice save it (UTF-8, UTF-16 or Windows-1250); other\n"
    "columns are the teacher's own, kept.  Every CSV the kit writes follows the\n"
    "class file's convention.\n"
    "\n"
    "  vary    a class from one base row: each name of NAMES.txt (one a line) gets\n"
    "          the base data each scaled by a factor in [1 - spread, 1 + spread]\n"
    "          and rounded as the report prints it; every variant computes and\n"
    "          prints apart from the others.  The same --seed (default 1) gives the\n"
    "          same class.\n"
    "  make    the key into DIR: reports/ (each report as the program writes it for\n"
    "          the key sequence, code page 852, CR LF, and its drawing as\n"
    "          plot-report makes it), key-channel.csv, key-bend.csv, key.pdf and\n"
    "          handouts.pdf (one page per student, --title on each)\n"
    "  check   one verdict per report: ok, other-data, data-differ, results-differ,\n"
    "          incomplete, unknown-student, not-a-report; a table on standard\n"
    "          output, and with --csv a CSV file too\n"
    "\n"
    "  -h, --help   this text\n"
    "  --version    the name and version\n"
    "\n"
    "Exit status: 0 done (check: every report ok); 1 make: an exercise ends in a\n"
    "fatal stop or finds no width, or a file could not be written; check: a\n"
    "report is flagged; 2 unusable input or a bad command line, nothing written.\n";

constexpr int DONE = 0, FLAGGED = 1, BAD_INPUT = 2;

int bad(const std::string& message) {
    std::cerr << "class-kit: " << message << "\n";
    return BAD_INPUT;
}

int bad_usage(const std::string& message) { return bad(message + "; see class-kit --help"); }

// -h, --help and --version answer after a command as before it; NOT_ASKED
// for any other argument.
constexpr int NOT_ASKED = -1;
int answer(const std::string& a) {
    if (a == "-h" || a == "--help") {
        std::cout << USAGE;
        return DONE;
    }
    if (a == "--version") {
        std::cout << version_text("class-kit");
        return DONE;
    }
    return NOT_ASKED;
}

// A file name as the messages show it, the terminal's control characters in
// it escaped.
std::string shown_name(const std::string& path) {
    return shown_argument(path, FILE_NAME_SHOWN_MAX);
}

// At most `most` bytes of a file and one more, so that a longer one shows.
bool read_bytes(const std::string& path, std::string& bytes, std::size_t most, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return error = shown_name(path) + ": is a directory", false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = shown_name(path) + ": cannot be read", false;
    char chunk[65536];
    while (bytes.size() <= most && in.read(chunk, sizeof chunk).gcount() > 0)
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return error = shown_name(path) + ": cannot be read", false;
    return true;
}

bool read_class_file(const std::string& path, ClassList& list, bool need_student,
                     std::string& error) {
    std::string bytes;
    if (!read_bytes(path, bytes, MOST_CLASS_BYTES, error)) return false;
    if (bytes.size() > MOST_CLASS_BYTES)
        return error = shown_name(path) + ": longer than 16 MB", false;
    if (!read_class(bytes, list, error, need_student))
        return error = shown_name(path) + ": " + error, false;
    return true;
}

bool write_file(const std::string& path, const std::string& bytes, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return error = shown_name(path) + ": cannot be written", false;
    return true;
}

// An option that takes the word behind it as its value: its names, and what
// takes the value (false with error refuses it where it stands).
struct ValueOption {
    const char* name;
    const char* long_name;  // or nullptr
    std::function<bool(const std::string& value, std::string& error)> take;
};

// Each command reads its arguments by the rule of runtime/command_line.h:
// its options in order, the first -h, --help or --version answering at once,
// a wrong option refused where it stands, "--" ending the options, and every
// other word into words, for the command to look at after every option.
// NOT_ASKED to go on; otherwise the status to end with.
int read_arguments(const std::vector<std::string>& args, const std::vector<ValueOption>& options,
                   std::vector<std::string>& words) {
    bool reading_options = true;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (reading_options && a == "--") {
            reading_options = false;
            continue;
        }
        if (!reading_options || !is_option(a)) {
            words.push_back(a);
            continue;
        }
        if (int status = answer(a); status != NOT_ASKED) return status;
        const ValueOption* option = nullptr;
        for (const ValueOption& o : options)
            if (a == o.name || (o.long_name && a == o.long_name)) option = &o;
        if (!option) return bad_usage("unknown option " + shown_argument(a));
        if (k + 1 >= args.size()) return bad_usage(a + " needs a value");
        std::string error;
        if (!option->take(args[++k], error)) return bad_usage(error);
    }
    return NOT_ASKED;
}

// What takes an option's value as it is.
std::function<bool(const std::string&, std::string&)> into(std::string& target) {
    return [&target](const std::string& value, std::string&) {
        target = value;
        return true;
    };
}

// A command that reads one file refuses a second one, once every option has
// been read; NOT_ASKED when there is at most one.
int one_file(const std::vector<std::string>& words, const char* what) {
    if (words.size() > 1)
        return bad_usage(std::string("one ") + what + " (" + shown_argument(words[0]) + ", " +
                         shown_argument(words[1]) + ")");
    return NOT_ASKED;
}

int run_vary(const std::vector<std::string>& args) {
    std::string names_path, error;
    VaryOptions o;
    std::vector<std::string> words;
    int status = read_arguments(
        args,
        {{"--students", nullptr, into(names_path)},
         {"--spread", nullptr,
          [&o](const std::string& v, std::string& e) { return read_vary_spread(v, o, e); }},
         {"--seed", nullptr,
          [&o](const std::string& v, std::string& e) { return read_vary_seed(v, o, e); }}},
        words);
    if (status == NOT_ASKED) status = one_file(words, "base file");
    if (status != NOT_ASKED) return status;
    if (words.empty()) return bad_usage("vary needs the base file");
    const std::string& base_path = words[0];
    if (names_path.empty()) return bad_usage("vary needs --students NAMES.txt");
    ClassList base, out;
    if (!read_class_file(base_path, base, false, error)) return bad(error);
    std::string names;
    if (!read_bytes(names_path, names, MOST_CLASS_BYTES, error)) return bad(error);
    if (!vary_class(base, names, o, out, error)) return bad(error);
    std::string csv = class_csv(out);
    std::fwrite(csv.data(), 1, csv.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::cerr << "class-kit: standard output: cannot be written\n";
        return FLAGGED;
    }
    return DONE;
}

int run_make(const std::vector<std::string>& args) {
    std::string dir, title, error;
    std::vector<std::string> words;
    int status = read_arguments(
        args, {{"-o", "--output", into(dir)}, {"--title", nullptr, into(title)}}, words);
    if (status == NOT_ASKED) status = one_file(words, "class file");
    if (status != NOT_ASKED) return status;
    if (words.empty()) return bad_usage("make needs the class file");
    const std::string& class_path = words[0];
    if (dir.empty()) return bad_usage("make needs -o DIR");
    ClassList list;
    if (!read_class_file(class_path, list, true, error)) return bad(error);
    Key key = make_key(list, title);
    for (const std::string& f : key.failures) std::cerr << "class-kit: " << f << "\n";

    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(dir) / "reports", ec);
    if (ec) {
        std::cerr << "class-kit: " << shown_name(dir) << ": cannot be made: " << ec.message()
                  << "\n";
        return FLAGGED;
    }
    bool ok = true;
    auto fail = [&](const std::string& message) {
        std::cerr << "class-kit: " << message << "\n";
        ok = false;
    };
    for (const KitFile& f : key.files)
        if (!write_file((std::filesystem::path(dir) / f.path).string(), f.bytes, error))
            fail(error);
    auto draw = [&](const std::vector<Sheet>& sheets, const std::string& path) {
        if (sheets.empty()) return;
        RenderOutcome r =
            render_sheets(sheets, Format::pdf, (std::filesystem::path(dir) / path).string());
        if (!r.ok) fail(path + ": cannot be written: " + r.error);
    };
    for (const KitDrawing& d : key.drawings) {
        if (d.sheets.empty())
            std::cerr << "class-kit: " << d.path << ": plot-report draws nothing of this report\n";
        draw(d.sheets, d.path);
    }
    draw(key.key_pages, "key.pdf");
    draw(key.handout_pages, "handouts.pdf");
    return ok && key.failures.empty() ? DONE : FLAGGED;
}

int run_check(const std::vector<std::string>& args) {
    std::string csv_path, error;
    std::vector<std::string> words;
    if (int status = read_arguments(args, {{"--csv", nullptr, into(csv_path)}}, words);
        status != NOT_ASKED)
        return status;
    if (words.empty()) return bad_usage("check needs the class file");
    const std::string& class_path = words[0];
    std::vector<std::string> report_paths(words.begin() + 1, words.end());
    if (report_paths.empty()) return bad_usage("check needs at least one report");
    ClassList list;
    if (!read_class_file(class_path, list, true, error)) return bad(error);
    std::vector<HandedIn> reports;
    for (const std::string& p : report_paths) {
        HandedIn in;
        in.name = p;
        if (!read_bytes(p, in.bytes, REPORT_BYTES_MAX, error)) return bad(error);
        reports.push_back(std::move(in));
    }
    std::vector<Verdict> verdicts = check_reports(list, reports);
    std::cout << verdict_table(verdicts) << std::flush;
    if (!csv_path.empty() && !write_file(csv_path, verdict_csv(verdicts, list.style), error))
        return bad(error);
    for (const Verdict& v : verdicts)
        if (v.verdict != "ok") return FLAGGED;
    return DONE;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Before the command only -h, --help and --version, and "--" before a
    // command word that starts with '-'; the command decides what the
    // arguments after it mean, so an unknown one is refused at once.
    std::size_t k = 0;
    if (!args.empty() && args[0] == "--") {
        k = 1;
    } else if (!args.empty() && is_option(args[0])) {
        if (int status = answer(args[0]); status != NOT_ASKED) return status;
        return bad_usage("unknown option " + shown_argument(args[0]));
    }
    if (k >= args.size()) return bad_usage("no command (vary, make or check)");
    const std::string& command = args[k];
    std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(k) + 1, args.end());
    if (command == "vary") return run_vary(rest);
    if (command == "make") return run_make(rest);
    if (command == "check") return run_check(rest);
    return bad_usage("unknown command " + shown_argument(command) + " (vary, make or check)");
}
