#include "pageharness.h"
#include "smartalarmrecords.h"
#include "testregistry.h"

#include "devconfig/smartalarm/cblurcheckalarmconfig.h"
#include "devconfig/smartalarm/cfacedetectconfig.h"
#include "devconfig/smartalarm/cfacedetectselectareaconfig.h"
#include "devconfig/smartalarm/cintelligentalarmconfig.h"
#include "devconfig/smartalarm/clprdetectconfig.h"
#include "devconfig/system/capabilityrules.h"

#include <QSignalSpy>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstring>
#include <initializer_list>
#include <memory>

namespace tst_cintelligentalarmconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::SmartAlarmRecords;

namespace {

constexpr int kChannel = 1;

} // namespace

// The smart-alarm tab container in the configuration window: tabs from the
// capability record, pages made once, Apply and OK through the current tab.
class tst_CIntelligentAlarmConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    tagKestrin_SystemFunction m_caps{};

    // The capability record with only these bytes set.
    void offer(std::initializer_list<int> bytes)
    {
        std::memset(static_cast<void *>(&m_caps), 0, sizeof m_caps);
        for (int b : bytes)
            reinterpret_cast<char *>(&m_caps)[b] = 1;
        CConfigPageBase::_commonInfo.deviceFunction = &m_caps;
    }
    // The window's smart-alarm page, shown as function 29 shows it.
    CIntelligentAlarmConfig *showContainer()
    {
        CDeviceConfigWidget *w = PageHarness::window();
        w->show();
        w->onReturnMainPanel();
        w->onFunctionSelected(CapabilityRules::Func_IntelligentAlarm);
        return qobject_cast<CIntelligentAlarmConfig *>(w->pageOf(CapabilityRules::Func_IntelligentAlarm));
    }
    bool sentSave() const { return PageHarness::lastSent(m_h.device()) == QLatin1String("SetDeviceConfig"); }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        m_h.bind(kChannel);
        QVERIFY(m_h.seed(73, kChannel, blurRecord(4, 0, 2)));
        QVERIFY(m_h.seed(74, kChannel, faceRecord(4, 0, 2)));
        QVERIFY(m_h.seed(72, kChannel, plateRecord(4, 0, 2)));
    }
    void cleanup()
    {
        KestrinSim_ForceResult("GetDeviceConfig", 0, 0);
        CConfigPageBase::_commonInfo.deviceFunction = nullptr;
        m_h.tearDown();
    }

    // The tabs follow bytes 31, 178 and 181 at every show; a page is made
    // once and stays when its tab goes.
    void tabsFollowTheCapabilities()
    {
        offer({31, 178, 181});
        CIntelligentAlarmConfig *all = showContainer();
        QVERIFY(all);
        QCOMPARE(tabTexts(all->tabView()), QStringList({"Blur Detect", "Plate Detect", "Face Detect"}));
        QPointer<CLPRDetectConfig> plate = all->platePage();
        QVERIFY(plate);
        all->tabView()->setCurrentWidget(plate);
        QTRY_VERIFY_WITH_TIMEOUT(plate->canSave(), PageHarness::kWaitMs);
        offer({31});
        QCOMPARE(tabTexts(showContainer()->tabView()), QStringList({"Blur Detect"}));
        QVERIFY(plate && !plate->isVisible());
        QCOMPARE(all->findChildren<CLPRDetectConfig *>().size(), 1);

        offer({31, 181});
        CIntelligentAlarmConfig *c = showContainer();
        QVERIFY(c);
        QCOMPARE(c->objectName(), QString("DeviceConfigWidget_CIntelligentAlarmConfig"));
        QCOMPARE(tabTexts(c->tabView()), QStringList({"Blur Detect", "Face Detect"}));
        QCOMPARE(c->tabView()->currentIndex(), 0);
        QCOMPARE(c->applyButton()->size(), QSize(80, 35));
        QPointer<CFaceDetectConfig> face = c->facePage();
        QPointer<CBlurCheckAlarmConfig> blur = c->blurPage();
        QVERIFY(face && blur);

        offer({31});
        c = showContainer();
        QCOMPARE(tabTexts(c->tabView()), QStringList({"Blur Detect"}));
        QVERIFY(face && c->facePage() == face);
        QVERIFY(!face->isVisible());
        QCOMPARE(c->findChildren<CFaceDetectConfig *>().size(), 1);

        // Face only: its one tab, and the page asks for its record.
        offer({181});
        c = showContainer();
        QCOMPARE(tabTexts(c->tabView()), QStringList({"Face Detect"}));
        QCOMPARE(c->facePage(), face.data());
        QTRY_VERIFY_WITH_TIMEOUT(face->canSave(), PageHarness::kWaitMs);
        QCOMPARE(c->findChildren<CBlurCheckAlarmConfig *>().size(), 1);
    }

    // Shown twice, the container hands one captured picture to the face page
    // once: one dialog opens.  The page's capture goes up to the window, and
    // the device's picture opens the dialog once more.
    void onePictureOneDialog()
    {
        offer({181});
        showContainer();
        CIntelligentAlarmConfig *c = showContainer();
        CFaceDetectConfig *face = c->facePage();
        QTRY_VERIFY_WITH_TIMEOUT(face->canSave(), PageHarness::kWaitMs);
        QSignalSpy opened(face->areaDialog(), &QDialog::finished);
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, face, [&] {
            if (face->areaDialog()->isVisible())
                face->areaDialog()->reject();
        });
        poll.start();
        emit PageHarness::window()->updateCapturePic(m_h.path() + "/none.bmp");
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, PageHarness::kWaitMs);
        QTest::qWait(100); // no second dialog follows
        QCOMPARE(opened.count(), 1);

        QSignalSpy asked(c, &CIntelligentAlarmConfig::catchPicture);
        emit face->catchPicture();
        QCOMPARE(asked.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 2, 3 * PageHarness::kWaitMs);
        QCOMPARE(PageHarness::lastSent(m_h.device()), QString("CaptureByChannel"));
        QTest::qWait(100);
        QCOMPARE(opened.count(), 2);
    }

    // Apply saves the current tab only; OK on "Blur Detect" saves type 73
    // and goes back at once.
    void applyAndOkSaveTheCurrentTab()
    {
        offer({31, 178, 181});
        CIntelligentAlarmConfig *c = showContainer();
        CBlurCheckAlarmConfig *blur = c->blurPage();
        QTRY_VERIFY_WITH_TIMEOUT(blur->canSave(), PageHarness::kWaitMs);
        QSignalSpy blurSaves(blur, &CConfigPageBase::saveConfig);
        QSignalSpy faceSaves(c->facePage(), &CConfigPageBase::saveConfig);
        QSignalSpy plateSaves(c->platePage(), &CConfigPageBase::saveConfig);
        QSignalSpy back(c, &CConfigTabContainer::returnToMainPanel);

        QTest::mouseClick(c->applyButton(), Qt::LeftButton);
        QCOMPARE(blurSaves.count(), 1);
        QCOMPARE(faceSaves.count(), 0);
        QCOMPARE(blurSaves.at(0).at(0).toInt(), 73);
        QCOMPARE(back.count(), 0);

        QTest::mouseClick(c->okButton(), Qt::LeftButton);
        QCOMPARE(blurSaves.count(), 2);
        QCOMPARE(faceSaves.count(), 0);
        QCOMPARE(plateSaves.count(), 0);
        QCOMPARE(back.count(), 1);
        QCOMPARE(PageHarness::window()->stack()->currentWidget(), static_cast<QWidget *>(PageHarness::window()->configPanel()));
    }

    // Nothing to save: no capability record, none of the bytes, or a read
    // that failed.  OK still goes back.
    void nothingToSave_data()
    {
        QTest::addColumn<int>("caps"); // 0 none, 1 zeros, 2 blur with a failed read
        QTest::newRow("no capability record") << 0;
        QTest::newRow("no smart alarm") << 1;
        QTest::newRow("failed read") << 2;
        QTest::newRow("failed plate read") << 3;
        // Shown a second time, the page in the tab reads once: a second
        // read would take the place of the one that failed.
        QTest::newRow("failed read when shown again") << 4;
    }
    void nothingToSave()
    {
        QFETCH(int, caps);
        if (caps == 0)
            CConfigPageBase::_commonInfo.deviceFunction = nullptr;
        else if (caps == 1)
            offer({});
        else if (caps == 2)
            offer({31});
        else if (caps == 4)
            offer({31, 178, 181});
        else
            offer({178});
        CBlurCheckAlarmConfig *blur = nullptr;
        if (caps == 4) {
            CIntelligentAlarmConfig *c = showContainer();
            blur = c->blurPage();
            QTRY_VERIFY_WITH_TIMEOUT(blur && blur->canSave(), PageHarness::kWaitMs);
            c->tabView()->setCurrentIndex(2);
            QTRY_VERIFY_WITH_TIMEOUT(c->facePage()->canSave(), PageHarness::kWaitMs);
            PageHarness::window()->onReturnMainPanel();
            c->tabView()->setCurrentIndex(0);
        }
        // Every read of the pages fails (a window read of another record
        // may come first): no page has anything to save.
        if (caps >= 2)
            KestrinSim_ForceResult("GetDeviceConfig", 0, -1);
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        std::unique_ptr<QSignalSpy> reads;
        if (blur)
            reads = std::make_unique<QSignalSpy>(blur, &CConfigPageBase::getConfig);
        CIntelligentAlarmConfig *c = showContainer();
        if (reads) {
            QCOMPARE(reads->count(), 1);
            QVERIFY(!blur->canSave());
        }
        QCOMPARE(c->tabView()->count(), caps == 4 ? 3 : caps >= 2 ? 1 : 0);
        if (caps >= 2)
            QTRY_VERIFY_WITH_TIMEOUT(PageHarness::lastSent(m_h.device()) == QLatin1String("GetDeviceConfig"),
                                     PageHarness::kWaitMs);
        QTest::qWait(50);
        QSignalSpy back(c, &CConfigTabContainer::returnToMainPanel);
        QTest::mouseClick(c->applyButton(), Qt::LeftButton);
        QTest::mouseClick(c->okButton(), Qt::LeftButton);
        QTest::qWait(50);
        KestrinSim_ForceResult("GetDeviceConfig", 0, 0);
        QVERIFY(!sentSave());
        QCOMPARE(back.count(), 1);
    }
};

ZORVIK_TEST(tst_CIntelligentAlarmConfig)

} // namespace tst_cintelligentalarmconfig_cpp
#include "tst_cintelligentalarmconfig.moc"
