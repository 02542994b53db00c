#include "cballastsetwidget.h"

#include "cballastchannelsetwidget.h"
#include "core/cgloballogic.h"
#include "core/debuglog.h"
#include "lightingcolors.h"
#include "lightingrules.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"

#include <QDebug>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <cstddef>
#include <cstring>

using namespace LightingRules;

namespace {
using LightingColors::kUnit;
const QColor &kGreen = LightingColors::kReading;
const QColor &kBackground = LightingColors::kPanel;
constexpr int kLoadingPx = 128;
constexpr int kLoadingPicturePx = 124;

std::atomic<int> g_pollMs{CBallastSetWidget::kStatusPollMs};
std::atomic<int> g_startMs{CBallastSetWidget::kPollStartMs};

void setColor(QLabel *label, const QColor &color)
{
    LightingColors::setTextColor(label, color);
}

// What a read-back of the lighting record shows of a write: the controller
// takes the channels a write names (all four for -1) and keeps words of its
// own elsewhere, so only those channels are compared.
RecordHeld ballastHeld(const QByteArray &sent, const QByteArray &known, const QByteArray &held)
{
    constexpr int kSize = int(sizeof(Kestrin_EBM_CfgAll));
    if (sent.size() != kSize || held.size() != kSize)
        return RecordHeld::No;
    Kestrin_EBM_CfgAll written;
    std::memcpy(&written, sent.constData(), sizeof written);
    const auto channels = [&written](const QByteArray &record) {
        QByteArray out;
        for (int n = 0; n < kKestrinBallastChannels; ++n)
            if (written.Channel == -1 || written.Channel == n)
                out += record.mid(qsizetype(offsetof(Kestrin_EBM_CfgAll, vBallastCfg) + size_t(n) * sizeof(Kestrin_EBM_Cfg)),
                                  qsizetype(sizeof(Kestrin_EBM_Cfg)));
        return out;
    };
    return recordHeld(channels(sent), known.size() == kSize ? channels(known) : QByteArray(), channels(held));
}
} // namespace

void CBallastSetWidget::setPacesForTest(int pollMs, int startMs)
{
    g_pollMs = pollMs > 0 ? pollMs : kStatusPollMs;
    g_startMs = startMs > 0 ? startMs : kPollStartMs;
}

