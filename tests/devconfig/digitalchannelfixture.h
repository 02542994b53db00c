// What the digital channel page tests and the remote channel dialog tests
// share: records of the recorder's digital channels and remote devices, the
// page in the configuration window, and a run of the modal dialog.
#pragma once

#include "maintenancepages.h"
#include "shippedskin.h"
#include "../look/pixelmeasure.h"

#include "core/localtext.h"
#include "devconfig/channels/cdigitalchannelconfig.h"
#include "devconfig/channels/cremotechanneldlg.h"
#include "records/remotechannel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <functional>
#include <memory>

namespace ZorvikTest::DigitalChannels {

constexpr int kType = 63;
constexpr int kRemoteType = 64;
constexpr uint32_t kDelays[7] = {0, 40, 80, 160, 240, 320, 400};

using Record = tagKestrin_DigitalChannelConfig;
using Entry = tagKestrin_NetDecorderConfigV3;

// A record of `digital` channels after `analog` others, every channel in use
// on a single link with no remote device.
inline std::unique_ptr<Record> record(int digital, int analog = 0)
{
    auto r = std::make_unique<Record>();
    std::memset(static_cast<void *>(r.get()), 0, sizeof(Record));
    r->bShowDecode = true;
    r->nDigCount = digital;
    r->nGenChnCount = analog;
    std::memcpy(r->stDecodeDelayTimePrame.DecodeDeleyTime, kDelays, sizeof kDelays);
    for (int k = 0; k < 64; ++k) {
        r->stDecordCfgs.DigitChnConf[k].Enable = true;
        r->stDecordCfgs.DigitChnConf[k].TourIntv = 10;
        r->stDecodeParam.iMaxDeleyTime[k] = int32_t(kDelays[2]);
    }
    return r;
}

inline Entry entry(const QString &address, const QString &name = QStringLiteral("cam"), int devType = 0,
                   int channel = 0, int protocol = 0, int port = 34567)
{
    Entry e;
    std::memset(static_cast<void *>(&e), 0, sizeof e);
    LocalText::writeField(e.Address, address);
    LocalText::writeField(e.ConfName, name);
    LocalText::writeField(e.UserName, QStringLiteral("admin"));
    e.DevType = devType;
    e.Channel = channel;
    e.Protocol = protocol;
    e.Port = port;
    return e;
}

inline tagKestrin_Digital_RemoteChannelConfig abilities(const char *version, bool onvif = true, bool mac = false,
                                                       bool nat = false, bool nvr = false)
{
    tagKestrin_Digital_RemoteChannelConfig a;
    std::memset(static_cast<void *>(&a), 0, sizeof a);
    std::strncpy(a.sVersion, version, sizeof a.sVersion - 1);
    a.bOnvifClientSupport = onvif;
    a.bProtocol_Mac = mac;
    a.bProtocol_Nat = nat;
    a.bNVRSupport = nvr;
    a.bLocalSeachSupport = true;
    a.bSetDlgIP = true;
    return a;
}

inline CDigitalChannelConfig *page()
{
    return Maintenance::windowPage<CDigitalChannelConfig>(CapabilityRules::Func_DigitalChannel);
}

inline QStringList column(int c)
{
    QStringList out;
    QStandardItemModel *m = page()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->item(r, c)->text();
    return out;
}

// Runs `open` (which brings up a modal dialog of class D) and, once the
// dialog is up, `inside` with it; closes it with Cancel when `inside` left
// it open.  The dialog that came up, or null.
template <typename D>
D *whileModal(const std::function<void()> &open, const std::function<void(D *)> &inside = {})
{
    D *seen = nullptr;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<D *>(QApplication::activeModalWidget())) {
            timer.stop();
            seen = d;
            if (inside)
                inside(d);
            if (d->isVisible())
                d->reject();
        }
    });
    timer.start();
    open();
    timer.stop();
    return seen;
}

inline CRemoteChannelDlg *whileDialog(const std::function<void()> &open,
                                      const std::function<void(CRemoteChannelDlg *)> &inside = {})
{
    return whileModal<CRemoteChannelDlg>(open, inside);
}

// Waits in the dialog's event loop for this run's answer from the recorder.
inline bool waitForAbilities(CRemoteChannelDlg *d)
{
    return QTest::qWaitFor([d] { return d->abilitiesArrived(); }, PageHarness::kWaitMs);
}

// What an operator could not read in `root` as it is on screen: a control
// outside it, a text cut, or the text of an enabled control against its
// background below 3:1.
inline QStringList unreadable(QWidget *root)
{
    QStringList out;
    // The window as painted: a page's background is its window's.
    QWidget *top = root->window();
    const QImage shot = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (qEnvironmentVariableIsSet("ZORVIK_LOOK_SHOTS"))
        shot.save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/" + root->objectName() + ".png");
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root) || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QRect at(w->mapTo(root, QPoint(0, 0)), w->size());
        if (!root->rect().contains(at))
            out << w->objectName() + QStringLiteral(" outside");
        QString text;
        if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        if (text.isEmpty())
            continue;
        w->ensurePolished();
        const bool cut = qobject_cast<QLabel *>(w) || qobject_cast<QCheckBox *>(w)
            ? w->sizeHint().width() > w->width()
            : w->fontMetrics().horizontalAdvance(text) > w->width();
        if (cut)
            out << w->objectName() + QStringLiteral(" cut");
        // A disabled control is dimmed on purpose by the shared style.
        if (!w->isEnabled())
            continue;
        const QRect onTop(w->mapTo(top, QPoint(1, 1)), w->size() - QSize(2, 2));
        const double contrast = PixelMeasure::textIn(shot, onTop).contrast;
        if (contrast < 3.0)
            out << QStringLiteral("%1 contrast %2").arg(w->objectName()).arg(contrast);
    }
    return out;
}

// Runs `check` with the shipped style sheet of `theme` applied, and puts
// the program's folder and bare look back after.
inline void withShippedSkin(const QString &theme, const std::function<void()> &check)
{
    const QString programDir = CMainIni::programDir();
    QTemporaryDir dir;
    QVERIFY(linkBuiltSkin(dir.path()));
    QVERIFY(!applyShippedSkin(dir.path(), theme).isEmpty());
    const auto restore = qScopeGuard([&] {
        dropShippedSkin();
        CMainIni::setProgramDirOverride(programDir);
    });
    check();
}

} // namespace ZorvikTest::DigitalChannels
