// Downloads of whole record files and of pictures.
#include "cplaybackrecordlist.h"

#include "playbackprompts.h"
#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/platform/filemanager.h"
#include "devices/devicemodelroles.h"
#include "shell/cloadingtableview.h"
#include "shell/fancymessagebox.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPersistentModelIndex>
#include <QStandardItemModel>
#include <utility>

namespace {
const QString kIdleIcon = QStringLiteral("/icons/download.png");
const QString kRunningIcon = QStringLiteral("/icons/delete.png");
const QString kFinishedIcon = QStringLiteral("/icons/flag.png");
const QString kAviSource = QStringLiteral(".h265x");
} // namespace

// An item whose role was never written reads as 0, which is DownloadByFile_State_Finished and not
// None, so an idle row must carry the None value (-1) explicitly.
int CPlaybackRecordList::fileStateOf(const QStandardItem *item) const
{
    return item->data(MyDataRoleDownloadStatus).toInt();
}

// Progress runs up to 1000, where a file counts as complete; an item with no value yet reads as 0,
// the same as a download that has had no progress report.
int CPlaybackRecordList::progressOf(const QStandardItem *item) const
{
    return item->data(Qt::UserRole).toInt();
}

// Stores the state and changes the row's button with it, so that what a click does in onOpenFile
// agrees with the picture shown. A queued row is given the Downloading state too and looks the
// same as the running one.
void CPlaybackRecordList::setFileState(QStandardItem *item, int state)
{
    item->setData(state, MyDataRoleDownloadStatus);
    QAbstractButton *button = buttonOfItem(m_editBtnGroup, item);
    switch (state) {
    case DownloadByFile_State_Downloading:
        setButtonLook(button, kRunningIcon, tr("Cancel Download"));
        break;
    case DownloadByFile_State_Finished:
        setButtonLook(button, kFinishedIcon, tr("Go to File"));
        break;
    default:
        setButtonLook(button, kIdleIcon, tr("Download"));
        break;
    }
}

// The value is kept twice: on the row's own item, where progressOf reads it, and on the cell of
// the length column. Both must change together.
void CPlaybackRecordList::setProgress(QStandardItem *item, int pos)
{
    item->setData(pos, Qt::UserRole);
    if (QStandardItem *length = m_searchedRecordModel->item(item->row(), Column_Length))
        length->setData(pos, Qt::UserRole);
    SearchRecords->viewport()->update();
}

bool CPlaybackRecordList::confirmCancel()
{
    // The answer is the index of the chosen button, so 0 is "Yes".
    return PlaybackPrompts::question(tr("Prompt"), tr("Sure to cancel download?"), tr("Yes"), tr("No")) == 0;
}

// Returns true only when the request was accepted. On a refusal the running record, the flags and
// the row stay untouched, so the caller can go on to try another row.
bool CPlaybackRecordList::startFileDownload(QStandardItem *item, bool picture)
{
    tagKestrin_RecordInfo record;
    GetRecordInfoFromRecordModel(item, &record);
    // Taken before the request because its callback captures the number. A refused request uses up
    // its number as well, so no two requests share one.
    const quint64 serial = ++m_lastSerial;
    if (CGlobalLogic::Instance()->startDownloadRecordFile(
            &record, this, [this, serial](const CRequestEnd &end) { fileRequestEnded(serial, end); })
        == 0)
        return false; // refused at once, and told
    m_bOpenPic = picture;
    m_bDownload = true;
    m_file = Running{keyOf(item), {}, 0, false, serial};
    m_cancelPending = false;
    // A picture leaves its row unmarked; onUpdateDownloadFilesPos therefore notes its file name
    // and id but shows no progress for it.
    if (!picture)
        setFileState(item, DownloadByFile_State_Downloading);
    return true;
}

