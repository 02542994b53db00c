/*
 * Searches one device's log, shows it a page at a time, clears it, exports it to a CSV file and
 * opens the device's log storage settings. Requests go out through CGlobalLogic; rows and button
 * states come back by its signals, and the end of a query reaches onQueryEnded. m_query, m_devFunc
 * and the pending read in m_storageRead tell a current answer from a late one; 0 in the first two
 * means that nothing is awaited. A page request first sets the shown rows aside, so that a failed
 * one can put them back.
 */
#include "cloginfodevice.h"

#include "core/answerwait.h"
#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "clogstorage.h"
#include "devicelogexport.h"
#include "devicelogtext.h"
#include "logform.h"
#include "shell/cmessagebox.h"
#include "shell/fancymessagebox.h"

#include <QComboBox>
#include <QDir>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

#include <cstring>
#include <utility>

using LogForm::scaled;

namespace {

constexpr int kLogChannel = 0;
constexpr int kConfigChannel = -1;
constexpr int kNoAlarmType = -1;
constexpr int kConfigSystemFunction = DeviceConfig_SystemFunction;
constexpr int kYes = 0;

} // namespace

// buildForm has to run first, since the connections need the widgets it creates. It also fills the
// type list before a slot is connected, so the filling does not run onCurrenIndexType.
CLogInfoDevice::CLogInfoDevice(QWidget *parent) : QWidget(parent)
{
    buildForm();

    connect(_btnSearch, &QToolButton::clicked, this, &CLogInfoDevice::onSearchDeviceLogInfo);
    connect(btnPrevious, &QToolButton::clicked, this, &CLogInfoDevice::onSearchPreviousLogInfo);
    connect(btnNext, &QToolButton::clicked, this, &CLogInfoDevice::onSearchNextLogInfo);
    connect(_btnClearLog, &QToolButton::clicked, this, &CLogInfoDevice::onClearDevLog);
    connect(DeviceNameComboBox, &QComboBox::currentIndexChanged, this, &CLogInfoDevice::onCurrenIndexDeviceName);
    connect(TypeComboBox, &QComboBox::currentIndexChanged, this, &CLogInfoDevice::onCurrenIndexType);
    connect(_dateTimeEditBeginTime, &QDateTimeEdit::dateTimeChanged, this, &CLogInfoDevice::onDateTimeChangedBegin);
    connect(_dateTimeEditEndTime, &QDateTimeEdit::dateTimeChanged, this, &CLogInfoDevice::onDateTimeChangedEnd);
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    connect(gateway, &CGlobalLogic::deviceLogInfoSearch, this, &CLogInfoDevice::onDeviceLogInfoSearch);
    connect(gateway, &CGlobalLogic::emitLoginfoDeviceBtnState, this, &CLogInfoDevice::onSetBtnState);
    connect(gateway, &CGlobalLogic::deviceConfigUpdated, this, &CLogInfoDevice::onDeviceConfigUpdate);
    connect(_btnExport, &QToolButton::clicked, this, &CLogInfoDevice::onExportDeiceLogInfo);
    connect(_btnSetLog, &QToolButton::clicked, this, &CLogInfoDevice::onGetDevLogConfig);
    _logStorage = new CLogStorage(this);
    m_storageRead = new CAnswerWait(this);
    // A storage read that gets no answer in time ends here instead of in onDeviceConfigUpdate, and
    // kTimeoutResult takes the place of a device result.
    connect(m_storageRead, &CAnswerWait::expired, this, [this](const CAnswerWait::Request &asked) {
        // A read of a device no longer shown ends untold.
        if (asked.device == m_lCurDeviceID)
            storageReadFailed(CAnswerWait::kTimeoutResult);
    });
    // The dialog's save ends through the gateway's door, which hands it here.
    connect(_logStorage, &CLogStorage::saveEnded, this, &CLogInfoDevice::onDeviceConfigSaved);
}

CLogInfoDevice::~CLogInfoDevice()
{
    // Rows taken out by pageQuery belong to no model, so the destruction of the child widgets
    // would not delete them.
    dropKeptPage();
}

