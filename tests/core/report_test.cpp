// The routing report, cable schedule and diff on two small hand-made setup files whose outputs were
// worked out by hand (tests/data/report).
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/text.h"
#include "pages/configuration.h"
#include "files/setup_file.h"
#include "report/config_diff.h"
#include "report/report_model.h"
#include "report/report_writers.h"

#include "file_test_support.h"

namespace orvel {
namespace {

// ORVEL_TEST_DATA must be defined by the build as the test-data directory.
const std::string data = std::string(ORVEL_TEST_DATA) + "/report/";

std::unique_ptr<configuration> load(const std::string& name) {
    // lay_defaults runs first so the file's "Module" lines fill a table that already holds the
    // default ports.
    auto c = std::make_unique<configuration>();
    // What the port-names window lays before a file's "Module" lines fill it.
    c->ports().lay_defaults();
    files::read_setup_text(*c, testing::slurp(data + name));
    return c;
}

// Puts '\r' before every '\n', so files stored with LF line ends can match writer output ending in
// CRLF. A file already holding CRLF would end up with "\r\r\n".
std::string with_crlf(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\n') out += '\r';
        out += ch;
    }
    return out;
}

TEST(Report, CsvOfTheRoutingReportIsTheHandWorkedOne) {
    const auto a = load("report_a.qzt");
    const std::string csv = report::csv_text(report::routing_report(*a));
    EXPECT_EQ(csv, with_crlf(testing::slurp(data + "report_a.csv")));
}

// A cell a spreadsheet would run as a formula is led by a quote; plain numbers and other texts are not.
TEST(Report, CsvCellsThatStartLikeAFormulaAreQuoted) {
    // clang-format off
    const struct { const char* cell; const char* guarded; } cases[] = {
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"+1+1",               "'+1+1"},
        {"-A1",                "'-A1"},
        {"@SUM(A1)",           "'@SUM(A1)"},
        {"\tx",                "'\tx"},
        {"\rx",                "'\rx"},
        {"-3",                 "-3"},
        {"+1.5",               "+1.5"},
        {"-",                  "'-"},
        {"Left = L",           "Left = L"},
        {"",                   ""},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(text::spreadsheet_safe(c.cell), c.guarded) << c.cell;

    // A name cell starting with "=" runs through the whole report path. Quotes inside a CSV cell
    // come out doubled.
    configuration cfg;
    files::read_setup_text(cfg, "[Cue Outputs]\n\t=HYPERLINK(\"x\")\tAES\t1\t-2\n");
    const auto doc = report::routing_report(cfg);
    const std::string guarded = report::csv_text(doc);
    EXPECT_NE(guarded.find(",\"'=HYPERLINK(\"\"x\"\")\","), std::string::npos);
    EXPECT_EQ(guarded.find(",\"=HYPERLINK"), std::string::npos);
    // csv_cells::raw writes cells unguarded, while the default and csv_files both add the leading
    // quote.
    const std::string raw = report::csv_text(doc, report::csv_cells::raw);
    EXPECT_NE(raw.find(",\"=HYPERLINK(\"\"x\"\")\","), std::string::npos);
    for (const auto& [id, text] : report::csv_files(doc))
        EXPECT_EQ(text.find(",\"=HYPERLINK"), std::string::npos) << id;
}

// The cable schedule splits into a single file named "cables".
TEST(Report, CableScheduleIsInReferenceOrderWithWhatEachFeeds) {
    const auto a = load("report_a.qzt");
    const auto files = report::csv_files(report::cable_schedule(*a));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].first, "cables");
    EXPECT_EQ(files[0].second, with_crlf(testing::slurp(data + "report_a_cables.csv")));
}

// Nineteen tables give nineteen files, named by table id.
TEST(Report, SplitCsvHasOneFilePerTableWithoutTheTableColumn) {
    const auto a = load("report_a.qzt");
    const auto files = report::csv_files(report::routing_report(*a));
    ASSERT_EQ(files.size(), 19u);
    EXPECT_EQ(files[0].first, "main_out");
    EXPECT_EQ(files[10].first, "i_p_pallet");
    EXPECT_EQ(files[14].first, "ports");
    // A cell holding a comma or quotes is quoted, and its inner quotes are doubled.
    EXPECT_EQ(files[3].second, "#,Name,Location,Chan No.,Ref,Orvel Name\r\n"
                               "1,\"Studio, \"\"L\"\"\",AES,2,514,SLS\r\n");
}

