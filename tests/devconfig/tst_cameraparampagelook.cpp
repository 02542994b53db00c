/*
 * Puts the camera parameter page into the device configuration window once per skin and measures a
 * picture of it. A prepared record is copied into the page's own buffer and announced through
 * onUpdateConfig, and the window is grabbed once the rows are seen to be visible. The page belongs
 * to the test row, while the window comes from the world object that all rows share.
 */
#include "cameraparamrecords.h"
#include "maintenancepages.h"
#include "pagelookworld.h"
#include "shippedskin.h"
#include "xtest.h"
#include "tests/look/pixelmeasure.h"

#include "core/cfuncwidgetmanager.h"
#include "devconfig/channels/ccameraparamconfig.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "ui_ccameraparamconfig.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <cstring>
#include <memory>

namespace tst_cameraparampagelook_cpp {

// The "Camera Param" page under the shipped style sheet, in every skin, with
// every row it can show: every control inside the page, every text whole
// and readable.
class tst_CameraParamPageLook : public QObject
{
    Q_OBJECT
    ZorvikTest::PageLookWorld m_world;

    static void fill(CCameraParamConfig *page)
    {
        // Every row shown, the exposure range in full.
        auto record = ZorvikTest::CameraParam::cameraRecord();
        record->stCamraParam[0].dayNightColor = 4;
        record->stCamraParam[0].exposureConfig = {0, 100, 80000};
        // The update call below gets the page's own buffer, so the record has to be there first.
        // That buffer must hold at least sizeof *record bytes.
        std::memcpy(page->configBuffer(), record.get(), sizeof *record);
        CConfigPageBase::_commonInfo.nDeviceType = DeviceType_IPC;
        page->onUpdateConfig(page->configType(), CConfigPageBase::_commonInfo.lDeviceID,
                             CConfigPageBase::_commonInfo.nChannelNo, page->configBuffer(), 1);
    }

private slots:
    void initTestCase() { QVERIFY(m_world.setUp()); }
    void cleanupTestCase()
    {
        // _commonInfo is static and fill() changes its device type, so without this reset the
        // value would outlive the test.
        CConfigPageBase::_commonInfo = DeviceConfigCommonInfo{};
        m_world.tearDown();
    }

    void readable_data() { ZorvikTest::addThemeRows(); }
    void readable()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        CDeviceConfigWidget *window = m_world.shownWindow();
        QVERIFY(window);
        auto page = std::make_unique<CCameraParamConfig>();
        window->addConfigPage(page.get());
        window->showConfigPage(page.get());
        fill(page.get());
        QVERIFY(page->isEnabled());
        // isVisible() is true only when all ancestors are shown as well, so a page or row left
        // hidden fails here before the picture is measured.
        QVERIFY(page->form()->btnSend->isVisible());
        QVERIFY(page->form()->sliderLDC->isVisible());
        const QImage shot = window->grab().toImage();
        ZorvikTest::checkShown(page.get(), shot, window, page->overlay());
        const QStringList cut = ZorvikTest::Maintenance::cutButtonTexts(page.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
        // The variable's value is the target directory; unset, no picture is written.
        if (qEnvironmentVariableIsSet("ZORVIK_LOOK_SHOTS"))
            shot.save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/" + theme + "_CCameraParamConfig.png");
        page->hide();
        // The unique_ptr owns the page, so it leaves the window's object tree before the end of
        // the scope destroys it.
        page->setParent(nullptr);
        window->hide();
    }
};

ZORVIK_XTEST(tst_CameraParamPageLook)

} // namespace tst_cameraparampagelook_cpp
#include "tst_cameraparampagelook.moc"
