// class-kit: the command line of the teacher's kit.  Reads the files, hands
// their bytes to the kit's core (kit/kit.h) and writes what it gives back.
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "kit/kit.h"
#include "messages/messages.h"
#include "plot/render.h"
#include "runtime/command_line.h"
#include "solution/solution.h"

namespace {

// The usage: the lines of the commands, then what the kit is, the class
// file's paragraph (usage()), and what each command does.
const char USAGE_HEAD[] =
    N_("usage: class-kit vary BASE.csv --students NAMES.txt [--spread 0.2] [--seed N]\n"
       "                      [--fixed COLUMNS] [--keep CLASS.csv] > CLASS.csv\n"
       "       class-kit make CLASS.csv -o DIR [--title TEXT] [--lang pl|en]\n"
       "                      [--allow-failing] [--no-solutions]\n"
       "       class-kit check CLASS.csv REPORT|FOLDER|ZIP... [--csv OUT.csv] [--roster OUT.csv]\n"
       "\n"
       "The teacher's kit for channel and bend: every student's own data, the key\n"
       "worked out by the programs' own computation and report writers, and the\n"
       "check of the reports handed in.\n"
       "\n");
const char USAGE_TAIL[] =
    N_("\n"
       "  vary    a class from one base row: each name of NAMES.txt (one a line) gets\n"
       "          the base data each scaled by a factor in [1 - spread, 1 + spread]\n"
       "          and rounded as the report prints it (ALFAr, ALFAd within (0, 1]);\n"
       "          every variant computes and prints apart from the others.  A\n"
       "          student's data depend on the --seed (default 1), the base row and\n"
       "          their own name alone.  --fixed Q,m keeps those columns at the base\n"
       "          value; --keep CLASS.csv keeps every row of that class as it is and\n"
       "          deals only the names new to it (named on standard error).\n"
       "  make    the key into DIR: reports/ (each report as the program writes it for\n"
       "          the key sequence, code page 852, CR LF, and its drawing as\n"
       "          plot-report makes it), key-channel.csv, key-bend.csv, key.pdf and\n"
       "          handouts.pdf (one page per student, --title on each).  DIR is\n"
       "          replaced whole or, on any failure or signal, left as it was; a\n"
       "          folder of other files is refused.  Two students with the same\n"
       "          data, or an exercise that stops or finds no width, are refused;\n"
       "          --allow-failing writes the rest, those rows marked.  Beside each\n"
       "          report its worked solution as plot-report --solution writes it\n"
       "          (reports/NN-name-channel-solution.pdf); --no-solutions leaves them\n"
       "          out (--solutions, their option before, is still taken).\n"
       "          --lang pl|en: the handouts in the class's language (default pl),\n"
       "          whatever LANG says; the programs' prompts and menu letters are\n"
       "          quoted in Polish as the programs print them.  key.pdf, like every\n"
       "          message, follows LANG.\n"
       "  check   one verdict per report: ok, name-differs, other-data, data-differ,\n"
       "          results-differ, incomplete, ambiguous, unknown-student, not-a-report,\n"
       "          unreadable; a table on standard output, with --csv a CSV file too, and\n"
       "          with --roster one row per student.  Folders are read with every file in\n"
       "          them, ZIP files with every entry; a folder or file name that begins with\n"
       "          a student's name tells the sender.  An output that would replace an\n"
       "          input is refused.  The table speaks the language of LANG; the CSV\n"
       "          files are the same in every language (their details in English).\n"
       "\n"
       "  -h, --help   this text\n"
       "  --version    the name and version\n"
       "\n"
       "Exit status: 0 done (check: every report ok); 1 make: with --allow-failing\n"
       "an exercise ends in a fatal stop or finds no width, or a file could not be\n"
       "written; check: a report is flagged; 2 unusable input or a bad command line,\n"
       "nothing written.\n");

// The most characters of a line of the usage.
constexpr std::size_t USAGE_COLUMNS = 78;

// A paragraph filled into lines of at most USAGE_COLUMNS characters, broken
// between words (a run of blanks is one break).
std::string filled(const std::string& paragraph) {
    std::string out, line;
    std::size_t k = 0;
    while (k < paragraph.size()) {
        std::size_t blanks = paragraph.find_first_not_of(' ', k);
        if (blanks == std::string::npos) break;
        std::size_t end = paragraph.find(' ', blanks);
        if (end == std::string::npos) end = paragraph.size();
        std::string gap = paragraph.substr(k, blanks - k),
                    word = paragraph.substr(blanks, end - blanks);
        if (!line.empty() && line.size() + gap.size() + word.size() > USAGE_COLUMNS) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : gap) + word;
        k = end;
    }
    return line.empty() ? out : out + line + "\n";
}

