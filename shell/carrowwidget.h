// A speech-bubble tip: one line of text in a rounded box with a triangle
// pointing to one side.
#pragma once

#include <QWidget>

class QGraphicsDropShadowEffect;
class QLabel;
class QPainterPath;

class CArrowWidget : public QWidget
{
    Q_OBJECT
public:
    enum Derection { Derect_left = 0, Derect_right = 1, Derect_up = 2, Derect_down = 3 };

    explicit CArrowWidget(QWidget *parent = nullptr);

    void setStartPos(int x) { m_startX = x; update(); }
    void setTriangleInfo(int width, int height);
    void setDerection(Derection d) { derect = d; update(); }
    Derection derection() const { return derect; }
    void setText(const QString &text);
    QString getText() const;

    // The bubble's outline for the current direction, in widget coordinates.
    QPainterPath bubblePath() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QGraphicsDropShadowEffect *shadowEffect;
    QLabel *lb_text;
    int m_startX = 50;
    int m_triangleWidth = 15;
    int m_triangleHeight = 10;
    Derection derect = Derect_up;
};
