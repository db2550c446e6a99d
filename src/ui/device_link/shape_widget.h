#pragma once
// The view of a filled rectangle or circle of a window: its fill and outline, in the shape's colours.
// Assistive technology reads it as a graphic with the name it is given.
#include <QWidget>

namespace orvel {

namespace link {
class shape;
}

class shape_widget : public QWidget {
    Q_OBJECT
public:
    shape_widget(link::shape& shape, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    link::shape& shape_;
};

} // namespace orvel
