/*
 * Shows the pictures of a search as pages of buttons and keeps the pages already received, so
 * paging back needs no new search. Results enter through onRecordSearched, which adds a button for
 * each accepted picture until a page-end code stores the page in m_SearchPageMap. The page buttons
 * then either show a stored page or emit searchNextPageRecord for the next one. Picture files are
 * counted per holder in fileUsers: each living button counts once and the stored pages together
 * once, and the last release may delete the file.
 */
#include "cplaybackrecordface.h"
#include "core/debuglog.h"

#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "playbacksearchform.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <cstring>
#include <utility>

using PlaybackSearchForm::scaled;

namespace {

// A result with this code closes the page; its record is not looked at.
constexpr int kPageEnd = -1;
// A page of this many pictures or fewer is the last one.
constexpr int kLastPageFill = 5;

// How many holders (living buttons, a view's stored pages) keep each
// picture file (GUI thread only): paging back shows a stored picture again
// in a new button.
QHash<QString, int> &fileUsers()
{
    static QHash<QString, int> users;
    return users;
}

// Needs one matching releaseFile for each call, or the file's count does not get back to 0.
void keepFile(const QString &file)
{
    if (!file.isEmpty())
        ++fileUsers()[file];
}

// Whether the file lies in the program's snapshot or download folder (or
// below it): a record's file name comes from the device and is not
// trusted with a deletion anywhere else.
bool inProgramFolders(const QString &file)
{
    // Canonical paths resolve links and ".." before comparing, and are empty for a folder that
    // does not exist, which then matches nothing.
    const QFileInfo info(file);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty() || !info.isFile())
        return false;
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    for (const QString &own : {gateway->getCapturePath(), gateway->getDownloadPath()}) {
        const QString canonical = own.isEmpty() ? QString() : QFileInfo(own).canonicalFilePath();
        // The added slash keeps a neighbour with the same beginning out: "/data/snap2/x" does not
        // count as below "/data/snap".
        if (!canonical.isEmpty() && (folder == canonical || folder.startsWith(canonical + QLatin1Char('/'))))
            return true;
    }
    return false;
}

void releaseFile(const QString &file)
{
    if (file.isEmpty())
        return;
    // A picture on screen and in a stored page has count 2. Deleting its button leaves 1 and the
    // file stays; forgetting the pages brings 0 and the file may go. A name without an entry is
    // handled like one that has reached 0.
    auto it = fileUsers().find(file);
    if (it != fileUsers().end() && --it.value() > 0)
        return;
    if (it != fileUsers().end())
        fileUsers().erase(it);
    if (inProgramFolders(file))
        QFile::remove(file);
}

} // namespace

// ---------------------------------------------------------------------------
// Picture button

CPlaybcakRecordFaceBtn::CPlaybcakRecordFaceBtn(QWidget *parent) : QAbstractButton(parent) {}

// Counts this button as a holder until its destructor runs. A button made without a name is
// skipped by both keepFile and releaseFile.
CPlaybcakRecordFaceBtn::CPlaybcakRecordFaceBtn(QWidget *parent, const QString &fileName)
    : QAbstractButton(parent), strFileName(fileName)
{
    keepFile(strFileName);
}

CPlaybcakRecordFaceBtn::~CPlaybcakRecordFaceBtn()
{
    releaseFile(strFileName);
}

void CPlaybcakRecordFaceBtn::mouseDoubleClickEvent(QMouseEvent *)
{
    emit btnDBClickSignal(m_dateTime);
}

void CPlaybcakRecordFaceBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (strFileName.isEmpty()) {
        p.setBrush(QBrush(Qt::gray, Qt::SolidPattern));
        p.drawRect(rect());
        return;
    }
    // The picture is read from disk at each paint, so the file has to exist as long as the button
    // does. It is stretched to the button's size; if it cannot be read, just the time is drawn.
    const QImage picture(strFileName);
    if (!picture.isNull())
        p.drawImage(rect(), picture);
    if (m_dateTime.isValid()) {
        const QString text = m_dateTime.toString(QStringLiteral("yyyyMMddhhmmss"));
        p.setPen(Qt::white);
        p.drawText(QPoint((width() - p.fontMetrics().horizontalAdvance(text)) / 2, height() - 2), text);
    }
}

// ---------------------------------------------------------------------------
// View