void CLogInfoDevice::buildForm()
{
    auto *grid = new QGridLayout(this);
    _dateTimeEditBeginTime = LogForm::dateTimeEdit(QTime(0, 0, 0), this);
    _dateTimeEditEndTime = LogForm::dateTimeEdit(QTime(23, 59, 59), this);
    _dateTimeEditEndTime->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    TypeComboBox = new QComboBox(this);
    TypeComboBox->setFixedSize(scaled(220), scaled(25));
    // The index in this list goes out as the type of the query, with 0 for "All", so the order of
    // the items is part of the request and cannot be changed freely.
    TypeComboBox->addItems({tr("All"), tr("SystemManager"), tr("ConfigOperation"), tr("StorageManager"),
                            tr("AlarmEvent"), tr("RecordOperation"), tr("UserManager"), tr("FileAccess")});
    // Left empty here. itemDeviceId and onUpdateDevicesInfo expect the items to carry their device
    // ids under Qt::UserRole.
    DeviceNameComboBox = new QComboBox(this);
    DeviceNameComboBox->setFixedSize(scaled(220), scaled(25));
    grid->addWidget(new QLabel(tr("Begin Time:"), this), 0, 0);
    grid->addWidget(_dateTimeEditBeginTime, 0, 1);
    grid->addWidget(new QLabel(tr("End Time:"), this), 0, 2);
    grid->addWidget(_dateTimeEditEndTime, 0, 3);
    grid->addWidget(new QLabel(tr("Type:"), this), 1, 0);
    grid->addWidget(TypeComboBox, 1, 1);
    grid->addWidget(new QLabel(tr("Device Name:"), this), 1, 2);
    grid->addWidget(DeviceNameComboBox, 1, 3);

    const QString common = QStringLiteral("CommonToolButton");
    _btnSearch = LogForm::toolButton(tr("Search"), common, this);
    _btnClearLog = LogForm::toolButton(tr("Clear"), common, this);
    _btnSetLog = LogForm::toolButton(tr("Set"), common, this);
    // Stays hidden until capabilitiesRead finds the log storage flag set in the device's record.
    _btnSetLog->hide();
    _btnExport = LogForm::toolButton(tr("Export"), common, this);
    grid->addWidget(_btnSearch, 0, 4, 2, 1);
    grid->addWidget(_btnClearLog, 0, 5, 2, 1);
    grid->addWidget(_btnSetLog, 0, 6, 2, 1);
    grid->addWidget(_btnExport, 0, 7, 2, 1);
    auto *filler = new QWidget(this);
    filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    grid->addWidget(filler, 0, 8, 2, 1);

    logInfoTableView = new QTableView(this);
    m_searchedLogInfoModel = new QStandardItemModel(0, 5, this);
    LogForm::setUpTable(logInfoTableView, m_searchedLogInfoModel,
                        {tr("No."), tr("Time"), tr("User Name"), tr("Type"), tr("Remark")},
                        {scaled(40), scaled(150), scaled(100), scaled(150), scaled(300)});
    logInfoTableView->horizontalHeader()->setSectionResizeMode(Column_No, QHeaderView::Fixed);
    // The form above fills columns 0 to 8, so the table and the page buttons span 9; another form
    // column needs a wider span here.
    grid->addWidget(logInfoTableView, 2, 0, 1, 9);
    grid->addLayout(LogForm::pageButtons(tr("Previous Page"), tr("Next Page"), btnPrevious, btnNext, this), 3, 0, 1,
                    9);
}

// Gives 0 for no selection (index -1) and also for an item without an id, because QVariant::toInt
// turns a missing value into 0. onGetDevLogFunction and onGetDevLogConfig stop on ids below 1.
long CLogInfoDevice::itemDeviceId(const QComboBox *combo, int index)
{
    return index < 0 ? 0 : long(combo->itemData(index, Qt::UserRole).toInt());
}

void CLogInfoDevice::onClearLogInfo()
{
    LogForm::clearRows(m_searchedLogInfoModel);
}

