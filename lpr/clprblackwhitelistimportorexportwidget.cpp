/*
 * Moves a camera's white and black lists to and from CSV files, and copies ready-made model files
 * from the program folder. The Browse buttons fill the path boxes; Import and Export read them,
 * build a sub-type from list and operation, and pass both to send, which starts the transfer and
 * has m_wait wait for it. The outcome arrives later as a signal, or as an expiry or a settled
 * result from m_wait, and answerNotice turns it into the text shown. A model export involves no
 * camera and tells its result at once.
 */
#include "clprblackwhitelistimportorexportwidget.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/testseam.h"
#include "records/lprlists.h"
#include "shell/fancymessagebox.h"

#include <QFile>
#include <QFileDialog>

#include "ui_clprblackwhitelistimportorexportwidget.h"

namespace {

// Indexed by list number, like kListFiles, so the order has to follow the list numbering. The
// macro just marks the texts for translation; tr() looks them up where they are used, under the
// class name given here.
const char *const kListNames[KESTRIN_LPR_LIST_TYPE_ALL] = {
    QT_TRANSLATE_NOOP("CLPRBlackWhiteListImportOrExportWidget", "White List"),
    QT_TRANSLATE_NOOP("CLPRBlackWhiteListImportOrExportWidget", "Black List"),
};
const char *const kListFiles[KESTRIN_LPR_LIST_TYPE_ALL] = {"/WhiteList.csv", "/BlackList.csv"};
// Indexed by operation number. The spaces at the end of the last two belong to the source text by
// which a translation is found, so a change there loses the translation.
const char *const kOperationWords[KESTRIN_LPR_LIST_OPT_TYPE_ALL] = {
    QT_TRANSLATE_NOOP("CLPRBlackWhiteListImportOrExportWidget", "Add"),
    QT_TRANSLATE_NOOP("CLPRBlackWhiteListImportOrExportWidget", "Delete"),
    QT_TRANSLATE_NOOP("CLPRBlackWhiteListImportOrExportWidget", "Update"),
    QT_TRANSLATE_NOOP("CLPRBlackWhiteListImportOrExportWidget", "Seek"),
    QT_TRANSLATE_NOOP("CLPRBlackWhiteListImportOrExportWidget", "Import "),
    QT_TRANSLATE_NOOP("CLPRBlackWhiteListImportOrExportWidget", "Export "),
};
// Looked up under the program's own folder; the model files carry the names in kListFiles.
const char *const kModelFolder = "/PlateModel";

} // namespace

CLPRBlackWhiteListImportOrExportWidget::CLPRBlackWhiteListImportOrExportWidget(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::CLPRBlackWhiteListImportOrExportWidget>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("CLPRBlackWhiteListImportOrExportWidget"));
    using W = CLPRBlackWhiteListImportOrExportWidget;
    connect(ui->toolButtonImportBrowseWhite, &QToolButton::clicked, this, &W::onBtnImportBrowseWhite);
    connect(ui->toolButtonExportBrowseWhite, &QToolButton::clicked, this, &W::onBtnExportBrowseWhite);
    connect(ui->toolButtonImportBrowseBlack, &QToolButton::clicked, this, &W::onBtnImportBrowseBlack);
    connect(ui->toolButtonExportBrowseBlack, &QToolButton::clicked, this, &W::onBtnExportBrowseBlack);
    connect(ui->toolButtonImportWhite, &QToolButton::clicked, this, &W::onBtnImportWhite);
    connect(ui->toolButtonExportWhite, &QToolButton::clicked, this, &W::onBtnExportWhite);
    connect(ui->toolButtonImportBlack, &QToolButton::clicked, this, &W::onBtnImportBlack);
    connect(ui->toolButtonExportBlack, &QToolButton::clicked, this, &W::onBtnExportBlack);
    connect(ui->toolButtonExportModelWhite, &QToolButton::clicked, this, &W::onBtnExportModelWhite);
    connect(ui->toolButtonExportModelBlack, &QToolButton::clicked, this, &W::onBtnExportModelBlack);
    connect(ui->toolButtonApply, &QToolButton::clicked, this, &W::onBtnApply);
    connect(CGlobalLogic::Instance(), &CGlobalLogic::updateGetDeviceConfigByFunction_LPRBlackWhiteImportExportConfig,
            this, &W::onUpdateBlackWhiteImportExportConfig);
    ui->toolButtonApply->hide();
    m_wait = new CAnswerWait(this);
    connect(m_wait, &CAnswerWait::expired, this, [](const CAnswerWait::Request &r) {
        FancyMessageBox::showMessage(answerNotice(r.type, CAnswerWait::kTimeoutResult));
    });
    // One that ended with the failure it kept is told that failure.
    connect(m_wait, &CAnswerWait::settled, this, [](const CAnswerWait::Request &r, int result) {
        // Empty for a sub-type that names neither list, and then no box is shown.
        const QString notice = answerNotice(r.type, result);
        if (!notice.isEmpty())
            FancyMessageBox::showMessage(notice);
    });
    // The style sheet dresses the pages' buttons by this name.
    for (QToolButton *b : findChildren<QToolButton *>())
        b->setObjectName(QStringLiteral("CommonToolButton"));
    // Only Browse fills the paths.
    for (QLineEdit *e : {ui->lineEditImportPathWhite, ui->lineEditExportPathWhite, ui->lineEditImportPathBlack,
                         ui->lineEditExportPathBlack})
        e->setEnabled(false);
}