CBallastSetWidget::CBallastSetWidget(QWidget *parent)
    : QWidget(parent), m_ebmCfg(std::make_unique<Kestrin_EBM_CfgAll>()),
      m_ebmStatus(std::make_unique<Kestrin_EBMSensorInfo>())
{
    ui.setupUi(this);
    ui.btnApply->setText(tr("Set"));
    ui.btnApply->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui.btnApply->setFixedSize(75, 35);
    for (QLabel *l : {ui.label_WndTitle, ui.label_Version, ui.label_7, ui.label_4, ui.label, ui.label_2, ui.label_5,
                      ui.label_time})
        l->setObjectName(QStringLiteral("WLabel"));
    for (QLabel *l : {ui.label_temp1, ui.label_temp_1, ui.label_temp2, ui.label_temp_2, ui.label_humidity,
                      ui.label_hum_1, ui.label_ill1, ui.label_ill_1, ui.label_ill2, ui.label_ill_2, ui.label_485Status})
        l->setObjectName(QStringLiteral("StatusLabel"));
    for (QFrame *f : {ui.frame1, ui.frame2, ui.frame3, ui.frame4})
        f->setObjectName(QStringLiteral("BallastFrame"));
    ui.btnApply->setObjectName(QStringLiteral("CommonToolButton"));

    m_ebmStatus->iLight1 = m_ebmStatus->iLight2 = kKestrinMissingReading;
    m_ebmStatus->iTempval1 = m_ebmStatus->iTempval2 = kKestrinMissingReading;
    m_ebmStatus->iHumival1 = kKestrinMissingReading;

    auto *clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &CBallastSetWidget::timerUpdate);
    clock->start(1000);
    timerUpdate();

    _widgetFront = new QWidget(this);
    _widgetFront->setFixedSize(kLoadingPx, kLoadingPx);
    _widgetFront->raise();
    _widgetFront->move((width() - kLoadingPx) / 2, (width() - kLoadingPx) / 2);
    auto *frontLayout = new QVBoxLayout(_widgetFront);
    frontLayout->setContentsMargins(0, 0, 0, 0);
    auto *picture = new QLabel(_widgetFront);
    picture->setObjectName(QStringLiteral("PageDisabledForwordPic"));
    picture->setFixedSize(kLoadingPicturePx, kLoadingPicturePx);
    picture->setBaseSize(kLoadingPicturePx, kLoadingPicturePx);
    auto *movie = new QMovie(CStyleManager::styleDir() + QStringLiteral("/image/loading_124_124.gif"), {}, picture);
    if (movie->isValid()) {
        picture->setMovie(movie);
        movie->start();
    }
    frontLayout->addWidget(picture, 0, Qt::AlignCenter);
    _widgetFront->hide();
    connect(this, &CBallastSetWidget::showLoading, _widgetFront, &QWidget::show);
    connect(this, &CBallastSetWidget::hideLoading, _widgetFront, &QWidget::hide);

    m_bBallastExitThread = false;
    m_BallastStatus.SetThreadProcess(&CBallastSetWidget::BallastStatusThread, this);
    m_startTimer = new QTimer(this);
    m_startTimer->setSingleShot(true);
    connect(m_startTimer, &QTimer::timeout, this, &CBallastSetWidget::StartBallastStatusThread);

    // The page paints its own dark panel in every skin: its texts are white
    // unless they carry a status colour.
    setStyleSheet(QStringLiteral("QLabel{color:rgb(255,255,255);}"
                                 "#BallastFrame{border:1px solid;border-color:rgb(111,111,111);border-radius:5px;}"));

    QFrame *frames[] = {ui.frame1, ui.frame2, ui.frame3, ui.frame4};
    for (int i = 0; i < kKestrinBallastChannels; ++i) {
        m_channelSet[i] = new CBallastChannelSetWidget(frames[i], i + 1);
        auto *layout = new QVBoxLayout(frames[i]);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(m_channelSet[i]);
    }
    ui.btnApply->hide();
    connect(ui.btnApply, &QToolButton::clicked, this, &CBallastSetWidget::save);
    for (CBallastChannelSetWidget *panel : m_channelSet) {
        panel->clearBallastCfg();
        connect(panel, &CBallastChannelSetWidget::ballastStatusThreadControl, this,
                &CBallastSetWidget::updateBallastStatusThread);
        connect(panel, &CBallastChannelSetWidget::refreshBtnClicked, this, &CBallastSetWidget::refreshChannel);
        connect(panel, &CBallastChannelSetWidget::ballastCfgChange, this, &CBallastSetWidget::ballastSetUpdate);
        connect(this, &CBallastSetWidget::deviceChange, panel, &CBallastChannelSetWidget::decInfoChange);
    }
    m_wait = new CAnswerWait(this);
    // An unanswered read or write of the lighting record fails as a failed
    // answer does; an unanswered status poll is followed by the next.
    connect(m_wait, &CAnswerWait::expired, this, [this](const CAnswerWait::Request &r) {
        if (r.type != DeviceConfig_EBM_BALLAST)
            return;
        // A write is told even when another controller is shown by now.
        if (r.write) {
            savedAnswer(CAnswerWait::kTimeoutResult, r.device);
            return;
        }
        if (r.device != _lDeviceID)
            return;
        CAnswerWait::Request newer;
        if (!r.write && m_wait->latestRead(nullptr, &newer) && newer.type == DeviceConfig_EBM_BALLAST)
            return; // a newer read of the record waits still
        takeAnswer(r.device, r.type, r.size, CAnswerWait::kTimeoutResult, {});
    });
    // A write that cannot tell its answer from an older write's late one is
    // settled by reading the record back.
    m_wait->setReadBack({[](const CAnswerWait::Request &write, char *buffer) {
                             reinterpret_cast<Kestrin_EBM_CfgAll *>(buffer)->EBMMainPage = true;
                             return CGlobalLogic::Instance()->getDeviceConfig(write.device, -1, write.type, buffer,
                                                                              int(sizeof(Kestrin_EBM_CfgAll)), -1);
                         },
                         [](const CAnswerWait::Request &, const QByteArray &sent, const QByteArray &known,
                            const QByteArray &held) { return ballastHeld(sent, known, held); }});
    connect(m_wait, &CAnswerWait::settled, this,
            [this](const CAnswerWait::Request &write, int result) { savedAnswer(result, write.device); });
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    connect(gateway, &CGlobalLogic::deviceConfigSaved, this, &CBallastSetWidget::onDeviceConfigSaved);
    connect(gateway, &CGlobalLogic::deviceConfigUpdated, this, &CBallastSetWidget::onDeviceConfigUpdate);
    updateBallastStatus();
}

