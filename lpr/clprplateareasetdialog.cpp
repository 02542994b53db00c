/*
 * Lets the operator edit the plate part of a camera's detection record: widths, default province
 * and city, and four tick lists stored as bit masks, beside a picture that holds the areas. A read
 * fills the whole record in _pPlateDetect, whose plate part is copied to _config, and
 * onUpdateConfig and the picture show that copy. OK goes the other way: onSaveConfig gathers the
 * form into _config, onApply puts it back into the whole record and writes it, and savedResult
 * closes the dialog on success. initData must set the camera and channel before the dialog is
 * shown, because showing it starts the read.
 */
#include "clprplateareasetdialog.h"

#include "core/cgloballogic.h"
#include "lprfunctionexchange.h"
#include "records/lprlists.h"
#include "records/platedetect.h"
#include "shell/ccheckcombox.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"
#include "shell/licenseplateletters.h"
#include "shell/strictvalidators.h"

#include <QPainter>
#include <QStandardItemModel>
#include <algorithm>
#include <cstring>
#include <limits>

#include "ui_clprplateareasetdialog.h"

namespace {

// Size of the whole record, not of the plate part the dialog edits: the exchange works on the
// complete buffer.
constexpr int kRecordBytes = int(sizeof(tagKestrin_PlateDetectConfig));
constexpr int kTitleBandPx = 35;
constexpr int kTitlePointSize = 11;
constexpr int kMaskRadiusPx = 15;
constexpr int kLineHeightPx = 3;
constexpr int kWidthFieldTop = 250;

// An entry's position becomes its item id and so its bit number in the record: "Plate Blue" at
// position 1 stands for bit 1, value 2. Reordering the table would change the meaning of stored
// masks.
const char *const kPlateTypes[] = {
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Plate Unknown"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Plate Blue"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Plate Black"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Plate Yellow"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Plate Yellow2"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Plate Police"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Plate Army Police"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Plate Individuality"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Plate Army"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Plate Army2"),
};
// Stops the build when the table and the enum differ in length, since a missing entry would leave
// a type without an item. It cannot notice a changed order.
static_assert(std::size(kPlateTypes) == KESTRIN_E_LPR_PLATE_TYPE_NR);

// These texts are also the translation keys, so a changed spelling no longer finds its
// translation. The positions 0 to 4 are the bits of the colour mask.
const char *const kVehicleColors[] = {
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Bule"),  QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Yellow"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "White"), QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Black"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Other"),
};
static_assert(std::size(kVehicleColors) == KESTRIN_E_LPR_CAR_COLOR_TYPE_ALL);

// The 24 entries use bits 0 to 23, which is why this mask is handled as a full int while the other
// three are kept in a single byte.
const char *const kVehicleBrands[] = {
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Unknown"),    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Toyota"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Volkswagen"), QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Honda"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Peugeot"),    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Hyundai"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Buick"),      QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Audi"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Kia"),        QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Jeep"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Tord"),       QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Benz"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "BMW"),        QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Mazda"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Suzuki"),     QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Citroen"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Nissan"),     QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Mitsubishi"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Lexus"),      QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Chevrolet"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Volvo"),      QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Fiat"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "BYD"),        QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Chery"),
};
static_assert(std::size(kVehicleBrands) == KESTRIN_E_LPR_VEHICLE_BROND_ALL);

const char *const kVehicleSizes[] = {
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Car"),
    QT_TRANSLATE_NOOP("CLPRPlateAreaSetDialog", "Minibus"),
};
static_assert(std::size(kVehicleSizes) == KESTRIN_E_LPR_VEHICLE_SIZE_TYPE_ALL);

// The array length comes from the argument, so ids run from 0 to N - 1 without a separate count.
// The texts are translated here, when the dialog is built, having only been marked in the tables.
template <std::size_t N>
void fillCheckList(CCheckCombox *box, const char *const (&texts)[N])
{
    for (int id = 0; id < int(N); ++id)
        box->appendItem(CLPRPlateAreaSetDialog::tr(texts[id]), false, id, 0);
}

