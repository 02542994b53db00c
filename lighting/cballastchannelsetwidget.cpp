/*
 * Shows one lamp channel and turns the user's choices into changes of its record. Records arrive
 * through decInfoChange or updateDevInfo and status answers through updateBallastStatus; both end
 * in show, which paints them and leaves the record alone. The slider, gear and OFF handlers edit
 * the panel's own copy, reached through channel(), and hand out a pointer to it by
 * ballastCfgChange. Set takes a longer way: it asks for a fresh read, and the updateDevInfo that
 * answers it opens the dialog. While m_offMove is set, slider moves just follow the display.
 */
#include "cballastchannelsetwidget.h"

#include "clightcontroldialog.h"
#include "core/debuglog.h"
#include "lightingcolors.h"
#include "lightingrules.h"

#include <QDebug>
#include <QTimer>

using namespace LightingRules;

namespace {
using LightingColors::kUnit;
const QColor &kGreen = LightingColors::kReading;

QString clockText(int hour, int minute)
{
    return QString::asprintf("%02d:%02d", hour, minute);
}
} // namespace

// number counts from 1 and m_index from 0, so panel 3 uses vBallastCfg[2]. The dialog gets no Qt
// parent because the unique_ptr owns it.
CBallastChannelSetWidget::CBallastChannelSetWidget(QWidget *parent, int number)
    : QWidget(parent), m_clightControlSet(std::make_unique<CLightControlDialog>(number - 1, nullptr)),
      m_index(number - 1), m_channelSet(std::make_unique<Kestrin_EBM_CfgAll>())
{
    ui.setupUi(this);
    m_controlName = QStringLiteral("%1%2").arg(number).arg(tr("Control bus"));

    // The style sheet below finds widgets by these names, which replace the ones setupUi gave;
    // widgets share a name so that one rule covers them.
    for (QWidget *w : {static_cast<QWidget *>(ui.label_title), static_cast<QWidget *>(ui.label),
                       static_cast<QWidget *>(ui.label_14), static_cast<QWidget *>(ui.label_2),
                       static_cast<QWidget *>(ui.label_4), static_cast<QWidget *>(ui.label_7),
                       static_cast<QWidget *>(ui.label_8), static_cast<QWidget *>(ui.label_5),
                       static_cast<QWidget *>(ui.label_Ctype)})
        w->setObjectName(QStringLiteral("WLabel"));
    for (QWidget *w : {ui.label_3, ui.label_runstatus, ui.label_bootTime, ui.label_channelStatus, ui.label_shutdownTime,
                       ui.label_tempcontrol, ui.label_status})
        w->setObjectName(QStringLiteral("StatusLabel"));
    for (QWidget *w : {ui.btnA, ui.btnB, ui.btnC, ui.btnD, ui.btnSet, ui.btnRefresh, ui.btnOpen})
        w->setObjectName(QStringLiteral("BallastBtn"));
    setStyleSheet(QStringLiteral(
        "#BallastBtn{border-radius:6px;border:1px solid;border-color:rgb(111,111,111);background-color:rgb(36,136,208);"
        "color:rgb(255,255,255);}#BallastBtn:disabled{border-radius:6px;border:1px solid;color:rgb(111,111,111);"
        "background-color:rgb(204,255,255);}#BallastBtn::hover{border-radius:6px;border:1px solid;border-color:rgb(255,"
        "255,255);background-color:rgb(212,159,46);color:rgb(255,255,255)}#BallastBtn::checked{border-radius:6px;"
        "border:1px solid;border-color:rgb(255,255,255);background-color:rgb(212,159,46);color:rgb(255,255,255)}"
        "#WLabel{color:rgb(255,255,255);font-size:16px}#StatusLabel{font-size:18px}"));

    connect(ui.btnA, &QToolButton::clicked, this, &CBallastChannelSetWidget::btnAClicked);
    connect(ui.btnB, &QToolButton::clicked, this, &CBallastChannelSetWidget::btnBClicked);
    connect(ui.btnC, &QToolButton::clicked, this, &CBallastChannelSetWidget::btnCClicked);
    connect(ui.btnD, &QToolButton::clicked, this, &CBallastChannelSetWidget::btnDClicked);
    connect(ui.btnOpen, &QToolButton::clicked, this, &CBallastChannelSetWidget::btnOpenClicked);
    connect(ui.btnRefresh, &QToolButton::clicked, this, &CBallastChannelSetWidget::btnReFreshClicked);

    for (QToolButton *b : {ui.btnA, ui.btnB, ui.btnC, ui.btnD, ui.btnOpen}) {
        b->setCheckable(true);
        b->setChecked(false);
    }

    m_blinkTimer = new QTimer(this);
    connect(m_blinkTimer, &QTimer::timeout, this, &CBallastChannelSetWidget::blinkStatus);
    m_blinkTimer->start(kBlinkMs);

    ui.horizontalSlider->setRange(0, 100);
    ui.horizontalSlider->setSingleStep(1);
    ui.horizontalSlider->setPageStep(1);

    // Runs before the slider is connected and before the owner can connect to this panel, so the
    // signals sent from here reach nobody.
    updateDevInfo(channel());
    ui.label_title->setText(m_controlName);

    connect(ui.btnSet, &QToolButton::clicked, this, &CBallastChannelSetWidget::setDialog);
    connect(ui.horizontalSlider, &QSlider::valueChanged, this, &CBallastChannelSetWidget::powerStatusChange);
    connect(ui.horizontalSlider, &QSlider::sliderReleased, this, &CBallastChannelSetWidget::powerSave);

    m_bFahrenheit = false;
    setColor(ui.label_3, kUnit);
    // updateDevInfo may have enabled the controls; showValues enables them again once a record or
    // status is not abnormal.
    setPowerControlsEnabled(false);
    ui.btnRefresh->hide();
}

