// The plate detection alarm of a channel (type 72): whether the alarm is
// armed, the plate parameters (the area in which plates are looked for,
// dragged over a picture captured from the channel, the plate widths and
// the local plate prefix), the event interval and what the alarm links.
#pragma once

#include "csmartareaalarmpage.h"

struct tagKestrin_PlateDetectConfig;
class CLPRConfig;
namespace Ui {
class CLPRDetectConfig;
}

class CLPRDetectConfig : public CSmartAreaAlarmPage
{
    Q_OBJECT
public:
    explicit CLPRDetectConfig(QWidget *parent = nullptr);
    ~CLPRDetectConfig() override;

    Ui::CLPRDetectConfig *form() const { return ui; }
    CLPRConfig *plateDialog() const { return _lprConfig; }

protected:
    AreaFields areaFields() override;
    void loadArea(const QString &picture) override;
    void storeArea() override;

private:
    Ui::CLPRDetectConfig *ui = nullptr;
    tagKestrin_PlateDetectConfig *_config = nullptr;
    CLPRConfig *_lprConfig = nullptr;
};