CLPRBlackWhiteListImportOrExportWidget::~CLPRBlackWhiteListImportOrExportWidget() = default;

// A transfer copies these numbers into its request when it starts, so a later call here does not
// redirect one under way.
void CLPRBlackWhiteListImportOrExportWidget::initData(long lDeviceID, int nChannel)
{
    _lDeviceID = lDeviceID;
    _nChannelNo = nChannel;
}

void CLPRBlackWhiteListImportOrExportWidget::browseFile(int list)
{
    QLineEdit *box = list == KESTRIN_LPR_LIST_WHITE ? ui->lineEditImportPathWhite : ui->lineEditImportPathBlack;
    QString chosen;
    // A queued choice takes the place of the dialog. An empty one acts like a cancelled dialog,
    // since the box is changed just for a non-empty path.
    if (const std::optional<QString> queued = TestSeam::takeFileChoice())
        chosen = *queued;
    else
        chosen = QFileDialog::getOpenFileName(this, tr("Open File"), QString(),
                                              tr(kListNames[list]) + QStringLiteral("(*.csv)"));
    if (!chosen.isEmpty())
        box->setText(chosen);
}

// The folder chosen here serves both Export and the model export of that list. The dialog opens at
// the folder already in the box, and cancelling keeps that folder.
void CLPRBlackWhiteListImportOrExportWidget::browseFolder(int list)
{
    QLineEdit *box = list == KESTRIN_LPR_LIST_WHITE ? ui->lineEditExportPathWhite : ui->lineEditExportPathBlack;
    QString chosen;
    if (const std::optional<QString> queued = TestSeam::takeFileChoice())
        chosen = *queued;
    else
        chosen = QFileDialog::getExistingDirectory(this, tr("Open Directory"), box->text(),
                                                   QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!chosen.isEmpty())
        box->setText(chosen);
}

// Checks just that a path was chosen; the file is not opened here, its path goes to the library.
void CLPRBlackWhiteListImportOrExportWidget::importList(int list)
{
    const QString path = (list == KESTRIN_LPR_LIST_WHITE ? ui->lineEditImportPathWhite : ui->lineEditImportPathBlack)->text();
    if (path.isEmpty()) {
        FancyMessageBox::showMessage(tr("Please select a file."));
        return;
    }
    send(kestrinLprListSubType(list, KESTRIN_LPR_LIST_OPT_IMPORT), path);
}

// Common end of imports and exports: the sub-type alone tells the library which list and which
// direction is meant, and `path` is the file to read or to write.
void CLPRBlackWhiteListImportOrExportWidget::send(int subType, const QString &path)
{
    // The library copies the path during the call.  The transfer is waited
    // for as a write: no buffer of the page's goes with it.
    QByteArray local = LocalText::toLocal8(path);
    const CAnswerWait::Request request{_lDeviceID, _nChannelNo, subType, 0, true};
    // The lambda holds its own copies of everything it needs, so it does not depend on this
    // method's locals. It is mutable because data() on the byte array needs a non-const object.
    const int result = m_wait->write(request, [device = _lDeviceID, channel = _nChannelNo, subType, local]() mutable {
        return CGlobalLogic::Instance()->getDeviceConfigByFunction(
            device, channel, DeviceConfigByFunction_LPRBlackWhiteList, nullptr, subType, 0, local.data());
    });
    // Refused at once, so it is told here; after a positive result the notice waits for the
    // answer.
    if (result <= 0)
        FancyMessageBox::showMessage(answerNotice(subType, result));
}

// The operator chooses a folder and the file name is fixed: folder D:/lists with the black list
// gives D:/lists/BlackList.csv. Both lists can therefore go into one folder.
void CLPRBlackWhiteListImportOrExportWidget::exportList(int list)
{
    const QString folder = (list == KESTRIN_LPR_LIST_WHITE ? ui->lineEditExportPathWhite : ui->lineEditExportPathBlack)->text();
    if (folder.isEmpty()) {
        FancyMessageBox::showMessage(tr("Please select a path."));
        return;
    }
    send(kestrinLprListSubType(list, KESTRIN_LPR_LIST_OPT_EXPORT), folder + QLatin1String(kListFiles[list]));
}

