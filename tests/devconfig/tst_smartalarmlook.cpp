/*
 * Renders three alarm pages and two area dialogs in each theme and judges the screenshots. Pages
 * are put into the shared configuration window and filled straight from prepared records, so no
 * device has to answer; dialogs get a plain picture written to a temporary directory. Each shot
 * goes through the common layout and text check, and dialogs are also searched for a readable
 * title and the red side of the area. The skin has to be applied before a page or dialog is
 * created, and events processed before it is grabbed.
 */
#include "pagelookworld.h"
#include "smartalarmrecords.h"
#include "xtest.h"
#include "tests/look/pixelmeasure.h"

#include "core/ini/cmainini.h"
#include "devconfig/smartalarm/cblurcheckalarmconfig.h"
#include "devconfig/smartalarm/cfacedetectconfig.h"
#include "devconfig/smartalarm/cfacedetectselectareaconfig.h"
#include "devconfig/smartalarm/clprconfig.h"
#include "devconfig/smartalarm/clprdetectconfig.h"
#include "devconfig/system/cdeviceconfigwidget.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

namespace tst_smartalarmlook_cpp {

// The blur check and face detection pages in the window and the face area
// dialog over a picture, under the shipped style sheet in every skin: every
// control inside its parent, every text whole and readable, the area framed
// in red, the dialog's band titled.
class tst_SmartAlarmLook : public QObject
{
    Q_OBJECT
    ZorvikTest::PageLookWorld m_world;
    // Holds the pictures for the dialogs and is removed with the test object. Each theme writes
    // its picture again under the same name.
    QTemporaryDir m_dir;

    // Does nothing unless ZORVIK_LOOK_SHOTS is set. The variable names an existing directory, as
    // saving an image does not create one; the blur page, for example, becomes the theme's name
    // followed by _blur.png.
    static void keepShot(const QImage &shot, const QString &theme, const QString &what)
    {
        if (qEnvironmentVariableIsSet("ZORVIK_LOOK_SHOTS"))
            shot.save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/" + theme + "_" + what + ".png");
    }

    // Plays the part of a finished read: the record is copied into the page's own buffer and
    // announced with the page's type and the bound device and channel. The copy is as long as
    // Record, so the caller must pass the record type that belongs to the page.
    template <typename Record>
    static void load(CConfigPageBase *page, const Record &record)
    {
        std::memcpy(page->configBuffer(), &record, sizeof record);
        page->onUpdateConfig(page->configType(), CConfigPageBase::_commonInfo.lDeviceID,
                             CConfigPageBase::_commonInfo.nChannelNo, page->configBuffer(), 1);
        page->setEnabled(true);
    }

    // Leaves the window hidden again for the next page. A failed check returns from this helper
    // alone, so callers have to ask whether the test has failed before going on.
    void showPage(CConfigPageBase *page, const QString &theme, const QString &what)
    {
        CDeviceConfigWidget *window = m_world.shownWindow();
        QVERIFY(window);
        window->addConfigPage(page);
        window->showConfigPage(page);
        // The page's class picks the record. Face detection is the fallback, so another kind of
        // page needs a branch of its own here.
        if (qobject_cast<CBlurCheckAlarmConfig *>(page))
            load(page, ZorvikTest::SmartAlarmRecords::blurRecord(12, 4, 4));
        else if (qobject_cast<CLPRDetectConfig *>(page))
            load(page, ZorvikTest::SmartAlarmRecords::plateRecord(12, 4, 4));
        else
            load(page, ZorvikTest::SmartAlarmRecords::faceRecord(12, 4, 4));
        // A PTZ action with its number shown.
        if (auto *ptz = page->findChild<QComboBox *>("comboBoxPTZActivitionChannel"))
            ptz->setCurrentIndex(2);
        // Lets pending layout and paint events run, so the shot shows the filled page and not the
        // state before.
        QCoreApplication::processEvents();
        const QImage shot = window->grab().toImage();
        ZorvikTest::checkShown(page, shot, window, page->overlay());
        keepShot(shot, theme, what);
        window->hide();
    }

private slots:
    void initTestCase() { QVERIFY(m_world.setUp()); }
    void cleanupTestCase() { m_world.tearDown(); }

    void pages_data() { ZorvikTest::addThemeRows(); }
    void pages()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        // The page belongs to this function although the window becomes its host; it is destroyed
        // on return, before the window is torn down.
        auto blur = std::make_unique<CBlurCheckAlarmConfig>();
        showPage(blur.get(), theme, "blur");
        if (QTest::currentTestFailed())
            return;
        auto face = std::make_unique<CFaceDetectConfig>();
        showPage(face.get(), theme, "face");
        if (QTest::currentTestFailed())
            return;
        auto plate = std::make_unique<CLPRDetectConfig>();
        showPage(plate.get(), theme, "plate");
    }

