// Downloads of a time range of a record.
#include "cplaybackrecordlist.h"

#include "cdownloadbytimedialog.h"
#include "playbackprompts.h"
#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/mythread.h"
#include "core/platform/filemanager.h"
#include "devices/devicemodelroles.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"

#include <QButtonGroup>
#include <QFile>
#include <QStandardItemModel>
#include <cstring>
#include <utility>

namespace {
// Both suffixes keep their dot, so endsWith and chopped work on the whole ending and the new name
// only needs the other suffix appended.
const QString kH264 = QStringLiteral(".h264");
const QString kH265x = QStringLiteral(".h265x");
constexpr int kIconSteps = 16;
constexpr int kSettleMs = 100; // lets the library close the finished file
} // namespace

QString CPlaybackRecordList::downloadFolder() const
{
    return CGlobalLogic::Instance()->getDownloadPath();
}

// The position counts in thousandths of the whole record, not of the range, so the 16 steps are
// spread over the range's share of it. A range of 900 s in a record of 3600 s gives a span of 250;
// position 100 lies between 250*6/16 = 93 and 250*7/16 = 109, so TimeDownload7.png is chosen.
QString CPlaybackRecordList::timeDownloadIconPath(int pos) const
{
    if (pos >= 1000)
        return QStringLiteral("/icons/flag.png");
    // The thousandths of the record that the range covers; a record without
    // length counts as covered whole.
    const long span = m_lRecordTimeLong > 0 ? m_lDownRecordTimeLong * 1000 / m_lRecordTimeLong : 1000;
    // Neighbouring steps share a boundary and the first match wins: with a span of 250, position
    // 93 gives step 6, not 7.
    for (int i = 0; i < kIconSteps; ++i)
        if (span * i / kIconSteps <= pos && pos <= span * (i + 1) / kIconSteps)
            return QStringLiteral("/icons/TimeDownload%1.png").arg(i + 1);
    // Reached when the position has passed the span, for instance 300 with a span of 250, and when
    // a very short range rounds the span down to 0.
    return QStringLiteral("/icons/TimeDownload%1.png").arg(kIconSteps);
}

QIcon CPlaybackRecordList::GetTimeDownloadBtnIcon(int pos) const
{
    return QIcon(CStyleManager::styleDir() + timeDownloadIconPath(pos));
}

void CPlaybackRecordList::onTimeDownloadBtnClicked(int id)
{
    QStandardItem *item = itemOfButton(m_btnTimeDownloadGroup, id);
    if (!item)
        return;
    // The row's own state decides: a running range is only reported, a finished one offers its
    // file or another range, and any other state goes straight to the range dialog.
    switch (item->data(MyDataRoleDownloadByTimeStatus).toInt()) {
    case Download_By_Time_State_Downloading:
        FancyMessageBox::showMessage(tr("the record is downloading, please wait a moment"));
        return;
    case Download_By_Time_State_Finished: {
        CDownloadByTimeFinishedDialog dialog;
        PlaybackPrompts::runFinishedDialog(dialog);
        if (dialog.GetClickType() == DownloadByTime_Finished_Dlg_Click_Type_Open_File)
            FileManager::showFile(downloadFolder() + QLatin1Char('/')
                                  + item->data(MyDataRoleDownloadByTimeFileName).toString());
        else if (dialog.GetClickType() == DownloadByTime_Finished_Dlg_Click_Type_Continue_Download)
            chooseRange(item);
        return;
    }
    default:
        chooseRange(item);
        return;
    }
}

void CPlaybackRecordList::chooseRange(QStandardItem *item)
{
    // The flag belongs to the whole list, so a click on an idle row is refused too while another
    // row's range is running. There is only one m_range to track a download with.
    if (m_bDownload) {
        FancyMessageBox::showMessage(tr("the record is downloading, please wait a moment"));
        return;
    }
    tagKestrin_RecordInfo record;
    GetRecordInfoFromRecordModel(item, &record);
    // This length and the range length set below are the two inputs of the icon's span. They are
    // overwritten only past the check above, so a running download keeps its scale.
    m_lRecordTimeLong = long(record.stEndTime - record.stBeginTime);
    CDownloadByTimeDialog dialog(&record);
    if (PlaybackPrompts::runRangeDialog(dialog) != QDialog::Accepted)
        return;
    tagKestrin_TimeRecordInfo range;
    // Fields that are not assigned below reach the request as zero.
    std::memset(static_cast<void *>(&range), 0, sizeof range);
    range.lDevID = record.lDevID;
    range.nChannelNo = record.nChannelNo;
    range.nType = record.nType;
    range.stBeginTime = dialog.GetBeginTime().toSecsSinceEpoch();
    range.stEndTime = dialog.GetEndTime().toSecsSinceEpoch();
    LocalText::writeField(range.szFileName, item->data(MyDataRoleFileName).toString());
    m_lDownRecordTimeLong = long(range.stEndTime - range.stBeginTime);
    // The row is marked before the request goes out; a return of 0 takes the mark back.
    item->setData(int(Download_By_Time_State_Downloading), MyDataRoleDownloadByTimeStatus);
    // The callback keeps its own copy of the serial, and m_range stores the same value, so that an
    // answer can be matched to the request it belongs to even after a newer one has started.
    const quint64 serial = ++m_lastSerial;
    if (CGlobalLogic::Instance()->downloadRecordByTime(
            &range, this, [this, serial](const CRequestEnd &end) { rangeRequestEnded(serial, end); })
        == 0) {
        // Refused at once, and told.
        item->setData(int(Download_By_Time_State_None), MyDataRoleDownloadByTimeStatus);
        return;
    }
    m_bDownload = true;
    m_range = Running{keyOf(item), {}, 0, false, serial};
}

