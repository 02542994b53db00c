/*
 * Builds a frameless dialog and refills it each time it is shown. The show event runs iniDlg,
 * which reads the device chosen by the stored ID, fills the text fields and passes the serial
 * bytes to GetSn. That encodes them, paints the modules into an RGB buffer and leaves a copy in
 * m_image, which iniDlg scales for the label. The device ID must therefore be set before the
 * dialog is shown.
 */
#include "cshowdimencode.h"
#include "devicemanagerhelpers.h"

#include "devices/qrcode/ccqr_encode.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "shell/cstylemanager.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QShowEvent>
#include <QSpacerItem>
#include <QToolButton>
#include <cstring>

using DeviceManagerHelpers::scaled;

namespace {
constexpr int kCloseButtonPx = 20;
constexpr int kCloseRightPx = 25;
constexpr int kTextHeightPx = 20;
} // namespace

CShowDimenCode::CShowDimenCode(QWidget *parent) : CBoxDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("BoxDialog_CShowDimenCode"));

    auto *outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setSpacing(10);
    auto *inner = new QGridLayout;
    inner->setObjectName(QStringLiteral("gridLayout"));
    inner->setSpacing(10);
    labelDeviceName = new QLabel(tr("Device Name"), this);
    labelDeviceName->setObjectName(QStringLiteral("labelDeviceName"));
    lineEditDeviceName = new QLineEdit(this);
    lineEditDeviceName->setObjectName(QStringLiteral("lineEditDeviceName"));
    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    labelSnQRCodeText = new QLineEdit(this);
    labelSnQRCodeText->setObjectName(QStringLiteral("labelSnQRCodeText"));
    inner->addWidget(labelDeviceName, 0, 0);
    inner->addWidget(lineEditDeviceName, 0, 1);
    inner->addWidget(label, 1, 0);
    inner->addWidget(labelSnQRCodeText, 1, 1);
    outer->addLayout(inner, 0, 0, 1, 3);
    labelSnQRCode = new QLabel(this);
    labelSnQRCode->setObjectName(QStringLiteral("labelSnQRCode"));
    // Expanding spacers in columns 0 and 2 share the spare width and keep the picture centred in
    // column 1.
    outer->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    outer->addWidget(labelSnQRCode, 1, 1);
    outer->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    // Needs the outer grid in place, because it sets margins through layout(), and must come
    // before the close button is placed, because that uses width().
    limitUi();

    lineEditDeviceName->setReadOnly(true);
    labelSnQRCodeText->setReadOnly(true);
    label->setText(CMainIni::_CloudName.isEmpty() ? tr("CloudID") : CMainIni::_CloudName);

    // A frameless window has no system close button; this one belongs to no layout, so it is
    // positioned by hand.
    m_closeButton = new QToolButton(this);
    m_closeButton->setObjectName(QStringLiteral("SysClose"));
    m_closeButton->setFixedSize(scaled(kCloseButtonPx), scaled(kCloseButtonPx));
    m_closeButton->setIcon(QIcon(CStyleManager::picturePath(QStringLiteral("/buttons/sys_cls.png"))));
    m_closeButton->setToolTip(tr("Close"));
    m_closeButton->move(width() - kCloseRightPx,
                        (CMainIni::currentBoxDialogTitleHeight() - kCloseButtonPx) / 2);
    connect(m_closeButton, &QToolButton::clicked, this, &CShowDimenCode::onBtnClose);
}

// Defaulted here because the unique_ptr members point to types the header only declares.
CShowDimenCode::~CShowDimenCode() = default;

void CShowDimenCode::limitUi()
{
    setFixedSize(scaled(kWidthPx), scaled(kHeightPx));
    layout()->setContentsMargins(scaled(20), scaled(60), scaled(20), scaled(20));
    lineEditDeviceName->setFixedHeight(scaled(kTextHeightPx));
    labelSnQRCodeText->setFixedHeight(scaled(kTextHeightPx));
    labelSnQRCode->setFixedSize(scaled(kPicturePx), scaled(kPicturePx));
}

