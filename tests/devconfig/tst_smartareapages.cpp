/*
 * Runs the same tests over the face and the plate detection page, which share a base class. A data
 * row names the kind; make turns it into a page and a Twin with the numbers and bytes expected of
 * it. A simulated device is seeded with the record, the page is bound, shown and edited, and what
 * it sent or stored is compared. Each test must call make first, because the other helpers use the
 * page it creates, and cleanup disposes of that page before the harness goes down.
 */
#include "pageharness.h"
#include "smartalarmrecords.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/smartalarm/cfacedetectconfig.h"
#include "devconfig/smartalarm/clprdetectconfig.h"
#include "devconfig/smartalarm/crectareadialog.h"
#include "ui_cfacedetectconfig.h"
#include "ui_clprdetectconfig.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace ZorvikTest;

namespace {

enum Kind { Face, Plate };

using FaceRecord = tagKestrin_FaceDetectConfig;
using PlateRecord = tagKestrin_PlateDetectConfig;

// What a test needs to know about one kind of page: configuration type, record size in bytes,
// object name, a sample record, and the two places in it that a save may change.
struct Twin {
    int type = 0;
    int size = 0;
    const char *name = "";
    QByteArray record; // two channels, one output
    ByteRange latch{}; // the event interval
    ByteRange ptz{};   // the PTZ switch a save turns on
};

// The ranges come from the record structures themselves, so they follow a changed layout; the type
// and size are fixed numbers, so a changed record size makes the test fail.
Twin twin(Kind kind)
{
    if (kind == Face)
        return {74, 2600, "DeviceConfigWidget_CFaceDetectConfig", bytesOf(SmartAlarmRecords::faceRecord(2, 0, 1)),
                ZT_FIELD(FaceRecord, stFaceDetect.hEvent.iEventLatch), ZT_FIELD(FaceRecord, stFaceDetect.hEvent.bPtzEn)};
    return {72, 2740, "DeviceConfigWidget_CLPRDetectConfig", bytesOf(SmartAlarmRecords::plateRecord(2, 0, 1)),
            ZT_FIELD(PlateRecord, stPlateDetectConfig.hEvent.iEventLatch),
            ZT_FIELD(PlateRecord, stPlateDetectConfig.hEvent.bPtzEn)};
}

// The page is created without a parent, so it belongs to the test until something adopts it.
CSmartAreaAlarmPage *makePage(Kind kind)
{
    if (kind == Face)
        return new CFaceDetectConfig;
    return new CLPRDetectConfig;
}

} // namespace

// Needed for a Kind in a data column. The macro has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Kind)