void CLogInfoDevice::onSearchDeviceLogInfo()
{
    const QDateTime begin = _dateTimeEditBeginTime->dateTime();
    const QDateTime end = _dateTimeEditEndTime->dateTime();
    // An empty or reversed time range is refused before anything is changed, so the page shown
    // stays as it is.
    if (begin >= end) {
        FancyMessageBox::showMessage(tr("Begin time more than end time"));
        return;
    }
    // With no page kept, m_keepingPage is false, and a failure of this search leaves the table
    // empty instead of bringing back rows of an earlier query.
    dropKeptPage();
    onClearLogInfo();
    // This and the next three values describe the query that the pages belong to;
    // applySameQueryRule compares the form with them.
    _beginTime = begin;
    _endTime = end;
    nLastType = TypeComboBox->currentIndex();
    nLastDeviceType = DeviceNameComboBox->currentIndex();
    if (DeviceNameComboBox->count() == 0) {
        FancyMessageBox::showMessage(tr("There is no device!"));
        return;
    }
    m_lCurDeviceID = itemDeviceId(DeviceNameComboBox, DeviceNameComboBox->currentIndex());
    sendQuery(nLastType, begin, end, SearchLogType_Search);
}

void CLogInfoDevice::onSearchPreviousLogInfo()
{
    pageQuery(SearchLogType_Previous);
}

void CLogInfoDevice::onSearchNextLogInfo()
{
    pageQuery(SearchLogType_Next);
}

// Sends the form's present values, not the stored ones. This is why applySameQueryRule turns the
// page buttons off when the form is changed away from the last search: the request would otherwise
// page through a different query.
void CLogInfoDevice::pageQuery(int direction)
{
    // The page shown and its states are kept until the new page comes: a
    // request that ends without it gives them back.
    dropKeptPage();
    // Both states are saved before onSetBtnState below sets them to false; in the other order a
    // failed request would give back two disabled buttons.
    m_keptPreviousState = _bPreviousState;
    m_keptNextState = _bNextState;
    // takeRow removes a row and hands its items to the caller. Taking row 0 until none is left
    // keeps the order: rows 1, 2, 3 are stored as 1, 2, 3, and the model ends empty, ready for the
    // new page.
    while (m_searchedLogInfoModel->rowCount() > 0)
        m_keptRows.append(m_searchedLogInfoModel->takeRow(0));
    m_keepingPage = true;
    // This clears the stored states as well as the buttons, so changing the form and changing it
    // back does not enable paging before new states arrive.
    onSetBtnState(0, 0, 0);
    if (DeviceNameComboBox->count() == 0) {
        FancyMessageBox::showMessage(tr("There is no device!"));
        dropKeptPage();
        return;
    }
    sendQuery(TypeComboBox->currentIndex(), _dateTimeEditBeginTime->dateTime(), _dateTimeEditEndTime->dateTime(),
              direction);
}

void CLogInfoDevice::sendQuery(int type, const QDateTime &begin, const QDateTime &end, int searchType)
{
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    // A new query ends the one still waiting. std::exchange sets m_query to 0 before end runs, so
    // nothing called from there still finds the old number.
    if (m_query)
        gateway->requests()->end(std::exchange(m_query, 0));
    const quint64 number =
        gateway->queryDeviceLogInfo(m_lCurDeviceID, DeviceNameComboBox->currentText(), kLogChannel, type, begin, end,
                                    searchType, this, [this](const CRequestEnd &ended) { onQueryEnded(ended); });
    // While this is not 0, onDeviceLogInfoSearch accepts rows.
    m_query = number;
}

// m_query is reset first, so rows arriving later are ignored. After a success the kept page is no
// longer needed. After a failure the order matters: partial rows are cleared before the kept ones
// return, or both would show together.
void CLogInfoDevice::onQueryEnded(const CRequestEnd &end)
{
    m_query = 0;
    if (end.taken()) {
        dropKeptPage();
        return;
    }
    // Only rows of its own answer were shown; a page request gives back the
    // page it took, a search leaves nothing to page through.
    onClearLogInfo();
    if (m_keepingPage)
        restoreKeptPage();
    else
        onSetBtnState(0, 0, 0);
    FancyMessageBox::showMessage(tr("No logs") + QLatin1Char(',') + CGlobalLogic::parseError(end.result));
}

