/*
 * Runs a side panel that follows one video pane and controls the plate camera shown there. The
 * pane's device and channel are kept as the current target. Light and trigger settings are read
 * from that camera into records and shown in the boxes, while an operator's choice is put into the
 * record and written back at once. Gate, forced recognition and LED buttons only write. Answers
 * arrive later as CGlobalLogic signals, and each slot first asks its LprFunctionExchange whether
 * the answer belongs to this panel. The area button waits for a snapshot before opening its
 * dialog, and recognised plates are listed from their picture file names.
 */
#include "clprrealplayconfigwidget.h"

#include "clprconfigdialog.h"
#include "clprplateareasetdialog.h"
#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "shell/fancymessagebox.h"
#include "shell/strictvalidators.h"

#include <QDateTime>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include "ui_clprrealplayconfigwidget.h"

namespace {

constexpr int kMaxInterval = 127; // a signed byte on the wire
constexpr int kLevels = 10;
constexpr int kPlateCapture = 1; // the capture kind whose picture comes back to the plate pages

// Blank text, text such as "12a" and a number too large for an int all make toInt fail, and count
// as 0. Surrounding spaces are trimmed first, so " 12 " gives 12.
int numberOf(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// Each exchange keeps only the address and size of a record member and copies answers straight
// into it, so the type, record and size given here must belong together. The header declares the
// records before the exchanges, so they are initialised first and destroyed last.
CLPRRealPlayConfigWidget::CLPRRealPlayConfigWidget(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::CLPRRealPlayConfigWidget>()),
      m_light(DeviceConfigByFunction_LPRLigthControl, &m_lightControlConfig, int(sizeof m_lightControlConfig)),
      m_trigger(DeviceConfigByFunction_LPRRecognizeMode, &m_lprRecognizeModeConfig,
                int(sizeof m_lprRecognizeModeConfig)),
      m_gateWrite(DeviceConfigByFunction_LPROpenGate, &m_lprPlateLiftBarConfig, int(sizeof m_lprPlateLiftBarConfig)),
      m_recognizeWrite(DeviceConfigByFunction_LPRForceTrigRecognize, &m_lptForceTrigRecognizeConfig,
                       int(sizeof m_lptForceTrigRecognizeConfig)),
      m_ledWrite(DeviceConfigByFunction_LPRLedShow, &m_lprLedShow, int(sizeof m_lprLedShow))
{
    ui->setupUi(this);
    m_light.onExpiredNotice(this, tr("Get Light Control Config Failed"), tr("Set Light Control Config Failed"));
    m_trigger.onExpiredNotice(this, tr("Get Recognize Mode Config Failed"), tr("Set Recognize Mode Config Failed"));
    // This exchange and the two below never read, so their notice for a failed read is left empty.
    m_gateWrite.onExpiredNotice(this, {}, tr("Open Gate Config Failed"));
    m_recognizeWrite.onExpiredNotice(this, {}, tr("Force Recognize Failed"));
    m_ledWrite.onExpiredNotice(this, {}, tr("Set Led Show Config Failed"));
    m_captureWait = new CAnswerWait(this);
    connect(m_captureWait, &CAnswerWait::expired, this, [] { FancyMessageBox::showMessage(tr("Capture Failed!")); });
    // A capture that ended with the failure it kept failed.
    connect(m_captureWait, &CAnswerWait::settled, this,
            [this](const CAnswerWait::Request &r) { pictureTaken(r.device, r.channel, {}); });
    setObjectName(QStringLiteral("BoxDialog_CLPRRealPlayConfigWidget"));
    // The style sheet gives the panel the ground of the boxed dialogs.
    setAttribute(Qt::WA_StyledBackground);
    // Equal minimum and maximum fix the panel's width at 330 pixels.
    setMinimumWidth(330);
    setMaximumWidth(330);

    // Item order is part of the protocol here: writeLight sends the index itself as workMode, and
    // a read answer is shown by using workMode as the index. The same holds for the recognise
    // modes below, so a new item can only go where its index is its wire value.
    ui->comboBoxLightMode->addItem(tr("Close"), 0);
    ui->comboBoxLightMode->addItem(tr("Open"), 1);
    ui->comboBoxLightMode->addItem(tr("Auto Adjust"), 2);
    // The level is both the text and the item data, and always one more than the index: level 7
    // sits at index 6.
    for (int level = 1; level <= kLevels; ++level)
        ui->comboBoxLightLevel->addItem(QString::number(level), level);
    ui->comboBoxRecognizeMode->addItem(tr("Video"), 0);
    ui->comboBoxRecognizeMode->addItem(tr("Group Coil"), 1);
    ui->comboBoxRecognizeMode->addItem(tr("Auto"), 2);
    ui->comboBoxShowType->addItem(tr("Free parking"), 0);
    ui->comboBoxShowType->addItem(tr("Amount"), 1);
    // Adding the first item to an empty box selects it. Going back to -1 makes the later
    // setCurrentIndex(0) a real change, so that onShowTypeChanged runs and fills the two labels.
    ui->comboBoxShowType->setCurrentIndex(-1);
    ui->comboBoxLineNo->addItem(tr("First Line"), 1);
    ui->comboBoxLineNo->addItem(tr("Second Line"), 2);
    ui->comboBoxLineNo->setCurrentIndex(-1);
    // Typed intervals only; the camera takes 0-127.
    ui->lineEditInterval->setValidator(new CStrictIntValidator(0, kMaxInterval, ui->lineEditInterval));

    m_PlateInfoModel = new QStandardItemModel(0, 3, this);
    m_PlateInfoModel->setHorizontalHeaderLabels({tr("Device Name"), tr("Time"), tr("Plate")});
    QTableView *view = ui->tableViewLPRInfo;
    view->setModel(m_PlateInfoModel);
    // The three widths add up to the panel's 330 pixels (110 + 130 + 90); the last column
    // stretches to whatever is really left.
    view->setColumnWidth(0, 110);
    view->setColumnWidth(1, 130);
    view->setColumnWidth(2, 90);
    view->horizontalHeader()->setStretchLastSection(true);
    view->verticalHeader()->hide();
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    view->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));

