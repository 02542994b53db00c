// The time panel of the by-time record view: a 24-hour ruler on top and one
// row per playback pane below it, each row showing its channel's recorded
// spans as coloured bars and a red cursor at the playback position.  The
// ruler or a row is dragged to scroll the time, the wheel zooms, and a click
// on a row asks for playback from the clicked time.
//
// CTimeAxle (the ruler) converts between pixels and times for everything the
// panel draws; all mouse handling is in the panel's event filter.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QFrame>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QStyledItemDelegate>

class QTreeWidget;
class QTreeWidgetItem;

// One coloured span of a row.
struct TimeItemSection
{
    QPair<QDateTime, QDateTime> timePair;
    QColor color;
};

class CTimeAxle : public QFrame
{
    Q_OBJECT
public:
    explicit CTimeAxle(QWidget *parent = nullptr);

    int timeToPixel(QDateTime t) const;
    QDateTime pixelToTime(int x) const;
    void updateAxle(double dx);
    void setDate(const QDate &date);
    void doubleRange();
    void halfRange();
    void updateData(bool repaint);
    void getCheckTime(double x, double &checkTime) const;

    // The levels of the zoom: seconds across the usable width.
    static constexpr double kWidestRange = 86400;
    static constexpr double kNarrowestRange = 5400;

    double range() const { return m_nRange; }
    double unitTime() const { return m_nUnitTime; }
    int offset() const { return m_offset; }
    double usableWidth() const { return m_nWidth; }
    double margin() const { return m_margin; }
    double midPos() const { return m_midPos; }
    QDateTime midTime() const { return m_midTime; }
    QDateTime startTime() const { return m_startTime; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void takeWidth(int widgetWidth);

    double m_nWidth = 1;
    double m_margin = 0;
    int m_offset = 0;
    double m_midPos = 0;
    int m_space = 0;
    double m_pix_time = 1;
    QDateTime m_startTime;
    QDateTime m_midTime;
    double m_nRange = kWidestRange;
    double m_nUnitTime = kWidestRange / 12;
    double m_nCheckTime = 0;
};

class CTimePanelItem : public QFrame
{
    Q_OBJECT
public:
    // The argument is not used: the row gets its parent from the list.
    explicit CTimePanelItem(QWidget *unused = nullptr);

    void addTime(const QDateTime &start, const QDateTime &end, const QColor &color);
    void setCurrentTime(const QDateTime &time);
    void clearRect();
    void addHighlight(const QDateTime &start, const QDateTime &end);
    void clearHighlight();

    QList<TimeItemSection> times() const { return m_times; }
    QList<TimeItemSection> highlights() const { return m_highLight; }
    QDateTime currentTime() const { return nCurrentTime; }
    int index() const { return m_index; }

    // The end a span is drawn to: an end at 00:00:00 stands for the end of
    // that end's day.
    static QDateTime drawnEnd(const QDateTime &end);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class CTimePanel;

    QList<TimeItemSection> m_times;
    QList<TimeItemSection> m_highLight;
    QDateTime nCurrentTime;
    CTimeAxle *m_axle = nullptr;
    int m_index = 0;
    QColor m_linColor = Qt::red;
};

class CTimePanel : public QFrame
{
    Q_OBJECT
public:
    // The parent is not handed to the frame: the owner puts the panel into
    // a layout.
    explicit CTimePanel(QWidget *parent = nullptr);

    int itemCount() const { return int(m_items.size()); }
    void setItems(int count);
    void setItems(const QList<QString> &names);
    void addItem(const QString &name);
    void setDate(const QDate &date);
    void setItemExtentText(int index, const QString &text);
    int currentIndex() const;
    void setItemTextWidth(int width);
    QDateTime pixelToTime(int x) const;

    CTimeAxle *axle() const { return m_axle; }
    QTreeWidget *rowList() const { return m_scrollArea; }
    CTimePanelItem *item(int index) const { return m_items.value(index); }
    QString rowText(int index) const;
    QString mouseTime() const { return m_mouseTime; }

    // Net mouse travel below this many pixels between press and release is
    // a click.
    static constexpr int kClickTravel = 5;

signals:
    void currentTimeChanged(int row, QDateTime time);
    void currentRowChanged(int row);

public slots:
    void clear(int index = -1);
    void addTime(int nIndex, const QDateTime &nStart, const QDateTime &nEnd, const QColor &color);
    void addHighlight(int nIndex, const QDateTime &nStart, const QDateTime &nEnd);
    void clearHighlight(int index = -1);
    void setCurrentTime(int nIndex, const QDateTime &nTime);
    void setCurrentRow(int row);
    void onCurrentChuanged(QTreeWidgetItem *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool validRow(int index) const { return index >= 0 && index < m_items.size(); }
    void refreshMouseTime();

    CTimeAxle *m_axle = nullptr;
    QTreeWidget *m_scrollArea = nullptr;
    QList<CTimePanelItem *> m_items;
    QList<QString> m_itemLabels;
    QPoint m_startMousePos;
    double m_mouseoffet = 0;
    QPoint m_mousePos;
    QString m_mouseTime;
    bool m_bPaint = false;
};

// Grid lines on the right and bottom edge of an item.  Declared for the row
// list; the list keeps its default delegate.
class CPanelDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
