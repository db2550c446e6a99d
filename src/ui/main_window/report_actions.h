#pragma once
// File > Export Report... and File > Compare With...: the routing report or cable schedule of the
// configuration on screen as CSV, HTML or PDF, and its differences from a setup file on disk.
#include <string>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QMenu;
class QWidget;

namespace orvel {

class main_window;
class platform;

/// The choices before the save dialog: format, page size (PDF only), the cable schedule alone, and
/// every row of the routing report instead of the rows in use.
class report_export_dialog : public QDialog {
    Q_OBJECT
public:
    explicit report_export_dialog(QWidget* parent = nullptr);

    /// "csv", "html" or "pdf".
    std::string format() const;
    /// "a4" or "letter".
    std::string page_size() const;
    bool cables_only() const;
    bool all_rows() const;

    QComboBox* format_box() const { return format_; }
    QComboBox* page_box() const { return page_; }
    QCheckBox* cables_box() const { return cables_; }
    QCheckBox* all_rows_box() const { return all_rows_; }

private:
    QComboBox* format_;
    QComboBox* page_;
    QCheckBox* cables_;
    QCheckBox* all_rows_;
};

/// The report of the configuration in the chosen format; the PDF needs the application object. The
/// routing report lists the rows in use, or with `all_rows` every row.
std::string report_bytes(const main_window& model, const std::string& format, const std::string& page_size,
                         bool cables_only, const std::string& source_name, bool all_rows = false);

/// Asks for the choices, then for the file (through the platform), and writes it.
void export_report(QWidget* parent, main_window& model, platform& plat);

/// Asks for a setup file, loads it as the editor would (without touching the screen or the
/// preferences) and shows its differences from the configuration on screen in a window of its own.
void compare_with(QWidget* parent, main_window& model, platform& plat);

/// The differences of the configuration on screen (old) from the file's (new), as the window shows them.
std::string compare_text(const main_window& model, const std::string& path, platform& plat);

/// Adds "Export Report..." and "Compare With..." to the File menu.
void add_report_items(QMenu* file, QWidget* parent, main_window& model, platform& plat);

} // namespace orvel