    using W = CLPRRealPlayConfigWidget;
    connect(ui->toolButtonRecognize, &QToolButton::clicked, this, &W::onBtnRecognize);
    connect(ui->toolButtonOpenGate, &QToolButton::clicked, this, &W::onBtnOpenGate);
    connect(ui->toolButtonSetArea, &QToolButton::clicked, this, &W::onBtnSetArea);
    connect(ui->toolButtonLedConfig, &QToolButton::clicked, this, &W::onBtnLedConfig);
    connect(ui->toolButtonSave, &QToolButton::clicked, this, &W::onBtnSaveLedShow);
    // The boxes are connected only after they have been filled, because the selection made by the
    // first addItem would otherwise send a write before any camera is known.
    connect(ui->comboBoxLightMode, &QComboBox::currentIndexChanged, this, &W::onLightModeChanged);
    connect(ui->comboBoxLightLevel, &QComboBox::currentIndexChanged, this, &W::onLightLevelChanged);
    connect(ui->comboBoxRecognizeMode, &QComboBox::currentIndexChanged, this, &W::onRecognizeModeChanged);
    connect(ui->comboBoxShowType, &QComboBox::currentIndexChanged, this, &W::onShowTypeChanged);
    connect(ui->comboBoxLineNo, &QComboBox::currentIndexChanged, this, &W::onLineNoChanged);
    CGlobalLogic *g = CGlobalLogic::Instance();
    // These signals carry the answers to other pages' requests too, so a slot must not act on one
    // before its exchange or wait has claimed it.
    connect(g, &CGlobalLogic::updateGetDeviceConfigByFunction_LPRLightControl, this, &W::onUpdateGetLPRLightControl);
    connect(g, &CGlobalLogic::updateSetDeviceConfigByFunction_LPRLightControl, this, &W::onUpdateSetLPRLightControl);
    connect(g, &CGlobalLogic::updateGetDeviceConfigByFunction_LPRRecognizeMode, this, &W::onUpdateGetLPRRecognizeMode);
    connect(g, &CGlobalLogic::updateSetDeviceConfigByFunction_LPRRecognizeMode, this, &W::onUpdateSetLPRRecognizeMode);
    connect(g, &CGlobalLogic::updateGetDeviceConfigByFunction_LPRLedShowConfig, this, &W::onUpdateGetLedShowConfig);
    connect(g, &CGlobalLogic::updateSetDeviceConfigByFunction_LPRLedShowConfig, this, &W::onUpdateSetLedShowConfig);
    connect(g, &CGlobalLogic::updateSetDeviceConfigByFunction_LPROpenGateConfig, this, &W::onUpdateSetOpenGateConfig);
    connect(g, &CGlobalLogic::updateSetDeviceConfigByFunction_LPRForceTrigRecognize, this,
            &W::onUpdateSetForceRecognize);
    connect(g, &CGlobalLogic::capturePictureByPlateFunction, this, &W::onCapturePictureByPlateFunction);
    connect(g, &CGlobalLogic::showVideoRsp, this, &W::onOpenVideoResult);
    connect(g, &CGlobalLogic::closeVideoRsp, this, &W::onCloseVideoResult);

