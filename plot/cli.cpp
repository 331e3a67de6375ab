// The command line of plot-report (plot/cli.h): its arguments read, the report
// read and drawn, and what it tells on standard error.
#include "plot/cli.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "plot/render.h"
#include "plot/report.h"
#include "plot/report_sheets.h"
#include "report_format/report_lines.h"
#include "messages/messages.h"
#include "runtime/command_line.h"
#include "solution/solution.h"

namespace {

// The help (-h, --help); its translation in the catalogues.
const char USAGE[] =
    N_("usage: plot-report REPORT [-o OUTPUT] [--format pdf|svg|png] [--dpi N]\n"
       "       plot-report --solution REPORT [-o OUTPUT]\n"
       "\n"
       "Draws the design in a report of channel or bend (code page 852, CR LF).\n"
       "  bend     one page per layout: the plan at the report's scale 1:2000, true\n"
       "           to size when printed at 100 % (XS, YS in cm are cm on the paper),\n"
       "           with the numbered part points, the offset points XO, YO, the axes\n"
       "           from the centre of curvature of the apex, a scale bar and a title\n"
       "           block with rm, l, sm, fm; the page is the smallest of A4 to A0 that\n"
       "           holds the plan, or a page of its own beyond A0\n"
       "  channel  one A4 page per results section: the cross-section before\n"
       "           regulation (b01, H1, 1:m) and after it (b0, Hn, B, banks\n"
       "           (B - b0) / (2 Hn)) to one scale, with a title block with the\n"
       "           student, Q, I and the sediment discharges\n"
       "\n"
       "  -o OUTPUT       the file to write; by default the report's name with the\n"
       "                  format's extension in place of .txt (or added), beside it\n"
       "  --format F      pdf (default), svg or png; without it the extension of\n"
       "                  OUTPUT decides when it is one of these\n"
       "  --solution      the worked solution of the report instead of the drawing:\n"
       "                  the data, every intermediate quantity with its formula and\n"
       "                  numbers, the steps of the width iteration (channel) or the\n"
       "                  zones and parts (bend), on A4 pages of a PDF, by default\n"
       "                  NAME-solution.pdf beside the report\n"
       "  --dpi N         resolution of a PNG, default 150; the pages of one run\n"
       "                  together at most 100 million pixels (some 45 A4 pages at\n"
       "                  150 dpi), which are written within 10 seconds\n"
       "  -h, --help      this text\n"
       "  --version       the name and version\n"
       "\n"
       "A PDF holds every page; SVG and PNG hold one page each, the second and later\n"
       "ones going to OUTPUT with -2, -3 ... before the extension.  A report cut off\n"
       "in the middle is drawn as far as its sections are complete; what was skipped\n"
       "is told on standard error, as is a layout or design too big for the largest\n"
       "sheet (5080 mm) or for A4 at 1:1000000000000: it is not drawn, the others are.\n"
       "An OUTPUT that exists must be a regular file you may write; it is replaced\n"
       "only when the new drawing is complete, and stays as it was on any failure.\n"
       "Exit status: 0 drawn, 1 the output could not be written, 2 no report of\n"
       "channel or bend, nothing to draw in it, a PNG of too many pixels, or a bad\n"
       "command line.\n");

// The state one run starts from: a PDF at PNG_DPI unless the arguments say otherwise. An empty
// report or output means that none was given, and format_given keeps a format asked for by name
// apart from the default, so that the extension of the output decides nothing once --format has
// been read.
struct Options {
    std::string report, output;
    Format format = Format::pdf;
    bool format_given = false;
    double dpi = PNG_DPI;
    bool help = false;
    bool version = false;
    bool solution = false;
};

// The command line, read by the rule of runtime/command_line.h: the options
// in order, the first -h, --help or --version answering at once (o.help or
// o.version, nothing else read), a wrong option refused where it stands, and
// the words (the report) looked at after every option; "--" ends the options.
bool read_options(const std::vector<std::string>& args, Options& o, std::string& error) {
    const std::string* second = nullptr;  // a second report, refused after the options
    bool options = true;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        // Takes the argument after the option as its value and moves the loop's own k past it, so
        // the loop does not read it again. The value is taken whatever it looks like: in "-o
        // --dpi" the output is named "--dpi". On false, error is already filled in.
        auto value = [&](std::string& into) {
            if (k + 1 >= args.size()) return error = fill(tr("%1 needs a value"), {a}), false;
            into = args[++k];
            return true;
        };
        std::string v;
        if (options && a == "--") {
            // From here on every argument is a word, a further "--" or "-h" included, which lets a
            // report whose name begins with a dash be given.
            options = false;
        } else if (!options || !is_option(a)) {
            // The first word becomes the report and the second is kept for the refusal below;
            // further words change nothing. The pointer into args stays good because args is not
            // altered while it is read.
            if (o.report.empty())
                o.report = a;
            else if (!second)
                second = &a;
        } else if (a == "-h" || a == "--help") {
            o.help = true;
            return true;
        } else if (a == "--version") {
            o.version = true;
            return true;
        } else if (a == "--solution") {
            o.solution = true;
        } else if (a == "-o" || a == "--output") {
            if (!value(o.output)) return false;
        } else if (a == "--format" || a.starts_with("--format=")) {
            // Both spellings end in v. "--format=" has 9 characters, so "--format=svg" leaves
            // "svg".
            if (a == "--format") {
                if (!value(v)) return false;
            } else {
                v = a.substr(9);
            }
            if (!format_from_name(v, o.format))
                return error =
                           fill(tr("unknown format \"%1\" (pdf, svg or png)"), {shown_argument(v)}),
                       false;
            o.format_given = true;
        } else if (a == "--dpi") {
            if (!value(v)) return false;
            int dpi = 0;
            // The whole value must be digits: "150x" stops before its end, an empty value or
            // "+150" gives no number, and one too large for an int sets ec. Each of these is
            // refused together with numbers outside 10 to 2400.
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), dpi);
            if (ec != std::errc() || end != v.data() + v.size() || dpi < 10 || dpi > 2400)
                return error = tr("--dpi takes a whole number from 10 to 2400"), false;
            o.dpi = dpi;
        } else {
            return error = fill(tr("unknown option %1"), {shown_argument(a)}), false;
        }
    }
    // Reached after the loop, so "a.txt b.txt -h" still shows the help and a wrong option is
    // reported before a second report.
    if (second)
        return error = fill(tr("one report at a time (%1, %2)"),
                            {shown_argument(o.report), shown_argument(*second)}),
               false;
    if (o.report.empty()) return error = tr("no report given"), false;
    if (o.solution && o.format_given && o.format != Format::pdf)
        return error = tr("--solution writes a PDF"), false;
    // The extension is matched as written, small letters alone: "plan.svg" selects SVG, while
    // "plan.SVG" or "plan.out" leaves the PDF default.
    if (!o.format_given && !o.output.empty()) {
        for (Format f : {Format::pdf, Format::svg, Format::png})
            if (o.output.ends_with(format_extension(f))) o.format = f;
    }
    return true;
}

