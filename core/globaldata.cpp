/*
 * Holds the live-view state shared between pages and writes or reads it as XML. Playing windows,
 * windows waiting to resume and windows waiting to reconnect sit in separate lists of the same
 * record type, so an entry moves from one to another only when a caller removes it here and
 * inserts it there. Saving groups the playing list by page and writes the pages marked as shown.
 * Restoring goes the other way: it opens each page, queues its windows, and lets logged-in devices
 * take them from the queue. The device backup walks the device map but takes the details from
 * CGlobalLogic.
 */
#include "globaldata.h"
#include "debuglog.h"

#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "core/cfuncwidgetmanager.h"
#include "core/privatefile.h"
#include "core/xmlfile.h"
#include "liveview/crealplaywidget.h"
#include "liveview/cvtoolbtnpanel.h"
#include "core/security.h"
#include "shell/czorvikmainwidget.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QSaveFile>
#include <functional>
#include <cstring>
#include <tinyxml.h>

// Static, so it is not part of the instance and keeps its value across UnInstance().
QString CGlobalData::_User = QStringLiteral("admin");

namespace {
CGlobalData *s_instance = nullptr;

// Guards the per-page arrays: with kLivePages at 4, pages 0 to 3 pass. Check it before the cast to
// size_t, where a negative page would become a huge index.
bool validPage(int page)
{
    return page >= 0 && page < CGlobalData::kLivePages;
}

// The entry of a list of windows that names `wndNo`.
bool findWindow(const QList<REAL_PLAY_INFO> &list, int wndNo, REAL_PLAY_INFO &info)
{
    // On a miss `info` keeps what the caller had in it, so the return value must be checked first.
    // If a window number is listed twice, the earlier entry wins.
    for (const REAL_PLAY_INFO &i : list)
        if (i.nWndNo == wndNo) {
            info = i;
            return true;
        }
    return false;
}

// Erases at most one entry, the earliest match, and leaves later duplicates. It returns straight
// after the erase because the iterator is no longer valid for the loop.
template <typename Pred>
void removeFirst(QList<REAL_PLAY_INFO> &list, Pred pred)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (pred(*it)) {
            list.erase(it);
            return;
        }
}

int intAttribute(const TiXmlElement *e, const char *name)
{
    // A missing attribute gives 0, and so does text that is not a number. In the fallback,
    // "4294967295" is read as a 64-bit value and narrowed to int, which gives back -1, the id as
    // it was before being written unsigned.
    int v = 0;
    if (e->QueryIntAttribute(name, &v) != TIXML_SUCCESS) {
        // Device ids are written unsigned; read those back through 64 bits.
        const char *text = e->Attribute(name);
        v = text ? int(QByteArray(text).toLongLong()) : 0;
    }
    return v;
}
} // namespace

CGlobalData *CGlobalData::Instance()
{
    // There is no lock around this check, so the first call must not race with another one; the
    // class is for the GUI thread only.
    if (!s_instance)
        s_instance = new CGlobalData;
    return s_instance;
}

void CGlobalData::UnInstance()
{
    // Pointers obtained earlier from Instance() or GetDevice() dangle after this. Clearing the
    // pointer lets a later Instance() build a fresh object with empty lists and default flags.
    delete s_instance;
    s_instance = nullptr;
}

void CGlobalData::SetSoundPath(const QString &path) { m_strSoundPath = path; }
QString CGlobalData::GetSoundPath() const { return m_strSoundPath; }

// ---------------------------------------------------------------------------
// Playing windows
// ---------------------------------------------------------------------------
void CGlobalData::InsertRealPlayingDevice(long deviceId, int channel, int wndNo, int stream, bool record, bool audio)
{
    // Appends without looking for an existing entry, so a caller that reuses a window must remove
    // its old entry first or the window is listed and counted twice.
    m_listRealPlayingDevice.append(REAL_PLAY_INFO{deviceId, channel, wndNo, stream, record, audio});
}

void CGlobalData::RemoveRealPlayingDevice(int wndNo)
{
    removeFirst(m_listRealPlayingDevice, [wndNo](const REAL_PLAY_INFO &i) { return i.nWndNo == wndNo; });
}

