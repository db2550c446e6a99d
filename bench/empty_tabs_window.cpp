// An empty main window with the editor's fifteen tabs at the editor's size, and nothing else: what the
// editor's start-up is measured against as a whole process.
#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>

#include "pages/page_titles.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* tabs = new QTabWidget(&window);
    for (const char* caption : orvel::tab_captions)
        tabs->addTab(new QWidget(tabs), QString::fromUtf8(caption));
    window.setCentralWidget(tabs);
    window.resize(1337, 618);
    window.show();
    return app.exec();
}