void CLogInfoDevice::restoreKeptPage()
{
    for (const QList<QStandardItem *> &row : std::as_const(m_keptRows))
        m_searchedLogInfoModel->appendRow(row);
    // appendRow has given the items back to the model, so the list is emptied without deleting
    // them.
    m_keptRows.clear();
    m_keepingPage = false;
    _bPreviousState = m_keptPreviousState;
    _bNextState = m_keptNextState;
    // The form may have changed while the request ran, so the restored states pass through the
    // rule instead of going straight to the buttons.
    applySameQueryRule(_dateTimeEditBeginTime->dateTime(), _dateTimeEditEndTime->dateTime(),
                       TypeComboBox->currentIndex(), DeviceNameComboBox->currentIndex());
}

// Deletes the kept rows, which no model owns at this point. With nothing kept it has no effect, so
// a request can call it first without a test.
void CLogInfoDevice::dropKeptPage()
{
    for (const QList<QStandardItem *> &row : std::as_const(m_keptRows))
        qDeleteAll(row);
    m_keptRows.clear();
    m_keepingPage = false;
}

void CLogInfoDevice::onDeviceLogInfoSearch(Kestrin_LogInfo log, int count)
{
    // Only the answer of the request waiting (the gateway hands on no other
    // request's rows; a page that asked nothing takes none).
    if (!m_query)
        return;
    // A count of 0 reports an empty answer, not a row. m_query stays set here, because the request
    // itself is finished in onQueryEnded.
    if (count == 0) {
        FancyMessageBox::showMessage(tr("No logs"));
        return;
    }
    // Numbering starts again on each page, since the table is emptied before a query goes out:
    // with 0 rows present the entry gets number 1, with 14 rows it gets 15.
    const int row = m_searchedLogInfoModel->rowCount();
    const DeviceLogTexts texts = deviceLogText(log.subType, log.DescrType, LocalText::readField(log.DescrInfo));
    LogForm::appendRow(m_searchedLogInfoModel,
                       {QStringLiteral("%1").arg(row + 1), LogForm::timeText(log.time),
                        LocalText::readField(log.UserName), texts.type, texts.remark});
}

// Stores the reported states besides setting the buttons, so that applySameQueryRule can turn the
// buttons off for a changed form and on again later.
void CLogInfoDevice::onSetBtnState(long, int previous, int next)
{
    _bPreviousState = previous != 0;
    _bNextState = next != 0;
    btnPrevious->setEnabled(_bPreviousState);
    btnNext->setEnabled(_bNextState);
}

// A button is enabled if the form equals the last query and a page exists in that direction. After
// a search with type 2, choosing type 3 turns both buttons off, and going back to 2 restores the
// stored states. The calling slots pass the changed value from their signal and read the others
// from the form.
void CLogInfoDevice::applySameQueryRule(const QDateTime &begin, const QDateTime &end, int type, int device)
{
    const bool same = begin == _beginTime && end == _endTime && type == nLastType && device == nLastDeviceType;
    btnPrevious->setEnabled(same && _bPreviousState);
    btnNext->setEnabled(same && _bNextState);
}

void CLogInfoDevice::onCurrenIndexType(int index)
{
    applySameQueryRule(_dateTimeEditBeginTime->dateTime(), _dateTimeEditEndTime->dateTime(), index,
                       DeviceNameComboBox->currentIndex());
}

void CLogInfoDevice::onDateTimeChangedBegin(const QDateTime &dateTime)
{
    applySameQueryRule(dateTime, _dateTimeEditEndTime->dateTime(), TypeComboBox->currentIndex(),
                       DeviceNameComboBox->currentIndex());
}

void CLogInfoDevice::onDateTimeChangedEnd(const QDateTime &dateTime)
{
    applySameQueryRule(_dateTimeEditBeginTime->dateTime(), dateTime, TypeComboBox->currentIndex(),
                       DeviceNameComboBox->currentIndex());
}

