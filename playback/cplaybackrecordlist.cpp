/*
 * Gathers the records of a search and shows them a page at a time in a table, from which they are
 * played, downloaded or opened. onRecordSearched only collects into m_recordList, which owns the
 * records; when the search ends, onSearchStateChanged has showRecordPage build the rows through
 * appendRow. The first item of a row carries the record's values in its data roles, and m_rowIndex
 * leads from device, channel and file name to that item, so a button finds its row after sorting.
 * Rows hold copies, so playing a row rebuilds the record from its item.
 */
#include "cplaybackrecordlist.h"

#include "citemprocessbardelegate.h"
#include "cplaybacklistbutton.h"
#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"
#include "shell/citemoperationwidget.h"
#include "shell/cloadingtableview.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QToolButton>
#include <cstring>

namespace {

constexpr int kVideoTypes = 7; // types 0..6 are video, 7..14 pictures
constexpr int kTypeCount = 15;
constexpr int kTypeMotion = 2;
// Design widths in column order, used unscaled until the first resize sets shares of the real
// width. The array needs an entry for every column, since buildTable reads it up to Column_Count.
constexpr int kColumnWidths[] = {120, 120, 120, 150, 150, 120, 25};
constexpr int kPageSizes[] = {10, 20, 30, 50, 100};

int scaled(int design)
{
    return int(design * CMainIni::GetGuiScale());
}

QString timeText(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd,hh:mm:ss"));
}

QStandardItem *centred(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

CPlaybackRecordList::CPlaybackRecordList(int wndBaseIndex, QWidget *parent)
    : CPlaybackRecordBase(wndBaseIndex, parent)
{
    // The place in this array is the record type number, so the order must follow the type codes:
    // 2 is MotionAlarm and 7 the first picture type.
    const QString types[kTypeCount] = {tr("All"),         tr("IOAlarm"),        tr("MotionAlarm"), tr("Regular"),
                                       tr("Manual"),      tr("Key"),            tr("Video Analyse"), tr("AllPic"),
                                       tr("IOAlarmPic"),  tr("MotionAlarmPic"), tr("RegularPic"),  tr("ManualPic"),
                                       tr("IdximgPic"),   tr("CarNoPic"),       tr("VideoAnalysePic")};
    for (int i = 0; i < kTypeCount; ++i)
        m_strRecordType[i] = types[i];
    m_editBtnGroup = new QButtonGroup(this);
    m_btnTimeDownloadGroup = new QButtonGroup(this);

    SearchRecords = new CLoadingTableView(this, 0, false);
    m_pageFrame = new QFrame(this);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(SearchRecords, 0, 0);
    grid->addWidget(m_pageFrame, 1, 0);
    buildPageBar();
    buildTable();

    // The signal's true means a search is running; it goes straight to setDisabled, which locks
    // the table and the page bar meanwhile.
    connect(this, &CPlaybackRecordList::searchStateChanged, SearchRecords, &QWidget::setDisabled);
    connect(this, &CPlaybackRecordList::searchStateChanged, m_pageFrame, &QWidget::setDisabled);
    connect(SearchRecords, &QAbstractItemView::doubleClicked, this, &CPlaybackRecordList::onDoubleClickedRow);
    connect(m_editBtnGroup, &QButtonGroup::idClicked, this, &CPlaybackRecordList::onOpenFile);
    connect(m_btnTimeDownloadGroup, &QButtonGroup::idClicked, this, &CPlaybackRecordList::onTimeDownloadBtnClicked);
    connect(m_btnNext, &QToolButton::clicked, this, &CPlaybackRecordList::onBtnNextClicked);
    connect(m_btnPrevious, &QToolButton::clicked, this, &CPlaybackRecordList::onBtnPreviousClicked);
    connect(m_btnGo, &QToolButton::clicked, this, &CPlaybackRecordList::onBtnGotoClicked);
    connect(m_comboPageSize, &QComboBox::currentIndexChanged, this, &CPlaybackRecordList::onRecordListPageChanged);
    // Download progress and state arrive as signals of the shared gateway object, with separate
    // pairs for whole files and for time ranges.
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    connect(gateway, &CGlobalLogic::updateDownloadFilesPos, this, &CPlaybackRecordList::onUpdateDownloadFilesPos);
    connect(gateway, &CGlobalLogic::downloadByTimePosChanged, this, &CPlaybackRecordList::onDownloadByTimePosChanged);
    connect(gateway, &CGlobalLogic::updateDownloadFileState, this, &CPlaybackRecordList::onUpdateDownloadFileState);
    connect(gateway, &CGlobalLogic::downloadByTimeState, this, &CPlaybackRecordList::onDownloadByTimeState);
    updatePageInfo();
}

CPlaybackRecordList::~CPlaybackRecordList()
{
    qDeleteAll(m_recordList);
}

void CPlaybackRecordList::buildPageBar()
{
    const auto toolButton = [this](const QString &text) {
        auto *b = new QToolButton(m_pageFrame);
        b->setText(text);
        b->setObjectName(QStringLiteral("CommonToolButton"));
        // 60 wide at least, wider when the skin's padding and font need it;
        // the skin's height, so the bar holds the buttons whole.
        b->ensurePolished();
        // The size hint includes the style sheet's padding only once the button has been polished,
        // which is why that step comes first.
        b->setFixedWidth(qMax(scaled(60), b->sizeHint().width()));
        return b;
    };
    m_btnNext = toolButton(tr("Next"));
    m_btnPrevious = toolButton(tr("Previous"));
    m_btnGo = toolButton(tr("Go"));
    m_editPage = new QLineEdit(m_pageFrame);
    m_editPage->setFixedWidth(scaled(60));
    m_comboPageSize = new QComboBox(m_pageFrame);
    m_comboPageSize->setFixedWidth(scaled(60));
    for (int size : kPageSizes)
        m_comboPageSize->addItem(QString::number(size), size);
    // Preselects 20 per page. The constructor connects the box after this bar is built, so
    // onRecordListPageChanged does not run here.
    m_comboPageSize->setCurrentIndex(1);
    m_labelTotal = new QLabel(m_pageFrame);
    m_labelPage = new QLabel(m_pageFrame);
    m_labelPage->setAlignment(Qt::AlignCenter);

    auto *bar = new QHBoxLayout(m_pageFrame);
    bar->setContentsMargins(0, 5, 0, 0);
    bar->addStretch();
    bar->addWidget(m_labelTotal);
    bar->addWidget(new QLabel(tr("Per Page "), m_pageFrame));
    bar->addWidget(m_comboPageSize);
    bar->addWidget(new QLabel(tr("Records"), m_pageFrame));
    bar->addWidget(m_labelPage);
    bar->addWidget(m_btnPrevious);
    bar->addWidget(m_btnNext);
    bar->addSpacing(20);
    bar->addWidget(m_editPage);
    bar->addWidget(new QLabel(tr("Page"), m_pageFrame));
    bar->addWidget(m_btnGo);
}

void CPlaybackRecordList::buildTable()
{
    m_searchedRecordModel = new QStandardItemModel(0, Column_Count, this);
    m_searchedRecordModel->setHorizontalHeaderLabels({tr("Device Name"), tr("Channel Name"), tr("Record Type"),
                                                      tr("Begin Time"), tr("End Time"), tr("Record Length"),
                                                      tr("Operation")});
    SearchRecords->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    SearchRecords->init(m_searchedRecordModel, false);
    SearchRecords->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < Column_Count; ++c)
        SearchRecords->setColumnWidth(c, kColumnWidths[c]);
    // A view does not take ownership of its delegate; the parent given here deletes it.
    SearchRecords->setItemDelegateForColumn(Column_Length, new CItemProcessbarDelegate(SearchRecords));
    SearchRecords->verticalHeader()->hide();
    SearchRecords->verticalHeader()->setDefaultSectionSize(scaled(20));
    QHeaderView *header = SearchRecords->horizontalHeader();
    header->setStretchLastSection(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Set before the connection below, so showing the arrow does not start a sort.
    header->setSortIndicator(Column_Channel, Qt::AscendingOrder);
    // Sorting moves the model's rows themselves, so a row number remembered from before a sort may
    // point to another record.
    connect(header, &QHeaderView::sortIndicatorChanged, SearchRecords,
            [this](int column, Qt::SortOrder order) { SearchRecords->sortByColumn(column, order); });
    SearchRecords->setSelectionMode(QAbstractItemView::SingleSelection);
    SearchRecords->setSelectionBehavior(QAbstractItemView::SelectRows);
    SearchRecords->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    SearchRecords->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));
}

