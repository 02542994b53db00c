/*
 * Checks a dialog that shows a device's name, serial and QR picture. The tests add a device to the
 * simulated world, name it by id with onShowDimenCode(), let show() draw it, and read the result
 * from the child widgets, snImage() and symbolSide(). The drawing is judged pixel by pixel against
 * a separately encoded symbol, and by reading it back with the external zbarimg program where that
 * is installed. The world runs only between init() and cleanup(), so devices are added inside the
 * test.
 */
#include "testregistry.h"

#include "managerfixture.h"

#include "devices/manager/cshowdimencode.h"
#include "devices/qrcode/ccqr_encode.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

namespace tst_cshowdimencode_cpp {

using namespace ManagerFixture;

class tst_CShowDimenCode : public QObject
{
    Q_OBJECT
    World m_world;

    static bool isBlack(const QImage &image, int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); }
    static bool isWhite(const QImage &image, int x, int y) { return image.pixel(x, y) == qRgb(255, 255, 255); }
    // Reads the QR Code of a picture back; null when the reader is missing.
    static QString decode(const QPixmap &pixmap, bool *available)
    {
        // The flag tells a missing reader from a failed reading. If the reader is there but the
        // picture cannot be saved or the run does not finish, the string is null and the flag
        // stays true, so the caller's comparison fails instead of being skipped.
        const QString zbar = QStandardPaths::findExecutable("zbarimg");
        *available = !zbar.isEmpty();
        if (!*available)
            return QString();
        QTemporaryDir dir;
        const QString path = dir.path() + "/code.png";
        if (!pixmap.save(path))
            return QString();
        QProcess p;
        // --raw prints the bare content without the symbol type in front; trimmed() below drops
        // the closing line break.
        p.start(zbar, {"--raw", "-q", path});
        if (!p.waitForFinished(30000))
            return QString();
        return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    }

private slots:
    void init() { QVERIFY(m_world.start()); }
    void cleanup() { m_world.stop(); }

    void form()
    {
        CShowDimenCode dlg;
        const float g = CMainIni::GetGuiScale();
        QCOMPARE(dlg.objectName(), QString("BoxDialog_CShowDimenCode"));
        QCOMPARE(dlg.size(), QSize(int(320 * g), int(260 * g)));
        QCOMPARE(dlg.findChild<QLabel *>("labelSnQRCode")->size(), QSize(int(115 * g), int(115 * g)));
        QVERIFY(dlg.findChild<QLineEdit *>("lineEditDeviceName")->isReadOnly());
        QVERIFY(dlg.findChild<QLineEdit *>("labelSnQRCodeText")->isReadOnly());
        QCOMPARE(dlg.findChild<QLabel *>("label")->text(), QString("CloudID"));
        QToolButton *close = dlg.findChild<QToolButton *>("SysClose");
        QCOMPARE(close->toolTip(), QString("Close"));
        QCOMPARE(close->x(), dlg.width() - 25);
        // Nothing is drawn before the first showing.
        QVERIFY(!dlg.GetSn("12345"));
        QCOMPARE(dlg.symbolSide(), 0);
    }

    // A QR symbol of version v has 4 * v + 17 modules a side, so 21, 25 and 37 are versions 1, 2
    // and 5. Twenty digits or capitals fit version 1, but sixteen lower-case letters need the
    // 8-bit mode and already take version 2.
    void symbolSizes_data()
    {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<int>("side");
        QTest::newRow("20 digits: numeric") << QByteArray("12345678901234567890") << 21;
        QTest::newRow("20 capitals: alphanumeric") << QByteArray("ABCDEFGHIJKLMNOPQRST") << 21;
        QTest::newRow("16 lower-case letters: 8-bit") << QByteArray(16, 'k') << 25;
        QTest::newRow("63 lower-case letters") << QByteArray(63, 'k') << 37;
        QTest::newRow("longer than the field: cut to 63") << QByteArray(90, 'k') << 37;
    }
    void symbolSizes()
    {
        QFETCH(QByteArray, serial);
        QFETCH(int, side);
        const long id = DeviceModelFixture::addDevice(0, kRecorder);
        CShowDimenCode dlg;
        dlg.onShowDimenCode(int(id));
        dlg.show(); // makes the record at the first showing
        QVERIFY(dlg.GetSn(serial));
        QCOMPARE(dlg.symbolSide(), side);
        const QImage image = dlg.snImage();
        // White edge, modules, white edge: a side of 21 gives 5 + 5 * 21 + 6 = 116 pixels.
        const int s = 5 * side + 11;
        QCOMPARE(image.size(), QSize(s, s));

        const QByteArray text = serial.left(63);
        // The reference symbol is made from the text cut to 63 bytes, so the row of 90 letters
        // must give the same modules as the row of 63.
        CCQR_Encode symbol;
        QVERIFY(symbol.EncodeData(1, 0, true, -1, text.constData(), int(text.size())));
        // 5 x 5 pixels a module from (5, 5); white border, 6 pixels at the
        // bottom and the right.
        for (int row = 0; row < side; ++row)
            for (int col = 0; col < side; ++col)
                for (int d : {0, 4}) {
                    // d picks the first and the last pixel of a module, which catches a picture
                    // shifted by one pixel or drawn at another module size. The module table is
                    // indexed by column first.
                    const bool black = isBlack(image, 5 + 5 * col + d, 5 + 5 * row + d);
                    QVERIFY2(black == (symbol.m_byModuleData[col][row] != 0), qPrintable(QString("%1,%2").arg(col).arg(row)));
                }
        for (int i = 0; i < s; ++i) {
            for (int edge : {0, 4, s - 6, s - 1}) {
                QVERIFY(isWhite(image, i, edge));
                QVERIFY(isWhite(image, edge, i));
            }
        }
        QVERIFY(isBlack(image, 5, 5)); // a finder pattern's corner
    }

