// The "Device" tab of the log page: one device's own log between two times,
// of one log type, a page at a time.  The client library keeps the paging;
// the page asks for a new search, the previous or the next page and shows
// what arrives.  Log operations name the device by its name, configuration
// requests by its id.
#pragma once

#include "core/gatewayrequests.h"
#include "core/kestrinmetatypes.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class CAnswerWait;
class CLogStorage;
namespace DeviceLogExport {
struct Job;
}
class QComboBox;
class QDateTimeEdit;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class QToolButton;

class CLogInfoDevice : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCapabilitySize = 229;
    // vOtherFunction[85]: the device keeps log storage settings.
    static constexpr int kLogStorageFlagOffset = 199;
    enum Column { Column_No, Column_Time, Column_UserName, Column_Type, Column_Remark };

    explicit CLogInfoDevice(QWidget *parent = nullptr);
    ~CLogInfoDevice() override;

    QComboBox *deviceNameComboBox() const { return DeviceNameComboBox; }
    long currentDeviceId() const { return m_lCurDeviceID; }
    CLogStorage *logStorageDialog() const { return _logStorage; }
    // The file of the last export started (kept after it ends).
    QString exportFilePath() const { return logFilePathName; }

    // Handed to the client library: appends an entry to the export whose key
    // `user` is, or ends that export at its first negative count.
    static void LogExportCallback(Kestrin_LogInfo *log, int count, void *user);

public slots:
    void onSearchDeviceLogInfo();
    void onSearchPreviousLogInfo();
    void onSearchNextLogInfo();
    void onClearDevLog();
    void onDeviceLogInfoSearch(Kestrin_LogInfo log, int count);
    void onSetBtnState(long deviceId, int previous, int next);
    void onCurrenIndexDeviceName(int index);
    void onCurrenIndexType(int index);
    void onDateTimeChangedBegin(const QDateTime &dateTime);
    void onDateTimeChangedEnd(const QDateTime &dateTime);
    void onDeviceConfigUpdate(long deviceId, int channel, int type, const char *data, int size, int result);
    void onUpdateDevicesInfo(int phase);
    void onGetDevLogFunction();
    // Writes the device's log of the form's period and type to
    // "Device_Log_<time>.csv" in the log export folder.
    void onExportDeiceLogInfo();
    // "Set": reads the device's log storage record, then shows the dialog.
    void onGetDevLogConfig();
    void onDeviceConfigSaved(long deviceId, int channel, int type, int result);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:

    // The end of the read of the capability record asked of `device`.
    void capabilitiesRead(long device, const CRequestEnd &end, const QByteArray &record);
    void buildForm();
    void onClearLogInfo();
    void pageQuery(int direction);
    // Sends a search or a page request; a request still waiting is given
    // up (its late answer is let go).
    void sendQuery(int type, const QDateTime &begin, const QDateTime &end, int searchType);
    void onQueryEnded(const CRequestEnd &end);
    // The rows a page request took off the table, back on it.
    void restoreKeptPage();
    void dropKeptPage();
    // Enables the page buttons as last reported while the form still asks
    // what the last search asked; otherwise disables them.
    void applySameQueryRule(const QDateTime &begin, const QDateTime &end, int type, int device);
    static long itemDeviceId(const QComboBox *combo, int index);
    // Settles the file of an export that ended: the failure to tell, or
    // empty when the file is whole.
    static QString exportEnded(const std::shared_ptr<DeviceLogExport::Job> &job, const CRequestEnd &end);

    QTableView *logInfoTableView = nullptr;
    QDateTimeEdit *_dateTimeEditBeginTime = nullptr;
    QDateTimeEdit *_dateTimeEditEndTime = nullptr;
    QComboBox *TypeComboBox = nullptr;
    QComboBox *DeviceNameComboBox = nullptr;
    QToolButton *btnPrevious = nullptr;
    QToolButton *btnNext = nullptr;
    int nLastType = 0;
    int nLastDeviceType = 0;
    QDateTime _beginTime;
    QDateTime _endTime;
    bool _bPreviousState = false;
    bool _bNextState = false;
    QStandardItemModel *m_searchedLogInfoModel = nullptr;
    QToolButton *_btnSearch = nullptr;
    QToolButton *_btnExport = nullptr;
    QToolButton *_btnClearLog = nullptr;
    QToolButton *_btnSetLog = nullptr;
    // The read of the capability record waiting (0: none).
    quint64 m_devFunc = 0;
    // The read of the log storage record "Set" asks, in the shared wait:
    // it ends told within the time limit, its late answer let go.
    CAnswerWait *m_storageRead = nullptr;
    void storageReadFailed(int result);
    CLogStorage *_logStorage = nullptr;
    QString logFileName;
    QString logFilePathName;
    long m_lCurDeviceID = -1;
    bool m_bNeedUpdateCurDevID = true;
    // The search or page request waiting (0: none); only its answer's rows
    // are shown.
    quint64 m_query = 0;
    // What a page request took: the rows shown and the page states, given
    // back when it ends without its page.
    QList<QList<QStandardItem *>> m_keptRows;
    bool m_keptPreviousState = false;
    bool m_keptNextState = false;
    bool m_keepingPage = false;
};
