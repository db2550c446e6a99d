// Every window on the two common cramped screens: 1366 x 768, and 1920 x 1080 at 150 % (1280 x 720
// points). The screen comes from ORVEL_TEST_SCREEN ("1366x768" or "1920x1080@1.5"), set up as the
// offscreen platform's virtual screen before the toolkit starts, or, run by run_under_wm.sh on the xcb
// platform, the display of that size it made with a window manager on it. Each window, with the frame
// the window manager puts round it, must lie inside the screen's area, every button and field inside
// its window (or inside the scrolled contents, which keep their layout), no two buttons may overlap and
// no caption may be cut.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "link/orvel_window.h"

#include "common/qzkey_widget.h"

#include "view_test_support.h"

using namespace orvel;

namespace {

bool shown(const QWidget* w) {
    return w->isVisibleTo(w->window()) && w->window()->isVisible();
}

QRect global_rect(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

/// Whether `w` lies inside `area` (global coordinates).
bool inside(const QWidget* w, const QRect& area) {
    return area.contains(global_rect(w));
}

} // namespace

class screen_fit_test : public QObject, orvel::testing::main_window_fixture {
    Q_OBJECT

    QRect screen_area() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    /// The controls of `window`: inside `area` (the window, or the scrolled contents), buttons not
    /// overlapping, captions whole.
    void check_controls(QWidget* window, const QString& what) {
        const QRect area = [&] {
            auto* content = window->findChild<QWidget*>(QStringLiteral("orvel_content"));
            if (content && content->window() == window) {
                // The scrolled contents keep the size their layout asks for; they scroll instead.
                const QSize wanted = content->minimumSizeHint();
                if (content->width() < wanted.width() || content->height() < wanted.height())
                    qWarning() << what << "contents" << content->size() << "below" << wanted;
                [&] {
                    QVERIFY2(content->width() >= wanted.width() && content->height() >= wanted.height(),
                             qPrintable(what));
                }();
                return global_rect(content);
            }
            return global_rect(window);
        }();
        QList<QWidget*> buttons;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!shown(w) || w->window() != window) continue;
            const bool button =
                qobject_cast<QAbstractButton*>(w) && !qobject_cast<QTabBar*>(w->parentWidget());
            const bool field = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w);
            const bool key = qobject_cast<qzkey_widget*>(w) != nullptr;
            if (!button && !field && !key) continue;
            const QString name = what + QLatin1Char('/') + w->objectName();
            QVERIFY2(inside(w, area), qPrintable(name + QStringLiteral(" outside its window")));
            if (auto* b = qobject_cast<QPushButton*>(w)) {
                const int text = b->fontMetrics().horizontalAdvance(b->text());
                QVERIFY2(b->width() >= text + 6, qPrintable(name + QStringLiteral(" caption cut")));
            }
            if (button || key) buttons << w;
        }
        for (int i = 0; i < buttons.size(); ++i)
            for (int j = i + 1; j < buttons.size(); ++j)
                QVERIFY2(!global_rect(buttons[i]).intersects(global_rect(buttons[j])),
                         qPrintable(what + QStringLiteral(": ") + buttons[i]->objectName() +
                                    QStringLiteral(" overlaps ") + buttons[j]->objectName()));
        for (auto* l : window->findChildren<QLabel*>()) {
            if (!shown(l) || l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull()) continue;
            const int text = l->fontMetrics().horizontalAdvance(l->text());
            QVERIFY2(l->contentsRect().width() >= text,
                     qPrintable(what + QLatin1Char('/') + l->objectName() + QStringLiteral(" label cut: ") +
                                l->text()));
        }
    }

    /// Windows get a frame from a window manager: not on the offscreen platform.
    static bool framed() { return QGuiApplication::platformName() != QLatin1String("offscreen"); }

    void check_window(QWidget* window, const QString& what) {
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::qWait(20);
        // The window manager frames a window in its own time, and the window is fitted once it has.
        if (framed()) QTRY_VERIFY_WITH_TIMEOUT(window->frameGeometry() != window->geometry(), 5000);
        QTRY_VERIFY2_WITH_TIMEOUT(screen_area().contains(window->frameGeometry()),
                                  qPrintable(what + QStringLiteral(" outside the screen: ") +
                                             rect_text(window->frameGeometry()) + QStringLiteral(" in ") +
                                             rect_text(screen_area())),
                                  5000);
        // Settled: it stays inside.
        QTest::qWait(100);
        QVERIFY2(screen_area().contains(window->frameGeometry()),
                 qPrintable(what + QStringLiteral(" moved outside the screen")));
        check_controls(window, what);
    }

    static QString rect_text(const QRect& r) {
        return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    }

