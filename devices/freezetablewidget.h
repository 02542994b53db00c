// A table view that can keep its first column in place while the other
// columns scroll sideways: a borderless second view of column 0 of the same
// model lies over the left edge and follows the rows, heights, selection and
// vertical scrolling of this view.
#pragma once

#include <QTableView>

class FreezeTableWidget : public QTableView
{
    Q_OBJECT
public:
    explicit FreezeTableWidget(QWidget *parent = nullptr);
    ~FreezeTableWidget() override;

    // Call once instead of setModel.  With freeze on, column 0 stays put.
    virtual void init(QAbstractItemModel *model, bool freeze);

    void updateFrozenTableGeometry();

    // The overlay of column 0; null unless init was called with freeze on.
    QTableView *frozenTableView() const { return m_frozenTableView; }

    // A cell of column 0 is never scrolled to: the frozen column shows it,
    // and the plain table keeps its horizontal position.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private slots:
    void updateSectionWidth(int logicalIndex, int oldSize, int newSize);
    void updateSectionHeight(int logicalIndex, int oldSize, int newSize);
    void updateRowHeight(const QModelIndex &parent, int first, int last);

private:
    void createFrozenTableView();

    QTableView *m_frozenTableView = nullptr; // a child: Qt deletes it with this view
};
