/*
 * Connects each generic widget to its control. follow() pushes visibility, enabled state, tip and
 * a per-widget refresh into the widget now and on every control change. The widget's user-input
 * signal calls the control's setter through dispatch(), so an error there is answered by the
 * platform. Refreshes hold a QSignalBlocker where setting the widget would raise its own input
 * signal and write the value straight back. A QPointer guard drops refreshes once the widget is
 * gone.
 */
#include "common/control_binders.h"

#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextDocument>

#include "base/controls.h"
#include "base/dispatch.h"

#include "common/qt_text.h"

namespace orvel {

namespace {

// Runs `refresh` now and on every change of the control, while the widget lives.
template <class Widget, class Control, class Refresh>
void follow(Widget* widget, Control& control, Refresh refresh) {
    QPointer<Widget> guard(widget);
    // `control` is captured by reference, so the control has to outlive this connection; only the
    // widget is checked.
    auto run = [guard, &control, refresh] {
        if (!guard) return;
        guard->setVisible(control.visible());
        guard->setEnabled(control.enabled());
        guard->setToolTip(plain_tip(q(control.help())));
        refresh(guard.data(), control);
    };
    control.changed.connect(run);
    run();
}

class focus_out_filter : public QObject {
public:
    focus_out_filter(QObject* parent, std::function<void()> on_focus_out)
        : QObject(parent), on_focus_out_(std::move(on_focus_out)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Focus moving to another control ends the entry; a message box, a menu or another window
        // taking the focus does not (a handler's own message box would otherwise re-enter it).
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) on_focus_out_();
        }
        // The event is never swallowed, so the field still does its own focus-out handling.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> on_focus_out_;
};

} // namespace

QString plain_tip(const QString& text) {
    // For example "<b>A</b>" looks like markup and comes back as an escaped paragraph that shows
    // the tags, while "Main L" passes unchanged.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

void bind_label(QLabel* widget, label& control) {
    widget->setTextFormat(Qt::PlainText);
    follow(widget, control, [](QLabel* w, label& c) { w->setText(q(c.text())); });
}

void bind_group_box(QGroupBox* widget, group_box& control) {
    follow(widget, control, [](QGroupBox* w, group_box& c) { w->setTitle(q(c.caption())); });
}

void bind_button(QPushButton* widget, button& control, platform& plat) {
    follow(widget, control, [](QPushButton* w, button& c) { w->setText(q(c.caption())); });
    QObject::connect(widget, &QPushButton::clicked, widget,
                     [&control, &plat] { dispatch(plat, [&] { control.push(); }); });
}

void bind_text_field(QLineEdit* widget, text_field& control, platform& plat,
                     std::function<void()> lost_focus) {
    follow(widget, control, [](QLineEdit* w, text_field& c) {
        w->setEchoMode(c.password() ? QLineEdit::Password : QLineEdit::Normal);
        const QString text = q(c.text());
        // Setting the text only when it differs keeps the cursor and selection of a field being
        // typed into. textEdited, unlike textChanged, is not raised by setText, so no blocker is
        // needed.
        if (w->text() != text) w->setText(text);
    });
    QObject::connect(widget, &QLineEdit::textEdited, widget, [&control, &plat](const QString& text) {
        dispatch(plat, [&] { control.set_text(text.toStdString()); });
    });
    if (lost_focus)
        widget->installEventFilter(new focus_out_filter(
            widget, [&plat, lost_focus = std::move(lost_focus)] { dispatch(plat, lost_focus); }));
}

void bind_check_box(QCheckBox* widget, check_box& control, platform& plat) {
    follow(widget, control, [](QCheckBox* w, check_box& c) {
        QSignalBlocker hold(w);
        w->setText(q(c.caption()));
        w->setChecked(c.value());
    });
    QObject::connect(widget, &QCheckBox::clicked, widget,
                     [&control, &plat](bool on) { dispatch(plat, [&] { control.set_value(on); }); });
}

void bind_popup_menu(QComboBox* widget, popup_menu& control, platform& plat) {
    // A long entry (a long port name) must not widen the pop-up, and with it the window, past its
    // place: the box keeps its width, the entry its tip and the open list its full text.
    widget->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The box keeps the width of eight characters, whatever its entries.
    widget->setMinimumContentsLength(8);
    follow(widget, control, [](QComboBox* w, popup_menu& c) {
        QSignalBlocker hold(w);
        // Rows are rebuilt only when their count or any text differs, so an unchanged list is not
        // cleared and its current entry is not reset.
        bool same = w->count() == c.row_count();
        for (int i = 0; same && i < c.row_count(); ++i)
            same = w->itemText(i) == q(c.row(i));
        if (!same) {
            w->clear();
            for (const auto& row : c.rows()) {
                w->addItem(q(row));
                w->setItemData(w->count() - 1, plain_tip(q(row)), Qt::ToolTipRole);
            }
        }
        // The blocker holds currentIndexChanged back while rows and index are reset; input comes
        // through activated, which only a choice by the user raises.
        w->setCurrentIndex(c.list_index());
    });
    QObject::connect(widget, &QComboBox::activated, widget, [&control, &plat](int index) {
        dispatch(plat, [&] { control.set_list_index(index); });
    });
}

void bind_list_box(QListWidget* widget, list_box& control, platform& plat) {
    follow(widget, control, [](QListWidget* w, list_box& c) {
        // Unlike the pop-up, the list forwards currentRowChanged, which clear() and
        // setCurrentRow() also raise; the blocker keeps those from writing back into the control.
        QSignalBlocker hold(w);
        bool same = w->count() == c.row_count();
        for (int i = 0; same && i < c.row_count(); ++i)
            same = w->item(i)->text() == q(c.row(i));
        if (!same) {
            w->clear();
            for (const auto& row : c.rows()) {
                // A line wider than the list shows whole in its tip.
                w->addItem(q(row));
                w->item(w->count() - 1)->setToolTip(plain_tip(q(row)));
            }
        }
        w->setCurrentRow(c.list_index());
    });
    QObject::connect(widget, &QListWidget::currentRowChanged, widget,
                     [&control, &plat](int row) { dispatch(plat, [&] { control.set_list_index(row); }); });
}

void bind_window(QWidget* widget, window_state& state) {
    QPointer<QWidget> guard(widget);
    auto run = [guard, &state] {
        if (!guard) return;
        guard->setWindowTitle(q(state.title()));
        // Only a title with the "[*]" marker shows it; the toolkit warns about any other.
        if (state.title().find("[*]") != std::string::npos) guard->setWindowModified(state.modified());
        // Showing or hiding only on a difference leaves an already shown window alone when just
        // the title or the modified state changes.
        if (guard->isVisible() != state.visible()) guard->setVisible(state.visible());
    };
    state.changed.connect(run);
    run();
}

} // namespace orvel
