#pragma once
// The view of a lamp of the device-link window: a small circle in the lamp's colour, read by assistive
// technology as an indicator whose value is the colour's name.
#include <QWidget>

namespace orvel {

namespace link {
class lamp;
}

class lamp_widget : public QWidget {
    Q_OBJECT
public:
    lamp_widget(link::lamp& lamp, QWidget* parent);

    /// "green", "white", or the colour as #rrggbb for any other.
    QString colour_name() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    link::lamp& lamp_;
};

} // namespace orvel