void CPlaybackRecordList::removeCutFile(const QString &path) const
{
    // What a download cut off left is no record: it goes, so that no file
    // of the download folder looks whole that is not.  Only a file there.
    if (path.isEmpty())
        return;
    // Compares the file's own folder with the download folder, so a file in a subfolder or
    // anywhere else is left alone.
    const QFileInfo file(path);
    if (QDir(file.absolutePath()) == QDir(downloadFolder()))
        QFile::remove(file.absoluteFilePath());
}

void CPlaybackRecordList::convertToAvi(QStandardItem *item, int role, const QString &source, const QString &avi,
                                       const QString &sourceShown, const QString &aviShown)
{
    // The AVI name is shown before the request is made, because the callback puts the source back
    // only where it still finds that name.
    item->setData(aviShown, role);
    // The conversion may end after the table was sorted or its page replaced. A persistent index
    // follows its row and turns invalid once the row is removed, where a plain item pointer would
    // dangle.
    const QPersistentModelIndex row(item->index());
    CGlobalLogic::Instance()->ChangedRecordFormH264ToAVI(
        source, avi, 1, this, [this, row, role, sourceShown, aviShown](const CRequestEnd &end) {
            if (end.taken())
                return;
            // The file the row opens is the download as it came.
            if (row.isValid() && row.data(role).toString() == aviShown)
                model()->setData(row, sourceShown, role);
            FancyMessageBox::showMessage(CGlobalLogic::parseError(end.result));
        });
}

// The row's progress decides before its state does: at 1000 the file is shown, from 1 to 999 the
// download can be stopped by its id, and at 0 the row is idle, queued or started without a report.
// At 400, for example, a click asks whether to cancel.
void CPlaybackRecordList::onOpenFile(int id)
{
    QStandardItem *item = itemOfButton(m_editBtnGroup, id);
    if (!item)
        return;
    if (item->data(MyDataRoleFileSource).toInt() == FileSource_Local) {
        FileManager::showFile(item->data(MyDataRoleFileName).toString());
        return;
    }
    const int progress = progressOf(item);
    if (progress >= 1000) {
        FileManager::showFile(item->data(MyDataRoleDownloadName).toString());
        return;
    }
    if (progress >= 1) {
        if (confirmCancel())
            CGlobalLogic::Instance()->stopDownloadRecordFile(item->data(MyDataRoleDownloadPlayID).toInt());
        return; // the row changes when the library reports the end
    }
    const int buttonId = item->data(MyDataRolePort).toInt();
    if (fileStateOf(item) == DownloadByFile_State_None) {
        if (!m_bDownload) {
            startFileDownload(item);
        } else if (!m_downLoadList.contains(buttonId)) {
            // Marking the queued row makes the next click on it a cancel instead of a second
            // request.
            setFileState(item, DownloadByFile_State_Downloading);
            m_downLoadList.append(buttonId);
        }
        return;
    }
    // Queued, or started without a report yet.
    if (!confirmCancel())
        return;
    setFileState(item, DownloadByFile_State_None);
    // A waiting row only has to leave the queue; the download that runs meanwhile is another
    // record's and goes on.
    if (m_downLoadList.removeOne(buttonId))
        return;
    if (m_file.record.is(keyOf(item).device, keyOf(item).channel, keyOf(item).file)) {
        // The library has given no id yet to stop it with: the flag stays
        // until its end report, and its first report stops it.
        m_cancelPending = true;
    }
}

