// make: the key of a class.  Every student's report as the program writes it
// for the key sequence, its drawing as plot-report draws it, the key tables
// and the handouts.
#include "bend/report_sections.h"
#include "channel/report_sections.h"
#include "kit/exercise.h"
#include "kit/pages.h"
#include "plot/report.h"
#include "plot/report_sheets.h"

namespace {

std::string failure_line(const Student& s, const char* program, int stop) {
    std::string why = stop ? "ends in a fatal stop, Runtime error " + std::to_string(stop)
                      : std::string(program) == "channel"
                          ? "finds no width (option o shows no results)"
                          : "gives no layout";
    return "row " + std::to_string(s.row) + " (line " + std::to_string(s.line) + ", " + s.name +
           "): " + program + " " + why + "; its key is not written";
}

// The drawing of a report as plot-report makes it from the file of that name.
KitDrawing drawing_of(const std::string& stem, const std::string& report) {
    KitDrawing d;
    d.path = "reports/" + stem + ".pdf";
    ReportReading reading = read_report(report);
    std::vector<std::string> notes;
    if (reading.ok) d.sheets = report_sheets(reading.report, stem + ".txt", notes);
    return d;
}

// A line of a key CSV: the row and the student, then the student's extra
// cells of the class file, then the results, which are numbers.
std::string key_csv_row(const ClassList& list, std::vector<std::string> cells,
                        const std::vector<std::string>& extra, bool header) {
    std::vector<std::string> extras = header ? list.extra_columns : extra;
    extras.resize(list.extra_columns.size());
    cells.insert(cells.begin() + 2, extras.begin(), extras.end());
    std::vector<bool> numeric(cells.size(), !header);
    for (std::size_t k = 1; k < 2 + extras.size(); ++k) numeric[k] = false;
    return csv_row(list.style, cells, numeric);
}

}  // namespace

std::vector<std::string> channel_key_header() {
    std::vector<std::string> h = {"row", "student"};
    ChannelResult r{};
    for (const FieldText& f : section_field_texts(CHANNEL_RESULTS_SECTION<ChannelResult>, r))
        h.push_back(f.name);
    return h;
}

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
    for (const FieldText& f : section_field_texts(BEND_SM_FM_SECTION<BendState>, key.state))
        row.push_back(f.text);
    row.push_back(std::to_string(key.parts.size()));
    std::vector<FieldText> last;
    if (!key.parts.empty())
        last = section_field_texts(BEND_PART_SECTION<PartResult>, key.parts.back());
    for (const char* name : {"S", "X", "Y"}) {
        std::string text;
        for (const FieldText& f : last)
            if (f.name == name && text.empty()) text = f.text;
        row.push_back(text);
    }
    return row;
}

Key make_key(const ClassList& list, const std::string& title) {
    Key key;
    KeyTables tables;
    tables.channel_header = channel_key_header();
    tables.bend_header = bend_key_header();
    std::string channel_csv =
        csv_head(list.style) + key_csv_row(list, tables.channel_header, {}, true);
    std::string bend_csv = csv_head(list.style) + key_csv_row(list, tables.bend_header, {}, true);
    std::size_t rows = list.students.size();
    for (const Student& s : list.students) {
        int stop = 0;
        if (s.channel) {
            ChannelKey k;
            if (channel_key(s, k, stop)) {
                std::string stem = report_stem(s, rows, "channel");
                std::string report = channel_report_of(k, s.kept);
                key.drawings.push_back(drawing_of(stem, report));
                key.files.push_back({"reports/" + stem + ".txt", std::move(report)});
                tables.channel_rows.push_back(channel_key_row(s, k));
                channel_csv += key_csv_row(list, tables.channel_rows.back(), s.extra, false);
            } else {
                key.failures.push_back(failure_line(s, "channel", stop));
            }
        }
        if (s.bend) {
            BendKey k;
            if (bend_key(s, k, stop)) {
                std::string stem = report_stem(s, rows, "bend");
                std::string report = bend_report_of(k);
                key.drawings.push_back(drawing_of(stem, report));
                key.files.push_back({"reports/" + stem + ".txt", std::move(report)});
                tables.bend_rows.push_back(bend_key_row(s, k));
                bend_csv += key_csv_row(list, tables.bend_rows.back(), s.extra, false);
            } else {
                key.failures.push_back(failure_line(s, "bend", stop));
            }
        }
    }
    if (list.has_channel_columns) key.files.push_back({"key-channel.csv", channel_csv});
    if (list.has_bend_columns) key.files.push_back({"key-bend.csv", bend_csv});
    key.key_pages = key_pages(tables, title);
    key.handout_pages = handout_pages(list, title);
    return key;
}
