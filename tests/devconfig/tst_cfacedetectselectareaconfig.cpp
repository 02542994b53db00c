#include "testregistry.h"

#include "devconfig/smartalarm/cfacedetectselectareaconfig.h"
#include "records/smartalarm.h"
#include "ui_cfacedetectselectareaconfig.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace tst_cfacedetectselectareaconfig_cpp {

namespace {

constexpr int kPictureW = 640;
constexpr int kPictureH = 360;

bool isRed(QRgb c)
{
    return qRed(c) == 255 && qGreen(c) == 0 && qBlue(c) == 0;
}

// Whether a red pixel lies within a pixel of p.
bool redNear(const QImage &shot, QPoint p)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const QPoint q = p + QPoint(dx, dy);
            if (shot.rect().contains(q) && isRed(shot.pixel(q)))
                return true;
        }
    return false;
}

} // namespace

// The face detection area dialog offscreen: the picture at the label's
// width, the red rectangle over it, and the drag that stores a rectangle.
class tst_CFaceDetectSelectAreaConfig : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_picture;
    CFaceDetectSelectAreaConfig *m_dialog = nullptr;

    QLabel *label() const { return m_dialog->pictureLabel(); }
    void drag(QPoint a, QPoint b)
    {
        QTest::mousePress(label(), Qt::LeftButton, {}, a);
        QTest::mouseMove(label(), b);
        QTest::mouseRelease(label(), Qt::LeftButton, {}, b);
    }
    // Opens the dialog (without a modal loop) on the picture with a rect.
    bool openOn(const tagKestrin_FaceRect &rect, const QString &picture)
    {
        m_dialog->initFaceInfo(&rect, picture);
        m_dialog->show();
        return QTest::qWaitForWindowExposed(m_dialog);
    }
    tagKestrin_FaceRect stored() const
    {
        tagKestrin_FaceRect r{};
        m_dialog->getFaceInfo(&r);
        return r;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_picture = m_dir.filePath("capture.bmp");
        QImage image(kPictureW, kPictureH, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 40));
        QVERIFY(image.save(m_picture, "BMP"));
    }
    void init() { m_dialog = new CFaceDetectSelectAreaConfig; }
    void cleanup()
    {
        delete m_dialog;
        m_dialog = nullptr;
    }

    // The picture fills the label's width at its proportions; the stored
    // rectangle is drawn as red 2-pixel segments on its scaled corners.
    void showsPictureAndRectangle()
    {
        QCOMPARE(m_dialog->objectName(), QString("BoxDialog_CFaceDetectSelectAreaConfig"));
        QCOMPARE(m_dialog->windowTitle(), QString("CFaceDetectSelectAreaConfig"));
        QVERIFY(m_dialog->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(openOn({2048, 2048, 4096, 4096}, m_picture));
        const int w = label()->width();
        QVERIFY(w > 0);
        QCOMPARE(label()->height(), int(double(kPictureH) / kPictureW * w));
        QVERIFY(m_dialog->redrawTimer() != 0);
        const QImage shot = label()->grab().toImage();
        const int h = label()->height();
        const int x1 = int(double(w) * 2048 / 8192), y1 = int(double(h) * 2048 / 8192);
        const int x2 = x1 + int(double(w) * 4096 / 8192), y2 = y1 + int(double(h) * 4096 / 8192);
        for (const QPoint &p : {QPoint(x1, (y1 + y2) / 2), QPoint(x2, (y1 + y2) / 2), QPoint((x1 + x2) / 2, y1),
                                QPoint((x1 + x2) / 2, y2)})
            QVERIFY2(redNear(shot, p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        QVERIFY(!isRed(shot.pixel((x1 + x2) / 2, (y1 + y2) / 2)));
        QVERIFY(!isRed(shot.pixel(x1 / 2, y1 / 2)));
    }

    // A drag of 5 pixels or more stores origin and size in 1/8192 of the
    // label; its corners are ordered and kept on the picture.
    void dragStores_data()
    {
        QTest::addColumn<QPoint>("a");
        QTest::addColumn<QPoint>("b");
        QTest::addColumn<QPoint>("origin"); // label pixels of the stored corners
        QTest::addColumn<QPoint>("corner");
        QTest::newRow("down-right") << QPoint(30, 20) << QPoint(230, 120) << QPoint(30, 20) << QPoint(230, 120);
        QTest::newRow("up-left") << QPoint(230, 120) << QPoint(30, 20) << QPoint(30, 20) << QPoint(230, 120);
        QTest::newRow("five wide") << QPoint(30, 20) << QPoint(35, 22) << QPoint(30, 20) << QPoint(35, 22);
        QTest::newRow("past the picture") << QPoint(100, 50) << QPoint(-60, 9000) << QPoint(0, 50) << QPoint(100, -1);
    }
    void dragStores()
    {
        QFETCH(QPoint, a);
        QFETCH(QPoint, b);
        QFETCH(QPoint, origin);
        QFETCH(QPoint, corner);
        QVERIFY(openOn({0, 0, 0, 0}, m_picture));
        const int w = label()->width();
        const int h = label()->height();
        if (corner.y() < 0)
            corner.setY(h); // the far corner stopped at the picture's bottom
        drag(a, b);
        QVERIFY(!m_dialog->dragging());
        const tagKestrin_FaceRect r = stored();
        QCOMPARE(r.s32X, int(origin.x() * 8192.0 / w));
        QCOMPARE(r.s32Y, int(origin.y() * 8192.0 / h));
        QCOMPARE(r.u32Width, int((corner.x() - origin.x()) * 8192.0 / w));
        QCOMPARE(r.u32Height, int((corner.y() - origin.y()) * 8192.0 / h));
        QVERIFY(r.s32X >= 0 && r.s32X + r.u32Width <= 8192);
        QVERIFY(r.s32Y >= 0 && r.s32Y + r.u32Height <= 8192);
        // The stored rectangle stays drawn after the release.
        const QLine painted = RectArea::toPixels(m_dialog->area(), label()->size());
        QTRY_COMPARE(m_dialog->overlay()->start(), painted.p1());
        QCOMPARE(m_dialog->overlay()->end(), painted.p2());
        QVERIFY((painted.p1() - origin).manhattanLength() <= 2);
    }

    // Shorter than 5 pixels both ways stores nothing and keeps the drag
    // open: the next press only moves its start, the release after it
    // stores from there.
    void shortDragKeepsTheDragOpen()
    {
        const tagKestrin_FaceRect loaded{100, 200, 300, 400};
        QVERIFY(openOn(loaded, m_picture));
        drag(QPoint(50, 50), QPoint(54, 46));
        QVERIFY(m_dialog->dragging());
        QCOMPARE(stored().s32X, 100);
        QCOMPARE(stored().u32Height, 400);
        QTest::mousePress(label(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(stored().s32X, 100);
        QTest::mouseMove(label(), QPoint(60, 40));
        QTest::mouseRelease(label(), Qt::LeftButton, {}, QPoint(60, 40));
        QVERIFY(!m_dialog->dragging());
        QCOMPARE(stored().s32X, int(10 * 8192.0 / label()->width()));
        QCOMPARE(stored().u32Width, int(50 * 8192.0 / label()->width()));
    }

    // Cancel and Escape give back the rectangle the dialog was loaded with;
    // OK keeps the drawn one.
    void cancelRestores_data()
    {
        QTest::addColumn<int>("button"); // 0 OK, 1 Cancel, 2 Escape
        QTest::addColumn<bool>("kept");
        QTest::newRow("OK") << 0 << true;
        QTest::newRow("Cancel") << 1 << false;
        QTest::newRow("Escape") << 2 << false;
    }
    void cancelRestores()
    {
        QFETCH(int, button);
        QFETCH(bool, kept);
        const tagKestrin_FaceRect loaded{100, 200, 300, 400};
        QVERIFY(openOn(loaded, m_picture));
        drag(QPoint(20, 20), QPoint(120, 80));
        QVERIFY(stored().s32X != 100);
        if (button == 0)
            QTest::mouseClick(m_dialog->form()->toolButtonOK, Qt::LeftButton);
        else if (button == 1)
            QTest::mouseClick(m_dialog->form()->toolButtonCancel, Qt::LeftButton);
        else
            QTest::keyClick(m_dialog, Qt::Key_Escape);
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(stored().s32X != 100, kept);
        QCOMPARE(stored().u32Height != 400, kept);
    }

    // A picture of any shape fits a box as wide as the label was and no
    // taller: the dialog stays within reach; the next ordinary picture
    // takes the full width again.
    void picturesOfAnyShape_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::newRow("4 x 4000") << QSize(4, 4000);
        QTest::newRow("4000 x 4") << QSize(4000, 4);
        QTest::newRow("1 x 65000") << QSize(1, 65000);
    }
    void picturesOfAnyShape()
    {
        QFETCH(QSize, picture);
        QVERIFY(openOn({2048, 2048, 4096, 4096}, m_picture));
        const int width = label()->width();
        const int dialogHeight = m_dialog->height();
        const QString odd = m_dir.filePath("odd.png");
        QImage image(picture, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 40));
        QVERIFY(image.save(odd, "PNG"));
        m_dialog->initFaceInfo(nullptr, odd);
        const QSize shown = label()->size();
        QVERIFY2(shown.width() >= 1 && shown.width() <= width && shown.height() >= 1 && shown.height() <= width,
                 qPrintable(QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height())));
        QCOMPARE(picture.width() > picture.height() ? shown.width() : shown.height(), width);
        QTRY_VERIFY(m_dialog->height() <= dialogHeight + width);
        QCOMPARE(label()->pixmap().size(), shown);

        m_dialog->initFaceInfo(nullptr, m_picture);
        QCOMPARE(label()->size(), QSize(width, int(double(kPictureH) / kPictureW * width)));
    }

    // A picture that cannot be read keeps the label's size and stores
    // nothing; a label without a size stores no drag; no picture path
    // leaves the picture shown before.
    void badPictures()
    {
        QVERIFY(openOn({100, 200, 300, 400}, m_picture));
        const QSize shown = label()->size();
        QTemporaryDir dir;
        const QString broken = dir.filePath("broken.bmp");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("BM not a picture");
        file.close();
        m_dialog->initFaceInfo(nullptr, broken);
        QCOMPARE(label()->size(), shown);
        m_dialog->initFaceInfo(nullptr, dir.filePath("missing.bmp"));
        QCOMPARE(label()->size(), shown);
        QCOMPARE(stored().s32X, 100);
        m_dialog->initFaceInfo(nullptr, QString());
        QVERIFY(!label()->pixmap().isNull());
        label()->setFixedSize(0, 0);
        QVERIFY(!m_dialog->SaveCheckRect(QPoint(1, 1), QPoint(40, 40)));
        QCOMPARE(stored().u32Width, 300);
    }
};

ZORVIK_TEST(tst_CFaceDetectSelectAreaConfig)

} // namespace tst_cfacedetectselectareaconfig_cpp
#include "tst_cfacedetectselectareaconfig.moc"
