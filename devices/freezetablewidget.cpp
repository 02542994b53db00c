#include "freezetablewidget.h"

#include <QDebug>
#include <QHeaderView>
#include <QScrollBar>

FreezeTableWidget::FreezeTableWidget(QWidget *parent)
    : QTableView(parent)
{
}

FreezeTableWidget::~FreezeTableWidget() = default;

void FreezeTableWidget::init(QAbstractItemModel *model, bool freeze)
{
    setModel(model);
    verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    if (!freeze)
        return;
    if (!model) {
        qWarning() << "FreezeTableWidget::init: no model to freeze a column of";
        return;
    }

    if (!m_frozenTableView)
        createFrozenTableView();
    m_frozenTableView->setModel(model);
    m_frozenTableView->setFocusPolicy(Qt::NoFocus);
    m_frozenTableView->verticalHeader()->hide();
    m_frozenTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozenTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_frozenTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    viewport()->stackUnder(m_frozenTableView);
    m_frozenTableView->setObjectName(QStringLiteral("TableFrozen"));
    // One selection model: a row picked in either view is picked in both.
    m_frozenTableView->setSelectionModel(selectionModel());

    // Columns the model gains later stay visible in the overlay.
    for (int column = 1; column < model->columnCount(); ++column)
        m_frozenTableView->setColumnHidden(column, true);
    m_frozenTableView->setColumnWidth(0, columnWidth(0));

    m_frozenTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozenTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozenTableView->show();
    updateFrozenTableGeometry();
    m_frozenTableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    connect(model, &QAbstractItemModel::rowsInserted, this, &FreezeTableWidget::updateRowHeight,
            Qt::UniqueConnection);
}

void FreezeTableWidget::createFrozenTableView()
{
    m_frozenTableView = new QTableView(this);
    // Made once with the overlay, so a repeated init does not pile them up.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &FreezeTableWidget::updateSectionWidth);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &FreezeTableWidget::updateSectionHeight);
    // Equal values end the echo between the two bars.
    connect(m_frozenTableView->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozenTableView->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, m_frozenTableView, [this](int column) {
        m_frozenTableView->sortByColumn(column, m_frozenTableView->horizontalHeader()->sortIndicatorOrder());
    });
}

void FreezeTableWidget::updateSectionWidth(int logicalIndex, int, int newSize)
{
    if (!m_frozenTableView || logicalIndex != 0)
        return;
    m_frozenTableView->setColumnWidth(0, newSize);
    updateFrozenTableGeometry();
}

void FreezeTableWidget::updateSectionHeight(int logicalIndex, int, int newSize)
{
    if (m_frozenTableView)
        m_frozenTableView->setRowHeight(logicalIndex, newSize);
}

void FreezeTableWidget::updateRowHeight(const QModelIndex &parent, int first, int last)
{
    // Only the new rows: a row added to a long list costs the same as to a
    // short one.
    if (!m_frozenTableView || parent.isValid())
        return;
    // New rows come at their header's default height.  With the overlay's
    // default the same as the table's, none needs a height of its own: each
    // height set moves every row below it, a pass over the whole list per
    // new row.  The default changes rarely; every row is matched again then.
    QHeaderView *frozen = m_frozenTableView->verticalHeader();
    if (frozen->defaultSectionSize() != verticalHeader()->defaultSectionSize()) {
        frozen->setMinimumSectionSize(qMin(frozen->minimumSectionSize(), verticalHeader()->minimumSectionSize()));
        frozen->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        first = 0;
    }
    for (int row = first; row <= last; ++row)
        if (m_frozenTableView->rowHeight(row) != rowHeight(row))
            m_frozenTableView->setRowHeight(row, rowHeight(row));
}

void FreezeTableWidget::updateFrozenTableGeometry()
{
    if (!m_frozenTableView)
        return;
    m_frozenTableView->move(0, 0);
    if (QAbstractItemModel *m = model()) {
        for (int row = 0, rows = m->rowCount(); row < rows; ++row)
            if (m_frozenTableView->rowHeight(row) != rowHeight(row))
                m_frozenTableView->setRowHeight(row, rowHeight(row));
    }
    // The overlay also covers the header cell of column 0.
    m_frozenTableView->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
                                   viewport()->height() + horizontalHeader()->height());
}

void FreezeTableWidget::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    updateFrozenTableGeometry();
}

void FreezeTableWidget::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    updateFrozenTableGeometry();
}

QModelIndex FreezeTableWidget::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    if (!m_frozenTableView || cursorAction != MoveLeft || current.column() <= 0)
        return current;
    const int frozenWidth = m_frozenTableView->columnWidth(0);
    const int left = visualRect(current).topLeft().x();
    // The cell would end up behind the frozen column: bring it out just to
    // the right of it.
    if (left < frozenWidth)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - frozenWidth);
    return current;
}

void FreezeTableWidget::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (index.column() > 0)
        QTableView::scrollTo(index, hint);
}
