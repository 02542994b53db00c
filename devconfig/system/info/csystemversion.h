// The read-only page of what a device reports about itself (type 1).  An
// ordinary device shows its firmware version, build and run time, channel
// and alarm counts, cloud serial number and NAT state; a device added by its
// P2P UUID shows its hardware version, firmware and model names made from
// its P2P product name, the UUID with a QR code of it, and its P2P version.
// OK goes back to the function panel and sends nothing.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

#include <QImage>
#include <memory>

struct tagKestrin_SysVersionInfo;
struct tagKestrin_DimenCode;
class CCQR_Encode;
namespace Ui {
class CSystemVersion;
}

class CSystemVersion : public CConfigPageBase
{
    Q_OBJECT
public:
    static constexpr int kQrImageBytes = 120000; // RGB of up to 196 x 196 pixels
    static constexpr int kMaxQrModules = 37;     // version 5, the most the buffer holds
    static constexpr int kQrPictureSide = 115;

    explicit CSystemVersion(QWidget *parent = nullptr);
    ~CSystemVersion() override;

    Ui::CSystemVersion *form() const { return ui; }

    // 4: the rows of a device added by its UUID; any other value: the rows
    // of an ordinary device.  Always 1.
    int setAllControl(int nType);
    // Encodes the zero-terminated text as a QR symbol and paints it into the
    // pixel buffer, 5 x 5 pixels a module with a white border of 5 pixels at
    // the top and left and 6 at the bottom and right.  False when the buffers
    // are not made yet or the text cannot be encoded within 37 modules.
    bool GetSn(unsigned char *text);

    // The encoder (null until a UUID was first shown) and the picture of the
    // last symbol before scaling (null before any).
    const CCQR_Encode *encoder() const { return m_QR_Encode.get(); }
    QImage snImage() const;

    // "V" and the four bytes of a P2P version, most significant first, each
    // written in hexadecimal and read as a decimal number (0 when it holds a
    // hexadecimal letter).
    static QString p2pVersionText(int32_t version);

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;

private:
    // Every child but OK and the loading overlay.
    void enableAllControl(bool enable);
    void showNormalView();
    void showQrCode(const QByteArray &uuid);

    Ui::CSystemVersion *ui = nullptr;
    tagKestrin_SysVersionInfo *_config = nullptr;
    std::unique_ptr<CCQR_Encode> m_QR_Encode;
    std::unique_ptr<tagKestrin_DimenCode> _snQrCode;
    std::unique_ptr<unsigned char[]> _szSnQrCodeImage;
};
