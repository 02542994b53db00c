// The configuration window as an operator meets it, device kind by device
// kind of the demo catalogue: the real main window opens "Device Config",
// the device (and then its first channel) is clicked in the window's device
// tree, and every function button the panel shows is pressed.  Each must
// open a real page that reads its record and shows it without a notice, and
// Apply without an edit must leave everything the device holds byte for
// byte as it was.  Tabs count as pages of their own.
//
// Then every page class met is read again with its record damaged (random
// bytes, texts filling their fields, counts far past their lists) and with
// failed answers: the page must live through it, say so where a read failed,
// and send nothing it did not read.
#include "hometiles.h"
#include "sanitized.h"
#include "simworld.h"
#include "shownwindows.h"
#include "testregistry.h"
#include "tests/devconfig/pageharness.h"

#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/testseam.h"
#include "devconfig/channels/ccameraparamconfig.h"
#include "devconfig/channels/cdigitalchannelconfig.h"
#include "devconfig/system/cconfigpagebase.h"
#include "devconfig/system/cconfigtabcontainer.h"
#include "devconfig/system/cdeviceconfigpanel.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "devconfig/system/standinpages.h"
#include "devconfig/storage/aibox/caibox.h"
#include "devconfig/storage/aibox/cjsonconfigchannel.h"
#include "devices/cdevicetree.h"
#include "devices/cdevicetreeview.h"
#include "devices/cdevicetreewidget.h"
#include "devices/cmodelmanager.h"
#include "lighting/cballastchannelsetwidget.h"
#include "lighting/cballastconfigwidget.h"
#include "lighting/cballastsetwidget.h"
#include "lpr/clprautoconrolgatewidget.h"
#include "lpr/clprblackwhitelistconfigwidget.h"
#include "lpr/clprentryexitsetwidget.h"
#include "lpr/clprledshowconfigwidget.h"
#include "lpr/clprledshowwidget.h"
#include "lpr/clprplateareasetdialog.h"
#include "ui_ccameraparamconfig.h"
#include "ui_clprautoconrolgatewidget.h"
#include "ui_clprblackwhitelistconfigwidget.h"
#include "ui_clprentryexitsetwidget.h"
#include "ui_clprledshowconfigwidget.h"
#include "ui_clprledshowwidget.h"
#include "ui_clprplateareasetdialog.h"
#include "shell/cbuttonpanel.h"
#include "shell/chomewidget.h"
#include "shell/czorvikmainwidget.h"
#include "kestrinsim.h"
#include "records/alarms.h"
#include "records/cameraparam.h"
#include "records/lighting.h"
#include "records/overlay.h"
#include "records/videoanalyse.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QComboBox>
#include <QPointer>
#include <QApplication>
#include <QTimer>
#include <QSet>
#include <QElapsedTimer>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedLayout>
#include <QStandardItem>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <optional>
#include <cstring>
#include <functional>
#include <json/json.h>
#include <limits>
#include <memory>

namespace tst_configwalk_cpp {

namespace {

// The guard of every wait for an event (a read's end, a dialog, a quiet
// library): never reached when things go right.  A page's read under the
// sanitizers, beside other builds, can take several times what it takes
// plain.
const int kWaitMs = ZorvikTest::underAddressSanitizer() || ZorvikTest::underThreadSanitizer() ? 30000 : 10000;
constexpr int kById = -1; // a page the window shows by function id alone
constexpr int kDumpRoomBytes = 1 << 20; // grown when a device holds more
constexpr quint32 kNoiseSeed = 86;      // the same random records every run

// What a page or dialog asks a device beside live video: the walk keeps the
// answers of these to see that nothing waits for them for good.
const char *const kAsked[] = {"GetDeviceConfig",           "SetDeviceConfig",   "GetDeviceConfigByFunction",
                              "SetDeviceConfigByFunction", "SearchWifiDevices", "GetAutoGetAddress",
                              "GetChannelName",            "ModifyDeviceIP"};

void keepAnswers(bool keep)
{
    for (const char *function : kAsked)
        KestrinSim_DropAnswers(function, keep ? 1 << 20 : 0);
}

bool isAsked(const QString &function)
{
    return std::any_of(std::begin(kAsked), std::end(kAsked),
                       [&function](const char *f) { return function == QLatin1String(f); });
}

// The seed of the walk's off-grid records: ZORVIK_WALK_SEED, or the same one
// every run.  It is printed, so a failure can be run again as it was.
quint32 walkSeed()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("ZORVIK_WALK_SEED").toUInt(&ok);
    return ok ? seed : kNoiseSeed;
}

// Records a device may send that no form chose: built from the factory
// record of the type, or from nothing.  Each is the device's, and an
// untouched Apply must leave it there as it is.
QList<QPair<QString, QByteArray>> offGridRecords(const QByteArray &factory, QRandomGenerator &random)
{
    const int size = int(factory.size());
    QByteArray noise(size, '\0');
    for (char &c : noise)
        c = char(random.bounded(256));
    // Every aligned word set to one of two patterns in turn (the record's
    // tail, shorter than a word, takes the pattern's first bytes).
    const auto words = [size](quint32 even, quint32 odd) {
        QByteArray out(size, '\0');
        for (int i = 0; i < size; ++i)
            out[i] = char((((i / 4) % 2 ? odd : even) >> (8 * (i % 4))) & 0xFF);
        return out;
    };
    // Every aligned word of the factory record moved by one, up and down in
    // turn: numbers just outside the range a control shows, or between its
    // steps.
    const auto moved = [&factory, size] {
        QByteArray out = factory;
        for (int at = 0; at + 4 <= size; at += 4) {
            qint32 v;
            std::memcpy(&v, out.constData() + at, 4);
            v = qint32(quint32(v) + ((at / 4) % 2 ? quint32(-1) : 1u));
            std::memcpy(out.data() + at, &v, 4);
        }
        return out;
    };
    // The factory record with every flag set to 2.
    QByteArray flags = factory;
    for (char &c : flags)
        if (c == 1)
            c = 2;
    return {
        {QStringLiteral("random bytes"), noise},
        {QStringLiteral("texts filling their fields"), QByteArray(size, 'A')},
        {QStringLiteral("every word -1"), QByteArray(size, char(0xFF))},
        {QStringLiteral("words at their largest and smallest"), words(0x7FFFFFFFu, 0x80000000u)},
        {QStringLiteral("flags of 2"), flags},
        {QStringLiteral("numbers one off the catalogue's"), moved()},
    };
}

// One device of the demo catalogue, by the kind it stands for.
struct Kind
{
    const char *label;
    const char *name; // in the catalogue
};

const Kind kKinds[] = {
    {"recorder with analog channels", "DVR-8 Shop"},
    {"recorder with digital channels", "NVR-16 Car Park"},
    {"IP camera", "IPC Entrance"},
    {"PTZ dome", "PTZ Yard"},
    {"fisheye camera", "Fisheye Lobby"},
    {"decoder", "Decoder Wall"},
    {"lighting device", "Lighting Controller"},
    {"plate camera", "Gate Plate Camera"},
    {"camera offering every function", "Walk Camera"},
    {"recorder offering every function", "Walk Recorder"},
};

// Devices beside the demo set whose capability record sets every byte, so
// that every function button and page of the window is reached.
QByteArray everyFunctionDevices()
{
    QStringList bytes;
    for (int i = 0; i < 229; ++i)
        bytes << QString::number(i);
    const QString all = bytes.join(QLatin1Char(','));
    return QStringLiteral("[device]\nname = Walk Camera\naddress = 192.168.77.20\ntype = IPC\nalarmIn = 2\n"
                          "alarmOut = 1\nhardware = IPC-WALK-SIM\ncapabilities = ptz, talk, audio, wifi, lpr\n"
                          "capabilityBytes = %1\n\n"
                          "[device]\nname = Walk Recorder\naddress = 192.168.77.10\ntype = NVS\nanalog = 4\n"
                          "digital = 4\nalarmIn = 4\nalarmOut = 2\ndisks = 1\nhardware = NVR-WALK-SIM\n"
                          "capabilities = talk, aibox, ipclog, filetransfer\ncapabilityBytes = %1\n")
        .arg(all)
        .toUtf8();
}

// Where a page was reached: the device, the binding, the button and the tab.
struct Visit
{
    long device = 0;
    int channel = -1;
    int group = 0;
    int id = 0;
    int tab = -1; // -1: the page the button shows, no tab
    QString pageClass;
};

// What a device holds beyond its factory state, entry by entry: kind,
// channel and type as KestrinSim_DumpDeviceRecords gives them.
using Entry = std::tuple<int, int, int>;
using Holdings = QMap<Entry, QByteArray>;

QString nameOf(const Entry &e)
{
    static const char *const kinds[] = {"record", "record by function", "text by name", "accounts", "plate list"};
    const int kind = std::get<0>(e);
    return QStringLiteral("%1 of type %2 on channel %3")
        .arg(QLatin1String(kind >= 0 && kind < 5 ? kinds[kind] : "entry"))
        .arg(std::get<2>(e))
        .arg(std::get<1>(e));
}

Holdings holdingsOf(long device)
{
    Holdings out;
    // Room for what the largest device asked for last: a recorder's
    // channel records run to megabytes, and the walk asks before and after
    // every press.
    static int room = kDumpRoomBytes;
    QByteArray block(room, Qt::Uninitialized);
    // The device may store a record between a call and the next (its
    // answers come from its own thread): ask again with room to spare.
    int size = KestrinSim_DumpDeviceRecords(device, block.data(), int(block.size()));
    for (int tries = 0; size > block.size() && tries < 8; ++tries) {
        block.resize(size + size / 4);
        room = int(block.size());
        size = KestrinSim_DumpDeviceRecords(device, block.data(), int(block.size()));
    }
    if (size <= 0 || size > block.size())
        return out;
    block.truncate(size);
    for (int at = 0; at + 16 <= block.size();) {
        int32_t head[4];
        std::memcpy(head, block.constData() + at, sizeof head);
        at += 16;
        if (head[3] < 0 || at + head[3] > block.size())
            break;
        out.insert({head[0], head[1], head[2]}, block.mid(at, head[3]));
        at += head[3];
    }
    return out;
}

// What moves without an edit: the device's clock runs by itself (in the
// general record, the general part of the overlay record, the version
// record's run time and the lighting controller's clock, which the lighting
// page sets with every save), and pages
// write some bytes on every save by their own rule: the overlay page
// renders the channel title and the text lines into dot matrices (the
// device overlays the client's rendering), and the camera image page sorts
// the camera's exposure times longest first in place.
const QList<ZorvikTest::ByteRange> &movesByItself(int type)
{
    static const QList<ZorvikTest::ByteRange> general = {
        ZT_FIELD(tagKestrin_GeneralConfig, stConfigNormal.sysTime)};
    static const QList<ZorvikTest::ByteRange> overlay = {
        ZT_FIELD(tagKestrin_OUTPUT_MODE_CONFIG_INFO, stOutPutConfig.stOsdDot),
        ZT_FIELD(tagKestrin_OUTPUT_MODE_CONFIG_INFO, stOutPutConfig.stTitleDot),
        ZT_FIELD(tagKestrin_OUTPUT_MODE_CONFIG_INFO, stGeneralConfig.stConfigNormal.sysTime)};
    static const QList<ZorvikTest::ByteRange> camera = {
        ZT_FIELD(tagKestrin_CameraParamConfig, stCameraAbility.speeds)};
    static const QList<ZorvikTest::ByteRange> version = {ZT_FIELD(tagKestrin_SysVersionInfo, nDevRunTime)};
    static const QList<ZorvikTest::ByteRange> lighting = {ZT_FIELD(Kestrin_EBM_CfgAll, MasterSysTime)};
    static const QList<ZorvikTest::ByteRange> none;
    switch (type) {
    case DeviceConfig_SystemVersion:
        return version;
    case DeviceConfig_System:
        return general;
    case DeviceConfig_OutputModeConfig:
        return overlay;
    case DeviceConfig_CameraParamConfig:
        return camera;
    case DeviceConfig_EBM_BALLAST: // the controller's clock
        return lighting;
    default:
        return none;
    }
}

QString changedBetween(const QByteArray &a, const QByteArray &b, const QList<ZorvikTest::ByteRange> &allowed)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes differ: %1 and %2").arg(a.size()).arg(b.size());
    QByteArray x = a, y = b;
    for (const ZorvikTest::ByteRange &r : allowed)
        if (r.offset + r.size <= x.size()) {
            std::memset(x.data() + r.offset, 0, size_t(r.size));
            std::memset(y.data() + r.offset, 0, size_t(r.size));
        }
    return ZorvikTest::changedOutside(x, y);
}

// The entries that differ, with the first bytes that do.
QStringList changes(const Holdings &before, const Holdings &after)
{
    QStringList out;
    QList<Entry> keys = before.keys() + after.keys();
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const Entry &key : std::as_const(keys)) {
        // Records carry their factory record after them, which may move on
        // by itself (a clock): what the device holds is what counts.
        const bool record = std::get<0>(key) <= 1;
        const auto held = [record](const QByteArray &r) { return record ? r.left(r.size() / 2) : r; };
        const auto factory = [record](const QByteArray &r) { return record ? r.mid(r.size() / 2) : QByteArray(); };
        const auto &allowed = movesByItself(std::get<0>(key) == 0 ? std::get<2>(key) : -1);
        const QByteArray a = before.value(key), b = after.value(key);
        QString diff;
        if (!before.contains(key))
            diff = changedBetween(factory(b), held(b), allowed);
        else if (!after.contains(key))
            diff = changedBetween(held(a), factory(a), allowed);
        else
            diff = changedBetween(held(a), held(b), allowed);
        if (!diff.isEmpty())
            out << nameOf(key) + QStringLiteral(": ") + diff;
    }
    return out;
}

// The catalogue's device of that name: its address and password.
bool catalogueEntry(const QString &file, const QString &name, QByteArray *address, QByteArray *password)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inside = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            if (inside)
                return !address->isEmpty();
            continue;
        }
        const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
        const QString value = line.section(QLatin1Char('='), 1).trimmed();
        if (key == QLatin1String("name"))
            inside = value == name;
        else if (inside && key == QLatin1String("address"))
            *address = value.toLatin1();
        else if (inside && key == QLatin1String("password"))
            *password = value.toLatin1();
    }
    return inside && !address->isEmpty();
}

QString buttonText(QAbstractButton *b)
{
    QString text = b->whatsThis();
    if (text.isEmpty())
        text = b->text().simplified().remove(QLatin1Char('&'));
    return text;
}

// The configuration pages a widget shown by a button holds in its tabs, by
// tab: the tab itself when it is a page, else the first page inside it.
CConfigPageBase *pageOfTab(QWidget *tab)
{
    if (auto *page = qobject_cast<CConfigPageBase *>(tab))
        return page;
    return tab ? tab->findChild<CConfigPageBase *>() : nullptr;
}

QTabWidget *tabsOf(QWidget *top)
{
    if (auto *container = qobject_cast<CConfigTabContainer *>(top))
        return container->tabView();
    // A page that holds pages in tabs of its own.
    for (QTabWidget *tabs : top->findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i)
            if (pageOfTab(tabs->widget(i)))
                return tabs;
    return nullptr;
}

// Apply of what a button showed: the container's, or the page's own.
QAbstractButton *applyOf(QWidget *top)
{
    if (auto *container = qobject_cast<CConfigTabContainer *>(top))
        return container->applyButton();
    for (QAbstractButton *b : top->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->text().remove(QLatin1Char('&')).trimmed() == QLatin1String("Apply"))
            return b;
    return nullptr;
}

// Prints each fault, then the line a failed check shows (with the seed of
// the off-grid records, where they were used).
QByteArray faultsListed(const QStringList &faults, std::optional<quint32> seed = std::nullopt)
{
    for (const QString &fault : faults)
        qWarning("%s", qPrintable(fault));
    QString line = QStringLiteral("%1 faults, listed above").arg(faults.size());
    if (seed)
        line += QStringLiteral(" (seed %1)").arg(*seed);
    return line.toUtf8();
}

// Whether a press (a click, a double-click) has had every effect it will
// have, so that "it opened no dialog" is judged by what happened, not by a
// pause: the press has returned, the configuration window has no request
// waiting and the library has delivered every answer it queued (an answer
// that opens a dialog has then opened it).  A watch asks on each of its
// ticks; it takes two quiet ticks in a row after the press returned, so
// what the last answer posted has run too.
class PressEnded
{
public:
    explicit PressEnded(CDeviceConfigWidget *window) : m_window(window) {}
    void returned() { m_returned = true; }
    bool operator()()
    {
        const bool quiet = m_returned && KestrinSim_WaitIdle(0) == 1 && m_window->pendingRequestCount() == 0;
        m_quietTicks = quiet ? m_quietTicks + 1 : 0;
        return m_quietTicks >= 2;
    }

private:
    CDeviceConfigWidget *m_window;
    bool m_returned = false;
    int m_quietTicks = 0;
};

// The notices recorded since recording started but those telling success:
// what refused or failed.
QStringList refusals()
{
    QStringList out = TestSeam::recordedNotices();
    out.removeIf([](const QString &n) { return n.contains(QLatin1String("Success")); });
    return out;
}

QDialog *newDialog(const QSet<QWidget *> &before)
{
    if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()); modal && !before.contains(modal))
        return modal;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible() && !before.contains(d))
            return d;
    return nullptr;
}

bool isSend(const QString &function)
{
    return function.startsWith(QLatin1String("Set"));
}


// The late-answer step: the first save's answer comes after the limit; the
// second save, sent once the first was told, is answered within its own.
constexpr int kLateLimitMs = 600;
constexpr int kLateDelayMs = 900;
constexpr int kRefusal = -15; // the device turns the second save down

bool toldSuccess(const QStringList &notices)
{
    return std::any_of(notices.cbegin(), notices.cend(),
                       [](const QString &n) { return n.contains(QLatin1String("Success")); });
}

// One value of a form changed as an operator would: a number field stepped,
// else a box ticked the other way, else a list's next entry.  What was
// changed, or empty when the form offers nothing.
QString changeOneValue(QWidget *top)
{
    const auto usable = [top](QWidget *w) { return w->isVisible() && w->isEnabled() && w->window() == top->window(); };
    for (QSpinBox *spin : top->findChildren<QSpinBox *>()) {
        if (!usable(spin) || spin->isReadOnly() || spin->minimum() >= spin->maximum())
            continue;
        spin->setFocus();
        QTest::keyClick(spin, spin->value() < spin->maximum() ? Qt::Key_Up : Qt::Key_Down);
        QTest::keyClick(spin, Qt::Key_Tab);
        return QStringLiteral("number field %1").arg(spin->objectName());
    }
    for (QCheckBox *box : top->findChildren<QCheckBox *>()) {
        if (!usable(box))
            continue;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 6));
        return QStringLiteral("box %1").arg(box->objectName());
    }
    for (QComboBox *list : top->findChildren<QComboBox *>()) {
        if (!usable(list) || list->count() < 2)
            continue;
        list->setCurrentIndex((list->currentIndex() + 1) % list->count());
        return QStringLiteral("list %1").arg(list->objectName());
    }
    return QString();
}

// The last write a device was sent: its function and record, or nothing.
QPair<QString, QByteArray> lastWrite(long device)
{
    QByteArray carried;
    const QString sent = ZorvikTest::PageHarness::lastSent(device, &carried);
    return isSend(sent) ? qMakePair(sent, carried) : qMakePair(QString(), QByteArray());
}

// The sanitizer builds run every step several times slower: there the heavy
// steps walk a fixed sample of the pages (every third, and the pages a step
// names), the plain build every page.
int pageStride()
{
    return ZorvikTest::underAddressSanitizer() || ZorvikTest::underThreadSanitizer() ? 3 : 1;
}

bool inSample(int at, const QString &pageClass)
{
    static const QStringList named = {
        QStringLiteral("CVDMotionDetect"),       QStringLiteral("COtherToolFunctionConfig"),
        QStringLiteral("CFaceDetectConfig"),     QStringLiteral("CSetSoundPlayType"),
        QStringLiteral("COutputModeConfig"),     QStringLiteral("CUserManagerConfig"),
        QStringLiteral("CCameraParamConfig"),    QStringLiteral("CVideoAnalyseConfig"),
        QStringLiteral("CCarParkingConfig"),
    };
    return at % pageStride() == 0 || named.contains(pageClass);
}

// A number field as the operator types into it: the text selected and typed
// over; false when the field does not take it.
bool typeNumber(QWidget *field, qint64 number)
{
    const QString text = QString::number(number);
    field->setFocus();
    if (auto *spin = qobject_cast<QSpinBox *>(field)) {
        spin->selectAll();
        QTest::keyClicks(spin, text);
        return spin->value() == number;
    }
    auto *edit = qobject_cast<QLineEdit *>(field);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    return edit->text() == text;
}

qint64 shownNumber(QWidget *field)
{
    if (auto *spin = qobject_cast<QSpinBox *>(field))
        return spin->value();
    return qobject_cast<QLineEdit *>(field)->text().toLongLong();
}

qint64 numberAt(const QByteArray &r, int at, int width, bool isSigned)
{
    quint64 u = 0;
    std::memcpy(&u, r.constData() + at, size_t(width));
    if (!isSigned)
        return qint64(u);
    const int bits = 8 * width;
    return bits == 64 ? qint64(u) : qint64(u << (64 - bits)) >> (64 - bits);
}

// The same number in a field's bytes (a byte of 128 is -128).
bool sameInWidth(qint64 a, qint64 b, int width)
{
    const quint64 mask = width >= 8 ? ~quint64(0) : (quint64(1) << (8 * width)) - 1;
    return ((quint64(a) ^ quint64(b)) & mask) == 0;
}

