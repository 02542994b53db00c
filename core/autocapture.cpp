#include "autocapture.h"

#include <limits>

#include "core/cgloballogic.h"
#include "core/globaldata.h"
#include "core/localtext.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTimerEvent>

namespace {
class GatewaySource : public CAutoCapture::Source
{
public:
    QList<REAL_PLAY_INFO> playingWindows() override { return CGlobalData::Instance()->GetRealPlayingList(); }
    QString deviceName(long deviceId) override
    {
        Kestrin_DeviceInfo info{};
        // An unknown device leaves the record zeroed, so the name is empty.
        CGlobalLogic::Instance()->getDeviceInfo(deviceId, &info);
        return LocalText::readField(info.name);
    }
    QString capturePath() override { return CGlobalLogic::Instance()->getCapturePath(); }
    void captureByWnd(int window, int format, const QString &path) override
    {
        // Nobody watches a timed snapshot: one refused at once or never
        // answered is logged, not shown.
        CGlobalLogic::Instance()->captureByWnd(window, format, path, nullptr, [window](const CRequestEnd &end) {
            if (!end.taken())
                qWarning() << "CAutoCapture: no snapshot of window" << window << "result" << end.result;
        });
    }
};
} // namespace

CAutoCapture *CAutoCapture::s_instance = nullptr;

CAutoCapture *CAutoCapture::Instance()
{
    if (!s_instance)
        s_instance = new CAutoCapture(std::make_unique<GatewaySource>());
    return s_instance;
}

void CAutoCapture::UnInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

CAutoCapture::CAutoCapture(std::unique_ptr<Source> source, int msPerSecond, QObject *parent)
    : QObject(parent), m_source(std::move(source)), m_msPerSecond(msPerSecond)
{
}

CAutoCapture::~CAutoCapture()
{
    onAutoCapture(false, 0);
}

void CAutoCapture::onAutoCapture(bool enable, int seconds)
{
    if (m_nTimerID != -1) {
        killTimer(m_nTimerID);
        m_nTimerID = -1;
    }
    if (!enable)
        return;
    if (seconds <= 0) {
        qWarning() << "CAutoCapture: no timed snapshots with an interval of" << seconds << "seconds";
        return;
    }
    // Bounded before the product: a huge interval must not wrap into a
    // negative one that starts no timer.
    const qint64 ms = qMin(qint64(seconds) * m_msPerSecond, qint64(std::numeric_limits<int>::max()));
    const int id = startTimer(int(ms));
    m_nTimerID = id == 0 ? -1 : id;
}

QString CAutoCapture::folderSafeName(const QString &deviceName)
{
    QString name = deviceName;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name;
}

QString CAutoCapture::GetFileFullName(const QString &deviceName, int channel) const
{
    // One arg() call: a "%3" inside a device name must stay as it is.
    const QString stem = QStringLiteral("%1/%2_%3/%4")
                             .arg(m_source->capturePath(), folderSafeName(deviceName), QString::number(channel + 1),
                                  QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")));
    // The same camera in two panes is taken twice within a millisecond (and
    // a clock set back meets an older picture): neither picture is written
    // over the other.
    QString path = stem + QLatin1String(".bmp");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QLatin1Char('_') + QString::number(n) + QLatin1String(".bmp");
    return path;
}

void CAutoCapture::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_nTimerID) {
        QObject::timerEvent(event);
        return;
    }
    captureAll();
}

void CAutoCapture::captureAll()
{
    const QList<REAL_PLAY_INFO> windows = m_source->playingWindows();
    for (const REAL_PLAY_INFO &window : windows) {
        const QString path = GetFileFullName(m_source->deviceName(window.lDeviceID), window.nChannel);
        // The library may not make the device folder itself.  Without a
        // capture folder the path would start at the root: leave it alone.
        if (!m_source->capturePath().isEmpty())
            QDir().mkpath(QFileInfo(path).absolutePath());
        m_source->captureByWnd(window.nWndNo, PictureFormat_BMP, path);
    }
}