void CGlobalData::RemoveRealPlayingDevice(long deviceId, int channel)
{
    // One channel may play in several windows; only the one started first is dropped. Use the
    // window number overload when a particular window is meant.
    removeFirst(m_listRealPlayingDevice,
                [=](const REAL_PLAY_INFO &i) { return i.lDeviceID == deviceId && i.nChannel == channel; });
}

void CGlobalData::RemoveRealPlayingDeviceByID(long deviceId)
{
    // Unlike the two overloads above, this clears every window of the device.
    m_listRealPlayingDevice.removeIf([deviceId](const REAL_PLAY_INFO &i) { return i.lDeviceID == deviceId; });
}

bool CGlobalData::GetRealPlayingDeviceInfo(long deviceId, int channel, REAL_PLAY_INFO &info) const
{
    for (const REAL_PLAY_INFO &i : m_listRealPlayingDevice)
        if (i.lDeviceID == deviceId && i.nChannel == channel) {
            info = i;
            return true;
        }
    return false;
}

bool CGlobalData::GetRealPlayingDeviceInfoByWndNo(int wndNo, REAL_PLAY_INFO &info) const
{
    return findWindow(m_listRealPlayingDevice, wndNo, info);
}

QList<REAL_PLAY_INFO> CGlobalData::GetRealPlayingList() const { return m_listRealPlayingDevice; }
// Counts entries, not distinct channels: one channel shown in two windows counts as 2.
int CGlobalData::GetRealPlayingChannelCount() const { return int(m_listRealPlayingDevice.size()); }

// ---------------------------------------------------------------------------
// Pages and resumed preview
// ---------------------------------------------------------------------------
void CGlobalData::SetResumePreviewState(bool state) { m_bResumeLastPreview = state; }
bool CGlobalData::IsResumePreview() const { return m_bResumeLastPreview; }

void CGlobalData::SetRealWidgetShowed(int page, bool showed)
{
    if (validPage(page))
        m_bRealPlayWidgetShowed[size_t(page)] = showed;
}

bool CGlobalData::IsRealWingetShowed(int page) const
{
    return validPage(page) && m_bRealPlayWidgetShowed[size_t(page)];
}

int CGlobalData::SetRealWidgetPlayWndCount(int page, int count)
{
    // An out-of-range page is ignored, and the page number, not the count, is returned either way.
    if (validPage(page))
        m_nRealPlayWidgetWndCount[size_t(page)] = count;
    return page;
}

int CGlobalData::GetRealWidgetPlayWndCount(int page) const
{
    // 0 stands both for a page out of range and for one whose count was never set.
    return validPage(page) ? m_nRealPlayWidgetWndCount[size_t(page)] : 0;
}

void CGlobalData::InsertNeedResumePreviewInfo(long deviceId, int channel, int wndNo, int stream, bool record,
                                              bool audio)
{
    m_listNeedResumePreviewInfo.append(REAL_PLAY_INFO{deviceId, channel, wndNo, stream, record, audio});
}

bool CGlobalData::NeedResumePreview(long deviceId, int channel, int *wndNo, int *stream, bool *, bool *)
{
    // Takes one waiting window per call and removes it, so a channel saved in two windows needs
    // two calls, and false means none is left. The outputs are copied before the erase, which
    // invalidates the iterator.
    for (auto it = m_listNeedResumePreviewInfo.begin(); it != m_listNeedResumePreviewInfo.end(); ++it) {
        if (it->lDeviceID != deviceId || it->nChannel != channel)
            continue;
        if (wndNo)
            *wndNo = it->nWndNo;
        if (stream)
            *stream = it->nStream;
        m_listNeedResumePreviewInfo.erase(it);
        return true;
    }
    return false;
}

void CGlobalData::AddRealPlayReconnectItem(const REAL_PLAY_INFO &info)
{
    m_listRealPlayReconnect.append(info);
}

