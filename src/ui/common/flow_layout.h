#pragma once
// A layout that lines its widgets up left to right and wraps them onto the next line when the width
// runs out, so a row of groups stays whole on a narrow screen instead of squeezing its buttons. The
// last widget may keep to the right end of its line, as a row of buttons at the window's edge does.
#include <QLayout>
#include <QList>

namespace orvel {

class flow_layout : public QLayout {
public:
    explicit flow_layout(QWidget* parent, int spacing = 6);
    ~flow_layout() override;

    /// The last widget added sits at the right end of whatever line it lands on.
    void set_last_to_right(bool on) { last_to_right_ = on; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    /// Lays the items out in `rect` (moving them only when `apply`); the height used.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int spacing_;
    bool last_to_right_ = false;
};

} // namespace orvel
