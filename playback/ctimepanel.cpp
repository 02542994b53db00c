/*
 * Draws a time ruler above a list of rows with coloured time spans, and turns mouse input into
 * times. CTimeAxle owns the scale (range, tick step, drag offset) and converts between pixels and
 * times; rows keep their spans and a cursor time and ask the shared ruler where to paint them.
 * CTimePanel filters the events of the ruler and the rows: a drag moves the ruler, the wheel
 * changes its range, and a click on a row is reported with its time. Row positions are worked out
 * afresh at each paint, so a changed scale needs no update of the stored spans.
 */
#include "ctimepanel.h"

#include "playbacksearchform.h"
#include "shell/cstylemanager.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTreeWidget>
#include <cmath>

using PlaybackSearchForm::scaled;

namespace {

constexpr int kTitleTextColour = 5;
constexpr int kTimeBackColour = 13;
constexpr int kTicks = 12;
constexpr int kRulerHeight = 40;
constexpr int kLabelWidth = 190;
const QColor kHighlight(255, 235, 156, 255);

QDateTime todayAtNoon()
{
    // Built directly: a date text with a one-digit month does not parse as
    // "MM" and would centre the ruler on midnight.
    return QDateTime(QDate::currentDate(), QTime(12, 0, 0));
}

} // namespace

// ---------------------------------------------------------------------------
// Ruler

CTimeAxle::CTimeAxle(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("TimeAxle"));
    setMouseTracking(true);
    m_midTime = todayAtNoon();
    m_startTime = m_midTime;
    // Half the width of a label. Labels start at a tick's left position and the tick line stands
    // this much further right, under the label's middle. It has to be set before takeWidth(),
    // which subtracts it on both sides.
    m_margin = double(fontMetrics().horizontalAdvance(QStringLiteral("00:00")) / 2);
    // Usable before the first resize, so nothing divides by an unset width.
    takeWidth(width());
}

void CTimeAxle::takeWidth(int widgetWidth)
{
    // Held at 1 or more because updateData() divides by it, even when the widget is narrower than
    // its two margins.
    m_nWidth = qMax(1.0, widgetWidth - 2 * m_margin);
    updateData(false);
}

void CTimeAxle::updateData(bool repaint)
{
    // Rounds the middle and the tick distance to whole pixels. A usable width of 1000 gives a
    // middle of 500 and a tick distance of 83 instead of 83.33; getCheckTime() makes up for that
    // lost fraction.
    m_midPos = std::floor(m_nWidth / 2 + 0.5);
    m_space = int(m_nWidth / kTicks + 0.5);
    m_pix_time = m_nRange / m_nWidth;
    if (repaint)
        update();
}

// Gives the seconds lost to the rounded tick distance over the whole ticks between 0 and x. With a
// width of 1000, a range of 86400 s and a unit of 7200 s, a tick of 83 pixels covers 83 * 86.4 =
// 7171.2 s, so each whole tick adds 28.8 s. floor() rounds towards the left, so x = -10 counts as
// tick -1.
void CTimeAxle::getCheckTime(double x, double &checkTime) const
{
    checkTime = 0;
    if (x != 0 && m_space != 0) {
        const double n = std::floor(x / m_space);
        checkTime = m_nUnitTime * n - m_pix_time * n * m_space;
    }
}

QDateTime CTimeAxle::pixelToTime(int x) const
{
    // Distance from the tick of m_startTime, undoing the offset, middle and margin that
    // paintEvent() adds. On the line of tick k this is k * m_space, and with the correction the
    // result is m_startTime plus exactly k units.
    const double d = x - m_midPos - m_offset - m_margin + 1;
    double c = 0;
    getCheckTime(d, c);
    return m_startTime.addSecs(qint64(d * m_pix_time + c));
}