// A unit's words in the usage, in the language of the messages ("mm" is
// the same in every language).
std::string_view unit_shown(std::string_view english) {
    return english == "per mille" ? tr(N_("per mille")) : english;
}

// The usage, its paragraph of the class file's columns taken from the
// programs' tables of values.
std::string usage() {
    return tr(USAGE_HEAD) +
           filled(fill(
               tr("The class file is CSV with a header row, as a spreadsheet saves it: the "
                  "column student (the name as the student types it), then channel's %1 and "
                  "optionally %2, and bend's %3 and optionally %4.  Empty optional cells take "
                  "the programs' defaults.  Commas, or semicolons or tabs with decimal commas, "
                  "as Polish Excel and LibreOffice save it (UTF-8, UTF-16 or Windows-1250); "
                  "other columns are the teacher's own, kept.  Every CSV the kit writes follows "
                  "the class file's convention."),
               {input_names(CHANNEL_INPUT, InputsListed::required, ", ", true, unit_shown),
                input_names(CHANNEL_INPUT, InputsListed::defaulted, ", ", true, unit_shown),
                input_names(BEND_INPUT, InputsListed::required, ", ", true, unit_shown),
                input_names(BEND_INPUT, InputsListed::defaulted, ", ", true, unit_shown)})) +
           tr(USAGE_TAIL);
}

constexpr int DONE = 0, FLAGGED = 1, BAD_INPUT = 2;

int bad(const std::string& message) {
    std::cerr << "class-kit: " << message << "\n";
    return BAD_INPUT;
}

int bad_usage(const std::string& message) {
    return bad(fill(tr("%1; see class-kit --help"), {message}));
}

