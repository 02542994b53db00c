#include "cloadingtableview.h"

#include "shell/cstylemanager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QScrollBar>
#include <QShowEvent>

CLoadingTableView::CLoadingTableView(QWidget *parent, int, bool large)
    : FreezeTableWidget(parent)
{
    // Named here too: views that never call init still take the skin's bars.
    verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));

    _widgetFront = new QWidget(this);
    auto *layout = new QHBoxLayout(_widgetFront);
    auto *picture = new QLabel(_widgetFront);
    picture->setObjectName(QStringLiteral("PageDisabledForwordPic"));
    picture->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Not scaled: the animation files have fixed sizes.
    const int side = large ? kLargeLabelPx : kSmallLabelPx;
    picture->setFixedSize(side, side);
    layout->addWidget(picture, 0, Qt::AlignCenter);

    const QString file = large ? QStringLiteral("/image/loading_64_64.gif") : QStringLiteral("/image/loading_32_32.gif");
    auto *movie = new QMovie(CStyleManager::picturePath(file), QByteArray(), picture);
    // A missing file leaves the label empty; the overlay still covers the rows.
    if (movie->isValid()) {
        picture->setMovie(movie);
        movie->start();
    }

    connect(this, &CLoadingTableView::showLoading, _widgetFront, &QWidget::show);
    connect(this, &CLoadingTableView::hideLoading, _widgetFront, &QWidget::hide);
    connect(this, &CLoadingTableView::showLoading, movie, &QMovie::start);
    connect(this, &CLoadingTableView::hideLoading, movie, &QMovie::stop);
}

CLoadingTableView::~CLoadingTableView() = default;

void CLoadingTableView::emitLoadingState()
{
    if (isEnabled()) {
        emit hideLoading();
        return;
    }
    // The frozen column may have been laid over the view since the last show.
    _widgetFront->raise();
    emit showLoading();
}

void CLoadingTableView::showEvent(QShowEvent *event)
{
    if (event->type() == QEvent::Show) {
        _widgetFront->raise();
        emitLoadingState();
    }
    FreezeTableWidget::showEvent(event);
}

void CLoadingTableView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        emitLoadingState();
    FreezeTableWidget::changeEvent(event);
}

void CLoadingTableView::resizeEvent(QResizeEvent *event)
{
    // The scroll area also hands on its viewport's resizes here; the overlay
    // covers the whole view, headers included, whichever size changed.
    _widgetFront->setGeometry(rect());
    FreezeTableWidget::resizeEvent(event);
}