// The id is the part of the item's user data before the first colon: "7:0" gives 7. Data that is
// missing or does not start with a number gives 0, the same as the first item.
int itemId(const CCheckCombox *box, int index)
{
    return box->itemData(index, Qt::UserRole).toString().section(QLatin1Char(':'), 0, 0).toInt();
}

// A field that is empty while the operator retypes it counts as 0, so the picture still gets a
// number.
int widthOf(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// Members are built in the order the class declares them, so _pPlateDetect has to be declared
// ahead of m_exchange, which takes its address here. The exchange keeps working on that buffer, so
// the pointer must not be given another record later.
CLPRPlateAreaSetDialog::CLPRPlateAreaSetDialog(QWidget *parent)
    : CBoxDialog(parent, CaptionDrag | RoundedMask),
      ui(std::make_unique<Ui::CLPRPlateAreaSetDialog>()),
      _pPlateDetect(std::make_unique<tagKestrin_PlateDetectConfig>()),
      _config(std::make_unique<tagKestrin_PlateDetectCfg>()),
      m_stProvinceLicensePlateLetterCode(LicensePlateLetters::makeTable()),
      m_exchange(std::make_unique<LprFunctionExchange>(DeviceConfigByFunction_LPRPlateAreaSet, _pPlateDetect.get(),
                                                       kRecordBytes))
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_exchange->onExpired(this, [](bool write) {
        FancyMessageBox::showMessage(write ? tr("Set Area Set Config Failed") : tr("Get Area Set Config Failed"));
    });
    m_exchange->onSettled(this, [this](long device, int channel, int result) { savedResult(device, channel, result); });
    ui->setupUi(this);
    setWindowTitle(tr("Plate Area and Config"));
    setMaskRadius(kMaskRadiusPx);

    LicensePlateLetters::fillProvinceNames(ui->comboBoxProvinceName, m_stProvinceLicensePlateLetterCode.data());
    // Clears the choice so that selecting index 0 below is a real change. QComboBox sends no
    // currentIndexChanged when the index stays the same, and the city list would then stay
    // unfilled.
    ui->comboBoxProvinceName->setCurrentIndex(-1);
    connect(ui->comboBoxProvinceName, &QComboBox::currentIndexChanged, this,
            &CLPRPlateAreaSetDialog::onCurrentProvinecNameChanged);
    connect(ui->comboBoxCityName, &QComboBox::currentIndexChanged, this,
            &CLPRPlateAreaSetDialog::onCurrentCityNameChanged);
    // Runs the province handler, which fills the city list. The city handler is already connected
    // by now, so the plate prefix can follow.
    ui->comboBoxProvinceName->setCurrentIndex(0);

    fillCheckList(ui->comboBoxPlateType, kPlateTypes);
    fillCheckList(ui->comboBoxVehicleBrondType, kVehicleBrands);
    fillCheckList(ui->comboBoxVehicleSizeType, kVehicleSizes);
    fillCheckList(ui->comboBoxVehicleColorType, kVehicleColors);
    // The two army plate types have no bit in the record: they are listed,
    // greyed, and never stay ticked.
    if (auto *model = qobject_cast<QStandardItemModel *>(ui->comboBoxPlateType->model())) {
        // Disabling does more than grey the items: withTicks leaves disabled items out of the bits
        // it takes from the list.
        for (int i = kPlateTypeBits; i < model->rowCount(); ++i)
            model->item(i)->setEnabled(false);
        // Undone once the box has finished the tick (its data and icon
        // change one after the other).
        connect(
            model, &QAbstractItemModel::dataChanged, this,
            [this] {
                // Unticks just the items that are ticked. The data change this causes queues
                // another pass, which finds nothing to undo, so the passes come to an end.
                for (int i = kPlateTypeBits; i < ui->comboBoxPlateType->count(); ++i)
                    if (ui->comboBoxPlateType->isItemChecked(i))
                        ui->comboBoxPlateType->onSetCheckedState(i, false);
            },
            Qt::QueuedConnection);
    }

    // Defaults for the time before a record is shown. textChanged is connected further down, so
    // setting them sends no sizes to the picture.
    ui->lineEditMaxWidth->setText(QString::number(LicensePlateLetters::kDefaultMaxWidth));
    ui->lineEditMinWidth->setText(QString::number(LicensePlateLetters::kDefaultMinWidth));
    // A validator restrains typing, not setText, so it does not limit what the program itself puts
    // into the field.
    ui->lineEditMaxWidth->setValidator(new CStrictIntValidator(0, kWidthFieldTop, ui->lineEditMaxWidth));
    ui->lineEditMinWidth->setValidator(new CStrictIntValidator(0, kWidthFieldTop, ui->lineEditMinWidth));

    // Hidden rather than removed: the connections below still refer to the check box and the Apply
    // button.
    ui->checkBoxEnable->hide();
    ui->labellabelPlateColor->hide();
    ui->comboBoxPlateColorType->hide();
    ui->toolButtonApply->hide();
    // The style sheet dresses the dialogs' buttons by this name.
    for (QToolButton *b : {ui->toolButtonOK, ui->toolButtonCancel, ui->toolButtonApply})
        b->setObjectName(QStringLiteral("CommonToolButton"));

    connect(ui->toolButtonOK, &QToolButton::clicked, this, &CLPRPlateAreaSetDialog::onOK);
    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &CLPRPlateAreaSetDialog::onCancel);
    connect(ui->toolButtonApply, &QToolButton::clicked, this, &CLPRPlateAreaSetDialog::onApply);
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CLPRPlateAreaSetDialog::onStateChanged);
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    connect(gateway, &CGlobalLogic::updateGetDeviceConfigByFunction_LPRAreaSetConfig, this,
            &CLPRPlateAreaSetDialog::onUpdateGetLPRAreaSetConfig);
    connect(gateway, &CGlobalLogic::updateSetDeviceConfigByFunction_LPRAreaSetConfig, this,
            &CLPRPlateAreaSetDialog::onUpdateSetLPRAreaSetConfig);
    // A change of either width goes through emitPlateSizes to the picture, so its size marks
    // follow the typing before anything is saved.
    connect(ui->lineEditMaxWidth, &QLineEdit::textChanged, this, &CLPRPlateAreaSetDialog::onMaxPlateCodeWidthChanged);
    connect(ui->lineEditMinWidth, &QLineEdit::textChanged, this, &CLPRPlateAreaSetDialog::onMinPlateCodeWidthChanged);
    connect(this, &CLPRPlateAreaSetDialog::setMaxOrMinPlateSize, ui->labelPicture,
            &CLabelPlateArea::onSetMaxOrMinPlateSize);
}