// -h, --help and --version answer after a command as before it; NOT_ASKED
// for any other argument.
constexpr int NOT_ASKED = -1;
int answer(const std::string& a) {
    if (a == "-h" || a == "--help") {
        std::cout << usage();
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
        return error = fill(tr("%1: is a directory"), {shown_name(path)}), false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = fill(tr("%1: cannot be read"), {shown_name(path)}), false;
    char chunk[65536];
    while (bytes.size() <= most && in.read(chunk, sizeof chunk).gcount() > 0)
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return error = fill(tr("%1: cannot be read"), {shown_name(path)}), false;
    return true;
}

bool read_class_file(const std::string& path, ClassList& list, bool need_student,
                     std::string& error) {
    std::string bytes;
    if (!read_bytes(path, bytes, MOST_CLASS_BYTES, error)) return false;
    if (bytes.size() > MOST_CLASS_BYTES)
        return error = fill(tr("%1: longer than 16 MB"), {shown_name(path)}), false;
    if (!read_class(bytes, list, error, need_student))
        return error = fill("%1: %2", {shown_name(path), error}), false;
    return true;
}

bool write_file(const std::string& path, const std::string& bytes, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return error = fill(tr("%1: cannot be written"), {shown_name(path)}), false;
    return true;
}

// An option that takes the word behind it as its value: its names, and what
// takes the value (false with error refuses it where it stands).
struct ValueOption {
    const char* name;
    const char* long_name;  // or nullptr
    std::function<bool(const std::string& value, std::string& error)> take;
    bool takes_value = true;  // false: a switch, taken with an empty value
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
        if (!option) return bad_usage(fill(tr("unknown option %1"), {shown_argument(a)}));
        std::string error;
        if (!option->takes_value) {
            if (!option->take("", error)) return bad_usage(error);
            continue;
        }
        if (k + 1 >= args.size()) return bad_usage(fill(tr("%1 needs a value"), {a}));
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
// been read (what: the refusal, %1 and %2 the first two files); NOT_ASKED
// when there is at most one.
int one_file(const std::vector<std::string>& words, const char* what) {
    if (words.size() > 1)
        return bad_usage(fill(tr(what), {shown_argument(words[0]), shown_argument(words[1])}));
    return NOT_ASKED;
}

int run_vary(const std::vector<std::string>& args) {
    std::string names_path, keep_path, error;
    VaryOptions o;
    std::vector<std::string> words;
    int status = read_arguments(
        args,
        {{"--students", nullptr, into(names_path)},
         {"--spread", nullptr,
          [&o](const std::string& v, std::string& e) { return read_vary_spread(v, o, e); }},
         {"--seed", nullptr,
          [&o](const std::string& v, std::string& e) { return read_vary_seed(v, o, e); }},
         {"--fixed", nullptr,
          [&o](const std::string& v, std::string& e) { return read_vary_fixed(v, o, e); }},
         {"--keep", nullptr, into(keep_path)}},
        words);
    if (status == NOT_ASKED) status = one_file(words, N_("one base file (%1, %2)"));
    if (status != NOT_ASKED) return status;
    if (words.empty()) return bad_usage(tr("vary needs the base file"));
    const std::string& base_path = words[0];
    if (names_path.empty()) return bad_usage(tr("vary needs --students NAMES.txt"));
    // An input that is also standard output ("> class.csv" of the class
    // kept) was emptied by the shell before the run: said as such.
    for (const std::string& input : {base_path, names_path, keep_path}) {
        std::error_code ec;
        if (!input.empty() && std::filesystem::equivalent(input, "/dev/stdout", ec))
            return bad(fill(tr("%1 is also standard output, which the shell empties before "
                               "class-kit runs; write the class to another file"),
                            {shown_name(input)}));
    }
    ClassList base, kept, out;
    if (!read_class_file(base_path, base, false, error)) return bad(error);
    if (!keep_path.empty() && !read_class_file(keep_path, kept, true, error)) return bad(error);
    std::string names;
    if (!read_bytes(names_path, names, MOST_CLASS_BYTES, error)) return bad(error);
    std::vector<std::string> dealt;
    if (!vary_keeping(base, names, o, kept, out, dealt, error)) return bad(error);
    if (!keep_path.empty()) {
        std::string names;
        for (std::size_t k = 0; k < dealt.size(); ++k) names += (k ? ", " : "") + dealt[k];
        std::cerr << "class-kit: "
                  << (dealt.empty() ? std::string(tr("no new names"))
                                    : fill(tr("new names: %1"), {names}))
                  << "\n";
    }
    std::string csv = class_csv(out);
    std::fwrite(csv.data(), 1, csv.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::cerr << "class-kit: " << tr("standard output: cannot be written") << "\n";
        return FLAGGED;
    }
    return DONE;
}

// The key folder.  make writes the whole key into a new folder beside DIR
// and puts it in DIR's place only when every file is complete (an earlier
// key renamed aside first and removed after), so that DIR holds the earlier
// key or the new one whole, never a mix: a failed write, a full disk or a
// signal leaves the earlier key as it was and nothing of the new one.  The
// marker file tells a key folder from a folder of the teacher's own, which
// make refuses to replace.
const char KEY_MARKER[] = ".class-kit-key";
const char KEY_MARKER_TEXT[] =
    "A key folder written by class-kit make: the next make into it replaces it whole.\n";

// The signal that is to end the run, caught while the key is written; the
// writing looks at it between files, removes what it made and ends by it.
// The signals are those plot-report's drawings end by (plot/output_file.cpp),
// so that none of them ends the run inside a drawing and leaves the new
// folder behind; one the program was started with ignored stays ignored.
volatile std::sig_atomic_t caught_signal = 0;
extern "C" void catch_signal(int signal) { caught_signal = signal; }
constexpr int ENDING_SIGNALS[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGPIPE, SIGALRM,
                                  SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGXFSZ};

// Why DIR cannot take the key (empty when it can): not a folder, or a
// folder with files that make did not write.
std::string unfit_key_folder(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status st = fs::status(dir, ec);
    if (!fs::exists(st)) return {};
    if (!fs::is_directory(st)) return tr("is not a folder");
    fs::directory_iterator entries(dir, ec);
    if (ec) return fill(tr("cannot be read: %1"), {ec.message()});
    bool empty = entries == fs::directory_iterator();
    if (empty || fs::is_regular_file(dir / KEY_MARKER, ec)) return {};
    return fill(tr("holds files that class-kit did not write (no %1 in it); make replaces a key "
                   "folder whole, so it takes a new or empty folder, or one of its own keys"),
                {KEY_MARKER});
}

// Whether the file lies within the folder (or is it), by their real paths.
bool lies_within(const std::filesystem::path& file, const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::path f = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;
    std::filesystem::path d = std::filesystem::weakly_canonical(dir, ec);
    if (ec) return false;
    auto [end, _] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
    return end == d.end();
}

// A new folder beside dir, named after it: ".DIR.class-kit-WHAT-N".
bool new_folder_beside(const std::filesystem::path& dir, const char* what,
                       std::filesystem::path& made) {
    std::filesystem::path parent = dir.parent_path();
    if (parent.empty()) parent = ".";
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path p = parent / ("." + dir.filename().string() + ".class-kit-" + what +
                                            "-" + std::to_string(n));
        std::error_code ec;
        if (std::filesystem::create_directory(p, ec)) return made = p, true;
        if (ec) return false;
    }
    return false;
}

// A PDF of the key: its sheets, its path in the key, and why it could not
// be written ("" when it was).
struct PdfToDraw {
    std::vector<Sheet> sheets;
    std::string path;
    std::string error;
};

// How many PDFs wait for their drawing at most: the sheets of a batch are
// held at once.
constexpr std::size_t PDF_BATCH = 128;

// The PDFs into the folder, each a document of its own drawn by a thread of
// its own, as many at once as the processors (8 at most): drawing a PDF (the
// compression and the numbers of its pages) is most of make's time, and the
// drawings share nothing but cairo's and librsvg's own locked caches.  The
// sheets are made before, in this thread: the computation's trap of fatal
// stops is the process's one.  A signal stops the drawing of the PDFs not
// begun.
void draw_pdfs(std::vector<PdfToDraw>& pdfs, const std::filesystem::path& folder) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k; caught_signal == 0 && (k = next++) < pdfs.size();) {
            RenderOutcome r =
                render_sheets(pdfs[k].sheets, Format::pdf, (folder / pdfs[k].path).string());
            if (!r.ok) pdfs[k].error = r.error;
        }
    };
    unsigned threads = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min<unsigned>(threads, static_cast<unsigned>(pdfs.size()));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
}

