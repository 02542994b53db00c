// A small frameless pop-up showing one face (its cut-out or the picture of
// its attributes) and, for type 0, its age.  A type-0 tip stays for half a
// second and then fades out, pausing while the mouse is over it; other types
// stay and show no age.  The fade runs on the GUI thread's timer.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>

class QLabel;
class QPixmap;
class QPoint;
class QToolButton;

class CAIFaceTipWidget : public QWidget
{
    Q_OBJECT
public:
    // One fading pass every kPassMs; passes after a restart before the fade
    // begins; opacity lost per pass; the opacity a type-0 tip starts from.
    static constexpr int kPassMs = 10;
    static constexpr int kHoldPasses = 50;
    static constexpr float kFadeStep = 0.005f;
    static constexpr float kShownOpacity = 0.7f;

    CAIFaceTipWidget(int type, int id, QWidget *parent = nullptr);
    ~CAIFaceTipWidget() override;

    // Without an image the picture of the attributes is shown and the fade
    // starts over; with one, that image, and the fade goes on.
    void setFaceInfo(int glasses, int male, int smiling, int hat, int age, int glassesCount, int maleCount,
                     QImage *image = nullptr);

    int type() const { return m_nType; }
    int id() const { return m_nID; }
    QLabel *faceLabel() const { return m_labelFaceInfo; }
    QLabel *ageLabel() const { return m_labelAgeInfo; }
    QToolButton *closeButton() const { return m_btnClose; }
    bool isFading() const { return m_opacityTimer.isActive(); }

public slots:
    void onBtnClose();
    // Takes the background picture from the sending action's data (a path).
    void changeSkin();
    // One fading pass; the timer calls it every kPassMs.
    void ChangedOpacity();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void initData();
    void initVisualComponents();
    void applyBackground();

    QTimer m_opacityTimer;
    int m_nType = 0;
    int m_nID = 0;
    float m_fOpacity = kShownOpacity;
    bool m_bMouseInside = false;
    int m_nOpacityNum = 0;
    std::unique_ptr<QPoint> dragPos_;
    std::unique_ptr<QPixmap> backgroundPixmap_;
    QLabel *m_labelAgeTitle = nullptr;
    QLabel *m_labelAgeInfo = nullptr;
    QLabel *m_labelFaceInfo = nullptr;
    QToolButton *m_btnClose = nullptr;
    QImage _image;
};
