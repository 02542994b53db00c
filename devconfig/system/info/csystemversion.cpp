/*
 * Shows a device's reply as read-only labels, in one of two sets of rows picked by the device's
 * login type. A reply that passes acceptsReply enters at onUpdateConfig, which enables or greys
 * the labels, picks the rows, fills them from the record behind _config and then passes the reply
 * to the base class. For a device added by its UUID, showQrCode has GetSn encode the text and
 * paint it into a pixel buffer, which snImage then wraps as a picture. Encoder, symbol size and
 * pixels are kept between replies, so a picture is valid only after a successful GetSn.
 */
#include "csystemversion.h"
#include "core/debuglog.h"

#include "ui_csystemversion.h"

#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "devices/qrcode/ccqr_encode.h"
#include "kestrinclient.h"

#include <QDateTime>
#include <QDebug>
#include <QLabel>
#include <QPixmap>
#include <iterator>
#include <cstring>

namespace {

constexpr int kTypeSystemVersion = 1;
constexpr int kRecordSize = 1076;
// The fields are read straight from the struct, so its layout has to match the record; the build
// stops when its size is no longer 1076 bytes.
static_assert(sizeof(tagKestrin_SysVersionInfo) == kRecordSize);
constexpr int kUuidView = 4; // DeviceLoginType_UUID
constexpr int kNormalView = -1;
constexpr int kLevelM = 1;
constexpr int kModulePx = 5;
constexpr int kBorderPx = 5;
constexpr int kSideExtraPx = 11; // 5 before the symbol, 6 after it
// At 37 modules the side is 5 * 37 + 11 = 196 pixels and the picture 196 * 196 * 3 = 115248 bytes,
// within the 120000. The next QR size, 41 modules, would need 216 * 216 * 3 = 139968, so a larger
// kMaxQrModules needs a larger kQrImageBytes.
static_assert((kModulePx * CSystemVersion::kMaxQrModules + kSideExtraPx)
                  * (kModulePx * CSystemVersion::kMaxQrModules + kSideExtraPx) * 3
              <= CSystemVersion::kQrImageBytes);

// Fields of the record read byte for byte, never past their end.
template <std::size_t N>
QString latin1Field(const char (&field)[N])
{
    // qstrnlen stops at the first zero or after N bytes, so a field filled to its last byte
    // without a zero still gives its whole text.
    return QString::fromLatin1(field, qsizetype(qstrnlen(field, N)));
}

QDateTime releaseTime(const tagKestrin_Time &t)
{
    // Numbers that form no real day, such as month 0 in a zeroed record, make an invalid
    // QDateTime, whose toString gives an empty text.
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second, 0));
}

int imageSide(int modules)
{
    return kModulePx * modules + kSideExtraPx;
}

} // namespace

CSystemVersion::CSystemVersion(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CSystemVersion)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CSystemVersion"));
    // Nothing else in this class sets _config; init gets its address and so has to run before a
    // reply is read.
    init(kTypeSystemVersion, &_config);
    ui->setupUi(this);
    ui->toolButtonOK->setObjectName(QStringLiteral("CommonToolButton"));
    // OK only goes back; it stays usable after a failed read.
    connectButtons(nullptr, nullptr, ui->toolButtonOK);

    ui->labelVersionInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ui->labelCloudID->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ui->gridLayout_3->setVerticalSpacing(scaled(20));
    ui->gridLayout_3->setHorizontalSpacing(scaled(20));
    ui->toolButtonOK->setFixedSize(scaled(75), scaled(25));
    // Until a reply tells the login type, the page shows the rows of an ordinary device.
    setAllControl(kNormalView);
}

CSystemVersion::~CSystemVersion()
{
    delete ui;
}

int CSystemVersion::setAllControl(int nType)
{
    // The version, extra channel and NAT labels are in neither list below, so they stay visible in
    // both views.
    const bool uuid = nType == kUuidView;
    for (QWidget *w : {static_cast<QWidget *>(ui->labelFirmwareVersion), static_cast<QWidget *>(ui->labelFirmwareVersion_2),
                       static_cast<QWidget *>(ui->labelDeviceName), static_cast<QWidget *>(ui->labelDeviceName_2),
                       static_cast<QWidget *>(ui->labelModel), static_cast<QWidget *>(ui->labelModel_2),
                       static_cast<QWidget *>(ui->labelUUID), static_cast<QWidget *>(ui->labelUUID_2),
                       static_cast<QWidget *>(ui->labelTUTKVersion), static_cast<QWidget *>(ui->labelTUTKVersion_2),
                       static_cast<QWidget *>(ui->labelSnQRCode)})
        w->setVisible(uuid);
    for (QWidget *w : {static_cast<QWidget *>(ui->label_4), static_cast<QWidget *>(ui->labelCloudID),
                       static_cast<QWidget *>(ui->label_2), static_cast<QWidget *>(ui->labelBuilTimeInfo),
                       static_cast<QWidget *>(ui->label_3), static_cast<QWidget *>(ui->labelRunStatusInfo),
                       static_cast<QWidget *>(ui->label_6), static_cast<QWidget *>(ui->labelRecordChansInfo),
                       static_cast<QWidget *>(ui->label_8), static_cast<QWidget *>(ui->labelAlarmInChannels),
                       static_cast<QWidget *>(ui->label_9), static_cast<QWidget *>(ui->labelAlarmOutChannels)})
        w->setVisible(!uuid);
    ui->label->setText(uuid ? tr("Hardware Version") : tr("Version"));
    return 1;
}