CLPRPlateAreaSetDialog::~CLPRPlateAreaSetDialog() = default;

// The pair is also kept here, beside the exchange's target, for savedResult to compare a finished
// save with.
void CLPRPlateAreaSetDialog::initData(long lDeviceID, int nChannel)
{
    _lDeviceID = lDeviceID;
    _nChannelNo = nChannel;
    m_exchange->setTarget(lDeviceID, nChannel);
}

// Copies the caller's settings, so the caller keeps its own; null leaves the present ones. The
// form is not refreshed here, and a successful read later replaces the copy.
int CLPRPlateAreaSetDialog::initPlateInfo(const tagKestrin_PlateDetectCfg *config, const QString &picturePath)
{
    if (config)
        std::memcpy(_config.get(), config, sizeof(tagKestrin_PlateDetectCfg));
    // The picture is not loaded yet: the path is handed to it once a read has succeeded.
    m_strFileName = picturePath;
    return 1;
}

// Gives the working copy as last read, preset or gathered by onSaveConfig. Changes still standing
// only in the form are not in it. A null target is skipped and the result is 1 all the same.
int CLPRPlateAreaSetDialog::getPlateInfo(tagKestrin_PlateDetectCfg *out) const
{
    if (out)
        std::memcpy(out, _config.get(), sizeof(tagKestrin_PlateDetectCfg));
    return 1;
}

