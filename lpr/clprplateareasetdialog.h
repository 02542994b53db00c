// Plate recognition set-up of one camera channel: the snapshot with the
// recognition area, gate line and plate sizes (CLabelPlateArea), the local
// plate prefix, the recognised plate types, vehicle brands, sizes and
// colours, and the plate widths.  Reads the camera's plate area record
// (function 12, 2740 bytes) every time it is shown and writes it back whole
// on OK, changing only the plate parameters at offset 24, and of them only
// what the operator edited; and only once it has read the record of the
// camera and channel it now stands for.
#pragma once

#include "shell/framelesswidget.h"
#include "shell/licenseplateletters.h"

#include <QString>
#include <memory>
#include <vector>

class CCheckCombox;
class LprFunctionExchange;
class QComboBox;
struct tagKestrin_PlateDetectConfig;
struct tagKestrin_PlateDetectCfg;
struct tagKestrin_Province_LicensePlateLetterCode;
namespace Ui {
class CLPRPlateAreaSetDialog;
}

class CLPRPlateAreaSetDialog : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CLPRPlateAreaSetDialog(QWidget *parent = nullptr);
    ~CLPRPlateAreaSetDialog() override;

    void initData(long lDeviceID, int nChannel);
    int initPlateInfo(const tagKestrin_PlateDetectCfg *config, const QString &picturePath);
    int getPlateInfo(tagKestrin_PlateDetectCfg *out) const;
    int onSaveConfig();

    static bool setCurrentIndexByItemData(QComboBox *box, int value);
    static int getCurrentIndexByItemData(const QComboBox *box);
    // The ticked items' ids as bits; setting ticks exactly the items whose
    // id bit is set.
    static int getCheckComboBoxSelectInfo(const CCheckCombox *box);
    static void setCheckComboBoxSelectInfo(CCheckCombox *box, int bits);
    // `read` with the bits of the items the operator can tick taken from
    // the box; the bits of no such item stay as read.
    static int withTicks(const CCheckCombox *box, int read);

    Ui::CLPRPlateAreaSetDialog *form() const { return ui.get(); }
    const tagKestrin_PlateDetectCfg *workingCopy() const { return _config.get(); }

    // Plate types 8 and 9 have no bit in the record's 8-bit plate type field.
    static constexpr int kPlateTypeBits = 8;

signals:
    void setMaxOrMinPlateSize(int maxWidth, int minWidth);

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult);
    void onOK();
    void onApply();
    void onCancel();
    void onStateChanged(int state);
    void onMaxPlateCodeWidthChanged(const QString &text);
    void onMinPlateCodeWidthChanged(const QString &text);
    void onCurrentProvinecNameChanged(int index);
    void onCurrentCityNameChanged(int index);
    void onUpdateCapturePic(const QString &path);
    void onUpdateGetLPRAreaSetConfig(long lDeviceID, int nChannel, int nType, int nResult);
    void onUpdateSetLPRAreaSetConfig(long lDeviceID, int nChannel, int nType, int nResult);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Tells a save's outcome: its answer, or what reading its record back showed.
    void savedResult(long lDeviceID, int nChannel, int nResult);
    void requestRead();
    void emitPlateSizes();

    std::unique_ptr<Ui::CLPRPlateAreaSetDialog> ui;
    std::unique_ptr<tagKestrin_PlateDetectConfig> _pPlateDetect;
    std::unique_ptr<tagKestrin_PlateDetectCfg> _config;
    std::vector<tagKestrin_Province_LicensePlateLetterCode> m_stProvinceLicensePlateLetterCode;
    QString m_strFileName;
    long _lDeviceID = 0;
    int _nChannelNo = 0;
    LicensePlateLetters::PrefixKeeper m_prefix;
    LicensePlateLetters::WidthKeeper m_widths;

    // Reads and writes of _pPlateDetect, and whose record it holds.
    std::unique_ptr<LprFunctionExchange> m_exchange;
};
