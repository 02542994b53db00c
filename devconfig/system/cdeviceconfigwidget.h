// Function page 13: the device configuration window.  It holds the
// configuration pages in one stack, binds the device and channel being
// configured, relays the pages' record requests to the gateway with that
// device and channel, and hands the gateway's answers on: to the page whose
// request they answer (or, for requests nobody relayed through a page, to
// every page, which filter them by type), or to the one receiver that waits
// for an answer of its own kind.
//
// Every read is lent a buffer of the window's own, which the library fills;
// the answer is copied into the asking page's record when it arrives.  So a
// page may go, or save, while the library still fills its read.  A request
// the gateway refuses, or that has no answer within answerTimeoutMs(), ends
// on the failure road as a device's failed answer would.
//
// A save answer names only the device, channel and type, so saves of one
// device, channel and type take turns, with every other writer of them in
// the program (CAnswerTurnTaker): a save is sent when no other of its key
// is on its way and none that ended unanswered is still owed its late
// answer (until that answer comes, its device drops, or one more time limit
// has passed since it ended).  Until then it waits with a copy of what it
// sends, its page busy; a refusal when its turn comes is told as the
// device's, and one whose limit runs out first is told not answered and
// never sent.  A save that ended unanswered is remembered until its late
// answer has come, which is let go.  Should a newer save still take an
// answer while such an answer is owed, it cannot tell the two apart: it is
// never told success on it.  A save of a page's own record is settled by
// reading the record back (success when the device holds what it sent);
// any other, or one whose read-back cannot tell, is told a refusal among
// what it took, else that it was not answered.  A save that has taken an
// answer is never remembered as owing one.
#pragma once

#include "core/answerwait.h"
#include "shell/cdropwidget.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <list>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

class QHBoxLayout;
class QStackedLayout;
class CDeviceTreeWidget;
class CDeviceConfigPanel;
class CAnswerWait;
class CNetworkConfig;
class CEncodeConfig;
class COutputModeConfig;
class CCameraParamConfig;
class CPTZConfig;
class CSystemVersion;
class CSystemConfig;
class CExceptionHandling;
class CVideoDetectConfig;
class CAlarmInputConfig;
class CAlarmOutputConfig;
class CDVRHumanDetect;
class CVideoAnalyseConfig;
class CFaceMotionDetectConfig;
class CCarParkingConfig;
class CIntelligentAlarmConfig;
class CDiskConfig;
class CRecordConfig;
class CSnapConfig;
class CSnapScheduleConfig;
class CUserManagerConfig;
class CResumeDefaultConfig;
class COtherToolFunctionConfig;
class cuartconfig;
class CDigitalChannelConfig;
class CDigitalChannelStatusConfig;
class CChannelModeConfig;
class CAIBox;
class CConfigPageBase;

class CDeviceConfigWidget : public CDropWidget, public CAnswerTurnTaker
{
    Q_OBJECT
public:
    explicit CDeviceConfigWidget(QWidget *parent = nullptr);
    ~CDeviceConfigWidget() override;

    // How long a request may stay unanswered before it fails with the
    // time-out result; tests shorten it (0 or less restores the default).
    static constexpr int kAnswerTimeoutMs = CAnswerWait::kDefaultTimeoutMs;
    static int answerTimeoutMs();
    static void setAnswerTimeoutMs(int ms);

    // What the window is delivering while it emits an answer: the request's
    // asker and number, whether it was a page's request the window relayed
    // (tracked), and whether the window itself ended it (refused or timed
    // out: local).
    struct Delivery {
        const QObject *requester = nullptr;
        quint64 serial = 0;
        bool tracked = false;
        bool local = false;
    };
    const Delivery &delivery() const { return m_delivery; }
    // Requests sent and not answered yet, and reads that timed out whose
    // buffers the library may still fill.
    int pendingRequestCount() const { return int(m_requests.size()); }
    int expiredBufferCount() const { return int(m_expired.size()); }

    long boundDevice() const { return _lDeviceID; }
    int boundChannel() const { return _nChannel; }