bool CLPRPlateAreaSetDialog::setCurrentIndexByItemData(QComboBox *box, int value)
{
    return LicensePlateLetters::setCurrentIndexByItemData(box, value);
}

int CLPRPlateAreaSetDialog::getCurrentIndexByItemData(const QComboBox *box)
{
    return LicensePlateLetters::getCurrentIndexByItemData(box);
}

// Builds the mask from item ids, not positions: ticks on ids 0 and 3 give 1 + 8 = 9. Ids outside 0
// to 31 are skipped because an int has no such bit to shift to.
int CLPRPlateAreaSetDialog::getCheckComboBoxSelectInfo(const CCheckCombox *box)
{
    int bits = 0;
    for (int i = 0; i < box->count(); ++i) {
        const int id = itemId(box, i);
        if (id >= 0 && id < 32 && box->isItemChecked(i))
            bits |= 1 << id;
    }
    return bits;
}

// Merges the list's ticks into the mask that was read, so that bits this dialog does not offer
// survive a save.
int CLPRPlateAreaSetDialog::withTicks(const CCheckCombox *box, int read)
{
    // Only the bits of enabled items are the operator's; the others (no
    // item, or an item that cannot be ticked) go back as read.
    int offered = 0;
    const auto *model = qobject_cast<const QStandardItemModel *>(box->model());
    for (int i = 0; i < box->count(); ++i) {
        const int id = itemId(box, i);
        // An item counts as enabled when its model cannot tell.
        const bool enabled = !model || !model->item(i) || model->item(i)->isEnabled();
        if (id >= 0 && id < 32 && enabled)
            offered |= 1 << id;
    }
    // With two sizes offered the offered mask is 3. If 13 was read and just item 1 is ticked, 13
    // without the offered bits is 12, and adding 2 gives 14: bits 2 and 3 are kept, bit 0 is
    // cleared.
    return (read & ~offered) | (getCheckComboBoxSelectInfo(box) & offered);
}

// Sets and clears, so ticks from an earlier record do not linger. A mask of 5 ticks ids 0 and 2
// and unticks the others.
void CLPRPlateAreaSetDialog::setCheckComboBoxSelectInfo(CCheckCombox *box, int bits)
{
    for (int i = 0; i < box->count(); ++i) {
        const int id = itemId(box, i);
        box->onSetCheckedState(i, id >= 0 && id < 32 && (bits >> id) & 1);
    }
}

// Refills the city list for the new province, so a city chosen before is not kept. The province is
// known by its item data, not its position; with no item chosen the data is empty and reads as 0.
void CLPRPlateAreaSetDialog::onCurrentProvinecNameChanged(int index)
{
    const int province = ui->comboBoxProvinceName->itemData(index).toInt();
    LicensePlateLetters::fillCityNames(ui->comboBoxCityName, m_stProvinceLicensePlateLetterCode.data(), province);
}

void CLPRPlateAreaSetDialog::onCurrentCityNameChanged(int index)
{
    // Index -1 turns up while a list is empty or being refilled, and no prefix can be formed then.
    // The label keeps its text until both lists have a choice.
    if (index < 0 || ui->comboBoxProvinceName->currentIndex() < 0)
        return;
    // The province goes by its item data, while the city is passed by its position in the list.
    const int province = getCurrentIndexByItemData(ui->comboBoxProvinceName);
    ui->labellabelLicensePlatePrefixShow->setText(
        LicensePlateLetters::platePrefix(m_stProvinceLicensePlateLetterCode.data(), province, index));
}

