/*
 * Shows a message with a countdown and hides itself when the time is up. start() loads _curTime
 * from _time and starts a timer; each tick lowers _curTime and rewrites the label. A nonzero
 * _timerid marks a running count.
 */
#include "cwaitingwidget.h"
#include "ui_cwaitingwidget.h"

#include "core/ini/cmainini.h"

#include <QScreen>
#include <QTimerEvent>

namespace {
constexpr int kWidthPx = 500;
constexpr int kHeightPx = 80;
constexpr int kContentHeightPx = 25;
constexpr int kCancelWidthPx = 75;
constexpr int kCancelHeightPx = 25;

int scaled(int px)
{
    return int(float(px) * CMainIni::GetGuiScale());
}
} // namespace

CWaitingWidget::CWaitingWidget(int seconds, const QString &text, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      ui(std::make_unique<Ui::CWaitingWidget>()),
      _time(seconds),
      _curTime(seconds)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("CWaitingWidget"));
    setFixedSize(scaled(kWidthPx), scaled(kHeightPx));
    ui->labelContent->setText(text);
    ui->labelContent->setFixedHeight(scaled(kContentHeightPx));
    ui->toolButtonCancel->setFixedSize(scaled(kCancelWidthPx), scaled(kCancelHeightPx));
    ui->toolButtonCancel->setObjectName(QStringLiteral("CommonToolButton"));
    showRemaining();

    // The screen's own size only: its origin is not added, as the window
    // system places a dialog on the screen that holds it.
    if (const QScreen *s = screen()) {
        const QSize area = s->geometry().size();
        // The fixed size set above must already hold: at scale 1 on a 1920 by 1080 screen this
        // gives (710, 500).
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &CWaitingWidget::onCancel);
}

CWaitingWidget::~CWaitingWidget() = default;

void CWaitingWidget::setContent(const QString &text)
{
    ui->labelContent->setText(text);
}

bool CWaitingWidget::start()
{
    // A second timer would count twice as fast.
    if (_timerid)
        killTimer(_timerid);
    _curTime = _time;
    _timerid = startTimer(m_tickMs);
    return true;
}

bool CWaitingWidget::stop()
{
    if (_timerid)
        killTimer(_timerid);
    // Zero marks the count as stopped, so isRunning() turns false and a later start() has no timer
    // to kill.
    _timerid = 0;
    _curTime = 0;
    return true;
}

void CWaitingWidget::onCancel()
{
    stop();
    hide();
}

void CWaitingWidget::showRemaining()
{
    ui->labelTimer->setText(QStringLiteral("%1(%2)").arg(_curTime).arg(tr("Seconds")));
}

// A count of 3 shows 2, 1 and 0, and ends on the third tick. A length of zero or less ends on the
// first.
void CWaitingWidget::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != _timerid) {
        QDialog::timerEvent(event);
        return;
    }
    --_curTime;
    showRemaining();
    if (_curTime < 1) {
        killTimer(_timerid);
        // Cleared before the signal, so a slot may call start() again without its new timer id
        // being overwritten.
        _timerid = 0;
        hide();
        emit sig_timeout();
    }
}