// Tells whether two names lead to one file. The first test compares the files themselves, so links
// to the report are recognised too, but it fails when either file is absent; the resolved paths
// are compared then. An error in resolving either path counts as different files.
bool same_file(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    if (std::filesystem::equivalent(a, b, ea)) return true;
    auto ca = std::filesystem::weakly_canonical(a, ea);
    auto cb = std::filesystem::weakly_canonical(b, eb);
    return !ea && !eb && ca == cb;
}

// The end of a run: the files written, one a line, or the one that could
// not be written and why.
int written(const RenderOutcome& outcome, const std::string& output, std::ostream& out,
            std::ostream& err) {
    // The outcome may leave failed_file empty; the message then names the output asked for. On
    // failure nothing goes to out, so a caller reading the list of files there sees names from
    // successful runs alone.
    if (!outcome.ok) {
        const std::string& file = outcome.failed_file.empty() ? output : outcome.failed_file;
        err << "plot-report: "
            << fill(tr("%1: cannot be written: %2"),
                    {shown_argument(file, FILE_NAME_SHOWN_MAX), outcome.error})
            << "\n";
        return EXIT_NOT_WRITTEN;
    }
    for (const std::string& file : outcome.files) out << file << "\n";
    return EXIT_DRAWN;
}

// plot-report --solution: the worked solution's pages in one PDF, all or
// nothing as a drawing's.
int write_solution(const Options& o, const std::string& bytes, const std::string& name,
                   const std::string& title, std::ostream& out, std::ostream& err) {
    // Works from the raw bytes and not from the ReportReading of plot_main, which has by then
    // refused whatever read_report cannot read.
    Solution s = solution_of_report(bytes, title);
    std::vector<Sheet> sheets = solution_sheets(s);
    if (sheets.empty()) {
        err << "plot-report: "
            << fill(tr("%1: nothing to solve in it"), {shown_argument(name, FILE_NAME_SHOWN_MAX)})
            << "\n";
        return EXIT_BAD_INPUT;
    }
    std::string output = o.output.empty() ? solution_output(name) : o.output;
    // Must come before render_sheets, which would replace the report with its own solution when -o
    // names the report, directly or through a link.
    if (same_file(output, name)) {
        err << "plot-report: "
            << fill(tr("%1: is the report itself; give another -o"),
                    {shown_argument(output, FILE_NAME_SHOWN_MAX)})
            << "\n";
        return EXIT_BAD_INPUT;
    }
    RenderOutcome outcome = render_sheets(sheets, Format::pdf, output);
    return written(outcome, output, out, err);
}

}  // namespace