void CSystemVersion::enableAllControl(bool enable)
{
    // The page is all labels: they go grey after a failed read too.
    onEnableAllControl(enable);
    const QWidget *loading = overlay();
    // findChildren also descends into the overlay, so the overlay's own labels have to be skipped
    // by hand.
    for (QLabel *label : findChildren<QLabel *>())
        if (!loading->isAncestorOf(label))
            label->setEnabled(enable);
}

QString CSystemVersion::p2pVersionText(int32_t version)
{
    const auto v = quint32(version);
    QStringList parts;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const QString digits = QStringLiteral("%1").arg((v >> shift) & 0xFFu, 2, 16, QLatin1Char('0'));
        bool ok = false;
        const int value = digits.toInt(&ok, 10);
        parts << QString::number(ok ? value : 0);
    }
    return QStringLiteral("V%1.%2.%3.%4").arg(parts.at(0), parts.at(1), parts.at(2), parts.at(3));
}

void CSystemVersion::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    // A failed read (nResult 0) only greys the page; the rows below are still filled from the
    // record.
    enableAllControl(nResult != 0);
    Kestrin_DeviceInfo device;
    CGlobalLogic::Instance()->getDeviceInfo(lDeviceID, &device);
    const bool uuidView = device.loginType == DeviceLoginType_UUID;
    setAllControl(uuidView ? kUuidView : kNormalView);
    qCDebug(lcConfig) << "Update System Version";

    ui->labelVersionInfo->setText(latin1Field(_config->strVirsion));
    if (uuidView) {
        // The product name and P2P version count only when the device could read them. Otherwise
        // the labels are emptied, so that texts of an earlier reply do not remain.
        if (_config->nGetTutkVersionResult > 0) {
            const QString product = latin1Field(_config->stTutkVersion.Product);
            const QDateTime built = releaseTime(_config->stSoftReleaseTime);
            ui->labelFirmwareVersion_2->setText(
                QStringLiteral("%1_%2").arg(product, built.toString(QStringLiteral("yyyyMMdd"))));
            // A product "N9" with 16 channels becomes "N9B-16", shown both as device name and as
            // model.
            const QString model = QStringLiteral("%1B-%2").arg(product).arg(device.channelCount());
            ui->labelDeviceName_2->setText(model);
            ui->labelModel_2->setText(model);
            ui->labelTUTKVersion_2->setText(p2pVersionText(_config->stTutkVersion.version));
        } else {
            ui->labelFirmwareVersion_2->clear();
            ui->labelDeviceName_2->clear();
            ui->labelModel_2->clear();
            ui->labelTUTKVersion_2->clear();
        }
        if (_config->nGetTutkUUIDConfigResult > 0) {
            // Label and QR code are made from the same bytes, so the scanned text matches the
            // printed one.
            const QByteArray id = LocalText::readFieldBytes(_config->stTutkUUIDConfig.ID,
                                                            sizeof _config->stTutkUUIDConfig.ID);
            ui->labelUUID_2->setText(QString::fromLatin1(id));
            showQrCode(id);
        } else {
            ui->labelUUID_2->clear();
            // setAllControl has just made this label visible with the other UUID rows, so it has
            // to be hidden after that call, not before.
            ui->labelSnQRCode->hide();
        }
    } else {
        showNormalView();
    }
    ui->labelExtraChannel->setText(QString::number(_config->nExtraChannelCount));

    // The texts are only marked for translation here and translated when shown. The status is the
    // index: 0 to 3 have a text, any other value shows an empty label.
    static const char *const natTexts[] = {QT_TR_NOOP("Disabled"), QT_TR_NOOP("Detecting DNS"),
                                           QT_TR_NOOP("Connecting"), QT_TR_NOOP("Connected")};
    const int nat = _config->stNatStateInfo.iNatStatus;
    ui->labelNatStatus->setText(nat >= 0 && nat < int(std::size(natTexts)) ? tr(natTexts[nat]) : QString());
    ui->labelNatStatusCode->setText(latin1Field(_config->stNatStateInfo.NatInfoCode));
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

