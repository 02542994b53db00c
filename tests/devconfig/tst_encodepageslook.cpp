/*
 * Renders an encoding page and a separate dialog from made-up capabilities and measures how their
 * text comes out in each skin. fill() writes a record straight into the media page and then calls
 * the page's update slots, as answers from a device would. The test shows the page first, fills
 * it, and grabs the whole window, then builds the dialog on the stack and measures it in the same
 * row. Page and window live on between rows, so fill() starts by clearing the record.
 */
#include "pagelookworld.h"
#include "xtest.h"
#include "tests/look/pixelmeasure.h"

#include "ui_cencodemediaconfig.h"

#include "core/cfuncwidgetmanager.h"
#include "core/ini/cmainini.h"
#include "devconfig/channels/cencodeconfig.h"
#include "devconfig/channels/cencodemediaconfig.h"
#include "devconfig/channels/cmultichannelconfig.h"
#include "devconfig/system/cdeviceconfigwidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <cstring>

namespace tst_encodepageslook_cpp {

// "Encode Config" with its media page and the "Remote Preview" dialog under
// the shipped style sheet, in every skin: every control inside its parent,
// every text whole and readable.
class tst_EncodePagesLook : public QObject
{
    Q_OBJECT
    ZorvikTest::PageLookWorld m_world;

    // A camera's record: H.264 and H.265, every resolution up to 1080P, smart
    // encode, static encode and the multi-channel setting offered.
    static void fill(CEncodeMediaConfig *page)
    {
        // The pointer leads into the page's own record, so the fields are written in place and no
        // separate copy is passed in.
        auto *r = page->record();
        std::memset(static_cast<void *>(r), 0, sizeof *r);
        r->nByChannelCount = 1;
        r->nMainMaxFPS = 25;
        r->nExpendMaxFPS = 25;
        r->bSupportSmartH264V2 = true;
        r->bSupportMultiChannel = true;
        r->bSupportAudioEncode = true;
        // Audio types are offered as a mask with one bit per type, so the type's number becomes a
        // shift. The video codes below use an array with one entry per code instead.
        r->stAudioSupportType.iSupportEncodeType = 1 << AUDIO_ENCODE_G711_ALAW;
        r->stEncStaticParamAbility.encStaticParam = 7;
        r->nMainCodeMode[Kestrin_CAPTURE_COMP_H264] = r->nMainCodeMode[Kestrin_CAPTURE_COMP_H265] = 1;
        // The bound is inclusive: 1080P, which the main stream selects below, must itself be among
        // the sizes offered.
        for (int code = 0; code <= Kestrin_CAPTURE_SIZE_1080P; ++code)
            r->nMainResolution[code] = r->nExpendResolution[code] = 1;
        tagKestrin_CONFIG_ENCODE &slot = r->stEncodeCfgs.vEncodeConfigAll[0];
        // The main stream's 25 equals the maximum frame rate set above, and the second stream's 12
        // stays below its own limit of 25.
        slot.dstMainFmt[0].vfFormat = {Kestrin_CAPTURE_COMP_H265, Kestrin_CAPTURE_SIZE_1080P, 1, 4, 25, 4096, 2};
        slot.dstExtraFmt[0].vfFormat = {Kestrin_CAPTURE_COMP_H264, Kestrin_CAPTURE_SIZE_D1, 0, 4, 12, 512, 2};
        slot.dstMainFmt[0].bVideoEnable = slot.dstExtraFmt[0].bVideoEnable = true;
        // This count is static and shared with the other configuration pages, so it is set before
        // the update to agree with the single channel in the record.
        CConfigPageBase::_commonInfo.nByChanNum = 1;
        page->onUpdateConfig(page->configType(), CConfigPageBase::_commonInfo.lDeviceID,
                             CConfigPageBase::_commonInfo.nChannelNo, page->configBuffer(), 1);
        const int rates[] = {1024, 2048, 3072, 4096, 6144, 8192, 0};
        // The rates travel as raw bytes, the closing 0 included: seven ints, 28 bytes where an int
        // has four. The values passed along with the list, 4096 and 1024, are both entries in it.
        const QByteArray list(reinterpret_cast<const char *>(rates), int(sizeof rates));
        page->onUpdateEncodeBitRateValue(0, list, 4096);
        page->onUpdateEncodeBitRateValue(1, list, 1024);
        page->setEnabled(true);
    }

private slots:
    void initTestCase() { QVERIFY(m_world.setUp()); }
    void cleanupTestCase() { m_world.tearDown(); }

    void readable_data() { ZorvikTest::addThemeRows(); }
    // The page has to be current in the window before fill(), since the visibility check and the
    // grab both depend on it being on screen.
    void readable()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        CDeviceConfigWidget *window = m_world.shownWindow();
        QVERIFY(window);
        auto *encode = qobject_cast<CEncodeConfig *>(window->pageOf(18));
        QVERIFY(encode);
        window->showConfigPage(encode);
        fill(encode->mediaPage());
        QCoreApplication::processEvents();
        // isVisible() is true only if every parent is shown as well. Without this check, a hidden
        // smart encode box would simply be absent from the shot and its text would go unmeasured.
        QVERIFY(encode->mediaPage()->form()->comboBoxSmartH264V2Main->isVisible());
        const QImage shot = window->grab().toImage();
        ZorvikTest::checkShown(encode, shot, window);
        if (qEnvironmentVariableIsSet("ZORVIK_LOOK_SHOTS"))
            shot.save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/" + theme + "_encode.png");

        CMultiChannelConfig dialog;
        dialog.encode()->vfFormat = {Kestrin_CAPTURE_COMP_H264, Kestrin_CAPTURE_SIZE_D1, 0, 6, 12, 0, 2};
        // Here the compression is a mask, unlike the array in the page's record: a single shifted
        // bit offers H.264 alone, the code selected in the line above.
        dialog.ability()->Compression = 1u << Kestrin_CAPTURE_COMP_H264;
        // All 32 bits are set, so no image size is held back by the mask.
        dialog.ability()->uiExImageSize = 0xFFFFFFFFu;
        // Neither structure is an argument of this call, so both are filled through their
        // accessors beforehand.
        dialog.InitResolutoinData(0, false, false, false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QImage box = dialog.grab().toImage();
        const int band = CMainIni::currentBoxDialogTitleHeight();
        // The band's height comes from the settings of the current skin, so the measured strip
        // follows the theme: half the dialog's width, centred, and 8 pixels less than the band in
        // height.
        const PixelMeasure::Text title =
            PixelMeasure::textIn(box, QRect(dialog.width() / 4, 4, dialog.width() / 2, band - 8));
        QVERIFY2(title.contrast >= 3.0, qPrintable(QString::number(title.contrast)));
        ZorvikTest::checkShown(&dialog, box, &dialog);
        if (qEnvironmentVariableIsSet("ZORVIK_LOOK_SHOTS"))
            box.save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/" + theme + "_remotepreview.png");
        window->hide();
    }
};

ZORVIK_XTEST(tst_EncodePagesLook)

} // namespace tst_encodepageslook_cpp
#include "tst_encodepageslook.moc"