void CGlobalData::RemoveRealPlayReconnectItem(long deviceId, int channel)
{
    // Drops every waiting window of the channel, not just the first as the playing list does.
    m_listRealPlayReconnect.removeIf(
        [=](const REAL_PLAY_INFO &i) { return i.lDeviceID == deviceId && i.nChannel == channel; });
}

void CGlobalData::RemoveRealPlayReconnectWindow(int wndNo)
{
    m_listRealPlayReconnect.removeIf([=](const REAL_PLAY_INFO &i) { return i.nWndNo == wndNo; });
}

bool CGlobalData::IsRealPlayReconnectItem(long deviceId, int channel, int *wndNo, int *stream) const
{
    // Only looks: the entry stays in the list, in contrast to NeedResumePreview(), until one of
    // the remove methods is called. Either output pointer may be null.
    for (const REAL_PLAY_INFO &i : m_listRealPlayReconnect)
        if (i.lDeviceID == deviceId && i.nChannel == channel) {
            if (wndNo)
                *wndNo = i.nWndNo;
            if (stream)
                *stream = i.nStream;
            return true;
        }
    return false;
}

bool CGlobalData::GetRealPlayReconnectItemByWndNo(int wndNo, REAL_PLAY_INFO &info) const
{
    return findWindow(m_listRealPlayReconnect, wndNo, info);
}

// ---------------------------------------------------------------------------
// Devices
// ---------------------------------------------------------------------------
void CGlobalData::AddDevice(const DEVICE_INFO &device)
{
    // A device already known keeps its record, so adding it again does not reset its talk flag or
    // invalidate pointers from GetDevice().
    if (!m_DeviceList.contains(device.lDeviceID))
        m_DeviceList.insert(device.lDeviceID, std::make_shared<DEVICE_INFO>(device));
}

void CGlobalData::RemoveDevice(long deviceId)
{
    // Only the playing list is cleaned along with the device; entries waiting to resume or
    // reconnect stay for its return.
    m_DeviceList.remove(deviceId);
    RemoveRealPlayingDeviceByID(deviceId);
}

DEVICE_INFO *CGlobalData::GetDevice(long deviceId)
{
    // The map keeps ownership. Writes through the pointer change the stored record, and it must
    // not be kept past RemoveDevice().
    const auto it = m_DeviceList.constFind(deviceId);
    return it == m_DeviceList.constEnd() ? nullptr : it->get();
}

bool CGlobalData::BackupDeviceInfo(const QString &path)
{
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto *root = new TiXmlElement("DeviceManager");
    // The document owns the nodes linked into it and frees them, so there is no delete here.
    doc.LinkEndChild(root);

    // A copy of the keys, because processEvents() in the loop can run handlers that add or remove
    // devices while the export is under way.
    const QList<long> ids = m_DeviceList.keys(); // ascending
    for (const long id : ids) {
        Kestrin_DeviceInfo info;
        // A device whose details cannot be read is left out, and the backup still goes on and can
        // succeed without it.
        if (CGlobalLogic::Instance()->getDeviceInfo(id, &info) <= 0)
            continue;
        Kestrin_DeviceGroupInfo group;
        // Zeroed first, so the group name is empty if the lookup fills nothing in.
        std::memset(&group, 0, sizeof group);
        CGlobalLogic::Instance()->getGroupInfo(info.lGroupID, &group);
        char password[256] = {};
        EncryptStringEX(LocalText::readFieldBytes(info.password, sizeof info.password).constData(), password);

        auto *e = new TiXmlElement("Device");
        // The record's texts are written as the bytes they are.
        e->SetAttribute("GroupName", LocalText::readFieldBytes(group.name, sizeof group.name).constData());
        e->SetAttribute("Name", LocalText::readFieldBytes(info.name, sizeof info.name).constData());
        e->SetAttribute("IP", LocalText::readFieldBytes(info.IP, sizeof info.IP).constData());
        e->SetAttribute("SN", LocalText::readFieldBytes(info.cloudSn, sizeof info.cloudSn).constData());
        e->SetAttribute("Port", info.port);
        e->SetAttribute("UserName", LocalText::readFieldBytes(info.username, sizeof info.username).constData());
        e->SetAttribute("GroupID", info.lGroupID);
        e->SetAttribute("Password", password);
        e->SetAttribute("LoginType", info.loginType);
        e->SetAttribute("Vendor", info.vendorType);
        e->SetAttribute("DevcType", info.devcType);
        e->SetAttribute("ChanNum", info.analogChanNum);
        root->LinkEndChild(e);
        // A long export keeps the window responsive.
        QCoreApplication::processEvents();
    }
    // Written beside the target and renamed over it: a failed or interrupted
    // backup leaves an earlier file of that name as it was.  The file holds
    // enciphered passwords, so it is the user's alone.
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    doc.Accept(&printer);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Asked for before the write, so the narrower rights apply to the temporary file before the
    // passwords go into it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes(printer.CStr(), qsizetype(printer.Size()));
    if (file.write(bytes) != bytes.size())
        return false; // QSaveFile drops its temporary file
    return file.commit();
}