// "luk.TXT" gives "luk.pdf" and "data.rep" gives "data.rep.pdf". A file named just ".txt" has no
// extension for std::filesystem, so it becomes ".txt.pdf" and not a bare ".pdf".
std::string default_output(const std::string& report, Format format) {
    std::string ext = format_extension(format);
    std::filesystem::path p(report);
    std::string last = p.extension().string();
    bool txt = last.size() == 4;
    // Setting bit 0x20 turns the capitals T and X into small letters and leaves the dot as it is,
    // so the comparison ignores case without depending on the locale. The length test before it
    // keeps last[k] within the string.
    for (std::size_t k = 0; txt && k < 4; ++k) txt = (last[k] | 0x20) == ".txt"[k];
    if (txt) return report.substr(0, report.size() - 4) + ext;
    return report + ext;
}

// Runs in a fixed order: arguments, report bytes, parsing, sheets, checks of the output, then
// rendering. Each check returns before render_sheets is reached, so a refused run leaves existing
// files as they were.
int plot_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    std::string error;
    if (!read_options(args, o, error)) {
        err << "plot-report: " << fill(tr("%1; see plot-report -h"), {error}) << "\n";
        return EXIT_BAD_INPUT;
    }
    // Help and version come before any use of o.report, since read_options returns true for them
    // at once, possibly with no report read.
    if (o.help) {
        out << tr(USAGE);
        return EXIT_DRAWN;
    }
    if (o.version) {
        out << version_text("plot-report");
        return EXIT_DRAWN;
    }

    const std::string& name = o.report;
    // The name as the messages show it, the terminal's control characters
    // in it escaped.
    const std::string shown = shown_argument(name, FILE_NAME_SHOWN_MAX);
    // Binary mode keeps CR LF and every other byte as stored. Directories are tested for
    // separately because some systems let a stream open one and fail at the first read.
    std::ifstream in(name, std::ios::binary);
    if (!in || std::filesystem::is_directory(name)) {
        err << "plot-report: "
            << fill(tr("%1: cannot be read; expected a report of channel or bend"), {shown})
            << "\n";
        return EXIT_BAD_INPUT;
    }
    std::string bytes;
    char chunk[65536];
    // The last read usually falls short and sets the stream's fail state, yet gcount still tells
    // how many bytes came, so the tail is kept; the next read yields 0 and ends the loop. Reading
    // also stops once the limit is passed, so an endless input costs at most one chunk beyond it.
    while (bytes.size() <= REPORT_BYTES_MAX && in.read(chunk, sizeof chunk).gcount() > 0)
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    // A report of exactly REPORT_BYTES_MAX bytes passes. The shift by 20 turns the limit from
    // bytes into the megabytes of the message.
    if (bytes.size() > REPORT_BYTES_MAX) {
        err << "plot-report: "
            << fill(tr("%1: longer than %2 MB; no report of channel or bend is that long"),
                    {shown, std::to_string(REPORT_BYTES_MAX >> 20)})
            << "\n";
        return EXIT_BAD_INPUT;
    }
    ReportReading reading = read_report(bytes);
    if (!reading.ok) {
        err << "plot-report: " << shown << ": " << reading.error << "\n";
        return EXIT_BAD_INPUT;
    }

    // The title blocks name the report without its directory.
    std::string title = std::filesystem::path(name).filename().string();
    if (o.solution) return write_solution(o, bytes, name, title, out, err);
    // A copy of the reader's notes, handed to report_sheets along with the report. They are
    // printed before the test for no sheets, so a run that draws nothing still tells what was
    // noted.
    std::vector<std::string> notes = reading.report.notes;
    std::vector<Sheet> sheets = report_sheets(reading.report, title, notes);
    bool bend = reading.report.kind == ReportKind::bend;
    for (const std::string& note : notes) err << "plot-report: " << shown << ": " << note << "\n";
    if (sheets.empty()) {
        err << "plot-report: "
            << fill((bend ? tr("%1: a report of bend with nothing complete to draw")
                          : tr("%1: a report of channel with nothing complete to draw")),
                    {shown})
            << "\n";
        return EXIT_BAD_INPUT;
    }

    std::string output = o.output.empty() ? default_output(name, o.format) : o.output;
    // Every file the run would write is compared with the report, not just the first: three SVG
    // sheets to "r.svg" also go to "r-2.svg" and "r-3.svg", and a report of one of those names
    // would be overwritten. A PDF is one file, so k = 0 is enough.
    for (std::size_t k = 0; k < sheets.size() && (o.format != Format::pdf || k == 0); ++k) {
        if (same_file(sheet_file(output, o.format, k), name)) {
            err << "plot-report: "
                << fill(tr("%1: is the report itself; give another -o"),
                        {shown_argument(output, FILE_NAME_SHOWN_MAX)})
                << "\n";
            return EXIT_BAD_INPUT;
        }
    }
    if (o.format == Format::png) {
        // Asked for all sheets together before the first is rendered, so a run over the pixel
        // limit is refused whole and does not stop after some of its pages.
        std::string refusal = png_run_refusal(sheets, o.dpi, bend);
        if (!refusal.empty()) {
            err << "plot-report: " << output << ": " << refusal << "\n";
            return EXIT_BAD_INPUT;
        }
    }
    RenderOutcome outcome = render_sheets(sheets, o.format, output, o.dpi);
    return written(outcome, output, out, err);
}