// Defined here because the header only forward-declares CLightControlDialog, and unique_ptr needs
// the complete type to delete it.
CBallastChannelSetWidget::~CBallastChannelSetWidget() = default;

// Writes through this reference change the record that ballastCfgChange points to. The owner's
// slot copies that record during the signal.
Kestrin_EBM_Cfg &CBallastChannelSetWidget::channel()
{
    return m_channelSet->vBallastCfg[m_index];
}

void CBallastChannelSetWidget::setColor(QLabel *label, const QColor &color)
{
    LightingColors::setTextColor(label, color);
}

void CBallastChannelSetWidget::setPowerControlsEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(ui.btnSet), static_cast<QWidget *>(ui.btnA),
                       static_cast<QWidget *>(ui.btnB), static_cast<QWidget *>(ui.btnC),
                       static_cast<QWidget *>(ui.btnD), static_cast<QWidget *>(ui.btnOpen),
                       static_cast<QWidget *>(ui.horizontalSlider)})
        w->setEnabled(enabled);
}

// Restores the flag's former value instead of clearing it, so a call from inside show leaves the
// outer guard in place. The slider's minimum is gear D once a record is shown: with D at 20 the
// handle rests at 20, not 0.
void CBallastChannelSetWidget::offMove()
{
    const bool wasQuiet = m_offMove;
    m_offMove = true;
    ui.horizontalSlider->setValue(ui.horizontalSlider->minimum());
    m_offMove = wasQuiet;
}

void CBallastChannelSetWidget::showOff()
{
    ui.btnOpen->setText(tr("OFF"));
    ui.label_status->setText(tr("OFF"));
    setColor(ui.label_status, LightingColors::fault());
    offMove();
    ui.label_14->setText(tr("0 %"));
}

// Marks the gear whose power equals percent, or none: with gears 100, 80, 50 and 20, a value of 80
// checks btnB and 65 clears all four. Of equal gears, the first from A to D wins.
void CBallastChannelSetWidget::checkGear(int percent)
{
    QToolButton *match = nullptr;
    if (percent == A)
        match = ui.btnA;
    else if (percent == B)
        match = ui.btnB;
    else if (percent == C)
        match = ui.btnC;
    else if (percent == D)
        match = ui.btnD;
    for (QToolButton *b : {ui.btnA, ui.btnB, ui.btnC, ui.btnD})
        b->setChecked(b == match);
    ui.btnOpen->setChecked(false);
}

void CBallastChannelSetWidget::show(const Shown &s)
{
    // A record's own display never changes the record: the slider's moves
    // here (new range, new value) set only what is shown below.
    const bool wasQuiet = m_offMove;
    m_offMove = true;
    showValues(s);
    m_offMove = wasQuiet;
}

