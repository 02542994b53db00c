// Shows one device's cloud serial as a QR Code, with the device's name and
// the serial beside it, so that a mobile application can scan the device.
// The device manager page keeps one and reuses it; every showing reads the
// device again and draws its code afresh.
#pragma once

#include "shell/framelesswidget.h"

#include <QByteArray>
#include <QImage>
#include <memory>
#include <vector>

struct tagKestrin_DimenCode;
class CCQR_Encode;
class QLabel;
class QLineEdit;
class QToolButton;

class CShowDimenCode : public CBoxDialog
{
    Q_OBJECT
public:
    static constexpr int kWidthPx = 320;
    static constexpr int kHeightPx = 260;
    static constexpr int kPicturePx = 115;
    static constexpr int kMaxSerialBytes = 63; // the record's serial field less its terminator
    static constexpr int kModulePx = 5;

    explicit CShowDimenCode(QWidget *parent = nullptr);
    ~CShowDimenCode() override;

    // The device shown at the next showing.
    void onShowDimenCode(int deviceId) { m_lDeviceID = deviceId; }

    // Encodes the serial and draws it into the pixel buffer: 5 x 5 pixels a
    // module from (5, 5), white around.  False (nothing drawn) for an empty
    // serial or one the encoder refuses.
    bool GetSn(const QByteArray &serial);
    // The side of the last symbol in modules (0 before any).
    int symbolSide() const;
    // The drawn picture before scaling (null when nothing was drawn).
    QImage snImage() const { return m_image; }

public slots:
    void onBtnClose();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void limitUi();
    void iniDlg();

    int m_lDeviceID = 0;
    std::unique_ptr<CCQR_Encode> m_QR_Encode;
    std::unique_ptr<tagKestrin_DimenCode> _snQrCode;
    // S rows of 3 x S bytes (RGB), S = 5 x side + 11.
    std::vector<unsigned char> _szSnQrCodeImage;
    QImage m_image;

    QLabel *labelDeviceName = nullptr;
    QLineEdit *lineEditDeviceName = nullptr;
    QLabel *label = nullptr;
    QLineEdit *labelSnQRCodeText = nullptr;
    QLabel *labelSnQRCode = nullptr;
    QToolButton *m_closeButton = nullptr;
};