// Shows _config, which must be up to date beforehand; the arguments are not used.
void CLPRPlateAreaSetDialog::onUpdateConfig(int, long, int, char *, int)
{
    m_widths.load(ui->lineEditMaxWidth, ui->lineEditMinWidth, _config->iMaxWidth, _config->iMinWidth);
    // The province has to be set before the city: its change refills the city list, which would
    // drop a city selected earlier. m_prefix is told last, when both boxes stand as loaded.
    setCurrentIndexByItemData(ui->comboBoxProvinceName, _config->iDefaultP);
    setCurrentIndexByItemData(ui->comboBoxCityName, _config->iDefaultL);
    m_prefix.loaded(ui->comboBoxProvinceName, ui->comboBoxCityName);
    // Going through quint8 avoids sign extension. A byte with just bit 7 set is -128, and as a
    // plain int it would have bits 8 to 31 set too, ticking the items that have no bit in the
    // record; as quint8 it is 128.
    setCheckComboBoxSelectInfo(ui->comboBoxPlateType, quint8(_config->chPlateType));
    setCheckComboBoxSelectInfo(ui->comboBoxVehicleBrondType, _config->iVehicleBrond);
    setCheckComboBoxSelectInfo(ui->comboBoxVehicleSizeType, quint8(_config->chVehicleSize));
    setCheckComboBoxSelectInfo(ui->comboBoxVehicleColorType, quint8(_config->chVehicleColor));
}

// Gathers the form into _config and returns 1, or returns 0 after telling the operator that a
// width is wrong. The widths are checked first, so a refused save stops before the other fields
// are taken over.
int CLPRPlateAreaSetDialog::onSaveConfig()
{
    // A width the fields could not show goes back as it was read until the
    // operator types one.
    if (!m_widths.save(ui->lineEditMaxWidth, ui->lineEditMinWidth, &_config->iMaxWidth, &_config->iMinWidth)) {
        FancyMessageBox::showMessage(tr("MaxWidth or MinWidth error."));
        return 0;
    }
    // A province or letter the lists cannot show goes back as it was read.
    m_prefix.save(ui->comboBoxProvinceName, ui->comboBoxCityName, &_config->iDefaultP, &_config->iDefaultL);
    // The cast keeps the bit pattern: 128 is stored as -128, and the quint8 on the next load turns
    // it back into 128.
    _config->chPlateType = int8_t(withTicks(ui->comboBoxPlateType, quint8(_config->chPlateType)));
    _config->iVehicleBrond = withTicks(ui->comboBoxVehicleBrondType, _config->iVehicleBrond);
    _config->chVehicleSize = int8_t(withTicks(ui->comboBoxVehicleSizeType, quint8(_config->chVehicleSize)));
    _config->chVehicleColor = int8_t(withTicks(ui->comboBoxVehicleColorType, quint8(_config->chVehicleColor)));
    // The areas live in the picture while they are edited, so they must be collected before
    // onApply copies _config into the record.
    ui->labelPicture->getAreaConfig(_config.get());
    return 1;
}

// Does not close the dialog. That waits for savedResult, so after a failed save the operator still
// has the entries and can try again.
void CLPRPlateAreaSetDialog::onOK() { onApply(); }

void CLPRPlateAreaSetDialog::onApply()
{
    // Without the camera's own record a write would put zeros over its
    // switch, counts and linkage.
    if (!m_exchange->holdsRecordOfTarget()) {
        FancyMessageBox::showMessage(tr("Get Area Set Config Failed"));
        return;
    }
    if (onSaveConfig() != 1)
        return;
    // Replaces the plate part alone; the rest of the record is sent back as it was read.
    _pPlateDetect->stPlateDetectConfig.stPlateParam = *_config;
    // False means that the write could not be started. The outcome of a started one comes later,
    // through the gateway's answer or the exchange's callbacks.
    if (!m_exchange->write())
        FancyMessageBox::showMessage(tr("Set Area Set Config Failed"));
}

// Nothing is written. The form is not reset either, but the next showing reads the record again.
void CLPRPlateAreaSetDialog::onCancel() { reject(); }

// A partly checked box (1) counts as on, like a checked one (2).
void CLPRPlateAreaSetDialog::onStateChanged(int state)
{
    const bool on = state > 0;
    // The list type is spelled out because the pointers are of different widget classes, from
    // which a plain braced list could not deduce a common type.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->comboBoxCityName, ui->comboBoxPlateType,
                                                       ui->comboBoxProvinceName, ui->lineEditMaxWidth,
                                                       ui->lineEditMinWidth, ui->labelPicture,
                                                       ui->labellabelLicensePlatePrefixShow})
        w->setEnabled(on);
}

