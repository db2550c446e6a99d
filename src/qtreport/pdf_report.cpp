#include "pdf_report.h"

#include <cstdlib>

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextOption>

namespace orvel::qtreport {

bool parse_page_size(const std::string& text, page_size& size) {
    const QString t = QString::fromStdString(text).toLower();
    if (t == QStringLiteral("a4")) {
        size = page_size::a4;
    } else if (t == QStringLiteral("letter")) {
        size = page_size::letter;
    } else {
        return false;
    }
    return true;
}

std::string pdf_from_html(const std::string& html, page_size size, const std::string& title) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(QString::fromStdString(title));
        writer.setCreator(QStringLiteral("Orvel"));
        writer.setResolution(300);
        writer.setPageLayout(
            QPageLayout(QPageSize(size == page_size::letter ? QPageSize::Letter : QPageSize::A4),
                        QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        QTextDocument doc;
        // Break table cells between words only: by default a narrow column splits words anywhere.
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WordWrap);
        doc.setDefaultTextOption(wrap);
        doc.setHtml(QString::fromStdString(html));
        // print() lays the document out on the writer's pages, honouring the headings' page breaks.
        doc.print(&writer);
    }
    const QByteArray& bytes = buffer.data();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::unique_ptr<QGuiApplication> gui_application() {
    if (QCoreApplication::instance()) return nullptr;
    // The tool runs where there may be no display at all.
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QGuiApplication keeps references to these for its whole life.
    static int argc = 1;
    static char name[] = "orvelctl";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace orvel::qtreport
