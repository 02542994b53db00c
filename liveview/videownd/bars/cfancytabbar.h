// A frameless strip that attaches to the right edge of another widget: 80 x
// 200 while the mouse is over it, faded out over one second and shrunk to a
// 12-pixel strip with an arrow when the mouse leaves.
#pragma once

#include <QFrame>

class QPropertyAnimation;

class CFancyTabBar : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(float fader READ fader WRITE setFader)

public:
    explicit CFancyTabBar(QWidget *parent);

    void setPiker(QWidget *w) { m_picker = w; }
    // The widget the bar keeps to: its parent, or while floating the widget
    // whose top-right corner the bar moves to.
    using QFrame::setParent;
    void setParent(QWidget *w);
    void setShrink(bool shrink, bool animate);
    void setFloated(bool floated) { m_bFloating = floated; }
    bool isShrink() const;

    float fader() const { return m_fader; }
    void setFader(float value);
    QPropertyAnimation *animation() const { return m_animation; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void mouseEnter();

public slots:
    void onAnimationFinished(bool bAuto = true);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    float m_fader = 1.0f;
    QWidget *m_activer = nullptr;
    QWidget *m_picker = nullptr;
    int m_nShrinkWidth = 12;
    bool m_bFloating = false;
    bool m_bShrink = true;
    QPropertyAnimation *m_animation = nullptr;
};
