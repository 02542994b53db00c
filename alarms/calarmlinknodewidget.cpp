/*
 * Shows one alarm link project as a tile and turns clicks on it into signals. init gives the tile
 * its index and split layout; edit and remove then carry that index, so it has to be set before
 * the tile is used. The tile changes no project itself.
 */
#include "calarmlinknodewidget.h"

#include "clinkprojectconfig.h"
#include "liveview/tour/ctourconfigwidget.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace {
constexpr int kTitleHeight = 20;
constexpr int kCloseButtonSide = 20;
} // namespace

CAlarmLinkNodeWidget::CAlarmLinkNodeWidget(QWidget *parent) : QWidget(parent)
{
    // -1 stands for no project until init is called.
    _index = -1;
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    _labelTip = new QLabel(QStringLiteral("Project 1"), this);
    _labelTip->setFixedHeight(kTitleHeight);
    grid->addWidget(_labelTip, 0, 0);

    auto *gap = new QFrame(this);
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    grid->addWidget(gap, 0, 1);

    m_btnClose = new QToolButton(this);
    m_btnClose->setObjectName(QStringLiteral("TabCloseButton"));
    m_btnClose->setFixedSize(kCloseButtonSide, kCloseButtonSide);
    grid->addWidget(m_btnClose, 0, 2);

    _nodeWnd = new CTourNodeWnd(this);
    _nodeWnd->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grid->addWidget(_nodeWnd, 1, 0, 1, 3);
    // The picture has no click of its own: a left release on it is one.
    _nodeWnd->installEventFilter(this);

    connect(m_btnClose, &QToolButton::clicked, this, &CAlarmLinkNodeWidget::onClose);
}

// Without an info the picture keeps its current layout; only the title and index change.
void CAlarmLinkNodeWidget::init(int index, const AlarmLinkSetInfo *info)
{
    _labelTip->setText(tr("Alarm Link Project"));
    _index = index;
    if (info)
        _nodeWnd->setWindowMode(info->alarmWndNum);
}

bool CAlarmLinkNodeWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _nodeWnd && event->type() == QEvent::MouseButtonRelease) {
        // The event type checked above makes this cast valid.
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A press dragged off the picture before its release is no click.
        if (mouse->button() == Qt::LeftButton && _nodeWnd->rect().contains(mouse->position().toPoint()))
            onEdit();
    }
    // The release is passed on, so the picture still handles it as well.
    return QWidget::eventFilter(watched, event);
}

void CAlarmLinkNodeWidget::onEdit()
{
    emit edit(_index);
}

// Only announces the wish; the tile stays until the receiver removes it.
void CAlarmLinkNodeWidget::onClose()
{
    emit remove(_index);
}