// With nothing running and three idle rows checked, the first one starts and sets m_bDownload, and
// the other two are queued. If the first is refused, the flag stays clear and the next row is
// tried at once.
void CPlaybackRecordList::onDownloadBySelect()
{
    bool anyChecked = false;
    for (int row = 0; row < m_searchedRecordModel->rowCount(); ++row) {
        QStandardItem *item = m_searchedRecordModel->item(row, Column_Device);
        if (!item || item->checkState() != Qt::Checked)
            continue;
        // Set before rows are skipped, so the prompt appears only when nothing is checked, not
        // when the checked rows are already running or done.
        anyChecked = true;
        if (progressOf(item) >= 1 || fileStateOf(item) != DownloadByFile_State_None)
            continue;
        const int buttonId = item->data(MyDataRolePort).toInt();
        if (!m_bDownload) {
            startFileDownload(item);
        } else if (!m_downLoadList.contains(buttonId)) {
            setFileState(item, DownloadByFile_State_Downloading);
            m_downLoadList.append(buttonId);
        }
    }
    if (!anyChecked)
        FancyMessageBox::showMessage(tr("Please select a record file!"));
}

void CPlaybackRecordList::onSelectAllChanged(int state)
{
    for (int row = 0; row < m_searchedRecordModel->rowCount(); ++row)
        if (QStandardItem *item = m_searchedRecordModel->item(row, Column_Device))
            item->setCheckState(Qt::CheckState(state));
}

void CPlaybackRecordList::onIsDownloading(bool &downloading)
{
    // A download by time, or a picture opened, runs without a row marked.
    downloading = m_bDownload;
    for (int row = 0; row < m_searchedRecordModel->rowCount() && !downloading; ++row) {
        const QStandardItem *item = m_searchedRecordModel->item(row, Column_Device);
        downloading = item
                      && (item->data(MyDataRoleDownloadStatus).toInt() == DownloadByFile_State_Downloading
                          || item->data(MyDataRoleDownloadByTimeStatus).toInt() == Download_By_Time_State_Downloading);
    }
}

void CPlaybackRecordList::onUpdateDownloadFilesPos(long deviceId, int channel, int downloadId, char *recordFile,
                                                   char *localFile, long pos)
{
    const QString record = LocalText::fromLocal8(recordFile);
    // Only the download the list started reports here.
    if (!m_file.record.is(deviceId, channel, record))
        return;
    const QString local = LocalText::fromLocal8(localFile);
    // Kept apart from the row, so that the end of the download can be judged and its file found
    // even when the row has gone with its page.
    m_file.local = local;
    m_file.id = downloadId;
    m_file.whole = pos >= 1000;
    if (m_cancelPending) {
        // Cancelled before it could be named: now it can be stopped.
        m_cancelPending = false;
        CGlobalLogic::Instance()->stopDownloadRecordFile(downloadId);
        return;
    }
    QStandardItem *item = nullptr;
    if (FindRecordStandardItem(deviceId, channel, record, &item) < 0)
        return;
    // A finished row may already show the AVI name, which a late report must not overwrite with
    // the source name.
    if (!(fileStateOf(item) == DownloadByFile_State_Finished && !m_bOpenPic))
        item->setData(local, MyDataRoleDownloadName);
    item->setData(downloadId, MyDataRoleDownloadPlayID);
    // This also keeps a repeated report of 1000 from converting the file twice, since the first
    // one leaves the row Finished.
    if (fileStateOf(item) != DownloadByFile_State_Downloading)
        return;
    setProgress(item, int(pos));
    if (pos < 1000 || m_bOpenPic)
        return;
    // Complete; the flag stays until the end report.
    if (CMainIni::GetPlaybackDownloadFormat() != 0 && local.endsWith(kAviSource)) {
        // For example, "clip.h265x" loses its last six characters and becomes "clip.avi".
        const QString avi = local.chopped(kAviSource.size()) + QStringLiteral(".avi");
        convertToAvi(item, MyDataRoleDownloadName, local, avi, local, avi);
    }
    setFileState(item, DownloadByFile_State_Finished);
}

void CPlaybackRecordList::onUpdateDownloadFileState(long deviceId, int channel, const char *fileName, int state)
{
    const QString name = LocalText::fromLocal8(fileName);
    // Only the download the list started ends here; the row may be gone
    // with its page, the download and the queue are not.
    if (!m_file.record.is(deviceId, channel, name))
        return;
    if (state == Kestrin_DownloadBusy)
        fileDownloadEnded(Ended::Busy);
    else
        fileDownloadEnded(m_file.whole && state == Kestrin_DownloadEnded ? Ended::Whole : Ended::Failed);
}

