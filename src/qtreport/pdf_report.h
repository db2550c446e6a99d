#pragma once
// The report's HTML as a PDF, drawn by the toolkit's rich-text engine onto its PDF writer. Needs a
// QGuiApplication (fonts); gui_application makes one where a program has none.
#include <memory>
#include <string>

class QGuiApplication;

namespace orvel::qtreport {

enum class page_size { a4, letter };

/// "a4" or "letter" (any letter case); nothing else.
bool parse_page_size(const std::string& text, page_size& size);

/// The PDF bytes of an HTML text, paginated on the page size with 15 mm margins.
std::string pdf_from_html(const std::string& html, page_size size, const std::string& title);

/// A QGuiApplication for a program that has no application object yet, on the "offscreen" platform
/// unless QT_QPA_PLATFORM chooses one; nullptr when an application object exists already.
std::unique_ptr<QGuiApplication> gui_application();

} // namespace orvel::qtreport
