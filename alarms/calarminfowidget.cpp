#include "calarminfowidget.h"

#include "core/ini/cmainini.h"
#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"
#include "devconfig/system/cconfigpagebase.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

namespace {

// Design sizes at the program's GUI scale.
const auto scaled = &CConfigPageBase::scaled;

} // namespace

CAlarmInfoWidget::CAlarmInfoWidget(QWidget *parent) : CDropWidget(parent)
{
    setObjectName(QStringLiteral("MainWidget_CAlarmInfoWidget"));
    nAlarmInfoNum = CMainIni::GetAlarmInfoNum();
    CModelManager *models = CModelManager::Instance();
    QStandardItemModel *model = models->getModel(ModelType_AlarmInfo);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(scaled(35), scaled(30), scaled(35), scaled(30));

    auto *countLabel = new QLabel(tr("Untreated") + QLatin1Char('/') + tr("All"), this);
    grid->addWidget(countLabel, 0, 0);

    // Until the model next announces its counts the button shows what the
    // model holds now, so processed rows are not counted as unprocessed.
    btnAlarmInfoNum = new QToolButton(this);
    btnAlarmInfoNum->setObjectName(QStringLiteral("CommonToolButton"));
    btnAlarmInfoNum->setFixedSize(scaled(70), scaled(25));
    // Its font comes with the skin: the width follows it.
    btnAlarmInfoNum->installEventFilter(this);
    onUpdateAlarmNum(model->rowCount(), models->unprocessedAlarmNum());
    grid->addWidget(btnAlarmInfoNum, 0, 1);

    m_btnClear = new QToolButton(this);
    m_btnClear->setObjectName(QStringLiteral("CommonToolButton"));
    m_btnClear->setText(tr("Clear List"));
    // At least 70 wide, and as wide as the skin's font and padding need.
    m_btnClear->setMinimumSize(scaled(70), scaled(25));
    m_btnClear->setFixedHeight(scaled(25));
    m_btnClear->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    grid->addWidget(m_btnClear, 0, 2);

    auto *gap = new QWidget(this);
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    grid->addWidget(gap, 0, 3);

    auto *logsLabel = new QLabel(tr("Log Number"), this);
    logsLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    logsLabel->hide();
    grid->addWidget(logsLabel, 0, 4);

    m_logsNum = new QComboBox(this);
    m_logsNum->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    for (int i = 0; i < 3; ++i)
        m_logsNum->addItem(QString::number(3 * (i + 1)), i + 1);
    m_logsNum->setCurrentIndex(CMainIni::GetLogsNumType());
    m_logsNum->hide();
    grid->addWidget(m_logsNum, 0, 5);

    _alarmInfoview = new QTableView(this);
    _alarmInfoview->verticalHeader()->hide();
    _alarmInfoview->setModel(model);
    _alarmInfoview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int widths[] = {scaled(40), 300, 180, 180, 180, 180};
    for (int c = 0; c < 6; ++c)
        _alarmInfoview->setColumnWidth(c, widths[c]);
    _alarmInfoview->setSelectionBehavior(QAbstractItemView::SelectRows);
    _alarmInfoview->setSelectionMode(QAbstractItemView::NoSelection);
    _alarmInfoview->setFocusPolicy(Qt::NoFocus);
    _alarmInfoview->verticalHeader()->setDefaultSectionSize(scaled(25));
    _alarmInfoview->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    _alarmInfoview->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));
    grid->addWidget(_alarmInfoview, 1, 0, 1, 6);
    _alarmInfoview->viewport()->installEventFilter(this);

    connect(models, &CModelManager::updateUnprocessedAlarmNum, this, &CAlarmInfoWidget::onUpdateAlarmNum);
    connect(btnAlarmInfoNum, &QToolButton::clicked, this, &CAlarmInfoWidget::onProcessAllInfo);
    connect(m_btnClear, &QToolButton::clicked, models, &CModelManager::onClearList);
    connect(_alarmInfoview, &QTableView::doubleClicked, this, &CAlarmInfoWidget::onItemDoubleClicked);
    connect(m_logsNum, &QComboBox::currentIndexChanged, this, &CAlarmInfoWidget::onLogsNumChanged);
}

void CAlarmInfoWidget::onUpdateAlarmNum(int total, int unprocessed)
{
    btnAlarmInfoNum->setText(QStringLiteral("%1/%2").arg(unprocessed).arg(total));
    fitCountButton();
}

// At least 70 wide, and wide enough for the longest count the list can hold
// (its limit over its limit, in the widest digits), so no count is cut and
// the button does not jump as the counts grow; a count past that still fits.
void CAlarmInfoWidget::fitCountButton()
{
    const QFontMetrics fm = btnAlarmInfoNum->fontMetrics();
    QChar widestDigit = QLatin1Char('0');
    for (char d = '1'; d <= '9'; ++d)
        if (fm.horizontalAdvance(QLatin1Char(d)) > fm.horizontalAdvance(widestDigit))
            widestDigit = QLatin1Char(d);
    const QString digits(QString::number(qMax(0, nAlarmInfoNum)).size(), widestDigit);
    const QString text = btnAlarmInfoNum->text();
    const int longest = fm.horizontalAdvance(digits + QLatin1Char('/') + digits);
    // The button's own padding comes from its size hint for what it shows.
    const int need = btnAlarmInfoNum->sizeHint().width() + qMax(0, longest - fm.horizontalAdvance(text));
    const int width = qMax(scaled(70), need);
    if (btnAlarmInfoNum->width() != width || btnAlarmInfoNum->minimumWidth() != width)
        btnAlarmInfoNum->setFixedWidth(width);
}

void CAlarmInfoWidget::onProcessAllInfo()
{
    CModelManager::Instance()->onProcessSatusChanged(-1, true);
}

void CAlarmInfoWidget::onItemDoubleClicked(const QModelIndex &index)
{
    if (!index.isValid() || index.column() != 1)
        return;
    const bool processed = index.data(MyDataRole).toBool();
    CModelManager::Instance()->onProcessSatusChanged(index.row(), !processed);
}

void CAlarmInfoWidget::onLogsNumChanged(int index)
{
    if (index != -1)
        CMainIni::SetLogsNumType(index);
}

void CAlarmInfoWidget::setMaxAlarmInfoNum(int count)
{
    nAlarmInfoNum = count;
    fitCountButton();
}

void CAlarmInfoWidget::resizeEvent(QResizeEvent *)
{
    fitColumns();
}

bool CAlarmInfoWidget::eventFilter(QObject *watched, QEvent *event)
{
    // A vertical scroll bar that comes or goes changes the room for the columns.
    if (_alarmInfoview && watched == _alarmInfoview->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    if (watched == btnAlarmInfoNum
        && (event->type() == QEvent::Polish || event->type() == QEvent::FontChange
            || event->type() == QEvent::StyleChange))
        fitCountButton();
    return CDropWidget::eventFilter(watched, event);
}

void CAlarmInfoWidget::fitColumns()
{
    // The columns share the viewport: no horizontal scroll bar.
    const int w = _alarmInfoview->viewport()->width() - _alarmInfoview->columnWidth(0);
    _alarmInfoview->setColumnWidth(1, 2 * w / 6);
    for (int c = 2; c < 6; ++c)
        _alarmInfoview->setColumnWidth(c, w / 6);
}