    // "Close" is the first item: selecting it sends nothing.
    ui->comboBoxLightMode->setCurrentIndex(0);
    updateLevelEnabled();
    // The index goes from -1 to 0 here, which sets the labels through onShowTypeChanged.
    ui->comboBoxShowType->setCurrentIndex(0);
    ui->comboBoxLineNo->setCurrentIndex(0);
    ui->lineEditInterval->setText(QStringLiteral("10"));
    // From here on the buttons can be reached only through their ui pointers; a findChild with a
    // name from the form no longer finds them.
    for (QToolButton *b : findChildren<QToolButton *>())
        b->setObjectName(QStringLiteral("CommonToolButton"));
}

CLPRRealPlayConfigWidget::~CLPRRealPlayConfigWidget() = default;

void CLPRRealPlayConfigWidget::showEvent(QShowEvent *event) { QWidget::showEvent(event); }

QString CLPRRealPlayConfigWidget::deviceName(long lDeviceID)
{
    Kestrin_DeviceInfo device;
    if (CGlobalLogic::Instance()->getDeviceInfo(lDeviceID, &device) <= 0)
        return tr("Unkown");
    return LocalText::readField(device.name);
}

// Points the panel at the camera now in the active pane. The ids are cleared first, so a pane
// without a channel leaves 0 and 0 rather than the camera shown before. It sends no read itself;
// the write-only exchanges get their target when their button is pressed.
void CLPRRealPlayConfigWidget::followActiveWindow()
{
    long device = 0;
    int channel = 0;
    _lDeviceID = 0;
    _nChannelNo = 0;
    if (CGlobalLogic::Instance()->getWindowChannelInfo(_nActiveWindowNo, &device, &channel) > 0) {
        _lDeviceID = device;
        _nChannelNo = channel;
    }
    m_light.setTarget(_lDeviceID, _nChannelNo);
    m_trigger.setTarget(_lDeviceID, _nChannelNo);
    ui->groupBoxIP->setTitle(deviceName(_lDeviceID));
}

// The target has to be set before the reads, since read() asks for whatever setTarget named last.
// The values reach the boxes later, in the onUpdateGet slots; read() also lets go of an earlier
// read still waiting, so quick pane changes do not show an older camera's answer.
void CLPRRealPlayConfigWidget::SetActiveWnd(int window)
{
    _nActiveWindowNo = window;
    followActiveWindow();
    // Refused at once: no answer will come.
    if (!m_light.read())
        FancyMessageBox::showMessage(tr("Get Light Control Config Failed"));
    if (!m_trigger.read())
        FancyMessageBox::showMessage(tr("Get Recognize Mode Config Failed"));
}

void CLPRRealPlayConfigWidget::onOpenVideoResult(int window, long)
{
    if (window == _nActiveWindowNo)
        followActiveWindow();
}

void CLPRRealPlayConfigWidget::onCloseVideoResult(int window)
{
    if (window != _nActiveWindowNo)
        return;
    // With the ids at 0, a snapshot still on its way for the closed camera no longer matches in
    // pictureTaken and opens no dialog.
    _lDeviceID = 0;
    _nChannelNo = 0;
    ui->groupBoxIP->setTitle(tr("Unkown"));
}

// The level can be chosen only in the mode that keeps the light on. Item index and mode value are
// the same number, so they compare directly.
void CLPRRealPlayConfigWidget::updateLevelEnabled()
{
    ui->comboBoxLightLevel->setEnabled(ui->comboBoxLightMode->currentIndex() == KESTRIN_LPR_LIGHT_KEEP_OPEN);
}

