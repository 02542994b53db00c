#include "cfuntoolbutton.h"

#include "core/ini/cmainini.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace {
int scaled(int px)
{
    return int(float(px) * CMainIni::GetGuiScale());
}
constexpr int kCaptionHeightPx = 40;
constexpr int kCaptionBottomPx = 4;
} // namespace

CFunToolButton::CFunToolButton(QWidget *parent, QSize size) : QToolButton(parent)
{
    // The caption belongs to the panel, not to the button, so it can reach
    // below the button's own rectangle.
    m_labelText = new QLabel(parent);
    m_labelText->setObjectName(QStringLiteral("FunButtonCaption")); // the skin colours it for the tile
    m_labelText->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_labelText->setFixedSize(size.width(), scaled(kCaptionHeightPx));
    m_labelText->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_labelText->setAttribute(Qt::WA_TransparentForMouseEvents);
}

CFunToolButton::~CFunToolButton()
{
    // The caption lives on the panel; it goes with the button.
    delete m_labelText;
}

void CFunToolButton::setConfigName(QString normal, QString hover, QString pressed, QString disabled, int type)
{
    if (!QFileInfo::exists(hover))
        hover = pressed;
    if (!QFileInfo::exists(pressed)) {
        pressed = normal;
        hover = normal;
    }
    if (!QFileInfo::exists(disabled))
        disabled = normal;
    m_strConfigNameNormal = normal;
    m_strConfigNameHover = hover;
    m_strConfigNamePressed = pressed;
    m_strConfigNameDisEnable = disabled;
    setStyleSheet(QStringLiteral("QToolButton{border:0px;border-image:url(%1)}"
                                 "QToolButton:hover{border:0px;border-image:url(%2);color:rgb(250,250,250)}"
                                 "QToolButton:pressed{border:0px;border-image:url(%3);color:rgb(250,250,250)}"
                                 "QToolButton:disabled{border:0px;border-image:url(%4)}")
                      .arg(normal, hover, pressed, disabled));
    m_nType = type;
}

void CFunToolButton::setIndex(int index, const QString &text)
{
    m_nIndex = index;
    m_labelText->setText(text);
    placeCaption();
}

// The mouse never drives the standard button states: the face changes by the
// style sheet's hover and the id is reported on release only.
void CFunToolButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
}

void CFunToolButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
}

void CFunToolButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void CFunToolButton::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const bool inside = p.x() >= 0 && p.x() <= width() && p.y() >= 0 && p.y() <= height();
    if (event->button() == Qt::LeftButton && inside && m_nIndex >= 0)
        emit btnClicked(m_nIndex);
    event->accept();
}

void CFunToolButton::showEvent(QShowEvent *event)
{
    m_labelText->show();
    QToolButton::showEvent(event);
}

void CFunToolButton::hideEvent(QHideEvent *event)
{
    m_labelText->hide();
    QToolButton::hideEvent(event);
}

void CFunToolButton::moveEvent(QMoveEvent *event)
{
    QToolButton::moveEvent(event);
    placeCaption();
}

void CFunToolButton::resizeEvent(QResizeEvent *event)
{
    QToolButton::resizeEvent(event);
    placeCaption();
}

void CFunToolButton::placeCaption()
{
    // Across the whole face, its lines ending just above the lower edge, so
    // that one line or two stay on the button under its picture.
    const QRect g = geometry();
    const int lines = int(m_labelText->text().count(QLatin1Char('\n'))) + 1;
    const int height = qMin(g.height(), lines * m_labelText->fontMetrics().lineSpacing() + 2);
    m_labelText->setFixedSize(g.width(), height);
    m_labelText->move(g.x(), g.y() + g.height() - height - scaled(kCaptionBottomPx));
    m_labelText->raise();
}