private slots:
    void init() { QVERIFY(open_main_window({100, 200}, {1, 0, 1})); }
    void cleanup() { close_main_window(); }

    void mainWindowOnEveryTab() {
        // The preferred size where the screen has room; never larger than the screen.
        const QSize expected = QSize(1337, 618).boundedTo(screen_area().size());
        if (framed()) {
            // Less the frame where the screen has no room for both.
            QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
            QTRY_VERIFY_WITH_TIMEOUT(screen_area().contains(view_->frameGeometry()), 5000);
            QVERIFY(view_->width() <= expected.width() && view_->height() <= expected.height());
            QVERIFY(view_->width() >= expected.width() - 40);
        } else {
            QCOMPARE(view_->size(), expected);
        }
        for (int t = 0; t < view_->tabs()->count(); ++t) {
            view_->tabs()->setCurrentIndex(t);
            check_window(view_.get(), QStringLiteral("main, tab ") + view_->tabs()->tabText(t));
        }
        // Narrower still, as a user may make it: the groups wrap instead of squeezing.
        view_->resize(view_->minimumSize());
        QTest::qWait(20);
        check_window(view_.get(), QStringLiteral("main at its smallest"));
    }

    void deviceLinkWindowOnBothPages() {
        model_->kwrite.push();
        auto* link = view_->findChild<QWidget*>(QStringLiteral("orvel"));
        QVERIFY(link);
        check_window(link, QStringLiteral("device link, page 1"));
        auto* pages = link->findChild<QTabWidget*>(QStringLiteral("TabPanel2"));
        pages->setCurrentIndex(1);
        QCOMPARE(model_->link_window().TabPanel2.value(), 1);
        check_window(link, QStringLiteral("device link, front panel"));
        // The meter bridge fills the page right of the panel: no empty band beside it.
        auto* meters = link->findChild<QWidget*>(QStringLiteral("qzmeters1"));
        auto* page = meters->parentWidget();
        QVERIFY(meters->geometry().right() >= page->width() - 4);
        QVERIFY(meters->width() >= 94);
        QCOMPARE(model_->link_window().panel.qzmeters1.width(), meters->width());
    }

    void portMapAndPalletWindows() {
        for (const char* name : {"WM_names", "pallet_w"}) {
            auto* window = view_->findChild<QWidget*>(QString::fromLatin1(name));
            QVERIFY(window);
            window->show();
            check_window(window, QString::fromLatin1(name));
            window->hide();
        }
    }
};

int main(int argc, char** argv) {
    // "WxH" or "WxH@scale": the virtual screen in device pixels and the desktop's scale factor.
    const std::string shape =
        std::getenv("ORVEL_TEST_SCREEN") ? std::getenv("ORVEL_TEST_SCREEN") : "1366x768";
    int width = 1366;
    int height = 768;
    double scale = 1.0;
    if (std::sscanf(shape.c_str(), "%dx%d@%lf", &width, &height, &scale) < 2) return 2;
    // On a display made for the test (run_under_wm.sh), its screen is the one asked for already.
    if (qgetenv("QT_QPA_PLATFORM") == "xcb") {
        if (scale != 1.0) qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
        QApplication app(argc, argv);
        screen_fit_test test;
        return QTest::qExec(&test, argc, argv);
    }
    const QString config =
        QDir::temp().filePath(QStringLiteral("orvel-screen-%1.json").arg(QCoreApplication::applicationPid()));
    {
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly)) return 2;
        f.write(QStringLiteral(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": false,
            "screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,
                         "logicalDpi": 96, "logicalBaseDpi": 96}]})")
                    .arg(width)
                    .arg(height)
                    .toUtf8());
    }
    qputenv("QT_QPA_PLATFORM", (QStringLiteral("offscreen:configfile=") + config).toUtf8());
    if (scale != 1.0) qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    QApplication app(argc, argv);
    QFile::remove(config);
    screen_fit_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "screen_fit_test.moc"
