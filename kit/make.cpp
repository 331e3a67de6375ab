// make: the key of a class.  Every student's report as the program writes it
// for the key sequence, its drawing as plot-report draws it, the key tables
// and the handouts.
#include "bend/report_sections.h"
#include "channel/report_sections.h"
#include "kit/exercise.h"
#include "kit/pages.h"
#include "messages/messages.h"
#include "plot/report.h"
#include "plot/report_sheets.h"

namespace {

bool is_channel(const char* program) { return std::string_view(program) == "channel"; }

// The message of a failing exercise, in the language of the messages.
std::string failure_line(const Student& s, const char* program, int stop) {
    std::string row = std::to_string(s.row), line = std::to_string(s.line);
    // A nonzero stop is the number of the runtime error that ended the program; zero means that it
    // ran through but found no result. The two other failure texts below split on the same test.
    if (stop)
        return fill(tr("row %1 (line %2, %3): %4 ends in a fatal stop, Runtime error %5 (%6); its "
                       "key is not written"),
                    {row, line, s.name, program, std::to_string(stop), tr(stop_meaning(stop))});
    return fill(is_channel(program) ? tr("row %1 (line %2, %3): channel finds no width (option o "
                                         "shows no results); its key is not written")
                                    : tr("row %1 (line %2, %3): bend gives no layout; its key is "
                                         "not written"),
                {row, line, s.name});
}

// The mark of a failing exercise on the handout (in the class's language)
// and in key.pdf (in the language of the messages).
std::string failure_mark(const char* program, int stop, const Language& words) {
    // The language comes in as an argument because make_key asks for the same mark twice, once for
    // the handout and once for key.pdf. The meaning of the stop goes through it too, so the
    // sentence stays in one language.
    if (stop)
        return fill(words(N_("program %1 ends in the error Runtime error %2 (%3)")),
                    {program, std::to_string(stop), words(stop_meaning(stop))});
    return is_channel(program)
               ? words(N_("program channel finds no width (option o gives no results)"))
               : words(N_("program bend gives no bend layout"));
}

// Its mark in the key CSVs, in the cell after the name: in English, as the
// files are the same in every language.
std::string failure_cell(const char* program, int stop) {
    return stop ? fill("not computed: Runtime error %1 (%2)",
                       {std::to_string(stop), stop_meaning(stop)})
                : std::string("not computed: ") +
                      (is_channel(program) ? "no width found" : "no layout");
}

// The drawing of a report as plot-report makes it from the file of that name.
KitDrawing drawing_of(const std::string& stem, const std::string& report) {
    KitDrawing d;
    d.path = "reports/" + stem + ".pdf";
    // The drawing is made by reading the finished report text back, not from the computed key. If
    // the text cannot be read, the drawing still goes back with its path but with no sheets. The
    // notes are dropped here.
    ReportReading reading = read_report(report);
    std::vector<std::string> notes;
    if (reading.ok) d.sheets = report_sheets(reading.report, stem + ".txt", notes);
    return d;
}

// The heading of a key column in key.pdf: the row in Polish, a value with
// the unit its report prints after it ("B [m]").
std::string pdf_label(const FieldText& f, const std::string& unit) {
    return unit.empty() ? f.name : f.name + " [" + unit + "]";
}

// Takes the column labels from the lines the section gives for this record, so a blank record will
// do: the values are ignored and just names and units are kept. A line that the record's state
// leaves out gives no label.
template <class Record, std::size_t N>
void pdf_labels(const Section<Record, N>& section, const Record& record,
                std::vector<std::string>& out, const std::vector<std::string>& only = {}) {
    std::vector<ExpectedLine> lines;
    expected_lines(section, record, {}, lines);
    for (const ExpectedLine& l : lines) {
        // A line without a layout has no fields to name.
        if (!l.layout) continue;
        std::vector<FieldText> fields;
        line_fields(l.text, *l.layout, fields);
        for (int k = 0; k < static_cast<int>(fields.size()); ++k) {
            // An empty list lets all fields through; otherwise the name must match one in it. The
            // order of the labels is that of the section, not of the list.
            bool wanted = only.empty();
            for (const std::string& o : only) wanted |= o == fields[k].name;
            if (wanted) out.push_back(pdf_label(fields[k], field_unit(*l.layout, k)));
        }
    }
}

// A line of a key CSV: the row and the student, then the student's extra
// cells of the class file, then the results, which are numbers.
std::string key_csv_row(const ClassList& list, std::vector<std::string> cells,
                        const std::vector<std::string>& extra, bool header) {
    // The cells must hold at least the row and the student, since the extras go in at position 2:
    // {3, name, 1.5} with one extra A becomes {3, name, A, 1.5}.
    std::vector<std::string> extras = header ? list.extra_columns : extra;
    // Pads or cuts to the number of extra headings, so that the results stay under their own
    // headings even when a student has fewer or more extra cells.
    extras.resize(list.extra_columns.size());
    cells.insert(cells.begin() + 2, extras.begin(), extras.end());
    // A heading line has no numeric cells. In a student's line with one extra column, cell 0 is
    // numeric, cells 1 and 2 are text, and cells from 3 on are numeric.
    std::vector<bool> numeric(cells.size(), !header);
    for (std::size_t k = 1; k < 2 + extras.size(); ++k) numeric[k] = false;
    return csv_row(list.style, cells, numeric);
}

}  // namespace

