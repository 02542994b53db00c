// The picture record view: the pictures of a face search as a row of picture
// buttons, one page of at most 6 at a time, between a previous-page and a
// next-page button.  Pages received stay in memory; the next page is asked
// for only when the user moves past the last page received.  A double click
// on a picture plays the channel by time from that picture to the end of
// the searched range.
#pragma once

#include "cplaybackrecordbase.h"
#include "core/kestrinmetatypes.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>

class QHBoxLayout;
class QToolButton;

// A picture button.  It shares its picture file: the file goes when the
// last button showing it, and the view's stored pages, have let it go, and
// only when it lies in the program's own snapshot or download folder.
class CPlaybcakRecordFaceBtn : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CPlaybcakRecordFaceBtn(QWidget *parent = nullptr);
    CPlaybcakRecordFaceBtn(QWidget *parent, const QString &fileName);
    ~CPlaybcakRecordFaceBtn() override;

    void setDate(const QDateTime &dateTime) { m_dateTime = dateTime; }
    QDateTime getDate() const { return m_dateTime; }
    QString fileName() const { return strFileName; }

signals:
    void btnDBClickSignal(QDateTime time);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString strFileName;
    QDateTime m_dateTime;
};

class CPlaybackRecordFace : public CPlaybackRecordBase
{
    Q_OBJECT
public:
    CPlaybackRecordFace(int nWndBaseIndex, QWidget *parent = nullptr);
    ~CPlaybackRecordFace() override;

    // Pictures on one page.
    static constexpr int kPageSize = 6;

    QToolButton *upPageButton() const { return m_UpPageBtn; }
    QToolButton *downPageButton() const { return m_DownPageBtn; }
    QList<CPlaybcakRecordFaceBtn *> shownButtons() const;
    int currentPage() const { return m_nCurPage; }
    int receivedPages() const { return m_nGetPage; }
    bool isFirstPage() const { return m_bFirstPage; }
    bool isLastPage() const { return m_bLastPage; }

signals:
    void searchNextPageRecord(long lDevID, int nChannel, const QDateTime &begin, const QDateTime &end, int type,
                              int nSearchNum, int nStreamType);
    void playRecords(QList<tagKestrin_TimeRecordInfo> records);

public slots:
    void onQueryDeviceRecord(long lDevID, int nChannel, const QDateTime &begin, const QDateTime &end, int type,
                             int nSearchNum, int nStreamType);
    void onRecordSearched(long lDevID, long lChannel, Kestrin_RecordInfo record, int nRes);
    void onClearRecordList();
    void onUpPageBtnClick();
    void onDownPageBtnClick();
    void onFaceBtnDBClick(QDateTime time);
    void onRecordTypeSearch(int) {}

    void onPlayOrPause(int n) override;
    void StopPlayback(int n) override;
    void onPreFrame(int n) override;
    void onNextFrame(int n) override;
    void onPlayRecord(int) override {}
    void onPlaybackFasted(int n) override;
    void onPlaybackSlowed(int n) override;

private:
    void addPicture(const Kestrin_RecordInfo &record);
    void showStoredPage(int page);
    void forgetPages();

    QHBoxLayout *m_FaceBtnLayout = nullptr;
    QToolButton *m_UpPageBtn = nullptr;
    QToolButton *m_DownPageBtn = nullptr;
    int m_BtnWidth = 0;
    int m_BtnHeight = 0;
    int m_nCurPage = -1;
    int m_nGetPage = 0;
    bool m_bFirstPage = true;
    bool m_bLastPage = true;
    QList<tagKestrin_RecordInfo> m_CurPageList;
    QMap<int, QList<tagKestrin_RecordInfo>> m_SearchPageMap;
    int m_nDevID = -1;
    int m_nChan = -1;
    int m_nType = -1;
    int m_nNo = -1;
    QDateTime m_eDateTime;
    int m_nStreamType = 0;
    // Picture files of the stored pages: kept while the pages are, so a
    // page shown again finds them; let go when the pages are forgotten.
    QSet<QString> m_keptFiles;
};