int CTimeAxle::timeToPixel(QDateTime t) const
{
    // A value without a valid date still counts by its time of day, placed on the date in the
    // ruler's middle. The row's default cursor relies on this.
    if (!t.isValid())
        t = QDateTime(m_midTime.date(), t.time());
    return int(double(m_midTime.secsTo(t)) / m_pix_time + m_midPos + m_margin - 3);
}

// Shifts the ruler by dx pixels. m_startTime stays as the anchor and only the offset grows, so a
// drag to the right brings earlier times to the middle. With 86.4 s per pixel, 83 pixels per tick
// and a correction of 28.8 s per tick, an offset of 100 moves the middle from 12:00:00 to
// 09:35:32.
void CTimeAxle::updateAxle(double dx)
{
    m_offset = int(m_offset + dx);
    getCheckTime(m_offset, m_nCheckTime);
    m_midTime = m_startTime.addSecs(qint64(-m_pix_time * m_offset - m_nCheckTime));
    update();
}

// Changes the day only: both times keep their time of day and the drag offset stays, so the view
// does not jump.
void CTimeAxle::setDate(const QDate &date)
{
    m_startTime.setDate(date);
    m_midTime.setDate(date);
    update();
}

void CTimeAxle::doubleRange()
{
    if (m_nRange >= kWidestRange)
        return;
    // Range and tick unit change together, so the ticks keep their pixel distance and only their
    // labels change.
    m_nRange *= 2;
    m_nUnitTime *= 2;
    updateData(true);
    // Each pixel now stands for twice the time, so half the offset keeps about the same time in
    // the middle. update() merely schedules a paint, so the paint already asked for by
    // updateData() sees the new offset too.
    m_offset /= 2;
    update();
}

void CTimeAxle::halfRange()
{
    if (m_nRange <= kNarrowestRange)
        return;
    m_nRange /= 2;
    m_nUnitTime /= 2;
    updateData(true);
    m_offset *= 2;
    update();
}

void CTimeAxle::mousePressEvent(QMouseEvent *event) { QFrame::mousePressEvent(event); }
void CTimeAxle::mouseReleaseEvent(QMouseEvent *event) { QFrame::mouseReleaseEvent(event); }
void CTimeAxle::mouseMoveEvent(QMouseEvent *event) { QFrame::mouseMoveEvent(event); }
void CTimeAxle::wheelEvent(QWheelEvent *event) { QFrame::wheelEvent(event); }

void CTimeAxle::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    takeWidth(width());
}

void CTimeAxle::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    p.translate(0, scaled(15));
    p.setPen(CStyleManager::color(kTitleTextColour));
    p.drawText(QPoint(int(m_midPos - scaled(40)), 0), m_startTime.toString(QStringLiteral("yyyy-MM-dd")));
    p.translate(0, scaled(15));
    const int w = width();
    const QTime start = m_startTime.time();
    const int firstL = int(m_offset + m_midPos);
    int x = 0;
    // Draws one label with its line and leaves the line's position in x, which both loops below
    // test to know when they have left the widget.
    const auto tick = [&](const QTime &t, int l) {
        p.drawText(QPoint(l, 0), t.toString(QStringLiteral("hh:mm")));
        x = int(l + m_margin - 1);
        p.drawLine(x, scaled(6), x, scaled(10));
    };
    // Ticks run outwards from m_startTime, first to the right edge, then to the left. QTime wraps
    // at midnight, so with a two-hour unit 22:00 is followed by 00:00.
    QTime t = start;
    for (int l = firstL; x < w; l += m_space) {
        tick(t, l);
        t = t.addSecs(int(m_nUnitTime));
        // A usable width under 6 pixels rounds the tick distance to 0; l would then never move and
        // the loop would not end.
        if (m_space <= 0)
            break;
    }
    t = start;
    for (int l = firstL; x >= 0; l -= m_space) {
        tick(t, l);
        t = t.addSecs(-int(m_nUnitTime));
        if (m_space <= 0)
            break;
    }
}

// ---------------------------------------------------------------------------
// Row

