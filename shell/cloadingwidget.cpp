#include "cloadingwidget.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"

#include <QEvent>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
constexpr int kAnimationPx = 124;
constexpr int kProgressWidthPx = 300;
constexpr int kProgressHeightPx = 30;

enum UpgradeState {
    kUpgradeFailed = 0,
    kUpgradeSucceeded = 1,
    kUpgradeDownloading = 3,
    kUpgradeSendingData = 4,
    kUpgradeUpgrading = 5,
};
} // namespace

CLoadingWidget::CLoadingWidget(QWidget *parent) : QWidget(parent)
{
    _widgetFront = new QWidget(this, Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(_widgetFront);

    m_labelAnimation = new QLabel(_widgetFront);
    m_labelAnimation->setObjectName(QStringLiteral("PageDisabledForwordPic"));
    m_labelAnimation->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const int side = int(float(kAnimationPx) * CMainIni::GetStyleScale());
    m_labelAnimation->setFixedSize(side, side);
    m_labelAnimation->setBaseSize(side, side);
    m_movie = new QMovie(CStyleManager::picturePath(QStringLiteral("/image/loading_124_124.gif")), QByteArray(), this);
    if (m_movie->isValid()) {
        m_labelAnimation->setMovie(m_movie);
        m_movie->start();
    }

    m_labelUpgradeStatus = new QLabel(tr("Upgrade"), _widgetFront);
    m_labelUpgradeStatus->hide();
    m_progressBarUpgrade = new QProgressBar(_widgetFront);
    m_progressBarUpgrade->setFixedSize(int(float(kProgressWidthPx) * CMainIni::GetGuiScale()),
                                       int(float(kProgressHeightPx) * CMainIni::GetGuiScale()));
    m_progressBarUpgrade->setValue(100);
    m_progressBarUpgrade->hide();

    layout->addWidget(m_labelAnimation, 0, Qt::AlignCenter);
    layout->addWidget(m_labelUpgradeStatus, 0, Qt::AlignCenter);
    layout->addWidget(m_progressBarUpgrade, 0, Qt::AlignCenter);
    _widgetFront->raise();

    connect(this, &CLoadingWidget::showLoading, _widgetFront, &QWidget::show);
    connect(this, &CLoadingWidget::hideLoading, _widgetFront, &QWidget::hide);
    connect(this, &CLoadingWidget::showLoading, m_movie, &QMovie::start);
    connect(this, &CLoadingWidget::hideLoading, m_movie, &QMovie::stop);
    connect(this, &CLoadingWidget::showUpgrading, m_labelAnimation, &QWidget::hide);
    connect(this, &CLoadingWidget::hideUpgrading, m_labelAnimation, &QWidget::show);
}

void CLoadingWidget::upgradeEnded(long deviceId, bool succeeded, const QString &reason)
{
    Kestrin_DeviceInfo info;
    const QString ip =
        CGlobalLogic::Instance()->getDeviceInfo(deviceId, &info) > 0 ? LocalText::readField(info.IP) : QString();
    QString text = tr("Device:") + ip + QLatin1Char(' ') + (succeeded ? tr("Upgrade Success") : tr("Upgrade Failed"));
    if (!reason.isEmpty())
        text += QLatin1Char(',') + reason;
    FancyMessageBox::showMessage(text);
    onHideUpgrading();
}

void CLoadingWidget::UpdateDeviceUpgradeProgress(long deviceId, long, int, int progress, int state, int)
{
    switch (state) {
    case kUpgradeFailed:
    case kUpgradeSucceeded:
        upgradeEnded(deviceId, state == kUpgradeSucceeded);
        break;
    case kUpgradeDownloading:
    case kUpgradeSendingData:
    case kUpgradeUpgrading: {
        static const char *const kTexts[] = {QT_TR_NOOP("Downloading"), QT_TR_NOOP("SendData"), QT_TR_NOOP("Upgrading")};
        m_labelUpgradeStatus->setText(tr(kTexts[state - kUpgradeDownloading]));
        if (state == kUpgradeUpgrading)
            m_progressBarUpgrade->setRange(1, 99);
        else
            m_progressBarUpgrade->setRange(0, 100);
        m_progressBarUpgrade->setValue(progress);
        onShowUpgrading();
        break;
    }
    default:
        break;
    }
}

void CLoadingWidget::onShowUpgrading()
{
    _widgetFront->show();
    m_labelUpgradeStatus->show();
    m_progressBarUpgrade->show();
    emit showUpgrading();
}

void CLoadingWidget::onHideUpgrading()
{
    emit hideUpgrading();
    _widgetFront->hide();
    m_labelUpgradeStatus->hide();
    m_progressBarUpgrade->hide();
}

void CLoadingWidget::resizeEvent(QResizeEvent *event)
{
    _widgetFront->resize(event->size());
}

void CLoadingWidget::showEvent(QShowEvent *event)
{
    _widgetFront->raise();
    QWidget::showEvent(event);
}

void CLoadingWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled())
            emit hideLoading();
        else
            emit showLoading();
    }
    QWidget::changeEvent(event);
}
