// A frameless top-level frame that paints its own title band and moves by
// any spot no child covers.  Its contents margins keep a layout clear of
// the band.
#pragma once

#include <QFrame>

class CWindow : public QFrame
{
    Q_OBJECT
public:
    // Unscaled, as the band is painted at a fixed height.
    static constexpr int kBandHeightPx = 55;

    explicit CWindow(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
