/*
 * Looks up entries of a camera's white or black list and shows them as table rows. Pressing Seek
 * packs a plate or date condition into the first entry of a list record and sends it through
 * m_seek, which keeps the buffer while the answer is pending. The answer arrives as a signal
 * shared with imports and exports, so onUpdateSeekAnswer first sorts out whether it belongs to
 * this page's seek, then copies the record, tells the outcome and fills the table through rowsOf.
 * initData has to name the device and channel before the first seek.
 */
#include "clprblacklistopertionwidget.h"

#include "clprblackwhitelistimportorexportwidget.h"
#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "records/lprlists.h"
#include "shell/fancymessagebox.h"

#include <QDate>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <cstring>
#include <memory>

#include "ui_clprblacklistopertionwidget.h"

namespace {

// Size of one whole list record: the seek asks for this many bytes, and an answer of another size
// is told as failed.
constexpr int kListBytes = int(sizeof(tagKestrin_LprBlackWhiteListAll));
constexpr int kFirstColumnsPx = 100;
const char *const kDateFormat = "yyyy-MM-dd";
// The values are the positions of the items added to comboBoxSeekMode, so both have to change
// together.
enum SeekMode { SeekByPlate = 0, SeekByDate = 1 };

} // namespace

CLPRBlackListOpertionWidget::CLPRBlackListOpertionWidget(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::CLPRBlackListOpertionWidget>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("CLPRBlackListOpertionWidget"));

    m_listShowModel = new QStandardItemModel(this);
    m_listShowModel->setHorizontalHeaderLabels({tr("Plate"), tr("Begin Time"), tr("End Time")});
    QTableView *table = ui->tableViewShow;
    table->setModel(m_listShowModel);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Widths come after setModel: before that the header has no sections to resize.
    table->setColumnWidth(0, kFirstColumnsPx);
    table->setColumnWidth(1, kFirstColumnsPx);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    table->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));

    // The style sheet dresses the pages' buttons by this name.
    for (QToolButton *b : {ui->toolButtonSeek, ui->toolButtonAdd, ui->toolButtonDelete, ui->toolButtonUpdate})
        b->setObjectName(QStringLiteral("CommonToolButton"));

    ui->comboBoxBlackWhiteList->addItems({tr("White List"), tr("Black List")});
    ui->comboBoxSeekMode->addItems({tr("Plate"), tr("Date")});
    // Adding items to an empty combo box selects the first one. Going back to -1 makes the
    // setCurrentIndex calls at the end real changes; without it they would send no signal and
    // onStateChangedSeekMode would not run.
    ui->comboBoxBlackWhiteList->setCurrentIndex(-1);
    ui->comboBoxSeekMode->setCurrentIndex(-1);

    ui->dateEditBegin->setDate(QDate::currentDate());
    ui->dateEditEnd->setDate(QDate::currentDate().addDays(1));

    connect(ui->comboBoxBlackWhiteList, &QComboBox::currentIndexChanged, this,
            &CLPRBlackListOpertionWidget::onStateChangedBlackWhiteList);
    connect(ui->comboBoxSeekMode, &QComboBox::currentIndexChanged, this,
            &CLPRBlackListOpertionWidget::onStateChangedSeekMode);
    connect(ui->toolButtonSeek, &QToolButton::clicked, this, &CLPRBlackListOpertionWidget::onBtnSeek);
    connect(ui->toolButtonAdd, &QToolButton::clicked, this, &CLPRBlackListOpertionWidget::onBtnAdd);
    connect(ui->toolButtonUpdate, &QToolButton::clicked, this, &CLPRBlackListOpertionWidget::onBtnUpdate);
    connect(ui->toolButtonDelete, &QToolButton::clicked, this, &CLPRBlackListOpertionWidget::onBtnDelete);
    connect(CGlobalLogic::Instance(), &CGlobalLogic::updateGetDeviceConfigByFunction_LPRBlackWhiteImportExportConfig,
            this, &CLPRBlackListOpertionWidget::onUpdateSeekAnswer);

    m_seek = new CAnswerWait(this);
    connect(m_seek, &CAnswerWait::expired, this, [](const CAnswerWait::Request &r) {
        FancyMessageBox::showMessage(
            CLPRBlackWhiteListImportOrExportWidget::answerNotice(r.type, CAnswerWait::kTimeoutResult));
    });

    // Runs the mode switch: the page opens in plate mode on the white list.
    ui->comboBoxBlackWhiteList->setCurrentIndex(0);
    ui->comboBoxSeekMode->setCurrentIndex(SeekByPlate);
}

// Defaulted here, where the Ui class is complete: unique_ptr needs the full type to delete it, and
// the header has just a forward declaration.
CLPRBlackListOpertionWidget::~CLPRBlackListOpertionWidget() = default;

void CLPRBlackListOpertionWidget::initData(long lDeviceID, int nChannel)
{
    _lDeviceID = lDeviceID;
    _nChannelNo = nChannel;
}

void CLPRBlackListOpertionWidget::onStateChangedBlackWhiteList(int) {}

// Swaps the plate box and the two date boxes in the same row of the form's logic; index -1
// (nothing selected) matches neither branch and changes nothing.
void CLPRBlackListOpertionWidget::onStateChangedSeekMode(int index)
{
    if (index == SeekByPlate) {
        ui->dateEditBegin->hide();
        ui->dateEditEnd->hide();
        ui->lineEditPlate->show();
        ui->labelPlate->setText(tr("Plate"));
    } else if (index == SeekByDate) {
        ui->dateEditBegin->show();
        ui->dateEditEnd->show();
        ui->lineEditPlate->hide();
        ui->labelPlate->setText(tr("Date"));
    }
}

