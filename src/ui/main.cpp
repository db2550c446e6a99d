#include <QApplication>

#include "base/dispatch.h"
#include "app/main_window.h"
#include "files/config.h"
#include "main_window_view.h"
#include "qt_platform.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    orvel::qt_platform plat;
    // The preferences store opens before the main window: its open handler loads the last setup file.
    orvel::dispatch(plat, [&] { orvel::config::initconfig(plat, "tavixconfig"); });
    orvel::main_window model(plat);
    orvel::main_window_view view(model, plat);
    plat.set_parent(&view);
    orvel::dispatch(plat, [&] { model.open(); });
    return app.exec();
}