    // The plate dialog: its band, the red area on the picture, the names of
    // the lists drawn in CJK glyphs, every control inside the dialog.
    void plateDialog_data() { ZorvikTest::addThemeRows(); }
    // The picture is a plain grey green without any pure red, so red found on the label must have
    // been drawn as the area's frame.
    void plateDialog()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath("plate.bmp");
        QImage picture(1280, 720, QImage::Format_RGB32);
        picture.fill(QColor(110, 120, 110));
        QVERIFY(picture.save(path, "BMP"));

        CLPRConfig dialog;
        const tagKestrin_PlateDetectConfig record = ZorvikTest::SmartAlarmRecords::plateRecord(4, 0, 1);
        dialog.initPlateInfo(&record.stPlateDetectConfig.stPlateParam, path);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCoreApplication::processEvents();
        const QImage box = dialog.grab().toImage();
        // The title is sought in the middle half of the band, with 4 px left out at the top and
        // bottom to keep the border from counting as text.
        const int band = CMainIni::currentBoxDialogTitleHeight();
        const PixelMeasure::Text title =
            PixelMeasure::textIn(box, QRect(dialog.width() / 4, 4, dialog.width() / 2, band - 8));
        QVERIFY2(title.contrast >= 3.0, qPrintable(QString::number(title.contrast)));
        // Contrast alone says little about a few stray pixels, so a minimum amount of text is
        // asked for too.
        QVERIFY(title.pixels > 20);
        ZorvikTest::checkShown(&dialog, box, &dialog, dialog.pictureLabel());
        // The area's left side (x 1024 of 8192), red on the picture.
        QLabel *label = dialog.pictureLabel();
        // An eighth of the width is 1024 of 8192, the area's left edge. The height of 3/8, or 3072
        // of 8192, has to stay between the area's top and bottom if the record changes.
        const QPoint side = label->geometry().topLeft() + QPoint(label->width() / 8, label->height() * 3 / 8);
        bool red = false;
        // One pixel to either side is accepted, since the division here and the drawing may round
        // differently. The colour itself must match exactly.
        for (int dx = -1; dx <= 1; ++dx)
            red = red || box.pixel(side + QPoint(dx, 0)) == qRgb(255, 0, 0);
        QVERIFY(red);
        keepShot(box, theme, "platearea");
        dialog.hide();
    }

    void areaDialog_data() { ZorvikTest::addThemeRows(); }
    void areaDialog()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        QVERIFY(m_dir.isValid());
        const QString path = m_dir.filePath("picture.bmp");
        QImage picture(1280, 720, QImage::Format_RGB32);
        picture.fill(QColor(110, 120, 110));
        QVERIFY(picture.save(path, "BMP"));

        CFaceDetectSelectAreaConfig dialog;
        // 2048 of 8192 is a quarter, so the left side is expected at a quarter of the label's
        // width, whatever size the label has.
        const tagKestrin_FaceRect rect{2048, 2048, 4096, 4096};
        dialog.initFaceInfo(&rect, path);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCoreApplication::processEvents();
        // The whole dialog is grabbed, so positions on the label must be shifted by the label's
        // own offset before they are looked up.
        const QImage box = dialog.grab().toImage();
        const int band = CMainIni::currentBoxDialogTitleHeight();
        const PixelMeasure::Text title =
            PixelMeasure::textIn(box, QRect(dialog.width() / 4, 4, dialog.width() / 2, band - 8));
        QVERIFY2(title.contrast >= 3.0, qPrintable(QString::number(title.contrast)));
        QVERIFY(title.pixels > 20);
        ZorvikTest::checkShown(&dialog, box, &dialog, dialog.pictureLabel());
        // The area's left side, red on the picture.
        QLabel *label = dialog.pictureLabel();
        // Half the height is 4096 of 8192, a point on the left side well below its upper corner at
        // 2048.
        const QPoint side = label->geometry().topLeft() + QPoint(label->width() / 4, label->height() / 2);
        bool red = false;
        for (int dx = -1; dx <= 1; ++dx)
            red = red || box.pixel(side + QPoint(dx, 0)) == qRgb(255, 0, 0);
        QVERIFY(red);
        keepShot(box, theme, "facearea");
        dialog.hide();
    }
};

ZORVIK_XTEST(tst_SmartAlarmLook)

} // namespace tst_smartalarmlook_cpp
#include "tst_smartalarmlook.moc"