// Must be called through show, which raises m_offMove; otherwise the slider moves made here would
// reach powerStatusChange and overwrite PowerGear.
void CBallastChannelSetWidget::showValues(const Shown &s)
{
    if (!isOff(s.powerGear)) {
        const int v = percentOf(s.powerGear);
        ui.horizontalSlider->setValue(v);
        ui.label_status->setText(QStringLiteral("%1 %").arg(v));
        ui.label_14->setText(QStringLiteral("%1 %").arg(v));
        setColor(ui.label_status, kGreen);
        checkGear(v);
    } else {
        showOff();
        for (QToolButton *b : {ui.btnA, ui.btnB, ui.btnC, ui.btnD})
            b->setChecked(false);
        ui.btnOpen->setChecked(true);
    }
    setColor(ui.label_3, kUnit);
    setColor(ui.label_tempcontrol, kGreen);
    ui.label_bootTime->setText(s.bootTime);
    ui.label_shutdownTime->setText(s.shutdownTime);
    setColor(ui.label_bootTime, kGreen);
    setColor(ui.label_shutdownTime, kGreen);

    // Starts as the plain control temperature; the illumination and Fahrenheit cases below replace
    // it.
    QString value = QStringLiteral("%1 ").arg(s.tempControl);
    m_controlMedel.clear();
    if (isAbnormal(s.runMode)) {
        ui.label_channelStatus->setText(tr("channelAbnormal"));
        setColor(ui.label_channelStatus, LightingColors::fault());
        ui.label_channelStatus->show();
        for (QToolButton *b : {ui.btnA, ui.btnB, ui.btnC, ui.btnD, ui.btnOpen})
            b->setChecked(false);
        setPowerControlsEnabled(false);
        m_bChanBlink = true;
    } else {
        m_bChanBlink = false;
        setPowerControlsEnabled(true);
        ui.label_channelStatus->setText(tr("channelNormal"));
        ui.label_channelStatus->hide();
        if (isRemote(s.runMode)) {
            m_controlMedel += tr("RemoteC");
        } else {
            // Yellow marks what drives the channel: the switch times here, the control value in
            // the two cases below.
            setColor(ui.label_bootTime, Qt::yellow);
            setColor(ui.label_shutdownTime, Qt::yellow);
            m_controlMedel += tr("TimeC");
        }
        switch (controlOf(s.runMode)) {
        case Control::Illumination:
            bTimeControl = true;
            setColor(ui.label_tempcontrol, Qt::yellow);
            m_controlMedel += tr("+ illC");
            ui.label_3->setText(tr("Lux"));
            setColor(ui.label_3, kUnit);
            value = QStringLiteral("%1 ").arg(s.lightControl);
            ui.label_Ctype->setText(tr("illumination control"));
            break;
        case Control::Temperature:
            bTimeControl = true;
            setColor(ui.label_tempcontrol, Qt::yellow);
            m_controlMedel += tr("+ TempC");
            // The owner sets m_bFahrenheit from the run modes of the last status, so one channel's
            // mode can switch the unit here too. The conversion is for display and leaves the
            // record alone.
            if (s.runMode > kFahrenheit || m_bFahrenheit) {
                ui.label_3->setText(tr("F"));
                value = QStringLiteral("%1 ").arg(toFahrenheit(s.tempControl));
            } else {
                ui.label_3->setText(tr("C"));
            }
            setColor(ui.label_3, kUnit);
            ui.label_Ctype->setText(tr("temp control"));
            break;
        case Control::None:
            bTimeControl = false;
            break;
        }
    }
    m_bBlink = s.proStatus == 224 || s.proStatus == 225;
    ui.label_runstatus->setText(m_controlMedel);
    setColor(ui.label_runstatus, kGreen);
    ui.label_tempcontrol->setText(value);
}

