/*
 * Drives the disk partition dialog with simulated keys and clicks, and checks its two text fields,
 * its public size members and the notices it raises. Each test function runs once per row of its
 * _data function and builds a new dialog for every row. The sizes are set before show(), and the
 * checks then read the fields and members straight from the dialog. Notice recording is switched
 * on before each row and the queues are cleared after it, so the notice checks depend on both
 * steps.
 */
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/storage/cdiskpartitionwidget.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace tst_cdiskpartitionwidget_cpp {

class tst_CDiskPartitionWidget : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestSeam::recordNotices(true); }
    void cleanup() { TestSeam::clearQueues(); }

    // The two parts always add up to the disk: the other field takes the
    // rest, out-of-range input is pulled back into the disk.
    void partsAddUpToTheDisk_data()
    {
        QTest::addColumn<bool>("recordField");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("recordMB");
        QTest::addColumn<int>("pictureMB");
        QTest::newRow("record 3000") << true << "3000" << "3000" << "7000" << 3000 << 7000;
        QTest::newRow("record above the disk") << true << "20000" << "10000" << "0" << 10000 << 0;
        QTest::newRow("record below 0") << true << "-1" << "0" << "10000" << 0 << 10000;
        // Text that is not a number stays in the field as typed but counts as 0, so the picture
        // part gets the whole 10000.
        QTest::newRow("record letters") << true << "abc" << "abc" << "10000" << 0 << 10000;
        // Editing the picture field drives the record field the same way: 10000 - 2500 = 7500.
        QTest::newRow("picture 2500") << false << "2500" << "7500" << "2500" << 7500 << 2500;
        QTest::newRow("picture above the disk") << false << "10001" << "0" << "10000" << 0 << 10000;
    }
    void partsAddUpToTheDisk()
    {
        QFETCH(bool, recordField);
        QFETCH(QString, typed);
        QFETCH(QString, record);
        QFETCH(QString, picture);
        QFETCH(int, recordMB);
        QFETCH(int, pictureMB);
        CDiskPartitionWidget dialog;
        dialog.m_nRecord = 10000;
        dialog.m_nSnap = 0;
        dialog.m_nTotal = 10000;
        dialog.show();
        QCOMPARE(dialog.recordField()->text(), QString("10000"));
        QCOMPARE(dialog.pictureField()->text(), QString("0"));
        QLineEdit *edited = recordField ? dialog.recordField() : dialog.pictureField();
        // With the old text selected, the first key replaces it; otherwise the digits would be
        // added to the "10000" or "0" already there.
        edited->selectAll();
        QTest::keyClicks(edited, typed);
        QCOMPARE(dialog.recordField()->text(), record);
        QCOMPARE(dialog.pictureField()->text(), picture);
        // The members must follow the typing alone, as OK is not clicked here.
        QCOMPARE(dialog.m_nRecord, recordMB);
        QCOMPARE(dialog.m_nSnap, pictureMB);
    }

    // Each part must hold at least 1024 MB; only OK accepts.
    void okNeedsOneGigabyteEach_data()
    {
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("notice");
        QTest::newRow("no picture part") << 10000 << 0 << "Snap partition size can not be less than 1G";
        // One MB below the limit; 1023 + 8977 = 10000.
        QTest::newRow("small record part") << 1023 << 8977 << "Record partition size can not be less than 1G";
        // Exactly at the limit on both sides is accepted; an empty notice marks the row as the
        // accepting case.
        QTest::newRow("1024 and 1024") << 1024 << 1024 << "";
    }
    void okNeedsOneGigabyteEach()
    {
        QFETCH(int, record);
        QFETCH(int, picture);
        QFETCH(QString, notice);
        CDiskPartitionWidget dialog;
        dialog.m_nRecord = record;
        dialog.m_nSnap = picture;
        dialog.m_nTotal = record + picture;
        dialog.show();
        QCOMPARE(dialog.objectName(), QString("BoxDialog_CDiskPartitionWidget"));
        QCOMPARE(dialog.windowTitle(), QString("Partiton"));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        if (notice.isEmpty()) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(TestSeam::recordedNotices().isEmpty());
        } else {
            QVERIFY(dialog.isVisible());
            // Comparing the whole list also proves that one click raises a single notice.
            QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
            QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        // Neither OK nor Cancel may change the sizes.
        QCOMPARE(dialog.m_nRecord, record);
        QCOMPARE(dialog.m_nSnap, picture);
    }
};

ZORVIK_TEST(tst_CDiskPartitionWidget)

} // namespace tst_cdiskpartitionwidget_cpp
#include "tst_cdiskpartitionwidget.moc"