    void showingDrawsTheDevice()
    {
        const long recorder = DeviceModelFixture::addDevice(0, kRecorder);
        const long camera = DeviceModelFixture::addDevice(0, kCamera);
        CShowDimenCode dlg;
        dlg.onShowDimenCode(int(recorder));
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("DimenCode"));
        QCOMPARE(dlg.findChild<QLineEdit *>("lineEditDeviceName")->text(), QString("dev %1").arg(kRecorder));
        QCOMPARE(dlg.findChild<QLineEdit *>("labelSnQRCodeText")->text(), QString("RECSN0000001"));
        QLabel *picture = dlg.findChild<QLabel *>("labelSnQRCode");
        const int px = int(115 * CMainIni::GetGuiScale());
        QCOMPARE(picture->pixmap().size(), QSize(px, px));
        bool available = false;
        const QString read = decode(picture->pixmap(), &available);
        if (available)
            QCOMPARE(read, QString("RECSN0000001"));

        // Device B after device A: nothing of A remains.
        dlg.hide();
        // The dialog was hidden first because the drawing is done on showing; show() on a visible
        // dialog would not be a new showing.
        dlg.onShowDimenCode(int(camera));
        dlg.show();
        QCOMPARE(dlg.findChild<QLineEdit *>("lineEditDeviceName")->text(), QString("dev %1").arg(kCamera));
        QCOMPARE(dlg.findChild<QLineEdit *>("labelSnQRCodeText")->text(), QString("CAMSN0000002"));
        // The picture made by showing must equal one drawn afresh from the camera's serial, so
        // leftovers of the recorder are found even without zbarimg.
        const QImage again = dlg.snImage();
        QVERIFY(dlg.GetSn("CAMSN0000002"));
        QCOMPARE(again, dlg.snImage());
        if (available)
            QCOMPARE(decode(picture->pixmap(), &available), QString("CAMSN0000002"));
        // The skip stands last so that the checks that need no reader have run by then.
        if (!available)
            QSKIP("zbarimg is not installed: the pictures were not read back");
    }

    void twentyDigitSerialReadsBack()
    {
        const long id = DeviceModelFixture::addDevice(0, kRecorder);
        CShowDimenCode dlg;
        dlg.onShowDimenCode(int(id));
        dlg.show();
        QVERIFY(dlg.GetSn("12345678901234567890"));
        QCOMPARE(dlg.snImage().size(), QSize(116, 116));
        bool available = false;
        // From 116 to 115 pixels the picture loses one row and one column. The fast transformation
        // picks whole pixels and blends none, so the modules keep hard edges for the reader.
        const QPixmap scaled = QPixmap::fromImage(dlg.snImage().scaled(115, 115, Qt::IgnoreAspectRatio,
                                                                       Qt::FastTransformation));
        const QString read = decode(scaled, &available);
        if (!available)
            QSKIP("zbarimg is not installed");
        QCOMPARE(read, QString("12345678901234567890"));
    }

    // A device without a serial draws nothing and clears the picture.
    void noSerialClearsThePicture()
    {
        const long id = DeviceModelFixture::addDevice(0, kRecorder);
        const long away = DeviceModelFixture::addDevice(0, "10.2.0.99", 0, 0, 0, "", false);
        CShowDimenCode dlg;
        dlg.onShowDimenCode(int(id));
        dlg.show();
        // Without this check the null picture below could also mean that nothing had been drawn
        // before.
        QVERIFY(!dlg.findChild<QLabel *>("labelSnQRCode")->pixmap().isNull());
        dlg.hide();
        dlg.onShowDimenCode(int(away));
        dlg.show();
        QVERIFY(dlg.findChild<QLabel *>("labelSnQRCode")->pixmap().isNull());
        QVERIFY(dlg.snImage().isNull());
    }

    void closeButtonCloses()
    {
        CShowDimenCode dlg;
        dlg.show();
        QVERIFY(dlg.isVisible());
        dlg.findChild<QToolButton *>("SysClose")->click();
        QVERIFY(!dlg.isVisible());
    }
};

ZORVIK_TEST(tst_CShowDimenCode)

} // namespace tst_cshowdimencode_cpp
#include "tst_cshowdimencode.moc"
