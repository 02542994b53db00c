/*
 * Shows the client log page by page and exports it. A search clears the table and asks the log
 * manager for one page; the rows arrive one by one in onQueryLogInfoResult(), and
 * ongetQueryLogInfoNumResult() ends the page and sets the buttons again. m_bQuerying spans that
 * time and blocks a second query. The CSV export is separate: it hands the form's selection to
 * CClientLogExport, which reads the database itself, so it covers all matching entries and not
 * just the page on screen. onExportClientLogInfo() writes the visible rows to a text file instead.
 */
#include "cloginfoclient.h"

#include "clientlogexport.h"
#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "logform.h"
#include "shell/fancymessagebox.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <array>

using LogForm::scaled;

namespace {

constexpr int kLogTypeOperation = 0;
constexpr int kMoreRowsCount = CLogInfoClient::kPageRows + 1; // the table goes on after the page
constexpr int kNoReserved = -1;

// The operation kinds by value: the Type column text, and whether the kind
// can be picked as a filter.
struct OperationKind {
    const char *text;
    bool filter;
};
// The position in the array is the subType stored in the log, so entries must keep their place and
// new ones go at the end. A kind without text still needs its slot: without the two empty ones
// after "Logout", value 5 would no longer read "Start Preview".
constexpr std::array<OperationKind, 27> kOperationKinds{{
    {QT_TRANSLATE_NOOP("CLogInfoClient", "All"), true},
    {QT_TRANSLATE_NOOP("CLogInfoClient", "Login"), true},
    {QT_TRANSLATE_NOOP("CLogInfoClient", "Logout"), true},
    {nullptr, false}, // connect device succeeded
    {nullptr, false}, // connect device failed
    {QT_TRANSLATE_NOOP("CLogInfoClient", "Start Preview"), true},
    {QT_TRANSLATE_NOOP("CLogInfoClient", "Stop Preview"), true},
    {QT_TRANSLATE_NOOP("CLogInfoClient", "Start Record"), true},
    {QT_TRANSLATE_NOOP("CLogInfoClient", "Stop Record"), true},
    {QT_TRANSLATE_NOOP("CLogInfoClient", "Start Playback"), true},
    {QT_TRANSLATE_NOOP("CLogInfoClient", "Stop Playback"), true},
    {QT_TRANSLATE_NOOP("CLogInfoClient", "Download Record"), true},
    {QT_TRANSLATE_NOOP("CLogInfoClient", "Open Sound"), true},
    {QT_TRANSLATE_NOOP("CLogInfoClient", "Close Sound"), true},
    {QT_TRANSLATE_NOOP("CLogInfoClient", "Start Talk"), true},
    {QT_TRANSLATE_NOOP("CLogInfoClient", "Stop Talk"), true},
    {QT_TRANSLATE_NOOP("CLogInfoClient", "PTZ Control"), true},
    {QT_TRANSLATE_NOOP("CLogInfoClient", "Change Video Color"), true},
    {QT_TRANSLATE_NOOP("CLogInfoClient", "Save View"), true},
    {QT_TRANSLATE_NOOP("CLogInfoClient", "Remove View"), true},
    {QT_TRANSLATE_NOOP("CLogInfoClient", "Call View"), true},
    {QT_TRANSLATE_NOOP("CLogInfoClient", "Save Tour Node"), false},
    {QT_TRANSLATE_NOOP("CLogInfoClient", "Remove Tour Node"), false},
    {QT_TRANSLATE_NOOP("CLogInfoClient", "Call Tour"), false},
    {nullptr, false}, // download started
    {nullptr, false}, // download stopped
    {nullptr, false}, // device address changed
}};
constexpr int kAllKinds = 0;

} // namespace