// ---------------------------------------------------------------------------
// preview.xml
// ---------------------------------------------------------------------------
void splitRealPlayInfoByPage(const QList<REAL_PLAY_INFO> &list, QMap<int, QList<REAL_PLAY_INFO>> *byPage)
{
    if (!byPage)
        return;
    // Integer division picks the page: window 130 goes to page 130 / 64 = 2. Entries are added to
    // what the map already holds, and keep their order within a page.
    for (const REAL_PLAY_INFO &i : list)
        (*byPage)[i.nWndNo / CGlobalData::kWindowsPerPage].append(i);
}

bool save_resume_preview(const QString &userDir)
{
    CGlobalData *data = CGlobalData::Instance();
    QMap<int, QList<REAL_PLAY_INFO>> byPage;
    splitRealPlayInfoByPage(data->GetRealPlayingList(), &byPage);
    qCDebug(lcCore) << "----->>>>>  Real_Play_Info save before";

    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto *root = new TiXmlElement("preview");
    doc.LinkEndChild(root);
    for (int page = 0; page < CGlobalData::kLivePages; ++page) {
        // A page not marked as shown is skipped together with any windows playing on it.
        if (!data->IsRealWingetShowed(page))
            continue;
        auto *p = new TiXmlElement("page");
        p->SetAttribute("PageNo", page);
        p->SetAttribute("WndCount", data->GetRealWidgetPlayWndCount(page));
        p->SetAttribute("Detach", 0);
        p->SetAttribute("Actived", 0);
        root->LinkEndChild(p);
        qCDebug(lcCore) << "----->>>>>  Real_Play_Info" << page;
        for (const REAL_PLAY_INFO &i : byPage.value(page)) {
            auto *m = new TiXmlElement("Monitor");
            m->SetAttribute("WndNo", i.nWndNo);
            // Written unsigned, so id -1 becomes "4294967295"; intAttribute() is the reading side
            // and must change with this.
            m->SetAttribute("DeviceID", QByteArray::number(quint32(i.lDeviceID)).constData());
            m->SetAttribute("Channel", i.nChannel);
            m->SetAttribute("Stream", i.nStream);
            // Both flags are written as 0 whatever the list holds, so a window restored from this
            // file does not ask for recording or sound.
            m->SetAttribute("Record", 0);
            m->SetAttribute("Audio", 0);
            p->LinkEndChild(m);
            qCDebug(lcCore) << "----->>>>>  Real_Play_Info" << page << i.nWndNo << i.lDeviceID;
        }
    }
    // A file that is there but does not read whole is kept aside, never
    // written over; the new one replaces the old atomically.
    const QString path = userDir + QLatin1String("/preview.xml");
    // The old file is parsed only to see whether it is readable. This has to happen before the
    // write below, which replaces it.
    if (QFileInfo::exists(path)) {
        TiXmlDocument existing;
        if (!XmlFile::load(existing, LocalText::toLocal8(path))) {
            const QString aside = PrivateFile::keepAside(path);
            if (aside.isEmpty()) {
                qWarning() << "preview.xml not saved: the unreadable" << path << "could not be kept aside";
                return false;
            }
            qWarning() << "preview.xml could not be read; kept as" << aside;
        }
    }
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    doc.Accept(&printer);
    return PrivateFile::write(path, QByteArray(printer.CStr(), qsizetype(printer.Size())));
}

