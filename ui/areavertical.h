#pragma once
// A scroll area that scrolls its window up and down only. It is as narrow as
// the window may be, with room for its scroll bar while it shows, and as
// short as anything:
// where it has the height the window fills it, and where it is shorter the
// window keeps the height it needs and scrolls. So a window docked in a
// panel that a splitter makes short scrolls rather than take the height of
// the panel beside it, and never hides a part of itself sideways.

#include <QScrollArea>

class AreaVertical : public QScrollArea
{
public:
    explicit AreaVertical(QWidget *padre = nullptr);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool conBarra_ = false;
};