void CLogInfoDevice::onCurrenIndexDeviceName(int index)
{
    applySameQueryRule(_dateTimeEditBeginTime->dateTime(), _dateTimeEditEndTime->dateTime(),
                       TypeComboBox->currentIndex(), index);
    // While the log page refills the list, the items pass through here
    // before they carry their ids; the refill's end settles the selection.
    if (!m_bNeedUpdateCurDevID)
        return;
    m_lCurDeviceID = itemDeviceId(DeviceNameComboBox, index);
    if (isVisible() && DeviceNameComboBox->count() > 0)
        onGetDevLogFunction();
}

void CLogInfoDevice::onGetDevLogFunction()
{
    m_lCurDeviceID = itemDeviceId(DeviceNameComboBox, DeviceNameComboBox->currentIndex());
    if (m_lCurDeviceID < 1)
        return;
    // Hidden until the answer comes, so that the button earned by the device chosen before is not
    // offered for this one.
    _btnSetLog->hide();
    // The device's capability record decides whether "Set" is offered; a
    // newer read replaces one on its way (its late answer is let go).
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    if (m_devFunc)
        gateway->requests()->end(std::exchange(m_devFunc, 0));
    const long device = m_lCurDeviceID;
    // The handler needs the request number, which is known only once readDeviceRecord has returned
    // it, so the two share it through a pointer. The comparison lets just the current read reset
    // m_devFunc: if read 5 was replaced by read 6, a late end of 5 leaves the 6 in place.
    auto number = std::make_shared<quint64>(0);
    *number = gateway->readDeviceRecord(
        {CGatewayRequests::Capabilities, device, kConfigChannel}, kConfigChannel, kConfigSystemFunction,
        kCapabilitySize, this, [this, device, number](const CRequestEnd &end, const QByteArray &record) {
            if (m_devFunc == *number)
                m_devFunc = 0;
            capabilitiesRead(device, end, record);
        });
    m_devFunc = *number;
}

void CLogInfoDevice::capabilitiesRead(long device, const CRequestEnd &end, const QByteArray &record)
{
    // A device no longer chosen: nothing shows for it.
    if (device != m_lCurDeviceID)
        return;
    // The size is tested before at() reads the flag, because its index must lie inside the record.
    // A record of another size counts as a failed read and is reported with result 0.
    if (end.taken() && record.size() == kCapabilitySize) {
        _btnSetLog->setVisible(record.at(kLogStorageFlagOffset) != 0);
        return;
    }
    _btnSetLog->hide();
    storageReadFailed(end.taken() ? 0 : end.result);
}

// Updates of other configuration types arrive by the same signal, so the type is tested before
// takeRead can touch the pending read.
void CLogInfoDevice::onDeviceConfigUpdate(long, int, int type, const char *data, int size, int result)
{
    if (!isVisible() || type != DeviceConfig_LOG_STORAGE)
        return;
    // Only the answer into the buffer asked with last: an older read's late
    // answer is let go.
    CAnswerWait::Request asked;
    QByteArray answer;
    if (!m_storageRead->takeRead(data, &asked, &answer))
        return;
    // Asked of a device no longer shown: nothing opens for it.
    if (asked.device != m_lCurDeviceID)
        return;
    // The bytes are cast to Kestrin_LogStorage below, so the reported size and the copied bytes
    // must both match the structure exactly. A result of 0 or less is passed on as it is; a wrong
    // size is reported as 0.
    if (result <= 0 || size != int(sizeof(Kestrin_LogStorage)) || answer.size() != size) {
        storageReadFailed(result <= 0 ? result : 0);
        return;
    }
    // The pointer leads into answer, a local of this method, so it must not be relied on after the
    // return.
    _logStorage->initLogStorageSet(asked.device, reinterpret_cast<const Kestrin_LogStorage *>(answer.constData()));
    _logStorage->setWindowModality(Qt::ApplicationModal);
    _logStorage->show();
    _logStorage->raise();
}

