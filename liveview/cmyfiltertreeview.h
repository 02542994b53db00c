// A tree view that always shows its model through a filter proxy of its own,
// so a page can narrow the rows by a search text, hide every row at once and
// unfold the top level after each search.  The search text is matched
// literally and regardless of case; a row is shown only when its parent is.
#pragma once


#include <QSortFilterProxyModel>
#include <QTreeView>

class CMyFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit CMyFilterProxyModel(QObject *parent = nullptr);

    void setAllHide(bool hide);
    bool allHide() const { return m_bAllHide; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool m_bAllHide = false;
};

// A proxy that shows no row in any mode.
class CMyModeProxyModel : public CMyFilterProxyModel
{
    Q_OBJECT
public:
    enum FilterMode { DeviceMode = 0, ChannelMode = 1, AlarmMode = 2, Normal = 3 };

    explicit CMyModeProxyModel(FilterMode mode, QObject *parent = nullptr);
    FilterMode mode() const { return m_nMode; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    FilterMode m_nMode;
};

class CMyFilterTreeView : public QTreeView
{
    Q_OBJECT
public:
    // Width of the check-box zone at the left of a row, in pixels.
    static constexpr int kHintWidthPx = 200;

    explicit CMyFilterTreeView(QWidget *parent = nullptr);
    ~CMyFilterTreeView() override;

    QSize sizeHint() const override;
    // The model becomes the proxy's source; the view keeps showing the proxy.
    void setModel(QAbstractItemModel *model) override;
    void setAllHide(bool hide);
    CMyFilterProxyModel *filterModel() const { return m_FilterModel; }

signals:
    void leftClicked(QModelIndex index);
    void rightClicked(QModelIndex index);
    void checkChanged(QModelIndex index);

public slots:
    void expand();

protected slots:
    void onexpand_collapse();
    void patternChanged(QString pattern);
    void searchActived(QString text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    CMyFilterProxyModel *m_FilterModel = nullptr;
    bool m_bExpandsOnClick = false;
};
