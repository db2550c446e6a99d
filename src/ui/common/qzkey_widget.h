#pragma once
// The view of a drawn key: paints the qzkey model through a QPainter canvas, forwards mouse presses
// and releases, and follows the model's repaint requests, size, position and visibility. Assistive
// technology reads it as a button named by its caption, checked while lit. A key made keyboard
// operable takes focus by click and Tab, shows a focus frame, and is pressed by Space (down on the
// press, up on the release, as a mouse click) or Return.
#include <QWidget>

namespace orvel {

class platform;
class qzkey;

class qzkey_widget : public QWidget {
    Q_OBJECT
public:
    /// With `place_from_model` the widget is moved to the key's left and top inside its parent. With
    /// `open_key` the widget opens the key; an owner that opened its keys itself passes false.
    qzkey_widget(qzkey& key, platform& plat, QWidget* parent, bool place_from_model = false,
                 bool open_key = true);

    qzkey& key() { return key_; }
    /// Focus by click and Tab; Space and Return press the key.
    void make_keyboard_operable();
    /// A whole press and release, as a click in the middle of the key.
    void press();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void follow_model();

    qzkey& key_;
    platform& plat_;
    bool place_;
    /// Space is held on the key: its release presses it.
    bool space_down_ = false;
};

} // namespace orvel