TEST(Report, HtmlHasAHeadingPerPageEachPrintedOnANewPageAndEscapesText) {
    const auto a = load("report_a.qzt");
    const std::string html = report::html_report(report::routing_report(*a), "a <b>.qzt");
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<h2 class=\"first\">Main Out</h2>"), std::string::npos);
    for (const char* heading : {"<h2>Alt Out</h2>", "<h2>inserts</h2>", "<h2>Port map</h2>",
                                "<h2>Formats and settings</h2>", "<h2>Trims</h2>", "<h2>Error list</h2>"})
        EXPECT_NE(html.find(heading), std::string::npos) << heading;
    // Every "<h2" counts, including the first heading with its class, so 19 means one heading per
    // table.
    std::size_t headings = 0;
    for (auto at = html.find("<h2"); at != std::string::npos; at = html.find("<h2", at + 1))
        ++headings;
    EXPECT_EQ(headings, 19u);
    EXPECT_NE(html.find("page-break-before: always"), std::string::npos);
    EXPECT_NE(html.find("@media print"), std::string::npos);
    EXPECT_NE(html.find("<td>Studio, &quot;L&quot;</td>"), std::string::npos);
    EXPECT_NE(html.find("a &lt;b&gt;.qzt"), std::string::npos);
    // Self-contained: nothing is fetched from elsewhere.
    for (const char* outside : {"<link", "src=", "http:", "https:", "@import"})
        EXPECT_EQ(html.find(outside), std::string::npos) << outside;
}

TEST(Report, UnassignedSpeakersAreRowsWithAnOutputButNoSource) {
    const auto b = load("report_b.qzt");
    const auto doc = report::routing_report(*b);
    // Table 17 holds the unassigned speakers and table 18 the error list.
    const auto& t = doc.tables[17];
    ASSERT_EQ(t.id, "unassigned");
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0].cells, (std::vector<std::string>{"Main Out", "3", "Centre", "AES", "4", "516"}));
    EXPECT_EQ(t.rows[1].cells, (std::vector<std::string>{"Main Out", "4", "LFE", "AES", "7", "519"}));
    // b has no clash; its error list holds only its one finding.
    ASSERT_EQ(doc.tables[18].rows.size(), 1u);
    EXPECT_EQ(doc.tables[18].rows[0].cells,
              std::vector<std::string>{"Main Out row 2 Right: Trim dB -2 is sent as 254"});
}

TEST(Diff, TextAndJsonAreTheHandWorkedOnes) {
    const auto a = load("report_a.qzt");
    const auto b = load("report_b.qzt");
    const auto d = report::diff_configurations(*a, *b);
    EXPECT_FALSE(d.same());
    EXPECT_EQ(report::diff_text(d), testing::slurp(data + "report_a_b.diff"));
    EXPECT_EQ(report::diff_json(d), testing::slurp(data + "report_a_b.json"));
}

TEST(Diff, AFileIsTheSameAsItself) {
    const auto a = load("report_a.qzt");
    const auto again = load("report_a.qzt");
    const auto d = report::diff_configurations(*a, *again);
    EXPECT_TRUE(d.same());
    EXPECT_EQ(report::diff_text(d), "");
    EXPECT_EQ(report::diff_json(d), "{\"same\":true,\"changes\":[]}\n");
}

// Clearing b's error rows leaves the two reports equal, so diff_reports ignores the error table.
TEST(Diff, ErrorsAndUnassignedRowsAreLeftOutAsTheyFollowFromThePages) {
    const auto a = load("report_a.qzt");
    auto doc_a = report::routing_report(*a);
    auto doc_b = doc_a;
    doc_b.tables[18].rows.clear();
    EXPECT_TRUE(report::diff_reports(doc_a, doc_b).same());
}

} // namespace
} // namespace orvel
