// The device maintenance page (type 68): automatic reboot, deletion of old
// files and the online-upgrade switch; local and cloud firmware upgrades;
// export and import of the device configuration and export of camera logs.
//
// The transfers go to the gateway directly, not through the page's record:
// a configuration travels inside a 65604-byte record (type 69) or, for
// devices that move files themselves, as a path (types 353 and 354); a
// camera log comes in one record per channel (type 350).  The library
// writes into or reads from those records later, on its own threads, so
// each lives until its answer has been handled, also when the page has gone
// before (they are held outside the page; an export's, by the shared wait).
// Each transfer ends within the window's time limit, its failure told.
#pragma once

#include "cconfigpagebase.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <functional>

struct tagKestrin_OtherToolFunctionConfig;
struct tagKestrin_CloudUpgradeVersion;
struct tagKestrin_DeviceImportAndExportConfig;
class CAnswerWait;
namespace Ui {
class COtherToolFunctionConfig;
}

class COtherToolFunctionConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    // The board whose early firmware (built 2014-09-26) cannot take a local
    // upgrade.
    static constexpr const char *kLockedBoard = "ZRVK-CAM-BOARD-S39";

    explicit COtherToolFunctionConfig(QWidget *parent = nullptr);
    ~COtherToolFunctionConfig() override;

    Ui::COtherToolFunctionConfig *form() const { return ui; }

    // The clock that dates exported files; the wall clock unless replaced.
    using Clock = std::function<QDateTime()>;
    void setClock(Clock clock);

    // Reads at most 65536 bytes of a file; false when it cannot be opened.
    static bool FileRead(const QString &path, char *buffer, int *count);
    // Replaces (or creates) the file with the bytes, atomically and for the
    // user alone; false when it cannot be written.
    static bool FileWrite(const QString &path, const char *data, int length);

    // Texts of a device that go into file names, made safe for one: no
    // folder separators, no "..", no control characters.
    static QString fileNamePart(const QString &text);

    // The buffer the library was lent for the export waiting for its
    // answer, or null.
    char *waitingExport() const;
    // Camera log requests still unanswered (all runs).
    int outstandingLogRequests() const { return int(m_logRequests.size()); }
    // Transfer records held for the library, of every page.
    static int heldTransferRecords();
    // The record of a request has gone with its answer (or its refusal): the
    // page stops waiting for it; an undelivered camera log counts as failed.
    void forgetTransfer(const void *record);

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;

    void onAutoRebootDayChanged(int index);
    void onAutoDeleteChanged(int index);
    void onDaysAgoChanged(const QString &text);
    void onBtnLocalUpgradeBrowse();
    void onBtnLocalUpgradeUpgrade();
    void onBtnOnlineUpgradeUpgrade();
    void onOK();
    void onApply();

    void onBtnImportConfig();
    void onBtnExportConfig();
    void onBtnExportIpcLog();
    void onUpdateExportDeviceConfig(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult);
    void onUpdateExportIpcLog(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult);
    void onUpdateDeviceImportConfigResult(long lDeviceID, int nChannel, int nType, int nResult);

signals:
    void startUpgrade(char *pData, int nSize, int nType);

private:
    void limitUi();
    void fillUpgrade();
    QString chooseFolder();
    QDateTime now() const;
    bool exportMultiTrans() const;
    // A fresh zeroed transfer record for the next request.
    tagKestrin_DeviceImportAndExportConfig *newTransferRecord();
    // Sends an import and waits for its result; a refused one fails at once.
    void sendImport(int type, tagKestrin_DeviceImportAndExportConfig *record);
    // Frees a record no answer will come for.
    void dropTransfer(const void *record);
    // One camera log answer of the current run; the notice after the last.
    void countLogAnswer(bool written);

    Ui::COtherToolFunctionConfig *ui = nullptr;
    tagKestrin_OtherToolFunctionConfig *_config = nullptr;
    tagKestrin_CloudUpgradeVersion *m_cloudUpgradeVersion = nullptr;
    QString m_strExportFileName;
    // The record of the latest configuration transfer (held outside the
    // page, see above).
    tagKestrin_DeviceImportAndExportConfig *m_ImportAndExportConfig = nullptr;
    int nTotalExportIpcLog = 0;
    int nErrorExportCount = 0;
    QString m_strImportFileName;

    Clock m_clock;
    // The configuration export waiting for its answer.
    CAnswerWait *m_exportWait = nullptr;
    // Camera log requests by record, with the run that sent them; answers of
    // an earlier run are not counted in the current one.
    QHash<const void *, int> m_logRequests;
    int m_logRun = 0;
};