// The model gets the same file name as an exported list, so a folder that already holds that
// list's export makes the copy fail.
void CLPRBlackWhiteListImportOrExportWidget::exportModel(int list)
{
    const QString folder = (list == KESTRIN_LPR_LIST_WHITE ? ui->lineEditExportPathWhite : ui->lineEditExportPathBlack)->text();
    if (folder.isEmpty()) {
        FancyMessageBox::showMessage(tr("Please select a path."));
        return;
    }
    const QString model = CMainIni::programDir() + QLatin1String(kModelFolder) + QLatin1String(kListFiles[list]);
    // QFile::copy never overwrites: a file already there makes it fail.
    const bool copied = QFile::copy(model, folder + QLatin1String(kListFiles[list]));
    FancyMessageBox::showMessage(copied ? tr("Export model success.") : tr("Export model failed."));
}

// These slots just tie a button to its list; the work is in the shared methods that take the list
// number.
void CLPRBlackWhiteListImportOrExportWidget::onBtnImportBrowseWhite() { browseFile(KESTRIN_LPR_LIST_WHITE); }
void CLPRBlackWhiteListImportOrExportWidget::onBtnExportBrowseWhite() { browseFolder(KESTRIN_LPR_LIST_WHITE); }
void CLPRBlackWhiteListImportOrExportWidget::onBtnImportBrowseBlack() { browseFile(KESTRIN_LPR_LIST_BLACK); }
void CLPRBlackWhiteListImportOrExportWidget::onBtnExportBrowseBlack() { browseFolder(KESTRIN_LPR_LIST_BLACK); }
void CLPRBlackWhiteListImportOrExportWidget::onBtnImportWhite() { importList(KESTRIN_LPR_LIST_WHITE); }
void CLPRBlackWhiteListImportOrExportWidget::onBtnExportWhite() { exportList(KESTRIN_LPR_LIST_WHITE); }
void CLPRBlackWhiteListImportOrExportWidget::onBtnImportBlack() { importList(KESTRIN_LPR_LIST_BLACK); }
void CLPRBlackWhiteListImportOrExportWidget::onBtnExportBlack() { exportList(KESTRIN_LPR_LIST_BLACK); }
void CLPRBlackWhiteListImportOrExportWidget::onBtnExportModelWhite() { exportModel(KESTRIN_LPR_LIST_WHITE); }
void CLPRBlackWhiteListImportOrExportWidget::onBtnExportModelBlack() { exportModel(KESTRIN_LPR_LIST_BLACK); }
void CLPRBlackWhiteListImportOrExportWidget::onBtnApply() {}

// Builds the notice from operation, list and outcome; the seek page uses it too. The upper limit
// is the first number after the last list, which keeps both table lookups below in range.
QString CLPRBlackWhiteListImportOrExportWidget::answerNotice(int nSubType, int nResult)
{
    // Sub-types outside the two lists name no list: no notice.
    if (nSubType < 0 || nSubType >= kestrinLprListSubType(KESTRIN_LPR_LIST_TYPE_ALL, 0))
        return {};
    // With six operations, sub-type 10 gives 10 % 6 = 4, "Import ", and 10 / 6 = 1, "Black List".
    // A result of 0 or less reads as failed.
    return tr(kOperationWords[nSubType % KESTRIN_LPR_LIST_OPT_TYPE_ALL])
           + tr(kListNames[nSubType / KESTRIN_LPR_LIST_OPT_TYPE_ALL]) + (nResult < 1 ? tr("Failed") : tr("Success"));
}

// The same signal also brings the answers to seeks and to other pages' transfers. A waiting
// transfer is matched by device and sub-type, as the signal names no channel; if none matches,
// nothing is told.
void CLPRBlackWhiteListImportOrExportWidget::onUpdateBlackWhiteImportExportConfig(long lDeviceID, int nSubType, int,
                                                                                  int nResult)
{
    // An answer to one of this page's imports or exports ends its wait.
    if (!m_wait->takeWrite(&nResult, nullptr, [lDeviceID, nSubType](const CAnswerWait::Request &r) {
            return r.device == lDeviceID && r.type == nSubType;
        }))
        return;
    // Built after takeWrite, which gets nResult by address and may have replaced it.
    const QString notice = answerNotice(nSubType, nResult);
    if (!notice.isEmpty())
        FancyMessageBox::showMessage(notice);
}