// cfg is taken by value because callers pass channel() itself, or an entry that could be replaced
// while the dialog's event loop runs.
void CBallastChannelSetWidget::updateDevInfo(Kestrin_EBM_Cfg cfg)
{
    qCDebug(lcCore) << "updateDevInfo:" << m_index + 1;
    emit ballastStatusThreadControl(true);
    channel() = cfg;
    const QString name = channelName(cfg);
    if (!name.isEmpty())
        ui.label_title->setText(name);
    // The gears must be set before show, since checkGear compares the shown power with them.
    A = cfg.PowerA;
    B = cfg.PowerB;
    C = cfg.PowerC;
    D = cfg.PowerD;
    {
        // setRange moves a handle that lies outside the new range and emits valueChanged. With the
        // handle at 0 and a range of 20 to 100 it jumps to 20, and without the flag
        // powerStatusChange would store that as the lamp's power.
        const bool wasQuiet = m_offMove;
        m_offMove = true;
        ui.horizontalSlider->setRange(D, A);
        m_offMove = wasQuiet;
    }
    show({cfg.PowerGear, cfg.RunMode, cfg.ProStatus, cfg.TempControl, cfg.LightControl,
          clockText(hourOf(cfg.OpenTime), minuteOf(cfg.OpenTime)),
          clockText(hourOf(cfg.CloseTime), minuteOf(cfg.CloseTime))});

    if (!bSetCfg) {
        emit ballastStatusThreadControl(true);
        return;
    }
    // Cleared before exec, whose event loop can deliver another record, and before the nested call
    // below; either would open the dialog again.
    bSetCfg = false;
    m_clightControlSet->m_controlName = ui.label_title->text();
    m_clightControlSet->m_systemTime = QDateTime::currentDateTime().addSecs(m_timeSec);
    m_clightControlSet->initLightSet(channel());
    if (m_clightControlSet->exec() != QDialog::Accepted)
        return;
    channel() = *m_clightControlSet->m_lightSet;
    m_timeSec = m_clightControlSet->m_timeSec;
    updateDevInfo(channel());
    // The nested updateDevInfo has just asked for polling, so the stop has to follow it. Source 0
    // makes the owner clear EBMMainPage; the gear, slider and OFF writes pass 1.
    emit ballastStatusThreadControl(false);
    emit ballastCfgChange(&channel(), m_index, m_timeSec, 0);
}

// Changes the display alone; the record and the gears keep their values. Status times hold hours
// times 100 plus minutes, so 1830 splits into 18 and 30 and shows as 18:30.
void CBallastChannelSetWidget::updateBallastStatus(Kestrin_EBMSensorInfo *status)
{
    if (!status)
        return;
    const int i = m_index;
    show({status->iPower[i], uint32_t(status->iRunMode[i]), uint32_t(status->iProStatus[i]), status->iTempControl[i],
          status->iLightControl[i], clockText(status->iOpenTime[i] / 100, status->iOpenTime[i] % 100),
          clockText(status->iCloseTime[i] / 100, status->iCloseTime[i] % 100)});
}

// Stores the new power in the record but does not send it. gearClicked or, on release of the
// slider, powerSave does that, so a drag ends in one write instead of one per step.
void CBallastChannelSetWidget::powerStatusChange(int value)
{
    if (m_offMove)
        return;
    // After a gear click this moves the slider, whose valueChanged enters this method again; the
    // inner setValue finds nothing to change, which ends the recursion.
    ui.horizontalSlider->setValue(value);
    channel().PowerGear = powerGearOf(value);
    ui.label_14->setText(QStringLiteral("%1 %").arg(value));
    ui.label_status->setText(QStringLiteral("%1 %").arg(value));
    setColor(ui.label_status, kGreen);
    checkGear(value);
    const bool gear = ui.btnA->isChecked() || ui.btnB->isChecked() || ui.btnC->isChecked() || ui.btnD->isChecked();
    ui.btnOpen->setChecked(!gear && value == 0);
}

void CBallastChannelSetWidget::gearClicked(int power, QAbstractButton *button)
{
    powerStatusChange(power);
    // A click toggles a checkable button, and checkGear prefers the first of equal gears: with A
    // and B both at 100, a click on B would mark A. This loop marks the clicked button.
    for (QToolButton *b : {ui.btnA, ui.btnB, ui.btnC, ui.btnD, ui.btnOpen})
        b->setChecked(b == button);
    // Asks the poll to stop before the write. After a good write the owner reads the channel back,
    // and updateDevInfo asks for polling again.
    emit ballastStatusThreadControl(false);
    emit ballastCfgChange(&channel(), m_index, m_timeSec, 1);
}

void CBallastChannelSetWidget::btnAClicked()
{
    gearClicked(A, ui.btnA);
}

void CBallastChannelSetWidget::btnBClicked()
{
    gearClicked(B, ui.btnB);
}

void CBallastChannelSetWidget::btnCClicked()
{
    gearClicked(C, ui.btnC);
}

void CBallastChannelSetWidget::btnDClicked()
{
    gearClicked(D, ui.btnD);
}

void CBallastChannelSetWidget::btnOpenClicked()
{
    showOff();
    // showOff moves the slider silently, so without this line the old power would be sent.
    channel().PowerGear = 0;
    for (QToolButton *b : {ui.btnA, ui.btnB, ui.btnC, ui.btnD})
        b->setChecked(false);
    ui.btnOpen->setChecked(true);
    emit ballastStatusThreadControl(false);
    emit ballastCfgChange(&channel(), m_index, m_timeSec, 1);
}