int run_make(const std::vector<std::string>& args) {
    namespace fs = std::filesystem;
    std::string dir_word, title, error, language = "pl";
    bool allow_failing = false, solutions = true;
    std::vector<std::string> words;
    int status = read_arguments(
        args,
        {{"-o", "--output", into(dir_word)},
         {"--title", nullptr, into(title)},
         {"--lang", nullptr,
          [&language](const std::string& v, std::string& e) {
              if (v != "pl" && v != "en")
                  return e = fill(tr("--lang takes pl or en, not %1"), {shown_argument(v)}), false;
              return language = v, true;
          }},
         {"--allow-failing", nullptr,
          [&allow_failing](const std::string&, std::string&) { return allow_failing = true; },
          false},
         {"--no-solutions", nullptr,
          [&solutions](const std::string&, std::string&) { return !(solutions = false); }, false},
         // The solutions were once asked for: the option stays, as the default.
         {"--solutions", nullptr, [](const std::string&, std::string&) { return true; }, false}},
        words);
    if (status == NOT_ASKED) status = one_file(words, N_("one class file (%1, %2)"));
    if (status != NOT_ASKED) return status;
    if (words.empty()) return bad_usage(tr("make needs the class file"));
    const std::string& class_path = words[0];
    if (dir_word.empty()) return bad_usage(tr("make needs -o DIR"));
    fs::path dir = fs::path(dir_word).lexically_normal();
    if (dir.filename().empty()) dir = dir.parent_path();  // "key/" is "key"
    if (dir.empty() || dir.filename() == "." || dir.filename() == "..")
        return bad(fill(tr("%1: name the key folder itself (such as -o key); nothing written"),
                        {shown_name(dir_word)}));
    if (std::string why = unfit_key_folder(dir); !why.empty())
        return bad(fill(tr("%1: %2; nothing written"), {shown_name(dir_word), why}));
    if (lies_within(class_path, dir))
        return bad(fill(tr("%1 lies in the key folder %2, which make replaces whole; nothing "
                           "written"),
                        {shown_name(class_path), shown_name(dir_word)}));
    ClassList list;
    if (!read_class_file(class_path, list, true, error)) return bad(error);
    std::vector<std::string> same = same_data(list);
    for (const std::string& line : same) std::cerr << "class-kit: " << line << "\n";
    if (!same.empty()) return bad(tr("every student needs data of their own; nothing written"));
    Key key = make_key(list, title, language.c_str());
    for (const std::string& f : key.failures) std::cerr << "class-kit: " << f << "\n";
    if (!key.failures.empty() && !allow_failing)
        return bad(
            tr("nothing written; --allow-failing writes the key of the rest, those rows "
               "marked on the handouts and in the key"));

    for (int signal : ENDING_SIGNALS)
        if (std::signal(signal, catch_signal) == SIG_IGN) std::signal(signal, SIG_IGN);
    fs::path fresh;
    if (!new_folder_beside(dir, "new", fresh)) {
        std::cerr << "class-kit: "
                  << fill(tr("%1: no folder can be made beside it for the new key"),
                          {shown_name(dir_word)})
                  << "\n";
        return FLAGGED;
    }
    bool ok = true;
    auto fail = [&](const std::string& message) {
        std::cerr << "class-kit: " << message << "\n";
        ok = false;
    };
    std::error_code ec;
    fs::create_directory(fresh / "reports", ec);
    if (ec)
        fail(fill(tr("%1: the key cannot be written: %2"), {shown_name(dir_word), ec.message()}));
    auto going = [&] { return ok && caught_signal == 0; };
    for (const KitFile& f : key.files)
        if (going() && !write_file((fresh / f.path).string(), f.bytes, error)) fail(error);
    // The PDFs, drawn side by side (draw_pdfs) a batch at a time.
    std::vector<PdfToDraw> batch;
    auto flush = [&] {
        if (going()) draw_pdfs(batch, fresh);
        for (const PdfToDraw& d : batch)
            if (!d.error.empty()) fail(fill(tr("%1: cannot be written: %2"), {d.path, d.error}));
        batch.clear();
    };
    auto draw = [&](std::vector<Sheet> sheets, const std::string& path) {
        if (sheets.empty() || !going()) return;
        batch.push_back({std::move(sheets), path, {}});
        if (batch.size() >= PDF_BATCH) flush();
    };
    for (const KitDrawing& d : key.drawings) {
        if (d.sheets.empty() && going())
            std::cerr << "class-kit: "
                      << fill(tr("%1: plot-report draws nothing of this report"), {d.path}) << "\n";
        draw(d.sheets, d.path);
    }
    // Each report's worked solution beside it, as plot-report --solution
    // writes it ("reports/NN-name-channel-solution.pdf"), but with
    // --no-solutions.
    if (solutions)
        for (const KitFile& f : key.files)
            if (f.path.starts_with("reports/") && f.path.ends_with(".txt"))
                draw(solution_sheets(
                         solution_of_report(f.bytes, fs::path(f.path).filename().string())),
                     solution_output(f.path));
    draw(key.key_pages, "key.pdf");
    draw(key.handout_pages, "handouts.pdf");
    flush();
    if (going() && !write_file((fresh / KEY_MARKER).string(), KEY_MARKER_TEXT, error)) fail(error);

    // The swap: the earlier key aside, the new one in its place, the
    // earlier one removed.  A signal from here on waits for its end.
    fs::path aside;
    if (going() && fs::exists(dir, ec)) {
        if (!new_folder_beside(dir, "old", aside)) {
            fail(fill(tr("%1: no folder can be made beside it for the earlier key"),
                      {shown_name(dir_word)}));
        } else {
            fs::remove(aside, ec);
            fs::rename(dir, aside, ec);
            if (ec == std::errc::device_or_resource_busy || ec == std::errc::cross_device_link) {
                // A folder that a file system is mounted on keeps its name.
                fail(fill(tr("%1: is a mount point, which the new key cannot take the place of; "
                             "name a folder inside it (such as %2)"),
                          {shown_name(dir_word), shown_name((dir / "key").string())}));
                aside.clear();
            } else if (ec) {
                fail(fill(tr("%1: cannot be renamed aside: %2"),
                          {shown_name(dir_word), ec.message()}));
                aside.clear();
            }
        }
    }
    if (going()) {
        fs::rename(fresh, dir, ec);
        if (ec) {
            fail(fill(tr("%1: the new key cannot take its place: %2"),
                      {shown_name(dir_word), ec.message()}));
            if (!aside.empty()) fs::rename(aside, dir, ec);
            aside.clear();
        }
    } else if (!aside.empty()) {
        fs::rename(aside, dir, ec);
        aside.clear();
    }
    // Whatever did not take DIR's place goes (after a completed swap the
    // new folder's name is free).
    if (!ok || caught_signal) fs::remove_all(fresh, ec);
    if (!aside.empty()) fs::remove_all(aside, ec);
    if (int signal = caught_signal) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    if (!ok)
        std::cerr << "class-kit: " << fill(tr("%1: left as it was"), {shown_name(dir_word)})
                  << "\n";
    return ok && key.failures.empty() ? DONE : FLAGGED;
}