std::vector<std::string> channel_key_header() {
    std::vector<std::string> h = {"row", "student"};
    // A zeroed result is enough, as the names alone are used. channel_key_row walks the same
    // section, which keeps headings and values in step.
    ChannelResult r{};
    for (const FieldText& f : section_field_texts(CHANNEL_RESULTS_SECTION<ChannelResult>, r))
        h.push_back(f.name);
    return h;
}

// This list is written by hand, so bend_key_row must fill its cells in this same order; change the
// two together.
std::vector<std::string> bend_key_header() {
    return {"row", "student", "sm", "fm", "parts", "S", "X", "Y"};
}

std::vector<std::string> channel_key_row(const Student& s, const ChannelKey& key) {
    std::vector<std::string> row = {std::to_string(s.row), s.name};
    for (const FieldText& f :
         section_field_texts(CHANNEL_RESULTS_SECTION<ChannelResult>, key.result))
        row.push_back(f.text);
    return row;
}

std::vector<std::string> bend_key_row(const Student& s, const BendKey& key) {
    std::vector<std::string> row = {std::to_string(s.row), s.name};
    // These fields land under sm and fm, so the section has to give those two in that order.
    for (const FieldText& f : section_field_texts(BEND_SM_FM_SECTION<BendState>, key.state))
        row.push_back(f.text);
    row.push_back(std::to_string(key.parts.size()));
    std::vector<FieldText> last;
    // S, X and Y come from the last part of the layout. With no parts, the list stays empty and
    // the loop below adds three blank cells.
    if (!key.parts.empty())
        last = section_field_texts(BEND_PART_SECTION<PartResult>, key.parts.back());
    for (const char* name : {"S", "X", "Y"}) {
        std::string text;
        // The first field of that name with a text wins; later ones are ignored.
        for (const FieldText& f : last)
            if (f.name == name && text.empty()) text = f.text;
        row.push_back(text);
    }
    return row;
}

