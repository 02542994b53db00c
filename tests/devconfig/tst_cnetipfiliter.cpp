#include "netservicepages.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/network/cnetipfiliter.h"
#include "shell/cmyipaddredit.h"
#include "shell/cmyippartlineedit.h"
#include "ui_cnetipfiliter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QToolButton>

namespace tst_cnetipfiliter_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetServices;

namespace {

constexpr int kFilter = 13;
constexpr int kFilterByte = net(NetServerFunction_IPFilter);
constexpr int kSize = 516;
// Each list has 64 slots of 4 bytes, 256 in all. The banned list runs from 4 to 259, the trusted
// one from 260 to 515, which gives the record size of 516.
constexpr int kBannedAt = 4;
constexpr int kTrustAt = 260;
constexpr int kSlots = 64;

Kestrin_IPAddress address(int a, int b, int c, int d)
{
    Kestrin_IPAddress ip;
    ip.c[0] = uint8_t(a), ip.c[1] = uint8_t(b), ip.c[2] = uint8_t(c), ip.c[3] = uint8_t(d);
    return ip;
}

tagKestrin_NetIPFiliterConfig emptyFilter()
{
    // The whole record is zeroed first, so every slot reads as empty and the comparisons of raw
    // bytes meet no leftover values.
    tagKestrin_NetIPFiliterConfig r;
    std::memset(&r, 0, sizeof r);
    r.Enable = true;
    return r;
}

} // namespace

