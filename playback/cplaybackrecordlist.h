// The list view of the playback page: the record files the last search
// found, on a device or in local storage, as a paged table with one row per
// file.  A double-click plays a row; each row carries its operation buttons
// (download, download by time range, or show a local file).
//
// Downloads run one at a time: m_bDownload is set while a file, picture or
// range download runs; further file downloads wait in m_downLoadList.  The
// queue holds the ids of the rows' download buttons; an entry is resolved
// through its button's record identity, so it follows its record wherever
// sorting has moved the row.
//
// The methods are spread over three files: cplaybackrecordlist.cpp (table,
// paging, rows, playing), cplaybackrecordlist_files.cpp (file and picture
// downloads) and cplaybackrecordlist_range.cpp (downloads by time range).
#pragma once

#include "cplaybackrecordbase.h"
#include "core/kestrinmetatypes.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QModelIndex>
#include <QString>

struct CRequestEnd;
class CItemOperationWidget;
class CLoadingTableView;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QStandardItem;
class QStandardItemModel;
class QToolButton;

enum DownloadByFile_State {
    DownloadByFile_State_None = -1,
    DownloadByFile_State_Finished = 0,
    DownloadByFile_State_Downloading = 1,
};

enum Download_By_Time_State {
    Download_By_Time_State_None = 0,
    Download_By_Time_State_Downloading = 1,
    Download_By_Time_State_Finished = 2,
};

class CPlaybackRecordList : public CPlaybackRecordBase
{
    Q_OBJECT
public:
    enum Column {
        Column_Device = 0,
        Column_Channel,
        Column_Type,
        Column_Begin,
        Column_End,
        Column_Length,
        Column_Operation,
        Column_Count
    };

    CPlaybackRecordList(int wndBaseIndex, QWidget *parent = nullptr);
    ~CPlaybackRecordList() override;

    int FindRecordStandardItem(long deviceId, int channel, const QString &fileName, QStandardItem **item) const;
    void GetRecordInfoFromRecordModel(QStandardItem *item, tagKestrin_RecordInfo *record) const;
    QString GetChannelName(long deviceId, int channel) const;
    QIcon GetTimeDownloadBtnIcon(int pos) const;
    // The skin path below the skin folder of the icon GetTimeDownloadBtnIcon gives.
    QString timeDownloadIconPath(int pos) const;

    void showRecordPage(int page);
    void updatePageInfo();
    void clearSearchedRecords();

    // Texts of the "Record Length" column.
    static QString sizeText(qint64 kilobytes);
    static QString durationText(qint64 seconds);
    QString recordTypeText(int type, bool local) const;

    // For the page and for tests.
    QStandardItemModel *model() const { return m_searchedRecordModel; }
    CLoadingTableView *table() const { return SearchRecords; }
    QButtonGroup *fileButtons() const { return m_editBtnGroup; }
    QButtonGroup *timeButtons() const { return m_btnTimeDownloadGroup; }
    QToolButton *nextButton() const { return m_btnNext; }
    QToolButton *previousButton() const { return m_btnPrevious; }
    QToolButton *goButton() const { return m_btnGo; }
    QLineEdit *pageEdit() const { return m_editPage; }
    QComboBox *pageSizeBox() const { return m_comboPageSize; }
    QLabel *totalLabel() const { return m_labelTotal; }
    QLabel *pageLabel() const { return m_labelPage; }
    bool isDownloading() const { return m_bDownload; }
    QList<int> downloadQueue() const { return m_downLoadList; }
    int currentPage() const { return m_nCurPage; }
    int pageCount() const { return m_nPageCount; }

    // The dynamic property of a row button that names its skin picture.
    static constexpr const char *kIconProperty = "skinIcon";

public slots:
    void onRecordSearched(long deviceId, long channel, Kestrin_RecordInfo record, int state);
    void onClearRecordList();
    void onSearchStateChanged(bool bDisabled);
    void onRecordTypeSearch(int type);
    void onGetRecordSource(int index);
    void onIsDownloading(bool &downloading);
    void onDoubleClickedRow(const QModelIndex &index);
    void onOpenFile(int id);
    void onTimeDownloadBtnClicked(int id);
    void onUpdateDownloadFilesPos(long deviceId, int channel, int downloadId, char *recordFile, char *localFile,
                                  long pos);
    void onUpdateDownloadFileState(long deviceId, int channel, const char *fileName, int state);
    void onDownloadByTimePosChanged(long deviceId, int channel, int n, QString downloadedName, QString recordFile,
                                    long pos);
    void onDownloadByTimeState(long deviceId, int channel, QString recordFile, int state);
    void onDownloadBySelect();
    void onSelectAllChanged(int state);
    void onBtnNextClicked();
    void onBtnPreviousClicked();
    void onBtnGotoClicked();
    void onRecordListPageChanged(int nIndex);

