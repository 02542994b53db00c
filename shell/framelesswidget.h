// Frameless windows of the program.
//
// CFramelessWidget: a frameless child widget the user moves and edge-resizes
// inside a container rectangle of its parent (privacy masks, parking
// regions and the like).
//
// Boxed dialogs: frameless top-level dialogs that paint their own title band,
// drag by any spot no child covers and cut their corners with a rounded mask.
// CBoxDialog gives the standard look; dialogs that differ (another base
// class, a fixed band text, no mask...) use the BoxDialog helpers directly.
#pragma once

#include <QDialog>
#include <QRect>
#include <QWidget>

class QBitmap;
class QPainter;
class QToolButton;

class CFramelessWidget : public QWidget
{
    Q_OBJECT
public:
    enum Click_Position {
        Click_Position_Unknown = 0,
        Click_Position_Left = 1,
        Click_Position_Right = 2,
        Click_Position_Top = 3,
        Click_Position_Bottom = 4,
        Click_Position_LeftTop = 5,
        Click_Position_LeftBottom = 6,
        Click_Position_RightBottom = 7,
        Click_Position_RightTop = 8,
    };

    // Unscaled on purpose: the grips follow the pointer, not the text size.
    static constexpr int kGripPx = 3;
    static constexpr int kMinSidePx = 25;
    static constexpr int kInitialSidePx = 100;
    static constexpr int kCloseButtonPx = 20;

    CFramelessWidget(QRect containerArea, QWidget *parent, bool hasClose);
    ~CFramelessWidget() override;

    Click_Position clickPosition() const { return m_position; }
    QRect containerArea() const { return m_containerArea; }

public slots:
    void onClose();

protected:
    // For widgets whose edge bands and first size follow another measure
    // (the GUI scale): bands `gripPx` wide, compared unrounded, and a first
    // square of `initialSidePx`.
    CFramelessWidget(QRect containerArea, QWidget *parent, bool hasClose, double gripPx, int initialSidePx);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Qt::CursorShape getCursorShape(QPoint pos);
    void wndResize(QMouseEvent *event);
    void wndMove(QMouseEvent *event);

    QToolButton *m_btnClose = nullptr;
    bool m_bLeftBtnState = false;
    Qt::CursorShape m_CursorShape = Qt::ArrowCursor;
    Click_Position m_position = Click_Position_Unknown;
    QPoint m_clickPos;
    QPoint m_sourcePos;
    QRect m_sourceArea;
    QRect m_containerArea;
    double m_gripPx = kGripPx;
};

namespace BoxDialog {

// Where and in which colours a title band is painted.
struct TitleBandStyle
{
    int gradientEndY = 65;       // device pixels
    QRect band;                  // filled with the gradient
    QRect line;                  // the line under the band
    qreal lineOpacity = 0.6;
    int beginColorId = 29;
    int endColorId = 30;
    int lineColorId = 31;
    QColor textColor;
    int fontPointSize = 0;

    // The standard band of a dialog of the given width.  With scaledGradient
    // the gradient ends at 65 x GUI scale instead of 65.
    static TitleBandStyle standard(int width, bool scaledGradient = false);
    // The login dialog's band: colours 21 to 23, 55 x GUI scale high, black
    // title in the GUI font size.
    static TitleBandStyle login(int width);
};

void paintTitleBand(QPainter &painter, const TitleBandStyle &style, const QString &title);

// The window mask of a rounded rectangle of the given size; each corner of
// radius r is cut away.
QBitmap roundedMask(const QSize &size, int radius);
void applyRoundedMask(QWidget *window, int radius);

// True where a press would drag the window: no child widget lies there.
bool isCaptionSpot(const QWidget *window, const QPoint &localPos);
// Makes every spot of the window that no child covers drag it, through the
// window system's own move where it offers one and by hand elsewhere.  The
// helper is a child of the window.
void enableCaptionDrag(QWidget *window);

// Moves the window to the middle of the screen that holds it (integer
// division of the free width and height), at its current size.
void centreOnScreen(QWidget *window);

} // namespace BoxDialog

// The standard boxed dialog: title band from the window title, caption drag,
// rounded mask of radius "GUI/BoxDialogTitleArcR".
class CBoxDialog : public QDialog
{
    Q_OBJECT
public:
    enum Feature {
        TitleBand = 0x1,
        CaptionDrag = 0x2,
        RoundedMask = 0x4,
        ScaledGradient = 0x8,
        // The platform's own dialog frame instead of none: the dialog still
        // paints its band and takes its mask where those are asked for.
        SystemFrame = 0x10,
        Standard = TitleBand | CaptionDrag | RoundedMask,
    };
    Q_DECLARE_FLAGS(Features, Feature)

    explicit CBoxDialog(QWidget *parent = nullptr, Features features = Standard);

    Features boxFeatures() const { return m_features; }
    // A fixed text for the band in place of the window title.
    void setBandText(const QString &text);
    // Radius of the mask; "GUI/BoxDialogTitleArcR" unless set.
    void setMaskRadius(int radius);
    int maskRadius() const { return m_maskRadius; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Features m_features;
    QString m_bandText;
    int m_maskRadius;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CBoxDialog::Features)