bool CPlaybackRecordList::endsRunning(quint64 serial, const CRequestEnd &end, const Running &running)
{
    if (end.fate == CRequestEnd::RefusedAtOnce) {
        // It never ran: the row stays idle, and the operator learns why.
        FancyMessageBox::showMessage(CGlobalLogic::parseError(end.result));
        return false;
    }
    // Its reports have ended it already, or an older request ends.
    return serial == running.serial;
}

void CPlaybackRecordList::fileRequestEnded(quint64 serial, const CRequestEnd &end)
{
    if (!endsRunning(serial, end, m_file))
        return;
    if (end.fate == CRequestEnd::NotAnswered && m_file.id > 0)
        CGlobalLogic::Instance()->stopDownloadRecordFile(m_file.id);
    if (end.taken() || m_file.whole)
        fileDownloadEnded(Ended::Whole);
    else
        fileDownloadEnded(end.result == Kestrin_DownloadBusy ? Ended::Busy : Ended::Failed);
}

void CPlaybackRecordList::fileDownloadEnded(Ended how)
{
    // The running record is moved out first, because startNextQueued below may fill m_file with
    // the next download while this one's data is still needed.
    const Running ended = std::exchange(m_file, Running{});
    m_cancelPending = false;
    QStandardItem *item = nullptr;
    FindRecordStandardItem(ended.record.device, ended.record.channel, ended.record.file, &item);
    if (how != Ended::Whole)
        removeCutFile(ended.local);
    if (how == Ended::Busy) {
        // The channel gives one download at a time.
        if (item)
            setFileState(item, DownloadByFile_State_None);
        startNextQueued();
        FancyMessageBox::showMessage(tr("The current channel is being downloaded, please waiting!"));
        return;
    }
    if (m_bOpenPic) {
        // Cleared before the signal goes out, so a receiver that asks whether a download runs is
        // told no.
        m_bDownload = false;
        m_bOpenPic = false;
        if (how == Ended::Whole) {
            // The bytes live only to the end of this block, so the pointer in the signal is good
            // only while the emit runs.
            QByteArray path = LocalText::toLocal8(ended.local);
            emit playPicture(path.data());
        } else {
            FancyMessageBox::showMessage(tr("Download Failed"));
        }
        return;
    }
    startNextQueued();
    if (how == Ended::Whole) {
        // The flag is set again if a queued file has just started, so a run of several files is
        // announced once, after the last.
        if (!m_bDownload)
            FancyMessageBox::showMessage(tr("Download Finished"));
        return;
    }
    FancyMessageBox::showMessage(tr("Download Failed"));
    if (item) {
        setFileState(item, DownloadByFile_State_None);
        setProgress(item, 0);
    }
}

// Entries that are refused stay in the queue when a later one starts. With 3, 7 and 9 waiting and
// 3 refused, 7 starts and is taken out, and 3 is tried again when 7 ends. Ids whose row is gone
// are passed over.
void CPlaybackRecordList::startNextQueued()
{
    m_bDownload = false;
    if (m_downLoadList.isEmpty())
        return;
    for (qsizetype i = 0; i < m_downLoadList.size(); ++i) {
        QStandardItem *item = itemOfButton(m_editBtnGroup, m_downLoadList.at(i));
        if (item && startFileDownload(item)) {
            m_downLoadList.removeAt(i);
            return;
        }
    }
    // None could start: nothing runs, and nothing waits any more.
    for (int id : std::as_const(m_downLoadList))
        if (QStandardItem *item = itemOfButton(m_editBtnGroup, id))
            setFileState(item, DownloadByFile_State_None);
    m_downLoadList.clear();
}