CLogInfoClient::CLogInfoClient(QWidget *parent) : QWidget(parent)
{
    // Comes first because the connections below need the widgets to exist.
    buildForm();

    connect(TypeComboBox, &QComboBox::currentIndexChanged, this, &CLogInfoClient::onChangeTypeItem);
    connect(SubTypeComboBox, &QComboBox::currentIndexChanged, this, &CLogInfoClient::onChangeSubTypeItem);
    connect(_dateTimeEditBeginTime, &QDateTimeEdit::dateTimeChanged, this, &CLogInfoClient::onBeginDateTimeChanged);
    connect(_dateTimeEditEndTime, &QDateTimeEdit::dateTimeChanged, this, &CLogInfoClient::onEndDateTimeChanged);
    connect(SearchLogInfoButton, &QToolButton::clicked, this, &CLogInfoClient::onSearchLogInfo);
    connect(btnPrevious, &QToolButton::clicked, this, &CLogInfoClient::onSearchPreviousLogInfo);
    connect(btnNext, &QToolButton::clicked, this, &CLogInfoClient::onSearchNextLogInfo);
    connect(_btnExport, &QToolButton::clicked, this, &CLogInfoClient::onBtnBackup);
    connect(btnBackup, &QToolButton::clicked, this, &CLogInfoClient::onBtnBackup);
    m_export = new CClientLogExport(this);
    connect(m_export, &CClientLogExport::progress, this, &CLogInfoClient::onBackupProgress);
    connect(m_export, &CClientLogExport::finished, this, &CLogInfoClient::onBackupFinish);
    CSqlLogManager *logs = CSqlLogManager::Instance();
    connect(logs, &CSqlLogManager::queryLogInfoResult, this, &CLogInfoClient::onQueryLogInfoResult);
    connect(logs, &CSqlLogManager::getQueryLogInfoNumResult, this, &CLogInfoClient::ongetQueryLogInfoNumResult);

    // Selecting the one log type fills the operation kinds.
    TypeComboBox->addItem(tr("Operation Log"));
    // The connection to onChangeTypeItem() has to be in place before the item is added: the first
    // item of an empty combo box becomes current at once, and that signal fills SubTypeComboBox.
    TypeComboBox->setCurrentIndex(kLogTypeOperation);
}

void CLogInfoClient::buildForm()
{
    auto *grid = new QGridLayout(this);
    _dateTimeEditBeginTime = LogForm::dateTimeEdit(QTime(0, 0, 0), this);
    _dateTimeEditEndTime = LogForm::dateTimeEdit(QTime(23, 59, 59), this);
    _dateTimeEditEndTime->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    grid->addWidget(new QLabel(tr("BeginTime:"), this), 0, 0);
    grid->addWidget(_dateTimeEditBeginTime, 0, 1, 1, 2);
    grid->addWidget(new QLabel(tr("EndTime:"), this), 0, 3);
    grid->addWidget(_dateTimeEditEndTime, 0, 4);

    TypeComboBox = new QComboBox(this);
    // At least 100 wide, and wide enough for "Operation Log" in the skin's font.
    TypeComboBox->setFixedHeight(scaled(25));
    TypeComboBox->setMinimumWidth(scaled(100));
    TypeComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    SubTypeComboBox = new QComboBox(this);
    SubTypeComboBox->setFixedSize(scaled(120), scaled(25));
    auto *keyWords = new QLabel(tr("KeyWords:"), this);
    // The keyword label and field are created and given their cells, but stay hidden, and no query
    // reads the text.
    keyWords->hide();
    KeyWordsLineEdit = new QLineEdit(this);
    KeyWordsLineEdit->setFixedWidth(scaled(200));
    KeyWordsLineEdit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    KeyWordsLineEdit->setContextMenuPolicy(Qt::NoContextMenu);
    KeyWordsLineEdit->hide();
    SearchLogInfoButton = LogForm::toolButton(tr("Search"), QStringLiteral("CommonToolButton"), this);
    _btnExport = LogForm::toolButton(tr("Export"), QStringLiteral("CommonToolButton"), this);
    grid->addWidget(new QLabel(tr("Type:"), this), 1, 0);
    grid->addWidget(TypeComboBox, 1, 1);
    grid->addWidget(SubTypeComboBox, 1, 2);
    grid->addWidget(keyWords, 1, 3);
    grid->addWidget(KeyWordsLineEdit, 1, 4);
    grid->addWidget(SearchLogInfoButton, 1, 5);
    grid->addWidget(_btnExport, 1, 6);
    // Spans both form rows in the last column and takes the spare width, so the fields keep their
    // sizes when the window grows.
    auto *filler = new QWidget(this);
    filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    grid->addWidget(filler, 0, 7, 2, 1);

    layoutBackup = new QHBoxLayout;
    btnBackup = LogForm::toolButton(tr("Backup"), QStringLiteral("CommonToolButton"), this);
    spacer2 = new QWidget(this);
    spacer2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layoutBackup->addWidget(btnBackup);
    layoutBackup->addWidget(spacer2);
    m_exportStatus = new QLabel(this);
    m_exportStatus->setObjectName(QStringLiteral("ExportStatusLabel"));
    layoutBackup->addWidget(m_exportStatus);
    // Needs btnBackup and spacer2, so it cannot move further up.
    hideBackup();
    grid->addLayout(layoutBackup, 2, 0, 1, 7);

    logInfoTableView = new QTableView(this);
    // The seven columns, their headings and the values in onQueryLogInfoResult() share one order;
    // onExportClientLogInfo() relies on it as well.
    m_searchedLogInfoModel = new QStandardItemModel(0, 7, this);
    LogForm::setUpTable(logInfoTableView, m_searchedLogInfoModel,
                        {tr("No."), tr("Time"), tr("User Name"), tr("Type"), tr("Device"), tr("Channel"),
                         tr("Remark")},
                        {scaled(40), 150, 100, 150, 150, 150, 100});
    grid->addWidget(logInfoTableView, 3, 0, 1, 8);
    grid->addLayout(LogForm::pageButtons(tr("Previous Page"), tr("Next Page"), btnPrevious, btnNext, this), 4, 0, 1,
                    8);
}

