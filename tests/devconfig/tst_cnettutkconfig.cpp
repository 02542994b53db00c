#include "netextrapages.h"
#include "testregistry.h"

#include "devconfig/network/cnettutkconfig.h"
#include "ui_cnettutkconfig.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>

namespace tst_cnettutkconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetExtra;

namespace {

constexpr int kSize = 392;
constexpr int kIdAt = 72;
constexpr int kId = 64;

} // namespace

// The page no tab shows: opened on its own in the configuration window,
// which owns it from then on.
class tst_CNetTutkConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    QPointer<CNetTutkConfig> m_page;

    Ui::CNetTutkConfig *ui() const { return m_page->form(); }
    QByteArray stored() const { return m_h.stored(kP2pType, -1, kSize); }
    bool open(const tagKestrin_NetPlatformCommonCfg &r)
    {
        m_page = new CNetTutkConfig;
        return m_h.seed(kP2pType, -1, r) && m_h.open(m_page, -1);
    }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    // The UID shows read-only whatever Enable holds; a save sends Enable,
    // which no control shows, and everything else as it came.
    void uidIsShownOnly_data()
    {
        QTest::addColumn<int>("enable");
        QTest::addColumn<int>("saved");
        QTest::newRow("5") << 5 << 5;
        QTest::newRow("0") << 0 << 0;
    }
    void uidIsShownOnly()
    {
        QFETCH(int, enable);
        QFETCH(int, saved);
        const tagKestrin_NetPlatformCommonCfg before = p2pRecord(enable);
        QVERIFY(open(before));
        QCOMPARE(ui()->lineEditTUTKUUID->text(), QString("ABCD1234EFGH5678IJKL"));
        QVERIFY(!ui()->lineEditTUTKUUID->isEnabled());
        QVERIFY(!ui()->checkBoxEnable->isVisible() && !ui()->labelEnable->isVisible());
        QVERIFY(ui()->labelTUTKUUID->isVisible());
        QCOMPARE(PageHarness::save(m_page), 1);
        const QByteArray after = stored();
        QCOMPARE(intAt(after, 0), saved);
        QCOMPARE(changedOutside(bytesOf(before), after, {{0, 4}}), QString());
        QVERIFY(!ui()->lineEditTUTKUUID->isEnabled());
    }

    // A UID filling its 64 bytes is read within them and goes back as it
    // came.
    void unterminatedUid()
    {
        tagKestrin_NetPlatformCommonCfg before = p2pRecord(1);
        std::memset(before.ID, 'u', kId);
        QVERIFY(open(before));
        QCOMPARE(ui()->lineEditTUTKUUID->text(), QString(kId, 'u'));
        QCOMPARE(PageHarness::save(m_page), 1);
        QCOMPARE(stored().mid(kIdAt, kId), QByteArray(kId, 'u'));
        QCOMPARE(stored(), bytesOf(before));
    }

    // A device's own UID is its factory value.
    void simulatedDeviceHasAUid()
    {
        m_page = new CNetTutkConfig;
        QVERIFY(m_h.open(m_page, -1));
        QVERIFY(!ui()->lineEditTUTKUUID->text().isEmpty());
    }
};

ZORVIK_TEST(tst_CNetTutkConfig)

} // namespace tst_cnettutkconfig_cpp
#include "tst_cnettutkconfig.moc"