void CPlaybackRecordList::onDownloadByTimePosChanged(long deviceId, int channel, int n, QString downloadedName,
                                                     QString recordFile, long pos)
{
    // Only a positive position counts as progress; zero and negative values change neither the row
    // nor m_range.
    if (pos <= 0)
        return;
    // The path and the id are first known from a progress report. They are kept before the row is
    // looked up, because the failure route needs them to delete the partial file and to stop the
    // download.
    if (m_range.record.is(deviceId, channel, recordFile)) {
        m_range.local = downloadFolder() + QLatin1Char('/') + downloadedName;
        m_range.id = n;
    }
    QStandardItem *item = nullptr;
    if (FindRecordStandardItem(deviceId, channel, recordFile, &item) < 0)
        return;
    if (pos < 1000) {
        item->setData(int(Download_By_Time_State_Downloading), MyDataRoleDownloadByTimeStatus);
    } else {
        // This blocks the calling thread, and has to come before the rename and the conversion,
        // which both need the finished file.
        CZorvikThread::mySleep(kSettleMs);
        const QString folder = downloadFolder() + QLatin1Char('/');
        QString name = downloadedName;
        // For example, cut.h264 becomes cut.h265x.
        if (name.endsWith(kH264)) {
            const QString renamed = name.chopped(kH264.size()) + kH265x;
            // A failed rename keeps the file, and the row, on the old name.
            if (QFile::rename(folder + name, folder + renamed))
                name = renamed;
        }
        // A file that kept its .h264 name after a failed rename is not converted; the row then
        // simply takes that name.
        if (CMainIni::GetPlaybackDownloadFormat() != 0 && name.endsWith(kH265x)) {
            const QString avi = name.chopped(kH265x.size()) + QStringLiteral(".avi");
            convertToAvi(item, MyDataRoleDownloadByTimeFileName, folder + name, folder + avi, name, avi);
        } else {
            item->setData(name, MyDataRoleDownloadByTimeFileName);
        }
        item->setData(int(Download_By_Time_State_Finished), MyDataRoleDownloadByTimeStatus);
        m_bDownload = false;
        // Dropping the entry also drops the path, which the failure route would otherwise hand to
        // removeCutFile.
        m_range = Running{};
    }
    if (QAbstractButton *button = buttonOfItem(m_btnTimeDownloadGroup, item)) {
        button->setIcon(GetTimeDownloadBtnIcon(int(pos)));
        button->setProperty(kIconProperty, timeDownloadIconPath(int(pos)));
    }
}

void CPlaybackRecordList::onDownloadByTimeState(long deviceId, int channel, QString recordFile, int state)
{
    QStandardItem *item = nullptr;
    FindRecordStandardItem(deviceId, channel, recordFile, &item);
    QString cutFile;
    // The running entry is taken out before the row is examined, so the list accepts a new
    // download even if the row has gone. The path moves to cutFile for the clean-up below.
    if (m_range.record.is(deviceId, channel, recordFile)) {
        // Whatever the row shows, the range download is over.
        cutFile = std::exchange(m_range, Running{}).local;
        m_bDownload = false;
    }
    // A finished row keeps its file and its state when a late report arrives.
    if (!item || item->data(MyDataRoleDownloadByTimeStatus).toInt() == Download_By_Time_State_Finished)
        return;
    // Every state reported before the whole range came ends it early.
    rangeDownloadFailed(item, cutFile, state == Kestrin_DownloadBusy);
}

// Handles the end of the request itself, whereas onDownloadByTimeState handles states reported for
// the record. Both lead to rangeDownloadFailed.
void CPlaybackRecordList::rangeRequestEnded(quint64 serial, const CRequestEnd &end)
{
    if (!endsRunning(serial, end, m_range))
        return;
    const Running ended = std::exchange(m_range, Running{});
    m_bDownload = false;
    if (end.taken())
        return;
    // The id stays 0 until a progress report brings one, so without a report there is nothing to
    // stop by id.
    if (end.fate == CRequestEnd::NotAnswered && ended.id > 0)
        CGlobalLogic::Instance()->stopDownLoadRecordByTime(ended.id);
    QStandardItem *item = nullptr;
    FindRecordStandardItem(ended.record.device, ended.record.channel, ended.record.file, &item);
    rangeDownloadFailed(item, ended.local, end.result == Kestrin_DownloadBusy);
}

// Common end of both failure routes. The item may be null when the row is no longer in the list:
// the file is still removed and the user still told. The path is empty if no progress report ever
// named a file.
void CPlaybackRecordList::rangeDownloadFailed(QStandardItem *item, const QString &cutFile, bool busy)
{
    removeCutFile(cutFile);
    m_bDownload = false;
    if (item) {
        // The row is ready for another range: its button shows no progress.
        item->setData(int(Download_By_Time_State_None), MyDataRoleDownloadByTimeStatus);
        setButtonLook(buttonOfItem(m_btnTimeDownloadGroup, item), QStringLiteral("/icons/TimeDownload.png"),
                      tr("Time Download"));
    }
    FancyMessageBox::showMessage(busy ? tr("The current channel is being downloaded, please waiting!")
                                      : tr("Download Failed"));
}
