// A small frameless bar that sits at the right edge of another widget with a
// column of checkable items (by default "PTZ" and "VideoColor", which show
// the PTZ and colour panels beside the bar).  Leaving the bar fades it out
// over one second and shrinks it to a 12-pixel strip with an arrow; moving
// the mouse over it brings it back at once.
//
// The PTZ and colour panels are shared by all side bars.  The bar that
// creates them owns them; when that bar goes they go with it, and the next
// bar that needs them makes new ones.
#pragma once

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QPointer>

class CColorControlWidget;
class CPtzCtrlPanel;
class QAction;
class QPropertyAnimation;

class SideBar : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(float fader READ fader WRITE setFader)

public:
    static constexpr int kItemHeight = 60;

    explicit SideBar(QWidget *parent);
    ~SideBar() override;

    // Appends a checkable item.
    void addAction(QAction *action);
    QAction *addAction(const QString &text, const QIcon &icon = QIcon());
    QList<QAction *> items() const { return _actions; }
    QAction *ptzItem() const { return m_ptzItem; }
    QAction *colorItem() const { return m_colorItem; }

    // The widget whose right edge the bar keeps to.
    void setPiker(QWidget *w);
    void setShrink(bool shrink, bool animate);
    void setFloated(bool floated);
    bool isShrink() const;
    void setMyVisible(bool visible);

    float fader() const { return m_fader; }
    void setFader(float value);
    QPropertyAnimation *animation() const { return m_animation; }

    // The shared panels as they are now (null before a bar made them or
    // after their owner went).
    static CPtzCtrlPanel *ptzPanel() { return m_ptzContral; }
    static CColorControlWidget *colorPanel() { return m_colorContral; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void itemPressed(QAction *action);
    void itemClicked(QAction *action);
    void mouseEnter();

public slots:
    void onAnimationFinished(bool bAuto = true);
    void activeMove();
    void onPTZContral(bool bShow);
    void onColorContral(bool bShow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void ensurePanels();
    void placeBeside(QWidget *panel, int dy) const;
    QAction *actionAt(const QPoint &pos) const;
    int itemsTop() const;

    float m_fader = 1.0f;
    QList<QAction *> _actions;
    QAction *_pressedAction = nullptr;
    QAction *_checkedAction = nullptr;
    QWidget *m_activer = nullptr;
    QWidget *m_picker = nullptr;
    int m_nShrinkWidth = 12;
    bool m_bFloating = false;
    bool m_bShrink = true;
    bool m_bVisible = true;
    QPropertyAnimation *m_animation = nullptr;
    QAction *m_ptzItem = nullptr;
    QAction *m_colorItem = nullptr;

    static inline QPointer<CColorControlWidget> m_colorContral;
    static inline QPointer<CPtzCtrlPanel> m_ptzContral;
};
