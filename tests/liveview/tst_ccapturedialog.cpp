/*
 * Exercises the snapshot dialog from outside: generated pictures go in through setImage, and the
 * labels, frame title, path field and scaled picture are read back by object name. One simulated
 * world with its folder serves the whole class, while each case and each data row gets a fresh
 * dialog, so shown values do not carry over but written files do. The operator's answers run
 * through runModal, which places the action inside the dialog's own event loop.
 */
#include "simworld.h"
#include "testregistry.h"

#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/ini/cmainini.h"
#include "core/testseam.h"
#include "kestrinsim.h"
#include "liveview/ccapturedialog.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace tst_ccapturedialog_cpp {

namespace {
constexpr const char *kIpc = "10.0.0.20";
constexpr int kPort = 34567;
constexpr int kGuardMs = 10000;
const QColor kLeftColour(220, 20, 20);
const QColor kRightColour(20, 20, 220);

int scaled(int px)
{
    return int(float(px) * CMainIni::GetGuiScale());
}
} // namespace

class tst_CCaptureDialog : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;
    // Exists between init and cleanup; the helpers below use it unchecked. The last dialog is gone
    // before cleanupTestCase takes the world down.
    std::unique_ptr<CCaptureDialog> m_dialog;

    // A picture whose left half and right half differ, so scaling and
    // painting can be checked.
    QString writePicture(const QString &relativePath, QSize size, const char *format)
    {
        const QString path = m_world.path() + "/" + relativePath;
        // QImage::save does not create folders, and a name such as "bmpshots/snap.jpg" needs one.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // A new QImage holds undefined pixels, so the two rectangles have to cover all of it. The
        // right one takes width minus half the width, which gives it the odd column: a width of 5
        // splits into 2 and 3.
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.fillRect(0, 0, size.width() / 2, size.height(), kLeftColour);
        painter.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), kRightColour);
        painter.end();
        // The format is passed explicitly and wins over the suffix, which lets a case write PNG
        // data into a .bmp file. An empty return tells the caller that saving failed.
        if (!image.save(path, format))
            return {};
        return path;
    }

    // findChild returns null if no child has this type and name, and callers dereference the
    // result directly. Renaming an object in the dialog therefore crashes these tests instead of
    // failing a check.
    template <typename T>
    T *child(const char *name) const
    {
        return m_dialog->findChild<T *>(name);
    }
    QString text(const char *label) const { return child<QLabel>(label)->text(); }

    // Runs the dialog modally and lets `act` operate it once it is up; a
    // guard ends a run that nobody answers, so the test cannot hang.
    int runModal(const std::function<void()> &act, bool *answered)
    {
        *answered = false;
        // Queued before exec() starts, so it fires once the modal loop runs. If the dialog is not
        // up as a modal one, it returns without acting and answered stays false.
        QTimer::singleShot(0, m_dialog.get(), [this, act, answered] {
            if (!m_dialog->isVisible() || !m_dialog->isModal())
                return;
            act();
            *answered = true;
        });
        QTimer guard;
        guard.setSingleShot(true);
        // -99 is neither Accepted (1) nor Rejected (0), so a run ended by the guard cannot pass
        // for an operator's answer. The timer is local and stops when the function returns.
        connect(&guard, &QTimer::timeout, m_dialog.get(), [this] { m_dialog->done(-99); });
        guard.start(kGuardMs);
        return m_dialog->exec();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp());
    }
    void init() { m_dialog = std::make_unique<CCaptureDialog>(); }
    void cleanup() { m_dialog.reset(); }
    void cleanupTestCase()
    {
        m_world.tearDown();
    }

    void builtAsABoxedDialog()
    {
        QCOMPARE(m_dialog->objectName(), QString("BoxDialog_CCaptureDlg"));
        QCOMPARE(m_dialog->windowTitle(), QString("Capture Infomation"));
        QVERIFY(m_dialog->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!(m_dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
        QVERIFY(m_dialog->boxFeatures() & CBoxDialog::ScaledGradient);
        QCOMPARE(m_dialog->minimumSize(), QSize(scaled(750), scaled(450)));
        QCOMPARE(m_dialog->maximumSize(), QSize(scaled(750), scaled(450)));
        QCOMPARE(m_dialog->layout()->contentsMargins(),
                 QMargins(scaled(10), scaled(50), scaled(10), scaled(10)));

        // findChildren returns the buttons in child order, and the tests rely on Save coming first
        // and Cancel second.
        const QList<QToolButton *> buttons = m_dialog->findChildren<QToolButton *>("CommonToolButton");
        QCOMPARE(buttons.size(), 2);
        for (QToolButton *b : buttons)
            QCOMPARE(b->maximumSize(), QSize(scaled(75), scaled(25)));
        QCOMPARE(buttons[0]->text(), QString("Save"));
        QCOMPARE(buttons[1]->text(), QString("Cancel"));

        auto *reason = child<QTextEdit>("textEditReason");
        QCOMPARE(reason->toPlainText(), QString("Daily maintenance"));
        // The default reason is fully selected, so typing replaces it.
        QCOMPARE(reason->textCursor().selectedText(), QString("Daily maintenance"));
        // Until the parent is first shown, isHidden() is true for its children anyway. After
        // show() it stays true just for those hidden explicitly, which gives the next checks their
        // meaning.
        m_dialog->show();
        QVERIFY(reason->isHidden());
        QVERIFY(child<QLabel>("labelReson")->isHidden());
        auto *savePath = child<QLineEdit>("lineEditSavePath");
        QVERIFY(!savePath->isEnabled());
        QVERIFY(savePath->isReadOnly());
    }

    void setImageShowsThePicturesFacts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("writtenAs");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("format");
        // The channel passed in counts from 0 and the label from 1, so 0 is shown as "1" and 15 as
        // "16".
        QTest::newRow("bmp") << "snap.bmp" << QSize(1280, 720) << "BMP" << 0 << "BMP";
        QTest::newRow("jpeg suffix") << "snap.jpeg" << QSize(64, 48) << "JPG" << 3 << "JPG";
        QTest::newRow("jpg suffix") << "snap.jpg" << QSize(64, 48) << "JPG" << 15 << "JPG";
        QTest::newRow("upper-case PNG") << "SNAP.PNG" << QSize(32, 20) << "PNG" << 1 << "PNG";
        // The picture's own format counts, not words in its path.
        QTest::newRow("bmp in the folder name") << "bmpshots/snap.jpg" << QSize(40, 30) << "JPG" << 0 << "JPG";
        // PNG data under a .bmp name must be reported as PNG: the content decides, not the suffix.
        QTest::newRow("suffix that lies") << "snap.bmp" << QSize(40, 30) << "PNG" << 0 << "PNG";
    }
    void setImageShowsThePicturesFacts()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QFETCH(QString, writtenAs);
        QFETCH(int, channel);
        QFETCH(QString, format);
        const QString path = writePicture(file, size, writtenAs.toLatin1().constData());
        QVERIFY(!path.isEmpty());

        // A second of slack on both sides of the call, because the label shows whole seconds.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QCOMPARE(m_dialog->setImage(-1, channel, 0, path), 0);
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);

        QCOMPARE(text("labelChannel"), QString::number(channel + 1));
        QCOMPARE(text("labelFormat"), format);
        QCOMPARE(text("labelSize"), QString("%1*%2").arg(size.width()).arg(size.height()));
        QCOMPARE(child<QGroupBox>("groupBoxPic")->title(), QFileInfo(path).fileName());
        QCOMPARE(child<QLineEdit>("lineEditSavePath")->text(), QFileInfo(path).absolutePath());
        // Device id -1 belongs to no device, so the name stays empty and the call still succeeds.
        QCOMPARE(text("labelDeviceName"), QString());
        const QDateTime shown = QDateTime::fromString(text("labelDateTime"), "yyyy-MM-dd,hh:mm:ss");
        QVERIFY(shown.isValid());
        // The label has no milliseconds, so the lower bound drops its own: with a bound of
        // 12:00:04.900, a shown 12:00:04 still counts.
        QVERIFY(shown >= before.addMSecs(-before.time().msec()) && shown <= after);
        QVERIFY(QFile::exists(path));
    }

    void pathWithoutAFolder()
    {
        // The current folder is shared by the whole process. It is put back before the result is
        // compared, because a failing comparison would leave the slot with the wrong folder set.
        const QString saved = QDir::currentPath();
        QVERIFY(!writePicture("plain.bmp", QSize(8, 8), "BMP").isEmpty());
        QDir::setCurrent(m_world.path());
        const int result = m_dialog->setImage(-1, 0, 0, "plain.bmp");
        QDir::setCurrent(saved);
        QCOMPARE(result, 0);
        QCOMPARE(child<QGroupBox>("groupBoxPic")->title(), QString("plain.bmp"));
        // With no folder in the path the field shows the path as given, not the current folder.
        QCOMPARE(child<QLineEdit>("lineEditSavePath")->text(), QString("plain.bmp"));
    }

    void showsTheDevicesName()
    {
        CGlobalLogic *g = CGlobalLogic::Instance();
        const QString name = QString::fromUtf8("前门摄像机");
        const int id = g->addDevice(0, DeviceLoginType_Addr, kIpc, kPort, {}, "admin", "", name, 0, 0, 0, 0);
        QVERIFY(id > 0);
        const QString path = writePicture("device.bmp", QSize(16, 9), "BMP");
        QCOMPARE(m_dialog->setImage(id, 0, 3, path), 0);
        QCOMPARE(text("labelDeviceName"), name);
        // The same id after removal must give an empty name, so the name has to be looked up at
        // each setImage and not kept from the previous call.
        g->removeDevice(id);
        QCOMPARE(m_dialog->setImage(id, 0, 3, path), 0);
        QCOMPARE(text("labelDeviceName"), QString());
    }

    void unreadablePictureChangesNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing file") << "gone.bmp" << QByteArray();
        // Opens with the two letters that start a BMP file but has no valid header after them, so
        // the file exists and still fails to load.
        QTest::newRow("broken file") << "broken.bmp" << QByteArray("BM this is not a picture");
        QTest::newRow("empty path") << QString() << QByteArray();
    }
    void unreadablePictureChangesNothing()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        const QString good = writePicture("good.png", QSize(20, 10), "PNG");
        // A good picture on channel 4 fills the labels first. The failing call passes channel 9,
        // so a label written before the load check would change from "5" to "10" and be noticed.
        QCOMPARE(m_dialog->setImage(-1, 4, 0, good), 0);
        const QStringList labels{"labelDeviceName", "labelChannel", "labelDateTime", "labelFormat", "labelSize"};
        QStringList before;
        for (const QString &l : labels)
            before << text(l.toLatin1().constData());

        QString path;
        if (!file.isEmpty()) {
            path = m_world.path() + "/" + file;
            if (!content.isEmpty()) {
                // The file object closes at the end of this block, so the content is on disk
                // before setImage reads it.
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(content);
            }
        }
        // Has to be registered before the call. It also makes the warning mandatory: the test
        // fails if no message matches.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot load the snapshot"));
        QCOMPARE(m_dialog->setImage(-1, 9, 0, path), -1);

        QStringList after;
        for (const QString &l : labels)
            after << text(l.toLatin1().constData());
        QCOMPARE(after, before);
        QCOMPARE(child<QGroupBox>("groupBoxPic")->title(), QString("good.png"));
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);
        }
    }

    void pictureFitsTheLabelWidth()
    {
        auto *picture = child<QLabel>("Picture");
        // Room for a label 600 wide and the pictures' heights under it.
        m_dialog->setFixedSize(1000, 640);
        picture->setFixedWidth(600);
        QCOMPARE(m_dialog->setImage(-1, 0, 0, writePicture("wide.bmp", QSize(1920, 1080), "BMP")), 0);
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        // 600 * 1080 / 1920 is 337.5, and the half pixel is cut. The pixmap must have the label's
        // exact size, so nothing is left to stretch or crop when painting.
        QCOMPARE(picture->size(), QSize(600, 337));
        QCOMPARE(picture->pixmap().size(), QSize(600, 337));

        const QImage shot = picture->grab().toImage();
        // Samples the middle of each half, at a quarter and three quarters of the 600 width. At
        // the seam near 300 smooth scaling could blend the two colours, and an exact comparison
        // would fail.
        QCOMPARE(shot.pixelColor(150, 168).rgb(), kLeftColour.rgb());
        QCOMPARE(shot.pixelColor(450, 168).rgb(), kRightColour.rgb());

        // The next snapshot keeps the width; only the height follows it.
        m_dialog->hide();
        QCOMPARE(m_dialog->setImage(-1, 0, 0, writePicture("square.png", QSize(1280, 1024), "PNG")), 0);
        m_dialog->show();
        // 600 * 1024 / 1280 is 480. The width set above survives a second picture, so it is not
        // derived from the previous one.
        QCOMPARE(picture->size(), QSize(600, 480));
    }

    // A picture taller than the width allows in the frame keeps its
    // proportions at the frame's height, whole inside the frame (a 4:3
    // snapshot of a pane in the dialog's own size).
    void tallPictureStaysInsideItsFrame()
    {
        auto *picture = child<QLabel>("Picture");
        auto *frame = child<QGroupBox>("groupBoxPic");
        QCOMPARE(m_dialog->setImage(-1, 0, 0, writePicture("pane.bmp", QSize(704, 576), "BMP")), 0);
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        QVERIFY2(frame->rect().contains(picture->geometry()),
                 qPrintable(QStringLiteral("the picture %1x%2 runs out of its %3x%4 frame")
                                .arg(picture->width())
                                .arg(picture->height())
                                .arg(frame->width())
                                .arg(frame->height())));
        // Compares proportions without division: the products are equal at an exact 704:576. One
        // pixel of height moves the difference by 704, which is the rounding allowed. For 400x327
        // it is 230400 - 230208 = 192, well inside.
        QVERIFY(qAbs(picture->width() * 576 - picture->height() * 704) <= 704);
        QCOMPARE(picture->pixmap().size(), picture->size());
    }

    void placedOnceThenLeftWhereItIs()
    {
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        const QRect screen = m_dialog->screen()->availableGeometry();
        QVERIFY(screen.contains(m_dialog->geometry().center()));
        m_dialog->hide();
        // Moved while hidden, so the following show() is the step that would betray a second
        // automatic placement.
        m_dialog->move(screen.topLeft() + QPoint(5, 7));
        m_dialog->show();
        QCOMPARE(m_dialog->pos(), screen.topLeft() + QPoint(5, 7));
    }

    void answersOfTheOperator_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        QTest::newRow("Save") << "save" << int(QDialog::Accepted);
        QTest::newRow("Cancel") << "cancel" << int(QDialog::Rejected);
        QTest::newRow("Escape") << "escape" << int(QDialog::Rejected);
    }
    void answersOfTheOperator()
    {
        // A dialog that answers itself would close without the simulated operator, and the result
        // would say nothing about the buttons.
        if (TestSeam::autoAnswerModals())
            QSKIP("modal boxes answer by themselves in this run");
        QFETCH(QString, action);
        QFETCH(int, result);
        const QString path = writePicture("answer.bmp", QSize(64, 36), "BMP");
        QCOMPARE(m_dialog->setImage(-1, 0, 0, path), 0);
        const QList<QToolButton *> buttons = m_dialog->findChildren<QToolButton *>("CommonToolButton");
        bool answered = false;
        // The action captures locals by reference, which holds because exec() blocks in this frame
        // while it runs.
        const int code = runModal(
            [&] {
                if (action == "save")
                    QTest::mouseClick(buttons[0], Qt::LeftButton);
                else if (action == "cancel")
                    QTest::mouseClick(buttons[1], Qt::LeftButton);
                else
                    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
            },
            &answered);
        // Checked before the code, so a run that the guard had to end is reported as unanswered
        // and not as a wrong result.
        QVERIFY(answered);
        QCOMPARE(code, result);
        QVERIFY(!m_dialog->isVisible());
        // Keeping or discarding is the caller's business: the file is untouched.
        QVERIFY(QFile::exists(path));
    }
};

ZORVIK_TEST(tst_CCaptureDialog)

} // namespace tst_ccapturedialog_cpp
#include "tst_ccapturedialog.moc"
