// The smart-alarm page: a tab per smart alarm the device offers (blur
// check, plate detection, face detection) over one row of Apply, OK and Cancel.  The tabs
// follow the capability record at every show; a page is made the first time
// a device needs it and then kept, so its picture connections are made once.
// The container relays the plate and face pages' picture captures to the window and the
// captured picture back.
#pragma once

#include "devconfig/system/cconfigtabcontainer.h"

#include <QList>
#include <QString>

class CBlurCheckAlarmConfig;
class CFaceDetectConfig;
class CLPRDetectConfig;

class CIntelligentAlarmConfig : public CConfigTabContainer
{
    Q_OBJECT
public:
    explicit CIntelligentAlarmConfig(QWidget *parent = nullptr);

    CBlurCheckAlarmConfig *blurPage() const { return _blurCheckAlarmConfig; }
    CFaceDetectConfig *facePage() const { return _faceDetectConfig; }
    CLPRDetectConfig *platePage() const { return _lprDetectConfig; }

public slots:
    // Apply: saves the page of the current tab once its record was read; with
    // no tab it saves nothing.
    void onApply();
    // OK: saves as Apply does and goes back to the panel in any case.
    void onOk();

signals:
    void catchPicture();
    void updateCapturePic(QString path);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The pages made so far (a page is made when its tab is first needed).
    QList<QWidget *> madePages() const;

    CBlurCheckAlarmConfig *_blurCheckAlarmConfig = nullptr;
    CFaceDetectConfig *_faceDetectConfig = nullptr;
    CLPRDetectConfig *_lprDetectConfig = nullptr;
};
