// The channel tabs container on its own (nothing in the program creates it):
// which tabs a bound recorder gets, rebuilt at every showing, Apply saving
// the page on screen, and the remote-channel answers passed on.
#include "maintenancepages.h"
#include "testregistry.h"

#include "devconfig/channels/cchannelmanagerconfig.h"
#include "devconfig/channels/cchannelmodeconfig.h"
#include "devconfig/channels/cdigitalchannelconfig.h"
#include "devconfig/channels/cdigitalchannelstatusconfig.h"

#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace tst_cchannelmanagerconfig_cpp {

using namespace ZorvikTest;

namespace {

// The first recorder has digital channels and the second has none. The tab sets expected in
// tabsFollowTheDevice rest on that difference, so keep it when changing these entries.
const char *const kRecorders = R"([device]
name = HVR-8
address = 10.0.0.71
type = HVR
analog = 4
digital = 4

[device]
name = HVR-4
address = 10.0.0.72
type = HVR
analog = 4
)";

} // namespace

// Each test builds its own container on the stack, after init has added both recorders to a fresh
// harness. No container outlives its test function, so it is gone before cleanup tears the harness
// down.
class tst_CChannelManagerConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    long m_hybrid = 0;
    long m_analog = 0;

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        // The result counts the [device] blocks taken from the text. The two addresses added next
        // come from these blocks, so this call has to come first.
        QCOMPARE(KestrinSim_AddDevices(kRecorders), 2);
        m_hybrid = SimWorld::addDevice(0, "10.0.0.71");
        m_analog = SimWorld::addDevice(0, "10.0.0.72");
        QVERIFY(m_hybrid > 0 && m_analog > 0);
    }
    void cleanup() { m_h.tearDown(); }

    // No recorder is bound here: what is checked must already hold once the constructor has run.
    void layout()
    {
        CChannelManagerConfig c;
        QCOMPARE(c.objectName(), QString("DeviceConfigWidget_CChannelManagerConfig"));
        QCOMPARE(c.digitalChannelPage()->parent(), &c);
        QCOMPARE(c.okButton()->text(), QString("OK"));
        QCOMPARE(c.applyButton()->size(), QSize(80, 35));
        QCOMPARE(c.cancelButton()->objectName(), QString("CommonToolButton"));
        QCOMPARE(c.tabView()->styleSheet(), QString("QTabWidget{background:transparent;}"));
    }

    // The tabs follow the device bound when the container is shown.
    void tabsFollowTheDevice()
    {
        CChannelManagerConfig c;
        c.resize(1100, 800);
        // Binding comes before show() because the tabs are built at showing. The -1 binds the
        // recorder as a whole, not one of its channels.
        QVERIFY(Maintenance::bindAndAnswer(m_hybrid, -1));
        c.show();
        QCOMPARE(tabTexts(c.tabView()), QStringList({"Digital Channel", "Channel Status", "Channel Mode"}));
        QCOMPARE(c.tabView()->currentIndex(), 0);
        QCOMPARE(c.tabView()->currentWidget(), static_cast<QWidget *>(c.digitalChannelPage()));

        // Leaving the last of three tabs selected makes the next showing start from an index that
        // the single-tab set no longer has.
        c.tabView()->setCurrentIndex(2);
        c.hide();
        QVERIFY(Maintenance::bindAndAnswer(m_analog, -1));
        c.show();
        QCOMPARE(tabTexts(c.tabView()), QStringList({"Channel Mode"}));
        // The pages live on in the container when they have no tab, so each one left out must also
        // be hidden.
        QVERIFY(!c.digitalChannelPage()->isVisible());
        QVERIFY(!c.channelStatusPage()->isVisible());

        c.hide();
        QVERIFY(Maintenance::bindAndAnswer(m_h.device(), -1)); // an NVS with digital channels
        c.show();
        QCOMPARE(tabTexts(c.tabView()), QStringList({"Channel Status", "Channel Mode"}));
        QCOMPARE(c.tabView()->currentIndex(), 0);
        QVERIFY(!c.digitalChannelPage()->isVisible());
    }

    // Apply and OK save the page on screen only; OK and Cancel go back.
    void applySavesTheCurrentTab()
    {
        CChannelManagerConfig c;
        c.resize(1100, 800);
        QVERIFY(Maintenance::bindAndAnswer(m_hybrid, -1));
        c.show();
        c.tabView()->setCurrentWidget(c.channelModePage());
        CChannelModeConfig *mode = c.channelModePage();
        // Nothing can be saved until the page's read has come back, so the clicks wait for that.
        QTRY_VERIFY_WITH_TIMEOUT(mode->canSave() && mode->isEnabled(), PageHarness::kWaitMs);
        QSignalSpy modeSaves(mode, &CConfigPageBase::saveConfig);
        QSignalSpy digitalSaves(c.digitalChannelPage(), &CConfigPageBase::saveConfig);
        QSignalSpy back(&c, &CChannelManagerConfig::returnToMainPanel);
        QTest::mouseClick(c.applyButton(), Qt::LeftButton);
        QCOMPARE(modeSaves.size(), 1);
        // The first argument of saveConfig is the record type, which tells that the mode page's
        // record was sent. Apply must not leave the container, hence no return signal yet.
        QCOMPARE(modeSaves.at(0).at(0).toInt(), 71);
        QCOMPARE(back.size(), 0);
        // The page has to be enabled again after the first save before OK can ask for a second
        // one.
        QTRY_VERIFY_WITH_TIMEOUT(mode->isEnabled(), PageHarness::kWaitMs);
        QTest::mouseClick(c.okButton(), Qt::LeftButton);
        QCOMPARE(modeSaves.size(), 2);
        QCOMPARE(back.size(), 1);
        // Cancel adds the second return signal but no save, so the mode page stays at two.
        QTest::mouseClick(c.cancelButton(), Qt::LeftButton);
        QCOMPARE(back.size(), 2);
        QCOMPARE(modeSaves.size(), 2);
        QCOMPARE(digitalSaves.size(), 0);
    }

    // The container's own signals are emitted directly, with no recorder bound, and the digital
    // channel page must repeat each one exactly once.
    void remoteChannelAnswersPassOn()
    {
        CChannelManagerConfig c;
        QSignalSpy config(c.digitalChannelPage(), &CDigitalChannelConfig::updateDigRemoteChannelConfig);
        QSignalSpy search(c.digitalChannelPage(), &CDigitalChannelConfig::updateDigRemoteChannelSearchDevice);
        QSignalSpy address(c.digitalChannelPage(), &CDigitalChannelConfig::updateDigitalChannelModifyDeviceIP);
        char data[4] = {};
        emit c.updateDigRemoteChannelConfig(7, 1, 64, data, 1);
        emit c.updateDigRemoteChannelSearchDevice(7, 1, 65, data, 1, 4);
        emit c.updateDigitalChannelModifyDeviceIP(7, 1, 66, 1);
        QCOMPARE(config.size(), 1);
        // Spy arguments count from 0: index 2 is the third value emitted, 64, and index 5 below is
        // the sixth, 4. Both must arrive unchanged and in place.
        QCOMPARE(config.at(0).at(2).toInt(), 64);
        QCOMPARE(search.size(), 1);
        QCOMPARE(search.at(0).at(5).toInt(), 4);
        QCOMPARE(address.size(), 1);
    }
};

ZORVIK_TEST(tst_CChannelManagerConfig)

} // namespace tst_cchannelmanagerconfig_cpp
#include "tst_cchannelmanagerconfig.moc"
