// The colour panel of a pane grid: a small frameless window with sliders for
// brightness, hue, contrast and saturation of the active live pane's video,
// and a "Reset" button.  Sliders run 1..100 (50 neutral); the signals carry
// the device scale 0..128 (64 neutral), in the order brightness, contrast,
// saturation, hue.
#pragma once

#include <QFrame>
#include <memory>

class CDialogTitle;
class QLabel;
class QSlider;
class QToolButton;

namespace Ui {
class CColorControl;
}

class CColorControlWidget : public QFrame
{
    Q_OBJECT

public:
    explicit CColorControlWidget(QWidget *parent);
    ~CColorControlWidget() override;

    static int toDevice(int position) { return position * 128 / 100; }
    static int toPosition(int value) { return value * 100 / 128; }

    // Moves the sliders to a colour on the device scale; reports nothing.
    void setCurrentColor(int brightness, int contrast, int saturation, int hue);

    enum Channel { Brightness, Contrast, Saturation, Hue };
    QSlider *slider(Channel channel) const;
    QLabel *numberLabel(Channel channel) const;
    QToolButton *resetButton() const;
    QToolButton *setDefaultButton() const;
    CDialogTitle *title() const { return m_title; }

signals:
    void defaultColor();
    void colorDefault(int brightness, int contrast, int saturation, int hue);
    void colorChanged(int brightness, int contrast, int saturation, int hue);

public slots:
    void onBrightnessChanged(int position);
    void onContrastChanged(int position);
    void onSaturationChanged(int position);
    void onHueChanged(int position);
    void onSetDefault();
    void onDefault();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Escape closes the panel, as it does a dialog.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The four sliders on the device scale, one of them replaced.
    void report(int brightness, int contrast, int saturation, int hue);

    std::unique_ptr<Ui::CColorControl> ui;
    CDialogTitle *m_title = nullptr;
    QWidget *m_panel = nullptr;
    bool m_bSend = false;
};