// ---- check: the hand-ins as files, folders and ZIP files ----

// The entries of one ZIP file read, far beyond a class's hand-ins: a file of
// more is read as far as this, and the rest named as not read.
constexpr zip_int64_t MOST_ZIP_ENTRIES = 10000;

// A file to be checked, found among the arguments: a report, a ZIP file of
// reports, or a file or folder that cannot be read (why).
struct Found {
    std::string path;
    bool zip = false;
    Said unreadable;
};

bool is_zip_name(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".zip";
}

// What a platform or a desktop leaves beside the hand-ins: hidden files and
// the resource forks of a ZIP made on a Mac.
bool left_beside(const std::string& name) { return name.starts_with(".") || name == "__MACOSX"; }

// Every file of a folder and its subfolders, in the order of their names; a
// subfolder that cannot be read is a Found of its own.
void walk_folder(const std::filesystem::path& folder, std::vector<Found>& out) {
    std::error_code ec;
    std::vector<std::filesystem::path> entries;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    if (ec) {
        out.push_back({folder.string(), false,
                       said(N_("the folder cannot be read: %1"), {as_is(ec.message())})});
        return;
    }
    std::sort(entries.begin(), entries.end());
    for (const std::filesystem::path& e : entries) {
        if (left_beside(e.filename().string())) continue;
        std::error_code sec;
        // A link to a folder is not followed: it may lead back up the tree.
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(e, sec)) &&
            std::filesystem::is_directory(e, sec))
            out.push_back({e.string(), false, said(N_("a link to a folder, not followed"))});
        else if (std::filesystem::is_directory(e, sec))
            walk_folder(e, out);
        else
            out.push_back({e.string(), is_zip_name(e.string()), {}});
    }
}