    // Pages live in the stack; the window owns them.
    int addConfigPage(QWidget *page);
    void showConfigPage(QWidget *page);
    QStackedLayout *stack() const { return _stackedLayout; }
    CDeviceTreeWidget *treeWidget() const { return _treeWidget; }
    CDeviceConfigPanel *configPanel() const { return _configPannel; }
    // The page a function id shows, or null (ids without a page).
    QWidget *pageOf(int id) const;

signals:
    void updateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult);
    void updateEncodeBitRateValue(int nType, const QByteArray &list, int nLength);
    void updateQualifiedRate(int nStreamType, char *pQualifiedRate);
    void notifySaveConfigResult(int nType, int nResult);
    void notifyUpdateConfigResult(int nType, int nResult);
    void getSeviceWifiDevices(char *pConfig);
    void updateCapturePic(QString path);
    void updateRuleCapturePic(QString path, int nRule);
    void updateNetPMSClearPhoneInfoNum(int nResult);
    void updateUserManagerResult(long lDeviceID, int nChannel, int nType, int nResult);
    void updateUserManagerInfo(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult);
    void updateNetEmailTestResult(long lDeviceID, int nChannel, int nResult);
    void updateNetFtpTestResult(long lDeviceID, int nChannel, int nResult);
    void deviceChanged(long lDeviceID, int nChannel);
    void updateDigRemoteChannelConfig(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult);
    void updateDigRemoteChannelSearchDevice(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult,
                                            int nSize);
    void updateDigitalChannelModifyDeviceIP(long lDeviceID, int nChannel, int nType, int nResult);
    void updateDeviceExportConfig(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult);
    void updateDeviceExportIpcLog(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult);
    void updateDeviceImportConfigResult(long lDeviceID, int nChannel, int nType, int nResult);
    void updateSaveOpertionStorageInfoResult(long lDeviceID, int nChannel, int nType, int nResult);
    void bindDeviceChannel(long lDeviceID, int nChannel);
    void updateDDNSStatus(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult);