// What the face and the plate detection pages share: their own record read
// and saved, a failed read, and the captured picture that opens the area
// dialog.  What each has of its own is in its page's test.
class tst_SmartAreaPages : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    CSmartAreaAlarmPage *m_page = nullptr;
    Twin m_twin;

    // Looks a control up by its object name and gives null if there is none, so a caller has to
    // check before using it.
    template <typename W>
    W *child(const char *name) const
    {
        return m_page->findChild<W *>(QLatin1String(name));
    }
    // The area's "Setting" button.
    QAbstractButton *setting() const
    {
        // The button's object name is CommonToolButton rather than its name in the form, so it is
        // reached through the form and not by child. The static cast below holds because makePage
        // creates just these two classes.
        if (auto *face = qobject_cast<CFaceDetectConfig *>(m_page))
            return face->form()->toolButtonDetectAreaSetting;
        return static_cast<CLPRDetectConfig *>(m_page)->form()->toolButtonLprSetting;
    }
    // Looks at the device's last call only, so it has to be asked before anything else is sent.
    bool sentSomething() const { return PageHarness::lastSent(m_h.device()) == QLatin1String("SetDeviceConfig"); }
    // Reads the current data row, so it works only in tests whose data function calls both.
    void make()
    {
        QFETCH(Kind, kind);
        m_page = makePage(kind);
        m_twin = twin(kind);
    }
    void both()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("face") << Face;
        QTest::newRow("plate") << Plate;
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        // This state is static and would otherwise carry over into the next test.
        CConfigPageBase::_commonInfo.deviceFunction = nullptr;
        CConfigPageBase::_commonInfo.nDeviceType = 0;
        // A page that has been given a parent is left to that parent; deleting it here as well
        // would risk a double delete.
        if (m_page && !m_page->parent())
            delete m_page;
        m_h.tearDown();
        // Cleared so that a test failing before make does not find a dangling pointer here.
        m_page = nullptr;
    }

    // Shown, the page asks for its own type and size and shows the record;
    // a save sends it with the edited interval, every byte no control
    // edits as received.
    void readsAndSavesItsOwnRecord_data() { both(); }
    void readsAndSavesItsOwnRecord()
    {
        make();
        QCOMPARE(m_page->objectName(), QString(m_twin.name));
        QCOMPARE(setting()->objectName(), QString("CommonToolButton"));
        QVERIFY(m_page->recordSizeAgrees());
        QVERIFY(m_h.seed(m_twin.type, 1, m_twin.record));
        m_h.bind(1);
        // Created before the page is shown, because showing it is what sends the request.
        QSignalSpy asked(m_page, &CConfigPageBase::getConfig);
        QVERIFY(PageHarness::showRead(m_page) && m_page->canSave());
        QCOMPARE(asked.last().at(0).toInt(), m_twin.type);
        QCOMPARE(asked.last().at(2).toInt(), m_twin.size);
        QByteArray payload;
        PageHarness::lastSent(m_h.device(), &payload);
        QVERIFY2(payload.contains(QString("type=%1;").arg(m_twin.type).toLatin1())
                     && payload.contains(QString("size=%1").arg(m_twin.size).toLatin1()),
                 payload.constData());
        QLineEdit *interval = child<QLineEdit>("lineEditInterval");
        // The sample record's interval is 45. Seeing it proves that the record was read, and makes
        // the later 30 a real change.
        QCOMPARE(interval->text(), QString("45"));

        interval->setText(QStringLiteral("30"));
        QCOMPARE(PageHarness::save(m_page), 1);
        const QByteArray stored = m_h.stored(m_twin.type, 1, m_twin.size);
        QCOMPARE(intAt(stored, m_twin.latch.offset), 30);
        // Two ranges may differ: the interval, edited from 45 to 30, and the PTZ switch that a
        // save turns on. A difference at any other byte is reported as text, so an empty text
        // means success.
        const QString outside = changedOutside(m_twin.record, stored, {m_twin.latch, m_twin.ptz});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // A failed read: the notice; every control disabled; nothing can be
    // saved.
    void failedRead_data() { both(); }
    void failedRead()
    {
        make();
        QVERIFY(m_h.seed(m_twin.type, 1, m_twin.record));
        // Set after seeding, so a good record is there and the read fails through its result
        // alone.
        KestrinSim_SetConfigResult(m_twin.type, 0, -3);
        m_h.bind(1);
        QVERIFY(PageHarness::showRead(m_page));
        // The notice arrives some time after the page is shown, so it is waited for; the controls
        // are checked after that.
        QTRY_VERIFY(TestSeam::recordedNotices().contains(QStringLiteral(" Get Config ")
                                                         + CGlobalLogic::parseError(-3)));
        for (QWidget *w : std::initializer_list<QWidget *>{child<QCheckBox>("checkBoxEnable"),
                                                          setting(),
                                                          child<QLineEdit>("lineEditInterval")})
            QVERIFY2(w && !w->isEnabled(), qPrintable(w ? w->objectName() : QString("missing")));
        // Both ways to save are tried, the request and the slot called directly, and neither may
        // reach the device.
        QVERIFY(!m_page->requestSave());
        m_page->onSaveConfig();
        QVERIFY(!sentSomething());
    }

    // "Setting" asks for a picture; the picture opens the area dialog once,
    // enabled even when something disabled it, not again while it is open,
    // and never while the page is hidden.
    void pictureOpensTheDialogOnce_data() { both(); }
    void pictureOpensTheDialogOnce()
    {
        make();
        QVERIFY(m_h.seed(m_twin.type, 1, m_twin.record));
        QVERIFY(m_h.open(m_page, 1));
        // Lives to the end of the test, so the picture file is there for both deliveries below.
        QTemporaryDir dir;
        const QString path = dir.filePath("capture.bmp");
        QImage image(320, 180, QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        QVERIFY(image.save(path, "BMP"));
        QSignalSpy asked(m_page, &CSmartAreaAlarmPage::catchPicture);
        // The click merely asks for a picture. The test plays the part of whoever delivers it and
        // calls onUpdateCapturePic itself.
        QTest::mouseClick(setting(), Qt::LeftButton);
        QCOMPARE(asked.size(), 1);

        // The dialog exists as a child of the page before it is first opened, which is how it can
        // be disabled and watched beforehand.
        auto *dialog = m_page->findChild<CRectAreaDialog *>();
        QVERIFY(dialog);
        dialog->setEnabled(false);
        int opened = 0;
        bool enabled = false;
        // Queued before the picture is delivered, because that call blocks while the dialog is
        // open. It runs inside the dialog's event loop, delivers the picture a second time, and
        // ends the loop with reject.
        QTimer::singleShot(0, dialog, [&] {
            opened += QTest::qWaitForWindowExposed(dialog) ? 1 : 0;
            enabled = dialog->isEnabled();
            m_page->onUpdateCapturePic(path);
            dialog->reject();
        });
        m_page->onUpdateCapturePic(path);
        QCOMPARE(opened, 1);
        QVERIFY(enabled);
        QCOMPARE(dialog->pictureFile(), path);

        m_page->hide();
        // A way out: should the dialog open after all, this closes it, so the test does not hang
        // in the call below.
        QTimer::singleShot(0, dialog, [&] {
            if (dialog->isVisible())
                dialog->reject();
        });
        m_page->onUpdateCapturePic(path);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(opened, 1);
    }
};

ZORVIK_TEST(tst_SmartAreaPages)
#include "tst_smartareapages.moc"