// The first REPORT_BYTES_MAX + 1 bytes of a file, or why it cannot be read.
bool read_report_file(const std::string& path, std::string& bytes, Said& why) {
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return why = said(N_("cannot be read: %1"), {as_is(std::strerror(errno))}), false;
    char chunk[65536];
    while (bytes.size() <= REPORT_BYTES_MAX) {
        std::size_t n = std::fread(chunk, 1, sizeof chunk, f);
        bytes.append(chunk, n);
        if (n < sizeof chunk) break;
    }
    bool failed = std::ferror(f) != 0;
    int error = errno;
    std::fclose(f);
    if (failed)
        return why = said(N_("cannot be read: a read failed: %1"), {as_is(std::strerror(error))}),
               false;
    return true;
}

// The entries of a ZIP file handed to check one at a time, each read up to
// the report limit and one byte more (never inflated further).
void check_zip(const ClassList& list, const std::string& path,
               const std::function<void(HandedIn&&)>& check) {
    int code = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        HandedIn in;
        in.name = path;
        in.unreadable =
            said(N_("not a ZIP file that can be read: %1"), {as_is(zip_error_strerror(&e))});
        zip_error_fini(&e);
        check(std::move(in));
        return;
    }
    zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t k = 0; k < n && k < MOST_ZIP_ENTRIES; ++k) {
        const char* entry = zip_get_name(za, static_cast<zip_uint64_t>(k), 0);
        std::string name = entry ? entry : "";
        if (name.empty() || name.ends_with('/')) continue;
        bool hidden = false;
        for (const auto& part : std::filesystem::path(name)) hidden = hidden || left_beside(part);
        if (hidden) continue;
        HandedIn in;
        in.name = path + "/" + name;
        in.sender = sender_of(list, in.name);
        zip_file_t* zf = zip_fopen_index(za, static_cast<zip_uint64_t>(k), 0);
        if (!zf) {
            in.unreadable = said(N_("the ZIP entry cannot be read: %1"), {as_is(zip_strerror(za))});
        } else {
            char chunk[65536];
            while (in.bytes.size() <= REPORT_BYTES_MAX) {
                std::size_t want = std::min(sizeof chunk, REPORT_BYTES_MAX + 1 - in.bytes.size());
                zip_int64_t got = zip_fread(zf, chunk, want);
                if (got < 0) {
                    in.unreadable = said(N_("the ZIP entry cannot be read: %1"),
                                         {as_is(zip_file_strerror(zf))});
                    break;
                }
                if (got == 0) break;
                in.bytes.append(chunk, static_cast<std::size_t>(got));
            }
            zip_fclose(zf);
        }
        if (!in.unreadable.en.empty()) in.bytes.clear();
        check(std::move(in));
    }
    if (n > MOST_ZIP_ENTRIES) {
        HandedIn in;
        in.name = path;
        in.unreadable = said(N_("more than %1 entries; those past the %1th are not read"),
                             {as_is(std::to_string(MOST_ZIP_ENTRIES))});
        check(std::move(in));
    }
    zip_discard(za);
}