class tst_CNetIPFiliter : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetIPFiliter *page() { return Network::tab<CNetIPFiliter>("IPFiliter"); }
    static Ui::CNetIPFiliter *ui() { return page()->form(); }
    static QStandardItemModel *model() { return page()->model(); }

    bool openFilter(const tagKestrin_NetIPFiliterConfig &record)
    {
        return openTab(m_h, kFilter, record, "IPFiliter", {kFilterByte});
    }
    // Reads the addresses of the list now shown from column 1. Column 0 carries the check boxes
    // that deleting goes by.
    static QStringList rows()
    {
        QStringList out;
        for (int r = 0; r < model()->rowCount(); ++r)
            out << model()->item(r, 1)->text();
        return out;
    }
    // Fills the four parts of the address editor. Empty parts are kept by the split, so "10.0..7"
    // leaves the third part blank, and parts missing at the end are cleared so that nothing stays
    // from the previous address.
    static void type(const QString &text)
    {
        const QStringList parts = text.split('.');
        for (int i = 0; i < 4; ++i)
            ui()->lineEditIPAddress->part(i)->setText(i < parts.size() ? parts[i] : QString());
    }
    static void add(const QString &text)
    {
        type(text);
        QTest::mouseClick(ui()->toolButtonAddIPAddress, Qt::LeftButton);
    }
    static QString lastNotice()
    {
        const QStringList notices = TestSeam::recordedNotices();
        return notices.isEmpty() ? QString() : notices.last();
    }
    // Copies the page's own buffer, not what the device stored. Being a copy, it can be held and
    // compared after later edits.
    static QByteArray record() { return QByteArray(page()->configBuffer(), kSize); }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        TestSeam::recordNotices(true);
        CNetIPFiliter::setHostAddressProvider([] { return QList<QHostAddress>{QHostAddress("192.168.7.7")}; });
    }
    void cleanup()
    {
        // The provider is static and would outlast this test, so it is replaced by an empty one.
        CNetIPFiliter::setHostAddressProvider({});
        TestSeam::recordNotices(false);
        m_h.tearDown();
    }

    // One address stands in one list only; the client's own address may
    // not be refused, only admitted; an address goes in network order.
    void addingChecks()
    {
        QVERIFY(openFilter(emptyFilter()));
        QCOMPARE(model()->headerData(1, Qt::Horizontal).toString(), QString("Disable IP"));
        add("10.0.0.5");
        QCOMPARE(rows(), QStringList{"10.0.0.5"});
        // Index 1 shows the trusted list and index 0 the banned one. The header text and the rows
        // change with it.
        ui()->comboBoxRestrictType->setCurrentIndex(1);
        QCOMPARE(model()->headerData(1, Qt::Horizontal).toString(), QString("Licensed IP"));
        QCOMPARE(rows(), QStringList{});
        // The address stands in the banned list, which is not on show, so the check has to look at
        // both lists.
        add("10.0.0.5");
        QCOMPARE(lastNotice(), QString("IP is existed in BannedList !"));
        QCOMPARE(rows(), QStringList{});

        add("192.168.7.7");
        QCOMPARE(rows(), QStringList{"192.168.7.7"});
        ui()->comboBoxRestrictType->setCurrentIndex(0);
        QCOMPARE(rows(), QStringList{"10.0.0.5"});
        add("192.168.7.7");
        QCOMPARE(lastNotice(), QString("IP is HostIP!"));
        add("192.168.1.10");
        QCOMPARE(rows(), (QStringList{"10.0.0.5", "192.168.1.10"}));

        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray stored = m_h.stored(kFilter, -1, kSize);
        QCOMPARE(stored.mid(kBannedAt, 8), QByteArray("\x0A\x00\x00\x05\xC0\xA8\x01\x0A", 8));
        QCOMPARE(stored.mid(kTrustAt, 4), QByteArray("\xC0\xA8\x07\x07", 4));
        // The trusted list holds one address, so the other 63 slots, 252 bytes from offset 264 to
        // the end, must be zero.
        QCOMPARE(stored.mid(kTrustAt + 4), QByteArray(kSize - kTrustAt - 4, '\0'));
    }

    // An address typed with leading zeros is the decimal one the operator
    // sees: "10.0.0.010" is 10.0.0.10, "10.0.0.089" is 10.0.0.89, and an
    // address already listed is found whatever zeros it was typed with.
    void leadingZerosAreDecimal()
    {
        QVERIFY(openFilter(emptyFilter()));
        add("10.0.0.010");
        add("10.0.0.089");
        QCOMPARE(rows(), (QStringList{"10.0.0.10", "10.0.0.89"}));
        add("010.000.000.10");
        QCOMPARE(lastNotice(), QString("IP is existed in BannedList !"));
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray stored = m_h.stored(kFilter, -1, kSize);
        // The last byte of the second slot is 0x59, which is 89. Read as octal, "010" would have
        // stored 8, and "089" is no octal number at all.
        QCOMPARE(stored.mid(kBannedAt, 8), QByteArray("\x0A\x00\x00\x0A\x0A\x00\x00\x59", 8));
    }

    // Refused adds and deletes show why and change nothing: no address,
    // an incomplete one, 0.0.0.0 (what an empty slot holds), a 65th,
    // nothing checked.
    void refusals_data()
    {
        // The list is full in all of these rows. The first three still expect the notice about the
        // address, so that check has to come before the one for a free slot.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("notice");
        QTest::newRow("empty") << "add ..." << "Please input IpAdress";
        QTest::newRow("incomplete") << "add 10.0..7" << "Please input IpAdress";
        QTest::newRow("all zero") << "add 0.0.0.0" << "Please input IpAdress";
        QTest::newRow("65th") << "add 10.9.9.9" << "The list is full";
        QTest::newRow("nothing checked") << "delete" << "Please select one item!";
    }
    void refusals()
    {
        QFETCH(QString, action);
        QFETCH(QString, notice);
        tagKestrin_NetIPFiliterConfig full = emptyFilter();
        for (int i = 0; i < kSlots; ++i)
            full.BannedList[i] = address(10, 1, 0, i + 1);
        QVERIFY(openFilter(full));
        QCOMPARE(model()->rowCount(), kSlots);
        // Taken after the load and before the action, so the last comparison shows that a refusal
        // leaves the buffer as it was.
        const QByteArray before = record();
        // The action text is either "delete" or "add " followed by the address, which mid(4) cuts
        // out.
        if (action == "delete")
            QTest::mouseClick(ui()->toolButtonDeleteIPaddress, Qt::LeftButton);
        else
            add(action.mid(4));
        QCOMPARE(lastNotice(), notice);
        QCOMPARE(model()->rowCount(), kSlots);
        QCOMPARE(record(), before);
    }

    // Rows from the device's slots wherever they lie; deleting keeps the
    // list compact; both lists are saved whichever is shown.
    void deleteKeepsTheListCompact()
    {
        // The used slots are 0, 2 and 63, with gaps between them, so a loader that stopped at the
        // first empty slot would show one row instead of three.
        tagKestrin_NetIPFiliterConfig r = emptyFilter();
        r.BannedList[0] = address(10, 0, 0, 1);
        r.BannedList[2] = address(10, 0, 0, 3);
        r.BannedList[63] = address(10, 0, 0, 64);
        r.TrustList[5] = address(172, 16, 0, 1);
        QVERIFY(openFilter(r));
        QCOMPARE(rows(), (QStringList{"10.0.0.1", "10.0.0.3", "10.0.0.64"}));
        // Two rows are checked for a single click. Removing row 1 moves row 2 up, so a delete that
        // ran forward without allowing for that would miss one.
        model()->item(1, 0)->setCheckState(Qt::Checked);
        model()->item(2, 0)->setCheckState(Qt::Checked);
        QTest::mouseClick(ui()->toolButtonDeleteIPaddress, Qt::LeftButton);
        QCOMPARE(rows(), QStringList{"10.0.0.1"});
        ui()->comboBoxRestrictType->setCurrentIndex(1);
        QCOMPARE(rows(), QStringList{"172.16.0.1"});
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray stored = m_h.stored(kFilter, -1, kSize);
        QCOMPARE(stored.mid(kBannedAt, 4), QByteArray("\x0A\x00\x00\x01", 4));
        // Covers the other 63 banned slots, so the old entries in slots 2 and 63 must be gone from
        // the bytes and not just from the table.
        QCOMPARE(stored.mid(kBannedAt + 4, kTrustAt - kBannedAt - 4), QByteArray(kTrustAt - kBannedAt - 4, '\0'));
        // The list not edited keeps its slots as the device gave them.
        QCOMPARE(stored.mid(kTrustAt + 20, 4), QByteArray("\xAC\x10\x00\x01", 4));
    }

    // The switch rules the list editors; a new load drops unsaved edits,
    // and the list type redraws the table once per switch however often
    // the page loaded.
    void switchAndReload()
    {
        QVERIFY(openFilter(emptyFilter()));
        // emptyFilter() sets Enable, so the first click switches the filter off and the second one
        // below switches it on again.
        ui()->checkBoxEnableIPFiliter->click();
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->comboBoxRestrictType, ui()->toolButtonAddIPAddress,
                                                           ui()->toolButtonDeleteIPaddress,
                                                           ui()->tableViewIPAddressList,
                                                           ui()->lineEditIPAddress->part(0)})
            QVERIFY(!w->isEnabled());
        ui()->checkBoxEnableIPFiliter->click();
        add("10.0.0.9");
        tagKestrin_NetIPFiliterConfig trusted = emptyFilter();
        trusted.TrustList[0] = address(172, 16, 0, 1);
        QVERIFY(openFilter(trusted));
        QCOMPARE(rows(), QStringList{});
        QCOMPARE(ui()->lineEditIPAddress->text(), QString("..."));
        // The spy is made after both loads, so it counts only the rows put in by the switch below.
        // The trusted list has one address, so one redraw gives one signal. If each load connected
        // the combo box anew, there would be two.
        QSignalSpy redraws(model(), &QAbstractItemModel::rowsInserted);
        ui()->comboBoxRestrictType->setCurrentIndex(1);
        QCOMPARE(rows(), QStringList{"172.16.0.1"});
        QCOMPARE(redraws.size(), 1);
    }
};

ZORVIK_TEST(tst_CNetIPFiliter)

} // namespace tst_cnetipfiliter_cpp
#include "tst_cnetipfiliter.moc"