namespace {
// Reads preview.xml and queues its windows; calls openPage(pageNo, wndCount)
// for every page in range.  False when the file does not load.
bool readPreviewXml(const QString &userDir, const std::function<void(int, int)> &openPage)
{
    const QString path = userDir + QLatin1String("/preview.xml");
    // No file is the normal state before a first save, so this returns without a warning.
    if (!QFileInfo::exists(path))
        return false;
    TiXmlDocument doc;
    if (!XmlFile::load(doc, LocalText::toLocal8(path))) {
        qWarning() << "preview.xml not restored:" << path << doc.ErrorDesc();
        return false;
    }
    const TiXmlElement *root = doc.FirstChildElement("preview");
    if (!root) {
        qWarning() << "preview.xml not restored, no preview element:" << path;
        return false;
    }
    CGlobalData *data = CGlobalData::Instance();
    for (const TiXmlElement *page = root->FirstChildElement("page"); page; page = page->NextSiblingElement("page")) {
        const int pageNo = intAttribute(page, "PageNo");
        if (pageNo < 0 || pageNo >= CGlobalData::kLivePages)
            continue;
        // The page is opened before its windows are queued. Queueing appends, so reading the file
        // twice would queue each window twice.
        openPage(pageNo, intAttribute(page, "WndCount"));
        for (const TiXmlElement *m = page->FirstChildElement("Monitor"); m; m = m->NextSiblingElement("Monitor")) {
            // A window outside its page would open video in another page.
            const int window = intAttribute(m, "WndNo");
            // Window 70 gives 70 / 64 = 1 and is refused on page 0. The sign needs its own test
            // because division truncates toward zero: -5 / 64 is 0 and would pass for page 0.
            if (window / CGlobalData::kWindowsPerPage != pageNo || window < 0) {
                qWarning() << "preview.xml: window" << window << "is not on page" << pageNo << "- skipped";
                continue;
            }
            data->InsertNeedResumePreviewInfo(long(intAttribute(m, "DeviceID")), intAttribute(m, "Channel"),
                                              intAttribute(m, "WndNo"), intAttribute(m, "Stream"),
                                              intAttribute(m, "Record") != 0, intAttribute(m, "Audio") != 0);
        }
    }
    return true;
}
} // namespace

namespace {
CRealPlayWidget *livePage(int pageNo)
{
    // Null when the page has no widget yet or the widget is of another class, so callers test the
    // result.
    return qobject_cast<CRealPlayWidget *>(
        CFuncWidgetManager::Instance()->existingFuncWidget(pageNo + CZorvikMainWidget::kFirstLivePageFunction));
}
} // namespace

void parse_resume_preview(const QString &userDir, CZorvikMainWidget *mainWidget)
{
    const bool read = readPreviewXml(userDir, [mainWidget](int pageNo, int wndCount) {
        if (mainWidget)
            mainWidget->onSelectedFuction(pageNo + CZorvikMainWidget::kFirstLivePageFunction);
        // Recorded even without a main window; only the steps that touch widgets need one.
        CGlobalData::Instance()->SetRealWidgetPlayWndCount(pageNo, wndCount);
        if (!mainWidget)
            return;
        if (CRealPlayWidget *page = livePage(pageNo))
            page->SetRealPreviewWndCount(wndCount);
    });
    // Devices that logged in before the file was read get their windows now;
    // the others when they connect.
    if (read && CGlobalData::Instance()->IsResumePreview())
        CGlobalLogic::Instance()->resumeLoggedInPreview();
}

void parse_preview_start_tour(CZorvikMainWidget *mainWidget)
{
    // The first live page is selected before it is looked up, and the tour is triggered only if
    // the lookup then finds it.
    if (mainWidget)
        mainWidget->onSelectedFuction(CZorvikMainWidget::kFirstLivePageFunction);
    if (!mainWidget)
        return;
    if (CRealPlayWidget *page = livePage(0))
        page->onTriggerFunction(CVToolBtnPanel::kFunctionTour);
}
