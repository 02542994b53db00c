// The PTZ panel of a pane grid: a small frameless window with a round
// direction pad, zoom, iris and focus buttons, a speed ("Step") slider, a
// preset row and a cruise row.  It knows no camera: it emits command numbers
// (PTZCommand) and its owner sends them to the active pane's camera.
//
// CCommandButton reports press (1) and release (0) with its command number;
// CPTZButtons is the pad of eight ring sectors, each a button masked by its
// sector, so the mask decides which direction a point hits.
#pragma once

#include <QDialog>
#include <QFrame>
#include <QList>
#include <QPointF>
#include <QPolygon>
#include <QToolButton>

class CDialogTitle;
class CPointTourDialog;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSlider;
class QVBoxLayout;

enum PTZCommand {
    PTZ_UP = 0,
    PTZ_DOWN = 1,
    PTZ_LEFT = 2,
    PTZ_RIGHT = 3,
    PTZ_LEFTUP = 4,
    PTZ_LEFTDOWN = 5,
    PTZ_RIGHTUP = 6,
    PTZ_RIGHTDOWN = 7,
    PTZ_REDUCE_ZOOM = 8,
    PTZ_ADD_ZOOM = 9,
    PTZ_REDUCE_FOCUS = 10,
    PTZ_ADD_FOCUS = 11,
    PTZ_ADD_APERTURE = 12,
    PTZ_REDUCE_APERTURE = 13,
    PTZ_PRESET_GO = 14,
    PTZ_PRESET_ADD = 15,
    PTZ_PRESET_DEL = 16,
    PTZ_TOUR_START = 17,
    PTZ_TOUR_STOP = 18,
    PTZ_TOUR_ADD = 19,
    PTZ_TOUR_DEL = 20,
    PTZ_TOUR_CLEAR = 21,
    PTZ_TOUR_QUERY_CRUISE = 22,
    PTZ_PANCRUISE = 23,
    PTZ_SPEED = 24,
};

class CCommandButton : public QToolButton
{
    Q_OBJECT

public:
    explicit CCommandButton(QWidget *parent);

    void setCommand(int command) { m_nCommand = command; }
    int command() const { return m_nCommand; }

signals:
    void clicked(int command, int state);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_nCommand = 0;
    bool m_bOnOff = false;
};

class CPTZButtons : public QFrame
{
    Q_OBJECT

public:
    explicit CPTZButtons(QWidget *parent);

    // Pad size for a zoom level; levels outside 0..4 take the nearest one.
    static QSize padSize(int zoomLevel);
    // The sixteen points of a circle of radius r around (centre, centre),
    // clockwise from the top in steps of 22.5 degrees.
    static QList<QPoint> getPointFormCircle(int centre, int r);

    int outRadius() const { return m_outRadius; }
    int insRadius() const { return m_insRadius; }
    QList<CCommandButton *> directionButtons() const;
    CCommandButton *centerButton() const { return m_CenterBtn; }

signals:
    void clicked(int command, int state);

private:
    CCommandButton *createButton(const QPolygon &region, int command);

    CCommandButton *m_TopBtn = nullptr;
    CCommandButton *m_TopRightBtn = nullptr;
    CCommandButton *m_TopLeftBtn = nullptr;
    CCommandButton *m_RightBtn = nullptr;
    CCommandButton *m_BottomBtn = nullptr;
    CCommandButton *m_BottomLeftBtn = nullptr;
    CCommandButton *m_BottomRightBtn = nullptr;
    CCommandButton *m_LeftBtn = nullptr;
    CCommandButton *m_CenterBtn = nullptr;
    QSize m_buttonSize;
    int m_outRadius = 0;
    int m_insRadius = 0;
};

class CPtzCtrlPanel : public QDialog
{
    Q_OBJECT

public:
    explicit CPtzCtrlPanel(QWidget *parent);

    void setEnabled(bool enabled);
    void setExtendWidget(QWidget *widget);

    CPTZButtons *pad() const { return m_btnDirections; }
    QSlider *speedSlider() const { return m_sliderSpeed; }
    QLabel *speedLabel() const { return m_lbSpeedNum; }
    QComboBox *presetBox() const { return m_combPreset; }
    QComboBox *cruiseBox() const { return m_combCruise; }
    CPointTourDialog *cruiseDialog() const { return m_pCruiseDlg; }
    QToolButton *extendButton() const { return m_btnExtend; }

signals:
    void ptzContral(int command, int value);
    void cruiseControl(int command, int tour, int preset, int time);

protected slots:
    void onSpeedValueChange(int value);
    void onShowExtend(bool show);
    void onGotoBtnClicked();
    void onAddBtnClicked();
    void onDelBtnClicked();
    void onStartBtnClicked();
    void onStopBtnClicked();
    void onEditBtnClicked();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    CCommandButton *cameraButton(int command, const QString &toolTip, const QString &icon, bool minus);
    QHBoxLayout *choiceRow(const QString &label, QComboBox *box, const QList<QToolButton *> &buttons);
    QToolButton *rowButton(const QString &objectName, const QString &toolTip, const QString &icon);
    void placeExtension();
    void keepDesignHeight(QObject *child);

    CDialogTitle *m_title = nullptr;
    QVBoxLayout *m_vLayAll = nullptr;
    QLabel *m_lbDevName = nullptr;
    QHBoxLayout *m_hLayPTZBtn = nullptr;
    CPTZButtons *m_btnDirections = nullptr;
    QGridLayout *m_gridLayCamera = nullptr;
    QLabel *m_lbzoom = nullptr;
    QLabel *m_lbaperture = nullptr;
    QLabel *m_lbfocuse = nullptr;
    CCommandButton *m_btnZoomAdd = nullptr;
    CCommandButton *m_btnZoomDel = nullptr;
    CCommandButton *m_btnApeDel = nullptr;
    CCommandButton *m_btnAptAdd = nullptr;
    CCommandButton *m_btnFocDel = nullptr;
    CCommandButton *m_btnFocAdd = nullptr;
    QToolButton *m_btnExtend = nullptr;
    QComboBox *m_combCruise = nullptr;
    QComboBox *m_combPreset = nullptr;
    QHBoxLayout *m_hLaySpeed = nullptr;
    QLabel *m_lbSpeed = nullptr;
    QLabel *m_lbSpeedNum = nullptr;
    QSlider *m_sliderSpeed = nullptr;
    QWidget *m_extendWidget = nullptr;
    CPointTourDialog *m_pCruiseDlg = nullptr;
};
