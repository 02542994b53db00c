// Configuration answers, two ways.
//
// As the library hands them to the gateway: of every type the configuration
// pages ask for (or any other), with any size and result, delivered to the
// configuration window and from there to every page.
//
// Through a page's own read: the record is put on the simulated device, the
// chosen page of the window is shown and reads it into its own buffer as it
// does for an operator, fills its controls from it, and (when asked) saves
// what its controls make of it.  Pages in the tabs of a container (network,
// video detection, ...) are made when their tab is first needed: they are
// shown the operator's way, the container in the window and then the tab.
//
// Input: 2 bytes page choice, 1 byte mode, 4 bytes size, 1 byte result, then
// the record bytes.  Mode bit 0: "any type", the type is mode >> 1, through
// the window's dispatch; otherwise bit 1 chooses the page's own read (bit 2:
// save after reading; bit 3: a page of a tab, else a page of the window),
// and without it the window's dispatch of the page's type.  The dispatch buffer holds exactly `size` bytes; the page's read
// takes the record's bytes up to its size, zero after them.
// With the page's own read, mode bit 7 names the page by its configuration
// type (the page choice, the first page of that type in the window or in a
// tab), and then mode bit 4 has the device capture a picture for the page after
// the read, as its area button asks for one: a picture as wide as the first
// two bytes of `size` say and as high as the last two (see pictureSize), with
// every dialog the picture opens closed again.
// Outcomes: "taken" (passed on to the pages), "refused" (the size does not fit
// the type), "failed" (a failure result), "read" (the page read the record),
// "unseeded" (the device does not keep the page's type), "no tab" (the
// container shows no tab of the page for the bound device), "no page" (no
// page of the named type).
#include "fuzztarget.h"

#include "pageharness.h"

#include "devconfig/system/configtypetable.h"
#include "devconfig/system/standinpages.h"
#include "core/cgloballogic.h"
#include "records/overlay.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QStackedLayout>
#include <QTimer>
#include <QTabWidget>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {
struct TabPage
{
    CConfigPageBase *page;
    QWidget *container; // what the window shows
};

struct World
{
    ZorvikTest::PageHarness harness;
    QList<CConfigPageBase *> pages;
    QList<TabPage> tabPages;
    bool ok = false;
};

bool isPage(CConfigPageBase *page)
{
    return !qobject_cast<CStandInPage *>(page);
}

// Shows every container of the window and every tab in it, so that the
// pages made on first need are there; the pages found in the tabs.
QList<TabPage> tabPagesOf(CDeviceConfigWidget *window)
{
    QList<TabPage> found;
    QList<QWidget *> containers;
    for (int i = 0; i < window->stack()->count(); ++i) {
        QWidget *w = window->stack()->widget(i);
        if (w && !qobject_cast<CConfigPageBase *>(w) && w->findChild<QTabWidget *>())
            containers << w;
    }
    window->show();
    for (QWidget *container : containers) {
        window->showConfigPage(container);
        QCoreApplication::processEvents();
        for (QTabWidget *tabs : container->findChildren<QTabWidget *>())
            for (int t = 0; t < tabs->count(); ++t) {
                tabs->setCurrentIndex(t);
                QCoreApplication::processEvents();
            }
        KestrinSim_WaitIdle(ZorvikTest::PageHarness::kWaitMs);
        QCoreApplication::processEvents();
        for (CConfigPageBase *page : container->findChildren<CConfigPageBase *>())
            if (isPage(page))
                found << TabPage{page, container};
    }
    return found;
}

World &world()
{
    static World *w = [] {
        auto *w = new World;
        w->ok = w->harness.setUp();
        KestrinSim_SetLatency(0);
        if (w->ok) {
            w->harness.bind(0);
            CDeviceConfigWidget *window = ZorvikTest::PageHarness::window();
            w->tabPages = tabPagesOf(window);
            for (CConfigPageBase *page : window->findChildren<CConfigPageBase *>()) {
                const bool inTab = std::any_of(w->tabPages.cbegin(), w->tabPages.cend(),
                                               [page](const TabPage &t) { return t.page == page; });
                if (isPage(page) && !inTab)
                    w->pages << page;
            }
            // Every page asks once, as it does when shown; answers come for
            // what was asked.
            for (CConfigPageBase *page : w->pages) {
                page->connectToWindow(window);
                window->onGetDeviceConfig(page->configType(), page->configBuffer(), page->configSize());
            }
            KestrinSim_WaitIdle(ZorvikTest::PageHarness::kWaitMs);
            QCoreApplication::processEvents();
            if (qEnvironmentVariableIsSet("ZORVIK_FUZZ_VERBOSE")) {
                qWarning("%d configuration pages, %d in tabs", int(w->pages.size()), int(w->tabPages.size()));
                for (const TabPage &t : w->tabPages)
                    qWarning("  in a tab: %s", t.page->metaObject()->className());
            }
        }
        return w;
    }();
    return *w;
}

