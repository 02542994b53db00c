/*
 * Checks how a store of schemes reads its XML file, hands out ids and names, and writes the file
 * back. init() gives each test and each data row a fresh folder, and path() names the file in it,
 * so no test sees files of another. Tests about files go through loadFile(), which also fixes
 * where saveFile() writes; the others feed text to formStream() or build schemes by hand. Outcomes
 * are checked as return codes, as schemes left in memory and as bytes on disk, because a load can
 * fail and still keep schemes.
 */
#include "testregistry.h"

#include "core/testseam.h"

#include "decoder/cxmldecoderpreprogrammanager.h"
#include "shell/fancymessagebox.h"
#include "stayingnotices.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

namespace tst_cxmldecoderpreprogrammanager_cpp {

namespace {

// The round-trip test compares a saved file with these bytes one for one, so the indentation, the
// attribute order and the blank before "/>" have to match what the store writes. The right and
// bottom edges belong to the window: 10 to 109 is 100 wide, 20 to 99 is 80 high.
const QByteArray kHall = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                         "<PPRPROGRAM>\n"
                         "    <PROGRAM id=\"1\" name=\"Hall\" used=\"1\">\n"
                         "        <WND devID=\"7\" name=\"D1\" left=\"10\" top=\"20\" right=\"109\" bottom=\"99\" />\n"
                         "    </PROGRAM>\n"
                         "    <GLOBAL index=\"2\" />\n"
                         "</PPRPROGRAM>\n";

// Replaces what the file held, since WriteOnly truncates. The file is closed on return, so the
// store under test can open it at once.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that can't be opened reads as empty, the same as an empty one. Comparing with non-empty
// bytes therefore also proves that the file exists.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Names in the iteration order of the map; the expected lists in the tests put the lower id first.
QStringList schemeNames(const CXmlDecoderPreProgramManager &store)
{
    QStringList names;
    for (const PREPROGRAM *p : store.GetPreProgramMap())
        names << p->chName;
    return names;
}

// Lets this process write no file beyond `bytes` while it lives, root
// included: a write past the limit fails as on a full disk.
class FileSizeLimit
{
public:
    // The old limit is read first, because the destructor needs it and the new one is a copy of
    // it. Just the soft limit is lowered: the hard limit stays, so raising the soft one again
    // needs no privilege.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_ok = getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the process
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        // Valid when all three steps worked. The short circuit leaves the limit alone if an
        // earlier step failed.
        m_ok = m_ok && m_oldHandler != SIG_ERR && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // The limit goes back before the signal handler. In the other order a write between the two
    // steps could still pass the limit and end the process.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        if (m_oldHandler != SIG_ERR)
            std::signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would put the old limit back a second time, at a moment nobody expects.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool isValid() const { return m_ok; }

private:
    rlimit m_old{};
    // SIG_ERR stands for "no handler was replaced", so the destructor then has nothing to put
    // back.
    void (*m_oldHandler)(int) = SIG_ERR;
    bool m_ok = false;
};

} // namespace

class tst_CXmlDecoderPreProgramManager : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // Valid after init() has made the folder. The default name is the file most of these tests
    // load.
    QString path(const QString &name = QStringLiteral("DecoderXml.xml")) const { return m_dir->filePath(name); }

private slots:
    // Qt Test calls this before each test function and each data row. Assigning the new folder
    // deletes the previous one with its contents, so a damaged copy from one row can't be counted
    // in the next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void roundTripKeepsTheFileAsItWas()
    {
        QVERIFY(writeFile(path(), kHall));
        CXmlDecoderPreProgramManager store;
        // loadFile() takes a path in the encoding of the file system. The temporary from
        // encodeName() lives until the whole statement ends, which covers the call.
        QCOMPARE(store.loadFile(QFile::encodeName(path()).constData()), 0);
        const PREPROGRAM *hall = store.GetPreProgram(1);
        QVERIFY(hall);
        QCOMPARE(hall->chName, QString("Hall"));
        QVERIFY(hall->bUse);
        QCOMPARE(hall->wnd.size(), 1);
        QCOMPARE(hall->wnd.at(0)->lDeviceID, 7L);
        QCOMPARE(hall->wnd.at(0)->strName, QString("D1"));
        QCOMPARE(hall->wnd.at(0)->rtWnd, QRect(QPoint(10, 20), QPoint(109, 99)));
        QCOMPARE(hall->wnd.at(0)->rtWnd.size(), QSize(100, 80));
        // Taken from the GLOBAL index, which is 2 here.
        QCOMPARE(store.nextId(), 2);
        QCOMPARE(store.saveFile(), 0);
        QCOMPARE(readFile(path()), kHall);
        // A saved file must not be readable for the group or for others: masking with these two
        // bits has to leave nothing.
        QCOMPARE(QFile::permissions(path()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    // Each row gives the text, the code loadFile() has to return and the schemes that stay in
    // memory. Reading stops at the first fault, but schemes completed before it are kept.
    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("kept");

        // A sound scheme placed ahead of the fault, to show that it survives.
        const QByteArray first = "<PROGRAM id=\"1\" name=\"First\" used=\"0\"/>";
        // The second scheme has a name and an id of its own, yet one bad window drops the whole
        // scheme. A missing devID gives -402, while a missing edge in the next row gives -401.
        QTest::newRow("window without devID")
            << "<PPRPROGRAM>" + first
                   + "<PROGRAM id=\"2\" name=\"Second\" used=\"0\"><WND name=\"D\" left=\"0\" top=\"0\" right=\"9\" "
                     "bottom=\"9\"/></PROGRAM><GLOBAL index=\"3\"/></PPRPROGRAM>"
            << -402 << QStringList{"First"};
        QTest::newRow("window without left")
            << "<PPRPROGRAM>" + first
                   + "<PROGRAM id=\"2\" name=\"Second\" used=\"0\"><WND devID=\"1\" name=\"D\" top=\"0\" right=\"9\" "
                     "bottom=\"9\"/></PROGRAM><GLOBAL index=\"3\"/></PPRPROGRAM>"
            << -401 << QStringList{"First"};
        QTest::newRow("scheme without name") << QByteArray("<PPRPROGRAM><PROGRAM id=\"1\" used=\"0\"/></PPRPROGRAM>")
                                             << -402 << QStringList{};
        QTest::newRow("scheme without used") << QByteArray("<PPRPROGRAM><PROGRAM id=\"1\" name=\"A\"/></PPRPROGRAM>")
                                             << -401 << QStringList{};
        // The fault comes after the schemes, so they are already in the store when the load fails.
        QTest::newRow("global without index")
            << "<PPRPROGRAM>" + first + "<GLOBAL/></PPRPROGRAM>" << -401 << QStringList{"First"};
        QTest::newRow("no root") << QByteArray("<SCHEMES/>") << -201 << QStringList{};
        QTest::newRow("not XML") << QByteArray("<PPRPROGRAM><PROGRAM") << -102 << QStringList{};
        // Not an error: the result is 0, nothing is set aside, and "Third" is not read although it
        // is well formed.
        QTest::newRow("empty name ends the reading")
            << "<PPRPROGRAM>" + first
                   + "<PROGRAM id=\"2\" name=\"\" used=\"0\"/><PROGRAM id=\"3\" name=\"Third\" used=\"0\"/>"
                     "<GLOBAL index=\"4\"/></PPRPROGRAM>"
            << 0 << QStringList{"First"};
    }
    void badFiles()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, result);
        QFETCH(QStringList, kept);
        QVERIFY(writeFile(path(), xml));
        FancyMessageBox::Instance()->hide(); // what an earlier row left fading
        TestSeam::recordNotices(true);
        // QCOMPARE and QVERIFY return from the function when they fail. The guard ends the
        // recording on those paths too, so a failed row leaves no notices for the next.
        const auto stopRecording = qScopeGuard([] {
            TestSeam::recordNotices(false);
            TestSeam::clearQueues();
        });
        CXmlDecoderPreProgramManager store;
        QCOMPARE(store.loadFile(QFile::encodeName(path()).constData()), result);
        QCOMPARE(schemeNames(store), kept);
        // The copy's name is the file's own name with ".damaged-" and a varying tail, hence the
        // wildcard.
        const QStringList aside = QDir(m_dir->path()).entryList({"DecoderXml.xml.damaged-*"}, QDir::Files);
        const QStringList told = ZorvikTest::acknowledgedNotices();
        // A load that succeeds, even one that stopped at an empty name, makes no copy and tells
        // the user nothing.
        if (result == 0) {
            QVERIFY(aside.isEmpty());
            QCOMPARE(told, QStringList());
            return;
        }
        // Told in a box that stays until acknowledged, with the copy's name.
        QVERIFY(!FancyMessageBox::Instance()->isVisible());
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(aside.first()), qPrintable(told.first()));
        // What the file still held is kept aside whole, and a save writes a
        // new file instead of replacing it.
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readFile(m_dir->filePath(aside.first())), xml);
        QCOMPARE(store.saveFile(), 0);
        // Read again after the save, to show that saving touched the original path and not the
        // copy.
        QCOMPARE(readFile(m_dir->filePath(aside.first())), xml);
        QVERIFY(QFile::exists(path()));
    }

    void missingFileIsCreatedByTheNextSave()
    {
        CXmlDecoderPreProgramManager store;
        // A missing file gives the same -102 as text that can't be parsed. The difference is that
        // no copy is set aside, as there is nothing to keep.
        QCOMPARE(store.loadFile(QFile::encodeName(path()).constData()), -102);
        // The path is remembered although the load failed, so the store knows where to save.
        QCOMPARE(store.filePath(), QFile::encodeName(path()));
        QVERIFY(store.GetPreProgramMap().isEmpty());
        QVERIFY(QDir(m_dir->path()).entryList({"*.damaged-*"}, QDir::Files).isEmpty());
        QCOMPARE(store.loadFile(nullptr), -101);
        QCOMPARE(store.loadFile(""), -101);
        // Without an earlier loadFile() there is no path to write to, and saveFile() refuses with
        // the code for a bad parameter.
        CXmlDecoderPreProgramManager unloaded;
        QCOMPARE(unloaded.saveFile(), -101);
    }

    // A taken name gets the first free number behind it: three times "Hall" gives "Hall", "Hall 1"
    // and "Hall 2" with ids 1 to 3. Names differ by case, so "hall" is free and takes id 4, which
    // leaves 5 as the next id.
    void addingNamesAndIds()
    {
        CXmlDecoderPreProgramManager store;
        QCOMPARE(store.loadFile(QFile::encodeName(path()).constData()), -102);
        PREPROGRAM *hall = store.AddPreProgram("Hall");
        QCOMPARE(hall->nID, 1);
        QCOMPARE(hall->chName, QString("Hall"));
        QVERIFY(!hall->bUse);
        QCOMPARE(store.AddPreProgram("Hall")->chName, QString("Hall 1"));
        QCOMPARE(store.AddPreProgram("Hall")->chName, QString("Hall 2"));
        QCOMPARE(store.AddPreProgram("hall")->chName, QString("hall"));
        QCOMPARE(store.nextId(), 5);
        QVERIFY(store.IsNameExist("Hall 1"));
        QVERIFY(!store.IsNameExist("Hall 3"));
        QCOMPARE(store.GetPreProgram(QStringLiteral("Hall 2"))->nID, 3);
        QVERIFY(!QFile::exists(path())); // adding writes nothing
    }

    void deletingTheLastSchemeLeavesTheIndex()
    {
        QVERIFY(writeFile(path(), kHall));
        CXmlDecoderPreProgramManager store;
        QCOMPARE(store.loadFile(QFile::encodeName(path()).constData()), 0);
        // An unknown id is reported as false and does not disturb the stored scheme.
        QVERIFY(!store.DelPreProgram(9));
        QVERIFY(store.DelPreProgram(1));
        QVERIFY(store.GetPreProgramMap().isEmpty());
        // No saveFile() was called: deleting writes the file by itself, unlike adding.
        const QByteArray written = readFile(path());
        // The search text includes " id" because the root tag PPRPROGRAM also ends in PROGRAM.
        QVERIFY(!written.contains("PROGRAM id"));
        QVERIFY(written.contains("<GLOBAL index=\"2\" />"));
        // Ids of deleted schemes are not given again.
        QCOMPARE(store.AddPreProgram("New")->nID, 2);
    }

    // A low or missing index must not hand out a stored id, and a repeated id
    // replaces (and frees) the earlier scheme.
    void idsAfterReading_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("nextId");
        // The next id is the larger of the index and the highest stored id plus one: here 5 + 1 =
        // 6 beats 2.
        QTest::newRow("index below a stored id")
            << QByteArray("<PPRPROGRAM><PROGRAM id=\"5\" name=\"A\" used=\"0\"/><GLOBAL index=\"2\"/></PPRPROGRAM>") << 6;
        QTest::newRow("no global")
            << QByteArray("<PPRPROGRAM><PROGRAM id=\"3\" name=\"A\" used=\"0\"/></PPRPROGRAM>") << 4;
        QTest::newRow("index above every id")
            << QByteArray("<PPRPROGRAM><PROGRAM id=\"3\" name=\"A\" used=\"0\"/><GLOBAL index=\"9\"/></PPRPROGRAM>")
            << 9;
        QTest::newRow("repeated id")
            << QByteArray("<PPRPROGRAM><PROGRAM id=\"2\" name=\"A\" used=\"0\"/><PROGRAM id=\"2\" name=\"B\" used=\"1\"/>"
                          "<GLOBAL index=\"3\"/></PPRPROGRAM>")
            << 3;
        // Leading blanks and a plus sign are skipped and reading ends at the first character that
        // is no digit, so " +4x" is id 4 and the next id 5. The word in "used" does not fail the
        // load either.
        QTest::newRow("numbers read from the start")
            << QByteArray("<PPRPROGRAM><PROGRAM id=\" +4x\" name=\"A\" used=\"abc\"/><GLOBAL index=\"2\"/></PPRPROGRAM>")
            << 5;
    }
    void idsAfterReading()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, nextId);
        CXmlDecoderPreProgramManager store;
        QCOMPARE(store.formStream(xml.constData()), 0);
        QCOMPARE(store.nextId(), nextId);
        const int added = store.AddPreProgram("New")->nID;
        QCOMPARE(added, nextId);
        // One scheme read plus one added. A clash of ids would have replaced the first and left a
        // single entry, and the row with the repeated id counts as one scheme read.
        QCOMPARE(store.GetPreProgramMap().size(), 2);
    }

    // At the largest id the store is full: adding is refused with a notice
    // and the scheme that holds the id stays as it was.
    void fullStoreRefusesToAdd()
    {
        TestSeam::recordNotices(true);
        CXmlDecoderPreProgramManager store;
        // The id is INT_MAX - 1 and the index is no higher, so the index is raised to INT_MAX and
        // exactly one more scheme fits.
        QCOMPARE(store.formStream("<PPRPROGRAM><PROGRAM id=\"2147483646\" name=\"A\" used=\"1\"/>"
                                  "<GLOBAL index=\"2147483646\"/></PPRPROGRAM>"),
                 0);
        QCOMPARE(store.AddPreProgram("Last")->nID, INT_MAX);
        // Asked twice on purpose: each refusal returns null and gives its own notice, and the
        // second attempt must not wrap round to a low or negative id.
        QVERIFY(!store.AddPreProgram("Over"));
        QVERIFY(!store.AddPreProgram("Over"));
        QCOMPARE(schemeNames(store), (QStringList{"A", "Last"}));
        QCOMPARE(store.GetPreProgram(INT_MAX)->chName, QString("Last"));
        QCOMPARE(TestSeam::recordedNotices(), (QStringList{"No free scheme id is left!", "No free scheme id is left!"}));
        TestSeam::recordNotices(false);
        TestSeam::clearQueues();
    }

    void repeatedIdKeepsTheLaterScheme()
    {
        CXmlDecoderPreProgramManager store;
        QCOMPARE(store.formStream("<PPRPROGRAM><PROGRAM id=\"2\" name=\"A\" used=\"0\"/>"
                                  "<PROGRAM id=\"2\" name=\"B\" used=\"1\"/><GLOBAL index=\"3\"/></PPRPROGRAM>"),
                 0);
        QCOMPARE(schemeNames(store), QStringList{"B"});
        QVERIFY(store.GetPreProgram(2)->bUse);
        // The replaced scheme can't be found by its name either.
        QVERIFY(!store.GetPreProgram(QStringLiteral("A")));
    }

    void emptyAndUnplacedWindowsAreNotWritten()
    {
        CXmlDecoderPreProgramManager store;
        PREPROGRAM *scheme = store.AddPreProgram("Wall");
        scheme->wnd << new DECODER_WND; // never placed: (0, 0, -1, -1)
        // Has a proper rectangle, so it is the negative device id alone that keeps this window out
        // of the text.
        auto *negative = new DECODER_WND;
        negative->lDeviceID = -1;
        negative->rtWnd = QRect(0, 0, 100, 80);
        auto *placed = new DECODER_WND;
        placed->lDeviceID = 3;
        placed->strName = QStringLiteral("D3");
        placed->rtWnd = QRect(5, 6, 100, 80);
        scheme->wnd << negative << placed;
        char buffer[4096];
        QCOMPARE(store.toStream(buffer, int(sizeof buffer), 0), 0);
        const QByteArray text(buffer);
        QCOMPARE(text.count("<WND"), 1);
        // The edges are written inclusively: 5 + 100 - 1 = 104 and 6 + 80 - 1 = 85.
        QVERIFY(text.contains("<WND devID=\"3\" name=\"D3\" left=\"5\" top=\"6\" right=\"104\" bottom=\"85\" />"));
        // Too small for any document: the opening and closing root tags alone take 25 characters.
        char small[16];
        QCOMPARE(store.toStream(small, int(sizeof small), 0), -102);
        QCOMPARE(store.errorMsg(), QByteArray("Document to String Failed"));
        QCOMPARE(store.toStream(nullptr, 10, 0), -101);
        QCOMPARE(store.errorMsg(), QByteArray("Invalid Param"));
        QCOMPARE(store.formStream(nullptr), -101);
        // The code -102 is shared by a buffer that is too small and by text that doesn't parse;
        // errorMsg() tells them apart.
        QCOMPARE(store.formStream("<PPRPROGRAM>"), -102);
        QCOMPARE(store.errorMsg(), QByteArray("Document Parse Data Failed, Maybe Invalid XML Format"));
    }

    void localTextNamesSurvive()
    {
        CXmlDecoderPreProgramManager store;
        // The file doesn't exist yet. The call is made to give the store its path for the save
        // below.
        QCOMPARE(store.loadFile(QFile::encodeName(path()).constData()), -102);
        // Two Chinese characters followed by the characters XML reserves, so one name tests both
        // the encoding and the escaping.
        const QString name = QString::fromUtf8("\xe5\xa4\xa7\xe5\x8e\x85 <\"&>");
        PREPROGRAM *scheme = store.AddPreProgram(name);
        auto *w = new DECODER_WND;
        w->lDeviceID = 8;
        w->strName = QString::fromUtf8("\xe8\xa7\xa3\xe7\xa0\x81\xe5\x99\xa8");
        w->rtWnd = QRect(0, 0, 100, 80);
        scheme->wnd << w;
        QCOMPARE(store.saveFile(), 0);
        // GB18030 in the file, whatever the declaration says.
        QVERIFY(readFile(path()).contains(QByteArray("\xb4\xf3\xcc\xfc")));
        // A second store has to take the names from disk; the first would still have them in
        // memory.
        CXmlDecoderPreProgramManager again;
        QCOMPARE(again.loadFile(QFile::encodeName(path()).constData()), 0);
        QCOMPARE(again.GetPreProgram(1)->chName, name);
        QCOMPARE(again.GetPreProgram(1)->wnd.at(0)->strName, w->strName);
    }

    void longPathLoadsAndSaves()
    {
        QString folder = m_dir->path();
        // The length is measured in encoded bytes, the form the store receives. It grows by adding
        // folders of 30 characters, since a single name of 300 would exceed what common file
        // systems allow.
        while (QFile::encodeName(folder).size() < 300)
            folder += QStringLiteral("/folder_with_a_rather_long_name");
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/DecoderXml.xml");
        QVERIFY(QFile::encodeName(file).size() > 300);
        QVERIFY(writeFile(file, kHall));
        CXmlDecoderPreProgramManager store;
        QCOMPARE(store.loadFile(QFile::encodeName(file).constData()), 0);
        // The stored path has to be whole; a cut one would make the later save go elsewhere.
        QCOMPARE(store.filePath(), QFile::encodeName(file));
        store.AddPreProgram("Second");
        QCOMPARE(store.saveFile(), 0);
        QVERIFY(readFile(file).contains("name=\"Second\""));
    }

    void failedSaveReportsAndKeepsTheSchemes()
    {
        // A file stands where the folder should be: nothing can be written.
        QVERIFY(writeFile(m_dir->filePath("blocker"), "x"));
        const QByteArray blocked = QFile::encodeName(m_dir->filePath("blocker") + "/DecoderXml.xml");
        CXmlDecoderPreProgramManager store;
        QCOMPARE(store.loadFile(blocked.constData()), -102);
        store.AddPreProgram("Hall");
        QCOMPARE(store.saveFile(), -102);
        // A failed save leaves the schemes in memory, so the user can try again.
        QCOMPARE(schemeNames(store), QStringList{"Hall"});
        QCOMPARE(readFile(m_dir->filePath("blocker")), QByteArray("x"));
    }

    // The write fails part-way, after the file was opened: the file already
    // there stays whole.
    void failedWriteKeepsTheFileThere()
    {
        QVERIFY(writeFile(path(), kHall));
        CXmlDecoderPreProgramManager store;
        QCOMPARE(store.loadFile(QFile::encodeName(path()).constData()), 0);
        // A new scheme makes the text to be saved differ from the file, so a write that got
        // through would show.
        store.AddPreProgram(QString(40, QChar('S')));
        int result = 0;
        {
            // The declaration and the root tag take 53 bytes, so a limit of 64 cuts the text
            // inside the first PROGRAM line. The limit holds for the whole process; the block ends
            // it before the results are compared, as a test log written to a file would hit it
            // too.
            FileSizeLimit limit(64);
            QVERIFY(limit.isValid());
            result = store.saveFile();
        }
        QCOMPARE(result, -102);
        QCOMPARE(readFile(path()), kHall);
        // Hidden files are listed as well, to show that the failed save left no partial file
        // behind.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"DecoderXml.xml"});
        // Once writing works again, the next save writes both.
        QCOMPARE(store.saveFile(), 0);
        QCOMPARE(schemeNames(store), (QStringList{"Hall", QString(40, QChar('S'))}));
        QVERIFY(readFile(path()).contains("name=\"" + QByteArray(40, 'S') + "\""));
    }
};

ZORVIK_TEST(tst_CXmlDecoderPreProgramManager)

} // namespace tst_cxmldecoderpreprogrammanager_cpp
#include "tst_cxmldecoderpreprogrammanager.moc"