// The fields of a page showing a whole number that the operator can type
// into: spin boxes and plain text fields.
QList<QPointer<QWidget>> numberFieldsOf(QWidget *page)
{
    QList<QPointer<QWidget>> fields;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        auto *edit = qobject_cast<QLineEdit *>(w);
        const bool spin = qobject_cast<QSpinBox *>(w) != nullptr;
        bool whole = false;
        if (edit && edit->text().size() <= 10)
            edit->text().toInt(&whole);
        if (edit
            && (!whole || edit->isReadOnly() || edit->echoMode() != QLineEdit::Normal
                || qobject_cast<QAbstractSpinBox *>(edit->parentWidget())
                || qobject_cast<QComboBox *>(edit->parentWidget())))
            continue;
        if ((edit || spin) && w->isVisible() && w->isEnabled() && w->window() == page->window())
            fields << w;
    }
    return fields;
}

// Where a typed number went in a record: the first word, half or byte that
// changed to it (else to one off it).  No place: at -1.
struct FieldPlace
{
    int at = -1;
    int width = 0;
    bool isSigned = true;
    int shift = 0; // the field holds the typed number plus this
};

FieldPlace placeOf(const QByteArray &before, const QByteArray &after, qint64 typed)
{
    FieldPlace found;
    if (after.size() != before.size())
        return found;
    for (const int d : {0, 1, -1})
        for (const int w : {4, 2, 1})
            for (int o = 0; found.at < 0 && o + w <= after.size(); o += w) {
                if (std::memcmp(after.constData() + o, before.constData() + o, size_t(w)) == 0)
                    continue;
                for (const bool s : {true, false})
                    if (found.at < 0 && numberAt(after, o, w, s) == typed + d)
                        found = {o, w, s, d};
            }
    return found;
}

} // namespace