void CLPRBlackListOpertionWidget::onBtnSeek()
{
    // Zeroed, so the fields of the mode not chosen go out empty.
    tagKestrin_LprBlackWhiteList condition{};
    if (ui->comboBoxSeekMode->currentIndex() != SeekByPlate) {
        LocalText::writeField(condition.pStartTime, ui->dateEditBegin->date().toString(QLatin1String(kDateFormat)));
        LocalText::writeField(condition.pEndTime, ui->dateEditEnd->date().toString(QLatin1String(kDateFormat)));
    } else {
        const QString plate = ui->lineEditPlate->text();
        if (plate.isEmpty()) {
            FancyMessageBox::showMessage(tr("Empty Plate Code"));
            return;
        }
        // At most 19 bytes and the terminator, never half a character.
        LocalText::writeField(condition.pPlateCode, plate);
    }
    // Cleared after the plate check, so a press with no plate keeps the earlier result on screen.
    m_listShowModel->removeRows(0, m_listShowModel->rowCount());

    // An earlier seek may still be answered into its record: it is freed
    // behind its answer, and this seek gets a record of its own.
    m_seek->forgetReads();
    auto asked = std::make_unique<tagKestrin_LprBlackWhiteListAll>();
    asked->stblackWhiteList[0] = condition;
    // No selection (-1) counts as 0, the "White List" item.
    const int list = std::max(0, ui->comboBoxBlackWhiteList->currentIndex());
    // The request's type is the list sub-type its answer names.
    const CAnswerWait::Request request{_lDeviceID, _nChannelNo, kestrinLprListSubType(list, KESTRIN_LPR_LIST_OPT_SEEK),
                                       kListBytes, false};
    // The call has to use the `buffer` it is handed: `asked` is freed when this method returns,
    // while the answer may still be to come.
    const int sent = m_seek->read(request, asked.get(), [&request](char *buffer) {
        return CGlobalLogic::Instance()->getDeviceConfigByFunction(request.device, request.channel,
                                                                   DeviceConfigByFunction_LPRBlackWhiteList, buffer,
                                                                   request.type, kKestrinLprListEntries, nullptr);
    });
    // Refused at once: no answer follows.
    if (sent <= 0)
        FancyMessageBox::showMessage(CLPRBlackWhiteListImportOrExportWidget::answerNotice(request.type, sent));
}

// A negative count means the whole record. Other counts are capped at the array size, so a count
// of 5 looks at entries 0 to 4 at most and a too large one does not read past the end.
QList<CLPRBlackListOpertionWidget::Row> CLPRBlackListOpertionWidget::rowsOf(const tagKestrin_LprBlackWhiteListAll &list,
                                                                            int count)
{
    QList<Row> rows;
    const int n = count < 0 ? kKestrinLprListEntries : std::min(count, kKestrinLprListEntries);
    for (int i = 0; i < n; ++i) {
        const tagKestrin_LprBlackWhiteList &e = list.stblackWhiteList[i];
        const QString plate = LocalText::readField(e.pPlateCode);
        // The first empty plate ends the list even if filled entries follow: with plates in
        // entries 0, 1 and 3 the result has two rows.
        if (plate.isEmpty())
            break;
        rows.append({plate, LocalText::readField(e.pStartTime), LocalText::readField(e.pEndTime)});
    }
    return rows;
}

void CLPRBlackListOpertionWidget::onUpdateSeekAnswer(long lDeviceID, int nSubType, int, int nResult)
{
    // List answers of other requests (imports, exports, other pages' seeks)
    // name another sub-type or device.  An answer names no buffer: one of an
    // older seek that ended is let go.
    CAnswerWait::Request asked;
    // The signal carries no channel, so the page's own is used for the match.
    if (!m_seek->ownReadAnswer(lDeviceID, _nChannelNo, nSubType, nResult, &asked))
        return;
    if (nResult <= 0) {
        FancyMessageBox::showMessage(CLPRBlackWhiteListImportOrExportWidget::answerNotice(asked.type, nResult));
        return;
    }
    char *buffer = nullptr;
    // The newest seek decides: if it asked another device or list, this answer does not fill the
    // table.
    if (!m_seek->latestRead(&buffer, &asked) || lDeviceID != asked.device || nSubType != asked.type)
        return;
    QByteArray answer;
    // Not this seek's answer yet (another page's seek of the same list): it
    // goes on waiting for its own.
    if (!m_seek->takeRead(buffer, &asked, &answer))
        return;
    // The seek tells its own outcome; an answer that comes after its time
    // limit finds no seek waiting and tells nothing.
    const bool good = nResult > 0 && answer.size() == kListBytes;
    // A positive result with a record of the wrong size is told as failed: with nResult 1 and a
    // short answer, min(1, 0) gives 0.
    FancyMessageBox::showMessage(
        CLPRBlackWhiteListImportOrExportWidget::answerNotice(asked.type, good ? nResult : std::min(nResult, 0)));
    if (!good)
        return;
    const auto list = std::make_unique<tagKestrin_LprBlackWhiteListAll>();
    // The sizes were compared above, so the copy stays inside the answer.
    std::memcpy(list.get(), answer.constData(), sizeof(tagKestrin_LprBlackWhiteListAll));
    for (const Row &row : rowsOf(*list))
        m_listShowModel->appendRow({new QStandardItem(row.plate), new QStandardItem(row.begin), new QStandardItem(row.end)});
}

void CLPRBlackListOpertionWidget::onBtnAdd() {}
void CLPRBlackListOpertionWidget::onBtnDelete() {}
void CLPRBlackListOpertionWidget::onBtnUpdate() {}
