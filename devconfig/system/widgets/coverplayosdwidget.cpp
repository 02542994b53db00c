/*
 * Paints one title as text on a white box and lets the mouse move the box within a rectangle. The
 * label is hidden and only holds the text and the font that measures it; setPicRect and
 * setLabelText keep it equal to m_strName, which is what gets painted. A press stores the cursor
 * and geometry, each move places the box relative to those two, and a release ends the drag.
 */
#include "coverplayosdwidget.h"
#include "core/debuglog.h"

#include "core/ini/cmainini.h"
#include "core/localtext.h"

#include <QDebug>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

QString COverplayOSDWidget::fontFamily()
{
    // SimSun, named in the program's 8-bit code page.
    static const QString family = LocalText::fromLocal8(QByteArray("\xCB\xCE\xCC\xE5"));
    return family;
}

int COverplayOSDWidget::fontPointSize()
{
    // The fraction is cut, not rounded: a scale of 1.25 gives 18.75, so 18 points.
    return int(15 * CMainIni::GetGuiScale());
}

COverplayOSDWidget::COverplayOSDWidget(QWidget *parent, int type) : QWidget(parent), m_nType(type)
{
    setObjectName(QStringLiteral("OverPlayOSDLabel"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 255));
    setPalette(pal);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_label = new QLabel(this);
    m_label->setFont(QFont(fontFamily(), fontPointSize()));
    layout->addWidget(m_label, 0, 0);

    qCDebug(lcConfig) << "COverplayOSDWidget: font families" << QFontDatabase::families();
    qCDebug(lcConfig) << "COverplayOSDWidget: label font family" << m_label->font().family();
    m_label->hide();
}

COverplayOSDWidget::~COverplayOSDWidget() = default;

void COverplayOSDWidget::setPicRect(int x, int y, int w, int h, const QString &text)
{
    m_nWidth = w;
    m_nHeight = h;
    m_nMinWidth = x;
    m_nMinHeight = y;
    // The box's own size is taken off so that its far edge stops at the picture's: x 10, w 400 and
    // a box 100 wide let the left edge go from 10 to 310.
    m_nMaxWidth = x + w - width();
    m_nMaxHeight = y + h - height();
    m_strName = text;
    m_label->setText(text);
    m_curRect = geometry();
    m_curPos = m_curRect.topLeft();
    update();
}

void COverplayOSDWidget::setLabelText(const QString &text)
{
    m_strName = text;
    m_label->setText(text);
    update();
}

QString COverplayOSDWidget::getName() const
{
    return m_strName;
}

QFont COverplayOSDWidget::getFont() const
{
    return QFont(m_label->font().family());
}

void COverplayOSDWidget::mousePressEvent(QMouseEvent *event)
{
    // A second button pressed during a drag must not replace the starting point.
    if (m_bPress)
        return;
    m_bPress = true;
    m_curPos = event->globalPosition().toPoint();
    m_curRect = geometry();
}

void COverplayOSDWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_bPress)
        return;
    // Measured from the press, not from the last move, so a cursor that ran past a limit has to
    // come back before the box follows again.
    QPoint p = m_curRect.topLeft() + (event->globalPosition().toPoint() - m_curPos);
    // The maximum is applied last, so it wins over the minimum when the box
    // is larger than the picture.
    if (p.x() < m_nMinWidth)
        p.setX(m_nMinWidth);
    if (p.x() > m_nMaxWidth)
        p.setX(m_nMaxWidth);
    if (p.y() < m_nMinHeight)
        p.setY(m_nMinHeight);
    if (p.y() > m_nMaxHeight)
        p.setY(m_nMaxHeight);
    move(p);
}

void COverplayOSDWidget::mouseReleaseEvent(QMouseEvent *)
{
    m_bPress = false;
    m_curRect = geometry();
    m_curPos = m_curRect.topLeft();
}

void COverplayOSDWidget::enterEvent(QEnterEvent *)
{
    setCursor(Qt::SizeAllCursor);
}

void COverplayOSDWidget::leaveEvent(QEvent *)
{
    setCursor(Qt::ArrowCursor);
}

void COverplayOSDWidget::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.setFont(QFont(fontFamily(), fontPointSize()));
        // Label and painter are built with the same family and size, so this width fits the text
        // drawn.
        const int textWidth = QFontMetrics(m_label->font()).horizontalAdvance(m_strName);
        painter.drawText(QRect(0, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, m_strName);
    }
    QWidget::paintEvent(event);
}