    void onPlayOrPause(int n) override;
    void StopPlayback(int n) override;
    void onPreFrame(int n) override;
    void onNextFrame(int n) override;
    void onPlayRecord(int n) override;
    void onPlaybackFasted(int n) override;
    void onPlaybackSlowed(int n) override;

signals:
    void playRecords(QList<Kestrin_RecordInfo> records);
    void playAlarmRecord(Kestrin_RecordInfo record);
    void playPicture(char *path);
    void playbackStoped(bool stopped);
    void playbackPaused(bool paused);
    void searchStateChanged(bool disabled);
    void emitSetPos(int, int);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // A record as a download report names it.
    struct RecordKey {
        long device = -1;
        int channel = -1;
        QString file;
        bool valid() const { return !file.isEmpty() || device >= 0; }
        bool is(long d, int c, const QString &f) const { return valid() && device == d && channel == c && file == f; }
    };

    void buildPageBar();
    void buildTable();
    void appendRow(const tagKestrin_RecordInfo &record);
    void addRowButton(CItemOperationWidget *row, QButtonGroup *group, int id,
                      const tagKestrin_RecordInfo &record, const QString &icon, const QString &tip);
    void removeRows();
    bool refuseWhileDownloading();
    QStandardItem *itemOfButton(QButtonGroup *group, int id) const;
    QAbstractButton *buttonOfItem(QButtonGroup *group, const QStandardItem *item) const;
    static RecordKey keyOf(const QStandardItem *item);
    static void setButtonLook(QAbstractButton *button, const QString &icon, const QString &tip);
    void setFileState(QStandardItem *item, int state);
    void setProgress(QStandardItem *item, int pos);
    int fileStateOf(const QStandardItem *item) const;
    int progressOf(const QStandardItem *item) const;
    bool startFileDownload(QStandardItem *item, bool picture = false);
    void startNextQueued();
    bool confirmCancel();
    void chooseRange(QStandardItem *item);
    QString downloadFolder() const;

    int nrRecordType = 0;
    int nRecordSource = 1;
    QString m_strRecordType[15];
    QStandardItemModel *m_searchedRecordModel = nullptr;
    CLoadingTableView *SearchRecords = nullptr;
    QButtonGroup *m_editBtnGroup = nullptr;
    QButtonGroup *m_btnTimeDownloadGroup = nullptr;
    bool m_bDownload = false;
    bool m_bOpenPic = false;
    long m_lRecordTimeLong = 1000;
    long m_lDownRecordTimeLong = 1000;
    int m_nCurPage = 0;
    int m_nPageCount = 0;
    int m_nRecordCount = 0;
    int m_nPageSize = 20;
    QFrame *m_pageFrame = nullptr;
    QToolButton *m_btnNext = nullptr;
    QToolButton *m_btnPrevious = nullptr;
    QToolButton *m_btnGo = nullptr;
    QLabel *m_labelTotal = nullptr;
    QLabel *m_labelPage = nullptr;
    QLineEdit *m_editPage = nullptr;
    QComboBox *m_comboPageSize = nullptr;
    QList<tagKestrin_RecordInfo *> m_recordList;
    QList<int> m_downLoadList;

    // The rows of the page by record identity, so reports find their row
    // without walking the table.
    static QString rowKey(long device, int channel, const QString &file);
    QHash<QString, QStandardItem *> m_rowIndex;

    // A download that runs: its record, what its reports named (the local
    // file, the library's id) and whether the last one said it is whole;
    // `serial` tells its request's end from an older one's.
    struct Running {
        RecordKey record;
        QString local;
        int id = 0;
        bool whole = false;
        quint64 serial = 0;
    };
    enum class Ended { Whole, Busy, Failed };
    // False for an end that is not the running download's; a refusal at
    // once is told here.
    static bool endsRunning(quint64 serial, const CRequestEnd &end, const Running &running);
    void fileRequestEnded(quint64 serial, const CRequestEnd &end);
    void fileDownloadEnded(Ended how);
    void rangeRequestEnded(quint64 serial, const CRequestEnd &end);
    void rangeDownloadFailed(QStandardItem *item, const QString &cutFile, bool busy);
    void removeCutFile(const QString &path) const;
    // Has a finished download converted to AVI: the row's `role` shows
    // `aviShown` while it converts, and `sourceShown` again (told why) when
    // the conversion fails.
    void convertToAvi(QStandardItem *item, int role, const QString &source, const QString &avi,
                      const QString &sourceShown, const QString &aviShown);

    // The file or picture download that runs, and whether the operator
    // cancelled it before its first report gave its id.
    Running m_file;
    bool m_cancelPending = false;
    // The range download that runs.
    Running m_range;
    quint64 m_lastSerial = 0;
};
