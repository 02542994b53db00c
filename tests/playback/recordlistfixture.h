// The record list over the simulated library: a logged-in gateway, the test
// recorder added under the name "NVR", and helpers to feed search results
// and read rows, buttons and notices.
#pragma once

#include "simworld.h"
#include "queuedspy.h"

#include "core/platform/filemanager.h"
#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"
#include "playback/cplaybacklistbutton.h"
#include "playback/cplaybackrecordlist.h"
#include "playback/playbackprompts.h"
#include "shell/cloadingtableview.h"
#include "shell/fancymessagebox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <cstring>
#include <memory>

namespace RecordListFixture {

// Values for the one device that start() adds; they are passed to addDevice() as they stand, with
// the port taken from the simulated world.
constexpr const char *kNvrAddress = "10.0.0.10";
constexpr const char *kNvrPassword = "secret";
// Upper limit for a wait, in milliseconds. The login wait returns at the signal, so the full time
// is spent only when no login is reported.
constexpr int kWaitMs = 5000;
// First window number of the list under test: its pane 3 is window 256 + 3 = 259.
constexpr int kBaseWindow = 256;

// Builds one search result. The end is begin plus length, so a length of 0 gives equal times, as
// pictures have. A shorter name is padded with zeros; one that fills the field is left without a
// terminator by strncpy.
inline tagKestrin_RecordInfo record(long device, int channel, qint64 begin, qint64 seconds, int type, int kb,
                                    const QByteArray &name, int source = FileSource_Device)
{
    tagKestrin_RecordInfo r;
    // Fields not set below, such as nIndex and nProvider, have to read 0 and not whatever lay on
    // the stack.
    std::memset(static_cast<void *>(&r), 0, sizeof r);
    r.lDevID = device;
    r.nChannelNo = channel;
    r.nSource = source;
    r.nType = type;
    r.nFileSize = kb;
    r.stBeginTime = begin;
    r.stEndTime = begin + seconds;
    std::strncpy(r.sFileName, name.constData(), sizeof r.sFileName);
    return r;
}

class Session
{
public:
    // Returns false when the world cannot be set up or the login does not arrive in time. The list
    // is not created then, so a test must not go on.
    bool start()
    {
        if (!m_world.setUp())
            return false;
        CModelManager::Instance();
        // The spy has to exist before addDevice(), or a login reported during that call would be
        // missed. The wait below is skipped when the signal is already there.
        QueuedSpy connected(CGlobalLogic::Instance(), &CGlobalLogic::deviceConnected);
        m_nvr = CGlobalLogic::Instance()->addDevice(0, DeviceLoginType_Addr, QString::fromLatin1(kNvrAddress),
                                                    ZorvikTest::SimWorld::kPort, {}, QStringLiteral("admin"),
                                                    QString::fromLatin1(kNvrPassword), QStringLiteral("NVR"), 0, 0,
                                                    0, 0);
        if (m_nvr <= 0 || (connected.isEmpty() && !connected.wait(kWaitMs)))
            return false;
        KestrinSimPace pace{0, 600, 0, 0, 0}; // a whole download in 0.6 s
        KestrinSim_SetPace(&pace);
        m_shown.clear();
        // Files the list wants to open are noted instead of launched. The lambda holds this, so
        // stop() has to take it out before the Session goes.
        FileManager::setLauncher([this](const QString &path) { m_shown << path; });
        list = std::make_unique<CPlaybackRecordList>(kBaseWindow);
        list->resize(900, 400);
        list->show();
        FancyMessageBox::Instance()->setText({});
        return true;
    }

    // Works from the list outwards: the list goes while the gateway it uses still exists, and the
    // world is torn down last.
    void stop()
    {
        list.reset();
        PlaybackPrompts::setQuestionAnswer({});
        PlaybackPrompts::setRangeAnswer({});
        PlaybackPrompts::setFinishedAnswer({});
        FileManager::setLauncher({});
        KestrinSim_WaitIdle(kWaitMs);
        CModelManager::Uninstance();
        m_world.tearDown();
    }

    long nvr() const { return m_nvr; }
    void addPanes(int first, int count) { m_world.addPanes(first, count); }
    QString folder() const { return m_world.path(); }
    QStringList shownFiles() const { return m_shown; }

    // Search results as the gateway delivers them, then the end of the search.
    void feed(const QList<tagKestrin_RecordInfo> &records)
    {
        // State 1 marks a report that carries a record. The rows are built by the end of the
        // search, not by these calls.
        for (const tagKestrin_RecordInfo &r : records)
            list->onRecordSearched(r.lDevID, r.nChannelNo, r, 1);
        list->onSearchStateChanged(false);
    }

    // This column's item keeps the row's states, button id and file name. A row past the end gives
    // null, so compare rowCount() before reading one.
    QStandardItem *item(int row) const { return list->model()->item(row, CPlaybackRecordList::Column_Device); }
    QString text(int row, int column) const { return list->model()->item(row, column)->text(); }
    int fileState(int row) const { return item(row)->data(MyDataRoleDownloadStatus).toInt(); }
    int rangeState(int row) const { return item(row)->data(MyDataRoleDownloadByTimeStatus).toInt(); }

    // The row's buttons, found through the id the row keeps.
    CPlaybackListButton *fileButton(int row) const
    {
        // Null when the row has no such button: the group finds nothing under the id and the cast
        // passes the null on. Both groups use the same id for a row.
        return qobject_cast<CPlaybackListButton *>(
            list->fileButtons()->button(item(row)->data(MyDataRolePort).toInt()));
    }
    CPlaybackListButton *timeButton(int row) const
    {
        return qobject_cast<CPlaybackListButton *>(
            list->timeButtons()->button(item(row)->data(MyDataRolePort).toInt()));
    }
    // A QIcon cannot be compared with a path, so the path is read from a property of the button. A
    // missing button gives an empty string.
    static QString iconOf(const QAbstractButton *button)
    {
        return button ? button->property(CPlaybackRecordList::kIconProperty).toString() : QString();
    }

    static QString notice() { return FancyMessageBox::Instance()->text(); }
    static void clearNotice() { FancyMessageBox::Instance()->setText({}); }

    std::unique_ptr<CPlaybackRecordList> list;

private:
    ZorvikTest::SimWorld m_world;
    long m_nvr = 0;
    QStringList m_shown;
};

} // namespace RecordListFixture