quint32 take32(const uint8_t *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// Waits, bounded, until nothing is on its way to or from the device.
void settle(CConfigPageBase *page)
{
    for (int round = 0; round < 200; ++round) {
        KestrinSim_WaitIdle(ZorvikTest::PageHarness::kWaitMs);
        QCoreApplication::processEvents();
        if (!page->readPending() && !page->savePending())
            return;
    }
}

// Shows a page of a tab as the operator reaches it: its container in the
// window, then its tab.  False when the container has no tab for it now.
bool showInTab(const TabPage &t)
{
    CDeviceConfigWidget *window = ZorvikTest::PageHarness::window();
    window->show();
    window->showConfigPage(t.container);
    QCoreApplication::processEvents();
    for (QTabWidget *tabs : t.container->findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i)
            if (QWidget *tab = tabs->widget(i); tab == t.page || (tab && tab->isAncestorOf(t.page))) {
                tabs->setCurrentIndex(i);
                QCoreApplication::processEvents();
                return t.page->isVisible();
            }
    return false;
}

// The sides as given, modulo 4096 (0 is 4096), at most 4 Mpixels (the
// height gives way): a long run must not fill the memory with pictures.
QSize pictureSize(int width, int height)
{
    constexpr int kSide = 4096;
    constexpr int kPixels = 1 << 22;
    const auto side = [](int v) { return v % kSide != 0 ? v % kSide : kSide; };
    const int w = side(width);
    return QSize(w, std::min(side(height), kPixels / w));
}

// A picture of the given size captured by the device for the shown page,
// handed over as the window hands the device's captures; the dialogs it
// opens (modal, with the picture) are closed as the operator would.
void capturedPicture(long device, int width, int height)
{
    const QString folder = CGlobalLogic::Instance()->getCapturePath();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        Fuzz::fail("no capture folder");
    const QString path = QDir(folder).filePath(QStringLiteral("fuzz_capture.bmp"));
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 40));
    if (!picture.save(path, "BMP"))
        Fuzz::fail("the picture was not written");
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(0);
    CDeviceConfigWidget *window = ZorvikTest::PageHarness::window();
    window->showPicture(device, CConfigPageBase::_commonInfo.nChannelNo, 0, path);
    closer.stop();
    FUZZ_CHECK(!QApplication::activeModalWidget());
}

// The bytes of a record the device's own clock moves.
QList<ZorvikTest::ByteRange> clockBytes(int type)
{
    switch (type) {
    case DeviceConfig_System:
        return {ZT_FIELD(tagKestrin_GeneralConfig, stConfigNormal.sysTime)};
    case DeviceConfig_OutputModeConfig:
        return {ZT_FIELD(tagKestrin_OUTPUT_MODE_CONFIG_INFO, stGeneralConfig.stConfigNormal.sysTime)};
    case DeviceConfig_SystemVersion:
        return {ZT_FIELD(tagKestrin_SysVersionInfo, nDevRunTime)};
    default:
        return {};
    }
}

