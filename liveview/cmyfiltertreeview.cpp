/*
 * Keeps a filter proxy between the tree view and whatever model it is given, so a row is shown
 * only if it passes the search pattern and the hide-all flag is off. A search sets the proxy's
 * pattern and then opens the top-level rows. Mouse presses and releases become signals whose press
 * indexes belong to the proxy, so a receiver has to map them to the source model before using them
 * there.
 */
#include "liveview/cmyfiltertreeview.h"

#include "core/ini/cmainini.h"

#include "shell/checkzone.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>

// --- CMyFilterProxyModel ----------------------------------------------------

CMyFilterProxyModel::CMyFilterProxyModel(QObject *parent) : QSortFilterProxyModel(parent) {}

void CMyFilterProxyModel::setAllHide(bool hide)
{
    m_bAllHide = hide;
}

bool CMyFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // The flag is tested before the pattern, so an empty pattern, which matches everything, cannot
    // bring rows back while it is set.
    if (m_bAllHide)
        return false;
    return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

// --- CMyModeProxyModel ------------------------------------------------------

CMyModeProxyModel::CMyModeProxyModel(FilterMode mode, QObject *parent) : CMyFilterProxyModel(parent), m_nMode(mode)
{
}

bool CMyModeProxyModel::filterAcceptsRow(int, const QModelIndex &) const
{
    // Neither the flag nor the pattern is asked here, so setAllHide(false) does not make rows
    // appear in this proxy.
    return false;
}

// --- CMyFilterTreeView ------------------------------------------------------

CMyFilterTreeView::CMyFilterTreeView(QWidget *parent) : QTreeView(parent)
{
    setObjectName("FileterTreeView");
    verticalScrollBar()->setObjectName("VerticalScrollBar");
    horizontalScrollBar()->setObjectName("HorizontalScrollBar");

    m_FilterModel = new CMyFilterProxyModel(this);
    m_FilterModel->setFilterCaseSensitivity(Qt::CaseInsensitive);

    header()->hide();
    m_bExpandsOnClick = true;
    setAutoScroll(true);
    setRootIsDecorated(false);
    // The base version is named because the override would make the proxy its own source.
    QTreeView::setModel(m_FilterModel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont f = font();
    f.setPointSize(CMainIni::currentGUIFontSize());
    setFont(f);

    connect(this, &QTreeView::collapsed, this, &CMyFilterTreeView::onexpand_collapse);
    connect(this, &QTreeView::expanded, this, &CMyFilterTreeView::onexpand_collapse);
}

CMyFilterTreeView::~CMyFilterTreeView()
{
    // The proxy goes before the view's base class lets go of it.
    QTreeView::setModel(nullptr);
    // Deleting the proxy here also takes it off the view's child list, so it is not deleted a
    // second time.
    delete m_FilterModel;
}

QSize CMyFilterTreeView::sizeHint() const
{
    QSize size = QAbstractScrollArea::sizeHint();
    size.setWidth(kHintWidthPx);
    return size;
}

void CMyFilterTreeView::setModel(QAbstractItemModel *model)
{
    m_FilterModel->setSourceModel(model);
}

void CMyFilterTreeView::patternChanged(QString pattern)
{
    // A dot in an address matches only a dot ("1.2" never matches "1x2");
    // every other character keeps its regular-expression meaning.
    pattern.replace(QLatin1Char('.'), QLatin1String("\\."));
    m_FilterModel->setFilterRegularExpression(QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
}

void CMyFilterTreeView::searchActived(QString text)
{
    patternChanged(text);
    expand();
}

void CMyFilterTreeView::setAllHide(bool hide)
{
    m_FilterModel->setAllHide(hide);
    // The old search is dropped as well, so after setAllHide(false) the full tree is back, not the
    // last result.
    patternChanged(QString());
    // An unchanged empty pattern does not refilter by itself.
    m_FilterModel->invalidate();
    expand();
}

void CMyFilterTreeView::expand()
{
    for (int row = 0; row < m_FilterModel->rowCount(); ++row) {
        const QModelIndex index = m_FilterModel->index(row, 0);
        // Only top-level rows are opened; deeper levels stay as they are.
        if (!isExpanded(index))
            QTreeView::expand(index);
    }
}

void CMyFilterTreeView::onexpand_collapse()
{
    resizeColumnToContents(0);
}

void CMyFilterTreeView::mousePressEvent(QMouseEvent *event)
{
    QTreeView::mousePressEvent(event);
    const QModelIndex index = currentIndex();
    // A press on empty space can leave the old row current, so the point must lie inside that row.
    if (!index.isValid() || !visualRect(index).contains(event->position().toPoint()))
        return;
    if (event->buttons() == Qt::RightButton)
        emit rightClicked(index);
    else if (event->buttons() == Qt::LeftButton)
        emit leftClicked(index);
}

void CMyFilterTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (const QModelIndex toggled = CheckZone::toggleAt(this, pos); toggled.isValid()) {
        emit checkChanged(toggled);
        // The base class does not see this release, so it emits no clicked signal for a toggle.
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void CMyFilterTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
}
