// Every asynchronous request the program sends, pressed from the operator's
// control with every end a device can give it: answered, refused at once
// (with -3 and with 0), refused in its answer, kept (never answered) and
// answered after the time limit and then pressed again.  Each end is told
// within the shortened limit, a refusal or a missing answer is never told
// as success, the controls a request took come back, and a press after a
// late answer is told its own result, never the late one's.  A press whose
// device dropped before its late answer came leaves no door waiting for
// it: the road opened again after the device came back is answered at once.
//
// The simulated library counts which of its asynchronous entry points a run
// reached with which end.  The last step holds the walk to every entry point
// the program's sources call: each must have met every end, unless the
// walk's own list of those left out names it with why.
#include "gatewayanswers.h"
#include "livepage.h"
#include "sanitized.h"
#include "simrecording.h"
#include "simworld.h"
#include "testregistry.h"
#include "tests/devconfig/maintenancepages.h"
#include "tests/devconfig/netsidepages.h"

#include "core/answerwait.h"
#include "core/cappversioninfo.h"
#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/globaldata.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/testseam.h"
#include "devconfig/alarm/calarmoutputconfig.h"
#include "devconfig/alarm/cvdmotiondetect.h"
#include "devconfig/alarm/cvideodetectconfig.h"
#include "devconfig/analysis/cregulationdomecamera.h"
#include "devconfig/analysis/cvideoanalyseconfig.h"
#include "devconfig/channels/cencodeconfig.h"
#include "devconfig/channels/cencodemediaconfig.h"
#include "devconfig/network/cnetwificonfig.h"
#include "devconfig/system/capabilityrules.h"
#include "devconfig/system/cconfigpagebase.h"
#include "devconfig/system/cdeviceconfigpanel.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "devconfig/system/cothertoolfunctionconfig.h"
#include "devices/cdevicetree.h"
#include "devices/cdevicetreewidget.h"
#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"
#include "devices/manager/cmodifydeviceip.h"
#include "devices/upgrade/cbatchupgradewidget.h"
#include "kestrinsim.h"
#include "records/videoanalyse.h"
#include "liveview/cdisplaywidget.h"
#include "liveview/crealplaywidget.h"
#include "liveview/videownd/cmonitorwidget.h"
#include "liveview/videownd/cptzctrlpanel.h"
#include "liveview/videownd/cvideownd.h"
#include "logs/cloginfodevice.h"
#include "logs/cloginfowidget.h"
#include "lpr/clprentryexitsetwidget.h"
#include "playback/cdownloadbytimedialog.h"
#include "playback/cplaybacklistbutton.h"
#include "playback/cplaybackrecordface.h"
#include "playback/cplaybackrecordlist.h"
#include "playback/cplaybacksearchdevice.h"
#include "playback/cplaybacktoolbtnpanel.h"
#include "playback/cplaybackwidget.h"
#include "playback/playbackprompts.h"
#include "settings/cbackupwidget.h"
#include "shell/cbuttonpanel.h"
#include "shell/cmyipaddredit.h"
#include "shell/cloadingtableview.h"
#include "shell/cstylemanager.h"
#include "ui_cencodemediaconfig.h"
#include "ui_clprentryexitsetwidget.h"
#include "ui_cnetwificonfig.h"
#include "ui_cothertoolfunctionconfig.h"
#include "ui_cvdmotiondetect.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

namespace tst_doorwalk_cpp {

namespace {

// The shared limit, shortened; every end must be told within it and some
// slack for a busy machine, well before the program's own limit
// (CAnswerWait::kDefaultTimeoutMs): a request that does not use the shared
// limit shows as one told too late.
int limitMs()
{
    // Every step is several times slower under a sanitizer.
    static const int ms = ZorvikTest::underAddressSanitizer() || ZorvikTest::underThreadSanitizer() ? 900 : 300;
    return ms;
}
constexpr int kSlackMs = 4000;
constexpr int kWaitMs = 15000;
// A limit longer than the walk ever waits for one answer.
constexpr int kHeldMs = 20 * kWaitMs;
// A device's refusal in its answer.
constexpr int kRefusal = -25;

enum Fate { Answered, RefusedNegative, RefusedZero, RefusedInAnswer, Kept, Late, Slow, FateCount };
const char *const kFateNames[FateCount] = {"answered",
                                           "refused at once (-3)",
                                           "refused at once (0)",
                                           "refused in its answer",
                                           "kept",
                                           "late, then again",
                                           "slow, pressed again and refused"};

// The entry points the walk does not press with every end, each with why.
struct LeftOut {
    const char *entry;
    const char *why;
};
const LeftOut kLeftOut[] = {
    {"GetChannelName",
     "asked by the device models on their own (a device connects, their status tick), no operator control: "
     "devices.tst_DeviceModelRefresh keeps its answer (asked again, never twice at once), "
     "core.tst_GatewayDevices refuses it and keeps it (its buffer freed either way)"},
    {"GetDecoderStatus", "as GetChannelName: the device models' own request, covered by the same walks"},
    {"GetOemDeviceStatusInfo",
     "asked by the device models on their own (the status tick, a device connecting) and by the device manager's "
     "row refresh, none with anything to tell: a summary not come leaves the table as it was; "
     "devices.tst_DeviceModelRefresh refuses it (at once, -3 and 0, and in its answer), keeps it and answers it "
     "late (the table keeps what it showed, one request at a time, the next sent after the limit)"},
};

// The doors the drop walk does not press, each with why.
const LeftOut kNotDropped[] = {
    {"ChangedRecordFormatFromH264ToAVI", "the program's own conversion: no device is behind it"},
    {"StartDeviceBatchUpgrade",
     "a run's end comes from the library, not over one device's connection: a drop loses none of it (the "
     "dropped device's report ends its row)"},
    {"ModifyDeviceIP",
     "the device takes the new address though its answer was kept, so the road cannot be opened again at the "
     "old one; the shared wait lets a dropped device's turn go (core.tst_AnswerWait)"},
    {"StartDownloadRecordFile",
     "a download's limit runs from its last part, counted with the limit in force: the walk's longer limit would "
     "hold the first press too; a drop lets every key of its device go, downloads among them (core.tst_GatewayRequests)"},
    {"DownloadByTime", "as StartDownloadRecordFile"},
};

bool dropWalked(const char *entry)
{
    for (const LeftOut &l : kNotDropped)
        if (qstrcmp(entry, l.entry) == 0)
            return false;
    return true;
}

const char *leftOutWhy(const QString &entry)
{
    for (const LeftOut &l : kLeftOut)
        if (entry == QLatin1String(l.entry))
            return l.why;
    return nullptr;
}

// The program's folders: every folder of the repository but the library,
// the tests, the benchmarks and the fuzzers (and build folders).
QStringList programFolders()
{
    const QDir repo(QStringLiteral(QT_TESTCASE_SOURCEDIR "/.."));
    static const QStringList notProgram = {QStringLiteral("depend"), QStringLiteral("tests"), QStringLiteral("bench"),
                                           QStringLiteral("fuzz")};
    QStringList out;
    for (const QString &name : repo.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!notProgram.contains(name) && !name.startsWith(QLatin1String("build")))
            out << repo.filePath(name);
    return out;
}

// The library's entry points the program's sources call.
QSet<QString> calledEntryPoints()
{
    static const QRegularExpression call(QStringLiteral("\\bKestrin_C[Ll]ient_(\\w+)\\s*\\("));
    QSet<QString> called;
    for (const QString &folder : programFolders()) {
        QDirIterator it(folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = call.globalMatch(text); m.hasNext();)
                called.insert(m.next().captured(1));
        }
    }
    return called;
}

QSet<QString> asyncEntryPoints()
{
    const int size = KestrinSim_AsyncEntryPoints(nullptr, 0);
    QByteArray names(size + 1, '\0');
    KestrinSim_AsyncEntryPoints(names.data(), int(names.size()));
    QSet<QString> out;
    for (const QByteArray &name : names.left(size).split('\n'))
        if (!name.trimmed().isEmpty())
            out.insert(QString::fromLatin1(name.trimmed()));
    return out;
}

int fateCount(const KestrinSimEntryFates &f, Fate fate)
{
    switch (fate) {
    case Answered: return f.answered;
    case RefusedNegative: return f.refusedNegative;
    case RefusedZero: return f.refusedZero;
    case RefusedInAnswer: return f.refusedInAnswer;
    case Kept: return f.kept;
    case Late:
    case Slow: return f.late;
    default: return 0;
    }
}

// What the operator was told since recording started: notices, modal boxes
// and the dialogs a press opened (noted as they open), without the
// questions the press itself answered Yes.
QStringList &seenDialogs()
{
    static QStringList seen;
    return seen;
}

void startTelling()
{
    seenDialogs().clear();
    TestSeam::recordNotices(true);
}

// Notices of other requests a press sets off (the reads of a device that
// restarts), not what the press is told.
QRegularExpression &otherRequests()
{
    static QRegularExpression other;
    return other;
}

QStringList told()
{
    QStringList out;
    const auto other = [](const QString &n) {
        return !otherRequests().pattern().isEmpty() && otherRequests().match(n).hasMatch();
    };
    for (const QString &n : TestSeam::recordedNotices())
        if (!n.startsWith(QLatin1String("question: ")) && !other(n))
            out << n;
    for (const QString &d : std::as_const(seenDialogs()))
        if (!other(d))
            out << d;
    return out;
}

// Closes every dialog a press opens, noting its title as what it told.
class DialogCloser : public QObject
{
public:
    DialogCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seenDialogs() << QStringLiteral("dialog: ") + dialog->windowTitle();
            dialog->reject();
        });
        m_timer.start(5);
    }

