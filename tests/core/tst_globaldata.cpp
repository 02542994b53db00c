/*
 * Drives the shared CGlobalData object through its list of playing windows, its device table and
 * its per-page preview state, and checks what the preview and backup files hold on disk. The
 * round-trip tests set pages and windows, save to a temporary folder, empty the singleton and
 * parse the file back, so what NeedResumePreview() then reports has to come from the file.
 * Registered devices are not emptied between tests: a test that adds one has to remove it again.
 */
#include "testregistry.h"

#include "core/globaldata.h"
#include "core/localtext.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <tinyxml.h>

namespace tst_globaldata_cpp {

// Run-time lists and the resumed-preview file.  CGlobalData is a singleton,
// so each test first empties what it uses.
class tst_CGlobalData : public QObject
{
    Q_OBJECT

    CGlobalData *d() { return CGlobalData::Instance(); }
    void clearAll()
    {
        // Windows are removed while the loop runs, so this relies on GetRealPlayingList() giving a
        // list that the removal does not change.
        for (const REAL_PLAY_INFO &i : d()->GetRealPlayingList())
            d()->RemoveRealPlayingDevice(i.nWndNo);
        for (int p = 0; p < CGlobalData::kLivePages; ++p) {
            d()->SetRealWidgetShowed(p, false);
            d()->SetRealWidgetPlayWndCount(p, 0);
        }
        // NeedResumePreview() hands out a stored window once and then drops it, so calling it
        // until it fails drains them. Only device 7, channel 1 is drained; a test that restores
        // another pair must take it back itself, as unsignedDeviceIdsRoundTrip() does.
        int w, s;
        bool r, a;
        while (d()->NeedResumePreview(7, 1, &w, &s, &r, &a)) {
        }
    }

private slots:
    // Qt Test calls init() before each test function and each data row, so windows left by a
    // failed test do not reach the next one.
    void init() { clearAll(); }

    void playingListKeepsOrderAndRemovesFirstMatch()
    {
        d()->InsertRealPlayingDevice(7, 1, 3, 0, false, false);
        d()->InsertRealPlayingDevice(7, 1, 4, 1, false, false);
        d()->InsertRealPlayingDevice(8, 0, 70, 0, false, false);
        REAL_PLAY_INFO info;
        QVERIFY(d()->GetRealPlayingDeviceInfo(7, 1, info));
        QCOMPARE(info.nWndNo, 3);
        // Windows 3 and 4 show the same channel. One call removes just the first inserted, and the
        // lookup then moves on to window 4.
        d()->RemoveRealPlayingDevice(7L, 1);
        QVERIFY(d()->GetRealPlayingDeviceInfo(7, 1, info));
        QCOMPARE(info.nWndNo, 4);
        QVERIFY(d()->GetRealPlayingDeviceInfoByWndNo(70, info));
        QCOMPARE(info.lDeviceID, 8L);
        d()->RemoveRealPlayingDeviceByID(7);
        QCOMPARE(d()->GetRealPlayingChannelCount(), 1);
        QVERIFY(!d()->GetRealPlayingDeviceInfoByWndNo(4, info));
    }

    void splitByPage()
    {
        QMap<int, QList<REAL_PLAY_INFO>> byPage;
        // A page holds 64 windows, so the page is nWndNo / 64: 63 falls on page 0, 64 on page 1,
        // 129 and 130 on page 2. Entries keep their input order within a page, hence 130 before
        // 129.
        splitRealPlayInfoByPage({{1, 0, 130, 0}, {1, 1, 63, 0}, {2, 0, 64, 0}, {3, 0, 129, 0}}, &byPage);
        QCOMPARE(byPage.keys(), (QList<int>{0, 1, 2}));
        QCOMPARE(byPage[2].size(), 2);
        QCOMPARE(byPage[2][0].nWndNo, 130);
        QCOMPARE(byPage[2][1].nWndNo, 129);
    }

    void devicesKeepTheFirstRecord()
    {
        d()->AddDevice({3, 501, false});
        // Same id 501 with another vendor type: the second record is ignored and the type stays 3.
        d()->AddDevice({9, 501, true});
        QVERIFY(d()->GetDevice(501));
        QCOMPARE(d()->GetDevice(501)->vendorType, 3);
        d()->InsertRealPlayingDevice(501, 0, 9, 0, false, false);
        // Removing the device must also take its window 9 out of the playing list.
        d()->RemoveDevice(501);
        QVERIFY(!d()->GetDevice(501));
        REAL_PLAY_INFO info;
        QVERIFY(!d()->GetRealPlayingDeviceInfoByWndNo(9, info));
    }