CPlaybackRecordFace::CPlaybackRecordFace(int nWndBaseIndex, QWidget *parent)
    : CPlaybackRecordBase(nWndBaseIndex, parent)
{
    m_BtnWidth = scaled(120);
    m_BtnHeight = scaled(80);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto pageButton = [this](const QString &tip, const QString &icon) {
        auto *button = new QToolButton(this);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        button->setFixedWidth(scaled(9));
        button->setIconSize(QSize(scaled(9), scaled(192)));
        button->setObjectName(QStringLiteral("ToggleButton"));
        button->setToolTip(tip);
        button->setIcon(QIcon(CStyleManager::picturePath(icon)));
        return button;
    };
    m_UpPageBtn = pageButton(tr("Up Page"), QStringLiteral("/icons/PanelLeftArrow.png"));
    m_DownPageBtn = pageButton(tr("Down Page"), QStringLiteral("/icons/PanelRightArrow.png"));
    m_FaceBtnLayout = new QHBoxLayout;
    m_FaceBtnLayout->setSpacing(5);
    layout->addWidget(m_UpPageBtn);
    // Equal stretches on both sides keep the row of pictures in the middle, between the page
    // buttons.
    layout->addStretch(1);
    layout->addLayout(m_FaceBtnLayout);
    layout->addStretch(1);
    layout->addWidget(m_DownPageBtn);
    connect(m_UpPageBtn, &QToolButton::clicked, this, &CPlaybackRecordFace::onUpPageBtnClick);
    connect(m_DownPageBtn, &QToolButton::clicked, this, &CPlaybackRecordFace::onDownPageBtnClick);
}

// The pages let go of their files first. A file still on screen keeps its button's count until
// QWidget deletes the children after this body.
CPlaybackRecordFace::~CPlaybackRecordFace()
{
    // The buttons on screen go with the view as its children.
    forgetPages();
}

QList<CPlaybcakRecordFaceBtn *> CPlaybackRecordFace::shownButtons() const
{
    QList<CPlaybcakRecordFaceBtn *> buttons;
    for (int i = 0; i < m_FaceBtnLayout->count(); ++i)
        if (auto *button = qobject_cast<CPlaybcakRecordFaceBtn *>(m_FaceBtnLayout->itemAt(i)->widget()))
            buttons << button;
    return buttons;
}

void CPlaybackRecordFace::forgetPages()
{
    // The set is emptied before the releases, so each file gives back the pages' single count
    // once. Files shown by a living button stay on disk.
    const QSet<QString> kept = std::exchange(m_keptFiles, {});
    for (const QString &file : kept)
        releaseFile(file);
    m_SearchPageMap.clear();
}

// Starts a new search's bookkeeping: it keeps the values that later page requests and playback
// need, and drops the old pages. The begin time is not kept, since each further page starts from
// the last picture shown. Buttons on screen are left to onClearRecordList.
void CPlaybackRecordFace::onQueryDeviceRecord(long lDevID, int nChannel, const QDateTime &, const QDateTime &end,
                                              int type, int nSearchNum, int nStreamType)
{
    m_nDevID = int(lDevID);
    m_nChan = nChannel;
    m_eDateTime = end;
    m_nType = type;
    m_nNo = nSearchNum;
    m_nStreamType = nStreamType;
    forgetPages();
    m_nGetPage = 0;
    m_nCurPage = -1;
    m_bFirstPage = true;
    m_bLastPage = true;
}

void CPlaybackRecordFace::addPicture(const Kestrin_RecordInfo &record)
{
    const QDateTime begin = QDateTime::fromSecsSinceEpoch(qint64(record.stBeginTime));
    const QString file = LocalText::readField(record.sFileName);
    // A picture starting exactly at the end of the range is still taken; a later one, or one
    // without a file name, is skipped.
    if (begin.toSecsSinceEpoch() > m_eDateTime.toSecsSinceEpoch() || file.isEmpty())
        return;
    // The stored pages hold one count per file, however often a page is shown again; the button
    // made below adds its own.
    if (!m_keptFiles.contains(file)) {
        m_keptFiles.insert(file);
        keepFile(file);
    }
    auto *button = new CPlaybcakRecordFaceBtn(this, file);
    button->setFixedSize(m_BtnWidth, m_BtnHeight);
    button->setDate(begin);
    button->setToolTip(tr("DBClick To Play"));
    m_FaceBtnLayout->addWidget(button);
    connect(button, &CPlaybcakRecordFaceBtn::btnDBClickSignal, this, &CPlaybackRecordFace::onFaceBtnDBClick);
    // Collected here so that the page end can store the whole page.
    m_CurPageList.append(record);
}

void CPlaybackRecordFace::onRecordSearched(long, long, Kestrin_RecordInfo record, int nRes)
{
    // The page becomes current only now that it is complete. With 2 pages received and page 1
    // current, it is stored under 2, and the numbers become 3 and 2. A full page has 6 pictures,
    // so 5 or fewer mean that nothing follows.
    if (nRes == kPageEnd) {
        m_SearchPageMap.insert(m_nGetPage, m_CurPageList);
        m_nCurPage += 1;
        m_nGetPage += 1;
        m_bLastPage = m_CurPageList.size() <= kLastPageFill;
        m_CurPageList.clear();
        return;
    }
    addPicture(record);
}

