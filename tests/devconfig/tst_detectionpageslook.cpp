/*
 * Feeds hand-filled device records to three configuration pages and a dialog, renders them, and
 * measures the pixels. One PageLookWorld is set up for the whole class, and each theme row applies
 * its skin before anything is shown. The page test shows a page, passes its record through load(),
 * lets pending events run, and hands a grab of the whole window to ZorvikTest::checkShown. The
 * dialog test writes its own picture file, opens the dialog on it, and samples single pixels
 * before making the same check.
 */
#include "pagelookworld.h"
#include "xtest.h"
#include "tests/look/pixelmeasure.h"

#include "ui_ccarparkingconfig.h"
#include "ui_cexceptionhandling.h"

#include "core/cfuncwidgetmanager.h"
#include "core/ini/cmainini.h"
#include "devconfig/alarm/ccarparkingconfig.h"
#include "devconfig/alarm/ccoverarea.h"
#include "devconfig/alarm/cdistrictsetdisplay.h"
#include "devconfig/alarm/cexceptionhandling.h"
#include "devconfig/alarm/cfacemotiondetectconfig.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "records/exceptions.h"
#include "records/facedetect.h"
#include "records/parking.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

namespace tst_detectionpageslook_cpp {

// The exception handling, face detection and parking pages in the window and
// the "Regional Settings" dialog over a picture, under the shipped style
// sheet in every skin: every control inside its parent, every text whole
// and readable, the regions framed in green with their labels.
class tst_DetectionPagesLook : public QObject
{
    Q_OBJECT
    ZorvikTest::PageLookWorld m_world;
    // Holds the generated picture.png for the lifetime of the test object. The folder is removed
    // when the object is destroyed, and each row writes the file afresh under the same name.
    QTemporaryDir m_dir;

    // Saves only when ZORVIK_LOOK_SHOTS is set, under a name such as <folder>/<theme>_face.png.
    // QImage::save makes no folders and its result is ignored, so a folder that does not exist
    // costs the shots but does not fail the test.
    static void keepShot(const QImage &shot, const QString &theme, const QString &what)
    {
        if (qEnvironmentVariableIsSet("ZORVIK_LOOK_SHOTS"))
            shot.save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/" + theme + "_" + what + ".png");
    }

    // Plays the part of a device answer: the record goes into the page's own buffer, then the
    // page's update slot is called with that buffer. Nothing checks the size, so the caller must
    // pass exactly the record type this page reads.
    static void load(CConfigPageBase *page, const void *record, size_t size)
    {
        std::memcpy(page->configBuffer(), record, size);
        // Type, device and channel come from the page and the shared _commonInfo, so the answer
        // carries the identity of the current binding whatever page is loaded.
        page->onUpdateConfig(page->configType(), CConfigPageBase::_commonInfo.lDeviceID,
                             CConfigPageBase::_commonInfo.nChannelNo, page->configBuffer(), 1);
        // Children of a disabled widget are drawn disabled too. Enabling the page lets the shot
        // show the normal text colours, except on controls that are disabled themselves.
        page->setEnabled(true);
    }

private slots:
    void initTestCase() { QVERIFY(m_world.setUp()); }
    void cleanupTestCase() { m_world.tearDown(); }

    void pages_data() { ZorvikTest::addThemeRows(); }
    // Runs once per theme row, on pages that live on in the window between rows, so every record
    // is loaded again each time.
    void pages()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        CDeviceConfigWidget *window = m_world.shownWindow();
        QVERIFY(window);
        // A static value shared by the configuration pages, and nothing in this function puts it
        // back. Sixteen channels leave room for index 11, used below.
        CConfigPageBase::_commonInfo.nByChanNum = 16;

        // qobject_cast gives null for a missing page and for one of another class, so the check
        // below catches both.
        auto *exception = qobject_cast<CExceptionHandling *>(window->pageOf(22));
        auto *face = qobject_cast<CFaceMotionDetectConfig *>(window->pageOf(25));
        auto *parking = qobject_cast<CCarParkingConfig *>(window->pageOf(26));
        QVERIFY(exception && face && parking);

        // The braces zero the record, so only the flags named here are on.
        tagKestrin_ExceptionHandling e{};
        e.bPMS = e.bEmail = e.bBeep = true;
        e.bNetIP = e.bNetAbort = e.bStorageFailed = e.bStorageLess = e.bStorageNoExist = true;
        e.bNetAbortExtent = e.bIPC = true;
        // Index 11, the twelfth channel counting from 0, is also the one chosen in the record
        // channel box below.
        e.stExceptionNetAbort.hEvent.dwRecord[11] = 1;
        e.stExceptionLowSpace.bEnable = true;
        window->showConfigPage(exception);
        load(exception, &e, sizeof e);
        // Both events are shot, each with its own selection. On a combo box that is not editable,
        // setCurrentText changes nothing when no item matches, so these strings must equal the
        // item texts.
        for (const QString &event : {QString("Storage Space Lack Alarm"), QString("Network Abort")}) {
            exception->form()->comboBoxExceptionHandlingEvent->setCurrentText(event);
            exception->form()->comboBoxRecordChannel->setCurrentIndex(11);
            // Runs the layout and paint events the new selection has posted, so that the grab sees
            // the settled page.
            QCoreApplication::processEvents();
            const QImage shot = window->grab().toImage();
            ZorvikTest::checkShown(exception, shot, window, exception->overlay());
            keepShot(shot, theme, "exception");
        }