// Brackets a refill of the device list: phase 0 before it, any other phase after it. In between,
// m_lCurDeviceID is left alone, so the chosen device can be found again by its id. If device 7
// moved from index 2 to index 4, findData gives 4 and the selection follows it.
void CLogInfoDevice::onUpdateDevicesInfo(int phase)
{
    if (phase == 0) {
        m_bNeedUpdateCurDevID = false;
        return;
    }
    // Has to be set before setCurrentIndex, whose signal would otherwise be ignored by
    // onCurrenIndexDeviceName and leave the old id in place.
    m_bNeedUpdateCurDevID = true;
    const int found = DeviceNameComboBox->findData(int(m_lCurDeviceID), Qt::UserRole);
    if (found >= 0) {
        DeviceNameComboBox->setCurrentIndex(found);
    } else {
        // The device is gone, so the first one is selected, or none if the list is empty. The rows
        // shown belonged to the old device and are cleared.
        DeviceNameComboBox->setCurrentIndex(DeviceNameComboBox->count() > 0 ? 0 : -1);
        onClearLogInfo();
    }
    if (isVisible())
        onGetDevLogFunction();
}

void CLogInfoDevice::onClearDevLog()
{
    if (CMessageBox::question(nullptr, tr("Prompt"), tr("Do you want to clear the device log?"), tr("Yes"), tr("No"),
                              QString(), 0, -1) != kYes)
        return;
    onClearLogInfo();
    if (DeviceNameComboBox->count() == 0) {
        FancyMessageBox::showMessage(tr("There is no device!"));
        return;
    }
    // The gateway tells every end of it.
    CGlobalLogic::Instance()->clearDevLog(itemDeviceId(DeviceNameComboBox, DeviceNameComboBox->currentIndex()),
                                          DeviceNameComboBox->currentText());
}

// Shares the width in sixths: two for the time, one each for user and type, two for the remark
// less a margin. With scale 1 and a width of 1000, a is 960 and the columns get 320, 160, 160 and
// 280. The remaining 80 are left for the fixed number column and some slack.
void CLogInfoDevice::resizeEvent(QResizeEvent *)
{
    const double s = CMainIni::GetGuiScale();
    const int a = int(logInfoTableView->width() - 40 * s);
    logInfoTableView->setColumnWidth(Column_Time, a * 2 / 6);
    logInfoTableView->setColumnWidth(Column_UserName, a / 6);
    logInfoTableView->setColumnWidth(Column_Type, a / 6);
    logInfoTableView->setColumnWidth(Column_Remark, int(a * 2 / 6 - 40 * s));
}

// ===========================================================================
// Log storage
// ===========================================================================
void CLogInfoDevice::onGetDevLogConfig()
{
    if (m_lCurDeviceID <= 0)
        return;
    // A newer press replaces a read still on its way.
    m_storageRead->forgetReads();
    const long device = m_lCurDeviceID;
    const CAnswerWait::Request request{device, kConfigChannel, DeviceConfig_LOG_STORAGE,
                                       int(sizeof(Kestrin_LogStorage)), false};
    // A value above 0 means only that the request is on its way: the answer comes to
    // onDeviceConfigUpdate, or the wait expires. 0 or less is a failure at once, with no answer to
    // wait for.
    const int sent = m_storageRead->read(request, nullptr, [device](char *buffer) {
        return CGlobalLogic::Instance()->getDeviceConfig(device, kConfigChannel, DeviceConfig_LOG_STORAGE, buffer,
                                                         int(sizeof(Kestrin_LogStorage)), kNoAlarmType);
    });
    if (sent <= 0)
        storageReadFailed(sent);
}

// Reports failed capability reads as well as storage reads. A hidden page stays silent, so no
// message appears over another page.
void CLogInfoDevice::storageReadFailed(int result)
{
    if (!isVisible())
        return;
    // The text is looked up in the CConfigPageBase context because tr() would search under this
    // class's own name.
    FancyMessageBox::showMessage(QCoreApplication::translate("CConfigPageBase", "Get Config") + QLatin1Char(' ')
                                 + CGlobalLogic::parseError(result));
}