void CPlaybackRecordList::resizeEvent(QResizeEvent *event)
{
    CPlaybackRecordBase::resizeEvent(event);
    const int w = SearchRecords->width();
    // Widths are given in thirtieths: four columns of 4, two of 5 and one of 3 make 29. At 900
    // pixels that is 120, 150 and 90. The last section stretches and takes up what remains.
    for (int c : {Column_Device, Column_Channel, Column_Type, Column_Length})
        SearchRecords->setColumnWidth(c, 4 * w / 30);
    SearchRecords->setColumnWidth(Column_Begin, 5 * w / 30);
    SearchRecords->setColumnWidth(Column_End, 5 * w / 30);
    SearchRecords->setColumnWidth(Column_Operation, 3 * w / 30);
}

// ---------------------------------------------------------------------------
// Search results and paging

void CPlaybackRecordList::onRecordSearched(long deviceId, long channel, Kestrin_RecordInfo record, int state)
{
    Kestrin_DeviceInfo device;
    CGlobalLogic::Instance()->getDeviceInfo(deviceId, &device);
    if (state >= 1) {
        // The list owns this copy until clearSearchedRecords or the destructor deletes it. No row
        // is made yet.
        m_recordList.append(new tagKestrin_RecordInfo(record));
        ++m_nRecordCount;
        // Rounds up without floating point: at 20 per page, 40 records give 39 / 20 + 1 = 2 pages
        // and 41 give 3.
        m_nPageCount = int((m_recordList.size() - 1) / m_nPageSize + 1);
        return;
    }
    // 0 carries no record and -2 ends a local search: nothing to show.
    if (state == 0 || state == Kestrin_RecordSearchEnd)
        return;
    QString text;
    if (state == -25) {
        text = tr("Function does not support");
    } else if (state == -3) {
        text = tr("Hard disk sleep and wake up, please try again later");
    } else if (state == Kestrin_RecordSearchNone) {
        // Channels count from 0 inside the program and from 1 for the user. The wording follows
        // the type that was searched for.
        text = LocalText::readField(device.name) + tr("channel:") + QString::number(channel + 1)
               + (nrRecordType >= kVideoTypes ? tr("no record picture") : tr("no record file"));
    } else {
        // Any other refusal is told as the library names it.
        text = CGlobalLogic::parseError(state);
    }
    // For this vendor the text replaces whatever the code above has chosen.
    if (device.vendorType == DeviceVendor_HK)
        text = tr("Function does not support");
    FancyMessageBox::showMessage(text);
}

