// The plate live side panel beside a plate camera's live pane: the fill
// light, the recognition trigger, one forced recognition, the barrier gate,
// a number for the LED screen at the gate, the plate area dialog on a fresh
// snapshot, the "Plate Config" dialog, and the plates recognised, newest
// first.  The host calls SetActiveWnd when its active pane changes and
// addPlateInfo for every plate picture of the device.
#pragma once

#include "lprfunctionexchange.h"
#include "records/lprconfig.h"

#include <QWidget>
#include <memory>

class CLprConfigDialog;
class CLPRPlateAreaSetDialog;
class QStandardItemModel;

namespace Ui {
class CLPRRealPlayConfigWidget;
}

class CLPRRealPlayConfigWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CLPRRealPlayConfigWidget(QWidget *parent = nullptr);
    ~CLPRRealPlayConfigWidget() override;

    void SetActiveWnd(int window);
    void addPlateInfo(long lDeviceID, const QString &path);

    static constexpr int kMaxPlateRows = 1000;

    Ui::CLPRRealPlayConfigWidget *form() const { return ui.get(); }
    QStandardItemModel *plateModel() const { return m_PlateInfoModel; }
    CLprConfigDialog *configDialog() const { return _lprConfigDialog; }
    CLPRPlateAreaSetDialog *areaDialog() const { return _lprAreaSetDialog; }
    long deviceId() const { return _lDeviceID; }
    int channel() const { return _nChannelNo; }

public slots:
    void onLightModeChanged(int index);
    void onLightLevelChanged(int index);
    void onRecognizeModeChanged(int index);
    void onBtnRecognize();
    void onBtnOpenGate();
    void onBtnSetArea();
    void onBtnLedConfig();
    void onBtnSaveLedShow();
    void onShowTypeChanged(int index);
    void onLineNoChanged(int index);
    void onUpdateGetLPRLightControl(long lDeviceID, int nChannel, int nType, int nResult);
    void onUpdateSetLPRLightControl(long lDeviceID, int nChannel, int nType, int nResult);
    void onUpdateGetLPRRecognizeMode(long lDeviceID, int nChannel, int nType, int nResult);
    void onUpdateSetLPRRecognizeMode(long lDeviceID, int nChannel, int nType, int nResult);
    void onUpdateGetLedShowConfig(long lDeviceID, int nChannel, int nType, int nResult);
    void onUpdateSetLedShowConfig(long lDeviceID, int nChannel, int nType, int nResult);
    void onUpdateSetOpenGateConfig(long lDeviceID, int nChannel, int nType, int nResult);
    void onUpdateSetForceRecognize(long lDeviceID, int nChannel, int nType, int nResult);
    void onOpenVideoResult(int window, long info);
    void onCloseVideoResult(int window);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void followActiveWindow();
    void writeLight();
    void updateLevelEnabled();
    static QString deviceName(long lDeviceID);

    std::unique_ptr<Ui::CLPRRealPlayConfigWidget> ui;
    CLprConfigDialog *_lprConfigDialog = nullptr;
    CLPRPlateAreaSetDialog *_lprAreaSetDialog = nullptr;
    QStandardItemModel *m_PlateInfoModel = nullptr;
    int _nActiveWindowNo = 0;
    long _lDeviceID = 0;
    int _nChannelNo = 0;
    tagKestrin_LPRLigthControl m_lightControlConfig{};
    tagKestrin_LprForceTrigRecognize m_lptForceTrigRecognizeConfig{};
    tagKestrin_LPRRecognizeTriggerMode m_lprRecognizeModeConfig{};
    tagKestrin_LprLedShow m_lprLedShow{};
    tagKestrin_PlateDetectLiftBar m_lprPlateLiftBarConfig{};
    // Reads and writes of the light and the trigger; each ends with its
    // answer or the window's time limit, a failure told.
    LprFunctionExchange m_light;
    LprFunctionExchange m_trigger;
    LprFunctionExchange m_gateWrite;
    LprFunctionExchange m_recognizeWrite;
    LprFunctionExchange m_ledWrite;
    // The snapshot "Set Area" asked for, until its picture comes (0: none).
    quint64 m_capture = 0;
    // A capture's picture (empty: none), shown in the area dialog.
    void pictureTaken(long lDeviceID, int nChannel, const QString &path);
};
