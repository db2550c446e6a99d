#include "pdf_command.h"

#include <QGuiApplication>

#include "pdf_report.h"
#include "report_commands.h"

namespace orvel::cli {

namespace {

std::string draw_pdf(const std::string& html, const std::string& page, const std::string& title) {
    qtreport::page_size size = qtreport::page_size::a4;
    qtreport::parse_page_size(page, size);
    // Only the PDF needs the toolkit's Gui module; the other commands never start it.
    const auto app = qtreport::gui_application();
    return qtreport::pdf_from_html(html, size, title);
}

int run_pdf_report(const std::vector<std::string>& args, streams& io) {
    return run_report(args, io, draw_pdf);
}

const command_runner runners[] = {
    {"report", run_pdf_report},
};

} // namespace

std::span<const command_runner> pdf_runners() {
    return runners;
}

} // namespace orvel::cli
