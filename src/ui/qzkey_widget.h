#pragma once
// The view of a drawn key: paints the qzkey model through a QPainter canvas, forwards mouse presses
// and releases, and follows the model's repaint requests, size, position and visibility. Assistive
// technology reads it as a button named by its caption, checked while lit.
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void follow_model();

    qzkey& key_;
    platform& plat_;
    bool place_;
};

} // namespace orvel