CBallastSetWidget::~CBallastSetWidget()
{
    // The worker asks through the wait: it stops first.  Answers still on
    // their way free their buffers when they come (the wait goes with the
    // view), or the gateway does once the library has stopped.
    StopBallastStatusThread();
}

QList<const char *> CBallastSetWidget::requestsInFlight() const
{
    return m_wait->readsWaiting();
}

bool CBallastSetWidget::request(long device, int type, const void *from, int size, int *refusal)
{
    const int result = m_wait->read(CAnswerWait::Request{device, -1, type, size, false}, from, [&](char *buffer) {
        if (type == DeviceConfig_EBM_BALLAST)
            m_newestBallastRead = buffer;
        return CGlobalLogic::Instance()->getDeviceConfig(device, -1, type, buffer, size, -1);
    });
    if (result > 0)
        return true;
    if (refusal)
        *refusal = result;
    return false;
}

void CBallastSetWidget::readBallast()
{
    emit showLoading();
    int refusal = 0;
    if (!request(_lDeviceID, DeviceConfig_EBM_BALLAST, m_ebmCfg.get(), int(sizeof(Kestrin_EBM_CfgAll)), &refusal))
        takeAnswer(_lDeviceID, DeviceConfig_EBM_BALLAST, int(sizeof(Kestrin_EBM_CfgAll)), refusal, {});
}

void CBallastSetWidget::deviceChanged(long deviceId, int)
{
    if (deviceId > 0) {
        if (deviceId != _lDeviceID) {
            StopBallastStatusThread();
            _lDeviceID = deviceId;
            m_pollDevice = deviceId;
        }
        m_refreshChan = -1;
        m_ebmCfg->Channel = -1;
        m_ebmCfg->EBMMainPage = true;
        readBallast();
        return;
    }
    *m_ebmCfg = Kestrin_EBM_CfgAll{};
    m_readDevice = 0;
    StopBallastStatusThread2();
    m_ebmStatus->iLight1 = m_ebmStatus->iLight2 = kKestrinMissingReading;
    m_ebmStatus->iTempval1 = m_ebmStatus->iTempval2 = kKestrinMissingReading;
    m_ebmStatus->iHumival1 = kKestrinMissingReading;
    updateBallastStatus();
    for (CBallastChannelSetWidget *panel : m_channelSet)
        panel->clearBallastCfg();
    FancyMessageBox::showMessage(tr("Device Disconnected"));
}

void CBallastSetWidget::refreshChannel(int index)
{
    m_refreshChan = index;
    m_ebmCfg->Channel = index;
    m_ebmCfg->EBMMainPage = true;
    StopBallastStatusThread();
    readBallast();
}

void CBallastSetWidget::ballastSetUpdate(Kestrin_EBM_Cfg *cfg, int index, int timeSec, int source)
{
    if (!cfg || index < 0 || index >= kKestrinBallastChannels)
        return;
    m_ebmCfg->vBallastCfg[index] = *cfg;
    setClockOffset(timeSec);
    m_refreshChan = index;
    m_ebmCfg->Channel = index;
    m_ebmCfg->EBMMainPage = source != 0;
    save();
}

void CBallastSetWidget::save()
{
    // Only what was read from this controller goes back to it: a record of
    // another controller, or none at all, would overwrite all its channels.
    if (_lDeviceID <= 0 || m_readDevice != _lDeviceID) {
        qCDebug(lcCore) << "lighting record not written: no good read of device" << _lDeviceID;
        return;
    }
    writeClock(m_ebmCfg->MasterSysTime, QDateTime::currentDateTime().addSecs(m_timeSec));
    // The library copies the record during the call, which may come once an
    // older write's turn is over: it sends the record as it stands now.  The
    // outcome comes as onDeviceConfigSaved, or as a failure after the time
    // limit.
    const long device = _lDeviceID;
    const QByteArray sent(reinterpret_cast<const char *>(m_ebmCfg.get()), int(sizeof(Kestrin_EBM_CfgAll)));
    const int result = m_wait->write(
        CAnswerWait::Request{device, -1, DeviceConfig_EBM_BALLAST, 0, true},
        [device, record = sent]() mutable {
            return CGlobalLogic::Instance()->saveDeviceConfig(device, -1, DeviceConfig_EBM_BALLAST, record.data(),
                                                              int(record.size()));
        },
        sent, m_asRead);
    if (result <= 0)
        savedAnswer(result, device);
}

