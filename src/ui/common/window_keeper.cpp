#include "common/window_keeper.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "files/config.h"
#include "files/window_places.h"

namespace orvel {

namespace {

window_rect to_rect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

QScreen* screen_of(const QWidget* window, const std::optional<window_rect>& at) {
    if (at) {
        if (QScreen* s = QGuiApplication::screenAt(QPoint(at->x + at->width / 2, at->y + at->height / 2)))
            return s;
        if (QScreen* s = QGuiApplication::screenAt(QPoint(at->x, at->y))) return s;
    }
    if (window->isVisible() && window->screen()) return window->screen();
    return QGuiApplication::primaryScreen();
}

/// Room left for a window manager's frame before the real one is known: a title bar and thin borders.
constexpr QSize guessed_frame{16, 40};

/// The size the frame adds to the window's contents; zero where there is none.
QSize frame_of(const QWidget* window) {
    const QSize frame = window->frameGeometry().size() - window->size();
    if (frame.width() > 0 || frame.height() > 0) return frame.expandedTo(QSize(0, 0));
    // Known only once the window has been shown and framed; a platform without a window manager puts
    // none round it.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return {0, 0};
    if (window->isVisible()) return {0, 0};
    return guessed_frame;
}

QRect area_on(const QWidget* window, QScreen* screen) {
    if (!screen) return {0, 0, 1 << 15, 1 << 15};
    // The size is that of the contents; the frame goes round them.
    const QSize frame = frame_of(window);
    const QRect a = screen->availableGeometry();
    return {a.topLeft(), QSize(a.width() - frame.width(), a.height() - frame.height())};
}

/// After each show: waits for the frame (polling, since the window manager adds it in its own time)
/// and then fits the framed window into the available area once.
class screen_keeper : public QObject {
public:
    explicit screen_keeper(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QStringLiteral("screen_keeper"));
        poll_.setInterval(20);
        connect(&poll_, &QTimer::timeout, this, [this] { check(); });
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) {
            since_.start();
            poll_.start();
        }
        return false;
    }

private:
    void check() {
        if (!window_ || !window_->isVisible()) return poll_.stop();
        const bool framed = window_->frameGeometry().size() != window_->size();
        // Without a window manager no frame ever comes: the window was fitted as it is.
        if (!framed && since_.elapsed() < 2000) return;
        poll_.stop();
        fit();
    }

    void fit() {
        QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
        if (!screen) return;
        const QRect available = screen->availableGeometry();
        const QRect framed = window_->frameGeometry();
        if (available.contains(framed)) return;
        const QSize frame = framed.size() - window_->size();
        QSize size = window_->size().boundedTo(available.size() - frame);
        size = size.expandedTo(window_->minimumSize());
        if (size != window_->size()) window_->resize(size);
        // A window's position is that of its frame.
        const QSize outer = size + frame;
        const int x = std::clamp(framed.x(), available.left(),
                                 std::max(available.left(), available.right() + 1 - outer.width()));
        const int y = std::clamp(framed.y(), available.top(),
                                 std::max(available.top(), available.bottom() + 1 - outer.height()));
        if (QPoint(x, y) != framed.topLeft()) window_->move(x, y);
    }

    QPointer<QWidget> window_;
    QTimer poll_;
    QElapsedTimer since_;
};

void apply(QWidget* window, const window_rect& r) {
    window->resize(r.width, r.height);
    window->move(r.x, r.y);
}

} // namespace

QRect available_area(const QWidget* window) {
    return area_on(window, screen_of(window, std::nullopt));
}

void keep_inside_screen(QWidget* window) {
    if (window->findChild<screen_keeper*>(QStringLiteral("screen_keeper"), Qt::FindDirectChildrenOnly))
        return;
    new screen_keeper(window);
}

void place_window(QWidget* window, const char* key, QSize preferred) {
    keep_inside_screen(window);
    const auto remembered = parse_place(config::getstring(key));
    const QRect area = area_on(window, screen_of(window, remembered));
    apply(window, fit_window(preferred.width(), preferred.height(), remembered, to_rect(area)));
}

void fit_window_to_screen(QWidget* window, QSize preferred) {
    const QRect area = available_area(window);
    window_rect now = to_rect(QRect(window->pos(), preferred));
    apply(window, fit_window(preferred.width(), preferred.height(), now, to_rect(area)));
}

void remember_window_place(const QWidget* window, const char* key) {
    remember_setting(key, place_text(to_rect(QRect(window->pos(), window->size()))));
}

} // namespace orvel