public slots:
    // Requests of the pages.
    void onGetDeviceConfig(int nType, char *pConfig, int nSize);
    void onSaveDeviceConfig(int nType, char *pConfig, int nSize);
    // Answers of the gateway.
    void onDeviceConfigUpdate(long lDeviceID, int nChannel, int nType, const char *pConfig, int nSize, int nResult);
    void onDeviceConfigSaved(long lDeviceID, int nChannel, int nType, int nResult);

    // Binds a device and channel (-1: the device as a whole) and tells the
    // pages which device they configure.
    void onBindDeviceChannel(long lDeviceID, int nChannel);
    void selectDevice(long lDeviceID);
    void onFunctionSelected(int id);
    void onReturnMainPanel();
    // A page changed the channel with its own channel box.
    void onChangeChannelUpdatePage(long lDeviceID, int nChannel);
    void onUpdateDeviceDisconnectStatus(long lDeviceID, int nStatus);
    void onUpdateCurrentConfigPage();
    void onGetCurrentDeviceID(long &lDeviceID);

    // What the pages need of the gateway beside their records.
    void ongetCodeStearmValue(char *pEncode, int nChannelNum, int nEncodeType, int *pValue);
    void ongetCodeStearmValueByFrameChanged(char *pEncode, int nChannelNum, char *pFormat, int nEncodeType,
                                            int *pValue);
    void onDeviceConfigGetEncodeBitRateValue(long lDeviceID, int nChannel, int nType, const QByteArray &list,
                                             int nLength);
    void onUpdateQualifiedRate(long lDeviceID, int nChannelID, int nStreamType, char *pQualifiedRate);
    void onSearchWifiDevices(char *pBuffer, int *result);
    void onClearPboneInfoNum(int nType, char *pConfig, int nSize);
    void onCatchPicture();
    void onCatchRulePicture(int nRule);
    void onPtzControllOrder(int a, int b, int c, int d, int e);
    // A capture's picture (empty: none) for rule `nRule` (0: the page's own
    // picture), shown while the window is bound to its device and channel.
    void showPicture(long lDeviceID, int nChannel, int nRule, const QString &path);
    void onStartUpgrade(char *pFile, int nSize, int nType);

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Request {
        quint64 serial = 0;
        bool save = false;
        QPointer<QObject> requester; // null for a call made by hand
        bool byHand = true;          // no object asked: the caller keeps its buffer alive
        bool byPage = false;
        int type = 0;
        long device = 0;
        int channel = 0;
        char *dest = nullptr;           // the asker's record
        int size = 0;
        std::unique_ptr<char[]> buffer; // what the library fills (reads)
        qint64 deadline = 0;
        std::optional<int> refusal; // the gateway's at once (0 or below); none while on its way
        CPooledAnswers pooled; // saves: answers taken while an older one's was owed
        QByteArray sent;       // saves of a page's own record: what went out
        QByteArray known;      // and the record as the page knew the device held it
        int subType = -1;      // saves: the sub type a read of the record carries
        bool settling = false; // saves: its read-back is on its way
        bool ownIn = false;    // saves: every answer it owed has come
        quint64 settles = 0;   // a read-back: the serial of the save it settles
        QByteArray payload;    // saves: what goes out, copied when asked
        bool turn = false;     // saves: it took its turn (or waits for it)
        bool queued = false;   // saves: waiting for its turn, not sent
    };
    class DeliveryScope;

    void createPages();
    void createButtons();
    void connectPages();

    void track(Request request);
    void armAnswerTimer();
    void onAnswerTimer();
    // Finds and removes the request an answer belongs to.
    std::list<Request>::iterator findRead(const char *buffer);
    std::list<Request>::iterator findSave(long device, int channel, int type);
    // Whether the answer's buffer is a timed-out read's; it is freed then.
    bool dropExpired(const char *buffer);
    // The sub type a read of `type` for `page` carries to the bound device.
    int readSubType(int type, const CConfigPageBase *page) const;
    // Asks the device for the record a save wrote; false when refused.
    bool readBack(const Request &save);
    // The read-back of save `serial` came (`held` the record) or failed.
    void settleSave(quint64 serial, const QByteArray *held);
    // The reply dispatch of a read answer, whoever ended it.
    void dispatchRead(long lDeviceID, int nChannel, int nType, char *record, int nSize, int nResult, int room);
    void dispatchSaved(long lDeviceID, int nChannel, int nType, int nResult);
    // Sends a save whose turn came; the library's result.
    int sendSave(const Request &save);
    // The save of `serial` among the requests, or end().
    std::list<Request>::iterator saveOf(quint64 serial);
    // The turns of saves shared with every writer of the program.
    bool sendQueued(quint64 serial) override;
    void forgetLate(long device) override;
    void lateLost(long device, int channel, int type) override;

    QHBoxLayout *_layout = nullptr;
    QStackedLayout *_stackedLayout = nullptr;
    CDeviceTreeWidget *_treeWidget = nullptr;
    CDeviceConfigPanel *_configPannel = nullptr;
    CNetworkConfig *_networkConfig = nullptr;
    CEncodeConfig *_encodeConfig = nullptr;
    COutputModeConfig *_outputModeConfig = nullptr;
    CCameraParamConfig *_cameraParamConfig = nullptr;
    CPTZConfig *_ptzConfig = nullptr;
    CSystemVersion *_systemVersion = nullptr;
    CSystemConfig *_systemConfig = nullptr;
    CExceptionHandling *_exceptionHandling = nullptr;
    CVideoDetectConfig *_videoDetectConfig = nullptr;
    CAlarmInputConfig *_alarmInputConfig = nullptr;
    CAlarmOutputConfig *_alarmOutputConfig = nullptr;
    CDVRHumanDetect *_humanDetectConfig = nullptr;
    CVideoAnalyseConfig *_videoAnalyseConfig = nullptr;
    CFaceMotionDetectConfig *_faceMotionDetectConfig = nullptr;
    CCarParkingConfig *_carParkingConfig = nullptr;
    CIntelligentAlarmConfig *_intelligentAlarmConfig = nullptr;
    CDiskConfig *_diskConfig = nullptr;
    CRecordConfig *_recordConfig = nullptr;
    CSnapConfig *_snapConfig = nullptr;
    CSnapScheduleConfig *_snapScheduleConfig = nullptr;
    CUserManagerConfig *_userManagerConfig = nullptr;
    CResumeDefaultConfig *_resumeDefaultConfig = nullptr;
    COtherToolFunctionConfig *_otherFunctionConfig = nullptr;
    cuartconfig *_uartconfig = nullptr;
    CDigitalChannelConfig *_digitalChannelConfig = nullptr;
    CDigitalChannelStatusConfig *_digitalChannelStatusConfig = nullptr;
    CChannelModeConfig *_channelModeConfig = nullptr;
    CAIBox *_aiBoxConfig = nullptr;
    long _lDeviceID = 0;
    int _nChannel = 0;
    // The binding a lost connection undid, taken up again when the device
    // comes back (unless another device was bound meanwhile).
    struct {
        long device = 0;
        int channel = 0;
    } m_lostBinding;
    QHash<int, QWidget *> m_pageOfId;
    std::list<Request> m_requests;
    // The size each type was last asked with: a reply handed over by hand is
    // never copied beyond it.
    QHash<int, int> m_askedSize;
    std::vector<std::unique_ptr<char[]>> m_expired;
    CLateWrites<CAnswerWait::Request> m_lateSaves; // saves that ended unanswered
    // Those whose turn went on without their answer: let go should it come
    // while no save of their key is on its way.
    CLateWrites<CAnswerWait::Request> m_lostSaves;
    static CAnswerWait::Request saveKey(long device, int channel, int type);
    QTimer *m_answerTimer = nullptr;
    // The capture asked for, until its picture comes (0: none).
    quint64 m_capture = 0;
    QElapsedTimer m_clock;
    quint64 m_nextSerial = 0;
    Delivery m_delivery;
};