// Goes through the class once, adding files, table rows, notes and marks student by student, and
// builds the pages at the end from what was gathered. A failing exercise still gets its table row
// and does not stop the others.
Key make_key(const ClassList& list, const std::string& title, const char* language) {
    Key key;
    KeyTables tables;
    const Language messages, handouts{language};
    tables.channel_header = channel_key_header();
    tables.bend_header = bend_key_header();
    tables.channel_labels = {tr("No."), tr("student")};
    ChannelResult r{};
    pdf_labels(CHANNEL_RESULTS_SECTION<ChannelResult>, r, tables.channel_labels);
    tables.bend_labels = {tr("No."), tr("student")};
    BendState state{};
    pdf_labels(BEND_SM_FM_SECTION<BendState>, state, tables.bend_labels);
    tables.bend_labels.push_back(tr("parts"));
    PartResult part{};
    // Set before the labels are read, because pdf_labels sees just the lines that this record
    // yields.
    part.past_zone1 = true;
    pdf_labels(BEND_PART_SECTION<PartResult>, part, tables.bend_labels, {"S", "X", "Y"});
    // One mark per student, at the student's position in the list; it stays empty if nothing
    // failed.
    std::vector<std::string> marks(list.students.size());
    auto mark = [&](std::size_t k, const char* program, int stop) {
        std::string& m = marks[k];
        // A student who fails in both programs gets both marks, joined by "; ".
        m += (m.empty() ? "" : "; ") + failure_mark(program, stop, handouts);
    };
    auto failed_row = [&](const Student& s, std::size_t width, const char* program, int stop) {
        // Takes the full width of the header, with the cells after the failure left blank. The
        // width must be at least 3.
        std::vector<std::string> row(width);
        row[0] = std::to_string(s.row);
        row[1] = s.name;
        row[2] = failure_cell(program, stop);
        return row;
    };
    std::string channel_csv =
        csv_head(list.style) + key_csv_row(list, tables.channel_header, {}, true);
    std::string bend_csv = csv_head(list.style) + key_csv_row(list, tables.bend_header, {}, true);
    std::size_t rows = list.students.size();
    for (std::size_t n = 0; n < rows; ++n) {
        const Student& s = list.students[n];
        int stop = 0;
        if (s.channel) {
            ChannelKey k;
            if (channel_key(s, k, stop)) {
                std::string stem = report_stem(s, rows, "channel");
                std::string report = channel_report_of(k, s.kept);
                // The drawing has to be made before the next line, which moves the report text
                // away. Both use one stem, so the .txt and the .pdf share their name.
                key.drawings.push_back(drawing_of(stem, report));
                key.files.push_back({"reports/" + stem + ".txt", std::move(report)});
                tables.channel_rows.push_back(channel_key_row(s, k));
                // The table row is kept without the extra cells; they are added for the CSV alone.
                channel_csv += key_csv_row(list, tables.channel_rows.back(), s.extra, false);
                // An empty note for a success keeps the notes at the same positions as the rows.
                tables.channel_notes.emplace_back();
            } else {
                key.failures.push_back(failure_line(s, "channel", stop));
                mark(n, "channel", stop);
                tables.channel_rows.push_back(
                    failed_row(s, tables.channel_header.size(), "channel", stop));
                channel_csv += key_csv_row(list, tables.channel_rows.back(), s.extra, false);
                // Here the mark is in the language of the messages, while the one stored by mark()
                // is in that of the handouts.
                tables.channel_notes.push_back(failure_mark("channel", stop, messages));
            }
        }
        // Tested apart from the channel exercise, so a student can have both, and a failure there
        // does not skip this one.
        if (s.bend) {
            BendKey k;
            if (bend_key(s, k, stop)) {
                std::string stem = report_stem(s, rows, "bend");
                std::string report = bend_report_of(k);
                key.drawings.push_back(drawing_of(stem, report));
                key.files.push_back({"reports/" + stem + ".txt", std::move(report)});
                tables.bend_rows.push_back(bend_key_row(s, k));
                bend_csv += key_csv_row(list, tables.bend_rows.back(), s.extra, false);
                tables.bend_notes.emplace_back();
            } else {
                key.failures.push_back(failure_line(s, "bend", stop));
                mark(n, "bend", stop);
                tables.bend_rows.push_back(failed_row(s, tables.bend_header.size(), "bend", stop));
                bend_csv += key_csv_row(list, tables.bend_rows.back(), s.extra, false);
                tables.bend_notes.push_back(failure_mark("bend", stop, messages));
            }
        }
    }
    // The columns of the class file decide, not the rows: if they are there but no student has the
    // exercise, the CSV holds just its head and headings.
    if (list.has_channel_columns) key.files.push_back({"key-channel.csv", channel_csv});
    if (list.has_bend_columns) key.files.push_back({"key-bend.csv", bend_csv});
    key.key_pages = key_pages(tables, title);
    key.handout_pages = handout_pages(list, title, marks, handouts);
    return key;
}
