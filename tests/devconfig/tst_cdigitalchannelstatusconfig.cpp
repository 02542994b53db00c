// The "Channel Status" page: what it lists of the recorder's digital
// channel states, how it marks what the recorder cannot tell, and what a
// failed read leaves.  Records are seeded on the simulated recorder.
#include "maintenancepages.h"
#include "shippedskin.h"
#include "../look/pixelmeasure.h"
#include "testregistry.h"

#include "devconfig/channels/cdigitalchannelstatusconfig.h"
#include "ui_cdigitalchannelstatusconfig.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <cstring>

namespace tst_cdigitalchannelstatusconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Maintenance;
using ZorvikTest::addThemeRows;
using ZorvikTest::applyShippedSkin;
using ZorvikTest::dropShippedSkin;
using ZorvikTest::linkBuiltSkin;

namespace {

// Number of the channel status record: it is seeded, read and made to fail under this number.
constexpr int kType = 70;

// Texts for one channel. The pointers are borrowed, so the strings must live until statusRecord()
// has copied them.
struct Entry {
    const char *name;
    const char *maxRes;
    const char *curRes;
    const char *status;
};

// Copies text into a fixed field after zeroing it, so shorter text is followed by zeros. Text of N
// characters or more is cut to N and leaves no terminating zero: in a field of 4, "ABCD" fills it
// whole and "AB" leaves two zeros. An empty text leaves the field all zero, which in a name ends
// the page's list.
template <std::size_t N>
void put(char (&field)[N], const char *text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text, qMin(std::strlen(text), N));
}

// Builds a record with the given entries at the front. The value initialisation zeroes the rest,
// so the entry after the last one has an empty name and the page stops there. The list must not be
// longer than ChnStatusAll.
tagKestrin_NetDecorderChnStatusAll statusRecord(const QList<Entry> &entries)
{
    tagKestrin_NetDecorderChnStatusAll r{};
    for (int i = 0; i < entries.size(); ++i) {
        tagKestrin_NetDecorderChnStatus &e = r.ChnStatusAll[i];
        put(e.ChnName, entries[i].name);
        put(e.pMaxResName, entries[i].maxRes);
        put(e.pCurResName, entries[i].curRes);
        put(e.pStatus, entries[i].status);
    }
    return r;
}

// `named` entries "IPC<n>" and, after one empty entry, more names.
tagKestrin_NetDecorderChnStatusAll namedRecord(int named)
{
    // The entry at index named stays zeroed and all others get a name. With 5, the names IPC1 to
    // IPC5 are followed by a gap and then IPC7 onwards, so a page that skipped the gap would show
    // 63 rows instead of 5. With 64 the index never matches and no gap is left.
    tagKestrin_NetDecorderChnStatusAll r{};
    for (int i = 0; i < 64; ++i)
        if (i != named)
            put(r.ChnStatusAll[i].ChnName, qPrintable(QStringLiteral("IPC%1").arg(i + 1)));
    return r;
}

} // namespace