// The record read by the page itself, from the device; a page of a tab is
// shown in its tab.
void throughThePage(World &w, CConfigPageBase *page, int result, bool save, const uint8_t *record, size_t recordSize,
                    const TabPage *inTab = nullptr, QSize picture = QSize())
{
    const int type = page->configType();
    const int channel = CConfigPageBase::_commonInfo.nChannelNo;
    QByteArray bytes(page->configSize(), '\0');
    std::memcpy(bytes.data(), record, std::min(recordSize, size_t(bytes.size())));
    if (!w.harness.seed(type, channel, bytes)) {
        Fuzz::setOutcome("unseeded");
        return;
    }
    KestrinSim_SetConfigResult(type, 0, result > 0 ? 1 : result);
    if (!inTab) {
        ZorvikTest::PageHarness::show(page, 0);
    } else if (!showInTab(*inTab)) {
        KestrinSim_SetConfigResult(type, 0, 1);
        Fuzz::setOutcome("no tab");
        return;
    }
    settle(page);
    Fuzz::setOutcome(result > 0 ? "read" : "failed");
    if (!picture.isEmpty() && page->isVisible()) {
        capturedPicture(w.harness.device(), picture.width(), picture.height());
        settle(page);
    }
    if (save && page->canSave()) {
        page->requestSave();
        settle(page);
        // Saved untouched, the record goes back as the device sent it (or
        // nothing was written): a value the form cannot show is kept.  The
        // device's clock runs by itself in the records that carry it.
        // What the page read is the device's answer: some records are not
        // kept as seeded (accounts, the restore request).
        const QByteArray asRead = page->recordAsRead();
        if (asRead.size() == bytes.size())
            bytes = asRead;
        if (picture.isEmpty()) {
            QByteArray held(bytes.size(), '\0');
            FUZZ_CHECK(KestrinSim_ReadConfigRecord(w.harness.device(), channel, type, held.data(), int(held.size()))
                       == 1);
            for (const auto &[offset, length] : clockBytes(type))
                if (offset + length <= held.size()) {
                    std::memset(held.data() + offset, 0, size_t(length));
                    std::memset(bytes.data() + offset, 0, size_t(length));
                }
            if (held != bytes) {
                int at = 0;
                while (at < held.size() && held[at] == bytes[at])
                    ++at;
                Fuzz::fail(QStringLiteral("%1 changed byte %2 of its untouched record (%3 -> %4)")
                               .arg(QLatin1String(page->metaObject()->className()))
                               .arg(at)
                               .arg(quint8(bytes[at]))
                               .arg(quint8(held[at]))
                               .toUtf8()
                               .constData());
            }
        }
    }
    KestrinSim_SetConfigResult(type, 0, 1);
    if (!inTab)
        page->hide();
}
// Pages that draw on a captured picture have the device capture one when
// they show: each is a full-size BMP in the library's capture folder, and a
// long run would fill the disk (or the memory, in /dev/shm) with them.
void dropCaptures()
{
    const QString folder = CGlobalLogic::Instance()->getCapturePath();
    if (folder.isEmpty())
        return;
    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files))
        dir.remove(name);
}
} // namespace

extern "C" void FuzzTargetInitialize()
{
    world();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::resetRun();
    World &w = world();
    if (!w.ok)
        Fuzz::fail("the configuration window did not come up");
    if (size < 8 || w.pages.isEmpty())
        return 0;
    const int pick = data[0] | data[1] << 8;
    const int choice = pick % int(w.pages.size());
    const bool anyType = data[2] & 1;
    if (!anyType && (data[2] & 2) && (data[2] & 128)) {
        QSize picture;
        if (data[2] & 16)
            picture = pictureSize(data[3] | data[4] << 8, data[5] | data[6] << 8);
        const auto ofType = [pick](CConfigPageBase *page) { return page->configType() == pick; };
        const auto inWindow = std::find_if(w.pages.cbegin(), w.pages.cend(), ofType);
        if (inWindow != w.pages.cend()) {
            throughThePage(w, *inWindow, int(qint8(data[7])), data[2] & 4, data + 8, size - 8, nullptr, picture);
        } else if (const auto inTab = std::find_if(w.tabPages.cbegin(), w.tabPages.cend(),
                                                   [&](const TabPage &t) { return ofType(t.page); });
                   inTab != w.tabPages.cend()) {
            throughThePage(w, inTab->page, int(qint8(data[7])), data[2] & 4, data + 8, size - 8, &*inTab, picture);
        } else {
            Fuzz::setOutcome("no page");
        }
        dropCaptures();
        return 0;
    }
    if (!anyType && (data[2] & 2) && (data[2] & 8)) {
        if (w.tabPages.isEmpty())
            return 0;
        const TabPage &t = w.tabPages.at(pick % int(w.tabPages.size()));
        throughThePage(w, t.page, int(qint8(data[7])), data[2] & 4, data + 8, size - 8, &t);
        dropCaptures();
        return 0;
    }
    if (!anyType && (data[2] & 2)) {
        throughThePage(w, w.pages.at(choice), int(qint8(data[7])), data[2] & 4, data + 8, size - 8);
        dropCaptures();
        return 0;
    }
    int type = w.pages.at(choice)->configType();
    if (anyType)
        type = int(data[2] >> 1);
    // Sizes up to 256 KiB, or below zero.
    const int replySize = int(take32(data + 3) % (256 * 1024 + 64)) - 32;
    const int result = int(qint8(data[7]));
    const uint8_t *record = data + 8;
    const size_t recordSize = size - 8;

    std::vector<char> buffer(size_t(std::max(replySize, 0)));
    if (!buffer.empty())
        std::memcpy(buffer.data(), record, std::min(recordSize, buffer.size()));
    CDeviceConfigWidget *window = ZorvikTest::PageHarness::window();
    window->onDeviceConfigUpdate(w.harness.device(), CConfigPageBase::_commonInfo.nChannelNo, type,
                                 buffer.empty() ? nullptr : buffer.data(), replySize, result);
    QCoreApplication::processEvents();
    dropCaptures();
    if (result <= 0)
        Fuzz::setOutcome("failed");
    else
        Fuzz::setOutcome(ConfigTypeTable::replySizeAccepted(type, replySize) ? "taken" : "refused");
    return 0;
}