CTimePanelItem::CTimePanelItem(QWidget *) : QFrame(nullptr)
{
    setFixedHeight(scaled(26));
    // Without tracking, moves arrive only while a button is held, and the panel's time under the
    // mouse would not follow a plain hover.
    setMouseTracking(true);
}

// Stores the span without asking for a repaint; CTimePanel::addTime() does that after the call.
void CTimePanelItem::addTime(const QDateTime &start, const QDateTime &end, const QColor &color)
{
    m_times.append({{start, end}, color});
}

void CTimePanelItem::setCurrentTime(const QDateTime &time)
{
    nCurrentTime = time;
    update();
}

void CTimePanelItem::clearRect()
{
    nCurrentTime = QDateTime();
    m_times.clear();
    m_highLight.clear();
    update();
}

void CTimePanelItem::addHighlight(const QDateTime &start, const QDateTime &end)
{
    m_highLight.append({{start, end}, kHighlight});
    update();
}

void CTimePanelItem::clearHighlight()
{
    m_highLight.clear();
    update();
}

// Moves an end of exactly 00:00:00 to 23:59:59 of the same date, for painting only. A span from
// 22:00 to 00:00 that carries one date for both ends is thus drawn forwards to the day's end, not
// backwards to its start.
QDateTime CTimePanelItem::drawnEnd(const QDateTime &end)
{
    if (end.time() == QTime(0, 0, 0))
        return QDateTime(end.date(), QTime(23, 59, 59));
    return end;
}

void CTimePanelItem::mousePressEvent(QMouseEvent *event) { QFrame::mousePressEvent(event); }

void CTimePanelItem::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!m_axle)
        return;
    QPainter p(this);
    const int h = height();
    p.setOpacity(0.5);
    // Highlights come second and so lie over the recorded spans, which still show through at half
    // opacity.
    for (const QList<TimeItemSection> *spans : {&m_times, &m_highLight}) {
        for (const TimeItemSection &span : *spans) {
            const int left = m_axle->timeToPixel(span.timePair.first);
            const int right = m_axle->timeToPixel(drawnEnd(span.timePair.second));
            p.fillRect(QRect(QPoint(left, 0), QPoint(right, h - 2)), span.color);
        }
    }
    p.setOpacity(1);
    p.setPen(m_linColor);
    QDateTime cursor = nCurrentTime;
    // With no cursor time set, as after clearRect(), the cursor stands at 00:00:01. The null date
    // makes timeToPixel() use the date in the ruler's middle.
    if (!cursor.isValid())
        cursor = QDateTime(QDate(), QTime(0, 0, 1));
    const int x = m_axle->timeToPixel(cursor);
    p.drawText(QPoint(x, h / 2), cursor.time().toString(QStringLiteral("hh:mm:ss")));
    p.drawLine(x, 0, x, h);
}

// ---------------------------------------------------------------------------
// Panel

CTimePanel::CTimePanel(QWidget *) : QFrame(nullptr)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_axle = new CTimeAxle(this);
    // The panel handles the mouse and wheel for the ruler here and for each row in addItem(), so
    // dragging and zooming work the same over both.
    m_axle->installEventFilter(this);
    m_scrollArea = new QTreeWidget(this);
    m_scrollArea->setObjectName(QStringLiteral("TimeLinePanel"));
    m_scrollArea->setColumnCount(2);
    m_scrollArea->setColumnWidth(0, scaled(kLabelWidth));
    m_scrollArea->setHeaderHidden(true);
    m_scrollArea->header()->setStretchLastSection(true);
    m_scrollArea->setIndentation(0);
    m_scrollArea->setSelectionMode(QAbstractItemView::SingleSelection);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setTextElideMode(Qt::ElideMiddle);
    m_scrollArea->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));
    m_scrollArea->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    // Rows and the first selection are made before the connection below, so building the panel
    // does not run onCurrentChuanged().
    setItems(4);
    setCurrentRow(0);
    connect(m_scrollArea, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *) { onCurrentChuanged(current); });
}