class tst_ConfigWalk : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;
    std::unique_ptr<CZorvikMainWidget> m_main;
    QMap<QString, long> m_devices; // by catalogue name
    QList<Visit> m_visits;         // the first visit of each page class
    QStringList m_faults;

    CDeviceConfigWidget *config() const
    {
        return qobject_cast<CDeviceConfigWidget *>(CFuncWidgetManager::Instance()->getFuncWidget(Widget_DeviceConfig));
    }

    // Until nothing is on its way to or from a device and every request
    // of the window has its answer.
    static bool settle(CDeviceConfigWidget *window)
    {
        return QTest::qWaitFor(
            [window] {
                KestrinSim_WaitIdle(100);
                return window->pendingRequestCount() == 0;
            },
            kWaitMs);
    }

    // Apply pressed once, the notices recorded meanwhile: true when the save
    // came back with none but success; a save that never came back is a
    // fault of its own.
    static bool applyOnce(QAbstractButton *apply, CConfigPageBase *page, CDeviceConfigWidget *window,
                          const QString &step, QStringList &faults)
    {
        TestSeam::recordNotices(true);
        QTest::mouseClick(apply, Qt::LeftButton);
        if (!QTest::qWaitFor([page] { return !page->savePending(); }, kWaitMs) || !settle(window)) {
            faults << step + QStringLiteral(": Apply never came back");
            TestSeam::recordNotices(false);
            return false;
        }
        QCoreApplication::processEvents();
        const QStringList refused = refusals();
        TestSeam::recordNotices(false);
        return refused.isEmpty();
    }

    // "Device Config" on the home page, then the device's node or channel
    // in the window's device tree, until the panel's buttons are settled.
    bool bindInTree(long device, int channel)
    {
        m_main->onSelectedFuction(0);
        QAbstractButton *tile = ZorvikTest::homeButton(m_main->homeWidget(), QStringLiteral("Device Config"));
        if (!tile)
            return false;
        QTest::mouseClick(tile, Qt::LeftButton);
        CDeviceConfigWidget *window = config();
        if (m_main->currentPage() != window)
            return false;
        window->onReturnMainPanel();
        QStandardItem *item = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    item = CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeNormal, device);
                    return item != nullptr;
                },
                kWaitMs))
            return false;
        CDeviceTreeView *view = window->treeWidget()->deviceTree()->treeView();
        if (channel >= 0) {
            view->expand(item->index());
            item = CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal, device, channel);
            if (!item)
                return false;
        }
        view->scrollTo(item->index());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item->index()).center());
        // A camera's node binds its one channel.
        if (window->boundDevice() != device || (channel >= 0 && window->boundChannel() != channel))
            return false;
        return panelReady(window);
    }

    static bool panelReady(CDeviceConfigWidget *window)
    {
        CDeviceConfigPanel *panel = window->configPanel();
        return QTest::qWaitFor([panel] { return panel->isEnabled(); }, kWaitMs) && settle(window)
               && QTest::qWaitFor([panel] { return panel->isEnabled(); }, kWaitMs);
    }

    // The buttons the panel shows now: group, id and text.
    static QList<std::tuple<int, int, QString>> shownButtons(CDeviceConfigPanel *panel)
    {
        QList<std::tuple<int, int, QString>> out;
        for (int group : {CapabilityRules::GroupGeneral, CapabilityRules::GroupAlarm, CapabilityRules::GroupStorage,
                          CapabilityRules::GroupSystemTools})
            for (QAbstractButton *b : panel->group(group)->buttons()->buttons())
                if (b->isVisible() && b->isEnabled())
                    out << std::make_tuple(group, panel->group(group)->buttons()->id(b), buttonText(b));
        return out;
    }

    // Presses a button of the panel, once the panel has read what it reads
    // when it shows; what the button shows, or null.  `beforeClick` runs
    // just before the click.
    static QWidget *press(CDeviceConfigWidget *window, int group, int id, const std::function<void()> &beforeClick = {})
    {
        window->onReturnMainPanel();
        CDeviceConfigPanel *panel = window->configPanel();
        if (!panelReady(window))
            return nullptr;
        if (beforeClick)
            beforeClick();
        if (group == kById) {
            window->onFunctionSelected(id);
        } else {
            QAbstractButton *button = panel->group(group)->buttons()->button(id);
            if (!button || !button->isVisible() || !button->isEnabled())
                return nullptr;
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QWidget *top = window->stack()->currentWidget();
        return top != panel ? top : nullptr;
    }

    // One page as it was just shown: read, no notice, Apply changes nothing.
    // True when it was applied.
    bool checkPage(CDeviceConfigWidget *window, QWidget *top, CConfigPageBase *page, const QString &name, long device)
    {
        if (qobject_cast<CStandInPage *>(page)) {
            m_faults << name + QStringLiteral(": a stand-in, no page");
            return false;
        }
        if (!QTest::qWaitFor([page] { return !page->readPending(); }, kWaitMs) || !settle(window)) {
            m_faults << name + QStringLiteral(": its read never came back");
            return false;
        }
        QCoreApplication::processEvents();
        if (!page->canSave())
            m_faults << name + QStringLiteral(": did not read its record (type %1)").arg(page->configType());
        const QStringList onRead = TestSeam::recordedNotices();
        if (!onRead.isEmpty())
            m_faults << name + QStringLiteral(": notice on reading: ") + onRead.join(QStringLiteral(" | "));
        QAbstractButton *apply = applyOf(top);
        if (!apply || !apply->isEnabled() || !page->canSave())
            return false;
        // Bound to the whole recorder, the digital channel page shows its
        // "All" view, whose Apply gives every digital channel channel 0's
        // settings and remote devices: that is what it is for.
        // The device gets its own channels back after it, so the pages after
        // it read what the device had.
        const bool copiesToAll = qobject_cast<CDigitalChannelConfig *>(page) && window->boundChannel() < 0;
        QByteArray channels(page->configSize(), '\0');
        if (copiesToAll
            && KestrinSim_ReadConfigRecord(device, -1, page->configType(), channels.data(), int(channels.size())) != 1)
            m_faults << name + QStringLiteral(": the device's digital channels could not be read");
        const Holdings before = holdingsOf(device);
        TestSeam::recordNotices(true);
        QTest::mouseClick(apply, Qt::LeftButton);
        if (!QTest::qWaitFor([page] { return !page->savePending(); }, kWaitMs) || !settle(window))
            m_faults << name + QStringLiteral(": Apply never came back");
        QCoreApplication::processEvents();
        QStringList changed = changes(before, holdingsOf(device));
        if (copiesToAll) {
            qInfo("%s: Apply of the \"All\" view changed %s", qPrintable(name),
                  qPrintable(changed.value(0, QStringLiteral("nothing"))));
            KestrinSim_SeedConfigRecord(device, -1, page->configType(), channels.constData(), int(channels.size()));
            changed = changes(before, holdingsOf(device));
        }
        if (!changed.isEmpty())
            m_faults << name + QStringLiteral(": Apply without an edit changed ") + changed.join(QStringLiteral("; "));
        const QStringList onApply = refusals();
        if (!onApply.isEmpty())
            m_faults << name + QStringLiteral(": notice on Apply: ") + onApply.join(QStringLiteral(" | "));
        TestSeam::recordNotices(true);
        return true;
    }

    static QString listed(CConfigPageBase *page, bool applied)
    {
        return QString::fromLatin1(page->metaObject()->className())
               + (applied ? QString() : QStringLiteral(" (no Apply)"));
    }

    // Every button of the panel for one device, bound whole and by its first
    // channel; the pages reached are listed.
    void walkDevice(const Kind &kind, long device, QStringList &pressed)
    {
        CDeviceConfigWidget *window = config();
        int bound = -2;
        for (int channel : {-1, 0}) {
            if (channel == bound)
                continue; // the device's node bound it already
            if (channel >= 0 && !CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal, device, 0))
                continue; // a device without channels
            TestSeam::recordNotices(true);
            if (!bindInTree(device, channel)) {
                m_faults << QStringLiteral("%1: could not bind channel %2").arg(QLatin1String(kind.name)).arg(channel);
                continue;
            }
            channel = bound = window->boundChannel();
            const QStringList onBind = TestSeam::recordedNotices();
            if (!onBind.isEmpty())
                m_faults << QStringLiteral("%1 channel %2: notice on binding: %3")
                                .arg(QLatin1String(kind.name)).arg(channel).arg(onBind.join(QStringLiteral(" | ")));
            const QString where = channel < 0 ? QStringLiteral("device") : QStringLiteral("channel %1").arg(channel);
            // The smart-alarm container has no button: the window shows it
            // by its function id, and so does the walk.
            QList<std::tuple<int, int, QString>> buttons = shownButtons(window->configPanel());
            buttons << std::make_tuple(kById, int(CapabilityRules::Func_IntelligentAlarm),
                                       QStringLiteral("smart alarm, by its id"));
            for (const auto &[group, id, text] : std::as_const(buttons)) {
                const QString name = QStringLiteral("%1, %2, \"%3\"").arg(QLatin1String(kind.name), where, text);
                TestSeam::recordNotices(true);
                QWidget *top = press(window, group, id);
                if (!top) {
                    m_faults << name + QStringLiteral(": shows no page");
                    continue;
                }
                QStringList reached;
                if (QTabWidget *tabs = tabsOf(top)) {
                    for (int i = 0; i < tabs->count(); ++i) {
                        if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
                            continue;
                        tabs->setCurrentIndex(i);
                        CConfigPageBase *page = pageOfTab(tabs->widget(i));
                        const QString tabName = name + QStringLiteral(" tab \"%1\"").arg(tabs->tabText(i));
                        if (!page) {
                            m_faults << tabName + QStringLiteral(": no page in the tab");
                            continue;
                        }
                        reached << listed(page, checkPage(window, top, page, tabName, device));
                        note({device, channel, group, id, i, QString::fromLatin1(page->metaObject()->className())});
                    }
                    tabs->setCurrentIndex(0);
                } else if (auto *page = qobject_cast<CConfigPageBase *>(top)) {
                    reached << listed(page, checkPage(window, top, page, name, device));
                    note({device, channel, group, id, -1, QString::fromLatin1(page->metaObject()->className())});
                } else if (top->findChild<CConfigPageBase *>()) {
                    m_faults << name + QStringLiteral(": shows %1, no configuration page")
                                           .arg(QLatin1String(top->metaObject()->className()));
                } else {
                    // A page of its own kind (the AI box talks JSON by name).
                    reached << QString::fromLatin1(top->metaObject()->className()) + QStringLiteral(" (no record)");
                }
                pressed << QStringLiteral("%1 \"%2\" -> %3").arg(where, text, reached.join(QStringLiteral(", ")));
                window->onReturnMainPanel();
            }
        }
    }

    // Run alone, a test walks first to find the pages.
    void findPages()
    {
        if (!m_visits.isEmpty())
            return;
        for (const Kind &kind : kKinds) {
            QStringList pressed;
            walkDevice(kind, m_devices.value(QLatin1String(kind.name)), pressed);
        }
        m_faults.clear();
    }

    // The first visit of each page class; the digital channel page's
    // "All" view gives way to the page bound to a channel, which the
    // walk's Apply may press untouched.
    void note(const Visit &visit)
    {
        for (Visit &v : m_visits)
            if (v.pageClass == visit.pageClass) {
                if (v.pageClass == QLatin1String("CDigitalChannelConfig") && v.channel < 0 && visit.channel >= 0)
                    v = visit;
                return;
            }
        m_visits << visit;
    }

    // Shows the page of a visit again; the page, or null.
    CConfigPageBase *reach(const Visit &v, const std::function<void()> &beforeRead = {})
    {
        CDeviceConfigWidget *window = config();
        window->onReturnMainPanel();
        if (window->boundDevice() != v.device || window->boundChannel() != v.channel) {
            emit window->bindDeviceChannel(v.device, v.channel);
            if (!panelReady(window))
                return nullptr;
        }
        // A container shows its first tab, which reads as it shows; the
        // tab of the visit reads when it is chosen.
        QWidget *shown = window->pageOf(v.id);
        if (QTabWidget *tabs = shown ? tabsOf(shown) : nullptr; tabs && v.tab >= 0)
            tabs->setCurrentIndex(0);
        QWidget *top = press(window, v.group, v.id, [&] {
            if (beforeRead && v.tab <= 0)
                beforeRead();
        });
        if (!top)
            return nullptr;
        if (v.tab < 0) {
            auto *page = qobject_cast<CConfigPageBase *>(top);
            return page && v.pageClass == QLatin1String(page->metaObject()->className()) ? page : nullptr;
        }
        QTabWidget *tabs = tabsOf(top);
        if (!tabs || v.tab >= tabs->count())
            return nullptr;
        if (v.tab > 0) {
            settle(window);
            if (beforeRead)
                beforeRead();
        }
        tabs->setCurrentIndex(v.tab);
        CConfigPageBase *page = pageOfTab(tabs->widget(v.tab));
        return page && v.pageClass == QLatin1String(page->metaObject()->className()) ? page : nullptr;
    }

    // Shows the page of a visit again and waits for its read; a fault when
    // it does not come back.
    CConfigPageBase *reachRead(const Visit &v, QStringList &faults)
    {
        CConfigPageBase *page = reach(v);
        if (!page || !QTest::qWaitFor([page] { return !page->readPending(); }, kWaitMs)) {
            faults << v.pageClass + QStringLiteral(": not reached again");
            return nullptr;
        }
        settle(config());
        return page;
    }

    // The record the device holds for the page, or nothing for a type it
    // does not keep as a record.
    static QByteArray heldRecord(const Visit &v, CConfigPageBase *page, int channel)
    {
        const int type = page->configType();
        const int size = page->configSize();
        QByteArray record(size, '\0');
        if (size <= 0 || KestrinSim_ConfigRecordSize(type) != size
            || KestrinSim_ReadConfigRecord(v.device, channel, type, record.data(), size) != 1)
            return QByteArray();
        return record;
    }

    // Clicks a button of a page (or double-clicks a row); when that opens a
    // dialog, presses the dialog's OK untouched once the dialog has read
    // what it reads.  With `inner` set, the dialog's own dialog button of
    // that index is pressed first and what it opens accepted the same way;
    // a button that opened nothing was an edit, so the dialog is then
    // cancelled (nothing opened once the press had every effect it has, see
    // PressEnded; with `dialogExpected` a dialog must open, and is waited
    // for up to the guard).  The dialog's class, or empty when nothing opened; its
    // dialog buttons are counted into `innerCount`, the dialogs it opened
    // go to `met` as "outer -> inner".
    QString acceptWhatOpens(const std::function<void()> &trigger, const QString &name, QStringList &faults,
                            QStringList &met, int inner = -1, int *innerCount = nullptr,
                            bool dialogExpected = false)
    {
        CDeviceConfigWidget *window = config();
        const QSet<QWidget *> before = ZorvikTest::shownWindows();
        QString dialogClass;
        bool done = false;
        PressEnded pressEnded(window);
        QElapsedTimer clock;
        clock.start();
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QDialog *dialog = newDialog(before);
            if (!dialog) {
                // A dialog that must open is waited for up to the guard (its
                // absence is the caller's fault to tell).
                if (dialogExpected ? clock.elapsed() > kWaitMs : pressEnded()) {
                    done = true;
                    timer.stop();
                }
                return;
            }
            dialogClass = QString::fromLatin1(dialog->metaObject()->className());
            const auto okOf = [dialog]() -> QAbstractButton * {
                for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
                    if (b->isVisible() && b->isEnabled()
                        && QStringList{QStringLiteral("OK"), QStringLiteral("Ok"), QStringLiteral("Save"),
                                       QStringLiteral("Confirm")}
                               .contains(buttonText(b)))
                        return b;
                return nullptr;
            };
            // Until what it asked the device for has come back: the library
            // may be idle while its answer still waits in the event queue,
            // so also until the dialog offers its OK (a dialog that never
            // does is a fault below).
            if ((!dialog->isEnabled() || window->pendingRequestCount() > 0 || KestrinSim_WaitIdle(0) != 1
                 || !okOf())
                && clock.elapsed() < kWaitMs)
                return;
            timer.stop();
            bool edited = false;
            const QList<QAbstractButton *> buttons = dialogButtons(dialog);
            if (innerCount)
                *innerCount = int(buttons.size());
            if (inner >= 0 && inner < buttons.size()) {
                QAbstractButton *b = buttons.at(inner);
                QStringList deeper;
                const QString innerName = name + QStringLiteral(", %1 \"%2\"").arg(dialogClass, buttonText(b));
                const QString nested =
                    acceptWhatOpens([b] { QTest::mouseClick(b, Qt::LeftButton); }, innerName, faults, deeper);
                const QString pair = dialogClass + QStringLiteral(" -> ") + nested;
                if (!nested.isEmpty() && !met.contains(pair))
                    met << pair;
                edited = nested.isEmpty();
            }
            if (edited && dialog->isVisible()) {
                dialog->reject();
                done = true;
                return;
            }
            QAbstractButton *ok = okOf();
            if (!ok) {
                faults << name + QStringLiteral(": %1 shows no OK").arg(dialogClass);
            } else {
                TestSeam::recordNotices(true);
                QTest::mouseClick(ok, Qt::LeftButton);
                const QStringList refused = refusals();
                if (!refused.isEmpty() || dialog->isVisible())
                    faults << name + QStringLiteral(": untouched OK of %1 refused: %2")
                                         .arg(dialogClass, refused.join(QStringLiteral(" | ")));
            }
            if (dialog->isVisible())
                dialog->reject();
            done = true;
        });
        timer.start();
        trigger();
        pressEnded.returned();
        if (!QTest::qWaitFor([&done] { return done; }, 2 * kWaitMs))
            faults << name + QStringLiteral(": %1 never ended").arg(dialogClass);
        timer.stop();
        return dialogClass;
    }

    // Records that open the dialogs a page offers only for some of what the
    // device holds: the video analysis page opens the rule dialog of the
    // algorithm the record names, when the channel runs it and the analysis
    // is on (the dome's masks when the device tracks with a dome).  The rest
    // of the record is the row's.
    static QList<QPair<QString, QByteArray>> dialogRecords(const QString &pageClass, const QByteArray &base,
                                                          int channel, const QString &what)
    {
        QList<QPair<QString, QByteArray>> out;
        // The motion page's grid dialogs open on a grid the record hands
        // them: 18 rows of 22 columns, cells a5a5a5a5, with the humanoid
        // switch off (the cell grid) and on (the humanoid grid).
        using Motion = tagKestrin_MotionDetectConfig;
        if (pageClass == QLatin1String("CVDMotionDetect") && base.size() == int(sizeof(Motion)) && channel >= 0
            && channel < kKestrinHumanDetectEntries) {
            for (const bool humanoid : {false, true}) {
                QByteArray r = base;
                auto *m = reinterpret_cast<Motion *>(r.data());
                m->bPeaInHumanPed = false;
                m->stMotionDetectFun.iGridRow = 18;
                m->stMotionDetectFun.iGridColumn = 22;
                m->pMotionConfigs.bShowLevelRegion = true;
                m->pMotionConfigs.stMonionConfig.bEnable = true;
                for (uint32_t &row : m->pMotionConfigs.stMonionConfig.mRegion)
                    row = 0xa5a5a5a5u;
                m->pHumanDetectCfgs.vHumanDectionCfg[channel].bEnable = humanoid;
                out.append({QStringLiteral("%1, a grid of 18 x 22, humanoid %2")
                                .arg(what, humanoid ? QStringLiteral("on") : QStringLiteral("off")),
                            r});
            }
            return out;
        }
        using Record = tagKestrin_VideoAnalyseConfig;
        if (pageClass != QLatin1String("CVideoAnalyseConfig") || base.size() != int(sizeof(Record)) || channel < 0
            || channel >= kKestrinAnalysisChannels)
            return out;
        const struct {
            const char *name;
            int32_t module;
            size_t offered;
        } algorithms[] = {
            {"perimeter", Kestrin_MODULE_TYPE_PEA, offsetof(Record, stAnalyseAbility.uIntelPEA)},
            {"object", Kestrin_MODULE_TYPE_OSC, offsetof(Record, stAnalyseAbility.uIntelOSC)},
            {"diagnosis", Kestrin_MODULE_TYPE_AVD, offsetof(Record, stAnalyseAbility.uIntelAVD)},
            // A dome's tracking: offered by the device's function record.
            {"dome tracking", Kestrin_MODULE_TYPE_BCT, offsetof(Record, stAnalyseAbility.uIntelBCT)},
        };
        for (const auto &a : algorithms) {
            QByteArray r = base;
            r[int(offsetof(Record, stAnalyseConfig.bEnable))] = 1;
            std::memcpy(r.data() + offsetof(Record, stAnalyseConfig.moduleType), &a.module, sizeof a.module);
            r[int(a.offered) + channel] = 1;
            out.append({QStringLiteral("%1, analysis %2 on").arg(what, QLatin1String(a.name)), r});
        }
        return out;
    }

    // The buttons of a page that may open a dialog: every plain button but
    // those that act at once (save, leave, reset, remove, search, copy...).
    static QList<QAbstractButton *> dialogButtons(QWidget *top)
    {
        static const QStringList acting = {
            QStringLiteral("Apply"),   QStringLiteral("OK"),      QStringLiteral("Cancel"),
            QStringLiteral("Refresh"), QStringLiteral("Default"), QStringLiteral("Delete"),
            QStringLiteral("Add"),     QStringLiteral("Copy"),    QStringLiteral("Search"),
            QStringLiteral("Clear"),   QStringLiteral("Format"),  QStringLiteral("Reboot"),
            QStringLiteral("Upgrade"), QStringLiteral("Import"),  QStringLiteral("Export"),
            QStringLiteral("Test"),    QStringLiteral("Restore"), QStringLiteral("Browse"),
            QStringLiteral("Modify"),  QStringLiteral("Recover"), QStringLiteral("Partition"),
            QStringLiteral("Disk"),    QStringLiteral("Send"),
        };
        QList<QAbstractButton *> out;
        for (QAbstractButton *b : top->findChildren<QAbstractButton *>()) {
            if (!b->isVisible() || !b->isEnabled() || b->isCheckable() || b->window() != top->window())
                continue;
            const QString text = buttonText(b);
            bool acts = false;
            for (const QString &word : acting)
                acts = acts || text.contains(word, Qt::CaseInsensitive);
            if (!acts)
                out << b;
        }
        return out;
    }

    // Shows the page of a visit, opens the dialog of its trigger `i` (and
    // the inner one, see acceptWhatOpens), accepts untouched and Applies
    // the page: the device must hold what it held.  False when the page
    // or the trigger is gone.
    bool tryDialog(const Visit &v, int i, int inner, int *innerCount, const QString &variant, QStringList &faults,
                   QStringList &met)
    {
        CDeviceConfigWidget *window = config();
        CConfigPageBase *page = reach(v);
        if (!page || !QTest::qWaitFor([page] { return !page->readPending(); }, kWaitMs) || !settle(window))
            return false;
        QWidget *top = window->stack()->currentWidget();
        const QList<QPair<QString, std::function<void()>>> shown = dialogTriggers(top);
        if (i >= shown.size())
            return false;
        const QString name = QStringLiteral("%1 %2 with the record %3").arg(v.pageClass, shown.at(i).first, variant);
        const Holdings before = holdingsOf(v.device);
        const QString dialog = acceptWhatOpens(shown.at(i).second, name, faults, met, inner, innerCount);
        settle(window);
        if (dialog.isEmpty())
            return true;
        const QString pair = QStringLiteral("%1 -> %2").arg(v.pageClass, dialog);
        if (!met.contains(pair))
            met << pair;
        QAbstractButton *apply = applyOf(window->stack()->currentWidget());
        if (apply && apply->isEnabled() && page->canSave()) {
            TestSeam::recordNotices(true);
            QTest::mouseClick(apply, Qt::LeftButton);
            if (!QTest::qWaitFor([page] { return !page->savePending(); }, kWaitMs) || !settle(window))
                faults << name + QStringLiteral(": Apply after %1 never came back").arg(dialog);
            const QStringList refused = refusals();
            if (!refused.isEmpty())
                faults << name + QStringLiteral(": Apply after %1 refused: %2")
                                     .arg(dialog, refused.join(QStringLiteral(" | ")));
            TestSeam::recordNotices(false);
        }
        const QStringList changed = changes(before, holdingsOf(v.device));
        if (!changed.isEmpty())
            faults << name + QStringLiteral(": untouched %1 changed ").arg(dialog) + changed.join(QStringLiteral("; "));
        return true;
    }

    // Runs `step` on the page of each visit with each of its records: as
    // the catalogue has it, then, where the device keeps the record, with
    // every word -1 (every flag set shows what follows an enable box).
    // With `dialogs`, the records that open a page's dialogs follow each.
    // The device gets its own record back after.
    void forEachRecord(QStringList &faults, bool dialogs,
                       const std::function<void(const Visit &, const QString &)> &step)
    {
        CDeviceConfigWidget *window = config();
        for (int at = 0; at < m_visits.size(); ++at) {
            const Visit &v = m_visits.at(at);
            if (!inSample(at, v.pageClass))
                continue;
            CConfigPageBase *page = reachRead(v, faults);
            if (!page)
                continue;
            const int channel = window->boundChannel();
            if (qobject_cast<CDigitalChannelConfig *>(page) && channel < 0)
                continue;
            const int type = page->configType();
            const QByteArray factory = heldRecord(v, page, channel);
            const QString asIs = QStringLiteral("as the catalogue has it");
            const QString minus = QStringLiteral("every word -1");
            QList<QPair<QString, QByteArray>> variants{{asIs, QByteArray()}};
            if (!factory.isEmpty()) {
                const QByteArray minusOne(factory.size(), char(0xFF));
                if (dialogs)
                    variants += dialogRecords(v.pageClass, factory, channel, asIs);
                variants.append({minus, minusOne});
                if (dialogs)
                    variants += dialogRecords(v.pageClass, minusOne, channel, minus);
            }
            const auto seed = [&](const QByteArray &bytes) {
                return KestrinSim_SeedConfigRecord(v.device, channel, type, bytes.constData(), int(bytes.size())) == 1;
            };
            for (const auto &[variant, bytes] : std::as_const(variants)) {
                if (!bytes.isEmpty() && !seed(bytes)) {
                    faults << v.pageClass + QStringLiteral(": the device did not take the record ") + variant;
                    break;
                }
                step(v, variant);
            }
            if (!factory.isEmpty() && !seed(factory))
                faults << v.pageClass + QStringLiteral(": the device did not take its own record back");
        }
    }

    // Labels of a page that tell a failure (a test's status line).
    static int failuresShown(QWidget *top)
    {
        int n = 0;
        for (QLabel *label : top->findChildren<QLabel *>())
            n += label->isVisible() && label->text().contains(QLatin1String("fail"), Qt::CaseInsensitive);
        return n;
    }

    // What may open a dialog on a page: its dialog buttons, and a
    // double-click on the first row of each list it shows.
    static QList<QPair<QString, std::function<void()>>> dialogTriggers(QWidget *top)
    {
        QList<QPair<QString, std::function<void()>>> out;
        for (QAbstractButton *b : dialogButtons(top))
            out.append({QStringLiteral("\"%1\"").arg(buttonText(b)), [b] { QTest::mouseClick(b, Qt::LeftButton); }});
        for (QAbstractItemView *view : top->findChildren<QAbstractItemView *>()) {
            if (!view->isVisible() || !view->isEnabled() || !view->model() || view->model()->rowCount() == 0)
                continue;
            const QModelIndex first = view->model()->index(0, 0);
            out.append({QStringLiteral("row 1 of %1").arg(view->objectName()), [view, first] {
                            const QPoint at = view->visualRect(first).center();
                            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
                        }});
        }
        return out;
    }

    // The AI box page of a device, through its button on the panel (not
    // waited for), or null.
    CAIBox *pressAIBox(long device)
    {
        CDeviceConfigWidget *window = config();
        window->onReturnMainPanel();
        if ((window->boundDevice() != device || window->boundChannel() != -1) && !bindInTree(device, -1))
            return nullptr;
        if (!panelReady(window))
            return nullptr;
        QAbstractButton *button = aiBoxButton(window);
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        return qobject_cast<CAIBox *>(window->stack()->currentWidget());
    }

    // The AI box button of the panel shown now, or null.
    static QAbstractButton *aiBoxButton(CDeviceConfigWidget *window)
    {
        for (const auto &[group, id, text] : shownButtons(window->configPanel()))
            if (id == CapabilityRules::Func_AIBox)
                return window->configPanel()->group(group)->buttons()->button(id);
        return nullptr;
    }

    // The same, once it has every channel's answer.
    CAIBox *showAIBox(long device)
    {
        CAIBox *page = pressAIBox(device);
        if (!page || !QTest::qWaitFor([page] { return KestrinSim_WaitIdle(100) == 1 && page->outstanding() == 0; },
                                      kWaitMs))
            return nullptr;
        return page;
    }

    // Writes what an AI box holds for one of its channels, by name.
    static bool writeAIBoxChannel(long device, int channel, const Json::Value &info)
    {
        Json::Value root(Json::objectValue);
        root["DevInfo"] = info;
        CJsonConfigChannel writer;
        const QByteArray name = "NetWork.AIBoxDeviceConnInfo.[" + QByteArray::number(channel) + ']';
        return writer.set(device, name, CJsonConfigChannel::write(root)) > 0 && KestrinSim_WaitIdle(kWaitMs) == 1;
    }

    // A channel in use, written as the page writes one.
    static bool seedAIBoxChannel(long device, int channel, int port, int remoteChannel, const char *protocol)
    {
        Json::Value info(Json::objectValue);
        info["Channel"] = remoteChannel;
        info["IPAddress"] = "10.0.0.20";
        info["PassWord"] = "walk";
        info["Protocol"] = protocol;
        info["UserName"] = "admin";
        info["Port"] = port;
        info["ConfName"] = "Walk Cam";
        info["SerialNo"] = "WALK0001";
        info["MacAddr"] = "00:12:aa:00:00:77";
        info["Enable"] = true;
        info["StreamType"] = "MAIN";
        info["DevType"] = "IPC";
        info["MainRtspUrl"] = "";
        info["SubRtspUrl"] = "";
        info["Interval"] = 10;
        return writeAIBoxChannel(device, channel, info);
    }

    static bool clearAIBoxChannel(long device, int channel)
    {
        Json::Value info(Json::objectValue);
        info["Enable"] = false;
        return writeAIBoxChannel(device, channel, info);
    }


    // Clicks `trigger`, then runs `inside` on the dialog it opens once that
    // is enabled (it may read first); false when no dialog opened.
    static bool inDialog(const std::function<void()> &trigger, const std::function<void(QDialog *)> &inside)
    {
        const QSet<QWidget *> before = ZorvikTest::shownWindows();
        bool met = false, done = false;
        QElapsedTimer clock;
        clock.start();
        QTimer timer;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QDialog *dialog = newDialog(before);
            if (!dialog || !dialog->isEnabled()) {
                if (clock.elapsed() > kWaitMs) {
                    done = true;
                    timer.stop();
                }
                return;
            }
            timer.stop();
            met = true;
            inside(dialog);
            if (dialog->isVisible())
                dialog->reject();
            done = true;
        });
        timer.start();
        trigger();
        (void)QTest::qWaitFor([&done] { return done; }, 2 * kWaitMs);
        timer.stop();
        return met;
    }

    // A configuration page of each visit saved with its answer late, then
    // read again (the page asks for that after a save it could not tell)
    // and saved with a value changed while the device turns saves down.
    // The late answer comes before the read's (a device answers in order).
    void latePageSaves(QStringList &faults)
    {
        CDeviceConfigWidget *window = config();
        QStringList told, unsent;
        QElapsedTimer clock;
        clock.start();
        for (int at = 0; at < m_visits.size(); ++at) {
            const Visit &v = m_visits.at(at);
            if (!inSample(at, v.pageClass))
                continue;
            CConfigPageBase *page = reachRead(v, faults);
            if (!page)
                continue;
            QAbstractButton *apply = applyOf(window->stack()->currentWidget());
            if (!apply || !apply->isEnabled() || !page->canSave()
                || (qobject_cast<CDigitalChannelConfig *>(page) && window->boundChannel() < 0))
                continue;
            const QString name = v.pageClass + QStringLiteral(", its save answered after the limit");
            const Holdings before = holdingsOf(v.device);
            CDeviceConfigWidget::setAnswerTimeoutMs(kLateLimitMs);
            KestrinSim_SetAnswerDelay("SetDeviceConfig", kLateDelayMs);
            TestSeam::recordNotices(true);
            QTest::mouseClick(apply, Qt::LeftButton);
            const bool sent = page->savePending();
            const bool ended = QTest::qWaitFor([page] { return !page->savePending(); }, kLateLimitMs + kWaitMs);
            KestrinSim_SetAnswerDelay("SetDeviceConfig", 0);
            const QStringList onFirst = TestSeam::recordedNotices();
            // The late answer comes and is let go.
            KestrinSim_WaitIdle(kWaitMs);
            settle(window);
            QCoreApplication::processEvents();
            const QStringList onLate = TestSeam::recordedNotices().mid(onFirst.size());
            if (!sent) {
                unsent << v.pageClass;
                CDeviceConfigWidget::setAnswerTimeoutMs(0);
                continue;
            }
            if (!ended)
                faults << name + QStringLiteral(": still saving after the limit");
            if (toldSuccess(onFirst)) {
                // Answered in time after all (a machine too busy to run the
                // timer first): nothing late to look at.
                qInfo("%s: answered within the limit on this run", qPrintable(name));
                CDeviceConfigWidget::setAnswerTimeoutMs(0);
                continue;
            }
            if (onFirst.isEmpty())
                faults << name + QStringLiteral(": nothing told at the limit");
            if (!onLate.isEmpty())
                faults << name + QStringLiteral(": its late answer was told: ") + onLate.join(QStringLiteral(" | "));
            // Read again and save again under the usual limit: the short one
            // was for the late answer only, and a busy machine may take
            // longer than it to read a large record.
            CDeviceConfigWidget::setAnswerTimeoutMs(0);
            page = reachRead(v, faults);
            apply = page ? applyOf(window->stack()->currentWidget()) : nullptr;
            if (!apply || !apply->isEnabled() || !page->canSave()) {
                faults << name + QStringLiteral(": cannot be saved again once read (%1)")
                                     .arg(!apply               ? QStringLiteral("no Apply")
                                          : !apply->isEnabled() ? QStringLiteral("Apply disabled")
                                                                : QStringLiteral("the page refuses to save"));
                continue;
            }
            const QString changed = changeOneValue(window->stack()->currentWidget());
            KestrinSim_RefuseWritesAfter("SetDeviceConfig", 0, kRefusal);
            TestSeam::recordNotices(true);
            QTest::mouseClick(apply, Qt::LeftButton);
            const bool sentAgain = page->savePending();
            (void)QTest::qWaitFor([page] { return !page->savePending(); }, kWaitMs);
            KestrinSim_WaitIdle(kWaitMs);
            settle(window);
            QCoreApplication::processEvents();
            KestrinSim_RefuseWritesAfter("SetDeviceConfig", 0, 0);
            const QStringList onSecond = TestSeam::recordedNotices();
            const QString then = name + QStringLiteral(", then saved with %1 changed and refused")
                                            .arg(changed.isEmpty() ? QStringLiteral("nothing") : changed);
            if (!sentAgain) {
                // The form itself turned the changed value down.
                unsent << v.pageClass + QStringLiteral(" (second)");
            } else if (toldSuccess(onSecond)) {
                faults << then + QStringLiteral(": told ") + onSecond.join(QStringLiteral(" | "));
            } else if (!onSecond.join(QLatin1Char('\n')).contains(CGlobalLogic::parseError(kRefusal))) {
                faults << then + QStringLiteral(": not told its refusal: ") + onSecond.join(QStringLiteral(" | "));
            } else {
                told << v.pageClass;
            }
            const QStringList moved = changes(before, holdingsOf(v.device));
            if (!moved.isEmpty())
                faults << then + QStringLiteral(": the device holds what it was not told to: ")
                              + moved.join(QStringLiteral("; "));
            TestSeam::recordNotices(false);
        }
        qInfo("late answers: %lld ms for %d pages told their own refusal (%s); not sent: %s",
              qint64(clock.elapsed()), int(told.size()), qPrintable(told.join(QStringLiteral(", "))),
              qPrintable(unsent.join(QStringLiteral(", "))));
        if (told.isEmpty())
            faults << QStringLiteral("no page was told its refusal after a late answer");
    }

    // A writer whose saves need no read between them (the lighting panels,
    // the plate pages): `write(step)` makes save 0 (what the form shows) or
    // 1 (a value changed) and gives the record it sent, empty when it sent
    // nothing; `held` reads what the device holds of it then.
    struct LateWriter {
        QString name;
        const char *tag = "SetDeviceConfig"; // its answers' tag
        QString refusal;                     // how a refusal is told
        std::function<QByteArray(int)> write;
        std::function<QByteArray()> held;
        QList<ZorvikTest::ByteRange> moving; // bytes that move by themselves
    };

    // What `sent` gives once it gives something: a write pressed while an
    // older one of its record is still owed an answer goes once that answer
    // is in.
    static QByteArray goesOut(const std::function<QByteArray()> &sent)
    {
        QByteArray out;
        (void)QTest::qWaitFor([&] { return !(out = sent()).isEmpty(); }, 2 * kLateDelayMs + kWaitMs);
        return out;
    }

    // What the device does with the second save.
    enum class Then {
        Refused,     // answers it in time with a refusal
        SlowRefused, // refuses it, as late as the first (past its limit too)
        Dropped,     // its connection goes before it answers
    };

    // The first save answered after the limit and told as failed; the
    // second pressed at once, while that late answer is still to come (it
    // goes once that answer is in), and refused by the device: it is told
    // its refusal, never the first save's success, and the device holds the
    // first save's record.  Slow: the second's answer late as well, it is
    // never told success.  Dropped: the device's connection goes before the
    // second's answer (nothing can be read back): never told success.
    static void lateWrites(const LateWriter &w, QStringList &faults, Then then = Then::Refused,
                           const QByteArray &address = {}, int port = 0)
    {
        CDeviceConfigWidget::setAnswerTimeoutMs(kLateLimitMs);
        KestrinSim_SetAnswerDelay(w.tag, kLateDelayMs);
        KestrinSim_RefuseWritesAfter(w.tag, 1, kRefusal);
        const auto restore = [&w] {
            KestrinSim_SetAnswerDelay(w.tag, 0);
            KestrinSim_RefuseWritesAfter(w.tag, 0, 0);
            KestrinSim_WaitIdle(kWaitMs);
            QCoreApplication::processEvents();
            CDeviceConfigWidget::setAnswerTimeoutMs(0);
            TestSeam::recordNotices(false);
        };
        TestSeam::recordNotices(true);
        const QByteArray first = w.write(0);
        if (first.isEmpty()) {
            faults << w.name + QStringLiteral(": the first save sent nothing");
            restore();
            return;
        }
        (void)QTest::qWaitFor([] { return !TestSeam::recordedNotices().isEmpty(); }, kLateLimitMs + kWaitMs);
        KestrinSim_SetAnswerDelay(w.tag, 0);
        const QStringList onFirst = TestSeam::recordedNotices();
        if (onFirst.isEmpty()) {
            faults << w.name + QStringLiteral(": nothing told of the first save at the limit");
            restore();
            return;
        }
        if (toldSuccess(onFirst)) {
            qInfo("%s: answered within the limit on this run", qPrintable(w.name));
            restore();
            return;
        }
        // The second under the usual limit: its answer and the first's late
        // one both come within it, also on a busy machine, so what it is
        // told is what they say, not its own time running out.  A slow
        // device answers it late under the short limit.
        if (then == Then::Refused)
            CDeviceConfigWidget::setAnswerTimeoutMs(0);
        else
            KestrinSim_SetAnswerDelay(w.tag, kLateDelayMs);
        KestrinSimEntryFates fates{};
        KestrinSim_GetEntryFates(w.tag, &fates);
        const int lateBefore = fates.late;
        TestSeam::recordNotices(true);
        const QByteArray second = w.write(1);
        if (second.isEmpty())
            faults << w.name + QStringLiteral(": the second save sent nothing");
        if (then == Then::Dropped) {
            // The first's late answer is in and the second went out: the
            // connection goes before the second's answer.
            (void)QTest::qWaitFor(
                [&w, lateBefore] {
                    KestrinSimEntryFates now{};
                    KestrinSim_GetEntryFates(w.tag, &now);
                    return now.late > lateBefore;
                },
                kLateDelayMs + kWaitMs);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            KestrinSim_CutConnection(address.constData(), port);
            KestrinSim_SetAnswerDelay(w.tag, 0);
        }
        (void)QTest::qWaitFor([] { return !TestSeam::recordedNotices().isEmpty(); },
                              then == Then::Refused ? kLateDelayMs + kWaitMs : CAnswerWait::timeoutMs() + kWaitMs);
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        const QStringList onSecond = TestSeam::recordedNotices();
        if (then != Then::Refused) {
            if (!second.isEmpty() && toldSuccess(onSecond))
                faults << w.name + (then == Then::Dropped ? QStringLiteral(": its device dropped, ")
                                                          : QStringLiteral(": on a slow device, "))
                              + QStringLiteral("the refused second save was told ") + onSecond.join(QStringLiteral(" | "));
            if (!second.isEmpty() && onSecond.isEmpty())
                faults << w.name + QStringLiteral(": nothing told of the second save");
            if (then == Then::Dropped) {
                // Until the device is logged in again.
                QSignalSpy status(CGlobalLogic::Instance(), &CGlobalLogic::updateDeviceStatus);
                KestrinSim_RestoreConnection(address.constData(), port);
                (void)QTest::qWaitFor(
                    [&status] {
                        return std::any_of(status.cbegin(), status.cend(),
                                           [](const QList<QVariant> &a) { return a.at(1).toInt() == 1; });
                    },
                    kWaitMs);
                KestrinSim_WaitIdle(kWaitMs);
                QCoreApplication::processEvents();
            }
            restore();
            qInfo("%s: told %s, then %s", qPrintable(w.name), qPrintable(onFirst.join(QStringLiteral(" | "))),
                  qPrintable(onSecond.join(QStringLiteral(" | "))));
            return;
        }
        if (!second.isEmpty()) {
            if (toldSuccess(onSecond))
                faults << w.name + QStringLiteral(": the refused second save was told ")
                              + onSecond.join(QStringLiteral(" | "));
            else if (!onSecond.join(QLatin1Char('\n')).contains(w.refusal))
                faults << w.name + QStringLiteral(": the second save not told its refusal (%1): %2")
                                       .arg(w.refusal, onSecond.join(QStringLiteral(" | ")));
        }
        // The record as sent, as far as the library keeps what was sent.
        const QString held = w.held ? changedBetween(first, w.held().left(first.size()), w.moving) : QString();
        if (!held.isEmpty())
            faults << w.name + QStringLiteral(": the device does not hold the first save's record: ") + held;
        restore();
        qInfo("%s: told %s, then %s", qPrintable(w.name), qPrintable(onFirst.join(QStringLiteral(" | "))),
              qPrintable(onSecond.join(QStringLiteral(" | "))));
    }

    // Until the lighting view has nothing on its way and shows no loading
    // picture.
    static bool lightingQuiet(CBallastSetWidget *view)
    {
        return QTest::qWaitFor(
            [view] {
                KestrinSim_WaitIdle(100);
                return view->requestsInFlight().isEmpty() && !view->_widgetFront->isVisible();
            },
            kWaitMs);
    }

    // The lighting page shown for the controller until it has read; what
    // the controller held before goes to `factory` (to be put back).
    static bool openLighting(CBallastConfigWidget &page, long device, QByteArray *factory, QStringList &faults)
    {
        *factory = QByteArray(int(sizeof(Kestrin_EBM_CfgAll)), '\0');
        if (KestrinSim_ReadConfigRecord(device, -1, DeviceConfig_EBM_BALLAST, factory->data(), int(factory->size()))
            != 1) {
            faults << QStringLiteral("the lighting record could not be read");
            return false;
        }
        page.resize(1100, 720);
        page.show();
        page.onBindDeviceChannel(device, -1);
        CBallastSetWidget *view = page.m_ballastSetWidget;
        if (!QTest::qWaitFor([view] { return !view->ui.label_Version->text().isEmpty(); }, kWaitMs)
            || !lightingQuiet(view)) {
            faults << QStringLiteral("the lighting page did not read");
            return false;
        }
        return true;
    }

    // Puts back the records of one kind (0 by type, 1 by function) a device
    // holds differently from `start`: as held then, or its factory record.
    static void putBack(long device, int kind, const Holdings &start)
    {
        const Holdings end = holdingsOf(device);
        for (auto it = end.cbegin(); it != end.cend(); ++it) {
            if (std::get<0>(it.key()) != kind || start.value(it.key()) == it.value())
                continue;
            // Held, then the factory record: back to what it held before.
            const bool had = start.contains(it.key());
            const QByteArray entry = had ? start.value(it.key()) : it.value();
            const QByteArray was = had ? entry.left(entry.size() / 2) : entry.mid(entry.size() / 2);
            if (kind == 1)
                KestrinSim_SeedFunctionRecord(device, std::get<1>(it.key()), std::get<2>(it.key()), was.constData(),
                                              int(was.size()));
            else
                KestrinSim_SeedConfigRecord(device, std::get<1>(it.key()), std::get<2>(it.key()), was.constData(),
                                            int(was.size()));
        }
    }

    // A channel panel of the lighting page (gear B, then OFF) and the light
    // control dialog of the same channel (Save as shown, then with a value
    // changed).
    // Where a device is reached, for cutting its connection.
    static std::pair<QByteArray, int> addressOf(long device)
    {
        Kestrin_DeviceInfo info{};
        if (CGlobalLogic::Instance()->getDeviceInfo(device, &info) <= 0)
            return {};
        return {QByteArray(info.IP), int(info.port)};
    }

    void lateLightingWrites(QStringList &faults, Then then = Then::Refused)
    {
        const long device = m_devices.value(QStringLiteral("Lighting Controller"));
        QByteArray factory;
        CBallastConfigWidget page;
        if (!openLighting(page, device, &factory, faults))
            return;
        CBallastSetWidget *view = page.m_ballastSetWidget;
        const auto quiet = [view] { return lightingQuiet(view); };
        CBallastChannelSetWidget *channel = view->m_channelSet[0];
        const auto written = [device](const QPair<QString, QByteArray> &before) {
            const auto now = lastWrite(device);
            return now != before && now.first == QLatin1String("SetDeviceConfig") ? now.second : QByteArray();
        };
        const QList<ZorvikTest::ByteRange> clock = movesByItself(DeviceConfig_EBM_BALLAST);
        const QString refusal = QStringLiteral("nRet=%1").arg(kRefusal);
        lateWrites({QStringLiteral("lighting channel 1, gear B then OFF"), "SetDeviceConfig", refusal,
                    [&](int step) {
                        QAbstractButton *button = step == 0 ? channel->ui.btnB : channel->ui.btnOpen;
                        if (!quiet() || !button->isEnabled())
                            return QByteArray();
                        const auto before = lastWrite(device);
                        QTest::mouseClick(button, Qt::LeftButton);
                        return goesOut([&] { return written(before); });
                    },
                    // The controller keeps words of its own in what it is
                    // sent: what it holds is not compared byte for byte.
                    {}, clock},
                   faults, then, addressOf(device).first, addressOf(device).second);
        quiet();
        lateWrites({QStringLiteral("light control dialog of channel 1, Save as shown, then changed"),
                    "SetDeviceConfig", refusal,
                    [&](int step) {
                        if (!quiet())
                            return QByteArray();
                        const auto before = lastWrite(device);
                        bool saved = false;
                        inDialog([channel] { QTest::mouseClick(channel->ui.btnSet, Qt::LeftButton); },
                                 [&](QDialog *dialog) {
                                     if (step == 1)
                                         changeOneValue(dialog);
                                     for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
                                         if (!saved && b->isVisible() && b->isEnabled()
                                             && buttonText(b) == QLatin1String("Save")) {
                                             saved = true;
                                             QTest::mouseClick(b, Qt::LeftButton);
                                         }
                                 });
                        QCoreApplication::processEvents();
                        return saved ? goesOut([&] { return written(before); }) : QByteArray();
                    },
                    {}, clock},
                   faults, then, addressOf(device).first, addressOf(device).second);
        quiet();
        KestrinSim_SeedConfigRecord(device, -1, DeviceConfig_EBM_BALLAST, factory.constData(), int(factory.size()));
        page.hide();
    }

    // The waits a page keeps of its own: the camera page's debug text, sent
    // by Send on a camera's channel, told only when it fails; the AI box
    // page's writes.
    void latePageOwnWrites(QStringList &faults)
    {
        CDeviceConfigWidget *window = config();
        std::optional<Visit> camera;
        for (Visit v : std::as_const(m_visits))
            if (v.pageClass == QLatin1String("CCameraParamConfig")) {
                v.device = m_devices.value(QStringLiteral("Walk Camera"));
                v.channel = 0;
                camera = v;
            }
        if (!camera) {
            faults << QStringLiteral("no camera page met");
            return;
        }
        // The style sheet renames the page's buttons: they are taken from
        // its form.
        auto *page = qobject_cast<CCameraParamConfig *>(reachRead(*camera, faults));
        QLineEdit *text = page ? page->form()->lineEditDebugInfo : nullptr;
        QAbstractButton *send = page ? page->form()->btnSend : nullptr;
        if (!text || !send || !send->isVisible()) {
            faults << QStringLiteral("the camera page shows no debug text on the camera's channel");
            return;
        }
        const long device = camera->device;
        lateWrites({QStringLiteral("camera page debug text, sent twice"), "SetDeviceConfig",
                    CGlobalLogic::parseError(kRefusal),
                    [&](int step) {
                        if (!QTest::qWaitFor([send] { return send->isEnabled(); }, kWaitMs))
                            return QByteArray();
                        text->setText(step == 0 ? QStringLiteral("walk first") : QStringLiteral("walk second"));
                        const auto before = lastWrite(device);
                        QTest::mouseClick(send, Qt::LeftButton);
                        return goesOut([&] {
                            const auto now = lastWrite(device);
                            return now != before ? now.second : QByteArray();
                        });
                    },
                    // The device keeps no debug text: nothing to compare.
                    {}, {}},
                   faults);
        window->onReturnMainPanel();

        // The AI box page's writes: Delete of a channel in use, then
        // EditDevice of it with a value changed.  The box's answers name
        // the request they answer; a failure is told, a success read back.
        const long box = m_devices.value(QStringLiteral("Walk Recorder"));
        CAIBox *aiBox = seedAIBoxChannel(box, 0, 34567, 0, "KORVA") ? showAIBox(box) : nullptr;
        if (!aiBox) {
            faults << QStringLiteral("the AI box page not reached");
            return;
        }
        const auto boxIdle = [aiBox] {
            return QTest::qWaitFor([aiBox] { return KestrinSim_WaitIdle(100) == 1 && aiBox->outstanding() == 0; },
                                   kWaitMs);
        };
        lateWrites({QStringLiteral("AI box Delete, then EditDevice changed"), "SetDeviceConfig",
                    CGlobalLogic::parseError(kRefusal),
                    [&](int step) {
                        // The second goes while the first's late answer is
                        // still to come: the box's own requests are in, the
                        // device's queue is not waited for.
                        if (step == 0 ? !boxIdle()
                                      : !QTest::qWaitFor([aiBox] { return aiBox->outstanding() == 0; }, kWaitMs))
                            return QByteArray();
                        aiBox->destTable()->setCurrentCell(0, 1);
                        const auto before = lastWrite(box);
                        if (step == 0) {
                            QTest::mouseClick(aiBox->deleteButton(), Qt::LeftButton);
                        } else {
                            inDialog([aiBox] { QTest::mouseClick(aiBox->editButton(), Qt::LeftButton); },
                                     [](QDialog *dialog) {
                                         changeOneValue(dialog);
                                         for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
                                             if (b->isVisible() && b->isEnabled() && buttonText(b) == QLatin1String("OK")) {
                                                 QTest::mouseClick(b, Qt::LeftButton);
                                                 break;
                                             }
                                     });
                        }
                        return goesOut([&] {
                            const auto now = lastWrite(box);
                            return now != before ? now.first.toLatin1() : QByteArray();
                        });
                    },
                    {}, {}},
                   faults);
        boxIdle();
        clearAIBoxChannel(box, 0);
        window->onReturnMainPanel();
    }

    // The plate pages and the plate area dialog of the plate camera's
    // channel, each saved through the function channel.
    void latePlateWrites(QStringList &faults, Then then = Then::Refused)
    {
        const long device = m_devices.value(QStringLiteral("Gate Plate Camera"));
        constexpr int kRoom = 1 << 16;
        // The record of the last write by function, and where it went.
        struct Written {
            int channel = 0;
            int type = 0;
            QByteArray record;
        };
        const auto lastFunctionWrite = [device] {
            Written w;
            int write = 0, subType = 0, length = 0;
            char text[256] = {};
            QByteArray data(kRoom, '\0');
            if (KestrinSim_LastFunctionRequest(device, &write, &w.channel, &w.type, &subType, &length, text,
                                               int(sizeof text), data.data(), kRoom)
                    == 1
                && write == 1)
                w.record = data;
            return w;
        };
        Written first;
        const auto held = [device, &first] {
            QByteArray r(kRoom, '\0');
            KestrinSim_ReadFunctionRecord(device, first.channel, first.type, r.data(), kRoom);
            return r;
        };
        // Each page: bound to channel 0, shown until its read is told, then
        // edited for each save by `edit` and saved by `apply` (the style
        // sheet renames the forms' buttons: they are taken from the form).
        const auto run = [&](const QString &name, QWidget *page, QAbstractButton *apply,
                             const std::function<void(int)> &edit) {
            TestSeam::recordNotices(true);
            page->show();
            if (!QTest::qWaitFor([apply] { return toldSuccess(TestSeam::recordedNotices()) && apply->isEnabled(); },
                                 kWaitMs)) {
                faults << name + QStringLiteral(": did not read (%1; last sent %2)")
                                     .arg(TestSeam::recordedNotices().join(QStringLiteral(" | ")),
                                          ZorvikTest::PageHarness::lastSent(device));
                return;
            }
            KestrinSim_WaitIdle(kWaitMs);
            QCoreApplication::processEvents();
            lateWrites({name, "SetDeviceConfigByFunction", QStringLiteral("Failed"),
                        [&](int step) {
                            if (!QTest::qWaitFor([apply] { return apply->isEnabled(); }, kWaitMs))
                                return QByteArray();
                            edit(step);
                            const Written before = lastFunctionWrite();
                            QTest::mouseClick(apply, Qt::LeftButton);
                            Written now;
                            (void)goesOut([&] {
                                now = lastFunctionWrite();
                                return now.record.isEmpty() || (now.record == before.record && now.type == before.type)
                                    ? QByteArray()
                                    : now.record;
                            });
                            if (now.record.isEmpty() || (now.record == before.record && now.type == before.type))
                                return QByteArray();
                            if (step == 0)
                                first = now;
                            return now.record;
                        },
                        held, {}},
                       faults, then, addressOf(device).first, addressOf(device).second);
            page->hide();
        };
        // The second save turns a box of the form the other way.
        const auto tick = [](QAbstractButton *box) {
            return [box](int step) {
                if (step == 1)
                    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 6));
            };
        };
        // What the camera holds is put back after each page.
        const Holdings start = holdingsOf(device);
        {
            CLPREntryExitSetWidget page;
            page.initData(device, 0);
            run(QStringLiteral("plate entry/exit page, \"First\" then \"Second\""), &page, page.form()->toolButtonApply,
                [&page](int step) {
                    page.form()->lineEditCameraName->setText(step == 0 ? QStringLiteral("First")
                                                                       : QStringLiteral("Second"));
                });
        }
        {
            CLPRAutoConrolGateWidget page;
            page.initData(device, 0);
            run(QStringLiteral("plate gate page"), &page, page.form()->toolButtonApply,
                tick(page.form()->checkBoxEntryEnable));
        }
        {
            CLPRLedShowConfigWidget page;
            page.initData(device, 0);
            run(QStringLiteral("plate LED screen page"), &page, page.form()->toolButtonApply,
                tick(page.form()->checkBoxAudio));
        }
        {
            CLPRLedShowWidget page;
            page.initData(device, 0);
            run(QStringLiteral("plate LED show page"), &page, page.form()->toolButtonApply, [&page](int step) {
                QLineEdit *interval = page.form()->lineEditInterval;
                if (step == 1)
                    interval->setText(interval->text() == QLatin1String("7") ? QStringLiteral("8")
                                                                              : QStringLiteral("7"));
            });
        }
        {
            CLprBlackWhiteListConfigWidget page;
            page.initData(device, 0);
            run(QStringLiteral("plate list work mode page"), &page, page.form()->toolButtonApply,
                tick(page.form()->checkBoxExactWhite));
        }
        {
            // The dialog saves with OK, and stays open while a save failed.
            CLPRPlateAreaSetDialog dialog;
            dialog.initData(device, 0);
            run(QStringLiteral("plate area dialog"), &dialog, dialog.form()->toolButtonOK, [&dialog](int step) {
                QComboBox *province = dialog.form()->comboBoxProvinceName;
                if (step == 1)
                    province->setCurrentIndex((province->currentIndex() + 1) % province->count());
            });
        }
        putBack(device, 1, start);
    }

    // One place where the operator saves a record: `ready` brings it to
    // where a save can go out (a page the window locked after a save it
    // could not tell is read again), `save(step)` edits it for save 0, 1 or
    // 2 and saves, giving what went out (empty when nothing did), and
    // `notHeld(sent)` says how what the device holds differs from it.
    struct SavePlace {
        const char *tag = "SetDeviceConfig"; // its answers' tag
        QString refusal;                     // how a refusal is told
        std::function<bool()> ready;
        std::function<QByteArray(int)> save;
        std::function<QString(const QByteArray &)> notHeld;
    };

    // The first save's answer never comes: it is told as failed at the
    // limit.  The next two saves are told their own results well within
    // theirs: taken (told success, held), or with `refuseSecond` the second
    // refused by the device (told its refusal) and the third taken.
    static void lostFirstAnswer(const SavePlace &p, bool refuseSecond, QStringList &faults)
    {
        constexpr int kFirstLimitMs = 1500; // the later saves keep the usual one
        const auto restore = [&p] {
            KestrinSim_DropAnswers(p.tag, 0);
            KestrinSim_RefuseWritesAfter(p.tag, 0, 0);
            KestrinSim_WaitIdle(kWaitMs);
            QCoreApplication::processEvents();
            CDeviceConfigWidget::setAnswerTimeoutMs(0);
            TestSeam::recordNotices(false);
        };
        const auto told = [] {
            (void)QTest::qWaitFor([] { return !TestSeam::recordedNotices().isEmpty(); },
                                  CDeviceConfigWidget::answerTimeoutMs() + kWaitMs);
            return TestSeam::recordedNotices();
        };
        CDeviceConfigWidget::setAnswerTimeoutMs(kFirstLimitMs);
        if (!p.ready()) {
            faults << QStringLiteral("not ready for the first save");
            restore();
            return;
        }
        // The first save is taken (and held) but its answer is lost; with
        // `refuseSecond` every save answered after it is refused.
        KestrinSim_DropAnswers(p.tag, 1);
        if (refuseSecond)
            KestrinSim_RefuseWritesAfter(p.tag, 1, kRefusal);
        TestSeam::recordNotices(true);
        if (p.save(0).isEmpty()) {
            faults << QStringLiteral("the first save sent nothing");
            restore();
            return;
        }
        const QStringList onFirst = told();
        if (onFirst.isEmpty() || toldSuccess(onFirst))
            faults << QStringLiteral("the first save, unanswered, was told: ") + onFirst.join(QStringLiteral(" | "));
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        for (int step = 1; step <= 2; ++step) {
            const bool refused = refuseSecond && step == 1;
            if (refuseSecond && step == 2)
                KestrinSim_RefuseWritesAfter(p.tag, 0, 0);
            const QString which = step == 1 ? QStringLiteral("the second save") : QStringLiteral("the third save");
            if (!p.ready()) {
                faults << which + QStringLiteral(": not ready");
                break;
            }
            TestSeam::recordNotices(true);
            QElapsedTimer clock;
            clock.start();
            const QByteArray sent = p.save(step);
            if (sent.isEmpty()) {
                faults << which + QStringLiteral(" sent nothing");
                break;
            }
            const QStringList notices = told();
            const qint64 ms = clock.elapsed();
            KestrinSim_WaitIdle(kWaitMs);
            QCoreApplication::processEvents();
            const QString seen = notices.join(QStringLiteral(" | "));
            if (refused) {
                if (toldSuccess(notices) || !notices.join(QLatin1Char('\n')).contains(p.refusal))
                    faults << which + QStringLiteral(", refused, not told its refusal (%1): %2").arg(p.refusal, seen);
                continue;
            }
            if (!toldSuccess(notices))
                faults << which + QStringLiteral(", taken, was told: ") + seen;
            else if (ms >= CDeviceConfigWidget::answerTimeoutMs())
                faults << which + QStringLiteral(" was told only at its limit (%1 ms)").arg(ms);
            const QString held = p.notHeld(sent);
            if (!held.isEmpty())
                faults << which + QStringLiteral(": the device does not hold it: ") + held;
        }
        restore();
    }

    // The window bound as a page of the recorder offering every function
    // asks: the Record page to its first channel, the others to the device.
    bool bindForPage(long device, int id)
    {
        CDeviceConfigWidget *window = config();
        const int channel = id == CapabilityRules::Func_Record ? 0 : -1;
        return (window->boundDevice() == device && window->boundChannel() == channel) || bindInTree(device, channel);
    }

    // A page of the configuration window, by its function id: `show`
    // reaches it read (settled: with nothing else on its way), `save(step)`
    // changes one value (none for a step below 0) and presses Apply (what
    // the page saves, empty when it saved nothing), `notHeld` what the
    // device does not hold of it.
    struct WindowPage {
        std::function<bool(bool settled)> show;
        std::function<QByteArray(int)> save;
        std::function<QString(const QByteArray &)> notHeld;
    };
    WindowPage windowPage(long device, int id)
    {
        CDeviceConfigWidget *window = config();
        auto page = std::make_shared<QPointer<CConfigPageBase>>();
        WindowPage w;
        w.show = [window, id, page](bool settled) {
            // Unsettled, a page shown already is read again as it stands
            // (shown again), without going back to the panel.
            QWidget *top = nullptr;
            if (!settled && *page && window->stack()->currentWidget() == window->pageOf(id)) {
                top = window->stack()->currentWidget();
                window->onUpdateCurrentConfigPage();
            } else {
                top = press(window, kById, id);
            }
            *page = nullptr;
            if (!top)
                return false;
            QTabWidget *tabs = tabsOf(top);
            CConfigPageBase *shown = tabs ? pageOfTab(tabs->widget(0)) : qobject_cast<CConfigPageBase *>(top);
            *page = shown;
            return shown && QTest::qWaitFor([shown] { return !shown->readPending(); }, kWaitMs)
                && (!settled || settle(window)) && shown->canSave();
        };
        w.save = [window, page](int step) {
            QAbstractButton *apply = applyOf(window->stack()->currentWidget());
            QWidget *top = window->stack()->currentWidget();
            if (!*page || !apply || !apply->isEnabled())
                return QByteArray();
            // A page of choices only (the alarm outputs' modes): the first
            // one not chosen.
            if (step >= 0 && changeOneValue(top).isEmpty()) {
                const QList<QRadioButton *> choices = top->findChildren<QRadioButton *>();
                const auto other = std::find_if(choices.cbegin(), choices.cend(), [](QRadioButton *b) {
                    return b->isVisible() && b->isEnabled() && !b->isChecked();
                });
                if (other == choices.cend())
                    return QByteArray();
                QTest::mouseClick(*other, Qt::LeftButton, {}, QPoint(6, 6));
            }
            CConfigPageBase *shown = *page;
            QTest::mouseClick(apply, Qt::LeftButton);
            return shown && shown->savePending() ? QByteArray(shown->configBuffer(), shown->configSize())
                                                 : QByteArray();
        };
        w.notHeld = [window, device, page](const QByteArray &sent) {
            if (!*page)
                return QStringLiteral("the page went");
            QByteArray held(sent.size(), '\0');
            const int type = (*page)->configType();
            const int read = KestrinSim_ReadConfigRecord(device, window->boundChannel(), type, held.data(),
                                                         int(held.size()));
            if (read != 1)
                return QStringLiteral("not readable (%1)").arg(read);
            return changedBetween(sent, held, movesByItself(type));
        };
        return w;
    }

    // The Alarm output and Record pages of the configuration window, each
    // saved with a value changed and its answer late, then Apply pressed
    // again at once as the page shows (read again first: a save not
    // answered locks the page until then; what the device holds cannot
    // tell that save from the first), the second refused late on a slow
    // device, or its device dropping before its answer: never told success.
    void lateWindowSaves(QStringList &faults, Then then)
    {
        const long device = m_devices.value(QStringLiteral("Walk Recorder"));
        CDeviceConfigWidget *window = config();
        for (const int id : {int(CapabilityRules::Func_AlarmOutput), int(CapabilityRules::Func_Record)}) {
            const QString name = id == CapabilityRules::Func_Record ? QStringLiteral("Record page")
                                                                   : QStringLiteral("Alarm output page");
            if (!bindForPage(device, id)) {
                faults << name + QStringLiteral(": the recorder could not be bound");
                continue;
            }
            const auto [address, port] = addressOf(device);
            const Holdings start = holdingsOf(device);
            const WindowPage page = windowPage(device, id);
            lateWrites({name, "SetDeviceConfig", CGlobalLogic::parseError(kRefusal),
                        // The second pressed as soon as the page is read
                        // again, while the first's late answer is to come.
                        [&page](int step) {
                            return page.show(step == 0) ? page.save(step == 0 ? 0 : -1) : QByteArray();
                        },
                        {}, {}},
                       faults, then, address, port);
            settle(window);
            window->onReturnMainPanel();
            putBack(device, 0, start);
        }
    }

    // The place `place` of lostAnswerSpoilsNoLaterSave, run.
    void lostAnswerAt(int place, bool refuseSecond, QStringList &faults)
    {
        const long plate = m_devices.value(QStringLiteral("Gate Plate Camera"));
        constexpr int kRoom = 1 << 16;
        const auto lastFunctionRecord = [plate](int *channel, int *type) {
            int write = 0, subType = 0, length = 0;
            char text[256] = {};
            QByteArray data(kRoom, '\0');
            if (KestrinSim_LastFunctionRequest(plate, &write, channel, type, &subType, &length, text,
                                               int(sizeof text), data.data(), kRoom)
                    != 1
                || write != 1)
                return QByteArray();
            return data;
        };
        // A plate page: shown until its read is told, then saved by `apply`
        // once edited by `edit`.
        const auto platePage = [&](QWidget *page, QAbstractButton *apply, const std::function<void(int)> &edit) {
            TestSeam::recordNotices(true);
            page->show();
            if (!QTest::qWaitFor([apply] { return toldSuccess(TestSeam::recordedNotices()) && apply->isEnabled(); },
                                 kWaitMs)) {
                faults << QStringLiteral("did not read: ") + TestSeam::recordedNotices().join(QStringLiteral(" | "));
                return;
            }
            KestrinSim_WaitIdle(kWaitMs);
            QCoreApplication::processEvents();
            auto channel = std::make_shared<int>(0), type = std::make_shared<int>(0);
            SavePlace p;
            p.tag = "SetDeviceConfigByFunction";
            p.refusal = QStringLiteral("Failed");
            // A dialog a taken save closed is shown again, and reads again.
            p.ready = [page, apply] {
                if (!page->isVisible())
                    page->show();
                KestrinSim_WaitIdle(kWaitMs);
                QCoreApplication::processEvents();
                return QTest::qWaitFor([apply] { return apply->isEnabled(); }, kWaitMs);
            };
            p.save = [&, apply, channel, type](int step) {
                edit(step);
                int beforeChannel = 0, beforeType = 0;
                const QByteArray before = lastFunctionRecord(&beforeChannel, &beforeType);
                QTest::mouseClick(apply, Qt::LeftButton);
                // A save pressed while the lost answer is still held for
                // goes once its turn comes.
                return goesOut([&] {
                    const QByteArray now = lastFunctionRecord(channel.get(), type.get());
                    return now == before && *type == beforeType ? QByteArray() : now;
                });
            };
            p.notHeld = [plate, channel, type](const QByteArray &sent) {
                QByteArray held(kRoom, '\0');
                KestrinSim_ReadFunctionRecord(plate, *channel, *type, held.data(), kRoom);
                return changedBetween(sent, held, {});
            };
            lostFirstAnswer(p, refuseSecond, faults);
            page->hide();
        };
        const auto tick = [](QAbstractButton *box) {
            return [box](int) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 6)); };
        };
        // What the plate camera holds is put back after the page.
        const Holdings plateStart = place < 6 ? holdingsOf(plate) : Holdings{};
        switch (place) {
        case 0: {
            CLPREntryExitSetWidget page;
            page.initData(plate, 0);
            platePage(&page, page.form()->toolButtonApply, [&page](int step) {
                page.form()->lineEditCameraName->setText(QStringLiteral("Name%1").arg(step + 1));
            });
            break;
        }
        case 1: {
            CLPRAutoConrolGateWidget page;
            page.initData(plate, 0);
            platePage(&page, page.form()->toolButtonApply, tick(page.form()->checkBoxEntryEnable));
            break;
        }
        case 2: {
            CLPRLedShowConfigWidget page;
            page.initData(plate, 0);
            platePage(&page, page.form()->toolButtonApply, tick(page.form()->checkBoxAudio));
            break;
        }
        case 3: {
            CLPRLedShowWidget page;
            page.initData(plate, 0);
            platePage(&page, page.form()->toolButtonApply, [&page](int step) {
                page.form()->lineEditInterval->setText(QString::number(7 + step));
            });
            break;
        }
        case 4: {
            CLprBlackWhiteListConfigWidget page;
            page.initData(plate, 0);
            // The white list's work mode, a different one each save.
            platePage(&page, page.form()->toolButtonApply, [&page](int step) {
                QAbstractButton *mode[] = {page.form()->radioButtonAlwaysWorkWhite,
                                           page.form()->radioButtonOfflineWorkWhite,
                                           page.form()->radioButtonCloseWhite};
                QTest::mouseClick(mode[step], Qt::LeftButton, {}, QPoint(6, 6));
            });
            break;
        }
        case 5: {
            // The dialog saves with OK; it closes once a save is taken and
            // is shown again for the next.
            CLPRPlateAreaSetDialog dialog;
            dialog.initData(plate, 0);
            QComboBox *province = dialog.form()->comboBoxProvinceName;
            platePage(&dialog, dialog.form()->toolButtonOK, [province](int) {
                province->setCurrentIndex((province->currentIndex() + 1) % province->count());
            });
            break;
        }
        case 6:
            lostLightingAnswer(refuseSecond, faults);
            break;
        default: {
            // The configuration window's pages of the recorder offering
            // every function.
            const long device = m_devices.value(QStringLiteral("Walk Recorder"));
            const int id = place == 7   ? CapabilityRules::Func_System
                           : place == 8 ? CapabilityRules::Func_AlarmOutput
                                        : CapabilityRules::Func_Record;
            CDeviceConfigWidget *window = config();
            if (!bindForPage(device, id)) {
                faults << QStringLiteral("the recorder could not be bound");
                return;
            }
            const Holdings start = holdingsOf(device);
            const WindowPage page = windowPage(device, id);
            SavePlace p;
            p.refusal = CGlobalLogic::parseError(kRefusal);
            // Each save is made on the page as read: a save the window could
            // not tell leaves it locked until it is read again.
            p.ready = [&page] { return page.show(true); };
            p.save = page.save;
            p.notHeld = page.notHeld;
            lostFirstAnswer(p, refuseSecond, faults);
            settle(window);
            window->onReturnMainPanel();
            putBack(device, 0, start);
            return;
        }
        }
        if (place < 6)
            putBack(plate, 1, plateStart);
    }

    // The lighting page's first channel panel: gear B, then OFF, then gear C.
    void lostLightingAnswer(bool refuseSecond, QStringList &faults)
    {
        const long device = m_devices.value(QStringLiteral("Lighting Controller"));
        QByteArray factory;
        CBallastConfigWidget page;
        if (!openLighting(page, device, &factory, faults))
            return;
        CBallastSetWidget *view = page.m_ballastSetWidget;
        const auto quiet = [view] { return lightingQuiet(view); };
        CBallastChannelSetWidget *channel = view->m_channelSet[0];
        SavePlace p;
        p.refusal = QStringLiteral("nRet=%1").arg(kRefusal);
        p.ready = quiet;
        p.save = [&](int step) {
            QAbstractButton *button = step == 0 ? channel->ui.btnB : step == 1 ? channel->ui.btnOpen : channel->ui.btnC;
            if (!button->isEnabled())
                return QByteArray();
            const auto before = lastWrite(device);
            QTest::mouseClick(button, Qt::LeftButton);
            return goesOut([&] {
                const auto now = lastWrite(device);
                return now != before && now.first == QLatin1String("SetDeviceConfig") ? now.second : QByteArray();
            });
        };
        // The controller takes the channel a write names.
        p.notHeld = [device](const QByteArray &sent) {
            QByteArray held(int(sizeof(Kestrin_EBM_CfgAll)), '\0');
            KestrinSim_ReadConfigRecord(device, -1, DeviceConfig_EBM_BALLAST, held.data(), int(held.size()));
            const int at = int(offsetof(Kestrin_EBM_CfgAll, vBallastCfg));
            const int size = int(sizeof(Kestrin_EBM_Cfg));
            return changedBetween(sent.mid(at, size), held.mid(at, size), {});
        };
        lostFirstAnswer(p, refuseSecond, faults);
        quiet();
        KestrinSim_SeedConfigRecord(device, -1, DeviceConfig_EBM_BALLAST, factory.constData(), int(factory.size()));
        page.hide();
    }