// Sends the whole light record, whichever of the two boxes changed. For example, the third mode
// with level "7" gives workMode 2 and lighteness 7 (index 6 + 1).
void CLPRRealPlayConfigWidget::writeLight()
{
    // A box with no item chosen leaves its value as the camera gave it.
    if (ui->comboBoxLightMode->currentIndex() >= 0)
        m_lightControlConfig.workMode = int8_t(ui->comboBoxLightMode->currentIndex());
    if (ui->comboBoxLightLevel->currentIndex() >= 0)
        m_lightControlConfig.lighteness = int8_t(ui->comboBoxLightLevel->currentIndex() + 1);
    // The ids may have changed since the exchange was last aimed, for instance when the pane was
    // closed, so the target is set again before each write.
    m_light.setTarget(_lDeviceID, _nChannelNo);
    if (!m_light.write())
        FancyMessageBox::showMessage(tr("Set Light Control Config Failed"));
}

void CLPRRealPlayConfigWidget::onLightModeChanged(int index)
{
    // An index of -1 means that no item is chosen, which is no setting to send.
    if (index < 0)
        return;
    updateLevelEnabled();
    writeLight();
}

void CLPRRealPlayConfigWidget::onLightLevelChanged(int index)
{
    if (index < 0)
        return;
    writeLight();
}

void CLPRRealPlayConfigWidget::onRecognizeModeChanged(int index)
{
    if (index < 0)
        return;
    m_lprRecognizeModeConfig.triggerMode = int8_t(index);
    m_trigger.setTarget(_lDeviceID, _nChannelNo);
    if (!m_trigger.write())
        FancyMessageBox::showMessage(tr("Set Recognize Mode Config Failed"));
}

void CLPRRealPlayConfigWidget::onUpdateGetLPRLightControl(long lDeviceID, int nChannel, int nType, int nResult)
{
    // Takes the answer only if it belongs to this panel's waiting read; on Loaded the exchange has
    // already copied it into m_lightControlConfig. NotOurs ends silently, Failed after its notice,
    // and both leave the boxes as they were.
    const LprFunctionExchange::Answer answer = m_light.takeReadAnswer(lDeviceID, nChannel, nType, nResult);
    if (answer == LprFunctionExchange::Answer::Failed)
        FancyMessageBox::showMessage(tr("Get Light Control Config Failed"));
    if (answer != LprFunctionExchange::Answer::Loaded)
        return;
    // Shown, not chosen: only the operator's choices write the camera.
    {
        const QSignalBlocker modeBlock(ui->comboBoxLightMode);
        const QSignalBlocker levelBlock(ui->comboBoxLightLevel);
        // A value no item stands for is shown with none chosen, never as
        // the item of the camera shown before.
        const int mode = m_lightControlConfig.workMode;
        ui->comboBoxLightMode->setCurrentIndex(mode >= 0 && mode < ui->comboBoxLightMode->count() ? mode : -1);
        // findData gives -1 for a level outside 1 to 10, so a level of 0 shows an empty box.
        ui->comboBoxLightLevel->setCurrentIndex(ui->comboBoxLightLevel->findData(int(m_lightControlConfig.lighteness)));
    }
    // Needed explicitly, because the blocked signals did not run onLightModeChanged.
    updateLevelEnabled();
}

void CLPRRealPlayConfigWidget::onUpdateSetLPRLightControl(long lDeviceID, int nChannel, int nType, int nResult)
{
    // A success says nothing: the box shows what was chosen.
    if (m_light.takeWriteAnswer(lDeviceID, nChannel, nType, &nResult) && nResult <= 0)
        FancyMessageBox::showMessage(tr("Set Light Control Config Failed"));
}

void CLPRRealPlayConfigWidget::onUpdateGetLPRRecognizeMode(long lDeviceID, int nChannel, int nType, int nResult)
{
    const LprFunctionExchange::Answer answer = m_trigger.takeReadAnswer(lDeviceID, nChannel, nType, nResult);
    if (answer == LprFunctionExchange::Answer::Failed)
        FancyMessageBox::showMessage(tr("Get Recognize Mode Config Failed"));
    if (answer != LprFunctionExchange::Answer::Loaded)
        return;
    // Without the blocker, showing the camera's mode would run onRecognizeModeChanged and write it
    // straight back.
    const QSignalBlocker block(ui->comboBoxRecognizeMode);
    const int mode = m_lprRecognizeModeConfig.triggerMode;
    ui->comboBoxRecognizeMode->setCurrentIndex(mode >= 0 && mode < ui->comboBoxRecognizeMode->count() ? mode : -1);
}

