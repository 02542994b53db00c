/*
 * Shows the video analysis page and its two dome-camera dialogs with prepared records under each
 * skin and checks what is drawn. page() builds a record, copies it into the page's buffer and lets
 * the page read it as an answer; domeDialogs() passes its rule and masks straight to the dialogs.
 * The records decide which controls appear, so they are filled before anything is measured.
 * Pending events are processed before the pictures are grabbed.
 */
#include "pagelookworld.h"
#include "alarmrecords.h"
#include "xtest.h"

#include "core/cfuncwidgetmanager.h"
#include "core/ini/cmainini.h"
#include "devconfig/analysis/cdomecamerapresetpoint.h"
#include "devconfig/analysis/cregulationdomecamera.h"
#include "devconfig/analysis/cvideoanalyseconfig.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "devconfig/system/widgets/cregionalcoveragewidget.h"
#include "shell/ccheckgroupwidget.h"
#include "records/videoanalyse.h"

#include <QComboBox>
#include <QTest>
#include <cstring>
#include <memory>

namespace tst_videoanalysislook_cpp {

// The video analysis page in the window and its two dome-camera dialogs
// under the shipped style sheet, in every skin: every text whole and
// readable, every child inside its parent, the dialogs' band titled.
class tst_VideoAnalysisLook : public QObject
{
    Q_OBJECT
    ZorvikTest::PageLookWorld m_world;

    // Looks for the title in the middle half of the band, away from the corners, and leaves four
    // rows free at the top and bottom: a band of 30 is searched from row 4 to row 25.
    static void bandTitled(QWidget *dialog)
    {
        const QImage shot = dialog->grab().toImage();
        const int band = CMainIni::currentBoxDialogTitleHeight();
        const PixelMeasure::Text title =
            PixelMeasure::textIn(shot, QRect(dialog->width() / 4, 4, dialog->width() / 2, band - 8));
        QVERIFY2(title.contrast >= 3.0, qPrintable(QString::number(title.contrast)));
        // A few stray pixels of strong contrast are not a title, so a minimum number of text
        // pixels is required too.
        QVERIFY(title.pixels > 20);
    }

private slots:
    void initTestCase() { QVERIFY(m_world.setUp()); }
    void cleanupTestCase() { m_world.tearDown(); }

    void page_data() { ZorvikTest::addThemeRows(); }
    void page()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        auto *window = qobject_cast<CDeviceConfigWidget *>(
            CFuncWidgetManager::Instance()->getFuncWidget(Widget_DeviceConfig));
        QVERIFY(window);
        // The record is kept on the heap and cleared whole, so each field not set below is zero.
        auto record = std::make_unique<tagKestrin_VideoAnalyseConfig>();
        std::memset(static_cast<void *>(record.get()), 0, sizeof *record);
        record->bPMS = record->bSnap = record->bPtz = record->bWriteLog = true;
        // One channel, no outputs, no snapshots: of the shared channel
        // groups (whose look the alarm page tests check) only the record
        // group shows, and is left out here.
        record->bSnap = false;
        record->nDigChnCount = 1;
        record->nAlarmOutCount = 0;
        // Only channel 0 exists in this record, so it alone gets the three abilities.
        for (int ch = 0; ch < 1; ++ch)
            record->stAnalyseAbility.uIntelPEA[ch] = record->stAnalyseAbility.uIntelOSC[ch] =
                record->stAnalyseAbility.uIntelAVD[ch] = 1;
        record->stAnalyseConfig.bEnable = true;
        ZorvikTest::AlarmRecords::fillLinkage(record->stAnalyseConfig.hEvent, 1, 0);
        // Set after fillLinkage(), so that these values are the ones the page reads.
        record->stAnalyseConfig.hEvent.PtzLink[0] = {1, 255};
        auto *page = new CVideoAnalyseConfig;
        window->resize(1400, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->addConfigPage(page);
        window->showConfigPage(page);
        // The page reads its own buffer, so the record has to be copied in before onUpdateConfig()
        // is called. The page is already shown by then, as it would be when an answer arrives.
        std::memcpy(page->configBuffer(), record.get(), sizeof *record);
        page->onUpdateConfig(page->configType(), CConfigPageBase::_commonInfo.lDeviceID,
                             CConfigPageBase::_commonInfo.nChannelNo, page->configBuffer(), 1);
        // Enabled by hand, so the checks do not depend on whether the answer enabled the page.
        page->setEnabled(true);
        // The longest algorithm name shown whole in its list.
        page->form()->comboBoxArithmetic->setCurrentIndex(0);
        // The new selection can change the layout; its events are handled before visibility and
        // picture are checked.
        QCoreApplication::processEvents();
        QVERIFY(page->form()->comboBoxPTZActivitionChannel->isVisible());
        // The picture and the widget passed with it are both the window, so places on the page are
        // measured in window coordinates.
        ZorvikTest::checkShown(page, window->grab().toImage(), window, page->form()->recordFrame);
        window->hide();
        // The page was created for this row alone; deleting it also takes it out of the window,
        // which the next row uses again.
        delete page;
    }

    void domeDialogs_data() { ZorvikTest::addThemeRows(); }
    void domeDialogs()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        CRegulationDomeCamera dome;
        // The braces clear the rule, so only the values set here differ from zero.
        tagKestrin_BCT_RULE_S rule{};
        rule.iChooseYype = 1;
        rule.iChangeRatioLimit = 1;
        rule.tCruiseTrack.iTrackTimeoutTime = 10;
        // Two presets with different numbers and times, so the cruise list has more than one entry
        // to draw.
        rule.tCruiseTrack.tCruisePresePointParam[0][0] = {3, 30};
        rule.tCruiseTrack.tCruisePresePointParam[0][1] = {12, 120};
        Kestrin_BALLCAMERA_COVER_S cover{};
        cover.MainStatus = 1;
        // Switches on the first mask, which the test expects to see in the second dialog at the
        // end.
        cover.iRectEnable[0] = 1;
        cover.astMaskRect[0] = {2048, 2048, 4096, 4096};
        // Filled before it is shown, so the first picture already has the rule in it.
        dome.setGainDomeCameraDataValue(&rule, 0, &cover);
        dome.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dome));
        QCoreApplication::processEvents();
        bandTitled(&dome);
        ZorvikTest::checkShown(&dome, dome.grab().toImage(), &dome);
        // Preset tracking: the watch preset and "Regional Block".
        dome.form()->comboBoxType->setCurrentIndex(0);
        QCoreApplication::processEvents();
        ZorvikTest::checkShown(&dome, dome.grab().toImage(), &dome);
        dome.hide();

        // The dialog is obtained from dome and not deleted here; dome is only hidden and has to
        // outlive its use.
        CDomeCameraPresetPoint *masks = dome.presetPointDialog();
        // Gets the same cover record as dome, this time directly, and before it is shown.
        masks->updataPresetPointInfo(&cover);
        masks->show();
        QVERIFY(QTest::qWaitForWindowExposed(masks));
        QCoreApplication::processEvents();
        bandTitled(masks);
        // The picture label is passed separately, as the masks lie over it.
        ZorvikTest::checkShown(masks, masks->grab().toImage(), masks, masks->pictureLabel());
        // Follows from the first rectangle being enabled in the cover record; a mask that was not
        // taken over would stay hidden.
        QVERIFY(masks->mask(0)->isVisible());
        masks->hide();
    }
};

ZORVIK_XTEST(tst_VideoAnalysisLook)

} // namespace tst_videoanalysislook_cpp
#include "tst_videoanalysislook.moc"