void CPlaybackRecordList::onSearchStateChanged(bool bDisabled)
{
    // The widgets are enabled again before the page is filled. The current page number is kept, so
    // the rows appear on the page the view was on.
    emit searchStateChanged(bDisabled);
    if (!bDisabled)
        showRecordPage(m_nCurPage);
}

void CPlaybackRecordList::onRecordTypeSearch(int type) { nrRecordType = type; }

void CPlaybackRecordList::onGetRecordSource(int index)
{
    if (index < 0)
        return;
    // The first entry of the selector gives source 1, a later one 0. Rows built afterwards store
    // this value, and with 0 the type text takes its local form. A negative index, meaning no
    // selection, keeps the old source.
    nRecordSource = index == 0 ? 1 : 0;
}

void CPlaybackRecordList::updatePageInfo()
{
    m_labelTotal->setText(QStringLiteral("%1%2%3").arg(tr("Total ")).arg(m_nRecordCount).arg(tr("Records")));
    // Shown counting from 1, but as 0/0 when there are no pages.
    m_labelPage->setText(QStringLiteral("%1/%2").arg(m_nPageCount != 0 ? m_nCurPage + 1 : 0).arg(m_nPageCount));
    const bool several = m_nPageCount > 1;
    m_btnNext->setEnabled(several && m_nCurPage + 1 < m_nPageCount);
    m_btnPrevious->setEnabled(several && m_nCurPage > 0);
}

