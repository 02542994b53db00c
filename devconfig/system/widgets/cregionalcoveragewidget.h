// One privacy-mask rectangle over a channel's still picture.  The user moves
// it by its inside, resizes it by its edges and corners and, when it is
// closable, hides it with the small button in its top-left corner, always
// inside the picture area; all of that is the frameless widget's.  This class
// gives the mask its look: white when closable (the masks the pages use),
// otherwise half-transparent green.
#pragma once

#include "shell/framelesswidget.h"

#include <QColor>
#include <QRect>

class CRegionalCoverageWidget : public CFramelessWidget
{
    Q_OBJECT
public:
    // `containerArea` is the picture in the parent's coordinates; the mask
    // starts at its top-left corner, 100 x 100.
    CRegionalCoverageWidget(QRect containerArea, QWidget *parent, bool closable);
    // The same with the picture given as x, y, w, h; `white` chooses the
    // white closable mask.
    CRegionalCoverageWidget(int x, int y, int w, int h, QWidget *parent, bool white);
    ~CRegionalCoverageWidget() override;

    // Places the mask as given; the picture's limits apply to later drags.
    void setArea(QRect rect);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
};
