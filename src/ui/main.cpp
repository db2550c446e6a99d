#include <QApplication>

#include "app/main_window.h"
#include "qt_platform.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    orvel::qt_platform plat;
    orvel::main_window model(plat);
    model.open();
    return 0;
}