void CPlaybackRecordList::removeRows()
{
    m_downLoadList.clear();
    // The buttons leave their groups now: the views delete them only later,
    // and the new rows reuse their ids.
    for (QButtonGroup *group : {m_editBtnGroup, m_btnTimeDownloadGroup})
        for (QAbstractButton *b : group->buttons())
            group->removeButton(b);
    // The index holds bare item pointers, so it is emptied before the model deletes the items.
    m_rowIndex.clear();
    m_searchedRecordModel->removeRows(0, m_searchedRecordModel->rowCount());
}

void CPlaybackRecordList::showRecordPage(int page)
{
    // Runs before the range check, so the labels and buttons are right even when there is no page
    // to show. In that case the rows already in the table stay.
    updatePageInfo();
    if (page < 0 || page >= m_nPageCount)
        return;
    removeRows();
    for (int i = 0; i < m_nPageSize; ++i) {
        // Computed in qsizetype so that a large page number cannot overflow int. Page 2 at 20 per
        // page starts at record 40.
        const qsizetype index = qsizetype(page) * m_nPageSize + i;
        // The last page may be shorter than the page size.
        if (index >= m_recordList.size())
            break;
        appendRow(*m_recordList.at(index));
    }
}

// Returns true after telling the user, and the caller must then leave the page as it is.
bool CPlaybackRecordList::refuseWhileDownloading()
{
    if (!m_bDownload)
        return false;
    // A rebuilt page would lose the rows' download state.
    FancyMessageBox::showMessage(tr("the record is downloading, please wait a moment"));
    return true;
}

void CPlaybackRecordList::onBtnNextClicked()
{
    // The download check comes first, so its message appears even when there is no next page. The
    // number is raised only after both checks.
    if (refuseWhileDownloading() || m_nCurPage + 1 >= m_nPageCount)
        return;
    showRecordPage(++m_nCurPage);
}

void CPlaybackRecordList::onBtnPreviousClicked()
{
    if (refuseWhileDownloading() || m_nCurPage <= 0)
        return;
    showRecordPage(--m_nCurPage);
}

void CPlaybackRecordList::onBtnGotoClicked()
{
    if (refuseWhileDownloading())
        return;
    // A page number counted from 1; anything below 1, or no number, is the
    // first page, anything past the end the last.
    const int n = m_editPage->text().trimmed().toInt();
    // With 5 pages, 9 gives page 4 counted from 0; text without a number reads as 0 and gives page
    // 0. The inner qMax keeps the upper bound at 0 when there are no pages.
    m_nCurPage = qBound(0, n - 1, qMax(0, m_nPageCount - 1));
    showRecordPage(m_nCurPage);
    m_editPage->clear();
}

void CPlaybackRecordList::onRecordListPageChanged(int nIndex)
{
    if (nIndex < 0)
        return;
    if (refuseWhileDownloading()) {
        // Putting the old size back would call this slot again and repeat the message, so the
        // box's signals are held.
        const QSignalBlocker block(m_comboPageSize);
        m_comboPageSize->setCurrentIndex(m_comboPageSize->findData(m_nPageSize));
        return;
    }
    // At least 1, because the next line divides by it.
    m_nPageSize = qMax(1, m_comboPageSize->itemData(nIndex).toInt());
    m_nPageCount = int((m_recordList.size() - 1) / m_nPageSize + 1);
    // For an empty list the formula would give 1, since -1 / 20 is cut to 0.
    if (m_recordList.isEmpty())
        m_nPageCount = 0;
    // The old page number would mean other records under the new size, so the view starts again
    // from the first page.
    m_nCurPage = 0;
    showRecordPage(0);
}

void CPlaybackRecordList::onClearRecordList()
{
    removeRows();
    clearSearchedRecords();
}

void CPlaybackRecordList::clearSearchedRecords()
{
    // Table rows do not point into this list, so the records can go while rows exist.
    qDeleteAll(m_recordList);
    m_recordList.clear();
    m_nCurPage = 0;
    m_nPageCount = 0;
    m_nRecordCount = 0;
    updatePageInfo();
}

// ---------------------------------------------------------------------------
// Rows

QString CPlaybackRecordList::sizeText(qint64 kilobytes)
{
    // The limits belong to the smaller unit: 1024 reads "1024KB" and 1536 reads "1.5MB". A size of
    // 0 gives no text.
    if (kilobytes > 1048576)
        return QString::asprintf("%0.1fGB", double(kilobytes) / 1048576.0);
    if (kilobytes > 1024)
        return QString::asprintf("%0.1fMB", double(kilobytes) / 1024.0);
    if (kilobytes != 0)
        return QStringLiteral("%1KB").arg(kilobytes);
    return {};
}