// Sends both widths whichever one changed, because the signal carries them as a pair.
void CLPRPlateAreaSetDialog::emitPlateSizes()
{
    emit setMaxOrMinPlateSize(widthOf(ui->lineEditMaxWidth->text()), widthOf(ui->lineEditMinWidth->text()));
}

void CLPRPlateAreaSetDialog::onMaxPlateCodeWidthChanged(const QString &) { emitPlateSizes(); }
void CLPRPlateAreaSetDialog::onMinPlateCodeWidthChanged(const QString &) { emitPlateSizes(); }

void CLPRPlateAreaSetDialog::onUpdateCapturePic(const QString &) {}

// Reads anew at each showing, so the form follows the camera's present record and not what an
// earlier showing left in it.
void CLPRPlateAreaSetDialog::showEvent(QShowEvent *event)
{
    CBoxDialog::showEvent(event);
    requestRead();
}

void CLPRPlateAreaSetDialog::requestRead()
{
    // Covers a read that could not be started; a started one is answered in
    // onUpdateGetLPRAreaSetConfig or expires.
    if (!m_exchange->read())
        FancyMessageBox::showMessage(tr("Get Area Set Config Failed"));
}

void CLPRPlateAreaSetDialog::onUpdateGetLPRAreaSetConfig(long lDeviceID, int nChannel, int nType, int nResult)
{
    // Answers to other dialogs' reads name other cameras or channels.
    switch (m_exchange->takeReadAnswer(lDeviceID, nChannel, nType, nResult)) {
    case LprFunctionExchange::Answer::NotOurs:
        return;
    case LprFunctionExchange::Answer::Failed:
        FancyMessageBox::showMessage(tr("Get Area Set Config Failed"));
        return;
    case LprFunctionExchange::Answer::Loaded:
        break;
    }
    FancyMessageBox::showMessage(tr("Get Area Set Config Success"));
    *_config = _pPlateDetect->stPlateDetectConfig.stPlateParam;
    // Takes its values from _config, so the copy above has to come first.
    onUpdateConfig(0, lDeviceID, nChannel, nullptr, nResult);
    // The picture shows the gate line level across the first area; the
    // record keeps the device's line until the operator moves it.
    ui->labelPicture->InitData(_config.get(), m_strFileName);
}

void CLPRPlateAreaSetDialog::onUpdateSetLPRAreaSetConfig(long lDeviceID, int nChannel, int nType, int nResult)
{
    // Only the answer to this dialog's own write, a late one aside: it names
    // the camera and channel the write went to.
    if (!m_exchange->takeWriteAnswer(lDeviceID, nChannel, nType, &nResult))
        return;
    savedResult(lDeviceID, nChannel, nResult);
}

// Reached from the gateway's answer and from the exchange's settled callback alike.
void CLPRPlateAreaSetDialog::savedResult(long lDeviceID, int nChannel, int nResult)
{
    if (nResult <= 0) {
        FancyMessageBox::showMessage(tr("Set Area Set Config Failed"));
        return;
    }
    FancyMessageBox::showMessage(tr("Set Area Set Config Success"));
    // initData may have turned the dialog to another camera or channel since the write. The
    // success is still reported then, but the dialog stays open for its new target.
    if (lDeviceID == _lDeviceID && nChannel == _nChannelNo)
        accept();
}

void CLPRPlateAreaSetDialog::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before the base class paints, as Qt allows one active
        // painter on a widget at a time.
        QPainter painter(this);
        BoxDialog::TitleBandStyle style = BoxDialog::TitleBandStyle::standard(width());
        // Leaves one pixel free at either side: at a width of 400 the band is 398 wide and covers
        // columns 1 to 398.
        style.band = QRect(1, 1, width() - 2, kTitleBandPx);
        style.line = QRect(1, kTitleBandPx, width() - 2, kLineHeightPx);
        style.fontPointSize = kTitlePointSize;
        BoxDialog::paintTitleBand(painter, style, windowTitle());
    }
    // Called last, so whatever the base class draws lies over the title band.
    CBoxDialog::paintEvent(event);
}