private:
    QTimer m_timer;
};

bool saysSuccess(const QStringList &notices)
{
    return std::any_of(notices.cbegin(), notices.cend(),
                       [](const QString &n) { return n.contains(QLatin1String("succe"), Qt::CaseInsensitive); });
}

QAction *menuAction(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

class tst_DoorWalk : public QObject
{
    Q_OBJECT

    // One request on its road: how the operator presses it, and how the
    // operator sees that it ended.
    struct Road {
        // The operator's press; false when its control is not there.
        std::function<bool()> press;
        // The controls the request took are back and the page shows what
        // the device holds, for a request taken or not.
        std::function<bool(bool taken)> back = [](bool) { return true; };
        // What an answered press tells; empty: nothing.
        QString success;
        // Its answers' tags, each with how many answers of it one press
        // gets (all kept when it is kept, all late when late); none: the
        // entry point's own, one answer.
        QList<QPair<QByteArray, int>> answers;
        // The calls of the entry point one press makes (all refused when
        // it is refused at once).
        int calls = 1;
        // After a press the device took: back to where the next starts.
        std::function<bool()> settle = [] { return true; };
        // Before the second press of a late answer: the device can take it
        // (the first press may have set it off already).
        std::function<bool()> ready = [] { return true; };
        // Whether the road tells a device's refusal apart from no answer
        // (some tell every failure alike).
        bool apart = true;
        // Where the end shows in a pane, not in a notice: what the pane
        // shows once the request ended, empty while it waits; read in
        // place of the notices and dialogs.
        std::function<QStringList()> shows;
        // The shared limit on this road, and how long a request may wait
        // unanswered on it (a few limits for requests answered in parts).
        int limitMs = tst_doorwalk_cpp::limitMs();
        int boundMs = tst_doorwalk_cpp::limitMs();
        // A late answer comes half a limit after its request ended: while
        // the press after it, made at once, still waits for its own.
        int lateMs() const { return boundMs + limitMs / 2; }
        int toldWithinMs() const { return boundMs + kSlackMs; }
    };
    using Opener = bool (tst_DoorWalk::*)(Road *);
    struct Door {
        const char *entry;
        const char *road;
        Opener open;
    };
    static const Door kDoors[];

    ZorvikTest::SimWorld m_world;
    std::unique_ptr<CRealPlayWidget> m_live;
    std::unique_ptr<DialogCloser> m_closer;
    std::unique_ptr<CModifyDeviceIP> m_dialog;
    std::unique_ptr<CBatchUpgradeWidget> m_batch;
    std::unique_ptr<CLogInfoWidget> m_logs;
    std::unique_ptr<CLPREntryExitSetWidget> m_plate;
    std::unique_ptr<CPlaybackWidget> m_playback;
    std::unique_ptr<CBackupWidget> m_backup;
    QTemporaryDir m_files;
    QSet<QString> m_doorsWalked;

    // ---------------------------------------------------------------------
    // Fixtures
    // ---------------------------------------------------------------------

    // The live page with `address` playing in its first pane; the device's
    // id, or 0.
    long openLive(const char *address) { return LivePage::playFirstPane(m_live, address); }

    // The entry `text` of the device panel's context menu on `device`,
    // triggered as a click on it does.
    std::function<bool()> menuPress(long device, const QString &text)
    {
        return [this, device, text] {
            QStandardItem *item = CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeNormal, device);
            if (!item)
                return false;
            CDeviceTree *tree = m_live->deviceTreeWidget()->deviceTree();
            const std::unique_ptr<QMenu> menu(tree->createContextMenu(item->index()));
            QAction *action = menuAction(menu.get(), text);
            if (!action)
                return false;
            action->trigger();
            return true;
        };
    }

    static bool deviceOnline(long device)
    {
        const QStandardItem *item = CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeNormal, device);
        return item && item->data(CommandRole).toInt() == 1;
    }

    bool rebootRoad(Road *road)
    {
        const long device = openLive("10.0.4.40");
        if (device <= 0)
            return false;
        CRealPlayWidget::setQuestionRunner([](const QString &) { return true; });
        road->press = menuPress(device, QStringLiteral("Reboot Device"));
        road->success = QStringLiteral("Reboot device success");
        // A reboot not taken leaves the device online in the tree.
        road->back = [device](bool taken) { return taken || deviceOnline(device); };
        // A reboot restarts the device whenever its answer comes.
        road->settle = [device] {
            return QTest::qWaitFor(
                [device] { return ZorvikTest::Maintenance::loggedIn(device) && deviceOnline(device); }, kWaitMs);
        };
        road->ready = road->settle;
        return true;
    }

    bool clockRoad(Road *road)
    {
        const long device = openLive("10.0.4.40");
        if (device <= 0)
            return false;
        road->press = menuPress(device, QStringLiteral("Sync The System Time"));
        return true;
    }

    bool talkRoad(Road *road)
    {
        const long device = openLive("10.0.4.40");
        if (device <= 0)
            return false;
        road->press = menuPress(device, QStringLiteral("Talk"));
        // A talk that did not start is told so, whatever the reason.
        road->apart = false;
        // Marked as talking only while the talk runs.
        road->back = [device](bool taken) {
            return CGlobalData::Instance()->GetTalkingDeviceID() == (taken ? int(device) : -1);
        };
        // The talk taken ends with the same entry.
        road->settle = [this, device] {
            return menuPress(device, QStringLiteral("Talk"))()
                   && CGlobalData::Instance()->GetTalkingDeviceID() == -1;
        };
        return true;
    }

    // The talk entry pressed twice: a talk started, then, once the device
    // took the start, ended.  Nobody is marked as talking after it,
    // whatever the device answers the stop.
    bool talkStopRoad(Road *road)
    {
        const long device = openLive("10.0.4.40");
        if (device <= 0)
            return false;
        road->press = [this, device] {
            const auto talking = [] { return CGlobalData::Instance()->GetTalkingDeviceID(); };
            if (!menuPress(device, QStringLiteral("Talk"))() || KestrinSim_WaitIdle(kWaitMs) != 1)
                return false;
            QCoreApplication::processEvents();
            return talking() == int(device) && menuPress(device, QStringLiteral("Talk"))() && talking() == -1;
        };
        road->back = [](bool) { return CGlobalData::Instance()->GetTalkingDeviceID() == -1; };
        return true;
    }

    // The first pane's snapshot button: the picture the device takes opens
    // the snapshot dialog.
    bool snapshotRoad(Road *road)
    {
        if (openLive("10.0.4.40") <= 0 || !CFuncWidgetManager::Instance())
            return false;
        CMonitorWidget *pane = nullptr;
        for (CMonitorWidget *w : m_live->displayWidget()->findChildren<CMonitorWidget *>())
            if (w->GetWinIndex() == 0)
                pane = w;
        auto *snap = pane ? pane->findChild<QToolButton *>(QStringLiteral("Snapshot_Btn")) : nullptr;
        if (!snap || !QTest::qWaitFor([snap] { return snap->isVisible() && Kestrin_Client_IsWindowPlaying(0); },
                                      kWaitMs))
            return false;
        road->press = [snap] {
            QTest::mouseClick(snap, Qt::LeftButton);
            return true;
        };
        road->success = QStringLiteral("capture: [Capture Infomation]");
        // No picture, whatever the reason, is told alike.
        road->apart = false;
        road->back = [snap](bool) { return snap->isEnabled(); };
        return true;
    }

    // The configuration window's "Video Analysis" of a recorder's channel
    // tracking with a dome camera: the dome rule's "Regional Block" turns
    // the dome to its watch preset, then has its picture taken for the
    // mask dialog.
    bool ptzOrderRoad(Road *road)
    {
        const long recorder = ZorvikTest::Maintenance::addSimDevice(
            QStringLiteral("[device]\nname = Dome NVR\naddress = 10.0.4.48\ntype = NVS\ndigital = 4\n"
                           "capabilities = ptz\ncapabilityBytes = 29, 183\n"),
            QStringLiteral("10.0.4.48"));
        constexpr int kAnalysis = 76;
        tagKestrin_VideoAnalyseConfig record{};
        if (recorder <= 0
            || KestrinSim_ReadConfigRecord(recorder, 1, kAnalysis, reinterpret_cast<char *>(&record), sizeof record)
                   != 1)
            return false;
        record.stAnalyseConfig.bEnable = true;
        record.stAnalyseConfig.moduleType = Kestrin_MODULE_TYPE_BCT;
        if (KestrinSim_SeedConfigRecord(recorder, 1, kAnalysis, reinterpret_cast<const char *>(&record),
                                        sizeof record)
            != 1)
            return false;
        auto *page = qobject_cast<CVideoAnalyseConfig *>(
            openWindowPage(recorder, 1, CapabilityRules::Func_VideoAnalyse));
        if (!page || !QTest::qWaitFor([page] { return page->canSave(); }, kWaitMs))
            return false;
        // The dome rule's dialog as its "Setting" fills it, left open.
        CRegulationDomeCamera *dome = page->domeCameraDialog();
        QTimer::singleShot(0, dome, [dome] { dome->reject(); });
        QTest::mouseClick(page->form()->toolButtonRegulationSetting, Qt::LeftButton);
        dome->setModal(false);
        dome->show();
        auto *block = dome->findChild<QPushButton *>(QStringLiteral("pushButton"));
        if (!block || !QTest::qWaitFor([block] { return block->isVisible(); }, kWaitMs))
            return false;
        m_closer = std::make_unique<DialogCloser>();
        road->press = [block] {
            QTest::mouseClick(block, Qt::LeftButton);
            return true;
        };
        // The mask dialog and the picture for it are the capture's, not the
        // order's.
        otherRequests().setPattern(QStringLiteral("^(dialog: CDomeCameraPresetPoint|Capture Failed!)$"));
        return true;
    }

    bool ptzRoad(Road *road)
    {
        CPtzCtrlPanel *panel = openLive("10.0.4.40") > 0 ? LivePage::openPtzPanel(m_live.get(), kWaitMs) : nullptr;
        if (!panel)
            return false;
        QToolButton *add = nullptr;
        for (QToolButton *b : panel->findChildren<QToolButton *>())
            if (b->property("role").toString() == QLatin1String("PresetAdd"))
                add = b;
        road->press = [add] {
            if (!add)
                return false;
            QTest::mouseClick(add, Qt::LeftButton);
            return true;
        };
        road->success = QStringLiteral("Add Point Success");
        road->back = [add](bool) { return add->isEnabled(); };
        return true;
    }

    // The live page with the camera in its device tree and no pane
    // playing; a double click on the camera opens it in the active pane (a
    // second one closes its stream).  The pane shows the end: the picture
    // with its title, or closed as a refused stream is.
    bool previewRoad(Road *road)
    {
        const long device = ZorvikTest::SimWorld::deviceAt(0, "10.0.4.40");
        if (device <= 0)
            return false;
        m_live = std::make_unique<CRealPlayWidget>(nullptr, 0);
        m_live->resize(1280, 800);
        m_live->show();
        if (!QTest::qWaitForWindowExposed(m_live.get()))
            return false;
        CRealPlayWidget *page = m_live.get();
        CDeviceTree *tree = page->deviceTreeWidget()->deviceTree();
        const auto doubleClick = [tree, device] {
            QStandardItem *item = CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeNormal, device);
            if (!item)
                return false;
            tree->onDoubleClicked(item->index());
            return true;
        };
        auto pane = std::make_shared<int>(-1);
        road->press = [page, pane, doubleClick] {
            *pane = page->GetActiveWndNo();
            return doubleClick();
        };
        const CGatewayRequests::Key key{CGatewayRequests::Preview, device, 0};
        road->shows = [page, pane, key]() -> QStringList {
            if (*pane < 0 || CGlobalLogic::Instance()->requests()->waiting(key))
                return {};
            return {page->displayWidget()->GetVideoParam(*pane) != 0 ? QStringLiteral("pane: playing")
                                                                      : QStringLiteral("pane: closed")};
        };
        road->success = QStringLiteral("pane: playing");
        // Every failure shows alike: the pane closed.
        road->apart = false;
        // A pane not taken is free again: not marked playing, and it takes
        // the next stream.
        road->back = [page, pane](bool taken) {
            REAL_PLAY_INFO info;
            const bool marked = CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(*pane, info);
            return taken ? page->displayWidget()->GetVideoParam(*pane) != 0 && marked
                         : page->displayWidget()->GetVideoParam(*pane) == 0 && !marked;
        };
        // The stream taken is closed with a second double click.
        road->settle = [page, pane, doubleClick, device] {
            return QTest::qWaitFor(
                       [device] {
                           QStandardItem *item =
                               CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeNormal, device);
                           return item && item->data(MyDataRolePlayStatus).toInt() != 0;
                       },
                       kWaitMs)
                   && doubleClick()
                   && QTest::qWaitFor([page, pane] { return page->displayWidget()->GetVideoParam(*pane) == 0; },
                                      kWaitMs);
        };
        return true;
    }

    // A page of the configuration window shown again, as choosing it again
    // does: it reads its record anew.
    static CConfigPageBase *showAgain(CConfigPageBase *page)
    {
        CDeviceConfigWidget *window = ZorvikTest::PageHarness::window();
        if (page->isVisible())
            page->hide();
        window->showConfigPage(page);
        page->show();
        return page;
    }

    static QAbstractButton *buttonOf(QWidget *top, const char *text)
    {
        for (QAbstractButton *b : top->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->text().remove(QLatin1Char('&')).trimmed() == QLatin1String(text))
                return b;
        return nullptr;
    }

    // A page read ended: it waits no more and shows no loading picture.
    static bool readEnded(CConfigPageBase *page, bool taken)
    {
        return page && !page->readPending() && !page->overlay()->isVisible() && (!taken || page->canSave());
    }

    // The configuration window on the page of `functionId`, bound to the
    // device as a whole or a channel once its capability record is in.
    static QWidget *openWindowPage(long device, int channel, int functionId)
    {
        if (device <= 0 || !ZorvikTest::Maintenance::bindAndAnswer(device, channel))
            return nullptr;
        CDeviceConfigWidget *window = ZorvikTest::PageHarness::window();
        window->resize(1280, 800);
        window->show();
        window->onFunctionSelected(functionId);
        return window->stack()->currentWidget();
    }

    // The configuration window's "Alarm Output" page of the recorder.
    static CAlarmOutputConfig *alarmOutputPage()
    {
        const long recorder = ZorvikTest::SimWorld::deviceAt(0, "10.0.0.10", "secret");
        return qobject_cast<CAlarmOutputConfig *>(openWindowPage(recorder, -1, CapabilityRules::Func_AlarmOutput));
    }

    bool configReadRoad(Road *road)
    {
        CAlarmOutputConfig *page = alarmOutputPage();
        if (!page)
            return false;
        road->press = [page] { return showAgain(page) != nullptr; };
        road->back = [page](bool taken) { return readEnded(page, taken); };
        return true;
    }

    bool configSaveRoad(Road *road)
    {
        CAlarmOutputConfig *page = alarmOutputPage();
        if (!page)
            return false;
        auto presses = std::make_shared<int>(0);
        road->press = [page, presses] {
            showAgain(page);
            if (!QTest::qWaitFor([page] { return readEnded(page, true); }, kWaitMs))
                return false;
            // Each save asks for modes of the two outputs no save before it
            // asked for: what the device holds tells the saves apart.
            const int n = ++*presses;
            QTest::mouseClick(page->modeButton(0, n % 3), Qt::LeftButton);
            QTest::mouseClick(page->modeButton(1, n / 3 % 3), Qt::LeftButton);
            QAbstractButton *apply = buttonOf(page, "Apply");
            if (!apply || !apply->isEnabled())
                return false;
            QTest::mouseClick(apply, Qt::LeftButton);
            return page->savePending();
        };
        road->success = QStringLiteral("Save Config Success");
        // A save not taken leaves the page with Cancel to leave it; one
        // taken, with Apply again.
        road->back = [page](bool taken) {
            QAbstractButton *button = buttonOf(page, taken ? "Apply" : "Cancel");
            return button && !page->savePending() && button->isEnabled();
        };
        return true;
    }

    // The encoding page of a camera's channel: the main stream's resolution
    // or its frame rate changed back and forth, each change asking for the
    // bit rates the stream may take.
    bool bitRateRoad(Road *road, bool byFrame)
    {
        const long camera = ZorvikTest::SimWorld::deviceAt(0, "10.0.0.20");
        auto *container = qobject_cast<CEncodeConfig *>(openWindowPage(camera, 0, CapabilityRules::Func_Encode));
        CEncodeMediaConfig *page = container ? container->mediaPage() : nullptr;
        if (!page || !QTest::qWaitFor([page] { return readEnded(page, true); }, kWaitMs))
            return false;
        QComboBox *rates = page->form()->comboBoxBitRateMain;
        QComboBox *combo = byFrame ? page->form()->comboBoxFPSMain : page->form()->comboBoxResolutionMain;
        if (!QTest::qWaitFor([rates] { return rates->count() > 0; }, kWaitMs) || combo->count() < 2)
            return false;
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        // The lists shown since the last press.
        auto lists = std::make_shared<int>(0);
        connect(container, &CEncodeConfig::updateEncodeBitRateValue, page, [lists] { ++*lists; });
        road->press = [combo, lists] {
            *lists = 0;
            combo->setCurrentIndex(combo->currentIndex() == 0 ? 1 : 0);
            return true;
        };
        // A list not come leaves the one shown; one come is shown.
        road->back = [page, rates, lists](bool taken) {
            return page->isEnabled() && rates->count() > 0 && (*lists > 0) == taken;
        };
        return true;
    }
    bool bitRateByFormatRoad(Road *road) { return bitRateRoad(road, false); }
    bool bitRateByFrameRoad(Road *road) { return bitRateRoad(road, true); }

    bool wifiRoad(Road *road)
    {
        const long camera = ZorvikTest::Maintenance::addSimDevice(
            QStringLiteral("[device]\nname = Wifi Cam\naddress = 10.0.4.65\ntype = IPC\ncapabilities = wifi\n"
                           "accessPoints = Home, WPA2PSK, AES, 3; Office, SHARED, WEP, 5\n"),
            QStringLiteral("10.0.4.65"));
        QByteArray capabilities(SystemFunctionByte::Size, '\0');
        capabilities[ZorvikTest::NetSide::kWifiByte] = 1;
        if (camera <= 0
            || KestrinSim_SeedConfigRecord(camera, -1, DeviceConfig_SystemFunction, capabilities.constData(),
                                           int(capabilities.size()))
                   != 1
            || !openWindowPage(camera, -1, CapabilityRules::Func_Network)
            || !ZorvikTest::Network::selectTab("Wifi"))
            return false;
        auto *page = ZorvikTest::Network::tab<CNetWifiConfig>("Wifi");
        QToolButton *search = page->form()->toolButtonSearch;
        road->press = [search] {
            QTest::mouseClick(search, Qt::LeftButton);
            return true;
        };
        // The list the device found, or an empty one, usable again.
        road->back = [page](bool taken) {
            return page->form()->tableViewAPList->isEnabled() && page->accessPoints()->rowCount() == (taken ? 2 : 0);
        };
        return true;
    }

    bool captureRoad(Road *road)
    {
        const long recorder = ZorvikTest::Maintenance::addSimDevice(
            QStringLiteral("[device]\nname = Motion Recorder\naddress = 10.0.4.87\ntype = NVS\nanalog = 4\n"),
            QStringLiteral("10.0.4.87"));
        auto *container = qobject_cast<CVideoDetectConfig *>(
            openWindowPage(recorder, 1, CapabilityRules::Func_VideoDetect));
        CVDMotionDetect *page = container ? container->motionDetectPage() : nullptr;
        if (!page || !QTest::qWaitFor([page] { return page->canSave(); }, kWaitMs))
            return false;
        QCheckBox *enable = page->form()->checkBoxEnable;
        if (!enable->isChecked())
            QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(8, enable->height() / 2));
        QToolButton *region = page->form()->toolButtonRegionSetting;
        m_closer = std::make_unique<DialogCloser>();
        road->press = [region] {
            QTest::mouseClick(region, Qt::LeftButton);
            return true;
        };
        // The device's picture opens the motion grid over it.
        road->success = QStringLiteral("dialog: Area Selection Setting");
        // No picture, whatever the reason, is told alike.
        road->apart = false;
        road->back = [region](bool) { return region->isEnabled(); };
        return true;
    }

    // The device manager's "Modify IP" dialog on a camera the LAN search
    // found; its "Modify" (with a new address each time) or its automatic
    // address.
    bool addressRoad(Road *road, bool modify)
    {
        KestrinSim_SetSearchWait(20);
        CGlobalLogic::Instance()->searchDevices(1000, true, SearchDeviceType_IPV4);
        const long id = ZorvikTest::SimWorld::deviceAt(0, "10.0.0.20");
        Kestrin_DeviceInfo info;
        if (id <= 0 || CGlobalLogic::Instance()->getDeviceInfo(id, &info) <= 0)
            return false;
        m_dialog = std::make_unique<CModifyDeviceIP>();
        CModifyDeviceIP *dlg = m_dialog.get();
        if (dlg->setWnd(LocalText::readField(info.cloudSn), LocalText::readField(info.mac)) < 1)
            return false;
        dlg->show();
        auto *button = dlg->findChild<QToolButton *>(modify ? QStringLiteral("toolButtonModify")
                                                            : QStringLiteral("toolButtonAutoGetAddress"));
        if (!button)
            return false;
        auto next = std::make_shared<int>(40);
        road->press = [dlg, button, modify, next] {
            // A change taken closes the dialog: the operator opens it again.
            dlg->show();
            if (modify) {
                const auto field = [dlg](const char *name) {
                    return dlg->findChild<CMyIpAddrEdit *>(QLatin1String(name));
                };
                field("lineEditIPAddress")->setText(QStringLiteral("10.0.0.%1").arg((*next)++));
                field("lineEditNetMask")->setText(QStringLiteral("255.255.255.0"));
                field("lineEditDefaultGateWay")->setText(QStringLiteral("10.0.0.1"));
            }
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        };
        road->success = modify ? QStringLiteral("Modify device's IP success!") : QStringLiteral("Get ip success!");
        // A change the device takes brings its network up again at the new
        // address: the next press waits for it.
        if (modify)
            road->ready = [id] {
                return QTest::qWaitFor([id] { return ZorvikTest::Maintenance::loggedIn(id); }, kWaitMs);
            };
        road->back = [dlg, button, modify](bool taken) {
            return modify && taken ? !dlg->isVisible() : dlg->isVisible() && button->isEnabled();
        };
        return true;
    }
    bool modifyAddressRoad(Road *road) { return addressRoad(road, true); }
    bool automaticAddressRoad(Road *road) { return addressRoad(road, false); }

    // The batch upgrade page with a firmware file chosen and one recorder
    // ticked; its "Upgrade".
    bool batchUpgradeRoad(Road *road)
    {
        const long id = ZorvikTest::SimWorld::deviceAt(0, "10.0.0.10", "secret");
        const QString path = m_files.filePath(QStringLiteral("fw.bin"));
        QFile file(path);
        if (id <= 0 || !file.open(QIODevice::WriteOnly) || file.write("firmware") != 8)
            return false;
        file.close();
        m_batch = std::make_unique<CBatchUpgradeWidget>();
        m_batch->show();
        TestSeam::queueFileChoices({path});
        QAbstractButton *browse = buttonOf(m_batch.get(), "Browse");
        QAbstractButton *upgrade = buttonOf(m_batch.get(), "Upgrade");
        if (!browse || !upgrade)
            return false;
        QTest::mouseClick(browse, Qt::LeftButton);
        QStandardItemModel *rows = CModelManager::Instance()->getModel(ModelType_BatchUpgrade);
        const QStandardItem *first = CModelManager::Instance()->findDeviceItem(ModelType_BatchUpgrade, id);
        if (!first)
            return false;
        rows->item(first->row(), 0)->setCheckState(Qt::Checked);
        road->press = [upgrade] {
            QTest::mouseClick(upgrade, Qt::LeftButton);
            return true;
        };
        // Its devices' reports and the end of the run.
        road->answers = {{"StartDeviceUpgrade", 1000}, {"StartDeviceBatchUpgrade", 1}};
        // A run may take twenty limits for each of its devices.
        road->limitMs = limitMs() / 3;
        road->boundMs = 20 * road->limitMs;
        road->success = QStringLiteral("Upgrade Success");
        // Every failure of a run is told alike.
        road->apart = false;
        road->back = [upgrade](bool) { return upgrade->isEnabled(); };
        return true;
    }

    // The log page on its device tab, a device that keeps its log chosen;
    // the tab's button `text` (a question it asks answered Yes).
    bool deviceLogRoad(Road *road, const char *text, const QString &success)
    {
        if ((!ZorvikTest::SimWorld::existingDevice("10.0.4.41")
             && KestrinSim_AddDevices("[device]\nname = Keeper\naddress = 10.0.4.41\ncapabilities = logstorage\n")
                    != 1)
            || ZorvikTest::SimWorld::deviceAt(0, "10.0.4.41") <= 0)
            return false;
        CMainIni::SetLogExportPath(m_files.filePath(QStringLiteral("export")));
        m_logs = std::make_unique<CLogInfoWidget>();
        m_logs->resize(1100, 700);
        m_logs->show();
        m_logs->tabWidget()->setCurrentWidget(m_logs->deviceTab());
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        QAbstractButton *button = buttonOf(m_logs->deviceTab(), text);
        if (!button)
            return false;
        road->press = [button] {
            TestSeam::queueQuestionAnswers({0});
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        };
        road->success = success;
        road->back = [button](bool) { return button->isEnabled(); };
        return true;
    }
    bool logSearchRoad(Road *road) { return deviceLogRoad(road, "Search", {}); }
    bool logClearRoad(Road *road) { return deviceLogRoad(road, "Clear", QStringLiteral("Clear device log success")); }
    bool logExportRoad(Road *road)
    {
        return deviceLogRoad(road, "Export", QStringLiteral("Device log info export success"));
    }

    // The log page's device tab shown again as the operator comes back to
    // it from another tab: it reads the device's capabilities, which offer
    // "Set" (an answer taken tells nothing, "Set" shows it).
    bool logCapabilityRoad(Road *road)
    {
        if (!deviceLogRoad(road, "Search", {}))
            return false;
        QTabWidget *tabs = m_logs->tabWidget();
        QWidget *tab = m_logs->deviceTab();
        QToolButton *set = nullptr;
        for (QToolButton *b : tab->findChildren<QToolButton *>())
            if (b->text() == QLatin1String("Set"))
                set = b;
        if (!set || !QTest::qWaitFor([set] { return set->isVisible(); }, kWaitMs))
            return false;
        road->press = [tabs, tab] {
            tabs->setCurrentIndex(tabs->indexOf(tab) == 0 ? 1 : 0);
            tabs->setCurrentWidget(tab);
            return tabs->currentWidget() == tab;
        };
        road->back = [set](bool taken) { return set->isVisible() == taken; };
        return true;
    }

    // The plate camera's entry and exit page: shown (it reads its record
    // by function), or its "Apply" once it has read.
    bool plateRoad(Road *road, bool write)
    {
        const long camera = ZorvikTest::SimWorld::deviceAt(0, "10.0.0.96");
        if (camera <= 0)
            return false;
        m_plate = std::make_unique<CLPREntryExitSetWidget>();
        CLPREntryExitSetWidget *page = m_plate.get();
        page->initData(camera, 0);
        QAbstractButton *apply = page->form()->toolButtonApply;
        if (write) {
            page->show();
            if (!QTest::qWaitFor([apply] { return apply->isEnabled(); }, kWaitMs))
                return false;
            auto presses = std::make_shared<int>(0);
            road->press = [page, apply, presses] {
                // A name no save before it sent: what the camera holds tells
                // the saves apart.
                page->form()->lineEditCameraName->setText(QStringLiteral("Gate%1").arg(++*presses));
                QTest::mouseClick(apply, Qt::LeftButton);
                return true;
            };
            road->success = QStringLiteral("Set Entry Exit Set Config Success");
            road->back = [apply](bool) { return apply->isEnabled(); };
        } else {
            road->press = [page] {
                page->hide();
                page->show();
                return true;
            };
            road->success = QStringLiteral("Get Entry Exit Set Config Success");
            // A failed read leaves Apply as the last good read left it.
            road->back = [apply](bool taken) { return !taken || apply->isEnabled(); };
        }
        // Every failure is told alike.
        road->apart = false;
        return true;
    }
    bool plateReadRoad(Road *road) { return plateRoad(road, false); }
    bool plateWriteRoad(Road *road) { return plateRoad(road, true); }

    // The playback page: the recorder's first channel ticked in its device
    // panel, searched for a day with two records.
    enum class PlaybackStep { Search, FileDownload, RangeDownload, Play, PlayRange };
    bool playbackRoad(Road *road, PlaybackStep step)
    {
        const long recorder = ZorvikTest::SimWorld::deviceAt(0, "10.0.0.10", "secret");
        const QDate day(2024, 3, 5);
        const auto at = [day](int h, int m = 0, int s = 0) {
            return QDateTime(day, QTime(h, m, s)).toSecsSinceEpoch();
        };
        tagKestrin_RecordInfo records[2];
        for (int i = 0; i < 2; ++i) {
            std::memset(static_cast<void *>(&records[i]), 0, sizeof records[i]);
            records[i].lDevID = recorder;
            records[i].nSource = FileSource_Device;
            records[i].nType = 3;
            records[i].nFileSize = 7200;
            records[i].stBeginTime = at(10 + 4 * i);
            records[i].stEndTime = at(10 + 4 * i, 59, 59);
            std::strcpy(records[i].sFileName, "/disk1/rec.h264");
        }
        QStandardItem *channel = nullptr;
        if (recorder <= 0 || KestrinSim_SetDeviceRecords(recorder, 0, records, 2) <= 0
            || !QTest::qWaitFor(
                [&] {
                    return (channel = CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeSelect, recorder,
                                                                                 0))
                           != nullptr;
                },
                kWaitMs))
            return false;
        m_playback = std::make_unique<CPlaybackWidget>(nullptr, 256);
        CPlaybackWidget *page = m_playback.get();
        page->resize(1400, 900);
        page->show();
        channel->setCheckState(Qt::Checked);
        CPlaybackSearchDevice *panel = page->deviceSearch();
        panel->beginEdit()->setDateTime(QDateTime(day, QTime(0, 0)));
        panel->endEdit()->setDateTime(QDateTime(day, QTime(23, 59, 59)));
        QToolButton *search = panel->searchButton();
        CPlaybackRecordList *list = page->listView();
        const auto rows = [list] { return list->model()->rowCount(); };
        if (step == PlaybackStep::Search) {
            road->press = [search] {
                QTest::mouseClick(search, Qt::LeftButton);
                return true;
            };
            // The search's marker, then the channel's; its records, one row
            // each, then its end.
            road->calls = 2;
            road->answers = {{"QueryDeviceRecord", 3}};
            road->back = [search, rows](bool taken) { return search->isEnabled() && rows() == (taken ? 2 : 0); };
            return true;
        }
        if (step == PlaybackStep::Play || step == PlaybackStep::PlayRange) {
            CDisplayWidget *display = page->displayWidget();
            auto pane = std::make_shared<int>(-1);
            if (step == PlaybackStep::Play) {
                QTest::mouseClick(search, Qt::LeftButton);
                if (!QTest::qWaitFor([&] { return rows() == 2 && search->isEnabled(); }, kWaitMs))
                    return false;
                road->press = [page, list, pane] {
                    // The row double-clicked plays in the active pane.
                    *pane = page->GetActiveWndNo();
                    QTableView *table = list->table();
                    const QModelIndex first = table->model()->index(0, CPlaybackRecordList::Column_Device);
                    table->scrollTo(first);
                    const QPoint at = table->visualRect(first).center();
                    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
                    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
                    return true;
                };
            } else {
                // The channel's face pictures, searched in the face panel;
                // a picture double-clicked plays from its time to the
                // searched end.
                for (tagKestrin_RecordInfo &r : records) {
                    r.nType = CPlaybackSearchDevice::kFaceCode;
                    r.stEndTime = r.stBeginTime;
                    std::strcpy(r.sFileName, "/disk1/face.jpg");
                }
                CPlaybackRecordFace *faces = page->faceView();
                if (KestrinSim_SetDeviceRecords(recorder, 0, records, 2) <= 0)
                    return false;
                // No control offers the face panel (the record panel's
                // choice holds the file list and the time axis): the tool
                // bar's own signal switches to it.
                emit page->toolBar()->emitChangeRecordPanelType(2);
                QTest::mouseClick(search, Qt::LeftButton);
                if (!QTest::qWaitFor([faces] { return faces->shownButtons().size() == 2; }, kWaitMs))
                    return false;
                road->press = [page, faces, pane] {
                    *pane = page->GetActiveWndNo();
                    QTest::mouseDClick(faces->shownButtons().at(0), Qt::LeftButton);
                    return true;
                };
            }
            // The pane plays the record, or is free again and the library
            // plays nothing in it.
            road->back = [display, recorder, pane](bool taken) {
                int type = 0;
                const bool libraryPlays =
                    CGlobalLogic::Instance()->getPlaybackStaus(*pane, &type) == PlayState_Playing;
                return display->IsChannelPlaying(recorder, 0) == taken && libraryPlays == taken;
            };
            // The pane's stop.
            road->settle = [page, display, recorder, pane] {
                page->onStopPlayBackVideo(*pane);
                return QTest::qWaitFor([&] { return !display->IsChannelPlaying(recorder, 0); }, kWaitMs);
            };
            return true;
        }
        // Each press on a row found anew: a row downloaded already offers
        // its file instead.
        const bool fileDownload = step == PlaybackStep::FileDownload;
        const auto found = [search, list, rows, fileDownload]() -> CPlaybackListButton * {
            QTest::mouseClick(search, Qt::LeftButton);
            if (!QTest::qWaitFor([&] { return rows() == 2 && search->isEnabled(); }, kWaitMs))
                return nullptr;
            QStandardItem *first = list->model()->item(0, CPlaybackRecordList::Column_Device);
            QButtonGroup *buttons = fileDownload ? list->fileButtons() : list->timeButtons();
            return qobject_cast<CPlaybackListButton *>(buttons->button(first->data(MyDataRolePort).toInt()));
        };
        if (step == PlaybackStep::RangeDownload) {
            PlaybackPrompts::setRangeAnswer([day](CDownloadByTimeDialog &dialog) {
                dialog.beginEdit()->setDateTime(QDateTime(day, QTime(10, 0)));
                dialog.endEdit()->setDateTime(QDateTime(day, QTime(10, 30)));
                dialog.downloadButton()->click();
                return dialog.result();
            });
            // A row downloaded already asks first: downloaded again.
            PlaybackPrompts::setFinishedAnswer([](CDownloadByTimeFinishedDialog &dialog) {
                dialog.show();
                QTest::mouseClick(dialog.button(DownloadByTime_Finished_Dlg_Click_Type_Continue_Download),
                                  Qt::LeftButton);
                return dialog.result();
            });
        }
        road->press = [found] {
            CPlaybackListButton *button = found();
            if (!button)
                return false;
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        };
        // Its progress reports, then its end; every failure told alike.
        road->answers = {{fileDownload ? "StartDownloadRecordFile" : "DownloadByTime", 1000}};
        road->apart = false;
        if (fileDownload) {
            road->success = QStringLiteral("Download Finished");
            road->back = [list](bool) { return !list->isDownloading(); };
        } else {
            // A range download ends quietly: the row shows it finished.
            road->back = [list](bool taken) {
                QStandardItem *first = list->model()->item(0, CPlaybackRecordList::Column_Device);
                return first && !list->isDownloading()
                       && first->data(MyDataRoleDownloadByTimeStatus).toInt()
                              == (taken ? Download_By_Time_State_Finished : Download_By_Time_State_None);
            };
        }
        return true;
    }
    bool recordSearchRoad(Road *road) { return playbackRoad(road, PlaybackStep::Search); }
    bool fileDownloadRoad(Road *road) { return playbackRoad(road, PlaybackStep::FileDownload); }
    bool rangeDownloadRoad(Road *road) { return playbackRoad(road, PlaybackStep::RangeDownload); }
    bool playFileRoad(Road *road) { return playbackRoad(road, PlaybackStep::Play); }
    bool playRangeRoad(Road *road) { return playbackRoad(road, PlaybackStep::PlayRange); }

    // The configuration window's maintenance page: a firmware file chosen
    // with "Browse", then the local "Upgrade".
    bool upgradeRoad(Road *road)
    {
        const long recorder = ZorvikTest::SimWorld::deviceAt(0, "10.0.0.10", "secret");
        const QString path = m_files.filePath(QStringLiteral("fw.bin"));
        QFile file(path);
        if (recorder <= 0 || !file.open(QIODevice::WriteOnly) || file.write("firmware") != 8
            || !openWindowPage(recorder, -1, CapabilityRules::Func_More))
            return false;
        file.close();
        CDeviceConfigWidget *window = ZorvikTest::PageHarness::window();
        auto *page = qobject_cast<COtherToolFunctionConfig *>(window->pageOf(CapabilityRules::Func_More));
        if (!page)
            return false;
        QAbstractButton *more = window->configPanel()
                                    ->group(CapabilityRules::GroupSystemTools)
                                    ->buttons()
                                    ->button(CapabilityRules::Func_More);
        road->press = [window, page, path] {
            // An upgrade started goes back to the panel: the operator opens
            // the page again from there, and again while a device starting
            // anew cannot answer its read.
            QAbstractButton *upgrade = page->form()->toolButtonLocalUpgrade;
            const auto opened = [window, page, upgrade] {
                window->onReturnMainPanel();
                window->onFunctionSelected(CapabilityRules::Func_More);
                return QTest::qWaitFor([page] { return !page->readPending(); }, kWaitMs) && page->canSave()
                       && upgrade->isVisible() && upgrade->isEnabled();
            };
            if (!QTest::qWaitFor(opened, kWaitMs))
                return false;
            TestSeam::queueFileChoices({path});
            QTest::mouseClick(page->form()->toolButtonBrowse, Qt::LeftButton);
            QTest::mouseClick(upgrade, Qt::LeftButton);
            return true;
        };
        road->answers = {{"StartDeviceUpgrade", 1000}};
        road->success = QStringLiteral("Upgrade Success");
        // The new firmware starts the device again (whether its reports
        // come or not): the window's reads of it meanwhile fail and say so.
        otherRequests().setPattern(QStringLiteral(" Get Config "));
        // The panel's functions usable again.
        road->back = [more](bool) { return more && more->isEnabled(); };
        // A device upgrading takes no second upgrade: the next press waits
        // for the late one's reports and the restart they end in.
        road->ready = [] { return KestrinSim_WaitIdle(kWaitMs) == 1; };
        return true;
    }

    // The backup page with a record file and a folder for its AVI chosen;
    // its "H26x to avi Convert".
    bool convertRoad(Road *road)
    {
        const QString source = m_files.filePath(QStringLiteral("rec.h264"));
        const QString folder = m_files.filePath(QStringLiteral("avi"));
        if (!QDir().mkpath(folder) || !ZorvikTest::writeSimRecording(source))
            return false;
        m_backup = std::make_unique<CBackupWidget>();
        m_backup->show();
        QList<QAbstractButton *> browse;
        for (QAbstractButton *b : m_backup->findChildren<QAbstractButton *>())
            if (b->text() == QLatin1String("Browse"))
                browse << b;
        QAbstractButton *convert = buttonOf(m_backup.get(), "H26x to avi Convert");
        if (browse.size() < 4 || !convert)
            return false;
        // The third chooses the record file, the fourth the AVI folder.
        TestSeam::queueFileChoices({source});
        QTest::mouseClick(browse[2], Qt::LeftButton);
        TestSeam::queueFileChoices({folder});
        QTest::mouseClick(browse[3], Qt::LeftButton);
        road->press = [convert] {
            QTest::mouseClick(convert, Qt::LeftButton);
            return true;
        };
        road->success = QStringLiteral("Convert finish");
        road->back = [convert](bool) { return convert->isEnabled(); };
        return true;
    }

    // ---------------------------------------------------------------------
    // The ends
    // ---------------------------------------------------------------------

    static void arm(Fate fate, const QByteArray &entry, const Road &road)
    {
        switch (fate) {
        case RefusedNegative: KestrinSim_ForceResult(entry.constData(), -3, road.calls); break;
        case RefusedZero: KestrinSim_ForceResult(entry.constData(), 0, road.calls); break;
        case RefusedInAnswer: KestrinSim_RefuseAnswers(entry.constData(), kRefusal, road.calls); break;
        case Kept:
            for (const auto &[tag, count] : road.answers)
                KestrinSim_DropAnswers(tag.constData(), count);
            break;
        case Late:
        case Slow: delayAnswers(road, road.lateMs()); break;
        default: break;
        }
    }
    static void disarm(const QByteArray &entry, const Road &road)
    {
        KestrinSim_ForceResult(entry.constData(), 0, 0);
        KestrinSim_RefuseAnswers(entry.constData(), 0, 0);
        for (const auto &[tag, count] : road.answers)
            KestrinSim_DropAnswers(tag.constData(), 0);
        delayAnswers(road, 0);
    }
    static void delayAnswers(const Road &road, int ms)
    {
        for (const auto &[tag, count] : road.answers)
            KestrinSim_SetAnswerDelay(tag.constData(), ms);
    }

    // What the operator was told of the road's request: its pane, or the
    // notices and dialogs.
    static QStringList toldBy(const Road &road) { return road.shows ? road.shows() : told(); }

    // One press with its end armed, and what the operator sees of it: the
    // failure to report, empty when they saw what they should.
    static QString pressOnce(const Road &road, bool taken, const QString &what)
    {
        startTelling();
        if (!road.press())
            return what + QStringLiteral(": the control is not there");
        return seenEnd(road, taken, what);
    }

    // Told within the limit (success for a press taken, something for one
    // not taken) and the controls back.
    static QString seenEnd(const Road &road, bool taken, const QString &what)
    {
        if (taken) {
            if (!road.success.isEmpty()
                && !QTest::qWaitFor([&road] { return toldSuccess(road); }, road.toldWithinMs()))
                return what + QStringLiteral(": not told \"%1\" (told: %2)")
                                  .arg(road.success, toldBy(road).join(QStringLiteral(" | ")));
        } else if (!QTest::qWaitFor([&road] { return !toldBy(road).isEmpty(); }, road.toldWithinMs())) {
            return what + QStringLiteral(": nothing told within %1 ms").arg(road.toldWithinMs());
        }
        if (!QTest::qWaitFor([&road, taken] { return road.back(taken); }, road.toldWithinMs()))
            return what + QStringLiteral(": the controls did not come back (told: %1)")
                              .arg(toldBy(road).join(QStringLiteral(" | ")));
        return {};
    }

    // The second press of a late answer, while that answer is on its way:
    // the device refuses the next answer.  A device answers in order, so
    // where the refusal is made as the answer is sent the late answer takes
    // it and the second press is answered; where it is made as the request
    // comes in, the second press is refused.  Either way the library's own
    // count says which the second press met, and that is what it is told.
    static QString pressAgain(const QByteArray &entry, const Road &road, const QStringList &notAnswered,
                              const QString &what)
    {
        if (!road.ready())
            return what + QStringLiteral(": the device did not come back for it");
        KestrinSim_RefuseAnswers(entry.constData(), kRefusal, road.calls);
        KestrinSimEntryFates before{}, after{};
        KestrinSim_GetEntryFates(entry.constData(), &before);
        startTelling();
        if (!road.press())
            return what + QStringLiteral(": the control is not there");
        // It waits its turn behind the late answer before it is sent, and
        // the device answers it in its own time (a search of several
        // channels sends one call after another).
        (void)QTest::qWaitFor(
            [&entry, &before, &after] {
                KestrinSim_GetEntryFates(entry.constData(), &after);
                return after.answered > before.answered || after.refusedInAnswer > before.refusedInAnswer;
            },
            road.toldWithinMs());
        const bool idle = KestrinSim_WaitIdle(kWaitMs) == 1;
        KestrinSim_GetEntryFates(entry.constData(), &after);
        KestrinSim_RefuseAnswers(entry.constData(), 0, 0);
        const bool refused = after.refusedInAnswer > before.refusedInAnswer;
        if (!idle || (!refused && after.answered == before.answered))
            return what + QStringLiteral(": the library never answered it (calls %1, refused at once %2, kept %3, "
                                         "late %4; told: %5)")
                              .arg(after.called - before.called)
                              .arg(after.refusedNegative + after.refusedZero - before.refusedNegative
                                   - before.refusedZero)
                              .arg(after.kept - before.kept)
                              .arg(after.late - before.late)
                              .arg(told().join(QStringLiteral(" | ")));
        const QString own = what + (refused ? QStringLiteral(" (refused)") : QStringLiteral(" (answered)"));
        QString fault = seenEnd(road, !refused, own);
        if (fault.isEmpty())
            fault = toldOnce(road, !refused, own);
        if (fault.isEmpty() && refused)
            fault = toldApart(road, notAnswered, own);
        return fault;
    }

    // A device slower than the limit: every answer later than it.  The
    // press after one ended unanswered, made at once, is refused by the
    // device; whatever comes first, the late success or the refusal, the
    // second press is never told success, and is told once.
    static QString pressSlowAgain(const QByteArray &entry, const Road &road, const QString &what)
    {
        if (!road.ready())
            return what + QStringLiteral(": the device did not come back for it");
        // Whether the device makes its refusal when the request comes in or
        // when it answers, the second press is refused: where it is made as
        // the answer goes, the late answer of the first takes one too.
        KestrinSim_RefuseAnswers(entry.constData(), kRefusal, 2 * road.calls);
        startTelling();
        if (!road.press())
            return what + QStringLiteral(": the control is not there");
        QString fault = seenEnd(road, false, what);
        if (fault.isEmpty())
            fault = toldOnce(road, false, what);
        KestrinSim_RefuseAnswers(entry.constData(), 0, 0);
        return fault;
    }

    // After a press, every answer in: a press taken told its success once
    // (or nothing, where success tells nothing), one not taken told once,
    // never success.
    static QString toldOnce(const Road &road, bool taken, const QString &what)
    {
        (void)ZorvikTest::answersDelivered(kWaitMs);
        const QStringList all = toldBy(road);
        if (road.shows && !told().isEmpty())
            return what + QStringLiteral(": a notice besides the pane: %1").arg(told().join(QStringLiteral(" | ")));
        if (taken) {
            if (all.size() != (road.success.isEmpty() ? 0 : 1) || (!road.success.isEmpty() && !toldSuccess(road)))
                return what + QStringLiteral(": told %1").arg(all.join(QStringLiteral(" | ")));
            return {};
        }
        if (saysSuccess(all) || (!road.success.isEmpty() && toldSuccess(road)))
            return what + QStringLiteral(": told success: %1").arg(all.join(QStringLiteral(" | ")));
        if (all.size() != 1)
            return what + QStringLiteral(": told %1 times: %2").arg(all.size()).arg(all.join(QStringLiteral(" | ")));
        return {};
    }

    // Presses the road with `fate`; the failures met.  `notAnswered` is
    // what the road told a press kept unanswered (learnt with that end):
    // a device's own refusal is told apart from it.
    QStringList walk(const QByteArray &entry, const Road &road, Fate fate, QStringList *notAnswered)
    {
        const QString what = QLatin1String(kFateNames[fate]);
        QStringList faults;
        arm(fate, entry, road);
        const bool taken = fate == Answered;
        QString fault = pressOnce(road, taken, what);
        if (fate == Late) {
            delayAnswers(road, 0);
            if (fault.isEmpty())
                fault = toldNothingMoreYet(what);
            if (fault.isEmpty())
                fault = pressAgain(entry, road, *notAnswered, what + QStringLiteral(", the second press"));
        } else if (fate == Slow) {
            if (fault.isEmpty())
                fault = toldNothingMoreYet(what);
            if (fault.isEmpty())
                fault = pressSlowAgain(entry, road, what + QStringLiteral(", the second press"));
            delayAnswers(road, 0);
        } else if (fault.isEmpty()) {
            fault = toldOnce(road, taken, what);
            if (fault.isEmpty() && fate == RefusedInAnswer)
                fault = toldApart(road, *notAnswered, what);
        }
        if (fate == Kept)
            *notAnswered = toldBy(road);
        if (!fault.isEmpty())
            faults << fault;
        disarm(entry, road);
        KestrinSim_WaitIdle(kWaitMs);
        if (taken && !road.settle())
            faults << what + QStringLiteral(": could not start again after it");
        TestSeam::recordNotices(false);
        return faults;
    }

    static QString toldApart(const Road &road, const QStringList &notAnswered, const QString &what)
    {
        if (road.apart && !notAnswered.isEmpty() && toldBy(road) == notAnswered)
            return what + QStringLiteral(": told as not answered: %1").arg(notAnswered.join(QStringLiteral(" | ")));
        return {};
    }

    static bool toldSuccess(const Road &road)
    {
        const QStringList all = toldBy(road);
        return std::any_of(all.cbegin(), all.cend(), [&road](const QString &n) { return n.contains(road.success); });
    }

    static QString toldNothingMoreYet(const QString &what)
    {
        const QStringList all = told();
        if (saysSuccess(all))
            return what + QStringLiteral(": told success: %1").arg(all.join(QStringLiteral(" | ")));
        return {};
    }

    // Every page and dialog a road opened closed, the devices left as they
    // are.
    void closeRoads()
    {
        m_closer.reset();
        otherRequests().setPattern({});
        // The live page's panes closed as the operator's "close all" does
        // (a pane the program reopened after a drop would stay playing).
        if (m_live && QMetaObject::invokeMethod(m_live->displayWidget(), "closeAllVideo"))
            KestrinSim_WaitIdle(kWaitMs);
        m_live.reset();
        m_dialog.reset();
        m_batch.reset();
        m_logs.reset();
        m_plate.reset();
        m_playback.reset();
        m_backup.reset();
        PlaybackPrompts::setRangeAnswer({});
        PlaybackPrompts::setFinishedAnswer({});
        KestrinSim_SetSearchWait(-1);
        KestrinSim_WaitIdle(kWaitMs);
        if (CFuncWidgetManager *manager = CFuncWidgetManager::existing())
            delete manager->existingFuncWidget(Widget_DeviceConfig);
        CFuncWidgetManager::Uninstance();
        CAppVersionInfo::Uninstance();
        CRealPlayWidget::setQuestionRunner({});
        CGlobalData::Instance()->SetTalkingDeviceID(-1);
        CGlobalData::Instance()->SetTalkingDeviceChn(-1);
        CGlobalData::Instance()->RemoveRealPlayingDevice(0);
    }

    // Every device logged in loses its connection and, once the program
    // heard it go, gets it back; empty when the program heard each drop
    // and each login again.
    static QString dropEveryDevice()
    {
        struct Dropped {
            long id;
            QByteArray address;
            int port;
        };
        std::vector<Dropped> devices;
        for (long id = 1; id <= ZorvikTest::SimWorld::kDeviceIdsProbed; ++id) {
            Kestrin_DeviceInfo info;
            if (CGlobalLogic::Instance()->getDeviceInfo(id, &info) > 0 && info.loginHandle > 0)
                devices.push_back({id, QByteArray(info.IP, int(qstrnlen(info.IP, sizeof info.IP))), info.port});
        }
        if (devices.empty())
            return QStringLiteral("no device was logged in");
        QueuedSpy status(CGlobalLogic::Instance(), &CGlobalLogic::updateDeviceStatus);
        const auto heard = [&status, &devices](int state) {
            return std::all_of(devices.cbegin(), devices.cend(), [&status, state](const Dropped &d) {
                return std::any_of(status.cbegin(), status.cend(), [&d, state](const QList<QVariant> &s) {
                    return s.at(0).value<long>() == d.id && s.at(1).toInt() == state;
                });
            });
        };
        for (const Dropped &d : devices)
            KestrinSim_CutConnection(d.address.constData(), d.port);
        if (!QTest::qWaitFor([&heard] { return heard(0); }, kWaitMs))
            return QStringLiteral("a drop was never heard");
        status.clear();
        for (const Dropped &d : devices)
            KestrinSim_RestoreConnection(d.address.constData(), d.port);
        const bool back = QTest::qWaitFor(
            [&heard, &devices] {
                return heard(1) && std::all_of(devices.cbegin(), devices.cend(), [](const Dropped &d) {
                           return ZorvikTest::Maintenance::loggedIn(d.id);
                       });
            },
            3 * kWaitMs);
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        return back ? QString() : QStringLiteral("a device did not log in again");
    }

    // The late answer of a press its device never gave, as the connection
    // went before it: the road's request ends unanswered, every device
    // drops and comes back, and the road, opened anew, is pressed again.
    // The second press is sent and told its own success at once: no door
    // keeps waiting for an answer a connection that went cannot bring (it
    // would wait for it the whole limit the first one's end started, here
    // made longer than the walk's wait).
    QStringList walkDropped(const Door &door, Road &road)
    {
        const QByteArray entry(door.entry);
        const QString what = QStringLiteral("kept, its device dropped");
        QStringList faults;
        arm(Kept, entry, road);
        KestrinSimEntryFates before{};
        KestrinSim_GetEntryFates(entry.constData(), &before);
        startTelling();
        if (!road.press())
            return {what + QStringLiteral(": the control is not there")};
        // Once it went out (with the road's limit), any wait that ends from
        // now on holds its key for as long as the walk can wait.
        (void)QTest::qWaitFor(
            [&entry, &before] {
                KestrinSimEntryFates now{};
                KestrinSim_GetEntryFates(entry.constData(), &now);
                return now.called > before.called;
            },
            road.toldWithinMs());
        CAnswerWait::setTimeoutMs(kHeldMs);
        QString fault = seenEnd(road, false, what);
        if (fault.isEmpty())
            fault = toldOnce(road, false, what);
        disarm(entry, road);
        KestrinSim_WaitIdle(kWaitMs);
        TestSeam::recordNotices(false);
        if (!fault.isEmpty())
            faults << fault;
        // A device the press set off (a restart) is back before the drop.
        if (!road.ready())
            return faults << what + QStringLiteral(": the device did not come back before the drop");
        if (const QString gone = dropEveryDevice(); !gone.isEmpty())
            return faults << what + QStringLiteral(": ") + gone;
        closeRoads();
        CAnswerWait::setTimeoutMs(road.limitMs);
        Road again;
        if (!(this->*door.open)(&again))
            return faults << what + QStringLiteral(": the road could not be opened again (a door still waits?)");
        if (again.answers.isEmpty())
            again.answers = {{entry, 1}};
        CAnswerWait::setTimeoutMs(again.limitMs);
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        const QString second = what + QStringLiteral(", then pressed again and answered");
        if (!again.ready())
            return faults << second + QStringLiteral(": the device did not come back for it");
        fault = pressOnce(again, true, second);
        if (fault.isEmpty())
            fault = toldOnce(again, true, second);
        KestrinSim_WaitIdle(kWaitMs);
        if (fault.isEmpty() && !again.settle())
            fault = second + QStringLiteral(": could not start again after it");
        TestSeam::recordNotices(false);
        if (!fault.isEmpty())
            faults << fault;
        return faults;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        KestrinSim_ClearEntryFates();
    }

    void init()
    {
        // Modal questions answer Yes by themselves.
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        QVERIFY(m_world.setUp());
        CStyleManager::loadStyles();
        const QByteArray devices = "[device]\nname = Dome\naddress = 10.0.4.40\ntype = IPC\n"
                                   "capabilities = ptz, talk\nlan = false\n";
        QCOMPARE(KestrinSim_AddDevices(devices.constData()), 1);
        // Downloads, reboots and upgrades take a moment.
        KestrinSimPace pace{0, 200, 100, 5, 0, 0};
        KestrinSim_SetPace(&pace);
        CModelManager::Instance();
        CGlobalLogic::Instance()->updateDeviceList();
        CAnswerWait::setTimeoutMs(limitMs());
    }

    void cleanup()
    {
        closeRoads();
        CAnswerWait::setTimeoutMs(0);
        TestSeam::recordNotices(false);
        TestSeam::clearQueues();
        KestrinSim_WaitIdle(kWaitMs);
        CModelManager::Uninstance();
        m_world.tearDown();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }

    void everyDoorTellsEveryEnd_data()
    {
        QTest::addColumn<int>("door");
        // Under a sanitizer every step is several times slower: a sample of
        // the doors, the tally left to the plain build.
        const int stride = ZorvikTest::underAddressSanitizer() || ZorvikTest::underThreadSanitizer() ? 3 : 1;
        for (int i = 0; kDoors[i].entry; ++i)
            if (i % stride == 0)
                QTest::addRow("%s: %s", kDoors[i].entry, kDoors[i].road) << i;
    }
    void everyDoorTellsEveryEnd()
    {
        QFETCH(int, door);
        const Door &d = kDoors[door];
        m_doorsWalked.insert(QString::fromLatin1(QTest::currentDataTag()));
        Road road;
        QVERIFY2((this->*d.open)(&road), "the road to the control could not be opened");
        const QByteArray entry(d.entry);
        if (road.answers.isEmpty())
            road.answers = {{entry, 1}};
        CAnswerWait::setTimeoutMs(road.limitMs);
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        QStringList faults, notAnswered;
        // Kept before the refusals in an answer: they are told apart from it.
        for (Fate fate : {Answered, Kept, RefusedNegative, RefusedZero, RefusedInAnswer, Late, Slow})
            faults << walk(entry, road, fate, &notAnswered);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void everyDoorForgetsALateAnswerItsDeviceDropped_data()
    {
        QTest::addColumn<int>("door");
        const int stride = ZorvikTest::underAddressSanitizer() || ZorvikTest::underThreadSanitizer() ? 3 : 1;
        for (int i = 0; kDoors[i].entry; ++i)
            if (i % stride == 0 && dropWalked(kDoors[i].entry))
                QTest::addRow("%s: %s", kDoors[i].entry, kDoors[i].road) << i;
    }
    void everyDoorForgetsALateAnswerItsDeviceDropped()
    {
        QFETCH(int, door);
        const Door &d = kDoors[door];
        Road road;
        QVERIFY2((this->*d.open)(&road), "the road to the control could not be opened");
        if (road.answers.isEmpty())
            road.answers = {{QByteArray(d.entry), 1}};
        CAnswerWait::setTimeoutMs(road.limitMs);
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        const QStringList faults = walkDropped(d, road);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Every asynchronous entry point the program calls met every end in
    // this run, unless it is left out with why.
    void everyEntryPointMetEveryEnd()
    {
        int doors = 0;
        while (kDoors[doors].entry)
            ++doors;
        if (m_doorsWalked.size() < doors)
            QSKIP("the tally needs every door walked in this run (a sample under a sanitizer, or one door asked for)");
        const QSet<QString> async = asyncEntryPoints();
        QVERIFY(!async.isEmpty());
        QSet<QString> set = calledEntryPoints() & async;
        QVERIFY(!set.isEmpty());
        QStringList missing, stale;
        for (const LeftOut &l : kLeftOut)
            if (!set.contains(QLatin1String(l.entry)))
                stale << QLatin1String(l.entry);
        QStringList sorted(set.cbegin(), set.cend());
        sorted.sort();
        for (const QString &entry : std::as_const(sorted)) {
            if (leftOutWhy(entry))
                continue;
            KestrinSimEntryFates fates{};
            QCOMPARE(KestrinSim_GetEntryFates(entry.toLatin1().constData(), &fates), 1);
            for (int f = 0; f < FateCount; ++f)
                if (fateCount(fates, Fate(f)) == 0)
                    missing << QStringLiteral("%1: %2").arg(entry, QLatin1String(kFateNames[f]));
        }
        QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("left out, but no asynchronous entry point the "
                                                            "program calls: ")
                                             + stale.join(QStringLiteral(", "))));
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("never met in this run:\n") + missing.join(QLatin1Char('\n'))));
    }
};