QString CPlaybackRecordList::durationText(qint64 s)
{
    // Smaller parts are dropped: 3725 seconds give 1 hour and 2 minutes, 119 give 1 minute. Whole
    // hours leave the minutes out.
    if (s > 3599) {
        QString text = QStringLiteral("%1%2").arg(s / 3600).arg(tr("Hours"));
        if ((s / 60) % 60 != 0)
            text += QStringLiteral("%1%2").arg((s / 60) % 60).arg(tr("Minutes"));
        return text;
    }
    if (s > 59)
        return QStringLiteral("%1%2").arg(s / 60).arg(tr("Minutes"));
    return QStringLiteral("%1%2").arg(s).arg(tr("Seconds"));
}

QString CPlaybackRecordList::recordTypeText(int type, bool local) const
{
    // An unknown type is named like type 0, which also keeps the array index in range.
    if (type < 0 || type >= kTypeCount)
        type = 0;
    if (type == kTypeMotion && local)
        return tr("Smart alert");
    return m_strRecordType[type];
}

void CPlaybackRecordList::appendRow(const tagKestrin_RecordInfo &r)
{
    const int row = m_searchedRecordModel->rowCount();
    Kestrin_DeviceInfo device;
    CGlobalLogic::Instance()->getDeviceInfo(r.lDevID, &device);
    const QString fileName = LocalText::readField(r.sFileName);

    // This item travels with its row when the table is sorted, so everything needed later to play
    // or find the record is stored on it.
    auto *first = centred(LocalText::readField(device.name));
    first->setCheckable(true);
    first->setData(r.lDevID, MyDataRoleDeviceID);
    first->setData(r.nChannelNo, MyDataRoleChannelNo);
    first->setData(r.nType, MyDataRoleRecordType);
    first->setData(qint64(r.stBeginTime), MyDataRoleBeginTime);
    first->setData(qint64(r.stEndTime), MyDataRoleEndTime);
    first->setData(r.nFileSize, MyDataRoleFileLength);
    first->setData(nRecordSource, MyDataRoleFileSource);
    first->setData(r.nIndex, MyDataRolePlayWndID);
    // The row number at creation, which is also the id of the row's buttons. It does not change
    // with sorting, so buttonOfItem can still find them.
    first->setData(row, MyDataRolePort);
    first->setData(fileName, MyDataRoleFileName);
    first->setData(r.nProvider, MyDataRoleProvider);
    first->setData(int(DownloadByFile_State_None), MyDataRoleDownloadStatus);

    const bool video = r.nType < kVideoTypes;
    const QString size = sizeText(r.nFileSize);
    // Videos show duration and size; for pictures the size stands alone.
    auto *length = new QStandardItem(video ? durationText(r.stEndTime - r.stBeginTime) + QLatin1Char(' ') + size : size);
    length->setTextAlignment(Qt::AlignHCenter);
    length->setEditable(false);

    m_searchedRecordModel->appendRow({first, centred(GetChannelName(r.lDevID, r.nChannelNo)),
                                      centred(recordTypeText(r.nType, nRecordSource == 0)),
                                      centred(timeText(r.stBeginTime)), centred(timeText(r.stEndTime)), length,
                                      new QStandardItem});

    const QString key = rowKey(r.lDevID, r.nChannelNo, fileName);
    if (!m_rowIndex.contains(key)) // the first of equal records answers
        m_rowIndex.insert(key, first);

    auto *operations = new CItemOperationWidget(this);
    // A record that is not local can be downloaded, and a video with a known size also by time
    // range. A local one gets a button to its file, except for the motion type. Download and Go to
    // File share one group, so both clicks reach onOpenFile.
    if (r.nSource != FileSource_Local) {
        addRowButton(operations, m_editBtnGroup, row, r, QStringLiteral("/icons/download.png"), tr("Download"));
        if (r.nFileSize != 0 && video)
            addRowButton(operations, m_btnTimeDownloadGroup, row, r, QStringLiteral("/icons/TimeDownload.png"),
                         tr("Time Download"));
    } else if (r.nType != kTypeMotion) {
        addRowButton(operations, m_editBtnGroup, row, r, QStringLiteral("/icons/flag.png"), tr("Go to File"));
    }
    // Done after appendRow, because the index must exist. The view takes the widget over and keeps
    // it with the row through sorting.
    SearchRecords->setIndexWidget(m_searchedRecordModel->index(row, Column_Operation), operations);
}

