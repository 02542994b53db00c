// The PTZ and colour panels of a pane: they act on the pane's camera, so
// they close with the pane, whether the operator closes it or its camera
// drops; and a PTZ command on a pane whose camera is offline is told so,
// not as the operator's fault.
#include "simworld.h"
#include "testregistry.h"
#include "tests/roads/livepage.h"

#include "core/answerwait.h"
#include "core/cgloballogic.h"
#include "core/globaldata.h"
#include "core/testseam.h"
#include "devices/cmodelmanager.h"
#include "kestrinsim.h"
#include "liveview/cdisplaywidget.h"
#include "liveview/crealplaywidget.h"
#include "liveview/videownd/ccolorcontrolwidget.h"
#include "liveview/videownd/cmonitorwidget.h"
#include "liveview/videownd/cpointtourdialog.h"
#include "liveview/videownd/cptzctrlpanel.h"
#include "liveview/videownd/cvideownd.h"
#include "shell/cstylemanager.h"

#include <QTest>
#include <QToolButton>
#include <memory>

namespace tst_panepanels_cpp {

namespace {

constexpr int kWaitMs = 15000;
constexpr const char *kDome = "10.0.4.40";

} // namespace

class tst_PanePanels : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;
    std::unique_ptr<CRealPlayWidget> m_page;
    bool m_cut = false;

    CMonitorWidget *firstPane() const
    {
        for (CMonitorWidget *w : m_page->displayWidget()->findChildren<CMonitorWidget *>())
            if (w->GetWinIndex() == 0)
                return w;
        return nullptr;
    }

    QToolButton *paneButton(const char *name) const
    {
        CMonitorWidget *pane = firstPane();
        return pane ? pane->findChild<QToolButton *>(QLatin1String(name)) : nullptr;
    }

    bool paneBlank() const { return m_page->displayWidget()->GetVideoParam(0) == 0; }

    void cutDome()
    {
        m_cut = true;
        QCOMPARE(KestrinSim_CutConnection(kDome, ZorvikTest::SimWorld::kPort), 1);
        // The pane goes blank, its stream on the list to open again.
        QTRY_VERIFY_WITH_TIMEOUT(paneBlank(), kWaitMs);
    }

private slots:
    void init()
    {
        QVERIFY(m_world.setUp());
        CStyleManager::loadStyles();
        const QByteArray dome = QByteArray("[device]\nname = Dome\naddress = ") + kDome
                                + "\ntype = IPC\ncapabilities = ptz\nlan = false\n";
        QCOMPARE(KestrinSim_AddDevices(dome.constData()), 1);
        QVERIFY(LivePage::playFirstPane(m_page, kDome) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!paneBlank(), kWaitMs);
        TestSeam::recordNotices(true);
    }

    void cleanup()
    {
        if (std::exchange(m_cut, false))
            KestrinSim_RestoreConnection(kDome, ZorvikTest::SimWorld::kPort);
        KestrinSim_WaitIdle(kWaitMs);
        m_page.reset();
        TestSeam::recordNotices(false);
        CGlobalData::Instance()->RemoveRealPlayingDevice(0);
        CGlobalData::Instance()->RemoveRealPlayReconnectItem(0, 0);
        CModelManager::Uninstance();
        m_world.tearDown();
    }

    void panelsCloseWithThePane_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("closed");
        const struct {
            const char *panel;
            const char *name;
        } panels[] = {{"PTZ", "PTZ panel"}, {"tour", "PTZ panel's tour dialog"}, {"colour", "colour panel"}};
        for (const auto &p : panels) {
            QTest::addRow("%s, the operator closes the pane", p.name) << p.panel << "operator";
            QTest::addRow("%s, the camera drops", p.name) << p.panel << "drop";
        }
    }
    void panelsCloseWithThePane()
    {
        QFETCH(QString, panel);
        QFETCH(QString, closed);
        QWidget *opened = nullptr;
        if (panel == QLatin1String("PTZ")) {
            opened = LivePage::openPtzPanel(m_page.get(), kWaitMs);
        } else if (panel == QLatin1String("tour")) {
            // The PTZ panel's tour dialog, as its edit button opens it.
            CPtzCtrlPanel *ptz = LivePage::openPtzPanel(m_page.get(), kWaitMs);
            QVERIFY(ptz);
            ptz->cruiseDialog()->initDlg(1);
            ptz->cruiseDialog()->show();
            opened = ptz->cruiseDialog();
        } else {
            QToolButton *colour = paneButton("Color_Btn");
            QVERIFY(colour);
            QTRY_VERIFY_WITH_TIMEOUT(colour->isVisible(), kWaitMs);
            QTest::mouseClick(colour, Qt::LeftButton);
            opened = m_page->displayWidget()->videoWindow()->colorPanel();
            QTRY_VERIFY_WITH_TIMEOUT(opened->isVisible(), kWaitMs);
        }
        QVERIFY(opened && opened->isVisible());

        if (closed == QLatin1String("operator")) {
            QToolButton *close = paneButton("Close_Btn");
            QVERIFY(close && close->isVisible());
            QTest::mouseClick(close, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(paneBlank(), kWaitMs);
        } else {
            cutDome();
        }
        KestrinSim_WaitIdle(kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!opened->isVisible(), kWaitMs);
        QCOMPARE(TestSeam::recordedNotices(), QStringList());
    }

    // The dome drops while its pane's PTZ panel is open, and the operator
    // presses before the pane has closed: the library knows the window no
    // more, and the camera is offline.
    void ptzOfAnOfflinePaneSaysOffline_data()
    {
        QTest::addColumn<QString>("role");
        QTest::newRow("Jump Preset") << "PresetJump";
        QTest::newRow("Add Preset") << "PresetAdd";
        QTest::newRow("Start Tour") << "TourStart";
    }
    void ptzOfAnOfflinePaneSaysOffline()
    {
        QFETCH(QString, role);
        CPtzCtrlPanel *panel = LivePage::openPtzPanel(m_page.get(), kWaitMs);
        QVERIFY(panel);
        QToolButton *button = nullptr;
        for (QToolButton *b : panel->findChildren<QToolButton *>())
            if (b->property("role").toString() == role)
                button = b;
        QVERIFY(button);
        m_cut = true;
        QCOMPARE(KestrinSim_CutConnection(kDome, ZorvikTest::SimWorld::kPort), 1);
        // The library has dropped the stream; the page has not heard yet.
        QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
        QVERIFY(!paneBlank());
        TestSeam::recordNotices(true);
        button->click();
        QCOMPARE(TestSeam::recordedNotices(), QStringList{QStringLiteral("Offline")});
        QCOMPARE(CGlobalLogic::parseError(-3), QStringLiteral("Offline"));
        // Then the pane closes, and its panel with it; nothing more is told.
        QTRY_VERIFY_WITH_TIMEOUT(paneBlank(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), kWaitMs);
        QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
        QTest::qWait(50);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{QStringLiteral("Offline")});
    }
};

ZORVIK_TEST(tst_PanePanels)

} // namespace tst_panepanels_cpp

#include "tst_panepanels.moc"
