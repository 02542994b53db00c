/*
 * Opens the general configuration pages one after another against a simulated recorder and
 * measures each under every skin. The pages go through checkPage(), which opens the page on a
 * channel and passes it to look() for the picture and the checks. The maintenance page is the
 * exception: it is bound to a second, forty-camera recorder that initTestCase() registers. All
 * rows share one harness and one window, so each row has to leave the window bound to the
 * harness's own device.
 */
#include "maintenancepages.h"
#include "pagelookworld.h"
#include "shippedskin.h"
#include "xtest.h"

#include "devconfig/system/cothertoolfunctionconfig.h"
#include "devconfig/system/cresumedefaultconfig.h"
#include "devconfig/system/csystemconfig.h"
#include "devconfig/system/info/csystemversion.h"
#include "devconfig/system/serial/cptzconfig.h"
#include "devconfig/system/serial/cuartconfig.h"
#include "devconfig/system/users/cusermanagerconfig.h"
#include "ui_cothertoolfunctionconfig.h"
#include "ui_cptzconfig.h"

#include <QComboBox>
#include <QTest>

namespace tst_systempageslook_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Maintenance;

namespace {

// A recorder of forty cameras that keeps their logs: the maintenance page
// shows its camera grid in two rows.
const char *const kWideRecorder = R"([device]
name = Wide Recorder
address = 10.0.0.77
type = NVS
digital = 40
version = V1
capabilities = ipclog
)";

// Writes only when the variable names a folder; unset and empty count alike. The file name joins
// the page's class name and the theme.
void keepShot(const QImage &picture, const QString &what, const QString &theme)
{
    const QString folder = qEnvironmentVariable("ZORVIK_LOOK_SHOTS");
    if (!folder.isEmpty())
        picture.save(QStringLiteral("%1/%2-%3.png").arg(folder, what, theme));
}

} // namespace

// The general pages of the configuration window (system, PTZ, serial port,
// version, users, defaults, maintenance) under the shipped style sheet, in
// every skin, with what the simulated recorder holds.
class tst_SystemPagesLook : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    // Device id of the forty-camera recorder; 0 until initTestCase() has registered it, and only a
    // positive id is accepted there.
    long m_wide = 0;

    void look(CConfigPageBase *page, const QString &theme)
    {
        QWidget *window = PageHarness::window();
        window->resize(1400, 900);
        // A resize may leave layout requests waiting in the queue. They are delivered before the
        // grab, or the picture and the widget geometry could still be those of the old size.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        const QImage picture = window->grab().toImage();
        keepShot(picture, QString::fromLatin1(page->metaObject()->className()), theme);
        checkShown(page, picture, window, page->overlay());
    }
    // A failure in here or in look() ends only the helper, which is why pages() asks
    // currentTestFailed() after each call.
    void checkPage(CConfigPageBase *page, int channel, const QString &theme)
    {
        QVERIFY(m_h.open(page, channel));
        look(page, theme);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_h.setUp());
        // Uses the harness's path, so it has to follow setUp().
        QVERIFY(linkBuiltSkin(m_h.path()));
        m_wide = addSimDevice(kWideRecorder, "10.0.0.77");
        QVERIFY(m_wide > 0);
        // The PTZ page offers its power-on state where the record says so.
        auto ptz = m_h.stored<tagKestrin_PTZConfig>(44, 0);
        // The stored record is read whole, one flag is changed and the whole is written back, so
        // its other fields keep their values.
        ptz.bResumePtzState = true;
        QVERIFY(m_h.seed(44, 0, ptz));
    }
    void cleanupTestCase()
    {
        m_h.tearDown();
        dropShippedSkin();
    }

    void pages_data() { addThemeRows(); }
    void pages()
    {
        QFETCH(QString, theme);
        QVERIFY(!applyShippedSkin(m_h.path(), theme).isEmpty());
        checkPage(windowPage<CSystemConfig>(CapabilityRules::Func_System), -1, theme);
        if (QTest::currentTestFailed())
            return;
        auto *ptz = windowPage<CPTZConfig>(CapabilityRules::Func_PTZ);
        checkPage(ptz, 0, theme);
        if (QTest::currentTestFailed())
            return;
        // Visible because of the flag seeded in initTestCase(); without it the loop below would
        // measure a list nobody sees.
        QVERIFY(ptz->form()->comboBoxState->isVisible());
        // Each state is selected and measured in turn, since choosing another one can change what
        // the page shows.
        for (int i = 0; i < ptz->form()->comboBoxState->count(); ++i) {
            ptz->form()->comboBoxState->setCurrentIndex(i);
            look(ptz, theme);
            if (QTest::currentTestFailed())
                return;
        }
        checkPage(windowPage<cuartconfig>(CapabilityRules::Func_Uart), -1, theme);
        if (QTest::currentTestFailed())
            return;
        checkPage(windowPage<CSystemVersion>(CapabilityRules::Func_Version), -1, theme);
        if (QTest::currentTestFailed())
            return;
        checkPage(windowPage<CUserManagerConfig>(CapabilityRules::Func_UserManager), -1, theme);
        if (QTest::currentTestFailed())
            return;
        checkPage(windowPage<CResumeDefaultConfig>(CapabilityRules::Func_Default), -1, theme);
        if (QTest::currentTestFailed())
            return;
        // The maintenance page of the forty-camera recorder.
        auto *more = windowPage<COtherToolFunctionConfig>(CapabilityRules::Func_More);
        // This page needs the wide recorder, so it is bound and answered by hand instead of
        // through checkPage().
        QVERIFY(bindAndAnswer(m_wide, -1));
        QVERIFY(PageHarness::showRead(more));
        QVERIFY(more->form()->groupBoxExportIpcLog->isVisible());
        look(more, theme);
        // Binds the window back to the harness's device, so the next theme row does not start on
        // the wide recorder.
        emit PageHarness::window()->bindDeviceChannel(m_h.device(), -1);
    }
};

ZORVIK_XTEST(tst_SystemPagesLook)

} // namespace tst_systempageslook_cpp
#include "tst_systempageslook.moc"