// Runs the page in the device config window against the simulated recorder. The static helpers
// read the table of that window's page, so they need m_h set up; the style sheet test builds a
// page of its own and reads that one directly.
class tst_CDigitalChannelStatusConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CDigitalChannelStatusConfig *page()
    {
        return windowPage<CDigitalChannelStatusConfig>(CapabilityRules::Func_ChannelStatus);
    }
    static QStandardItemModel *model() { return page()->model(); }
    // Texts of one table row from left to right. item() gives null for a row out of range or a
    // cell never filled, so the row must exist and be complete.
    static QStringList row(int r)
    {
        QStringList out;
        for (int c = 0; c < model()->columnCount(); ++c)
            out << model()->item(r, c)->text();
        return out;
    }
    static QStringList column(int c)
    {
        QStringList out;
        for (int r = 0; r < model()->rowCount(); ++r)
            out << model()->item(r, c)->text();
        return out;
    }
    // The record has to be in the recorder before the page opens and reads it; a failed seed stops
    // here without opening. Both calls use channel -1, so the page asks for the record just
    // stored.
    bool open(const tagKestrin_NetDecorderChnStatusAll &record)
    {
        return m_h.seed(kType, -1, record) && m_h.open(page(), -1);
    }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup()
    {
        // Undoes the refused read of failedReadThenGoodRead(). It is done here since a failing
        // check leaves the test function at once and would skip a reset at its end.
        KestrinSim_SetConfigResult(kType, 0, 1);
        m_h.tearDown();
    }

    void formAndButtons()
    {
        CDigitalChannelStatusConfig *p = page();
        QCOMPARE(p->objectName(), QString("DeviceConfigWidget_CDigitalChannelStatusConfig"));
        QCOMPARE(p->configType(), kType);
        QVERIFY(p->recordSizeAgrees());
        Ui::CDigitalChannelStatusConfig *ui = p->form();
        QStringList headers;
        for (int c = 0; c < model()->columnCount(); ++c)
            headers << model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({"Channel", "Max Resolution", "Current Resolution", "Connect Status"}));
        QTableView *table = ui->tableViewDigitalChannelStatus;
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(table->horizontalHeader()->stretchLastSection());
        QCOMPARE(table->verticalScrollBar()->objectName(), QString("VerticalScrollBar"));

        // The page has to be on screen first: isVisible() is false for any widget inside a hidden
        // parent, so the checks on Apply and OK would otherwise pass without meaning anything.
        QVERIFY(open(statusRecord({{"A", "1x1", "1x1", "Connected"}})));
        QVERIFY(!ui->toolButtonApply->isVisible());
        QVERIFY(!ui->toolButtonOK->isVisible());
        QCOMPARE(ui->toolButtonCancel->objectName(), QString("CommonToolButton"));
        CDeviceConfigWidget *w = PageHarness::window();
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(p));
        QTest::mouseClick(ui->toolButtonCancel, Qt::LeftButton);
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(w->configPanel()));
    }

    // The list ends at the first empty name, whatever follows it.
    void rowsUpToTheFirstEmptyName_data()
    {
        QTest::addColumn<int>("named");
        QTest::newRow("first entry empty") << 0;
        QTest::newRow("five named, the sixth empty") << 5;
        // No empty name ends this list, so the page has to stop at the end of the array.
        QTest::newRow("all 64 named") << 64;
    }
    void rowsUpToTheFirstEmptyName()
    {
        QFETCH(int, named);
        QVERIFY(open(namedRecord(named)));
        QCOMPARE(model()->rowCount(), named);
        if (named > 0)
            QCOMPARE(row(named - 1).first(), QStringLiteral("IPC%1").arg(named));
    }

    // What the recorder cannot tell reads "UnKnown"; a state keyword is
    // matched whole and with its case, anything else shows as sent.
    void cellTexts()
    {
        // The two resolution columns follow different rules. The maximum is replaced only when the
        // whole text is "0x0" or "Unknown", so "res 0x0" stays as it is. In the current resolution
        // "0x0" is replaced within the text, which turns "res 0x0" into "res UnKnown" and "0x0
        // 0x0" into "UnKnown UnKnown". A lower case "unknown" in the first and an empty text in
        // the second are left alone.
        const QList<Entry> entries{
            {"Front", "0x0", "res 0x0", "connected"},
            {"Back", "res 0x0", "Unknown", "Connected"},
            {"CAM03", "Unknown", "0x0", "NoConfig"},
            {"CAM04", "1920x1080", "1280x720", "LoginFailed"},
            {"CAM05", "2592x1944", "", "Offline "},
            {"CAM06", "unknown", "0x0 0x0", "ForbitLocalIP"},
        };
        QVERIFY(open(statusRecord(entries)));
        QCOMPARE(model()->rowCount(), entries.size());
        QCOMPARE(row(0), QStringList({"Front", "UnKnown", "res UnKnown", "connected"}));
        QCOMPARE(row(1), QStringList({"Back", "res 0x0", "UnKnown", "Connected"}));
        QCOMPARE(row(2), QStringList({"CAM03", "UnKnown", "UnKnown", "NoConfig"}));
        QCOMPARE(row(3), QStringList({"CAM04", "1920x1080", "1280x720", "LoginFailed"}));
        QCOMPARE(row(4), QStringList({"CAM05", "2592x1944", "", "Offline "}));
        QCOMPARE(row(5), QStringList({"CAM06", "unknown", "UnKnown UnKnown", "ForbitLocalIP"}));
        QCOMPARE(model()->item(0, 3)->textAlignment(), Qt::AlignCenter);
        QVERIFY(!(model()->flags(model()->index(0, 3)) & Qt::ItemIsEditable));
    }

    // Fields filled to their last byte show that field and nothing of the
    // next one.
    void fullFieldsReadNoFurther()
    {
        // The first two names start empty and are then filled to the last byte. Such a field has
        // no terminating zero, so reading it as a plain C string would run on into the bytes
        // behind it.
        tagKestrin_NetDecorderChnStatusAll r = statusRecord(
            {{"", "MAXRES", "1x1", "Connected"}, {"", "2x2", "2x2", ""}, {"NEXT", "3x3", "3x3", "Connected"}});
        std::memset(r.ChnStatusAll[0].ChnName, 'N', sizeof r.ChnStatusAll[0].ChnName);
        std::memset(r.ChnStatusAll[1].ChnName, 'M', sizeof r.ChnStatusAll[1].ChnName);
        std::memset(r.ChnStatusAll[1].pStatus, 'S', sizeof r.ChnStatusAll[1].pStatus);
        QVERIFY(open(r));
        // A name field holds 64 bytes and a status field 50. The full length must come back, so a
        // page that gave up the last byte for a terminator would fail as well.
        QCOMPARE(column(0), QStringList({QString(64, 'N'), QString(64, 'M'), "NEXT"}));
        QCOMPARE(column(1), QStringList({"MAXRES", "2x2", "3x3"}));
        QCOMPARE(column(3), QStringList({"Connected", QString(50, 'S'), "Connected"}));
    }

    // A failed read: only Cancel usable, the table from what the page held,
    // nothing to save; the next good read gives everything back.
    void failedReadThenGoodRead()
    {
        QVERIFY(open(statusRecord({{"Front", "1x1", "1x1", "Connected"}, {"Back", "1x1", "1x1", "Offline"}})));
        CDigitalChannelStatusConfig *p = page();
        Ui::CDigitalChannelStatusConfig *ui = p->form();
        // The recorder now holds "Other" while the page still holds the first record, so the table
        // tells which of the two it was filled from.
        QVERIFY(m_h.seed(kType, -1, statusRecord({{"Other", "1x1", "1x1", "Connected"}})));
        KestrinSim_SetConfigResult(kType, 0, -3);
        QVERIFY(PageHarness::showRead(p));
        QVERIFY(!ui->tableViewDigitalChannelStatus->isEnabled());
        QVERIFY(ui->toolButtonCancel->isEnabled());
        QCOMPARE(column(0), QStringList({"Front", "Back"}));
        QVERIFY(!p->requestSave());

        KestrinSim_SetConfigResult(kType, 0, 1);
        QVERIFY(PageHarness::showRead(p));
        QVERIFY(ui->tableViewDigitalChannelStatus->isEnabled());
        QCOMPARE(column(0), QStringList({"Other"}));
    }

    // The whole way: "Test NVR" in the program's window, "Channel Status",
    // the recorder's own answer.
    void fromTheMainWindow()
    {
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::openFromMainWindow(mainWindow, m_h.device(), CapabilityRules::GroupSystemTools,
                                        CapabilityRules::Func_ChannelStatus, "Channel Status");
        // A failed check inside the helper returns only from the helper, so the test has to ask
        // for itself before it uses a page that may not be open.
        if (QTest::currentTestFailed())
            return;
        CDeviceConfigWidget *w = PageHarness::window();
        QCOMPARE(w->boundChannel(), -1);
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(page()));
        QTRY_VERIFY_WITH_TIMEOUT(page()->isEnabled() && model()->rowCount() > 0, PageHarness::kWaitMs);
        QCOMPARE(column(0), QStringList({"Front", "Back", "CAM03", "CAM04", "CAM05", "CAM06", "CAM07", "CAM08"}));
        QCOMPARE(column(3), QStringList({"Connected", "Connected", "Connected", "Connected", "Connected", "Connected",
                                         "Connected", "Offline"}));
        QCOMPARE(row(0).mid(1, 2), QStringList({"1920x1080", "1920x1080"}));
    }

    // In every shipped theme every header and cell reads in full inside the
    // page, against its background.
    void underTheShippedStyleSheet_data() { addThemeRows(); }
    void underTheShippedStyleSheet()
    {
        QFETCH(QString, theme);
        const QString programDir = CMainIni::programDir();
        QTemporaryDir dir;
        QVERIFY(linkBuiltSkin(dir.path()));
        QVERIFY(!applyShippedSkin(dir.path(), theme).isEmpty());
        // Runs however the test ends from here on. Locals are destroyed in reverse order, so the
        // styled page goes first, then the skin is dropped and the program directory reset, and
        // only then is the temporary directory removed.
        const auto restore = qScopeGuard([&] {
            dropShippedSkin();
            CMainIni::setProgramDirOverride(programDir);
        });
        CDigitalChannelStatusConfig styled;
        styled.resize(930, 742);
        styled.show();
        QVERIFY(QTest::qWaitForWindowExposed(&styled));
        // As an answer would: the record in the page's buffer, then the reply.
        CConfigPageBase::_commonInfo.lDeviceID = 77;
        CConfigPageBase::_commonInfo.nChannelNo = -1;
        const tagKestrin_NetDecorderChnStatusAll r = statusRecord(
            {{"Front", "2592x1944", "res 0x0", "ExceedMaxLink"}, {"CAM02", "0x0", "1920x1080", "ForbitLocalIP"}});
        std::memcpy(styled.configBuffer(), &r, sizeof r);
        // The reply call is not handed the record, so the buffer has to be filled before it. Its
        // device 77 and channel -1 are the ones just put into the shared common info.
        styled.onUpdateConfig(kType, 77, -1, nullptr, 1);
        QVERIFY(styled.isEnabled());

        const QStringList cut = cutButtonTexts(&styled);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
        QTableView *table = styled.form()->tableViewDigitalChannelStatus;
        QVERIFY(styled.rect().contains(table->geometry()));
        QVERIFY(styled.rect().contains(styled.form()->toolButtonCancel->geometry()));
        const QImage shot = styled.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QHeaderView *header = table->horizontalHeader();
        for (int c = 0; c < header->count(); ++c) {
            const QString text = styled.model()->headerData(c, Qt::Horizontal).toString();
            QVERIFY2(header->fontMetrics().horizontalAdvance(text) < header->sectionSize(c), qPrintable(text));
            // Section positions are relative to the header's viewport and the picture to the page,
            // so the origin is mapped before the pixels are looked up. The cells below need the
            // same step.
            const QRect section(header->viewport()->mapTo(&styled, QPoint(header->sectionViewportPosition(c), 0)),
                                QSize(header->sectionSize(c), header->height()));
            const double headerContrast = PixelMeasure::textIn(shot, section.adjusted(2, 2, -2, -2)).contrast;
            QVERIFY2(headerContrast >= 3.0, qPrintable(QStringLiteral("%1: %2").arg(text).arg(headerContrast)));
            for (int row = 0; row < styled.model()->rowCount(); ++row) {
                const QString cell = styled.model()->item(row, c)->text();
                QVERIFY2(table->fontMetrics().horizontalAdvance(cell) < table->columnWidth(c), qPrintable(cell));
                const QRect at = table->visualRect(styled.model()->index(row, c));
                const QRect area(table->viewport()->mapTo(&styled, at.topLeft()), at.size());
                const double cellContrast = PixelMeasure::textIn(shot, area.adjusted(2, 2, -2, -2)).contrast;
                QVERIFY2(cellContrast >= 3.0, qPrintable(QStringLiteral("%1: %2").arg(cell).arg(cellContrast)));
            }
        }
    }

    // The recorder's three channel records read as it made them and saved
    // back unchanged leave it holding exactly those bytes.
    void factoryRecordsGoBackUnchanged()
    {
        struct Read {
            int type;
            int size;
            bool save;
        };
        // The status record is read but not saved; it stays in the list so that the last loop
        // shows the two other saves left it alone.
        const QList<Read> reads{{63, int(sizeof(tagKestrin_DigitalChannelConfig)), true},
                                {70, int(sizeof(tagKestrin_NetDecorderChnStatusAll)), false},
                                {41, int(sizeof(tagKestrin_EncodeMediaConfig)), true}};
        QList<QByteArray> factory;
        for (const Read &r : reads)
            factory << m_h.stored(r.type, -1, r.size);
        for (int i = 0; i < reads.size(); ++i) {
            auto *probe = new ProbePage(reads[i].type, reads[i].size, false);
            QVERIFY(m_h.open(probe, -1));
            QVERIFY2(probe->lastReply == factory[i], qPrintable(QString::number(reads[i].type)));
            if (reads[i].save)
                QCOMPARE(PageHarness::save(probe), 1);
        }
        // Compared only after all saves are done, so a save that spoils another type's record is
        // caught too. The factory bytes were fetched with channel -1 and these with 5, so both
        // must give the same record.
        for (int i = 0; i < reads.size(); ++i)
            QVERIFY2(m_h.stored(reads[i].type, 5, reads[i].size) == factory[i],
                     qPrintable(QString::number(reads[i].type)));
    }
};

ZORVIK_TEST(tst_CDigitalChannelStatusConfig)

} // namespace tst_cdigitalchannelstatusconfig_cpp
#include "tst_cdigitalchannelstatusconfig.moc"