// Appends to the rows already there and replaces none. The null name makes addItem() number the
// row, so a fifth row is labelled "(5)".
void CTimePanel::setItems(int count)
{
    for (int i = 0; i < count; ++i)
        addItem(QString());
}

void CTimePanel::setItems(const QList<QString> &names)
{
    for (const QString &name : names)
        addItem(name);
}

void CTimePanel::addItem(const QString &name)
{
    const QString label = name.isNull() ? tr("(%1)").arg(m_items.size() + 1) : name;
    auto *treeItem = new QTreeWidgetItem(m_scrollArea);
    treeItem->setText(0, label);
    treeItem->setTextAlignment(0, Qt::AlignCenter);
    auto *row = new CTimePanelItem(this);
    row->setObjectName(label);
    row->m_axle = m_axle;
    // The position in m_items, equal to the tree's top-level index as long as rows are only
    // appended. It is the row number sent with currentTimeChanged().
    row->m_index = int(m_items.size());
    row->setMouseTracking(true);
    row->installEventFilter(this);
    // The row is built without a parent; the tree takes ownership of it here.
    m_scrollArea->setItemWidget(treeItem, 1, row);
    m_items.append(row);
    m_itemLabels.append(label);
}

void CTimePanel::setDate(const QDate &date)
{
    m_axle->setDate(date);
}

void CTimePanel::setItemExtentText(int index, const QString &text)
{
    QTreeWidgetItem *treeItem = m_scrollArea->topLevelItem(index);
    if (index < 0 || index >= m_itemLabels.size() || !treeItem)
        return;
    // Always built from the stored label, so a new extent text replaces the former one instead of
    // being added to it, and an empty text restores the plain label.
    treeItem->setText(0, text.isEmpty() ? m_itemLabels.at(index) : tr("%1 %2").arg(m_itemLabels.at(index), text));
}

QString CTimePanel::rowText(int index) const
{
    const QTreeWidgetItem *treeItem = m_scrollArea->topLevelItem(index);
    return treeItem ? treeItem->text(0) : QString();
}

int CTimePanel::currentIndex() const
{
    QTreeWidgetItem *current = m_scrollArea->currentItem();
    return current ? m_scrollArea->indexOfTopLevelItem(current) : -1;
}

void CTimePanel::setItemTextWidth(int width)
{
    m_scrollArea->setColumnWidth(0, width);
}

QDateTime CTimePanel::pixelToTime(int x) const
{
    return m_axle->pixelToTime(x);
}

// A valid index clears that row's spans and cursor and leaves its text alone. Any index that
// validRow() rejects clears all rows and resets their texts as well.
void CTimePanel::clear(int index)
{
    if (validRow(index)) {
        m_items.at(index)->clearRect();
        return;
    }
    for (int i = 0; i < m_items.size(); ++i) {
        setItemExtentText(i, QString());
        m_items.at(i)->clearRect();
    }
}

void CTimePanel::addTime(int nIndex, const QDateTime &nStart, const QDateTime &nEnd, const QColor &color)
{
    if (!validRow(nIndex))
        return;
    m_items.at(nIndex)->addTime(nStart, nEnd, color);
    m_items.at(nIndex)->update();
}

void CTimePanel::addHighlight(int nIndex, const QDateTime &nStart, const QDateTime &nEnd)
{
    if (validRow(nIndex))
        m_items.at(nIndex)->addHighlight(nStart, nEnd);
}

void CTimePanel::clearHighlight(int index)
{
    if (validRow(index))
        m_items.at(index)->clearHighlight();
}

void CTimePanel::setCurrentTime(int nIndex, const QDateTime &nTime)
{
    if (validRow(nIndex))
        m_items.at(nIndex)->setCurrentTime(nTime);
}