void CBallastSetWidget::setClockOffset(int seconds)
{
    m_timeSec = seconds;
    for (CBallastChannelSetWidget *panel : m_channelSet)
        panel->m_timeSec = seconds;
}

void CBallastSetWidget::onDeviceConfigUpdate(long deviceId, int, int type, const char *data, int size, int result)
{
    if (m_wait->takeReadBack(data, result))
        return; // a write's read-back: the wait settles it
    CAnswerWait::Request asked;
    QByteArray record;
    if (!m_wait->takeRead(data, &asked, &record))
        return; // not asked by this view, or not its answer yet
    if (result < 1 || size != asked.size || type != asked.type)
        record.clear();
    if (deviceId != asked.device || type != asked.type)
        return;
    // A pause before the answer is shown, as the controller expects.
    QTimer::singleShot(kAnswerPauseMs, this, [this, deviceId, type, size, result, record, data] {
        if (deviceId != _lDeviceID)
            return; // another controller was chosen meanwhile
        if (type == DeviceConfig_EBM_BALLAST && data != m_newestBallastRead)
            return; // a newer read of the record was asked: its answer is shown
        takeAnswer(deviceId, type, size, result, record);
    });
}

void CBallastSetWidget::takeAnswer(long deviceId, int type, int size, int result, const QByteArray &record)
{
    if (type == DeviceConfig_EBM_BALLAST)
        emit hideLoading();
    if (type == DeviceConfig_EBM_BALLAST && size == int(sizeof(Kestrin_EBM_CfgAll))) {
        if (result < 1 || record.size() != size) {
            // Nothing is written back until a read of this controller is good
            // again, and no light control dialog opens on the old record.
            m_readDevice = 0;
            for (CBallastChannelSetWidget *panel : m_channelSet)
                panel->bSetCfg = false;
            FancyMessageBox::showMessage(QStringLiteral("%1 nRet=%2").arg(tr("Get Fail")).arg(result));
            emit deviceChange(m_ebmCfg.get());
            return;
        }
        qCDebug(lcCore) << "onDeviceConfigUpdate";
        std::memcpy(m_ebmCfg.get(), record.constData(), sizeof(Kestrin_EBM_CfgAll));
        m_asRead = record;
        m_readDevice = deviceId;
        setClockOffset(offsetSeconds(m_ebmCfg->MasterSysTime));
        if (m_refreshChan == -1) {
            ui.label_Version->setText(versionText(m_ebmCfg->VersionNum));
            emit deviceChange(m_ebmCfg.get());
        } else if (m_refreshChan >= 0 && m_refreshChan < kKestrinBallastChannels) {
            m_channelSet[m_refreshChan]->updateDevInfo(m_ebmCfg->vBallastCfg[m_refreshChan]);
        }
        m_startTimer->start(g_startMs);
        return;
    }
    if (type == DeviceConfig_EBM_STATUS && result >= 1 && record.size() == int(sizeof(Kestrin_EBMSensorInfo))) {
        std::memcpy(m_ebmStatus.get(), record.constData(), sizeof(Kestrin_EBMSensorInfo));
        updateBallastStatus();
        const QDateTime clock = clockOf(m_ebmStatus->iMasterSysTime);
        qCDebug(lcCore) << clock.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        setClockOffset(offsetSeconds(m_ebmStatus->iMasterSysTime));
        for (CBallastChannelSetWidget *panel : m_channelSet)
            panel->updateBallastStatus(m_ebmStatus.get());
    }
}

void CBallastSetWidget::onDeviceConfigSaved(long deviceId, int channel, int type, int result)
{
    // Only the answer to a write of this view, for the controller it shows:
    // the answer names the controller, channel and record it is for, and a
    // late answer of a write that ended is let go by the wait.
    if (type != DeviceConfig_EBM_BALLAST
        || !m_wait->takeWrite(&result, nullptr, [deviceId, channel, type](const CAnswerWait::Request &r) {
               return r.type == type && r.device == deviceId && r.channel == channel;
           }))
        return;
    savedAnswer(result, deviceId);
}

void CBallastSetWidget::savedAnswer(int result, long device)
{
    if (result >= 1) {
        // The channel is read again only while its controller is shown.
        if (m_refreshChan != -1 && device == _lDeviceID)
            refreshChannel(m_refreshChan);
        FancyMessageBox::showMessage(tr("Save Success !"));
    } else {
        FancyMessageBox::showMessage(QStringLiteral("%1 nRet=%2").arg(tr("Save Fail")).arg(result));
    }
}