private slots:
    void initTestCase()
    {
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        TestSeam::clearQueues();
        CConfigPageBase::_commonInfo = DeviceConfigCommonInfo{};
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue));
        const QString catalogue = QCoreApplication::applicationDirPath() + QStringLiteral("/simulator/catalogue.txt");
        QVERIFY(KestrinSim_LoadCatalogue(QFile::encodeName(catalogue).constData()) > 0);
        const QByteArray extra = everyFunctionDevices();
        QCOMPARE(KestrinSim_AddDevices(extra.constData()), 2);
        KestrinSim_SetLatency(0);
        CModelManager::Instance();
        CGlobalLogic::Instance()->updateDeviceList();
        for (const Kind &kind : kKinds) {
            QByteArray address, password;
            if (QByteArray(kind.name).startsWith("Walk "))
                address = QByteArray(kind.name) == "Walk Camera" ? "192.168.77.20" : "192.168.77.10";
            else
                QVERIFY2(catalogueEntry(catalogue, QLatin1String(kind.name), &address, &password), kind.name);
            const long id = ZorvikTest::SimWorld::addDevice(0, address.constData(), password.constData(), kWaitMs);
            QVERIFY2(id > 0, kind.name);
            m_devices.insert(QLatin1String(kind.name), id);
        }
        m_main = std::make_unique<CZorvikMainWidget>(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        m_main->resize(1400, 900);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        for (long id : std::as_const(m_devices))
            QTRY_VERIFY_WITH_TIMEOUT(CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeNormal, id),
                                     kWaitMs);
    }

    void cleanupTestCase()
    {
        KestrinSim_WaitIdle(kWaitMs);
        m_main.reset();
        ZorvikTest::PageHarness::tearDownWorld(m_world);
    }

    // What the walk compares sees a change of any record, and not a record
    // saved back as it was.
    void holdingsSeeChanges()
    {
        const long device = m_devices.value(QStringLiteral("IPC Entrance"));
        const int type = DeviceConfig_NetEmail;
        const int size = KestrinSim_ConfigRecordSize(type);
        QVERIFY(size > 0);
        QByteArray factory(size, '\0');
        QCOMPARE(KestrinSim_ReadConfigRecord(device, 0, type, factory.data(), size), 1);
        const Holdings before = holdingsOf(device);
        QByteArray changed = factory;
        changed[size - 1] = char(changed[size - 1] ^ 0x5A);
        QCOMPARE(KestrinSim_SeedConfigRecord(device, 0, type, changed.constData(), size), 1);
        QCOMPARE(changes(before, holdingsOf(device)).size(), 1);
        QCOMPARE(KestrinSim_SeedConfigRecord(device, 0, type, factory.constData(), size), 1);
        QVERIFY(changes(before, holdingsOf(device)).isEmpty());
    }

    // Every button of every device kind opens a page that reads, shows
    // without a notice and saves back what it read.
    void everyButtonOpensItsPage()
    {
        m_faults.clear();
        for (const Kind &kind : kKinds) {
            QStringList pressed;
            walkDevice(kind, m_devices.value(QLatin1String(kind.name)), pressed);
            qInfo("%s (%s): %s", kind.name, kind.label, qPrintable(pressed.join(QStringLiteral("; "))));
            QVERIFY2(!pressed.isEmpty(), kind.name);
        }
        for (const QString &fault : std::as_const(m_faults))
            qWarning("%s", qPrintable(fault));
        QVERIFY2(m_faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(m_faults.size())));
    }

    // Records no form chose, by page class: the page reads one, Apply is
    // pressed untouched, and the device must then hold exactly what it sent
    // (or nothing was written), with no refusal: a value the form cannot
    // show goes back as read.
    void offGridRecordsGoBackAsRead_data()
    {
        QTest::addColumn<int>("kind");
        const QByteArray none(4, '\0');
        QRandomGenerator unused;
        const auto kinds = offGridRecords(none, unused);
        for (int i = 0; i < kinds.size(); ++i)
            QTest::newRow(qPrintable(kinds.at(i).first)) << i;
    }
    void offGridRecordsGoBackAsRead()
    {
        QFETCH(int, kind);
        findPages();
        QVERIFY(!m_visits.isEmpty());
        const quint32 seed = walkSeed();
        qInfo("off-grid records from seed %u (set ZORVIK_WALK_SEED to run another)", seed);
        CDeviceConfigWidget *window = config();
        QStringList faults;
        for (int at = 0; at < m_visits.size(); ++at) {
            const Visit &v = m_visits.at(at);
            if (!inSample(at, v.pageClass))
                continue;
            // Each page's records from a generator of its own: a failure
            // repeats with the seed and the row alone.
            QRandomGenerator random(seed + quint32(at));
            CConfigPageBase *page = reachRead(v, faults);
            if (!page)
                continue;
            const int type = page->configType();
            const int size = page->configSize();
            const int channel = window->boundChannel();
            const QByteArray factory = heldRecord(v, page, channel);
            if (factory.isEmpty()) {
                qInfo("%s: type %d (%d bytes) is not kept as a record", qPrintable(v.pageClass), type, size);
                continue;
            }
            // The "All" view of the digital channels gives every channel
            // channel 0's settings: it writes by design.
            if (qobject_cast<CDigitalChannelConfig *>(page) && channel < 0)
                continue;
            {
                const auto [what, record] = offGridRecords(factory, random).at(kind);
                const QString name = v.pageClass + QStringLiteral(" with %1").arg(what);
                QCOMPARE(KestrinSim_SeedConfigRecord(v.device, channel, type, record.constData(), size), 1);
                page = reach(v);
                const bool answered = page && QTest::qWaitFor([page] { return !page->readPending(); }, kWaitMs);
                settle(window);
                QAbstractButton *apply = answered ? applyOf(window->stack()->currentWidget()) : nullptr;
                if (!answered) {
                    faults << name + QStringLiteral(": no answer");
                } else if (apply && apply->isEnabled() && page->canSave()) {
                    const Holdings before = holdingsOf(v.device);
                    TestSeam::recordNotices(true);
                    QTest::mouseClick(apply, Qt::LeftButton);
                    if (!QTest::qWaitFor([page] { return !page->savePending(); }, kWaitMs) || !settle(window))
                        faults << name + QStringLiteral(": Apply never came back");
                    QCoreApplication::processEvents();
                    const QStringList changed = changes(before, holdingsOf(v.device));
                    if (!changed.isEmpty())
                        faults << name + QStringLiteral(": untouched Apply changed ")
                                      + changed.join(QStringLiteral("; "));
                    const QStringList refused = refusals();
                    if (!refused.isEmpty())
                        faults << name + QStringLiteral(": untouched Apply refused: ")
                                      + refused.join(QStringLiteral(" | "));
                    TestSeam::recordNotices(false);
                }
                QCOMPARE(KestrinSim_SeedConfigRecord(v.device, channel, type, factory.constData(), size), 1);
            }
            qInfo("off-grid records: %s (type %d) on device %ld channel %d", qPrintable(v.pageClass), type, v.device,
                  channel);
        }
        QVERIFY2(faults.isEmpty(), faultsListed(faults, seed).constData());
    }

    // A later save sends what was typed.  Each page reads a record whose
    // numbers its controls cannot show as they are; in each number field
    // (spin box, or text field showing a whole number) the walk types
    // another number and applies, then types back what the field showed at
    // the read and applies again: the device must then hold that number,
    // not the one it sent first, and an untouched Apply after it must
    // change nothing.  The field's place in the record is where the first
    // Apply wrote the typed number (or one off it, for a number shown from
    // 1).
    void laterSaveSendsWhatWasTyped_data()
    {
        QTest::addColumn<int>("kind");
        const QByteArray none(4, '\0');
        QRandomGenerator unused;
        const auto kinds = offGridRecords(none, unused);
        for (int i = 0; i < kinds.size(); ++i)
            if (kinds.at(i).first == QLatin1String("words at their largest and smallest")
                || kinds.at(i).first == QLatin1String("every word -1"))
                QTest::newRow(qPrintable(kinds.at(i).first)) << i;
    }
    void laterSaveSendsWhatWasTyped()
    {
        QFETCH(int, kind);
        findPages();
        QVERIFY(!m_visits.isEmpty());
        const quint32 seed = walkSeed();
        CDeviceConfigWidget *window = config();
        QStringList faults;
        int fields = 0;   // fields whose place in the record was found
        int offRange = 0; // of them, fields showing another number than the device sent
        for (int at = 0; at < m_visits.size(); ++at) {
            const Visit &v = m_visits.at(at);
            if (!inSample(at, v.pageClass))
                continue;
            QRandomGenerator random(seed + quint32(at));
            CConfigPageBase *page = reachRead(v, faults);
            if (!page)
                continue;
            const int type = page->configType();
            const int size = page->configSize();
            const int channel = window->boundChannel();
            const QByteArray factory = heldRecord(v, page, channel);
            if (factory.isEmpty() || (qobject_cast<CDigitalChannelConfig *>(page) && channel < 0))
                continue;
            const auto [what, record] = offGridRecords(factory, random).at(kind);
            const QString name = v.pageClass + QStringLiteral(" with %1").arg(what);
            QCOMPARE(KestrinSim_SeedConfigRecord(v.device, channel, type, record.constData(), size), 1);
            page = reach(v);
            const bool answered = page && QTest::qWaitFor([page] { return !page->readPending(); }, kWaitMs);
            settle(window);
            QAbstractButton *apply = answered ? applyOf(window->stack()->currentWidget()) : nullptr;
            if (!answered)
                faults << name + QStringLiteral(": no answer");
            const auto applied = [&](const QString &step) {
                return applyOnce(apply, page, window, name + QStringLiteral(": ") + step, faults);
            };
            QList<QPointer<QWidget>> numberFields;
            if (answered && apply && apply->isEnabled() && page->canSave())
                numberFields = numberFieldsOf(page);
            for (const QPointer<QWidget> &field : std::as_const(numberFields)) {
                if (!field || !field->isVisible() || !field->isEnabled() || !apply->isEnabled())
                    continue;
                const QString fieldName = name + QStringLiteral(", field %1").arg(field->objectName());
                const qint64 shown = shownNumber(field);
                const QByteArray before = heldRecord(v, page, channel);
                // Another number the field takes: one nearer 0, else one
                // farther.
                const qint64 step = shown > 0 ? -1 : 1;
                qint64 other = shown + step;
                if (!typeNumber(field, other) && !typeNumber(field, other = shown - step)) {
                    typeNumber(field, shown);
                    continue;
                }
                if (!applied(QStringLiteral("%1 typed").arg(other))) {
                    // The page's own check refused the number: not this
                    // step's business; the field goes back as it showed.
                    typeNumber(field, shown);
                    continue;
                }
                const QByteArray first = heldRecord(v, page, channel);
                const auto [place, width, isSigned, shift] = placeOf(before, first, other);
                if (place < 0) {
                    typeNumber(field, shown);
                    continue;
                }
                ++fields;
                const qint64 sent = numberAt(record, place, width, isSigned);
                const qint64 expected = shown + shift;
                const auto same = [width](qint64 a, qint64 b) { return sameInWidth(a, b, width); };
                if (!typeNumber(field, shown)) {
                    // A field showing the device's number whole, which its
                    // check keeps the operator from typing: not a number
                    // off the field's range.
                    if (!same(sent, expected))
                        faults << fieldName + QStringLiteral(": does not take %1, the number it showed").arg(shown);
                    continue;
                }
                if (!same(sent, expected))
                    ++offRange;
                if (!applied(QStringLiteral("%1 typed back").arg(shown))) {
                    faults << fieldName + QStringLiteral(": typing back %1, the number it showed, was refused")
                                              .arg(shown);
                    continue;
                }
                const QByteArray second = heldRecord(v, page, channel);
                const qint64 held = second.size() == first.size() ? numberAt(second, place, width, isSigned) : -1;
                if (!same(held, expected))
                    faults << fieldName
                                  + QStringLiteral(" (bytes %1..%2): the device sent %3, the field showed %4; "
                                                   "typed %5, Apply, typed %4, Apply: the device holds %6")
                                        .arg(place)
                                        .arg(place + width - 1)
                                        .arg(sent)
                                        .arg(shown)
                                        .arg(other)
                                        .arg(held);
                if (!applied(QStringLiteral("untouched after %1").arg(shown)))
                    faults << fieldName + QStringLiteral(": untouched Apply after the saves refused");
                else if (heldRecord(v, page, channel) != second)
                    faults << fieldName + QStringLiteral(": untouched Apply after the saves changed the record");
            }
            QCOMPARE(KestrinSim_SeedConfigRecord(v.device, channel, type, factory.constData(), size), 1);
        }
        qInfo("later saves: %d number fields found in their records, %d of them showing another number than the "
              "device sent",
              fields, offRange);
        QVERIFY2(offRange > 0, "no page showed a number other than the one its device sent");
        QVERIFY2(faults.isEmpty(), faultsListed(faults, seed).constData());
    }

    // A number typed past what its record field holds (over its largest or
    // under its smallest) is refused with a notice, the device keeping what
    // it held, or saved as something else the field holds; never cut to the
    // field's bytes.  Every number field of every page: first a number next
    // to the one shown finds the field's place in the record.
    void numbersPastTheirFieldAreNeverCut()
    {
        findPages();
        QVERIFY(!m_visits.isEmpty());
        CDeviceConfigWidget *window = config();
        QStringList faults;
        int judged = 0;
        for (int at = 0; at < m_visits.size(); ++at) {
            const Visit &v = m_visits.at(at);
            if (!inSample(at, v.pageClass))
                continue;
            CConfigPageBase *page = reachRead(v, faults);
            if (!page)
                continue;
            const int channel = window->boundChannel();
            settle(window);
            QAbstractButton *apply = applyOf(window->stack()->currentWidget());
            if (!apply || !apply->isEnabled() || !page->canSave())
                continue;
            const QByteArray factory = heldRecord(v, page, channel);
            // Every function of the page turned on, as the operator does to
            // reach the numbers it enables, and saved.
            bool ticked = false;
            for (QCheckBox *box : page->findChildren<QCheckBox *>())
                if (box->isVisible() && box->isEnabled() && !box->isChecked() && box->window() == page->window()) {
                    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                    ticked = true;
                }
            if (ticked && !applyOnce(apply, page, window, v.pageClass + QStringLiteral(": every box ticked"), faults))
                continue;
            const auto backToFactory = qScopeGuard([&] {
                if (!factory.isEmpty())
                    KestrinSim_SeedConfigRecord(v.device, channel, page->configType(), factory.constData(),
                                                page->configSize());
            });
            for (const QPointer<QWidget> &field : numberFieldsOf(page)) {
                if (!field || !field->isVisible() || !field->isEnabled() || !apply->isEnabled())
                    continue;
                const QString name = v.pageClass + QStringLiteral(", field %1").arg(field->objectName());
                const qint64 shown = shownNumber(field);
                const QByteArray before = heldRecord(v, page, channel);
                const qint64 other = shown > 0 ? shown - 1 : shown + 1;
                if (!typeNumber(field, other) || !applyOnce(apply, page, window, name, faults)) {
                    typeNumber(field, shown);
                    continue;
                }
                const QByteArray first = heldRecord(v, page, channel);
                const FieldPlace place = placeOf(before, first, other);
                if (place.at < 0) {
                    typeNumber(field, shown);
                    applyOnce(apply, page, window, name, faults);
                    continue;
                }
                ++judged;
                // Past the field by a whole turn of its bytes: cut to them, the
                // number typed reads as the one next to it again, plus 7.
                const qint64 turn = qint64(1) << (8 * place.width);
                for (const qint64 past : {turn + other + 7, -turn + other + 7}) {
                    if (!typeNumber(field, past))
                        continue;
                    const bool saved = applyOnce(apply, page, window, name, faults);
                    const QByteArray after = heldRecord(v, page, channel);
                    const qint64 held = after.size() == first.size()
                                            ? numberAt(after, place.at, place.width, place.isSigned)
                                            : 0;
                    // A field wider than the bytes that showed the first
                    // number holds the whole of this one.
                    bool whole = false;
                    for (const int w : {8, 4, 2})
                        whole = whole
                                || (w > place.width && place.at + w <= after.size()
                                    && numberAt(after, place.at, w, place.isSigned) == past + place.shift);
                    if (saved && !whole && sameInWidth(held, past + place.shift, place.width))
                        faults << name
                                      + QStringLiteral(" (bytes %1..%2): typed %3, told success, the device holds %4")
                                            .arg(place.at)
                                            .arg(place.at + place.width - 1)
                                            .arg(past)
                                            .arg(held);
                    else if (!saved && after != first)
                        faults << name + QStringLiteral(": typed %1, refused, the record changed all the same").arg(past);
                }
                // Back as it showed (a page whose own check takes this
                // number alone is not this step's business).
                typeNumber(field, shown);
                applyOnce(apply, page, window, name, faults);
            }
        }
        qInfo("numbers past their field: %d number fields found in their records", judged);
        QVERIFY(judged > 0);
        QVERIFY2(faults.isEmpty(), faultsListed(faults).constData());
    }

    // With the device keeping its answers to a page's read, and then to its
    // save, the page ends its loading picture with a failure notice within
    // the window's time limit, and Cancel is left to leave it.
    void noRequestWaitsForever()
    {
        findPages();
        QVERIFY(!m_visits.isEmpty());
        constexpr int kLimitMs = 400;
        CDeviceConfigWidget::setAnswerTimeoutMs(kLimitMs);
        CDeviceConfigWidget *window = config();
        QStringList faults;
        const auto ended = [&](CConfigPageBase *page, bool save, const QString &name) {
            const bool done = QTest::qWaitFor(
                [page, save] {
                    return !(save ? page->savePending() : page->readPending()) && !page->overlay()->isVisible();
                },
                kLimitMs + 4000);
            QCoreApplication::processEvents();
            if (!done) {
                faults << name + QStringLiteral(": still loading after the time limit");
                return;
            }
            // Answered after all (the answer kept was another request's):
            // nothing to tell.
            if (!save && page->canSave())
                return;
            if (TestSeam::recordedNotices().isEmpty())
                faults << name + QStringLiteral(": no failure notice");
            QWidget *top = window->stack()->currentWidget();
            bool cancel = false;
            for (QAbstractButton *b : top->findChildren<QAbstractButton *>())
                cancel = cancel || (b->isVisible() && b->isEnabled() && buttonText(b) == QLatin1String("Cancel"));
            if (!cancel && applyOf(top))
                faults << name + QStringLiteral(": no Cancel to leave it");
        };
        for (int at = 0; at < m_visits.size(); ++at) {
            const Visit &v = m_visits.at(at);
            if (!inSample(at, v.pageClass))
                continue;
            TestSeam::recordNotices(true);
            CConfigPageBase *page = reach(v, [] { KestrinSim_DropAnswers("GetDeviceConfig", 1); });
            if (!page) {
                faults << v.pageClass + QStringLiteral(": not reached again");
                continue;
            }
            ended(page, false, v.pageClass + QStringLiteral(", its read kept"));
            KestrinSim_DropAnswers("GetDeviceConfig", 0);
            settle(window);
            // Its save kept.
            page = reach(v);
            if (!page || !QTest::qWaitFor([page] { return !page->readPending(); }, kWaitMs) || !settle(window))
                continue;
            QAbstractButton *apply = applyOf(window->stack()->currentWidget());
            if (!apply || !apply->isEnabled() || !page->canSave()
                || (qobject_cast<CDigitalChannelConfig *>(page) && window->boundChannel() < 0))
                continue;
            TestSeam::recordNotices(true);
            KestrinSim_DropAnswers("SetDeviceConfig", 1);
            QTest::mouseClick(apply, Qt::LeftButton);
            if (page->savePending())
                ended(page, true, v.pageClass + QStringLiteral(", its save kept"));
            KestrinSim_DropAnswers("SetDeviceConfig", 0);
            settle(window);
        }
        TestSeam::recordNotices(false);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        QVERIFY2(faults.isEmpty(), faultsListed(faults).constData());
    }

    // What a page asks the device beside its record (a search, a test, a
    // refresh), with the device keeping every answer: the page ends its
    // loading picture within the window's time limit, tells the failure,
    // and leaves no control disabled that was enabled before.
    void requestsBesideTheRecordEnd()
    {
        findPages();
        QVERIFY(!m_visits.isEmpty());
        constexpr int kLimitMs = 400;
        static const QStringList asking = {QStringLiteral("Search"), QStringLiteral("Refresh"),
                                           QStringLiteral("Test")};
        CDeviceConfigWidget::setAnswerTimeoutMs(kLimitMs);
        CDeviceConfigWidget *window = config();
        QStringList faults, pressed;
        forEachRecord(faults, false, [&](const Visit &v, const QString &variant) {
            for (int i = 0;; ++i) {
                CConfigPageBase *page = reachRead(v, faults);
                if (!page)
                    break;
                QWidget *top = window->stack()->currentWidget();
                QList<QAbstractButton *> buttons;
                for (QAbstractButton *b : top->findChildren<QAbstractButton *>())
                    if (b->isVisible() && b->isEnabled() && !b->isCheckable() && b->window() == top->window()
                        && std::any_of(asking.cbegin(), asking.cend(), [b](const QString &word) {
                               return buttonText(b).contains(word, Qt::CaseInsensitive);
                           }))
                        buttons << b;
                if (i >= buttons.size())
                    break;
                QAbstractButton *button = buttons.at(i);
                const QString name = QStringLiteral("%1 \"%2\" with the record %3, its answers kept")
                                         .arg(v.pageClass, buttonText(button), variant);
                const QString what = QStringLiteral("%1 \"%2\"").arg(v.pageClass, buttonText(button));
                if (!pressed.contains(what))
                    pressed << what;
                QList<QWidget *> enabled;
                for (QWidget *w : top->findChildren<QWidget *>())
                    if (w->isVisible() && w->isEnabled() && w->window() == top->window())
                        enabled << w;
                keepAnswers(true);
                TestSeam::recordNotices(true);
                const int before = int(TestSeam::recordedNotices().size());
                const int failuresBefore = failuresShown(top);
                const QSet<QWidget *> shown = ZorvikTest::shownWindows();
                // A dialog it opens is left at once.
                QTimer leave;
                leave.setInterval(20);
                QObject::connect(&leave, &QTimer::timeout, [&shown] {
                    if (QDialog *d = newDialog(shown))
                        d->reject();
                });
                leave.start();
                QTest::mouseClick(button, Qt::LeftButton);
                const bool ended = QTest::qWaitFor(
                    [&] {
                        return window->pendingRequestCount() == 0 && !page->overlay()->isVisible()
                               && std::all_of(enabled.cbegin(), enabled.cend(),
                                              [](QWidget *w) { return w->isEnabled(); });
                    },
                    kLimitMs + 4000);
                QCoreApplication::processEvents();
                keepAnswers(false);
                if (!ended) {
                    QStringList disabled;
                    for (QWidget *w : std::as_const(enabled))
                        if (!w->isEnabled())
                            disabled << (w->objectName().isEmpty()
                                             ? QString::fromLatin1(w->metaObject()->className())
                                             : w->objectName());
                    const QString loading =
                        page->overlay()->isVisible() ? QStringLiteral("loading picture; ") : QString();
                    const QString off = disabled.isEmpty()
                                            ? QStringLiteral("no control disabled")
                                            : QStringLiteral("disabled: ") + disabled.join(QStringLiteral(", "));
                    faults << name
                                  + QStringLiteral(": still waiting after the time limit (%1%2)").arg(loading, off);
                } else if (TestSeam::recordedNotices().size() <= before && failuresShown(top) <= failuresBefore) {
                    faults << name + QStringLiteral(": no failure told, by a notice or on the page");
                }
                TestSeam::recordNotices(false);
                settle(window);
            }
        });
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        qInfo("pressed with the answers kept: %s", qPrintable(pressed.join(QStringLiteral("; "))));
        QVERIFY2(faults.isEmpty(), faultsListed(faults).constData());
    }

    // Every dialog a page opens, with the device keeping every answer: a
    // dialog that asks the device something tells the failure within the
    // window's time limit.
    void dialogsWithTheirAnswersKeptEnd()
    {
        findPages();
        QVERIFY(!m_visits.isEmpty());
        constexpr int kLimitMs = 400;
        CDeviceConfigWidget::setAnswerTimeoutMs(kLimitMs);
        CDeviceConfigWidget *window = config();
        QStringList faults, asked;
        forEachRecord(faults, true, [&](const Visit &v, const QString &variant) {
            CConfigPageBase *page = reachRead(v, faults);
            if (!page)
                return;
            const int triggers = int(dialogTriggers(window->stack()->currentWidget()).size());
            for (int i = 0; i < triggers; ++i) {
                page = reachRead(v, faults);
                if (!page)
                    break;
                const QList<QPair<QString, std::function<void()>>> shown =
                    dialogTriggers(window->stack()->currentWidget());
                if (i >= shown.size())
                    break;
                const QString name =
                    QStringLiteral("%1 %2 with the record %3").arg(v.pageClass, shown.at(i).first, variant);
                QByteArray carriedBefore;
                const QString sentBefore = ZorvikTest::PageHarness::lastSent(v.device, &carriedBefore);
                const QSet<QWidget *> before = ZorvikTest::shownWindows();
                bool done = false;
                PressEnded pressEnded(window);
                QTimer watch;
                watch.setInterval(20);
                QObject::connect(&watch, &QTimer::timeout, [&] {
                    QDialog *dialog = newDialog(before);
                    if (!dialog) {
                        if (pressEnded()) {
                            done = true;
                            watch.stop();
                        }
                        return;
                    }
                    watch.stop();
                    QByteArray carried;
                    const QString sent = ZorvikTest::PageHarness::lastSent(v.device, &carried);
                    if (isAsked(sent) && (sent != sentBefore || carried != carriedBefore)) {
                        const QString what = QStringLiteral("%1 %2").arg(
                            QString::fromLatin1(dialog->metaObject()->className()), sent);
                        if (!asked.contains(what))
                            asked << what;
                        if (!QTest::qWaitFor([] { return !TestSeam::recordedNotices().isEmpty(); },
                                             kLimitMs + 4000))
                            faults << name + QStringLiteral(": %1 asked (%2) and told no failure")
                                                 .arg(QString::fromLatin1(dialog->metaObject()->className()),
                                                      sent);
                    }
                    dialog->reject();
                    done = true;
                });
                keepAnswers(true);
                TestSeam::recordNotices(true);
                watch.start();
                shown.at(i).second();
                pressEnded.returned();
                if (!QTest::qWaitFor([&done] { return done; }, 2 * kWaitMs))
                    faults << name + QStringLiteral(": its dialog never ended");
                watch.stop();
                keepAnswers(false);
                TestSeam::recordNotices(false);
                settle(window);
            }
        });
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        qInfo("dialogs that asked with the answers kept: %s", qPrintable(asked.join(QStringLiteral("; "))));
        QVERIFY2(faults.isEmpty(), faultsListed(faults).constData());
    }

    // What a page, or the dialog one of its buttons opens, asks the device
    // by itself beside its record (a configuration export, the capture a
    // picture dialog waits for, a custom voice's upload), pressed with the
    // device keeping every answer and then with the library refusing it at
    // once: the failure is told within the window's time limit and every
    // control enabled before is enabled again.  The motion page is also
    // read with a record that offers the custom voice, whose "Setting"
    // opens the voice dialog.  (Dialogs that ask as they open are the
    // business of dialogsWithTheirAnswersKeptEnd.)
    void ownRequestsEndTold()
    {
        findPages();
        QVERIFY(!m_visits.isEmpty());
        constexpr int kLimitMs = 400;
        CDeviceConfigWidget::setAnswerTimeoutMs(kLimitMs);
        CDeviceConfigWidget *window = config();
        const QTemporaryDir folder; // where exports go
        QVERIFY(folder.isValid());
        static const char *const kCaptures[] = {"CaptureByChannel", "CaptureByWnd"};
        const auto withhold = [](bool refuse, bool on) {
            QList<const char *> functions(std::begin(kAsked), std::end(kAsked));
            functions << kCaptures[0] << kCaptures[1];
            for (const char *function : std::as_const(functions)) {
                if (refuse)
                    KestrinSim_ForceResult(function, -3, on ? -1 : 0);
                else
                    KestrinSim_DropAnswers(function, on ? 1 << 20 : 0);
            }
        };
        const auto lastAsked = [](long device) {
            QByteArray carried;
            const QString sent = ZorvikTest::PageHarness::lastSent(device, &carried);
            return sent + QLatin1Char(':') + QString::fromLatin1(carried.toHex());
        };
        QStringList faults, pressed;
        QSet<QString> asking;  // asked with the answers kept: its refusal is pressed too
        QSet<QString> opening; // opened a dialog with the answers kept
        // Presses `button` of `top` in the mode set and judges how it ends,
        // unless it asked nothing or opened a dialog (`opened`).
        const auto judge = [&](QWidget *top, QAbstractButton *button, const QString &name, long device, bool refuse,
                               const bool *opened) {
            QList<QWidget *> enabled;
            for (QWidget *w : top->findChildren<QWidget *>())
                if (w->isVisible() && w->isEnabled() && w->window() == top->window())
                    enabled << w;
            const QString before = lastAsked(device);
            TestSeam::recordNotices(true);
            const int failuresBefore = failuresShown(top);
            QTest::mouseClick(button, Qt::LeftButton);
            // Asked, opened a dialog (the watch beside the press found it)
            // or, once every effect of the press has run, neither.
            PressEnded pressEnded(window);
            pressEnded.returned();
            QTimer tick;
            tick.setInterval(20);
            bool pressDone = false;
            QObject::connect(&tick, &QTimer::timeout, [&] { pressDone = pressDone || pressEnded(); });
            tick.start();
            (void)QTest::qWaitFor(
                [&] { return (opened && *opened) || (!refuse && lastAsked(device) != before) || pressDone; },
                kWaitMs);
            tick.stop();
            if (opened && *opened) {
                if (!refuse)
                    opening.insert(name);
                return;
            }
            if (!refuse && lastAsked(device) != before)
                asking.insert(name);
            if (!asking.contains(name))
                return;
            const QString what = name + (refuse ? QStringLiteral(", refused at once") : QStringLiteral(", kept"));
            pressed << what;
            auto *page = qobject_cast<CConfigPageBase *>(top);
            const bool ended = QTest::qWaitFor(
                [&] {
                    return (!page || !page->overlay()->isVisible())
                           && std::all_of(enabled.cbegin(), enabled.cend(),
                                          [](QWidget *w) { return w->isEnabled(); })
                           && (!TestSeam::recordedNotices().isEmpty() || failuresShown(top) > failuresBefore);
                },
                kLimitMs + 4000);
            QCoreApplication::processEvents();
            if (ended)
                return;
            QStringList off;
            for (QWidget *w : std::as_const(enabled))
                if (!w->isEnabled())
                    off << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                      : w->objectName());
            faults << what
                          + QStringLiteral(": not ended and told after the time limit (notices: %1; disabled: %2)")
                                .arg(TestSeam::recordedNotices().join(QStringLiteral(" | ")),
                                     off.join(QStringLiteral(", ")));
        };
        const auto pressAll = [&](const Visit &v, const QString &variant) {
            for (int i = 0;; ++i) {
                for (const bool refuse : {false, true}) {
                    CConfigPageBase *page = reachRead(v, faults);
                    if (!page)
                        return;
                    QWidget *top = window->stack()->currentWidget();
                    QList<QAbstractButton *> buttons = dialogButtons(top);
                    for (QAbstractButton *b : top->findChildren<QAbstractButton *>())
                        if (b->isVisible() && b->isEnabled() && b->window() == top->window()
                            && buttonText(b).contains(QLatin1String("Export")))
                            buttons << b;
                    if (i >= buttons.size())
                        return;
                    QAbstractButton *button = buttons.at(i);
                    const QString name = QStringLiteral("%1 \"%2\" (button %3) with the record %4")
                                             .arg(v.pageClass, buttonText(button))
                                             .arg(i + 1)
                                             .arg(variant);
                    if (refuse && !asking.contains(name) && !opening.contains(name))
                        continue;
                    if (buttonText(button).contains(QLatin1String("Export")))
                        TestSeam::queueFileChoices({folder.path()});
                    // A dialog the button opens: its uploads are pressed in
                    // the same mode, then it is left.
                    const QSet<QWidget *> shown = ZorvikTest::shownWindows();
                    bool opened = false;
                    QTimer watch;
                    watch.setInterval(10);
                    QObject::connect(&watch, &QTimer::timeout, [&] {
                        QDialog *dialog = newDialog(shown);
                        if (!dialog)
                            return;
                        watch.stop();
                        opened = true;
                        const QString dialogClass = QString::fromLatin1(dialog->metaObject()->className());
                        for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
                            if (b->isVisible() && b->isEnabled() && buttonText(b).contains(QLatin1String("Send")))
                                judge(dialog, b,
                                      name + QStringLiteral(", %1 \"%2\"").arg(dialogClass, buttonText(b)),
                                      v.device, refuse, nullptr);
                        dialog->reject();
                    });
                    watch.start();
                    withhold(refuse, true);
                    judge(top, button, name, v.device, refuse, &opened);
                    watch.stop();
                    withhold(refuse, false);
                    TestSeam::clearQueues();
                    settle(window);
                }
            }
        };
        forEachRecord(faults, false, [&](const Visit &v, const QString &variant) {
            pressAll(v, variant);
            if (v.pageClass != QLatin1String("CVDMotionDetect") || variant != QLatin1String("as the catalogue has it"))
                return;
            using Motion = tagKestrin_MotionDetectConfig;
            const int channel = window->boundChannel();
            QByteArray record(int(sizeof(Motion)), '\0');
            if (KestrinSim_ReadConfigRecord(v.device, channel, DeviceConfig_AlarmMotionDetect, record.data(),
                                            int(record.size()))
                != 1)
                return;
            auto *m = reinterpret_cast<Motion *>(record.data());
            m->bSupportVoiceType = true;
            m->pMotionConfigs.stMonionConfig.hEvent.bVoice = true;
            m->pMotionConfigs.stMonionConfig.hEvent.voiceType = kKestrinCustomVoice;
            m->stVoiceTips.nCount = 1;
            m->stVoiceTips.stVoiceSingleTip[0].nVoiceEnum = kKestrinCustomVoice;
            std::strcpy(m->stVoiceTips.stVoiceSingleTip[0].sVoiceText, "Custom");
            if (KestrinSim_SeedConfigRecord(v.device, channel, DeviceConfig_AlarmMotionDetect, record.constData(),
                                            int(record.size()))
                == 1)
                pressAll(v, QStringLiteral("offering the custom voice"));
        });
        TestSeam::recordNotices(false);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        qInfo("pressed: %s", qPrintable(pressed.join(QStringLiteral("; "))));
        const QString all = pressed.join(QLatin1Char('\n'));
        for (const char *must : {"COtherToolFunctionConfig \"ExportConfig\"", "CFaceDetectConfig \"Setting\"",
                                 "CSetSoundPlayType \"SendRecord\""})
            for (const char *mode : {"kept", "refused at once"})
                if (QLatin1String(must).contains(QLatin1String("SendRecord"))
                    && QLatin1String(mode) == QLatin1String("refused at once"))
                    continue; // the voice dialog opens again only once (see the class test for its refusal)
                else
                if (!QRegularExpression(QRegularExpression::escape(QLatin1String(must)) + QStringLiteral(".*, ")
                                        + QLatin1String(mode))
                         .match(all)
                         .hasMatch())
                    faults << QStringLiteral("never pressed, %1: %2").arg(QLatin1String(mode), QLatin1String(must));
        QVERIFY2(faults.isEmpty(), faultsListed(faults).constData());
    }

    // Every dialog a page opens from a button: OK untouched and the page's
    // Apply leave the device as it was, with the record as the catalogue
    // has it and with one no form chose.
    void untouchedDialogsGiveBackTheRecord_data()
    {
        QTest::addColumn<bool>("offGrid");
        QTest::newRow("as the catalogue has it") << false;
        // With every word -1 every flag is set, so the buttons that follow
        // an enable box open their dialogs too.
        QTest::newRow("every word -1") << true;
    }
    void untouchedDialogsGiveBackTheRecord()
    {
        QFETCH(bool, offGrid);
        findPages();
        QVERIFY(!m_visits.isEmpty());
        CDeviceConfigWidget *window = config();
        QStringList faults, met;
        for (int at = 0; at < m_visits.size(); ++at) {
            const Visit &v = m_visits.at(at);
            if (!inSample(at, v.pageClass))
                continue;
            CConfigPageBase *page = reachRead(v, faults);
            if (!page)
                continue;
            const int type = page->configType();
            const int size = page->configSize();
            const int channel = window->boundChannel();
            if (qobject_cast<CDigitalChannelConfig *>(page) && channel < 0)
                continue;
            const QByteArray factory = heldRecord(v, page, channel);
            const bool kept = !factory.isEmpty();
            if (offGrid && !kept)
                continue;
            const QString what = offGrid ? QStringLiteral("every word -1") : QStringLiteral("as the catalogue has it");
            const QByteArray record = offGrid ? QByteArray(size, char(0xFF)) : QByteArray();
            // The row's record, then those that open the dialogs a page
            // offers only for some records.
            QList<QPair<QString, QByteArray>> variants{{what, record}};
            if (kept)
                variants += dialogRecords(v.pageClass, offGrid ? record : factory, channel, what);
            bool seeded = false;
            for (const auto &[variant, bytes] : std::as_const(variants)) {
                if (!bytes.isEmpty()) {
                    QCOMPARE(KestrinSim_SeedConfigRecord(v.device, channel, type, bytes.constData(), size), 1);
                    seeded = true;
                }
                page = reach(v);
                if (!page || !QTest::qWaitFor([page] { return !page->readPending(); }, kWaitMs) || !settle(window))
                    break;
                // Each trigger, then each dialog button of what it opened.
                const int triggers = int(dialogTriggers(window->stack()->currentWidget()).size());
                for (int i = 0; i < triggers; ++i) {
                    int innerCount = 0;
                    for (int inner = -1; inner < innerCount; ++inner)
                        if (!tryDialog(v, i, inner, inner < 0 ? &innerCount : nullptr, variant, faults, met))
                            break;
                }
            }
            if (seeded)
                QCOMPARE(KestrinSim_SeedConfigRecord(v.device, channel, type, factory.constData(), size), 1);
        }
        qInfo("dialogs met: %s", qPrintable(met.join(QStringLiteral("; "))));
        QVERIFY2(faults.isEmpty(), faultsListed(faults).constData());
        QVERIFY2(!met.isEmpty(), "no dialog met");
    }

    // The light control dialog of each channel of the lighting controller,
    // on the lighting page a host makes: Save untouched leaves the
    // controller as it was, with its record as the catalogue has it and
    // with the walk's off-grid records.
    void untouchedLightControlGivesBackTheRecord()
    {
        const long device = m_devices.value(QStringLiteral("Lighting Controller"));
        QVERIFY(device > 0);
        QByteArray factory(int(sizeof(Kestrin_EBM_CfgAll)), '\0');
        QCOMPARE(KestrinSim_ReadConfigRecord(device, -1, DeviceConfig_EBM_BALLAST, factory.data(),
                                             int(factory.size())),
                 1);
        CBallastConfigWidget page;
        page.resize(1100, 720);
        page.show();
        page.onBindDeviceChannel(device, -1);
        CBallastSetWidget *view = page.m_ballastSetWidget;
        QVERIFY(QTest::qWaitFor([view] { return !view->ui.label_Version->text().isEmpty(); }, kWaitMs));
        const quint32 seed = walkSeed();
        QRandomGenerator random(seed);
        QList<QPair<QString, QByteArray>> records{{QStringLiteral("as the catalogue has it"), factory}};
        records += offGridRecords(factory, random);
        QStringList faults, met;
        for (const auto &[what, record] : std::as_const(records)) {
            QCOMPARE(KestrinSim_SeedConfigRecord(device, -1, DeviceConfig_EBM_BALLAST, record.constData(),
                                                 int(record.size())),
                     1);
            for (CBallastChannelSetWidget *channel : view->m_channelSet) {
                const QString name = QStringLiteral("light control of channel %1 with the record %2")
                                         .arg(channel->m_index + 1)
                                         .arg(what);
                // Once the page has its answers and shows no loading
                // picture over the channels.
                if (!QTest::qWaitFor(
                        [view] {
                            KestrinSim_WaitIdle(100);
                            return view->requestsInFlight().isEmpty() && !view->_widgetFront->isVisible();
                        },
                        kWaitMs))
                    faults << name + QStringLiteral(": the page's reads never ended");
                const Holdings before = holdingsOf(device);
                QAbstractButton *set = channel->ui.btnSet;
                const QString dialog = acceptWhatOpens([set] { QTest::mouseClick(set, Qt::LeftButton); }, name,
                                                       faults, met, -1, nullptr, true);
                if (dialog.isEmpty()) {
                    const QString state = set->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled");
                    faults << name + QStringLiteral(": no dialog opened (Set %1)").arg(state);
                    continue;
                }
                if (!met.contains(dialog))
                    met << dialog;
                KestrinSim_WaitIdle(kWaitMs);
                QCoreApplication::processEvents();
                const QStringList changed = changes(before, holdingsOf(device));
                if (!changed.isEmpty())
                    faults << name + QStringLiteral(": untouched Save changed ") + changed.join(QStringLiteral("; "));
            }
        }
        QCOMPARE(KestrinSim_SeedConfigRecord(device, -1, DeviceConfig_EBM_BALLAST, factory.constData(),
                                             int(factory.size())),
                 1);
        page.hide();
        qInfo("light control dialogs met: %s", qPrintable(met.join(QStringLiteral("; "))));
        QVERIFY2(faults.isEmpty(), faultsListed(faults, seed).constData());
    }

    // The AI box channel dialog, opened by EditDevice on channels whose
    // numbers and protocol the form cannot show: OK untouched leaves the box
    // holding what it had, with no refusal.
    void untouchedAIBoxDialogKeepsTheChannel()
    {
        const long device = m_devices.value(QStringLiteral("Walk Recorder"));
        QVERIFY(device > 0);
        const struct {
            const char *what;
            int port;
            int channel;
            const char *protocol;
        } records[] = {
            {"as the page writes one", 34567, 0, "KORVA"},
            {"port 0", 0, 0, "KORVA"},
            {"port 70000", 70000, 1, "ONVIF"},
            {"port -1", -1, 0, "KORVA"},
            {"remote channel -1", 80, -1, "KORVA"},
            {"remote channel 2147483647", 80, std::numeric_limits<int>::max(), "KORVA"},
            {"remote channel -2147483648", 80, std::numeric_limits<int>::min(), "ONVIF"},
            {"protocol RTSP", 554, 3, "RTSP"},
        };
        QStringList faults, met;
        for (const auto &r : records) {
            const QString name = QStringLiteral("AI box channel 1 with %1").arg(QLatin1String(r.what));
            if (!seedAIBoxChannel(device, 0, r.port, r.channel, r.protocol)) {
                faults << name + QStringLiteral(": the box did not take it");
                continue;
            }
            CAIBox *page = showAIBox(device);
            if (!page) {
                faults << name + QStringLiteral(": the AI box page not reached");
                continue;
            }
            page->destTable()->setCurrentCell(0, 1);
            const Holdings before = holdingsOf(device);
            const QString dialog = acceptWhatOpens(
                [page] { QTest::mouseClick(page->editButton(), Qt::LeftButton); }, name, faults, met);
            if (dialog.isEmpty())
                faults << name + QStringLiteral(": EditDevice opened no dialog");
            else if (!met.contains(dialog))
                met << dialog;
            if (!QTest::qWaitFor([page] { return KestrinSim_WaitIdle(100) == 1 && page->outstanding() == 0; },
                                 kWaitMs))
                faults << name + QStringLiteral(": the page's requests never ended");
            const QStringList refused = refusals();
            if (!refused.isEmpty())
                faults << name + QStringLiteral(": told ") + refused.join(QStringLiteral(" | "));
            const QStringList changed = changes(before, holdingsOf(device));
            if (!changed.isEmpty())
                faults << name + QStringLiteral(": untouched OK changed ") + changed.join(QStringLiteral("; "));
            TestSeam::recordNotices(false);
        }
        QVERIFY(clearAIBoxChannel(device, 0));
        config()->onReturnMainPanel();
        qInfo("AI box dialogs met: %s", qPrintable(met.join(QStringLiteral("; "))));
        QVERIFY2(faults.isEmpty(), faultsListed(faults).constData());
        QVERIFY2(!met.isEmpty(), "no AI box dialog met");
    }

    // What the AI box page asks the box (the searches, an edit's and a
    // delete's write, the channel list when it shows), with the answers
    // kept and with the request refused at once: each ends within the
    // window's time limit with its failure told, every control enabled
    // again and no wait cursor left.
    void aiBoxRequestsEnd()
    {
        const long device = m_devices.value(QStringLiteral("Walk Recorder"));
        QVERIFY(device > 0);
        constexpr int kLimitMs = 400;
        CDeviceConfigWidget::setAnswerTimeoutMs(kLimitMs);
        CDeviceConfigWidget *window = config();
        QStringList faults, met;
        const QList<QPair<QString, std::function<CAIBox *(CAIBox *)>>> presses = {
            {QStringLiteral("Filter with \"All Networks\""),
             [](CAIBox *page) {
                 page->protocolList()->setCurrentIndex(0);
                 QTest::mouseClick(page->filterButton(), Qt::LeftButton);
                 return page;
             }},
            {QStringLiteral("Filter with \"ONVIF\""),
             [](CAIBox *page) {
                 page->protocolList()->setCurrentIndex(2);
                 QTest::mouseClick(page->filterButton(), Qt::LeftButton);
                 return page;
             }},
            {QStringLiteral("EditDevice, OK"),
             [&](CAIBox *page) {
                 page->destTable()->setCurrentCell(0, 1);
                 QStringList unused;
                 acceptWhatOpens([page] { QTest::mouseClick(page->editButton(), Qt::LeftButton); },
                                 QStringLiteral("AI box EditDevice"), unused, met);
                 return page;
             }},
            {QStringLiteral("Delete"),
             [](CAIBox *page) {
                 page->destTable()->setCurrentCell(0, 1);
                 QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
                 return page;
             }},
            {QStringLiteral("its button (the channel list)"),
             [window](CAIBox *page) {
                 QTest::mouseClick(aiBoxButton(window), Qt::LeftButton);
                 return window->stack()->currentWidget() == page ? page : nullptr;
             }},
        };
        for (const bool refused : {false, true}) {
            for (const auto &[what, act] : presses) {
                const QString name = QStringLiteral("AI box %1, %2")
                                         .arg(what, refused ? QStringLiteral("refused at once")
                                                            : QStringLiteral("its answers kept"));
                CAIBox *page = seedAIBoxChannel(device, 0, 34567, 0, "KORVA") ? showAIBox(device) : nullptr;
                if (!page) {
                    faults << name + QStringLiteral(": the AI box page not reached");
                    continue;
                }
                QList<QWidget *> enabled;
                for (QWidget *w : page->findChildren<QWidget *>())
                    if (w->isVisible() && w->isEnabled())
                        enabled << w;
                // The panel's button is pressed from the panel.
                if (what.startsWith(QLatin1String("its button"))) {
                    window->onReturnMainPanel();
                    if (!panelReady(window) || !aiBoxButton(window)) {
                        faults << name + QStringLiteral(": no AI box button");
                        continue;
                    }
                }
                TestSeam::recordNotices(true);
                if (refused) {
                    KestrinSim_ForceResult("GetDeviceConfig", -1, 1);
                    KestrinSim_ForceResult("SetDeviceConfig", -1, 1);
                } else {
                    keepAnswers(true);
                }
                page = act(page);
                const bool ended = page && QTest::qWaitFor(
                                               [&] {
                                                   return page->outstanding() == 0
                                                          && !TestSeam::recordedNotices().isEmpty()
                                                          && !QApplication::overrideCursor()
                                                          && std::all_of(enabled.cbegin(), enabled.cend(),
                                                                         [](QWidget *w) { return w->isEnabled(); });
                                               },
                                               kLimitMs + 4000);
                keepAnswers(false);
                KestrinSim_ForceResult("GetDeviceConfig", 0, 0);
                KestrinSim_ForceResult("SetDeviceConfig", 0, 0);
                if (!ended) {
                    QStringList disabled;
                    for (QWidget *w : std::as_const(enabled))
                        if (!w->isEnabled())
                            disabled << w->objectName();
                    faults << name
                                  + QStringLiteral(": not ended after the time limit (%1 waiting, notices: %2, "
                                                   "wait cursor: %3, disabled: %4)")
                                        .arg(page ? page->outstanding() : -1)
                                        .arg(TestSeam::recordedNotices().join(QStringLiteral(" | ")),
                                             QApplication::overrideCursor() ? QStringLiteral("yes")
                                                                            : QStringLiteral("no"),
                                             disabled.join(QStringLiteral(", ")));
                }
                TestSeam::recordNotices(false);
                KestrinSim_WaitIdle(kWaitMs);
                QCoreApplication::processEvents();
            }
        }
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        QVERIFY(clearAIBoxChannel(device, 0));
        window->onReturnMainPanel();
        QVERIFY2(faults.isEmpty(), faultsListed(faults).constData());
    }

    // A save answered after the time limit is told as failed; its answer
    // then belongs to no newer save: a second save, with a value changed and
    // refused by the device, is told its refusal, never a success, and the
    // device holds what the operator was told.
    void lateAnswerBelongsToItsSave_data()
    {
        QTest::addColumn<int>("family");
        QTest::newRow("configuration pages") << 0;
        QTest::newRow("lighting panel and light control dialog") << 1;
        QTest::newRow("plate pages and plate area dialog") << 2;
        QTest::newRow("pages' own waits: camera debug text, AI box") << 3;
        // Every answer later than the limit: the second pressed at once and
        // refused is never told the first one's success.
        QTest::newRow("slow device: lighting panel and light control dialog") << 4;
        QTest::newRow("slow device: plate pages and plate area dialog") << 5;
        // The device drops before the second's answer: nothing can be read
        // back, and the second is never told success.
        QTest::newRow("dropped device: lighting panel and light control dialog") << 6;
        QTest::newRow("dropped device: plate pages and plate area dialog") << 7;
        QTest::newRow("slow device: Alarm output and Record pages") << 8;
        QTest::newRow("dropped device: Alarm output and Record pages") << 9;
    }
    void lateAnswerBelongsToItsSave()
    {
        QFETCH(int, family);
        QStringList faults;
        // Run alone, the rows that reach pages through the window walk
        // first to find them.
        if (family == 0 || family == 3) {
            findPages();
            QVERIFY(!m_visits.isEmpty());
        }
        QElapsedTimer clock;
        clock.start();
        if (family == 0)
            latePageSaves(faults);
        else if (family == 1)
            lateLightingWrites(faults);
        else if (family == 2)
            latePlateWrites(faults);
        else if (family == 3)
            latePageOwnWrites(faults);
        else if (family == 4)
            lateLightingWrites(faults, Then::SlowRefused);
        else if (family == 5)
            latePlateWrites(faults, Then::SlowRefused);
        else if (family == 6)
            lateLightingWrites(faults, Then::Dropped);
        else if (family == 7)
            latePlateWrites(faults, Then::Dropped);
        else if (family == 8)
            lateWindowSaves(faults, Then::SlowRefused);
        else
            lateWindowSaves(faults, Then::Dropped);
        qInfo("late answers: %lld ms for this row", qint64(clock.elapsed()));
        QVERIFY2(faults.isEmpty(), faultsListed(faults).constData());
    }

    // A lost answer spoils no later save: at each place the operator saves
    // a record (five plate pages and the plate area dialog, the lighting
    // channel panel, and the System, Alarm output and Record pages of the
    // configuration window), the first save's answer never comes and is
    // told as failed; the saves after it are each told their own result at
    // once, and the device holds what it was told it took.
    void lostAnswerSpoilsNoLaterSave_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<bool>("refuseSecond");
        const char *const places[] = {"plate entry/exit page", "plate gate page", "plate LED screen page",
                                      "plate LED show page",   "plate list work mode page", "plate area dialog",
                                      "lighting channel panel", "System page",          "Alarm output page",
                                      "Record page"};
        for (int place = 0; place < int(std::size(places)); ++place)
            for (const bool refuse : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                    QLatin1String(places[place]),
                    refuse ? QStringLiteral("second refused") : QStringLiteral("both taken"))))
                    << place << refuse;
    }
    void lostAnswerSpoilsNoLaterSave()
    {
        QFETCH(int, place);
        QFETCH(bool, refuseSecond);
        QStringList faults;
        lostAnswerAt(place, refuseSecond, faults);
        QVERIFY2(faults.isEmpty(), faultsListed(faults).constData());
    }

    // Each page class the walk reached, its read failed: it lives, says so,
    // and sends nothing it did not read.
    void damagedAnswers()
    {
        findPages();
        QVERIFY(!m_visits.isEmpty());
        CDeviceConfigWidget *window = config();
        QStringList faults;
        for (int at = 0; at < m_visits.size(); ++at) {
            const Visit &v = m_visits.at(at);
            if (!inSample(at, v.pageClass))
                continue;
            // The page's record, type and channel, as it reads them.
            CConfigPageBase *page = reachRead(v, faults);
            if (!page)
                continue;
            const int type = page->configType();
            const int channel = window->boundChannel();

            // Failed reads, by the device's answer and by the library's refusal.
            for (const bool refused : {false, true})
                for (const int code : {-1, -3, -100}) {
                    const QString what = QStringLiteral("%1 %2").arg(refused ? QStringLiteral("refused with")
                                                                             : QStringLiteral("answered"))
                                             .arg(code);
                    TestSeam::recordNotices(true);
                    if (!refused)
                        KestrinSim_SetConfigResult(type, 0, code);
                    page = reach(v, [refused, code] {
                        if (refused)
                            KestrinSim_ForceResult("GetDeviceConfig", code, 1);
                    });
                    const bool answered = page && QTest::qWaitFor([page] { return !page->readPending(); }, kWaitMs);
                    settle(window);
                    KestrinSim_SetConfigResult(type, 0, 1);
                    KestrinSim_ForceResult("GetDeviceConfig", 0, 0);
                    if (!answered) {
                        faults << v.pageClass + QStringLiteral(" %1: no answer").arg(what);
                        continue;
                    }
                    // A device's -1 to an alarm input read comes with the
                    // record: the window takes it as read.
                    if (!refused && code == -1 && type == DeviceConfig_AlarmInput)
                        continue;
                    if (page->canSave())
                        faults << v.pageClass + QStringLiteral(" %1: takes the failed read as good (last sent %2)")
                                                    .arg(what, ZorvikTest::PageHarness::lastSent(v.device));
                    if (TestSeam::recordedNotices().isEmpty())
                        faults << v.pageClass + QStringLiteral(" %1: no notice").arg(what);
                    const Holdings before = holdingsOf(v.device);
                    QByteArray carriedBefore, carriedAfter;
                    const QString sentBefore = ZorvikTest::PageHarness::lastSent(v.device, &carriedBefore);
                    // Apply, or the save it would ask for where only Cancel
                    // is left enabled.
                    QAbstractButton *apply = applyOf(window->stack()->currentWidget());
                    if (apply && apply->isEnabled())
                        QTest::mouseClick(apply, Qt::LeftButton);
                    else
                        page->requestSave();
                    settle(window);
                    const QString sentAfter = ZorvikTest::PageHarness::lastSent(v.device, &carriedAfter);
                    if (isSend(sentAfter) && (sentAfter != sentBefore || carriedAfter != carriedBefore))
                        faults << v.pageClass + QStringLiteral(" %1: Apply sent %2").arg(what, sentAfter);
                    const QStringList changed = changes(before, holdingsOf(v.device));
                    if (!changed.isEmpty())
                        faults << v.pageClass + QStringLiteral(" %1: Apply changed ").arg(what)
                                      + changed.join(QStringLiteral("; "));
                }
            TestSeam::recordNotices(false);
            qInfo("damaged answers: %s (type %d) on device %ld channel %d", qPrintable(v.pageClass), type, v.device,
                  channel);
        }
        QVERIFY2(faults.isEmpty(), faultsListed(faults).constData());
    }

    // Dialogs holding device texts and numbers their forms cannot show, on
    // records that hold them: the text line dialog of a camera's channel
    // (lines past the line budget, without a terminator, with bytes after a
    // zero or of no character), and the device user page's Modify User,
    // Modify Group and security questions (names and memos longer than the
    // typing limits, an answer filling its field, contacts the checks
    // refuse, a verification number of neither choice), then the walk's
    // off-grid records.  OK or save untouched: nothing refused, and the
    // device holds exactly what it held.
    void dialogsKeepWhatTheirFormsCannotShow()
    {
        findPages();
        QVERIFY(!m_visits.isEmpty());
        CDeviceConfigWidget *window = config();
        const quint32 seed = walkSeed();
        QRandomGenerator random(seed);
        QStringList faults, met;
        const auto visitOf = [this](const char *pageClass, const char *device, int channel) {
            for (Visit v : std::as_const(m_visits))
                if (v.pageClass == QLatin1String(pageClass)) {
                    v.device = m_devices.value(QLatin1String(device));
                    v.channel = channel;
                    return std::optional<Visit>(v);
                }
            return std::optional<Visit>();
        };
        const auto putBytes = [](char *field, int size, const QByteArray &bytes) {
            std::memset(field, 0, size_t(size));
            std::memcpy(field, bytes.constData(), size_t(qMin(size, int(bytes.size()))));
        };

        // The text line dialog (and the overlay page's other dialogs) on the
        // camera's channel, with the text lines offered.
        using Overlay = tagKestrin_OUTPUT_MODE_CONFIG_INFO;
        const std::optional<Visit> overlay = visitOf("COutputModeConfig", "IPC Entrance", 0);
        QVERIFY2(overlay, "no overlay page met");
        CConfigPageBase *page = reachRead(*overlay, faults);
        QVERIFY2(page, "the overlay page is not reached on the camera's channel");
        const int overlayType = page->configType();
        const QByteArray overlayFactory = heldRecord(*overlay, page, overlay->channel);
        QCOMPARE(overlayFactory.size(), int(sizeof(Overlay)));
        const auto withLines = [&](QByteArray r, const QList<QByteArray> &lines) {
            auto *o = reinterpret_cast<Overlay *>(r.data());
            r[int(offsetof(Overlay, stOutPutConfig.bSupportOSD))] = 1;
            r[int(offsetof(Overlay, stOutPutConfig.bIsIPC))] = 1;
            for (int i = 0; i < lines.size(); ++i)
                putBytes(o->stOutPutConfig.stOSDInfoCfgs.vOSDInfoAll[overlay->channel].ppInfo[i], kKestrinOsdLineBytes,
                         lines.at(i));
            return r;
        };
        // The text line button: the dialog button in the row of the text
        // line box's switch.
        const auto osdTrigger = [](QWidget *top) {
            auto *box = top->findChild<QCheckBox *>(QStringLiteral("checkBoxOsd"));
            QGridLayout *grid = nullptr;
            for (QGridLayout *g : top->findChildren<QGridLayout *>())
                if (box && g->indexOf(box) >= 0)
                    grid = g;
            if (!grid || !box->isVisible())
                return -1;
            int row = -1, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(box), &row, &column, &rows, &columns);
            const QList<QAbstractButton *> buttons = dialogButtons(top);
            for (int i = 0; i < buttons.size(); ++i) {
                const int at = grid->indexOf(buttons.at(i));
                int r = -1;
                if (at >= 0)
                    grid->getItemPosition(at, &r, &column, &rows, &columns);
                if (at >= 0 && r == row)
                    return i;
            }
            return -1;
        };
        const QByteArray letters40("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn");
        const QByteArray full(kKestrinOsdLineBytes, 'q');
        const QByteArray afterZero("AB\0XYZ", 6);
        const QByteArray wide = QByteArray("\xD6\xD0").repeated(20); // 20 two-byte characters
        const QByteArray noCharacter("\xFF\xFE\x80");
        QList<QPair<QString, QByteArray>> overlayRecords{
            {QStringLiteral("lines past the budget, unterminated, after a zero, two-byte"),
             withLines(overlayFactory, {letters40, full, afterZero, wide})},
            {QStringLiteral("a line of bytes of no character"),
             withLines(overlayFactory, {noCharacter, wide, afterZero, letters40})},
        };
        for (const auto &[what, record] : offGridRecords(overlayFactory, random))
            overlayRecords.append({what, withLines(record, {})});
        for (const auto &[what, record] : std::as_const(overlayRecords)) {
            QCOMPARE(KestrinSim_SeedConfigRecord(overlay->device, overlay->channel, overlayType, record.constData(),
                                                 int(record.size())),
                     1);
            page = reach(*overlay);
            if (!page || !QTest::qWaitFor([page] { return !page->readPending(); }, kWaitMs) || !settle(window)) {
                faults << QStringLiteral("COutputModeConfig with the record %1: not reached").arg(what);
                continue;
            }
            const int trigger = osdTrigger(window->stack()->currentWidget());
            if (trigger < 0)
                faults << QStringLiteral("COutputModeConfig with the record %1: no text line button").arg(what);
            else
                tryDialog(*overlay, trigger, -1, nullptr, what, faults, met);
        }
        QCOMPARE(KestrinSim_SeedConfigRecord(overlay->device, overlay->channel, overlayType,
                                             overlayFactory.constData(), int(overlayFactory.size())),
                 1);
        if (!met.contains(QStringLiteral("COutputModeConfig -> COsdInfoDlg")))
            faults << QStringLiteral("the text line dialog was not met");

        // The device user page of a recorder offering every function.
        const std::optional<Visit> users = visitOf("CUserManagerConfig", "Walk Recorder", -1);
        QVERIFY2(users, "no device user page met");
        const long recorder = users->device;
        // Accounts as a device may hold them, past the form's typing limits.
        const QByteArray groupName("night_shift_viewers2");
        const QByteArray userName("operator_station_20x");
        const QByteArray memo31("memo of the night shift account");
        tagKestrin_UserGroupInfo group{};
        putBytes(group.name, kKestrinAccountNameBytes, groupName);
        putBytes(group.memo, kKestrinAccountNameBytes, memo31);
        group.rigthNum = 2;
        putBytes(group.rights[0], kKestrinAccountNameBytes, "QueryLog");
        putBytes(group.rights[1], kKestrinAccountNameBytes, "SysInfo");
        tagKestrin_DeviceUserInfo user{};
        putBytes(user.name, kKestrinAccountNameBytes, userName);
        putBytes(user.Groupname, kKestrinAccountNameBytes, groupName);
        putBytes(user.memo, kKestrinAccountNameBytes, memo31);
        user.rigthNum = 1;
        putBytes(user.rights[0], kKestrinAccountNameBytes, "QueryLog");
        user.shareable = true;
        tagKestrin_DeviceUserInfo dotted = user;
        putBytes(dotted.name, kKestrinAccountNameBytes, "night.operator");
        putBytes(dotted.memo, kKestrinAccountNameBytes, noCharacter);
        QCOMPARE(Kestrin_Client_SetDeviceConfig(recorder, -1, DeviceConfig_UserManagerAddGroup,
                                                reinterpret_cast<const char *>(&group), int(sizeof group)),
                 1);
        for (const tagKestrin_DeviceUserInfo *u : {&user, &dotted})
            QCOMPARE(Kestrin_Client_SetDeviceConfig(recorder, -1, DeviceConfig_UserManagerAddUser,
                                                    reinterpret_cast<const char *>(u), int(sizeof *u)),
                     1);
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        auto accounts = std::make_unique<tagKestrin_UserManageInfo>();
        QCOMPARE(KestrinSim_ReadConfigRecord(recorder, -1, DeviceConfig_UserManager, reinterpret_cast<char *>(accounts.get()),
                                             int(sizeof *accounts)),
                 1);
        const int userCount = qBound(0, accounts->userNum, kKestrinMaxUsers);
        const int groupCount = qBound(0, accounts->groupNum, kKestrinMaxGroups);
        QVERIFY2(userCount >= 5 && groupCount >= 3, "the accounts were not added");

        // Opens a modal dialog of the page by its button, picks the entry
        // of the dialog's list to act on, presses `press` untouched and
        // waits until the dialog has its answer and ends.
        const auto modifyUntouched = [&](const QString &button, const char *list, int entry, const QString &name) {
            if (!reachRead(*users, faults))
                return;
            QWidget *top = window->stack()->currentWidget();
            QAbstractButton *opener = nullptr;
            for (QAbstractButton *b : top->findChildren<QAbstractButton *>())
                if (b->isVisible() && b->isEnabled() && buttonText(b) == button)
                    opener = b;
            if (!opener) {
                faults << name + QStringLiteral(": no \"%1\" on the page").arg(button);
                return;
            }
            const QSet<QWidget *> before = ZorvikTest::shownWindows();
            const Holdings held = holdingsOf(recorder);
            QPointer<QDialog> dialog;
            bool pressed = false, done = false;
            QElapsedTimer clock;
            clock.start();
            QTimer timer;
            timer.setInterval(20);
            QObject::connect(&timer, &QTimer::timeout, [&] {
                if (!pressed) {
                    dialog = newDialog(before);
                    if (!dialog) {
                        if (clock.elapsed() > kWaitMs) {
                            faults << name + QStringLiteral(": no dialog opened");
                            done = true;
                            timer.stop();
                        }
                        return;
                    }
                    auto *box = dialog->findChild<QComboBox *>(QLatin1String(list));
                    QAbstractButton *modify = nullptr;
                    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
                        if (b->isVisible() && buttonText(b) == QLatin1String("Modify"))
                            modify = b;
                    if (!box || entry >= box->count() || !modify) {
                        faults << name + QStringLiteral(": %1 has no entry %2 or no Modify")
                                             .arg(QString::fromLatin1(dialog->metaObject()->className()))
                                             .arg(entry);
                        dialog->reject();
                        done = true;
                        timer.stop();
                        return;
                    }
                    box->setCurrentIndex(entry);
                    if (!modify->isEnabled()) {
                        faults << name + QStringLiteral(": Modify disabled");
                        dialog->reject();
                        done = true;
                        timer.stop();
                        return;
                    }
                    const QString pair = QStringLiteral("CUserManagerConfig -> %1")
                                             .arg(QString::fromLatin1(dialog->metaObject()->className()));
                    if (!met.contains(pair))
                        met << pair;
                    TestSeam::recordNotices(true);
                    pressed = true;
                    clock.restart();
                    QTest::mouseClick(modify, Qt::LeftButton);
                    return;
                }
                KestrinSim_WaitIdle(0);
                if (dialog && dialog->isVisible() && clock.elapsed() < kWaitMs)
                    return;
                timer.stop();
                done = true;
                const QStringList refused = refusals();
                if (!refused.isEmpty() || (dialog && dialog->isVisible()))
                    faults << name + QStringLiteral(": untouched Modify refused: ") + refused.join(QStringLiteral(" | "));
                if (dialog && dialog->isVisible())
                    dialog->reject();
            });
            timer.start();
            QTest::mouseClick(opener, Qt::LeftButton);
            if (!QTest::qWaitFor([&done] { return done; }, 3 * kWaitMs))
                faults << name + QStringLiteral(": the dialog never ended");
            timer.stop();
            TestSeam::recordNotices(false);
            settle(window);
            KestrinSim_WaitIdle(kWaitMs);
            QCoreApplication::processEvents();
            const QStringList changed = changes(held, holdingsOf(recorder));
            if (!changed.isEmpty())
                faults << name + QStringLiteral(": untouched Modify changed ") + changed.join(QStringLiteral("; "));
        };
        for (int u = 0; u < userCount; ++u) {
            const QString who = QString::fromLatin1(QByteArray(accounts->userList[u].name,
                                                               qstrnlen(accounts->userList[u].name, 32)));
            if (who == QLatin1String("admin"))
                continue; // its name, group and rights are not for changing
            modifyUntouched(QStringLiteral("Modify User"), "comboBoxUserName", u,
                            QStringLiteral("Modify User of \"%1\"").arg(who));
        }
        for (int g = 0; g < groupCount; ++g)
            modifyUntouched(QStringLiteral("Modify Group"), "comboBoxGroupName", g,
                            QStringLiteral("Modify Group of group %1").arg(g + 1));

        // The security questions window: saved untouched on answers and
        // contacts the checks would refuse as typed, then on the off-grid
        // records with two questions chosen.
        using Safe = tagKestrin_SafeQustion;
        QByteArray safeFactory(int(sizeof(Safe)), '\0');
        QCOMPARE(KestrinSim_ReadConfigRecord(recorder, -1, DeviceConfig_UserManagerSafeQuestion, safeFactory.data(),
                                             int(safeFactory.size())),
                 1);
        const auto safeRecord = [&](QByteArray r, const std::function<void(tagKestrin_PasswordSafety &)> &change) {
            tagKestrin_PasswordSafety &s = reinterpret_cast<Safe *>(r.data())->stPasswordSafty;
            s.PwdResetQs[0].questionIndex = 1;
            s.PwdResetQs[1].questionIndex = 2;
            if (change)
                change(s);
            return r;
        };
        QByteArray answered = safeRecord(safeFactory, [&](tagKestrin_PasswordSafety &s) {
            putBytes(s.PwdResetQs[0].strAnswer, kKestrinQuestionBytes, "Stored01");
            putBytes(s.PwdResetQs[1].strAnswer, kKestrinQuestionBytes, "Stored02");
            s.iVerifyCodeRestorePwdType = 1;
            putBytes(s.resetMailAddr, 64, "x@y.z");
            putBytes(s.strPhone, 64, "13800000000");
        });
        QList<QPair<QString, QByteArray>> safeRecords{
            {QStringLiteral("an answer filling its 256 bytes"), safeRecord(answered, [&](tagKestrin_PasswordSafety &s) {
                 std::memset(s.PwdResetQs[0].strAnswer, 'a', kKestrinQuestionBytes);
             })},
            {QStringLiteral("a mail the rule refuses, verification 2"),
             safeRecord(answered, [&](tagKestrin_PasswordSafety &s) {
                 putBytes(s.resetMailAddr, 64, "bad");
                 s.iVerifyCodeRestorePwdType = 2;
             })},
            {QStringLiteral("a mail filling its 64 bytes, an answer of no character"),
             safeRecord(answered, [&](tagKestrin_PasswordSafety &s) {
                 std::memset(s.resetMailAddr, 'm', 64);
                 putBytes(s.PwdResetQs[1].strAnswer, kKestrinQuestionBytes, noCharacter);
             })},
            {QStringLiteral("no contact, verification by contact"),
             safeRecord(answered, [&](tagKestrin_PasswordSafety &s) {
                 std::memset(s.resetMailAddr, 0, 64);
                 std::memset(s.strPhone, 0, 64);
             })},
        };
        for (const auto &[what, record] : offGridRecords(safeFactory, random))
            safeRecords.append({what, safeRecord(record, {})});
        for (const auto &[what, record] : std::as_const(safeRecords)) {
            const QString name = QStringLiteral("SafeQuestion with the record %1").arg(what);
            QCOMPARE(KestrinSim_SeedConfigRecord(recorder, -1, DeviceConfig_UserManagerSafeQuestion,
                                                 record.constData(), int(record.size())),
                     1);
            if (!reachRead(*users, faults))
                continue;
            QWidget *top = window->stack()->currentWidget();
            QAbstractButton *opener = nullptr;
            for (QAbstractButton *b : top->findChildren<QAbstractButton *>())
                if (b->isVisible() && b->isEnabled() && buttonText(b) == QLatin1String("SafeQuestion"))
                    opener = b;
            if (!opener) {
                faults << name + QStringLiteral(": no \"SafeQuestion\" on the page");
                continue;
            }
            QTest::mouseClick(opener, Qt::LeftButton);
            QWidget *questions = nullptr;
            (void)QTest::qWaitFor(
                [&questions] {
                    for (QWidget *w : QApplication::topLevelWidgets())
                        if (w->isVisible() && qstrcmp(w->metaObject()->className(), "CUserManagerSafeQuestion") == 0)
                            questions = w;
                    return questions && questions->isEnabled();
                },
                kWaitMs);
            settle(window);
            if (!questions || !questions->isEnabled()) {
                faults << name + QStringLiteral(": the window did not read");
                continue;
            }
            if (!met.contains(QStringLiteral("CUserManagerConfig -> CUserManagerSafeQuestion")))
                met << QStringLiteral("CUserManagerConfig -> CUserManagerSafeQuestion");
            QAbstractButton *ok = nullptr;
            for (QAbstractButton *b : questions->findChildren<QAbstractButton *>())
                if (b->isVisible() && b->isEnabled() && buttonText(b) == QLatin1String("OK"))
                    ok = b;
            if (!ok) {
                faults << name + QStringLiteral(": no OK");
                questions->close();
                continue;
            }
            const Holdings held = holdingsOf(recorder);
            TestSeam::recordNotices(true);
            QTest::mouseClick(ok, Qt::LeftButton);
            settle(window);
            (void)QTest::qWaitFor([questions] { return questions->isEnabled() || questions->isVisible(); }, kWaitMs);
            KestrinSim_WaitIdle(kWaitMs);
            QCoreApplication::processEvents();
            const QStringList refused = refusals();
            if (!refused.isEmpty() || questions->isVisible())
                faults << name + QStringLiteral(": untouched OK refused: ") + refused.join(QStringLiteral(" | "));
            TestSeam::recordNotices(false);
            questions->close();
            const QStringList changed = changes(held, holdingsOf(recorder));
            if (!changed.isEmpty())
                faults << name + QStringLiteral(": untouched OK changed ") + changed.join(QStringLiteral("; "));
        }
        QCOMPARE(KestrinSim_SeedConfigRecord(recorder, -1, DeviceConfig_UserManagerSafeQuestion,
                                             safeFactory.constData(), int(safeFactory.size())),
                 1);

        // The device gets its own accounts back.
        for (const tagKestrin_DeviceUserInfo *u : {&user, &dotted})
            Kestrin_Client_SetDeviceConfig(recorder, -1, DeviceConfig_UserManagerDeleteUser,
                                           reinterpret_cast<const char *>(u), int(sizeof *u));
        Kestrin_Client_SetDeviceConfig(recorder, -1, DeviceConfig_UserManagerDeleteGroup,
                                       reinterpret_cast<const char *>(&group), int(sizeof group));
        KestrinSim_WaitIdle(kWaitMs);
        settle(window);
        qInfo("dialogs met on what their forms cannot show: %s", qPrintable(met.join(QStringLiteral("; "))));
        QVERIFY2(faults.isEmpty(), faultsListed(faults, seed).constData());
        for (const char *pair : {"COutputModeConfig -> COsdInfoDlg", "CUserManagerConfig -> CUserManagerModifyUser",
                                 "CUserManagerConfig -> CUserManagerAddGroup",
                                 "CUserManagerConfig -> CUserManagerSafeQuestion"})
            QVERIFY2(met.contains(QLatin1String(pair)), pair);
    }
};

ZORVIK_TEST(tst_ConfigWalk)

} // namespace tst_configwalk_cpp
#include "tst_configwalk.moc"