void CTimePanel::setCurrentRow(int row)
{
    if (QTreeWidgetItem *treeItem = m_scrollArea->topLevelItem(row))
        m_scrollArea->setCurrentItem(treeItem);
}

void CTimePanel::onCurrentChuanged(QTreeWidgetItem *item)
{
    emit currentRowChanged(m_scrollArea->indexOfTopLevelItem(item));
}

void CTimePanel::refreshMouseTime()
{
    m_mouseTime = m_axle->pixelToTime(m_mousePos.x()).toString(QStringLiteral("hh:mm:ss"));
    update();
}

bool CTimePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (!event)
        return true;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(event);
        m_mousePos = move->position().toPoint();
        const int dx = m_mousePos.x() - m_startMousePos.x();
        // Adds up the signed travel since the press, so moving 20 pixels right and 20 back counts
        // as 0 and may still pass as a click on release.
        m_mouseoffet += dx;
        m_startMousePos = m_mousePos;
        if (move->buttons() == Qt::LeftButton)
            m_axle->updateAxle(dx);
        refreshMouseTime();
        break;
    }
    case QEvent::MouseButtonPress:
        m_startMousePos = static_cast<QMouseEvent *>(event)->position().toPoint();
        m_mousePos = m_startMousePos;
        m_mouseoffet = 0;
        break;
    case QEvent::MouseButtonRelease: {
        // The release point is where the mouse is, even when no move was
        // reported after the press.
        m_mousePos = static_cast<QMouseEvent *>(event)->position().toPoint();
        auto *row = qobject_cast<CTimePanelItem *>(watched);
        // Only a row can report a click, since the cast yields null for the ruler. A longer net
        // travel was a drag and must not change the playing time.
        if (std::abs(m_mouseoffet) < kClickTravel && row && m_items.contains(row))
            emit currentTimeChanged(row->m_index, m_axle->pixelToTime(m_mousePos.x()));
        break;
    }
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->angleDelta().y() / 8 > 0)
            m_axle->doubleRange();
        else
            m_axle->halfRange();
        // The scale has changed under a resting mouse, so the time shown for its position has to
        // be worked out again. Returning true keeps the tree from scrolling on the same wheel
        // turn.
        refreshMouseTime();
        return true;
    }
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

void CTimePanel::enterEvent(QEnterEvent *event)
{
    QFrame::enterEvent(event);
    m_bPaint = true;
}

void CTimePanel::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    m_bPaint = false;
    update();
}

void CTimePanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const int c = m_scrollArea->columnWidth(0);
    const int ruler = scaled(kRulerHeight);
    // The ruler starts where the second column does, so an x within a row and the same x within
    // the ruler mean the same time. The event filter depends on this, as it hands x from either
    // one to the ruler.
    m_axle->setGeometry(c, 0, width() - c, ruler);
    m_scrollArea->setGeometry(0, ruler, width(), height() - ruler);
}

void CTimePanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const int w = width();
    const int h = height();
    const int ruler = scaled(kRulerHeight);
    p.fillRect(QRect(1, 1, w, scaled(16)), CStyleManager::color(kTimeBackColour));
    p.setPen(CStyleManager::color(kTitleTextColour));
    p.drawLine(0, ruler, w, ruler);
    if (m_bPaint) {
        p.setPen(QPen(Qt::white, 1, Qt::DashDotLine));
        const int c = m_scrollArea->columnWidth(0);
        p.drawText(QPoint(m_mousePos.x() + scaled(127), ruler), m_mouseTime);
        // m_mousePos is relative to the ruler or row under the mouse, so the width of the label
        // column is added to get the panel's own x.
        p.drawLine(m_mousePos.x() + c, ruler, m_mousePos.x() + c, h);
    }
}

void CPanelDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The view uses one painter for many cells, so the grey pen must not leak into the next one.
    // The lines follow the base paint so that the cell's background does not cover them.
    painter->save();
    painter->setPen(Qt::gray);
    QStyledItemDelegate::paint(painter, option, index);
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
}