void CLPRRealPlayConfigWidget::onUpdateSetLPRRecognizeMode(long lDeviceID, int nChannel, int nType, int nResult)
{
    if (m_trigger.takeWriteAnswer(lDeviceID, nChannel, nType, &nResult) && nResult <= 0)
        FancyMessageBox::showMessage(tr("Set Recognize Mode Config Failed"));
}

void CLPRRealPlayConfigWidget::onBtnRecognize()
{
    m_lptForceTrigRecognizeConfig.bForceRecognizeCmd = true;
    // Its success shows nothing (the plate comes as any other); a refusal,
    // at once or in the camera's answer, and no answer in time are told.
    m_recognizeWrite.setTarget(_lDeviceID, _nChannelNo);
    if (!m_recognizeWrite.write())
        FancyMessageBox::showMessage(tr("Force Recognize Failed"));
}

void CLPRRealPlayConfigWidget::onUpdateSetForceRecognize(long lDeviceID, int nChannel, int nType, int nResult)
{
    if (m_recognizeWrite.takeWriteAnswer(lDeviceID, nChannel, nType, &nResult) && nResult <= 0)
        FancyMessageBox::showMessage(tr("Force Recognize Failed"));
}

void CLPRRealPlayConfigWidget::onBtnOpenGate()
{
    m_lprPlateLiftBarConfig.bLiftBarCmd = true;
    // The record's own channel field is fixed at 0; the camera channel travels with the target set
    // below.
    m_lprPlateLiftBarConfig.iChannel = 0;
    m_gateWrite.setTarget(_lDeviceID, _nChannelNo);
    if (!m_gateWrite.write())
        FancyMessageBox::showMessage(tr("Open Gate Config Failed"));
}

void CLPRRealPlayConfigWidget::onUpdateSetOpenGateConfig(long lDeviceID, int nChannel, int nType, int nResult)
{
    // Unlike the light and trigger writes, an opened gate is confirmed to the operator, so both
    // outcomes give a message.
    if (!m_gateWrite.takeWriteAnswer(lDeviceID, nChannel, nType, &nResult))
        return;
    FancyMessageBox::showMessage(nResult > 0 ? tr("Open Gate Config Success") : tr("Open Gate Config Failed"));
}

// Only the labels beside the value change; nothing is sent until the save button is pressed.
void CLPRRealPlayConfigWidget::onShowTypeChanged(int index)
{
    if (index == 0) {
        ui->labelData->setText(tr("Free parking"));
        ui->labelData2->setText(tr("ge"));
    } else if (index == 1) {
        ui->labelData->setText(tr("Amount"));
        ui->labelData2->setText(tr("yuan"));
    }
}

void CLPRRealPlayConfigWidget::onLineNoChanged(int) {}

void CLPRRealPlayConfigWidget::onBtnSaveLedShow()
{
    // The show type goes out as its index, the line as index + 1: "Second Line" is index 1 and is
    // sent as 2. A blank interval or value is sent as 0.
    m_lprLedShow.chShowType = int8_t(ui->comboBoxShowType->currentIndex());
    m_lprLedShow.chLineNo = int8_t(ui->comboBoxLineNo->currentIndex() + 1);
    m_lprLedShow.chInterval = int8_t(numberOf(ui->lineEditInterval->text()));
    m_lprLedShow.iValue = numberOf(ui->lineEditData->text());
    m_ledWrite.setTarget(_lDeviceID, _nChannelNo);
    if (!m_ledWrite.write())
        FancyMessageBox::showMessage(tr("Set Led Show Config Failed"));
}

// This panel never reads the LED record, so there is no answer to take.
void CLPRRealPlayConfigWidget::onUpdateGetLedShowConfig(long, int, int, int) {}

void CLPRRealPlayConfigWidget::onUpdateSetLedShowConfig(long lDeviceID, int nChannel, int nType, int nResult)
{
    if (!m_ledWrite.takeWriteAnswer(lDeviceID, nChannel, nType, &nResult))
        return;
    FancyMessageBox::showMessage(nResult > 0 ? tr("Set Led Show Config Success") : tr("Set Led Show Config Failed"));
}