// Gives an empty text for 0, for values outside the table and for kinds without text: 1 gives
// "Login", 3 and 27 give nothing. The filter flag plays no part, so 21 still reads "Save Tour
// Node" in a row although it cannot be picked.
QString CLogInfoClient::operationText(int subType)
{
    if (subType <= kAllKinds || subType >= int(kOperationKinds.size()) || !kOperationKinds[size_t(subType)].text)
        return {};
    return tr(kOperationKinds[size_t(subType)].text);
}

// Looks for English keywords anywhere in the stored text, case-sensitively, and the first match
// wins: a text with both "Main" and "Sub" counts as main stream. Text without a keyword is
// returned unchanged.
QString CLogInfoClient::remarkText(const QString &descr)
{
    // arg() with two strings fills both places in one pass, so a "%" sequence in a translation is
    // not taken for a place marker.
    const QString pattern = QStringLiteral("%1%2");
    if (descr.contains(QLatin1String("Main")))
        return pattern.arg(tr("Stream Type:"), tr("Main Stream"));
    if (descr.contains(QLatin1String("Sub")))
        return pattern.arg(tr("Stream Type:"), tr("Sub Stream"));
    if (descr.contains(QLatin1String("Local Playback")))
        return tr("Local Playback");
    if (descr.contains(QLatin1String("Device Playback")))
        return tr("Device Playback");
    return descr;
}

void CLogInfoClient::hideBackup()
{
    btnBackup->hide();
    spacer2->hide();
}

void CLogInfoClient::onChangeTypeItem(int index)
{
    hideBackup();
    // Clearing and refilling changes the current index, so onChangeSubTypeItem() runs during this
    // method; it only hides the backup button, which does no harm here.
    SubTypeComboBox->clear();
    if (index != kLogTypeOperation)
        return;
    // The value is stored as item data because the list skips kinds: "Start Preview" is the fourth
    // entry, index 3, but its value is 5. Queries must therefore read currentData() and not
    // currentIndex().
    for (int value = 0; value < int(kOperationKinds.size()); ++value)
        if (kOperationKinds[size_t(value)].filter)
            SubTypeComboBox->addItem(tr(kOperationKinds[size_t(value)].text), value);
}

void CLogInfoClient::onChangeSubTypeItem(int)
{
    hideBackup();
}

void CLogInfoClient::onBeginDateTimeChanged(const QDateTime &)
{
    hideBackup();
}

void CLogInfoClient::onEndDateTimeChanged(const QDateTime &)
{
    hideBackup();
}

void CLogInfoClient::onSearchLogInfo()
{
    if (m_bQuerying)
        return;
    // Equal times are refused too, so a range must have some length.
    if (_dateTimeEditBeginTime->dateTime() >= _dateTimeEditEndTime->dateTime()) {
        FancyMessageBox::showMessage(tr("Begin time more than end time"));
        return;
    }
    runQuery(CSqlLogManager::kSearchFirst);
}

