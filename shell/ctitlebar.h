// Title bars of the program's frameless windows.
//
// CTitleBar paints a title, carries the minimise, maximise/normal and close
// buttons at its right end, moves its window while the left button drags it
// and toggles maximised / normal on a double click.  What the three buttons
// do is up to the derived bar.  The window is the widget given as parent:
// every user builds its bar on the window it moves.
//
// CDialogTitle is the bar of the floating panels and preview frames (live
// view, alarm centre, map, decoder wall); its close only hides the window so
// it can come back with its state intact.
#pragma once

#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>

class QToolButton;

class CTitleBar : public QFrame
{
    Q_OBJECT
public:
    explicit CTitleBar(QWidget *parent);

    // Object name "DlgTitleBar"; the buttons take their pictures from
    // skinPath + "/buttons/".
    void initUI(const QString &skinPath);

    void setTextAlignment(Qt::Alignment alignment);
    void setTextColor(const QColor &color);
    // Simple mode: no minimise button and no maximising by double click.
    void setSimpleEnable(bool simple);
    // The bar's own maximised state; the window is resized, never put into
    // the platform's maximised state.
    bool isMaximized() const { return m_bMaximum; }
    // A second bar whose window keeps to the right edge of this window.
    void setFollowTitle(CTitleBar *title);
    void moveWidget(int x, int y);
    // For fixed-size panels.
    void hideMaxNormal();

    QString title() const { return m_titleMessage; }
    QWidget *parentWindow() const { return m_parentWidget; }
    QToolButton *minimalButton() const { return m_btnMinimal; }
    QToolButton *maxNormalButton() const { return m_btnMaxNormal; }
    QToolButton *closeButton() const { return m_btnClose; }

public slots:
    void setTitle(const QString &title);

    virtual void onMinimal() = 0;
    virtual void onMaxNormal(bool b = false) = 0;
    virtual void onClose() = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // Maximise / normal as both window bars do it: back to the stored normal
    // geometry, or the available geometry of the window's screen.  Pictures
    // come from pictureDir + "/buttons/".  Flips m_bMaximum.
    void toggleMaxNormal(const QString &pictureDir);
    // The maximise button and the state as they stand for a window that is
    // (or is not) maximised; the window itself is left where it is.
    void showMaxNormalState(bool maximum, const QString &pictureDir);

    bool m_bMaximum = false;
    QRect m_normalGeometry;
    QColor m_textColor = Qt::black;
    QString m_titleMessage;
    Qt::Alignment m_textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QPixmap m_icon;
    bool m_bShouldMove = false;
    QPoint m_formerMainPos;
    QPoint m_formerMousePos;
    QSize m_btnSize{20, 20};
    QWidget *m_parentWidget = nullptr;
    QToolButton *m_btnMinimal = nullptr;
    QToolButton *m_btnMaxNormal = nullptr;
    QToolButton *m_btnClose = nullptr;
    bool m_bfollow = true;
    CTitleBar *m_FollowTitle = nullptr;
    bool m_bSimple = false;

private:
    void followPointer(const QPoint &globalPos);
    bool handOverToWindowSystem();

    // The window system was already offered this drag.
    bool m_bSystemMoveTried = false;
};

class CDialogTitle : public CTitleBar
{
    Q_OBJECT
public:
    explicit CDialogTitle(QWidget *parent);

    // Also centres the title text.
    void initUI(const QString &skinPath);
    // Its window was given its normal size by its owner: the bar says so
    // (its button offers to maximise again), and emits nothing.
    void setNormalState();

signals:
    void closed();
    void maximumSignal(bool maximum);

public slots:
    void onMinimal() override;
    void onMaxNormal(bool b = false) override;
    void onClose() override;

private:
    QString m_skinPath;
};
