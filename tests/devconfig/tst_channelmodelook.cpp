/*
 * Shows the channel mode page in the settings window once per theme row and inspects a picture of
 * the result. The world object provides the window and the skin; the test then puts in its own
 * capability record, feeds the page a hand-built mode record and checks the grabbed window and one
 * tile's toggle. The capability pointer has to be replaced after the window is shown and before
 * the page is built.
 */
#include "channelmodefixture.h"
#include "pagelookworld.h"
#include "xtest.h"

#include "core/cfuncwidgetmanager.h"
#include "devconfig/channels/cchannelmodeconfig.h"
#include "devconfig/channels/cchndamodewnd.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "shell/cstylemanager.h"
#include "ui_cchannelmodeconfig.h"
#include "ui_cchndamodewnd.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <cstring>

namespace tst_channelmodelook_cpp {

using namespace ZorvikTest::ChannelMode;

// The channel mode page with its custom split under the shipped style sheet,
// in every skin: every control inside its parent, every text whole and
// readable, the tiles' toggle icons drawn by the skin.
class tst_ChannelModeLook : public QObject
{
    Q_OBJECT
    ZorvikTest::PageLookWorld m_world;
    // A member, so that it outlives the page while the global deviceFunction pointer refers to it;
    // zeroed, so the entry set in initTestCase is the sole one on.
    tagKestrin_SystemFunction m_functions{};

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp());
        m_functions.vEncodeFunction[EncodeFUNCTION_TYPE_CUSTOM_CHN_DA_MODE] = 1;
    }
    void cleanupTestCase() { m_world.tearDown(); }

    void readable_data() { ZorvikTest::addThemeRows(); }
    void readable()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        CDeviceConfigWidget *window = m_world.shownWindow();
        QVERIFY(window);
        // The window's panel points the pages at its own capability record.
        tagKestrin_SystemFunction *const panelFunctions = CConfigPageBase::_commonInfo.deviceFunction;
        CConfigPageBase::_commonInfo.deviceFunction = &m_functions;
        // Declared before the page, so it runs after the page is destroyed, and also when a failed
        // QVERIFY returns early.
        const auto restore = qScopeGuard([panelFunctions] { CConfigPageBase::_commonInfo.deviceFunction = panelFunctions; });

        CChannelModeConfig page;
        window->addConfigPage(&page);
        window->showConfigPage(&page);
        auto r = modes({{4, 4}, {2, 6}, {0, 8}});
        r->stChannelModeCfg.HVRTotalCap.HVRCap[0].AnalogCap.nCIFChn = 2;
        r->stChannelModeCfg.HVRTotalCap.HVRCap[1].DigitalCap.n5MChn = 16;
        allow(*r, 0, {2, 4, 6, 8, 9, 16}, 4, 13, 16);
        stored(*r, true, 16, 4);
        // Plays the device's answer by hand: the record goes straight into the page's buffer, and
        // onUpdateConfig is then called on that buffer.
        std::memcpy(page.configBuffer(), r.get(), sizeof(Record));
        page.onUpdateConfig(kType, CConfigPageBase::_commonInfo.lDeviceID, CConfigPageBase::_commonInfo.nChannelNo,
                            page.configBuffer(), 1);
        QVERIFY(page.isEnabled());
        QCOMPARE(page.customCount(), 16);
        const QImage shot = window->grab().toImage();
        ZorvikTest::checkShown(&page, shot, window, page.overlay());

        // The boundary tile shows its toggle with the skin's picture.
        CChnDAModeWnd *tile = page.tiles().value(4);
        QVERIFY(tile->btnVisible());
        QVERIFY(QFileInfo::exists(tile->iconPath()));
        QVERIFY(!tile->form()->btnDAChange->icon().isNull());
        QVERIFY(tile->form()->btnDAChange->width() <= tile->width());
        QVERIFY(QFileInfo::exists(CStyleManager::styleDir() + "/icons/toA.png"));
        // The theme is part of the file name, so one row's picture does not overwrite another's.
        if (qEnvironmentVariableIsSet("ZORVIK_LOOK_SHOTS"))
            shot.save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/" + theme + "_channelmode.png");
        // The page lives on the stack, so it is detached rather than left as a child for a parent
        // to delete.
        page.hide();
        page.setParent(nullptr);
        window->hide();
    }
};

ZORVIK_XTEST(tst_ChannelModeLook)

} // namespace tst_channelmodelook_cpp
#include "tst_channelmodelook.moc"