void CLogInfoClient::onSearchPreviousLogInfo()
{
    if (!m_bQuerying)
        runQuery(CSqlLogManager::kSearchPrevious);
}

void CLogInfoClient::onSearchNextLogInfo()
{
    if (!m_bQuerying)
        runQuery(CSqlLogManager::kSearchNext);
}

void CLogInfoClient::runQuery(int direction)
{
    // Rows are numbered from the model's row count, so the old page has to go first for the
    // numbers to start at 1.
    onClearLogInfo();
    Kestrin_UserInfo user{};
    CGlobalLogic::Instance()->getCurrentUser(&user);
    // Kept for the whole page: onQueryLogInfoResult() puts this name in rows that carry none.
    m_currentUser = LocalText::readField(user.name);
    // Off until the end of the page: the rows may still be on their way.
    m_bQuerying = true;
    for (QToolButton *b : {SearchLogInfoButton, btnPrevious, btnNext, _btnExport})
        b->setEnabled(false);
    CSqlLogManager::Instance()->queryLogInfo(kPageRows, _dateTimeEditBeginTime->dateTime(),
                                             _dateTimeEditEndTime->dateTime(), TypeComboBox->currentIndex(),
                                             SubTypeComboBox->currentData().toInt(), kNoReserved, direction);
}

// A result of 0 or less is a failure, and its error text then stands in the Device column. The CSV
// export leaves that field empty instead.
QString CLogInfoClient::deviceText(long deviceId) const
{
    Kestrin_DeviceInfo device{};
    const int result = CGlobalLogic::Instance()->getDeviceInfo(deviceId, &device);
    return result > 0 ? LocalText::readField(device.name) : CGlobalLogic::parseError(result);
}

void CLogInfoClient::onQueryLogInfoResult(Kestrin_LogInfo log)
{
    const int row = m_searchedLogInfoModel->rowCount();
    QString user = LocalText::readField(log.UserName);
    if (user.isEmpty())
        user = m_currentUser;
    // A channel of 0 shows as "1". A negative one leaves the cell blank, whereas the CSV export
    // writes "0" for it.
    LogForm::appendRow(m_searchedLogInfoModel,
                       {QString::number(row + 1), LogForm::timeText(log.time), user, operationText(log.subType),
                        log.lDevID > 0 ? deviceText(log.lDevID) : QString(),
                        log.nChannel >= 0 ? QString::number(log.nChannel + 1) : QString(),
                        remarkText(LocalText::readField(log.DescrInfo))});
}

void CLogInfoClient::ongetQueryLogInfoNumResult(int page, int count, int, int)
{
    // Must be cleared before updateExportButton(), which reads it.
    m_bQuerying = false;
    SearchLogInfoButton->setEnabled(true);
    updateExportButton();
    if (count == 0)
        FancyMessageBox::showMessage(tr("No logs"));
    btnPrevious->setEnabled(page > 0);
    // Every matching row can be paged to: Next stays on while the table goes on.
    btnNext->setEnabled(count == kMoreRowsCount);
}

void CLogInfoClient::onClearLogInfo()
{
    LogForm::clearRows(m_searchedLogInfoModel);
}

bool CLogInfoClient::isExporting() const
{
    return m_export->isRunning();
}

// Both buttons lead to onBtnBackup(), so they share one condition: no query under way and no
// export running. It has to be called after each change of either, as in the handlers for the end
// of a page and the start and end of an export.
void CLogInfoClient::updateExportButton()
{
    const bool idle = !m_bQuerying && !m_export->isRunning();
    _btnExport->setEnabled(idle);
    btnBackup->setEnabled(idle);
}

namespace {
// Any index other than the operation log's counts as alarm, including -1 for an empty selection.
// The text is translated and becomes part of the file names.
QString kindText(int logType)
{
    return logType == kLogTypeOperation ? CLogInfoClient::tr("Operation") : CLogInfoClient::tr("Alarm");
}
} // namespace