void CBallastChannelSetWidget::powerSave()
{
    emit ballastStatusThreadControl(false);
    emit ballastCfgChange(&channel(), m_index, m_timeSec, 1);
}

void CBallastChannelSetWidget::setDialog()
{
    // Raised before the request because a read refused at once is handled inside the emit, where
    // the owner lowers the flag again. Raised afterwards, it would outlive the failure and open
    // the dialog on a later record.
    bSetCfg = true;
    emit ballastStatusThreadControl(false);
    emit refreshBtnClicked(m_index);
}

void CBallastChannelSetWidget::btnReFreshClicked()
{
    emit refreshBtnClicked(m_index);
}

void CBallastChannelSetWidget::blinkStatus()
{
    // m_bRed tells what this tick does: true shows the value in the fault colour, false hides it.
    // At 500 ms a tick, a full cycle takes one second.
    if (m_bBlink) {
        if (m_bRed) {
            setColor(ui.label_tempcontrol, LightingColors::fault());
            ui.label_tempcontrol->show();
            ui.label_3->show();
            m_bRed = false;
        } else {
            ui.label_tempcontrol->hide();
            ui.label_3->hide();
            m_bRed = true;
        }
    } else {
        // Blinking may have ended in its hidden half, so both labels are shown again.
        ui.label_tempcontrol->show();
        ui.label_3->show();
    }
    if (m_bChanBlink) {
        if (m_bChanRed) {
            m_bChanRed = false;
            setColor(ui.label_channelStatus, LightingColors::fault());
            ui.label_channelStatus->show();
        } else {
            ui.label_channelStatus->hide();
            m_bChanRed = true;
        }
    } else {
        ui.label_channelStatus->hide();
    }
    if (bTimeControl) {
        // The controller's clock is this computer's plus m_timeSec: at 17:30 with 3600, 18:30 is
        // compared. Seconds are ignored, so a match lasts the whole minute.
        const QTime now = QDateTime::currentDateTime().addSecs(m_timeSec).time();
        const Kestrin_EBM_Cfg &c = channel();
        if ((now.hour() == hourOf(c.OpenTime) && now.minute() == minuteOf(c.OpenTime))
            || (now.hour() == hourOf(c.CloseTime) && now.minute() == minuteOf(c.CloseTime)))
            emit refreshBtnClicked(m_index);
    }
}

// Blanks the display but keeps the record and the gears. showOff does not touch the button marks,
// so they are cleared here, OFF included.
void CBallastChannelSetWidget::clearBallastCfg()
{
    showOff();
    ui.label_bootTime->clear();
    ui.label_shutdownTime->clear();
    ui.label_runstatus->clear();
    for (QToolButton *b : {ui.btnA, ui.btnB, ui.btnC, ui.btnD, ui.btnOpen})
        b->setChecked(false);
}

void CBallastChannelSetWidget::decInfoChange(Kestrin_EBM_CfgAll *all)
{
    if (!all)
        return;
    *m_channelSet = *all;
    updateDevInfo(all->vBallastCfg[m_index]);
}

void CBallastChannelSetWidget::updateChannelStatus(uint status)
{
    // Bit m_index belongs to this panel: a status of 4 has bit 2 set and matches panel 3.
    if (status & (1u << m_index)) {
        ui.label_channelStatus->setText(tr("channelAbnormal"));
        ui.btnSet->setEnabled(true);
    } else {
        ui.btnSet->setEnabled(false);
        ui.label_channelStatus->setText(tr("channelNormal"));
    }
}

// Takes gears and texts from the dialog's fields; the record in channel() and the slider's range
// stay as they are.
void CBallastChannelSetWidget::updateData()
{
    const CLightControlDialog &d = *m_clightControlSet;
    A = d.A;
    B = d.B;
    C = d.C;
    D = d.D;
    m_controlMedel = d.m_controlModel;
    ui.label_runstatus->setText(m_controlMedel);
    if (d.cType != 0) {
        ui.label_tempcontrol->setText(QStringLiteral("%1 %2").arg(d.m_stemp, tr("Lux")));
        ui.label_Ctype->setText(tr("illumination control"));
    } else {
        ui.label_tempcontrol->setText(QStringLiteral("%1 %2").arg(d.m_stemp, d.tempType == 0 ? tr("C") : tr("F")));
        ui.label_Ctype->setText(tr("temp control"));
    }
    ui.label_bootTime->setText(d.m_sboot);
    ui.label_shutdownTime->setText(d.m_sshut);
}
