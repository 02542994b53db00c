#include "cregionalcoveragewidget.h"

#include <QPainter>
#include <QPalette>

CRegionalCoverageWidget::CRegionalCoverageWidget(QRect containerArea, QWidget *parent, bool closable)
    : CFramelessWidget(containerArea, parent, closable)
{
    setAutoFillBackground(true);
    setObjectName(QStringLiteral("CoverageWidget"));
    QPalette pal = palette();
    if (closable) {
        pal.setColor(QPalette::Window, QColor(255, 255, 255));
    } else {
        setAttribute(Qt::WA_TranslucentBackground);
        pal.setColor(QPalette::Window, QColor(0, 255, 0));
        setWindowOpacity(0.5);
    }
    setPalette(pal);
    m_fill = pal.color(QPalette::Window);
}

CRegionalCoverageWidget::CRegionalCoverageWidget(int x, int y, int w, int h, QWidget *parent, bool white)
    : CRegionalCoverageWidget(QRect(x, y, w, h), parent, white)
{
}

CRegionalCoverageWidget::~CRegionalCoverageWidget() = default;

void CRegionalCoverageWidget::setArea(QRect rect)
{
    setGeometry(rect);
}

void CRegionalCoverageWidget::paintEvent(QPaintEvent *event)
{
    // The mask is a plain rectangle in its own colour, which a style sheet
    // that clears the background of widgets would otherwise take away.
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_fill);
    }
    QWidget::paintEvent(event);
}