void CLogInfoClient::onBtnBackup()
{
    if (m_export->isRunning())
        return;
    const int logType = TypeComboBox->currentIndex();
    // Dashes replace the colons in the time, which Windows does not allow in file names. The stamp
    // goes down to the second, for example 2024-03-05-14-07-09.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
    logFileName = QStringLiteral("Client_%1_Log_%2.csv").arg(kindText(logType), stamp);
    logFilePathName = CMainIni::GetLogExportPath() + QLatin1Char('/') + logFileName;

    Kestrin_UserInfo user{};
    CGlobalLogic::Instance()->getCurrentUser(&user);
    CClientLogExport::Query query;
    query.begin = _dateTimeEditBeginTime->dateTime();
    query.end = _dateTimeEditEndTime->dateTime();
    query.logType = logType;
    query.subType = SubTypeComboBox->currentData().toInt();
    // A true result means that the file and its header exist and the worker has started; the rows
    // follow later. Failures after this point arrive through onBackupFinish().
    if (!m_export->start(logFilePathName, query, LocalText::readField(user.name))) {
        FancyMessageBox::showMessage(tr("Client log info export failed: %1").arg(m_export->errorString()));
        return;
    }
    // start() has set the running state by now, so this turns the export buttons off; the zero
    // count then replaces the total left by an earlier export.
    updateExportButton();
    onBackupProgress(0);
}

void CLogInfoClient::onBackupProgress(qint64 rows)
{
    m_exportStatus->setText(tr("Exported %1 entries").arg(rows));
}

void CLogInfoClient::onBackupFinish(bool ok, qint64 rows, const QString &error)
{
    // The exporter drops its thread before it emits finished, so the buttons can come on again
    // here. The last count is shown as well, since progress comes at intervals and may have
    // stopped short of the total.
    updateExportButton();
    onBackupProgress(rows);
    if (ok)
        FancyMessageBox::showMessage(tr("Client log info export success"));
    else
        FancyMessageBox::showMessage(tr("Client log info export failed: %1").arg(error));
}

void CLogInfoClient::onExportClientLogInfo()
{
    const int rows = m_searchedLogInfoModel->rowCount();
    if (rows == 0) {
        FancyMessageBox::showMessage(tr("No logs"));
        return;
    }
    const QString name = tr("Client Log") + QStringLiteral("(") + kindText(TypeComboBox->currentIndex())
                         + QStringLiteral(")-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"))
                         + QStringLiteral(".txt");
    QFile file(CMainIni::GetLogExportPath() + QLatin1Char('/') + name);
    // Append keeps what is there: a second export within the same second has the same name and
    // adds to that file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        FancyMessageBox::showMessage(tr("Can not creat DeviceLog.txt!"));
        return;
    }
    // "No:<cell>\t Time:<cell>\t ... Remark:<cell>\t", the cells taken as they are.
    const QStringList labels{tr("No"), tr("Time"), QStringLiteral("User Name"), tr("Type"),
                             tr("Device"), tr("Channel"), tr("Remark")};
    QByteArray out;
    for (int r = 0; r < rows; ++r) {
        QStringList parts;
        // The label index is also the model column, so the labels must stay in the order of the
        // table's columns.
        for (int c = 0; c < labels.size(); ++c)
            parts << labels.at(c) + QLatin1Char(':') + m_searchedLogInfoModel->index(r, c).data().toString()
                         + QLatin1Char('\t');
        out += LocalText::toLocal8(parts.join(QLatin1Char(' '))) + "\r\n";
    }
    out += "\r\n";
    // The flush is part of the check because write() may only fill QFile's buffer; a full disk
    // might show up no earlier than here.
    if (file.write(out) != out.size() || !file.flush()) {
        FancyMessageBox::showMessage(tr("Can not creat DeviceLog.txt!"));
        return;
    }
    file.close();
    FancyMessageBox::showMessage(tr("Client log info export success"));
}

void CLogInfoClient::resizeEvent(QResizeEvent *)
{
    // Shares out the width in twelfths after taking off 40 scaled pixels. At scale 1 a table 1240
    // wide gives w = 1200: each column from Column_Time to Column_Device gets 200, Channel 100 and
    // Remark 200 - 20 = 180. The No. column is not touched and keeps its width.
    const int w = int(logInfoTableView->width() - 40 * CMainIni::GetGuiScale());
    for (int c = Column_Time; c <= Column_Device; ++c)
        logInfoTableView->setColumnWidth(c, 2 * w / 12);
    logInfoTableView->setColumnWidth(Column_Channel, w / 12);
    logInfoTableView->setColumnWidth(Column_Remark, int(2 * w / 12 - 20 * CMainIni::GetGuiScale()));
}