// The doors: each entry point with the road the operator takes to it.
const tst_DoorWalk::Door tst_DoorWalk::kDoors[] = {
    {"RebootDevice", "live page, device panel menu \"Reboot Device\", answered Yes", &tst_DoorWalk::rebootRoad},
    {"SycDeviceTime", "live page, device panel menu \"Sync The System Time\"", &tst_DoorWalk::clockRoad},
    {"StartTalk", "live page, device panel menu \"Talk\"", &tst_DoorWalk::talkRoad},
    {"StopTalk", "live page, device panel menu \"Talk\" pressed twice", &tst_DoorWalk::talkStopRoad},
    {"CaptureByWnd", "live page, the first pane's snapshot button", &tst_DoorWalk::snapshotRoad},
    {"SendPTZCtrl", "configuration window, \"Video Analysis\" of a dome rule, \"Regional Block\"",
     &tst_DoorWalk::ptzOrderRoad},
    {"StartPreview", "live page, the camera double-clicked in the device tree", &tst_DoorWalk::previewRoad},
    {"SendPTZCommand", "live page, the pane's PTZ panel, add preset", &tst_DoorWalk::ptzRoad},
    {"GetDeviceConfig", "configuration window, \"Alarm Output\" opened", &tst_DoorWalk::configReadRoad},
    {"SetDeviceConfig", "configuration window, \"Alarm Output\" applied", &tst_DoorWalk::configSaveRoad},
    {"GetDeviceEncodeConfigBitRateValue", "configuration window, \"Encode Config\", the main stream's resolution",
     &tst_DoorWalk::bitRateByFormatRoad},
    {"GetDeviceEncodeConfigBitRateValueByFrameChanged",
     "configuration window, \"Encode Config\", the main stream's frame rate", &tst_DoorWalk::bitRateByFrameRoad},
    {"SearchWifiDevices", "configuration window, \"Network\", tab \"Wifi\", \"Search\"", &tst_DoorWalk::wifiRoad},
    {"ModifyDeviceIP", "device manager, \"Modify IP\" dialog, \"Modify\"", &tst_DoorWalk::modifyAddressRoad},
    {"GetAutoGetAddress", "device manager, \"Modify IP\" dialog, automatic address",
     &tst_DoorWalk::automaticAddressRoad},
    {"StartDeviceBatchUpgrade", "batch upgrade page, one recorder ticked, \"Upgrade\"",
     &tst_DoorWalk::batchUpgradeRoad},
    {"QueryDeviceLogInfo", "log page, device tab, \"Search\"", &tst_DoorWalk::logSearchRoad},
    {"ClearDevLog", "log page, device tab, \"Clear\", answered Yes", &tst_DoorWalk::logClearRoad},
    {"ExportDeviceLogInfo", "log page, device tab, \"Export\"", &tst_DoorWalk::logExportRoad},
    {"GetDeviceConfig", "log page, device tab shown again, its capability read", &tst_DoorWalk::logCapabilityRoad},
    {"GetDeviceConfigByFunction", "plate camera's entry and exit page shown", &tst_DoorWalk::plateReadRoad},
    {"SetDeviceConfigByFunction", "plate camera's entry and exit page, \"Apply\"", &tst_DoorWalk::plateWriteRoad},
    {"QueryDeviceRecord", "playback page, a recorder's channel ticked, \"Search\"", &tst_DoorWalk::recordSearchRoad},
    {"StartDownloadRecordFile", "playback page, the record list's download of a found record",
     &tst_DoorWalk::fileDownloadRoad},
    {"DownloadByTime", "playback page, the record list's download by time of a found record, half an hour",
     &tst_DoorWalk::rangeDownloadRoad},
    {"PlaybackByFile", "playback page, a found record double-clicked in the record list", &tst_DoorWalk::playFileRoad},
    {"PlaybackByTime", "playback page, face panel (no control offers it), a face picture found double-clicked",
     &tst_DoorWalk::playRangeRoad},
    {"StartDeviceUpgrade", "configuration window, \"More\" (maintenance), a firmware file, \"Upgrade\"",
     &tst_DoorWalk::upgradeRoad},
    {"CaptureByChannel", "configuration window, \"Video Detect\" of channel 2, motion region \"Setting\"",
     &tst_DoorWalk::captureRoad},
    {"ChangedRecordFormatFromH264ToAVI", "backup page, a record file and a folder chosen, \"H26x to avi Convert\"",
     &tst_DoorWalk::convertRoad},
    {nullptr, nullptr, nullptr},
};

ZORVIK_TEST(tst_DoorWalk)

} // namespace tst_doorwalk_cpp
#include "tst_doorwalk.moc"