void CPlaybackRecordFace::onClearRecordList()
{
    // takeAt gives null once the row is empty, which ends the loop. Deleting the widget does not
    // free its layout item, so both are deleted.
    while (QLayoutItem *item = m_FaceBtnLayout->takeAt(0)) {
        // The button goes; its file stays with the stored pages.  Only the
        // page buttons and a new search clear the row, never a picture
        // button's own event.
        delete item->widget();
        delete item;
    }
    m_CurPageList.clear();
}

void CPlaybackRecordFace::showStoredPage(int page)
{
    // A page number not stored gives an empty list and shows nothing. addPicture refills
    // m_CurPageList, so the row must be cleared before the next page.
    const QList<tagKestrin_RecordInfo> records = m_SearchPageMap.value(page);
    for (int i = 0; i < records.size() && i < kPageSize; ++i)
        addPicture(records.at(i));
}

void CPlaybackRecordFace::onUpPageBtnClick()
{
    if (m_bFirstPage) {
        FancyMessageBox::showMessage(tr("First Page"));
        return;
    }
    // Pages before the current one are stored already, so no search is needed. The page just left
    // comes after this one, hence the last-page mark is cleared.
    m_nCurPage -= 1;
    onClearRecordList();
    showStoredPage(m_nCurPage);
    m_bFirstPage = m_nCurPage == 0;
    m_bLastPage = false;
}

void CPlaybackRecordFace::onDownPageBtnClick()
{
    if (m_bLastPage) {
        FancyMessageBox::showMessage(tr("Last Page"));
        return;
    }
    // Page numbers count from 0. With 3 pages received, page 2 is the last one held and a search
    // is needed, while from page 1 the stored page 2 is shown.
    if (m_nGetPage == m_nCurPage + 1) {
        const QList<tagKestrin_RecordInfo> shown = m_SearchPageMap.value(m_nCurPage);
        // Without a picture there is nothing to go on from.
        if (shown.isEmpty()) {
            FancyMessageBox::showMessage(tr("Last Page"));
            return;
        }
        onClearRecordList();
        // Starting one second after the last picture keeps that picture from being found again.
        const QDateTime from = QDateTime::fromSecsSinceEpoch(qint64(shown.last().stBeginTime)).addSecs(1);
        if (m_nDevID != -1)
            emit searchNextPageRecord(m_nDevID, m_nChan, from, m_eDateTime, m_nType, m_nNo, m_nStreamType);
        // m_nCurPage stays unchanged here; onRecordSearched advances it when the requested page
        // has ended.
        m_bFirstPage = false;
        return;
    }
    onClearRecordList();
    m_nCurPage += 1;
    showStoredPage(m_nCurPage);
    if (m_nCurPage > 0)
        m_bFirstPage = false;
    // On the last stored page the mark follows that page's fullness, as on
    // its arrival.
    if (m_nCurPage == m_nGetPage - 1)
        m_bLastPage = m_SearchPageMap.value(m_nCurPage).size() <= kLastPageFill;
}

void CPlaybackRecordFace::onFaceBtnDBClick(QDateTime time)
{
    tagKestrin_TimeRecordInfo record;
    // Fields not set below go out as zero.
    std::memset(static_cast<void *>(&record), 0, sizeof record);
    record.lDevID = m_nDevID;
    record.nChannelNo = m_nChan;
    record.nType = m_nType;
    record.stBeginTime = time.toSecsSinceEpoch();
    record.stEndTime = m_eDateTime.toSecsSinceEpoch();
    qCDebug(lcPlayback) << "begin:" << record.stBeginTime << "end:" << record.stEndTime;
    emit playRecords({record});
}

// Pause, fast and slow add the base to a pane index: with base 4, pane 1 means window 5. Stop and
// the frame steps pass their window number on unchanged.
void CPlaybackRecordFace::onPlayOrPause(int n) { CGlobalLogic::Instance()->pausePlaybackByWnd(m_nWndBaseIndex + n); }
void CPlaybackRecordFace::StopPlayback(int n) { CGlobalLogic::Instance()->stopPlaybackByWnd(n); }
void CPlaybackRecordFace::onPreFrame(int n) { CGlobalLogic::Instance()->playbackPreFrame(n); }
void CPlaybackRecordFace::onNextFrame(int n) { CGlobalLogic::Instance()->playbackNextFrame(n); }
void CPlaybackRecordFace::onPlaybackFasted(int n) { CGlobalLogic::Instance()->fastPlaybackByWnd(m_nWndBaseIndex + n); }
void CPlaybackRecordFace::onPlaybackSlowed(int n) { CGlobalLogic::Instance()->slowPlaybackByWnd(m_nWndBaseIndex + n); }
