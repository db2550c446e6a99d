// The group boxes above the page tabs: the format keys, the downmix target and the two next-location
// groups. Their controls sit at fixed places, as the drawn keys carry their own positions.
#include <algorithm>
#include <functional>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/main_window.h"

#include "common/control_binders.h"
#include "common/qzkey_widget.h"
#include "main_window/main_window_view.h"

namespace orvel {

namespace {

// In pixels: each group is 96 tall, row1 and row2 are the top edges of its two control rows, and
// fields are 26 tall, so the second row ends at 84.
constexpr int group_height = 96;
constexpr int row1 = 22;
constexpr int row2 = 58;
constexpr int field_height = 26;

QString q(const char* s) {
    return QString::fromUtf8(s);
}

// Sets the geometry in the parent's coordinates and returns the same pointer, so a widget can be
// created, placed, named and bound in one expression.
template <class Widget> Widget* place(Widget* w, int x, int y, int width, int height = field_height) {
    w->setGeometry(x, y, width, height);
    return w;
}

// Right-aligned, so the text ends just before the control it labels.
QLabel* static_label(QWidget* parent, const char* text, int x, int y, int width) {
    auto* l = new QLabel(q(text), parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return place(l, x, y, width);
}

// The group's size is fixed and its object name is the control's name; a caller may still change
// the height afterwards, as the format group does.
QGroupBox* new_group(QWidget* parent, group_box& control, int width) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromStdString(control.name()));
    box->setFixedSize(width, group_height);
    bind_group_box(box, control);
    return box;
}

template <class Widget> Widget* named(Widget* w, const control& c) {
    w->setObjectName(QString::fromStdString(c.name()));
    return w;
}

/// The controls the two next-location groups have in common, at the same places in both.
struct location_controls {
    // These are references into the model, so the output and input groups each fill one from their
    // own members.
    popup_menu& dest;
    text_field& numb;
    button& inc;
    button& dec;
    label& numbo;
    label& name_label;
    text_field& name;
};

// First row: the port, the channel number and its step keys.
void build_channel_row(QGroupBox* box, const location_controls& c, platform& plat,
                       std::function<void()> numb_lost_focus) {
    // Left to right: combo 8–158, "No." 160–186, number field 190–234, then the two step buttons
    // at 238–266 and 268–296.
    auto* dest = named(place(new QComboBox(box), 8, row1, 150), c.dest);
    bind_popup_menu(dest, c.dest, plat);
    static_label(box, "No.", 160, row1, 26);
    auto* numb = named(place(new QLineEdit(box), 190, row1, 44), c.numb);
    // The group's own lost-focus handler is handed to the binder along with the field.
    bind_text_field(numb, c.numb, plat, std::move(numb_lost_focus));
    bind_button(named(place(new QPushButton(box), 238, row1, 28), c.inc), c.inc, plat);
    bind_button(named(place(new QPushButton(box), 268, row1, 28), c.dec), c.dec, plat);
}

// Second row: the channel display and the name field.
void build_name_row(QGroupBox* box, const location_controls& c, platform& plat) {
    static_label(box, "Chan", 4, row2, 36);
    // The channel display sits at 44–80, the name label at 82–122 and the name field at 122–282.
    bind_label(named(place(new QLabel(box), 44, row2, 36), c.numbo), c.numbo);
    bind_label(named(place(new QLabel(box), 82, row2, 40), c.name_label), c.name_label);
    auto* name = named(place(new QLineEdit(box), 122, row2, 160), c.name);
    bind_text_field(name, c.name, plat);
}

} // namespace

// The group grows to hold its keys but never shrinks below 120 by 96. Keys reaching right 300 and
// bottom 80 give width 308 and height max(86, 96) = 96; with no keys it is 120 by 96.
QGroupBox* main_window_view::build_format_group() {
    // Sized around the keys, which carry their own places inside the group.
    int right = 0;
    int bottom = 0;
    for (const auto& key : model_.formats.kformat) {
        right = std::max(right, key.left + key.width());
        bottom = std::max(bottom, key.top + key.height());
    }
    auto* box = new_group(this, model_.formats.fmtbox, std::max(right + 8, 120));
    box->setFixedHeight(std::max(bottom + 6, group_height));
    for (auto& key : model_.formats.kformat)
        (new qzkey_widget(key, plat_, box, true))->make_keyboard_operable();
    return box;
}

QGroupBox* main_window_view::build_downmix_group() {
    auto* box = new_group(this, model_.formats.GDmix, 170);
    // row1 + 14 = 36 puts the one combo lower than a first-row control.
    auto* pop = named(place(new QComboBox(box), 10, row1 + 14, 150), model_.formats.popdmix);
    bind_popup_menu(pop, model_.formats.popdmix, plat_);
    return box;
}

QGroupBox* main_window_view::build_output_group() {
    auto& m = model_;
    auto* box = new_group(this, m.GBout, 400);
    const location_controls c{m.out_dest,  m.Out_Numb, m.outinc,  m.outdec,
                              m.out_numbo, m.loutname, m.toutname};
    build_channel_row(box, c, plat_, [&m] { m.Out_Numb_LostFocus(); });
    (new qzkey_widget(m.formats.kbassm, plat_, box, true))->make_keyboard_operable();
    build_name_row(box, c, plat_);
    // The "assign all" button at 290–390 fits inside the group's width of 400.
    bind_button(named(place(new QPushButton(box), 290, row2, 100), m.kassignall), m.kassignall, plat_);
    return box;
}

QGroupBox* main_window_view::build_input_group() {
    auto& m = model_;
    auto* box = new_group(this, m.GBin, 340);
    const location_controls c{m.in_dest, m.In_Numb, m.ininc, m.indec, m.in_numbo, m.linname, m.tinname};
    build_channel_row(box, c, plat_, [&m] { m.In_Numb_LostFocus(); });
    build_name_row(box, c, plat_);
    // The check box at 288–336 fits inside the group's width of 340.
    bind_check_box(named(place(new QCheckBox(box), 288, row2, 48), m.formats.cbalt), m.formats.cbalt, plat_);
    return box;
}

} // namespace orvel