void CLogInfoDevice::onDeviceConfigSaved(long, int, int type, int result)
{
    if (!isVisible() || type != DeviceConfig_LOG_STORAGE)
        return;
    if (result > 0)
        FancyMessageBox::showMessage(tr("Save Success !"));
    else
        FancyMessageBox::showMessage(QStringLiteral("%1 nRet=%2").arg(tr("Save Fail")).arg(result));
}

// ===========================================================================
// Export
// ===========================================================================
void CLogInfoDevice::LogExportCallback(Kestrin_LogInfo *log, int count, void *user)
{
    // user is the key from DeviceLogExport::add and not a page pointer, so this needs no living
    // page.
    DeviceLogExport::callback(log, count, user);
}

void CLogInfoDevice::onExportDeiceLogInfo()
{
    // The name is exact to the second: at 14:07:09 it ends in "-14-07-09.csv". Two exports started
    // within one second therefore share a path, and releaseFile is called on it before the file is
    // opened.
    logFileName = QStringLiteral("Device_Log_%1.csv")
                      .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss")));
    logFilePathName = CMainIni::GetLogExportPath() + QLatin1Char('/') + logFileName;
    DeviceLogExport::releaseFile(logFilePathName);
    const long deviceId = itemDeviceId(DeviceNameComboBox, DeviceNameComboBox->currentIndex());
    const std::shared_ptr<DeviceLogExport::Job> job = DeviceLogExport::makeJob(deviceId, CGlobalLogic::Instance());
    if (!job->writer.open(logFilePathName, CLogCsvWriter::deviceLogHeader())) {
        FancyMessageBox::showMessage(tr("Device log info export failed: %1").arg(job->writer.errorString()));
        return;
    }

    const QDateTime begin = _dateTimeEditBeginTime->dateTime();
    const QDateTime end = _dateTimeEditEndTime->dateTime();
    if (begin >= end) {
        job->writer.close(); // the header-only file stays
        FancyMessageBox::showMessage(tr("Begin time more than end time"));
        return;
    }
    _beginTime = begin;
    _endTime = end;
    nLastType = TypeComboBox->currentIndex();
    nLastDeviceType = DeviceNameComboBox->currentIndex();
    if (DeviceNameComboBox->count() == 0) {
        job->writer.close();
        FancyMessageBox::showMessage(tr("There is no device!"));
        return;
    }
    m_lCurDeviceID = deviceId;

    // The job is registered before the request goes out, so its key is valid when the first
    // records reach LogExportCallback.
    void *key = DeviceLogExport::add(job);
    // The file is dealt with whatever becomes of the page; the notice only
    // while it is there.
    CGlobalLogic::Instance()->exportDeviceLogInfo(
        deviceId, DeviceNameComboBox->currentText(), kLogChannel, nLastType, begin, end, &LogExportCallback, key,
        nullptr, [page = QPointer<CLogInfoDevice>(this), job, key](const CRequestEnd &ended) {
            if (ended.fate == CRequestEnd::RefusedAtOnce)
                DeviceLogExport::remove(key); // no report will ever come for it
            // Runs before the page is tested, since the file must be finished or discarded even if
            // the page was destroyed during the export. The handler's own shared pointer keeps the
            // job alive until then.
            const QString failure = exportEnded(job, ended);
            if (!page)
                return;
            if (!failure.isEmpty())
                FancyMessageBox::showMessage(tr("Device log info export failed: %1").arg(failure));
            else if (ended.result == DeviceLogExport::kResultNoLogs)
                FancyMessageBox::showMessage(tr("No logs"));
            else
                FancyMessageBox::showMessage(tr("Device log info export success"));
        });
}

// Settles the job and returns the failure text, empty for a complete export. A failed request is
// named ahead of a writer error. An answer without logs is no failure here; the caller recognises
// it by its result.
QString CLogInfoDevice::exportEnded(const std::shared_ptr<DeviceLogExport::Job> &job, const CRequestEnd &end)
{
    // A file that is not the whole export does not stay to look like one.
    QString failure;
    if (!end.taken())
        failure = CGlobalLogic::parseError(end.result);
    else
        failure = job->writer.errorString();
    if (failure.isEmpty())
        job->over = true;
    else
        DeviceLogExport::discard(job);
    return failure;
}