void CSystemVersion::showNormalView()
{
    const tagKestrin_SysVersionInfo &c = *_config;
    ui->labelBuilTimeInfo->setText(releaseTime(c.stSoftReleaseTime).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // Whole units of sixty, the rest dropped: a run time of 125 shows 2.
    ui->labelRunStatusInfo->setText(QStringLiteral("%1").arg(c.nDevRunTime / 60));
    // Widened to 64 bits before adding, so that two large counts cannot overflow an int.
    ui->labelRecordChansInfo->setText(QStringLiteral("%1").arg(qint64(c.nByChannelCount) + c.nDigChannelCount));
    ui->labelAlarmInChannels->setText(QStringLiteral("%1").arg(c.nAlarmInCount));
    ui->labelAlarmOutChannels->setText(QStringLiteral("%1").arg(c.nAlarmOutCount));
    const auto &serial = c.stAbilitySerialNo;
    // The record's own serial number is used only when its product type is not empty and the
    // support flag is set; otherwise the cloud ID of the common info stands in.
    const bool productSerial = serial.productType[0] != '\0' && flagOf(c.bSupportVersionProduct);
    ui->labelCloudID->setText(productSerial ? LocalText::readField(serial.serialNo) : _commonInfo.cloudId());
}

void CSystemVersion::showQrCode(const QByteArray &uuid)
{
    // Made on the first UUID shown and then reused, so an ordinary device never costs the buffer.
    // The zeroed size makes snImage return a null image until a symbol has been encoded.
    if (!m_QR_Encode) {
        m_QR_Encode = std::make_unique<CCQR_Encode>();
        _snQrCode = std::make_unique<tagKestrin_DimenCode>();
        std::memset(static_cast<void *>(_snQrCode.get()), 0, sizeof *_snQrCode);
        _szSnQrCodeImage = std::make_unique<unsigned char[]>(kQrImageBytes); // zero-filled
    }
    // GetSn takes a writable pointer; data() on this copy detaches it, so the caller's bytes
    // cannot change.
    QByteArray text = uuid; // zero-terminated
    if (!GetSn(reinterpret_cast<unsigned char *>(text.data()))) {
        ui->labelSnQRCode->hide();
        return;
    }
    ui->labelSnQRCode->show();
    const QImage image = snImage();
    if (image.isNull()) {
        ui->labelSnQRCode->hide();
        return;
    }
    ui->labelSnQRCode->setFixedSize(kQrPictureSide, kQrPictureSide);
    // Nearest-pixel scaling keeps the modules pure black and white. Source and target are both
    // square, so ignoring the aspect ratio distorts nothing. The pixmap has its own pixels and
    // does not depend on the buffer afterwards.
    ui->labelSnQRCode->setPixmap(QPixmap::fromImage(
        image.scaled(kQrPictureSide, kQrPictureSide, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

QImage CSystemVersion::snImage() const
{
    if (!_snQrCode || !_szSnQrCodeImage || _snQrCode->size <= 0 || _snQrCode->size > kMaxQrModules)
        return QImage();
    const int n = imageSide(_snQrCode->size);
    // The image does not copy the buffer: it must not outlive the page, and the next GetSn changes
    // what it shows. The line length 3 * n is given because the rows are packed without QImage's
    // usual padding to 4 bytes.
    return QImage(_szSnQrCodeImage.get(), n, n, 3 * n, QImage::Format_RGB888);
}

bool CSystemVersion::GetSn(unsigned char *text)
{
    if (!_szSnQrCodeImage || !_snQrCode || !m_QR_Encode || !text)
        return false;
    const bool encoded = m_QR_Encode->EncodeData(kLevelM, 0, true, -1, reinterpret_cast<const char *>(text), 0);
    _snQrCode->size = m_QR_Encode->m_nSymbleSize;
    // A larger symbol would not fit the buffer.
    if (!encoded || _snQrCode->size > kMaxQrModules) {
        // Size 0 makes snImage return a null image, so a symbol too large for the buffer is never
        // drawn from it.
        if (encoded)
            _snQrCode->size = 0;
        return false;
    }
    const int size = _snQrCode->size;
    const int n = imageSide(size);
    unsigned char *pixels = _szSnQrCodeImage.get();
    // White first, for the border as well; the loops then paint only the dark modules.
    std::memset(pixels, 255, size_t(n) * size_t(n) * 3);
    // For 21 modules n is 116 and end 110: pixels 5 to 109 are visited, 5 / 5 - 1 = 0 is the first
    // module and 109 / 5 - 1 = 20 the last, and 110 to 115 stay white. The module table is indexed
    // by column first, then row.
    const int end = kModulePx * size + kBorderPx;
    for (int r = kBorderPx; r < end; ++r)
        for (int c = kBorderPx; c < end; ++c)
            if (m_QR_Encode->m_byModuleData[c / kModulePx - 1][r / kModulePx - 1])
                std::memset(pixels + (size_t(r) * size_t(n) + size_t(c)) * 3, 0, 3);
    return true;
}
