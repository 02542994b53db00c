// The "Client" tab of the log page: the client's own operation log, a page of
// 128 rows at a time, filtered by time and operation kind.  Pages come only
// from the log manager's queryLogInfo; its rows may arrive after the call
// returns, so from the call until the end-of-page signal the query buttons are
// off and no second query can start.
#pragma once

#include "core/kestrinmetatypes.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

class CClientLogExport;
class QComboBox;
class QLabel;
class QDateTimeEdit;
class QHBoxLayout;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class QToolButton;

class CLogInfoClient : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageRows = 128;
    enum Column { Column_No, Column_Time, Column_UserName, Column_Type, Column_Device, Column_Channel, Column_Remark };

    explicit CLogInfoClient(QWidget *parent = nullptr);

    // The Type column text of an operation kind; empty for kinds without one.
    static QString operationText(int subType);
    // The Remark column text of a record's description.
    static QString remarkText(const QString &descr);

    // A query was asked for and its end-of-page signal has not come yet.
    bool isQuerying() const { return m_bQuerying; }
    // An export writes its file.
    bool isExporting() const;
    // The file of the last export started (kept after it ends).
    QString exportFilePath() const { return logFilePathName; }

public slots:
    void onChangeTypeItem(int index);
    void onChangeSubTypeItem(int index);
    void onBeginDateTimeChanged(const QDateTime &dateTime);
    void onEndDateTimeChanged(const QDateTime &dateTime);
    void onSearchLogInfo();
    void onSearchPreviousLogInfo();
    void onSearchNextLogInfo();
    void onQueryLogInfoResult(Kestrin_LogInfo log);
    void ongetQueryLogInfoNumResult(int page, int count, int firstId, int lastId);
    void onClearLogInfo();
    // Writes every entry of the selection to "Client_<kind>_Log_<time>.csv"
    // in the log export folder; Export stays off until the file is complete.
    void onBtnBackup();
    void onBackupProgress(qint64 rows);
    void onBackupFinish(bool ok, qint64 rows, const QString &error);
    // Appends the rows shown to a text file in the export folder.
    void onExportClientLogInfo();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildForm();
    void runQuery(int direction);
    void hideBackup();
    void updateExportButton();
    QString deviceText(long deviceId) const;

    QTableView *logInfoTableView = nullptr;
    QDateTimeEdit *_dateTimeEditBeginTime = nullptr;
    QDateTimeEdit *_dateTimeEditEndTime = nullptr;
    QComboBox *TypeComboBox = nullptr;
    QComboBox *SubTypeComboBox = nullptr;
    QToolButton *SearchLogInfoButton = nullptr;
    QToolButton *_btnExport = nullptr;
    QStandardItemModel *m_searchedLogInfoModel = nullptr;
    QLineEdit *KeyWordsLineEdit = nullptr;
    QToolButton *btnPrevious = nullptr;
    QToolButton *btnNext = nullptr;
    QToolButton *btnBackup = nullptr;
    QHBoxLayout *layoutBackup = nullptr;
    QWidget *spacer2 = nullptr;

    QLabel *m_exportStatus = nullptr;
    CClientLogExport *m_export = nullptr;
    QString logFileName;
    QString logFilePathName;

    bool m_bQuerying = false;
    QString m_currentUser; // who is logged in, read once per query
};
