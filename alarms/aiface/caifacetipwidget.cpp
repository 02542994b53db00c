/*
 * Shows one face in a window shaped by its background picture and fades it by timer. The
 * constructor loads the background, builds the labels and starts the timer for type 0. setFaceInfo
 * and the mouse events merely store the opacity and pass count; ChangedOpacity turns them into the
 * window's real opacity on its next pass. All of them share m_fOpacity and m_nOpacityNum, which
 * need no lock on the one GUI thread.
 */
#include "caifacetipwidget.h"

#include "aifaceicon.h"
#include "shell/cstylemanager.h"

#include <QAction>
#include <QBitmap>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPoint>
#include <QToolButton>

namespace {

// An empty widget that takes up spare room in a layout; the parent owns it.
QWidget *spacer(QWidget *parent, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
{
    auto *widget = new QWidget(parent);
    widget->setSizePolicy(horizontal, vertical);
    return widget;
}

} // namespace

CAIFaceTipWidget::CAIFaceTipWidget(int type, int id, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint),
      m_nType(type),
      m_nID(id),
      m_fOpacity(type == 0 ? kShownOpacity : 1.0f)
{
    // close() deletes the tip, whereas onBtnClose just hides it and leaves the object alive.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    // Has to come first: applyBackground, reached through initVisualComponents, uses the pixmap
    // made here.
    initData();
    initVisualComponents();

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 0, 10);
    grid->setSpacing(0);

    m_labelFaceInfo = new QLabel(this);
    m_labelFaceInfo->setFixedSize(50, 50);
    grid->addWidget(m_labelFaceInfo, 0, 0);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 10, 0);
    top->setSpacing(0);
    QWidget *topGap = spacer(this, QSizePolicy::Expanding, QSizePolicy::Fixed);
    topGap->setFixedHeight(15);
    top->addWidget(topGap);
    m_btnClose = new QToolButton(this);
    m_btnClose->setObjectName(QStringLiteral("SysClose"));
    m_btnClose->setIcon(QIcon(CStyleManager::picturePath(QStringLiteral("/buttons/sys_cls.png"))));
    m_btnClose->setToolTip(tr("Close"));
    m_btnClose->setFixedSize(15, 15);
    top->addWidget(m_btnClose);
    column->addLayout(top);

    QWidget *upperGap = spacer(this, QSizePolicy::Fixed, QSizePolicy::Expanding);
    upperGap->setFixedWidth(30);
    column->addWidget(upperGap);
    m_labelAgeTitle = new QLabel(tr("Age"), this);
    m_labelAgeTitle->setFixedSize(30, 20);
    column->addWidget(m_labelAgeTitle);
    // A filler text until setFaceInfo puts in the real age.
    m_labelAgeInfo = new QLabel(QStringLiteral("20"), this);
    m_labelAgeInfo->setFixedSize(30, 20);
    column->addWidget(m_labelAgeInfo);
    QWidget *lowerGap = spacer(this, QSizePolicy::Fixed, QSizePolicy::Expanding);
    lowerGap->setFixedWidth(30);
    column->addWidget(lowerGap);
    grid->addLayout(column, 0, 1);

    connect(m_btnClose, &QToolButton::clicked, this, &CAIFaceTipWidget::onBtnClose);

    setWindowOpacity(m_fOpacity);
    m_opacityTimer.setInterval(kPassMs);
    connect(&m_opacityTimer, &QTimer::timeout, this, &CAIFaceTipWidget::ChangedOpacity);
    if (m_nType == 0) {
        m_opacityTimer.start();
    } else {
        m_labelAgeTitle->hide();
        m_labelAgeInfo->hide();
    }
}

CAIFaceTipWidget::~CAIFaceTipWidget()
{
    m_opacityTimer.stop();
}

void CAIFaceTipWidget::initData()
{
    dragPos_ = std::make_unique<QPoint>();
    backgroundPixmap_ = std::make_unique<QPixmap>(CStyleManager::picturePath(QStringLiteral("/image/Loading.png")));
}

void CAIFaceTipWidget::initVisualComponents()
{
    setObjectName(tr("FaceTip"));
    setWindowTitle(tr("Face Tip"));
    applyBackground();
}

void CAIFaceTipWidget::applyBackground()
{
    // The old shape goes first, so a background that failed to load leaves a plain rectangle of
    // the current size.
    clearMask();
    if (backgroundPixmap_->isNull())
        return;
    resize(backgroundPixmap_->size());
    const QBitmap shape = backgroundPixmap_->mask();
    if (!shape.isNull())
        setMask(shape);
}

void CAIFaceTipWidget::setFaceInfo(int glasses, int male, int smiling, int hat, int age, int glassesCount,
                                   int maleCount, QImage *image)
{
    Q_UNUSED(glassesCount);
    Q_UNUSED(maleCount);
    if (image) {
        _image = *image;
    } else {
        m_nOpacityNum = 0;
        if (m_nType == 0)
            m_fOpacity = kShownOpacity;
        // If the picture cannot be loaded, the label and age stay as they were, though the fade
        // has already started over.
        if (!_image.load(AiFace::attributeIconPath(male, glasses, smiling, hat)))
            return;
    }
    m_labelFaceInfo->setPixmap(QPixmap::fromImage(
        _image.scaled(m_labelFaceInfo->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    m_labelFaceInfo->show();
    m_labelAgeInfo->setText(QStringLiteral("%1").arg(age));
}

void CAIFaceTipWidget::ChangedOpacity()
{
    if (!m_bMouseInside) {
        // The counter is compared before it grows, so passes 1 to 50 hold and pass 51 is the first
        // to fade. From 0.7 in steps of 0.005 the fade takes about 140 passes, roughly 1.4
        // seconds.
        if (m_nOpacityNum++ >= kHoldPasses) {
            m_fOpacity -= kFadeStep;
            if (m_fOpacity <= 0.0f)
                m_fOpacity = 0.0f;
        }
    }
    // Set even while holding, as this is where values stored by setFaceInfo and enterEvent take
    // effect.
    setWindowOpacity(m_fOpacity);
}

void CAIFaceTipWidget::onBtnClose()
{
    m_opacityTimer.stop();
    hide();
}

void CAIFaceTipWidget::changeSkin()
{
    // A direct call has no sender and changes nothing.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    *backgroundPixmap_ = QPixmap(action->data().toString());
    applyBackground();
    update();
}

void CAIFaceTipWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        *dragPos_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
    }
}

void CAIFaceTipWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton) {
        // Keeps the grab point under the cursor: pressed at (500, 300) on a window at (450, 280),
        // the offset is (50, 20), so a move to (520, 310) puts the window at (470, 290).
        move(event->globalPosition().toPoint() - *dragPos_);
        event->accept();
    }
}

void CAIFaceTipWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // The area equals the picture's size, so the brush draws it once without tiling; a null
    // picture gives an empty area.
    painter.fillRect(QRect(0, 0, backgroundPixmap_->width(), backgroundPixmap_->height()),
                     QBrush(*backgroundPixmap_));
}

void CAIFaceTipWidget::enterEvent(QEnterEvent *event)
{
    m_nOpacityNum = 0;
    m_fOpacity = kShownOpacity;
    m_bMouseInside = true;
    QWidget::enterEvent(event);
}

void CAIFaceTipWidget::leaveEvent(QEvent *event)
{
    // Counting restarts on leaving, so the tip holds for another 50 passes before it fades.
    m_nOpacityNum = 0;
    m_bMouseInside = false;
    QWidget::leaveEvent(event);
}
