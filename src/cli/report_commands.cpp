/*
 * Runs the report and diff commands on setup files loaded through session. run_report parses its
 * options, hands a PDF request to the helper program when no writer was passed, and otherwise
 * builds the routing report or cable schedule and writes it as CSV, HTML or PDF through
 * write_output. run_diff loads two files and prints their differences as text or JSON.
 */
#include "report_commands.h"

#include <filesystem>
#include <memory>

#include "report/config_diff.h"
#include "report/report_model.h"
#include "report/report_writers.h"

#include "exit_status.h"
#include "helper_programs.h"
#include "options.h"
#include "session.h"

namespace orvel::cli {

namespace {

namespace fs = std::filesystem;

/// OUT's folder and name with "-ID" before its extension: report.csv gives report-main_out.csv.
std::string split_name(const std::string& out, const std::string& id) {
    const fs::path p(out);
    fs::path name = p.stem();
    name += "-" + id;
    // A name without an extension takes .csv: OUT "out" with id "main" gives "out-main.csv", kept
    // in OUT's folder.
    name += p.has_extension() ? p.extension() : fs::path(".csv");
    return (p.parent_path() / name).string();
}

} // namespace

int run_report(const std::vector<std::string>& args, streams& io, pdf_writer pdf) {
    const auto opts = parse_report(args);
    // Handed over before anything is loaded: the helper does the whole command.
    if (opts.format == "pdf" && !pdf) {
        // The helper dispatches on its first argument, so "report" is put back in front of the
        // options this command was given.
        std::vector<std::string> command{"report"};
        command.insert(command.end(), args.begin(), args.end());
        return exec_helper(pdf_helper, command, io);
    }

    session s(io.err);
    s.load(opts.file);
    const report::document doc =
        opts.cables ? report::cable_schedule(s.doc.cfg())
                    : report::routing_report(s.doc.cfg(), opts.all_rows ? report::row_choice::all
                                                                        : report::row_choice::in_use);
    // Only the file name, not its folder, goes into the HTML and the PDF title.
    const std::string source = fs::path(opts.file).filename().string();

    if (opts.format == "csv") {
        const auto cells = opts.raw ? report::csv_cells::raw : report::csv_cells::guarded;
        if (!opts.split) {
            write_output(opts.out, report::csv_text(doc, cells), io.out);
            return exit_success;
        }
        // Each part the split report yields goes to its own file, named by split_name.
        for (const auto& [id, text] : report::csv_files(doc, cells))
            write_output(split_name(opts.out, id), text, io.out);
        return exit_success;
    }
    // The PDF is drawn from this same HTML; the last argument is true when it is built for a PDF.
    const std::string html = report::html_report(doc, source, opts.format == "pdf");
    if (opts.format == "html") {
        write_output(opts.out, html, io.out);
        return exit_success;
    }
    write_output(opts.out, pdf(html, opts.page, doc.title + " - " + source), io.out);
    return exit_success;
}

int run_diff(const std::vector<std::string>& args, streams& io) {
    const auto opts = parse_diff(args);
    session a(io.err);
    a.load(opts.a);
    session b(io.err);
    b.load(opts.b);
    const report::diff_result d = report::diff_configurations(a.doc.cfg(), b.doc.cfg());
    io.out << (opts.json ? report::diff_json(d) : report::diff_text(d));
    io.out.flush();
    // Differing files end with exit_problems, so a script can test the result by the exit status
    // alone.
    return d.same() ? exit_success : exit_problems;
}

} // namespace orvel::cli