// The file an output would write, as a comparable path.
std::string same_file_key(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
    return ec ? std::filesystem::absolute(path).lexically_normal().string() : p.string();
}

int run_check(const std::vector<std::string>& args) {
    std::string csv_path, roster_path, error;
    std::vector<std::string> words;
    if (int status = read_arguments(
            args, {{"--csv", nullptr, into(csv_path)}, {"--roster", nullptr, into(roster_path)}},
            words);
        status != NOT_ASKED)
        return status;
    if (words.empty()) return bad_usage(tr("check needs the class file"));
    const std::string& class_path = words[0];
    std::vector<std::string> report_paths(words.begin() + 1, words.end());
    if (report_paths.empty()) return bad_usage(tr("check needs at least one report"));

    // What is to be read, before anything is: the files of every folder.
    std::vector<Found> found;
    for (const std::string& p : report_paths) {
        std::error_code ec;
        std::filesystem::file_status st = std::filesystem::status(p, ec);
        // A name that is no file at all is a slip of the command line.
        if (st.type() == std::filesystem::file_type::not_found)
            return bad(fill(tr("%1: cannot be read"), {shown_name(p)}));
        if (st.type() == std::filesystem::file_type::directory)
            walk_folder(p, found);
        else
            found.push_back({p, is_zip_name(p), {}});
    }
    // No output in place of an input of this run.
    std::vector<std::string> inputs = {class_path};
    inputs.insert(inputs.end(), report_paths.begin(), report_paths.end());
    for (const Found& f : found) inputs.push_back(f.path);
    std::vector<std::string> input_keys;
    for (const std::string& in : inputs) input_keys.push_back(same_file_key(in));
    for (const auto& [option, out] :
         {std::pair<const char*, std::string>{"--csv", csv_path},
          std::pair<const char*, std::string>{"--roster", roster_path}}) {
        if (out.empty()) continue;
        std::string key = same_file_key(out);
        for (std::size_t k = 0; k < inputs.size(); ++k)
            if (input_keys[k] == key)
                return bad_usage(fill(tr("%1 %2 would replace the input %3"),
                                      {option, shown_name(out), shown_name(inputs[k])}));
    }
    if (!csv_path.empty() && same_file_key(csv_path) == same_file_key(roster_path))
        return bad_usage(
            fill(tr("--csv and --roster name the same file, %1"), {shown_name(csv_path)}));

    ClassList list;
    if (!read_class_file(class_path, list, true, error)) return bad(error);
    // Each file read, checked and let go, so that a thousand reports take
    // the memory of one.
    std::vector<Verdict> verdicts;
    auto check = [&](HandedIn&& in) {
        std::vector<HandedIn> one;
        one.push_back(std::move(in));
        std::vector<Verdict> v = check_reports(list, one);
        verdicts.insert(verdicts.end(), v.begin(), v.end());
    };
    for (const Found& f : found) {
        if (f.zip && f.unreadable.en.empty()) {
            check_zip(list, f.path, check);
            continue;
        }
        HandedIn in;
        in.name = f.path;
        in.sender = sender_of(list, f.path);
        in.unreadable = f.unreadable;
        Said why;
        if (in.unreadable.en.empty() && !read_report_file(f.path, in.bytes, why)) {
            in.unreadable = why;
            in.bytes.clear();
        }
        check(std::move(in));
    }
    std::cout << verdict_table(verdicts) << std::flush;
    if (!csv_path.empty() && !write_file(csv_path, verdict_csv(verdicts, list.style), error))
        return bad(error);
    if (!roster_path.empty() && !write_file(roster_path, roster_csv(list, verdicts), error))
        return bad(error);
    for (const Verdict& v : verdicts)
        if (v.verdict != "ok") return FLAGGED;
    return DONE;
}

}  // namespace

int main(int argc, char** argv) {
    messages_start();
    std::vector<std::string> args(argv + 1, argv + argc);
    // Before the command only -h, --help and --version, and "--" before a
    // command word that starts with '-'; the command decides what the
    // arguments after it mean, so an unknown one is refused at once.
    std::size_t k = 0;
    if (!args.empty() && args[0] == "--") {
        k = 1;
    } else if (!args.empty() && is_option(args[0])) {
        if (int status = answer(args[0]); status != NOT_ASKED) return status;
        return bad_usage(fill(tr("unknown option %1"), {shown_argument(args[0])}));
    }
    if (k >= args.size()) return bad_usage(tr("no command (vary, make or check)"));
    const std::string& command = args[k];
    std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(k) + 1, args.end());
    if (command == "vary") return run_vary(rest);
    if (command == "make") return run_make(rest);
    if (command == "check") return run_check(rest);
    return bad_usage(
        fill(tr("unknown command %1 (vary, make or check)"), {shown_argument(command)}));
}