// Starts a snapshot and returns; the dialog opens only when the picture arrives. The ids are
// copied so that the request and the capture call name the same camera. The capture is tracked as
// a write, so it is claimed with takeWrite, and a missing answer ends in the notices connected in
// the constructor.
void CLPRRealPlayConfigWidget::onBtnSetArea()
{
    const long device = _lDeviceID;
    const int channel = _nChannelNo;
    if (m_captureWait->write({device, channel, kPlateCapture, 0, true}, [device, channel] {
            return CGlobalLogic::Instance()->captureByChannel(device, channel, PictureFormat_BMP, kPlateCapture);
        })
        <= 0)
        FancyMessageBox::showMessage(tr("Capture Failed!"));
}

void CLPRRealPlayConfigWidget::onCapturePictureByPlateFunction(long lDeviceID, int nChannel, int, const QString &path)
{
    // Only the picture this panel asked for, while its pane still shows
    // that camera: the dialog edits the camera of the picture.
    int taken = path.isEmpty() ? -1 : 1;
    if (!m_captureWait->takeWrite(&taken, nullptr, [&](const CAnswerWait::Request &r) {
            return r.device == lDeviceID && r.channel == nChannel;
        }))
        return;
    pictureTaken(lDeviceID, nChannel, taken > 0 ? path : QString());
}

// Ends a capture, whether its picture came or the wait settled it. A failure is told even if the
// pane has moved on, while a good picture of a camera no longer shown is dropped without a
// message.
void CLPRRealPlayConfigWidget::pictureTaken(long lDeviceID, int nChannel, const QString &path)
{
    if (path.isEmpty()) {
        FancyMessageBox::showMessage(tr("Capture Failed!"));
        return;
    }
    if (lDeviceID != _lDeviceID || nChannel != _nChannelNo)
        return;
    if (!_lprAreaSetDialog)
        _lprAreaSetDialog = new CLPRPlateAreaSetDialog(this);
    // The camera must be set before exec, because the dialog reads the plate area record when it
    // is shown.
    _lprAreaSetDialog->initData(_lDeviceID, _nChannelNo);
    _lprAreaSetDialog->initPlateInfo(nullptr, path);
    _lprAreaSetDialog->exec();
}

void CLPRRealPlayConfigWidget::onBtnLedConfig()
{
    // The dialog is made once, owned by this panel, and reused; only its camera is set afresh at
    // each opening.
    if (!_lprConfigDialog) {
        _lprConfigDialog = new CLprConfigDialog(this);
        _lprConfigDialog->resize(750, 540);
    }
    _lprConfigDialog->initData(_lDeviceID, _nChannelNo);
    _lprConfigDialog->exec();
}

void CLPRRealPlayConfigWidget::addPlateInfo(long lDeviceID, const QString &path)
{
    // "<...>_<...>_<yyyyMMddhhmmsszzz>_<plate>.<ext>"; missing parts stay empty.
    const QString file = path.section(QLatin1Char('/'), -1);
    // Cuts off the dot and a three-letter extension. The lower bound matters for names shorter
    // than four characters, as left() with a negative count returns the whole string.
    const QString name = file.left(qMax<qsizetype>(0, file.size() - 4));
    const QStringList parts = name.split(QLatin1Char('_'));
    // value() returns an empty string past the end of the list, where operator[] would be out of
    // range. "a_b_c_d.jpg" gives the stamp "c" and the plate "d"; "a_b.jpg" gives neither.
    const QString stamp = parts.value(2);
    const QString plate = parts.value(3);
    const QDateTime when = QDateTime::fromString(stamp, QStringLiteral("yyyyMMddhhmmsszzz"));
    // A stamp that does not parse leaves the time column empty, but the plate is still listed.
    const QString time = when.isValid() ? when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();

    // Makes room before inserting, so the list never exceeds the limit. The oldest rows are at the
    // bottom: with 1000 rows, one is removed from row 999, and the new one brings the count back
    // to 1000.
    if (m_PlateInfoModel->rowCount() >= kMaxPlateRows)
        m_PlateInfoModel->removeRows(kMaxPlateRows - 1, m_PlateInfoModel->rowCount() - kMaxPlateRows + 1);
    QList<QStandardItem *> row;
    for (const QString &text : {deviceName(lDeviceID), time, plate}) {
        auto *item = new QStandardItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        item->setEditable(false);
        row << item;
    }
    // The model takes ownership of the items.
    m_PlateInfoModel->insertRow(0, row);
}
