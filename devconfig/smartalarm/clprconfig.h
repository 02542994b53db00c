// The plate area dialog of the plate detection page: the rectangle in which
// the device looks for plates, dragged over a picture captured from the
// channel, the smallest and largest plate width, and the local plate prefix
// (a province's short name and a city letter).
//
// It edits a copy of the record's plate parameters.  The page loads it after
// every read of its record (initPlateInfo with the parameters and no
// picture), opens it on a captured picture (initPlateInfo with the picture,
// then exec) and copies the parameters back when it saves (getPlateInfo).
// A load with parameters refreshes the width fields and the two lists; a
// width no device takes shows as an empty field, and it, like a province or
// letter that no list item carries, is written back unchanged unless the
// operator types or picks another one.  OK writes the widths and the prefix
// when the edited widths keep to 50-250 with the smallest not above the
// largest; otherwise it says "MaxWidth or MinWidth error.", writes nothing
// and closes all the same.
#pragma once

#include "crectareadialog.h"
#include "shell/licenseplateletters.h"

#include <memory>
#include <vector>

struct tagKestrin_PlateDetectCfg;
struct tagKestrin_Province_LicensePlateLetterCode;
class QComboBox;
namespace Ui {
class CLPRConfig;
}

class CLPRConfig : public CRectAreaDialog
{
    Q_OBJECT
public:
    explicit CLPRConfig(QWidget *parent = nullptr);
    ~CLPRConfig() override;

    Ui::CLPRConfig *form() const { return ui.get(); }
    const tagKestrin_Province_LicensePlateLetterCode *table() const
    {
        return m_stProvinceLicensePlateLetterCode.data();
    }

    // Takes the plate parameters (none: the dialog's copy stays) and the
    // picture's path; an empty path forgets the earlier picture.
    bool initPlateInfo(const tagKestrin_PlateDetectCfg *config, const QString &picture);
    bool getPlateInfo(tagKestrin_PlateDetectCfg *config) const;

    static bool setCurrentIndexByItemData(QComboBox *box, int value);
    static int getCurrentIndexByItemData(const QComboBox *box);

public slots:
    void onCurrentProvinecNameChanged(int index);
    void onCurrentCityNameChanged(int index);
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult);
    void onSaveConfig();
    void onOK();
    void onApply();
    void onCancel();
    void onStateChanged(int state);

private:
    std::unique_ptr<Ui::CLPRConfig> ui;
    std::unique_ptr<tagKestrin_PlateDetectCfg> _config;
    std::vector<tagKestrin_Province_LicensePlateLetterCode> m_stProvinceLicensePlateLetterCode;
    LicensePlateLetters::PrefixKeeper m_prefix;
    LicensePlateLetters::WidthKeeper m_widths;
};
