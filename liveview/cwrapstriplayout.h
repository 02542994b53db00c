// The row of a tool strip that wraps: its items (the strip's groups) stand
// in one row while the strip is wide enough for all of them, the later ones
// pushed to the row's right end; on a narrower strip the items that no
// longer fit go to a row below, so every control stays whole and in reach
// at the main window's smallest size.  The layout reports the height it
// needs for a width (height for width), so the strip grows by a row instead
// of running under its neighbours.
#pragma once

#include <QLayout>
#include <QList>

class CWrapStripLayout : public QLayout
{
public:
    // spacing: between items of a row and between rows; pushGap: the
    // least room between the items before pushIndex and those after it.
    CWrapStripLayout(QWidget *parent, int spacing, int pushGap);
    ~CWrapStripLayout() override;

    // Items from `index` on go to the right end of a row they share with
    // earlier items; -1 (the default) keeps every item at the left.
    void setPushIndex(int index) { m_pushIndex = index; }

    // The rows the items take at a width (1 when all fit in one).
    int rowCount(int width) const;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Lays the shown items out in `rect` (moving them when apply is true);
    // returns the height used, margins included, and the rows in *rows.
    int arrange(const QRect &rect, bool apply, int *rows = nullptr) const;

    QList<QLayoutItem *> m_items;
    int m_spacing = 0;
    int m_pushGap = 0;
    int m_pushIndex = -1;
};
