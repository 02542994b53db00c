// The status view of the lighting page: a controller's version, clock,
// sensor readings and bus state, and its four channel panels.  It holds the
// controller's lighting record and status record, polls the status every
// 2 seconds on a worker thread while the page is shown, and does all the
// traffic with the gateway.
//
// Each request hands the library a buffer of its own, kept until its answer
// (CAnswerWait); an answer is taken only for a buffer this view asked with,
// for the device it still shows, and only its copy is read.  A read of the
// lighting record with no answer within the configuration window's time
// limit fails as a failed answer does, and so does a write with no answer.
// A lighting record is written only while the last read of the controller
// it goes to was good.
#pragma once

#include "core/mythread.h"
#include "core/answerwait.h"
#include "kestrinclient.h"

#include <QWidget>
#include <array>
#include <atomic>
#include <memory>

#include "ui_cballastsetwidget.h"

class CBallastChannelSetWidget;
class QTimer;

class CBallastSetWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CBallastSetWidget(QWidget *parent = nullptr);
    ~CBallastSetWidget() override;

    static constexpr int kStatusPollMs = 2000;
    static constexpr int kPollStartMs = 2000;
    static constexpr int kAnswerPauseMs = 10;
    // Tests shorten the two 2-second waits; 0 restores them.
    static void setPacesForTest(int pollMs, int startMs);

    std::array<CBallastChannelSetWidget *, kKestrinBallastChannels> m_channelSet{};
    std::unique_ptr<Kestrin_EBM_CfgAll> m_ebmCfg;
    std::unique_ptr<Kestrin_EBMSensorInfo> m_ebmStatus;
    int m_timeSec = 0;
    long _lDeviceID = 0;
    CZorvikThread m_BallastStatus;
    std::atomic<bool> m_bBallastExitThread{false};
    int m_refreshChan = -1;
    bool m_bFahrenheit = false;
    QWidget *_widgetFront = nullptr;
    Ui_cBallastSetWidget ui;

    // Buffers of requests whose answer has not been taken yet.
    QList<const char *> requestsInFlight() const;
    // The controller whose lighting record was last read well (0: none).
    long readDevice() const { return m_readDevice; }

    void StartBallastStatusThread();
    void StopBallastStatusThread();
    void StopBallastStatusThread2();
    static int BallastStatusThread(void *param);
    void BallastStatus();

signals:
    void deviceChange(Kestrin_EBM_CfgAll *cfg);
    void showLoading();
    void hideLoading();

public slots:
    void deviceChanged(long deviceId, int channel);
    void refreshChannel(int index);
    void ballastSetUpdate(Kestrin_EBM_Cfg *cfg, int index, int timeSec, int source);
    void save();
    void timerUpdate();
    void updateBallastStatus();
    void updateBallastStatusThread(bool start);
    void onDeviceConfigUpdate(long deviceId, int channel, int type, const char *data, int size, int result);
    void onDeviceConfigSaved(long deviceId, int channel, int type, int result);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Asks for a record into a buffer of its own filled from `from`;
    // false when the library refused at once.
    bool request(long device, int type, const void *from, int size, int *refusal = nullptr);
    void readBallast();
    void takeAnswer(long device, int type, int size, int result, const QByteArray &record);
    // The outcome of a write of the lighting record to `device`: its
    // notice, and for one channel's write of the controller shown a fresh
    // read of it.
    void savedAnswer(int result, long device);
    void setClockOffset(int seconds);
    void showReading(QLabel *value, QLabel *unit, int reading, bool temperature);

    CAnswerWait *m_wait = nullptr;
    std::atomic<long> m_pollDevice{0};
    long m_readDevice = 0;
    // The lighting record as the last good read brought it.
    QByteArray m_asRead;
    // The buffer of the newest read of the lighting record: only its answer
    // is shown, so a channel's light control dialog never opens on the
    // answer to a read asked before its Set was pressed.
    const char *m_newestBallastRead = nullptr;
    QTimer *m_startTimer = nullptr;
};