void CPlaybackRecordList::addRowButton(CItemOperationWidget *row, QButtonGroup *group, int id,
                                       const tagKestrin_RecordInfo &record, const QString &icon, const QString &tip)
{
    auto *button = new CPlaybackListButton(row);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setFixedSize(scaled(18), scaled(18));
    button->setIconSize(QSize(scaled(18), scaled(18)));
    button->setObjectName(QStringLiteral("EditDeviceButton"));
    // The button gets the same three values that make up the row's key, so a click can be led back
    // to its item.
    button->setRecordInfo(record.lDevID, record.nChannelNo, LocalText::readField(record.sFileName));
    setButtonLook(button, icon, tip);
    row->appendSubWidget(button, -1);
    group->addButton(button, id);
}

void CPlaybackRecordList::setButtonLook(QAbstractButton *button, const QString &icon, const QString &tip)
{
    // A null button is ignored, so the result of buttonOfItem can be passed on without a check.
    if (!button)
        return;
    button->setIcon(QIcon(CStyleManager::styleDir() + icon));
    button->setToolTip(tip);
    // A QIcon does not tell which file it came from, so the path is kept on the button, without
    // the style folder.
    button->setProperty(kIconProperty, icon);
}

QString CPlaybackRecordList::GetChannelName(long deviceId, int channel) const
{
    return CModelManager::Instance()->GetChannelNameByIDAndChannelNo(deviceId, channel);
}

QString CPlaybackRecordList::rowKey(long device, int channel, const QString &file)
{
    // Device 3, channel 0 and "a.avi" give "3/0/a.avi". The two numbers come first, so slashes in
    // the file name cannot make two keys alike.
    return QStringLiteral("%1/%2/").arg(device).arg(channel) + file;
}

int CPlaybackRecordList::FindRecordStandardItem(long deviceId, int channel, const QString &fileName,
                                                QStandardItem **item) const
{
    // Gives -1 and leaves *item alone when the record is not on the page shown. The row is asked
    // of the item at the time of the call, so it is right after sorting. Pass null for item if
    // just the row is wanted.
    QStandardItem *found = m_rowIndex.value(rowKey(deviceId, channel, fileName));
    if (!found)
        return -1;
    if (item)
        *item = found;
    return found->row();
}

void CPlaybackRecordList::GetRecordInfoFromRecordModel(QStandardItem *item, tagKestrin_RecordInfo *record) const
{
    if (!item || !record)
        return;
    // Fields without a role below are left at zero. With a null item the function returns earlier
    // and does not touch the record.
    std::memset(static_cast<void *>(record), 0, sizeof *record);
    record->lDevID = item->data(MyDataRoleDeviceID).toInt();
    record->nChannelNo = item->data(MyDataRoleChannelNo).toInt();
    record->nType = item->data(MyDataRoleRecordType).toInt();
    record->stBeginTime = item->data(MyDataRoleBeginTime).toLongLong();
    record->stEndTime = item->data(MyDataRoleEndTime).toLongLong();
    record->nFileSize = item->data(MyDataRoleFileLength).toInt();
    // This is the source selected when the row was built, not the nSource of the record found.
    record->nSource = item->data(MyDataRoleFileSource).toInt();
    record->nIndex = item->data(MyDataRolePlayWndID).toInt();
    record->nProvider = item->data(MyDataRoleProvider).toInt();
    // The field keeps its terminator.
    LocalText::writeField(record->sFileName, item->data(MyDataRoleFileName).toString());
}

QStandardItem *CPlaybackRecordList::itemOfButton(QButtonGroup *group, int id) const
{
    QStandardItem *item = nullptr;
    // The button's own record data is used first, because its id is the row number from before any
    // sorting. The id serves as a row only when the group has no such button. Of equal records,
    // the first one is found.
    if (auto *button = qobject_cast<CPlaybackListButton *>(group->button(id)))
        FindRecordStandardItem(button->getDeviceID(), button->getChannel(), button->getFileName(), &item);
    else
        item = m_searchedRecordModel->item(id, Column_Device);
    return item;
}