// Set only by a successful encoding, so a serial refused later leaves the previous side in place.
int CShowDimenCode::symbolSide() const
{
    return _snQrCode ? _snQrCode->size : 0;
}

void CShowDimenCode::onBtnClose()
{
    close();
}

void CShowDimenCode::showEvent(QShowEvent *event)
{
    // Placed by the page; every showing reads the device again.
    if (event->type() == QEvent::Show)
        iniDlg();
}

void CShowDimenCode::iniDlg()
{
    Kestrin_DeviceInfo info;
    // Zeroed first so that the fields read below hold no stray stack data if the lookup leaves
    // them unfilled.
    std::memset(static_cast<void *>(&info), 0, sizeof info);
    CGlobalLogic::Instance()->getDeviceInfo(m_lDeviceID, &info);
    lineEditDeviceName->setText(LocalText::readField(info.name));
    // Kept as bytes because GetSn encodes bytes; the text field shows the same bytes as Latin-1.
    const QByteArray serial = LocalText::readFieldBytes(info.cloudSn, sizeof info.cloudSn);
    labelSnQRCodeText->setText(QString::fromLatin1(serial));
    labelSnQRCodeText->show();
    setWindowTitle(tr("DimenCode"));
    // GetSn returns false without this record, so it is made before the first call; the zero fill
    // makes symbolSide() 0 until a symbol is drawn.
    if (!_snQrCode) {
        _snQrCode = std::make_unique<tagKestrin_DimenCode>();
        std::memset(static_cast<void *>(_snQrCode.get()), 0, sizeof *_snQrCode);
    }
    if (!GetSn(serial) || m_image.isNull()) {
        // The dialog is reused, so the previous device's picture has to be removed when there is
        // none for this one.
        labelSnQRCode->clear();
        return;
    }
    const int side = scaled(kPicturePx);
    labelSnQRCode->setFixedSize(side, side);
    // Fast transformation picks existing pixels, so modules stay pure black or white; smoothing
    // would blur their edges to grey.
    labelSnQRCode->setPixmap(
        QPixmap::fromImage(m_image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

bool CShowDimenCode::GetSn(const QByteArray &serial)
{
    // Cleared before any early return, so a failure leaves a null image and not the last device's
    // code.
    m_image = QImage();
    if (!_snQrCode)
        return false;
    if (!m_QR_Encode)
        m_QR_Encode = std::make_unique<CCQR_Encode>();
    // The record's field holds at most 63 bytes before its terminator.
    const QByteArray text = serial.left(kMaxSerialBytes);
    if (!m_QR_Encode->EncodeData(1, 0, true, -1, text.constData(), int(text.size())))
        return false;
    const int n = m_QR_Encode->m_nSymbleSize;
    _snQrCode->size = n;
    // For a symbol of 21 modules, s is 116 and border is 110: pixels 5 to 109 hold the 105 pixels
    // of modules, leaving 5 white pixels before them and 6 after.
    const int s = kModulePx * n + 11;
    const std::size_t stride = std::size_t(3 * s);
    // Refills the whole buffer with white, which also wipes the last symbol, so the loop paints
    // only dark modules.
    _szSnQrCodeImage.assign(stride * std::size_t(s), 255);
    const int border = kModulePx * n + 5;
    for (int k = kModulePx; k < border; ++k) {
        unsigned char *row = _szSnQrCodeImage.data() + std::size_t(k) * stride;
        for (int l = kModulePx; l < border; ++l) {
            // The column index comes first, then the row. Pixels 5 to 9 divide to 1 and give
            // module 0; pixels 105 to 109 give module 20.
            if (m_QR_Encode->m_byModuleData[l / kModulePx - 1][k / kModulePx - 1])
                std::memset(row + 3 * l, 0, 3);
        }
    }
    // A deep copy: the picture does not depend on the buffer's later life.
    m_image = QImage(_szSnQrCodeImage.data(), s, s, int(stride), QImage::Format_RGB888).copy();
    return true;
}
