// One parking region over the picture: a transparent rectangle with a green
// frame and a short label, moved by dragging its inside or its top-left
// corner and resized by dragging an edge or one of the other three corners
// (bands 3 pixels wide at the GUI scale), always within the picture area it
// was made for.
#pragma once

#include "shell/framelesswidget.h"
#include "shell/rectdrag.h"

class QLabel;

class CCoverArea : public CFramelessWidget
{
    Q_OBJECT
public:
    CCoverArea(const QRect &containerArea, QWidget *parent, const QString &text);
    ~CCoverArea() override;

    void setArea(const QRect &area) { setGeometry(area); }
    // The zone the last hover chose, the one a drag changes.
    RectDrag::Zone position() const { return RectDrag::Zone(clickPosition()); }
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_label = nullptr;
};