QAbstractButton *CPlaybackRecordList::buttonOfItem(QButtonGroup *group, const QStandardItem *item) const
{
    // The id comes from the item's stored creation row, not from its present row. A null item
    // gives null.
    return item ? group->button(item->data(MyDataRolePort).toInt()) : nullptr;
}

CPlaybackRecordList::RecordKey CPlaybackRecordList::keyOf(const QStandardItem *item)
{
    if (!item)
        return {};
    // These values identify a record beyond the life of its item, which a page change deletes.
    return RecordKey{long(item->data(MyDataRoleDeviceID).toLongLong()), item->data(MyDataRoleChannelNo).toInt(),
                     item->data(MyDataRoleFileName).toString()};
}

// ---------------------------------------------------------------------------
// Playing

void CPlaybackRecordList::onDoubleClickedRow(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // A click in any column leads to the first one, where the record's values are stored.
    QStandardItem *item = m_searchedRecordModel->item(index.row(), Column_Device);
    if (!item)
        return;
    tagKestrin_RecordInfo record;
    GetRecordInfoFromRecordModel(item, &record);
    // The type decides: motion records go out through their own signal, pictures are downloaded
    // first, and other videos are played as a list of one. A picture is passed over while a
    // download is running.
    if (record.nType == kTypeMotion) {
        emit playAlarmRecord(record);
    } else if (record.nType >= kVideoTypes) {
        if (!m_bDownload)
            startFileDownload(item, true);
    } else {
        emit playRecords({record});
    }
}

// These three add the base to a pane index, while stop and the frame steps take the window number
// as it is.
void CPlaybackRecordList::onPlayOrPause(int n) { CGlobalLogic::Instance()->pausePlaybackByWnd(m_nWndBaseIndex + n); }
void CPlaybackRecordList::onPlaybackFasted(int n) { CGlobalLogic::Instance()->fastPlaybackByWnd(m_nWndBaseIndex + n); }
void CPlaybackRecordList::onPlaybackSlowed(int n) { CGlobalLogic::Instance()->slowPlaybackByWnd(m_nWndBaseIndex + n); }
void CPlaybackRecordList::StopPlayback(int n) { CGlobalLogic::Instance()->stopPlaybackByWnd(n); }
void CPlaybackRecordList::onPreFrame(int n) { CGlobalLogic::Instance()->playbackPreFrame(n); }

void CPlaybackRecordList::onNextFrame(int n)
{
    // In a video search this steps a frame in window n. In a picture search n is not used and the
    // table moves to its next row.
    if (nrRecordType < kVideoTypes) {
        CGlobalLogic::Instance()->playbackNextFrame(n);
        return;
    }
    // A picture search: the next picture.
    const QModelIndexList selected = SearchRecords->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    int last = -1;
    for (const QModelIndex &i : selected)
        last = qMax(last, i.row());
    // Stops at the last row of the page; the page is not turned.
    if (last + 1 >= m_searchedRecordModel->rowCount())
        return;
    const QModelIndex next = m_searchedRecordModel->index(last + 1, Column_Device);
    // The next row is selected before it is opened, so another call goes on from there.
    SearchRecords->setCurrentIndex(next);
    onDoubleClickedRow(next);
}

void CPlaybackRecordList::onPlayRecord(int)
{
    const QModelIndexList selected = SearchRecords->selectionModel()->selectedRows();
    if (nrRecordType >= kVideoTypes) {
        // Each selected picture is handled like a double click, so no window number is needed.
        for (const QModelIndex &i : selected)
            onDoubleClickedRow(i);
        return;
    }
    if (selected.isEmpty()) {
        FancyMessageBox::showMessage(tr("Please select a record file!"));
        // Both signals go out with true and nothing is played.
        emit playbackStoped(true);
        emit playbackPaused(true);
        return;
    }
    tagKestrin_RecordInfo record;
    // If several rows are selected, just the last of the list is played.
    GetRecordInfoFromRecordModel(m_searchedRecordModel->item(selected.last().row(), Column_Device), &record);
    emit playRecords({record});
}
