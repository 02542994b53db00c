// The face detection alarm of a channel (type 74): whether the alarm is
// armed, the area in which the device looks for faces (a rectangle dragged
// over a picture captured from the channel), the event interval and what
// the alarm links.
#pragma once

#include "csmartareaalarmpage.h"

struct tagKestrin_FaceDetectConfig;
class CFaceDetectSelectAreaConfig;
namespace Ui {
class CFaceDetectConfig;
}

class CFaceDetectConfig : public CSmartAreaAlarmPage
{
    Q_OBJECT
public:
    explicit CFaceDetectConfig(QWidget *parent = nullptr);
    ~CFaceDetectConfig() override;

    Ui::CFaceDetectConfig *form() const { return ui; }
    CFaceDetectSelectAreaConfig *areaDialog() const { return _selectAreaWidget; }

protected:
    AreaFields areaFields() override;
    void loadArea(const QString &picture) override;
    void storeArea() override;

private:
    Ui::CFaceDetectConfig *ui = nullptr;
    tagKestrin_FaceDetectConfig *_config = nullptr;
    CFaceDetectSelectAreaConfig *_selectAreaWidget = nullptr;
};