        tagKestrin_FaceMotionDetectConfig f{};
        f.bPMS = f.bPtz = f.bWriteLog = true;
        f.nGenChnCount = 16;
        f.stFaceDetectConfig.bEnable = true;
        window->showConfigPage(face);
        load(face, &f, sizeof f);
        QCoreApplication::processEvents();
        QImage shot = window->grab().toImage();
        ZorvikTest::checkShown(face, shot, window, face->overlay());
        keepShot(shot, theme, "face");

        auto p = std::make_unique<tagKestrin_PgsDetectAll>();
        // Leaves every byte zero, whatever default values the members may declare.
        std::memset(static_cast<void *>(p.get()), 0, sizeof *p);
        // The channel indexes an array, so a negative number must not get through: -1 becomes 0,
        // while 5 stays 5.
        const int channel = qMax(0, CConfigPageBase::_commonInfo.nChannelNo);
        p->vPgsDetect[channel].bEnable = true;
        p->vPgsDetect[channel].stPgsParam.iDefaultP = 35;
        p->vPgsDetect[channel].stPgsParam.iMaxWidth = 160;
        window->showConfigPage(parking);
        load(parking, p.get(), sizeof *p);
        QCoreApplication::processEvents();
        shot = window->grab().toImage();
        ZorvikTest::checkShown(parking, shot, window, parking->overlay());
        keepShot(shot, theme, "parking");
        window->hide();
    }

    // The dialog over a picture with three regions: title in the band,
    // frames in green, labels 左, 中, 右, every text whole and readable.
    void regionalSettings_data() { ZorvikTest::addThemeRows(); }
    void regionalSettings()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath("picture.png");
        // One even grey, so that any other colour found inside a region must have been drawn by
        // the dialog.
        QImage picture(1920, 1080, QImage::Format_RGB32);
        picture.fill(QColor(128, 128, 128));
        QVERIFY(picture.save(path));

        CDistrictSetDisplay dialog;
        tagKestrin_PgsDetectParam p{};
        // The count matches the rectangles filled. Their first numbers step by 2600 (400, 3000,
        // 5600), and the other three are the same in each.
        p.iParkingLotNum = 3;
        p.stPgsRect[0] = {400, 1000, 2000, 3000};
        p.stPgsRect[1] = {3000, 1000, 2000, 3000};
        p.stPgsRect[2] = {5600, 1000, 2000, 3000};
        dialog.initPlateInfo(&p, path);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCoreApplication::processEvents();
        const QImage box = dialog.grab().toImage();
        const int band = CMainIni::currentBoxDialogTitleHeight();
        // Measures the middle half of the title band, 4 pixels in from its top and bottom. With a
        // dialog 400 wide and a band of 30, that is x 100 to 299 and y 4 to 25.
        const PixelMeasure::Text title =
            PixelMeasure::textIn(box, QRect(dialog.width() / 4, 4, dialog.width() / 2, band - 8));
        QVERIFY2(title.contrast >= 3.0, qPrintable(QString::number(title.contrast)));
        QCOMPARE(dialog.windowTitle(), QString("Regional Settings"));
        const QStringList labels{QString::fromUtf8("左"), QString::fromUtf8("中"), QString::fromUtf8("右")};
        for (int i = 0; i < 3; ++i) {
            CCoverArea *area = dialog.region(i);
            QVERIFY(area->isVisible());
            QCOMPARE(area->text(), labels.at(i));
            // The geometry is relative to the region's parent but is used directly as a position
            // in the shot. That holds while the parent starts at the dialog's corner and one
            // widget unit is one image pixel.
            const QRect g = area->geometry();
            QCOMPARE(QColor(box.pixel(g.left() + g.width() / 2, g.top())), QColor(0, 240, 0));
            QCOMPARE(QColor(box.pixel(g.left(), g.top() + g.height() / 2)), QColor(0, 240, 0));
            // QRect::right() is left + width - 1, the last column still inside the region, so this
            // reads the frame and not the picture beside it.
            QCOMPARE(QColor(box.pixel(g.right(), g.bottom() - 5)), QColor(0, 240, 0));
            // The picture's grey must show through the middle; a region painted solid would fail
            // here.
            QCOMPARE(QColor(box.pixel(g.center())), QColor(128, 128, 128));
            auto *label = area->findChild<QLabel *>();
            QVERIFY(label && label->isVisible());
            // The label sits inside the region, so its corner is mapped up to the dialog before
            // the shot is searched.
            const QRect inBox(label->mapTo(&dialog, QPoint(0, 0)), label->size());
            QVERIFY(PixelMeasure::textIn(box, inBox).pixels > 3);
        }
        // The region labels lie on the camera's picture, whose colours are
        // the scene's: they are checked above for being drawn, not for
        // contrast against a test picture.
        ZorvikTest::checkShown(&dialog, box, &dialog, nullptr, {dialog.region(0), dialog.region(1), dialog.region(2)});
        keepShot(box, theme, "regions");
        dialog.reject();
    }
};

ZORVIK_XTEST(tst_DetectionPagesLook)

} // namespace tst_detectionpageslook_cpp
#include "tst_detectionpageslook.moc"