    void previewRoundTrip()
    {
        QTemporaryDir dir;
        d()->SetRealWidgetShowed(0, true);
        d()->SetRealWidgetPlayWndCount(0, 16);
        d()->SetRealWidgetShowed(2, true);
        d()->SetRealWidgetPlayWndCount(2, 4);
        // Window 5 lies on page 0 and window 130 on page 2, the two open pages. Record and audio
        // are on for window 5, yet the file must hold 0 for both.
        d()->InsertRealPlayingDevice(7, 1, 5, 1, true, true);
        d()->InsertRealPlayingDevice(7, 1, 130, 0, false, false);
        d()->InsertRealPlayingDevice(9, 0, 70, 0, false, false); // page 1 is closed: not written
        QVERIFY(save_resume_preview(dir.path()));

        TiXmlDocument doc;
        QVERIFY(doc.LoadFile(QFile::encodeName(dir.path() + "/preview.xml").constData()));
        const TiXmlElement *root = doc.FirstChildElement("preview");
        QVERIFY(root);
        int pages = 0, monitors = 0;
        for (const TiXmlElement *p = root->FirstChildElement("page"); p; p = p->NextSiblingElement("page")) {
            ++pages;
            for (const TiXmlElement *m = p->FirstChildElement("Monitor"); m; m = m->NextSiblingElement("Monitor")) {
                ++monitors;
                QCOMPARE(QByteArray(m->Attribute("Record")), QByteArray("0"));
                QCOMPARE(QByteArray(m->Attribute("Audio")), QByteArray("0"));
            }
        }
        QCOMPARE(pages, 2);
        QCOMPARE(monitors, 2);

        // Without this the page count and the windows checked below could be leftovers in memory.
        clearAll();
        parse_resume_preview(dir.path(), nullptr);
        QCOMPARE(d()->GetRealWidgetPlayWndCount(2), 4);
        int window = -1, stream = -1;
        bool rec = true, audio = true;
        // Two windows of one channel: each connection reopens one of them.
        QVERIFY(d()->NeedResumePreview(7, 1, &window, &stream, &rec, &audio));
        QCOMPARE(window, 5);
        QCOMPARE(stream, 1);
        QVERIFY(d()->NeedResumePreview(7, 1, &window, &stream, &rec, &audio));
        QCOMPARE(window, 130);
        QVERIFY(!d()->NeedResumePreview(7, 1, &window, &stream, &rec, &audio));
    }

    void previewWithoutOpenPagesIsEmpty()
    {
        QTemporaryDir dir;
        QVERIFY(save_resume_preview(dir.path()));
        QFile f(dir.path() + "/preview.xml");
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY(text.contains("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"));
        // The root element is written even when no page is open, so the file still parses.
        QVERIFY2(text.contains("<preview />"), text);
    }

    void unsignedDeviceIdsRoundTrip()
    {
        QTemporaryDir dir;
        d()->SetRealWidgetShowed(0, true);
        // The id is written as an unsigned 32-bit number, so -1 becomes 4294967295. Parsing must
        // turn it back into -1, or the lookup below finds nothing.
        d()->InsertRealPlayingDevice(-1, 2, 1, 0, false, false);
        QVERIFY(save_resume_preview(dir.path()));
        QFile f(dir.path() + "/preview.xml");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("DeviceID=\"4294967295\""));
        clearAll();
        parse_resume_preview(dir.path(), nullptr);
        int w = -1, s = -1;
        QVERIFY(d()->NeedResumePreview(-1, 2, &w, &s, nullptr, nullptr));
        QCOMPARE(w, 1);
    }

    void backupOfAnUnwritablePathFails()
    {
        QVERIFY(!d()->BackupDeviceInfo("/nonexistent-folder/x/devices.xml"));
        QTemporaryDir dir;
        // With no device registered the backup still succeeds and holds an empty root element. A
        // device left over from another test would break this.
        QVERIFY(d()->BackupDeviceInfo(dir.path() + "/empty.xml"));
        QFile f(dir.path() + "/empty.xml");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("<DeviceManager />"));
    }

    void brokenPreviewRestoresNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not xml") << QByteArray("garbage <<<");
        QTest::newRow("no preview element") << QByteArray("<?xml version=\"1.0\"?><other/>");
        QTest::newRow("page out of range") << QByteArray(
            "<preview><page PageNo=\"7\" WndCount=\"4\"><Monitor WndNo=\"1\" DeviceID=\"7\" Channel=\"1\"/></page></preview>");
        // Window 70 belongs to page 1 (64 to 127), so it is refused under page 0.
        QTest::newRow("window of another page") << QByteArray(
            "<preview><page PageNo=\"0\" WndCount=\"4\"><Monitor WndNo=\"70\" DeviceID=\"7\" Channel=\"1\"/></page></preview>");
        QTest::newRow("negative window") << QByteArray(
            "<preview><page PageNo=\"0\" WndCount=\"4\"><Monitor WndNo=\"-3\" DeviceID=\"7\" Channel=\"1\"/></page></preview>");
        QTest::newRow("truncated") << QByteArray("<preview><page PageNo=\"0\" WndCount=\"4\"><Monitor WndNo=\"1\" Dev");
    }
    void brokenPreviewRestoresNothing()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QFile f(dir.path() + "/preview.xml");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        parse_resume_preview(dir.path(), nullptr);
        int w, s;
        // init() has already drained device 7, channel 1, so a hit here could only come from the
        // broken file.
        QVERIFY(!d()->NeedResumePreview(7, 1, &w, &s, nullptr, nullptr));
    }

    void unreadablePreviewIsKeptAsideOnSave()
    {
        QTemporaryDir dir;
        const QByteArray broken("<preview><page PageNo=\"0\" WndCount=\"9\"><Monitor WndNo=\"5\" Dev");
        QFile f(dir.path() + "/preview.xml");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(broken);
        f.close();
        d()->SetRealWidgetShowed(0, true);
        d()->SetRealWidgetPlayWndCount(0, 4);
        // Saving succeeds despite the unreadable old file: the new content takes its name, and the
        // old bytes survive unchanged under a preview.xml.damaged-* name.
        QVERIFY(save_resume_preview(dir.path()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("<page PageNo=\"0\" WndCount=\"4\""));
        QCOMPARE(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        f.close();
        const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("preview.xml.damaged-*")});
        QCOMPARE(aside.size(), 1);
        QFile kept(dir.path() + "/" + aside.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), broken);
    }
};

ZORVIK_TEST(tst_CGlobalData)

} // namespace tst_globaldata_cpp
#include "tst_globaldata.moc"