void CBallastSetWidget::showReading(QLabel *value, QLabel *unit, int reading, bool temperature)
{
    if (reading == kKestrinMissingReading) {
        value->setText(QStringLiteral(" NC"));
        setColor(value, QColor(Qt::gray));
        unit->hide();
        return;
    }
    if (temperature)
        unit->setText(m_bFahrenheit ? tr("F") : tr("C"));
    value->setText(QStringLiteral("%1 ").arg(temperature && m_bFahrenheit ? toFahrenheit(reading) : reading));
    setColor(value, kGreen);
    unit->show();
}

void CBallastSetWidget::updateBallastStatus()
{
    for (QLabel *unit : {ui.label_ill_1, ui.label_ill_2, ui.label_temp_1, ui.label_temp_2})
        setColor(unit, kUnit);
    m_bFahrenheit = false;
    for (int32_t word : m_ebmStatus->iRunMode)
        if (word > int32_t(kFahrenheit) && word != 255)
            m_bFahrenheit = true;
    for (CBallastChannelSetWidget *panel : m_channelSet)
        panel->m_bFahrenheit = m_bFahrenheit;
    showReading(ui.label_temp1, ui.label_temp_1, m_ebmStatus->iTempval1, true);
    showReading(ui.label_temp2, ui.label_temp_2, m_ebmStatus->iTempval2, true);
    showReading(ui.label_ill1, ui.label_ill_1, m_ebmStatus->iLight1, false);
    showReading(ui.label_ill2, ui.label_ill_2, m_ebmStatus->iLight2, false);
    setColor(ui.label_hum_1, kUnit);
    showReading(ui.label_humidity, ui.label_hum_1, m_ebmStatus->iHumival1, false);
    // The bus flag is a byte from the device: any non-zero value is true.
    unsigned char bus = 0;
    std::memcpy(&bus, &m_ebmStatus->b485Connect, 1);
    if (bus != 0) {
        ui.label_485Status->setText(tr("485Normal"));
        ui.label_485Status->hide();
    } else {
        ui.label_485Status->setText(tr("485Abnormal"));
        setColor(ui.label_485Status, LightingColors::fault());
        ui.label_485Status->show();
    }
}

void CBallastSetWidget::timerUpdate()
{
    ui.label_time->setText(
        QDateTime::currentDateTime().addSecs(m_timeSec).toString(QStringLiteral("yyyy-MM-dd hh:mm")));
}

int CBallastSetWidget::BallastStatusThread(void *param)
{
    if (param)
        static_cast<CBallastSetWidget *>(param)->BallastStatus();
    return 0;
}

void CBallastSetWidget::BallastStatus()
{
    while (!m_bBallastExitThread.load()) {
        const long device = m_pollDevice.load();
        if (device > 0) {
            Kestrin_EBMSensorInfo blank{};
            request(device, DeviceConfig_EBM_STATUS, &blank, int(sizeof blank));
        }
        CZorvikThread::mySleep(unsigned(g_pollMs.load()));
    }
}

void CBallastSetWidget::StartBallastStatusThread()
{
    qCDebug(lcCore) << "StartBallastStatusThread";
    m_startTimer->stop();
    m_bBallastExitThread = false;
    // A worker that still runs goes on with the flag cleared.
    if (!m_BallastStatus.isRunning())
        m_BallastStatus.start(QThread::InheritPriority);
}

void CBallastSetWidget::StopBallastStatusThread()
{
    qCDebug(lcCore) << "StopBallastStatusThread";
    m_startTimer->stop();
    m_bBallastExitThread = true;
    m_BallastStatus.stopAndWait();
}

void CBallastSetWidget::StopBallastStatusThread2()
{
    m_startTimer->stop();
    m_bBallastExitThread = true;
}

void CBallastSetWidget::updateBallastStatusThread(bool start)
{
    qCDebug(lcCore) << QStringLiteral("%1 %2\n").arg(QStringLiteral("updateBallastStatusThread")).arg(start ? 1 : 0);
    if (start)
        StartBallastStatusThread();
    else
        StopBallastStatusThread2();
}

void CBallastSetWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect().adjusted(0, 0, -1, -1)), 5, 5);
    painter.fillPath(path, kBackground);
}
