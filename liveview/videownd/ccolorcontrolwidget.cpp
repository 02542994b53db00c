/*
 * Turns slider moves into colour signals on the device scale and, the other way, shows a given
 * colour without sending it back. A move runs through that channel's handler into report(), which
 * converts all four positions and emits colorChanged, so a receiver gets a full colour each time.
 * m_bSend is the gate these paths share: it is down while code moves the sliders, and it first
 * rises at the end of construction.
 */
#include "ccolorcontrolwidget.h"

#include "panelplacement.h"
#include "panescale.h"
#include "ui_ccolorcontrol.h"
#include "shell/cstylemanager.h"
#include "shell/ctitlebar.h"
#include "shell/ownedwindow.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace {
// The same neutral point on both scales: toDevice(50) is 50 * 128 / 100 = 64. Change the two
// together.
constexpr int kNeutralPosition = 50;
constexpr int kNeutralValue = 64;
} // namespace

CColorControlWidget::CColorControlWidget(QWidget *parent)
    : QFrame(parent)
    , ui(std::make_unique<Ui::CColorControl>())
{
    using PaneScale::px;
    setObjectName(QStringLiteral("ColorControlWidget"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop);

    m_title = PanelPlacement::makeTitle(this, tr("VideoColor"));
    layout->addWidget(m_title);

    m_panel = new QWidget(this);
    ui->setupUi(m_panel);
    layout->addWidget(m_panel);

    ui->m_chromaValue->setFixedWidth(px(25));
    ui->m_btnDefalut->setFixedSize(px(70), px(21));

    // The labels show the slider position, not the device value, and follow code-made moves too,
    // because m_bSend does not gate them. qOverload picks the int form of setNum, which also has a
    // double form.
    connect(ui->m_chromaSlider, &QSlider::valueChanged, ui->m_chromaValue, qOverload<int>(&QLabel::setNum));
    connect(ui->m_hueSlider, &QSlider::valueChanged, ui->m_hueValue, qOverload<int>(&QLabel::setNum));
    connect(ui->m_contrastSlider, &QSlider::valueChanged, ui->m_contrastValue, qOverload<int>(&QLabel::setNum));
    connect(ui->m_saturationSlider, &QSlider::valueChanged, ui->m_saturationValue, qOverload<int>(&QLabel::setNum));
    connect(ui->m_chromaSlider, &QSlider::valueChanged, this, &CColorControlWidget::onBrightnessChanged);
    connect(ui->m_hueSlider, &QSlider::valueChanged, this, &CColorControlWidget::onHueChanged);
    connect(ui->m_contrastSlider, &QSlider::valueChanged, this, &CColorControlWidget::onContrastChanged);
    connect(ui->m_saturationSlider, &QSlider::valueChanged, this, &CColorControlWidget::onSaturationChanged);

    ui->m_btnDefalut->setObjectName(QStringLiteral("ColorToolButton"));
    ui->m_btnSetDefalut->setObjectName(QStringLiteral("ColorToolButton"));
    connect(ui->m_btnDefalut, &QToolButton::clicked, this, &CColorControlWidget::onDefault);
    connect(ui->m_btnSetDefalut, &QToolButton::clicked, this, &CColorControlWidget::onSetDefault);

    // A tool window, so the window system keeps it above the window it
    // belongs to (see the PTZ panel).
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    OwnedWindow::keepAboveOwner(this);
    resize(px(250), px(150));
    for (QSlider *slider : {ui->m_chromaSlider, ui->m_hueSlider, ui->m_contrastSlider, ui->m_saturationSlider})
        slider->setFixedHeight(px(25));
    ui->m_btnSetDefalut->hide();
    m_bSend = true;
}

// Defined here because destroying the unique_ptr needs the complete Ui::CColorControl, which the
// header only declares.
CColorControlWidget::~CColorControlWidget() = default;

QSlider *CColorControlWidget::slider(Channel channel) const
{
    // The array is indexed by Channel, so its order must stay that of the enum: brightness,
    // contrast, saturation, hue. The chroma slider is the one that carries brightness.
    QSlider *const sliders[] = {ui->m_chromaSlider, ui->m_contrastSlider, ui->m_saturationSlider, ui->m_hueSlider};
    return sliders[channel];
}

QLabel *CColorControlWidget::numberLabel(Channel channel) const
{
    QLabel *const labels[] = {ui->m_chromaValue, ui->m_contrastValue, ui->m_saturationValue, ui->m_hueValue};
    return labels[channel];
}

QToolButton *CColorControlWidget::resetButton() const
{
    return ui->m_btnDefalut;
}

QToolButton *CColorControlWidget::setDefaultButton() const
{
    return ui->m_btnSetDefalut;
}

void CColorControlWidget::setCurrentColor(int brightness, int contrast, int saturation, int hue)
{
    // Without the gate each setValue() that changes a slider would report a half-updated colour.
    // Both conversions round down, so a value may not survive the round trip: brightness 100 goes
    // to position 78, and a later move of another slider reports it as 99.
    m_bSend = false;
    ui->m_chromaSlider->setValue(toPosition(brightness));
    ui->m_contrastSlider->setValue(toPosition(contrast));
    ui->m_saturationSlider->setValue(toPosition(saturation));
    ui->m_hueSlider->setValue(toPosition(hue));
    m_bSend = true;
}

void CColorControlWidget::report(int brightness, int contrast, int saturation, int hue)
{
    if (m_bSend)
        emit colorChanged(toDevice(brightness), toDevice(contrast), toDevice(saturation), toDevice(hue));
}

void CColorControlWidget::onBrightnessChanged(int position)
{
    // The moved channel comes from the signal, the others from their sliders. With brightness
    // moved to 75 and the rest at 50, report() emits 96, 64, 64, 64.
    report(position, ui->m_contrastSlider->value(), ui->m_saturationSlider->value(), ui->m_hueSlider->value());
}

void CColorControlWidget::onContrastChanged(int position)
{
    report(ui->m_chromaSlider->value(), position, ui->m_saturationSlider->value(), ui->m_hueSlider->value());
}

void CColorControlWidget::onSaturationChanged(int position)
{
    report(ui->m_chromaSlider->value(), ui->m_contrastSlider->value(), position, ui->m_hueSlider->value());
}

void CColorControlWidget::onHueChanged(int position)
{
    report(ui->m_chromaSlider->value(), ui->m_contrastSlider->value(), ui->m_saturationSlider->value(), position);
}

void CColorControlWidget::onDefault()
{
    // With the gate down the four moves stay silent, and one explicit colorChanged replaces up to
    // four partial ones. That signal goes out even when the sliders already stand at neutral, and
    // before defaultColor.
    m_bSend = false;
    for (QSlider *slider : {ui->m_chromaSlider, ui->m_hueSlider, ui->m_contrastSlider, ui->m_saturationSlider})
        slider->setValue(kNeutralPosition);
    emit colorChanged(kNeutralValue, kNeutralValue, kNeutralValue, kNeutralValue);
    emit defaultColor();
    m_bSend = true;
}

void CColorControlWidget::onSetDefault()
{
    m_bSend = false;
    emit colorDefault(toDevice(ui->m_chromaSlider->value()), toDevice(ui->m_contrastSlider->value()),
                      toDevice(ui->m_saturationSlider->value()), toDevice(ui->m_hueSlider->value()));
    m_bSend = true;
}

void CColorControlWidget::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    PanelPlacement::centre(this);
}

void CColorControlWidget::keyPressEvent(QKeyEvent *event)
{
    // Only a plain Escape hides the panel; with a modifier held, it goes to the base class like
    // other keys. Hiding keeps the slider positions.
    if (event->key() == Qt::Key_Escape && !event->modifiers()) {
        hide();
        return;
    }
    QFrame::keyPressEvent(event);
}
