/*
 * Stacks headers and their contents in one vertical layout and shows or hides the contents as
 * headers are pressed. A header does not change its own state: its press signal leads to
 * setCurrentItem, which checks the header and shows its content. m_items holds the headers in
 * order, and m_widgets maps a header's index plus one to its content, so adding and removing must
 * keep both in step. In single mode m_currentitem and m_currentWidget record the open pair; in
 * multiple mode each header toggles by itself and that record is left alone.
 */
#include "cdrawerbox.h"

#include "core/ini/cmainini.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kTextLeftPx = 18;
constexpr int kTextRightPx = 4;
constexpr int kSizeHintPx = 200;
const QColor kHeaderBase(230, 230, 230);
} // namespace

// --- CDrawerBoxItem --------------------------------------------------------------

CDrawerBoxItem::CDrawerBoxItem(const QString &text, QWidget *content) : CMyToolButton(text, nullptr)
{
    setWidget(content);
    init();
}

CDrawerBoxItem::CDrawerBoxItem(QWidget *parent) : CMyToolButton(QString(), parent)
{
    init();
}

void CDrawerBoxItem::init()
{
    setObjectName(QStringLiteral("DrawerBoxItem"));
    // setChecked has no effect on a button that is not checkable, and the box marks open drawers
    // with it.
    setCheckable(true);
    // Makes Qt repaint the header when the mouse enters or leaves, which the hover look depends
    // on.
    setAttribute(Qt::WA_Hover);
    setFixedHeight(int(float(kHeightPx) * CMainIni::GetGuiScale()));
}

void CDrawerBoxItem::paintEvent(QPaintEvent *)
{
    const QRect textRect(kTextLeftPx, 0, width() - kTextLeftPx - kTextRightPx, height());
    if (style()->inherits("QStyleSheetStyle")) {
        // Under a style sheet the skin dresses the header, hover and
        // pressed looks included.
        QPainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
        style()->drawItemText(&painter, textRect, int(m_align), palette(), isEnabled(), text(), QPalette::ButtonText);
        return;
    }
    QColor base = kHeaderBase;
    const QBrush button = palette().button();
    // A gradient or textured brush has no single colour to shade from, so the default grey stays
    // in use for those.
    if (!button.gradient() && button.texture().isNull())
        base = button.color();

    QPainter painter(this);
    const QRect r = rect();
    QLinearGradient gradient(r.bottomLeft(), r.topLeft());
    gradient.setColorAt(0, base.lighter(102));
    gradient.setColorAt(1, base.darker(106));
    painter.setPen(Qt::NoPen);
    painter.fillRect(r, gradient);

    painter.setPen(base.lighter(130));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.setPen(base.darker(150));
    painter.drawLine(r.bottomLeft(), r.bottomRight());

    style()->drawItemText(&painter, textRect, int(m_align), palette(), isEnabled(), text());
}

void CDrawerBoxItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit pressed(this);
}

// --- CDrawerBox ------------------------------------------------------------------------

CDrawerBox::CDrawerBox(QWidget *parent) : QFrame(parent), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("CDrawerBox"));
    m_layout->setAlignment(Qt::AlignTop);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

QSize CDrawerBox::sizeHint() const
{
    return {kSizeHintPx, kSizeHintPx};
}

void CDrawerBox::addItem(const QString &title, QWidget *content)
{
    auto *header = new CDrawerBoxItem(title, content);
    // The alignment is copied at this moment, so setTextAlignment affects only headers added by
    // title afterwards.
    header->setAlignment(m_align);
    addItem(header);
}

void CDrawerBox::addItem(CDrawerBoxItem *item)
{
    if (!item)
        return;
    QWidget *content = item->widget();
    m_layout->addWidget(item);
    m_items.append(item);
    if (content) {
        // The header is already in the list, so the size is its index plus one: the first content
        // gets key 1. A header without content leaves its key unused.
        m_widgets.insert(int(m_items.size()), content);
        m_layout->addWidget(content);
        content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        // An explicit hide keeps the layout from showing the new child by itself; the drawer
        // starts closed.
        content->hide();
    }
    connect(item, &CDrawerBoxItem::pressed, this, qOverload<CDrawerBoxItem *>(&CDrawerBox::setCurrentItem));
}

void CDrawerBox::removeItem(CDrawerBoxItem *item)
{
    const int index = int(m_items.indexOf(item));
    if (index < 0)
        return;
    m_layout->removeWidget(item);
    m_items.removeAt(index);
    // Taking the content out of the map and the layout does not change its parent or its
    // visibility.
    QWidget *content = m_widgets.take(index + 1);
    if (content)
        m_layout->removeWidget(content);
    // Later headers move up one place; their content keys follow them.
    QMap<int, QWidget *> shifted;
    // Removing index 1 of three drawers takes key 2, and the content under key 3 moves to key 2.
    // Without the shift, lookups by index plus one would find the wrong content.
    for (auto it = m_widgets.cbegin(); it != m_widgets.cend(); ++it)
        shifted.insert(it.key() > index + 1 ? it.key() - 1 : it.key(), it.value());
    m_widgets = shifted;
    if (m_currentitem == item) {
        // Both pointers are cleared before the delete below, so the next setCurrentItem does not
        // touch a destroyed header.
        m_currentitem = nullptr;
        m_currentWidget = nullptr;
    }
    item->setWidget(nullptr);
    delete item;
}

int CDrawerBox::currentIndex() const
{
    return m_currentitem ? int(m_items.indexOf(m_currentitem)) : -1;
}

void CDrawerBox::setItemAlignment(Qt::Alignment align)
{
    m_layout->setAlignment(align);
}

void CDrawerBox::setSizeConstraint(QLayout::SizeConstraint constraint)
{
    m_layout->setSizeConstraint(constraint);
}

void CDrawerBox::setCurrentItem(int index)
{
    if (index >= 0) {
        if (index >= m_items.size()) {
            qWarning("CDrawerBox: no drawer %d", index);
            return;
        }
        setCurrentItem(m_items.at(index));
        return;
    }
    // Closes the open drawer but keeps it recorded as the open one.
    if (!m_bMultiSelection && m_currentitem)
        m_currentitem->setChecked(false);
}

void CDrawerBox::setCurrentItem(CDrawerBoxItem *item)
{
    if (!item)
        return;
    const int index = int(m_items.indexOf(item));
    QWidget *content = m_widgets.value(index + 1);
    // Here a press flips just this header, and no change signals are sent; currentIndex does not
    // follow these presses either.
    if (m_bMultiSelection) {
        item->setChecked(!item->isChecked());
        if (content)
            content->setVisible(item->isChecked());
        return;
    }
    // Sent before anything changes, so receivers get the outgoing drawer, or null and -1 when none
    // was open.
    emit currentItemChanging(m_currentitem);
    emit currentItemChanging(currentIndex());
    if (m_currentitem)
        m_currentitem->setChecked(false);
    if (m_currentWidget)
        m_currentWidget->hide();
    // The old pair is closed before the new one is recorded and opened. Pressing the header that
    // is already open therefore hides its content and shows it again, leaving it open.
    m_currentitem = item;
    m_currentWidget = content;
    item->setChecked(true);
    if (content)
        content->show();
    emit currentItemChanged(item);
    emit currentItemChanged(index);
}
