/*
 * Checks the dialog that adds or edits a camera on its own, without a device or the page. A test
 * fills it through setAddDeviceInfo or setEditDeviceInfo, presses OK and compares what the getters
 * return with what went in. Channels are counted from 0 in the calls and from 1 in the field. An
 * untouched OK must give back even values the fields would not let anyone type, while typed text
 * passes the fields' limits first.
 */
#include "testregistry.h"

#include "devconfig/storage/aibox/caiboxconfigdlg.h"
#include "shell/fancymessagebox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <climits>

namespace tst_caiboxconfigdlg_cpp {

// The dialogs are shown without exec, so each test goes on at once and can type and click by
// itself.
class tst_CAIBoxConfigDlg : public QObject
{
    Q_OBJECT

private slots:
    // The shared message box may still hold a notice from an earlier test, and later checks expect
    // it empty.
    void init() { FancyMessageBox::Instance()->setText(QString()); }

    void addShowsDefaults()
    {
        CAIBoxConfigDlg dlg;
        QCOMPARE(dlg.size(), QSize(513, 427));
        QVERIFY(dlg.windowFlags().testFlag(Qt::FramelessWindowHint));
        dlg.setAddDeviceInfo("10.1.2.3", "UDPX", 8000);
        QCOMPARE(dlg.channelEdit()->text(), QString("1"));
        QCOMPARE(dlg.userEdit()->text(), QString("admin"));
        QCOMPARE(dlg.passwordEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(dlg.protocolList()->currentText(), QString("KORVA")); // an unknown protocol
        dlg.show();
        // The channel field shows 1, which goes back as 0. The unknown protocol is not kept when
        // adding: the getter returns the list's KORVA, unlike an untouched edit.
        QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.getChannel(), 0);
        QCOMPARE(dlg.getPort(), 8000);
        QCOMPARE(dlg.getProtocol(), QString("KORVA"));
        QCOMPARE(dlg.getDeviceIP(), QString("10.1.2.3"));
    }

    void editShowsTheChannel()
    {
        CAIBoxConfigDlg dlg;
        // The number after the port is the channel counted from 0, so 6 is shown as 7 and returned
        // as 6.
        dlg.setEditDeviceInfo("10.1.2.4", "ONVIF", 80, 6, "op", "pw");
        QCOMPARE(dlg.channelEdit()->text(), QString("7"));
        QCOMPARE(dlg.protocolList()->currentText(), QString("ONVIF"));
        dlg.show();
        QTest::keyClicks(dlg.portEdit(), "x"); // digits only
        QCOMPARE(dlg.portEdit()->text(), QString("80"));
        QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
        QCOMPARE(dlg.getChannel(), 6);
        QCOMPARE(dlg.getPassword(), QString("pw"));
        QCOMPARE(dlg.getUserName(), QString("op"));
    }

    // What the device holds for a channel goes back as read through an
    // untouched OK, also numbers the form would not let anyone type: no
    // notice, no refusal, and the channel shown counted from 1 without
    // overflowing.
    void untouchedGivesBackTheDevicesValues_data()
    {
        // The last three columns are what the fields show; the values themselves must come back
        // from the getters unchanged.
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<QString>("portShown");
        QTest::addColumn<QString>("channelShown");
        QTest::addColumn<QString>("listShown");
        QTest::newRow("port 0") << 0 << 2 << "KORVA" << "0" << "3" << "KORVA";
        QTest::newRow("port 70000") << 70000 << 2 << "ONVIF" << "70000" << "3" << "ONVIF";
        QTest::newRow("port -5") << -5 << 0 << "KORVA" << "-5" << "1" << "KORVA";
        QTest::newRow("channel -1") << 80 << -1 << "KORVA" << "80" << "0" << "KORVA";
        // One more than the largest int needs a wider type to be shown: 2147483647 + 1 gives
        // 2147483648. At the other end, -2147483648 + 1 gives -2147483647.
        QTest::newRow("channel 2147483647") << 80 << INT_MAX << "KORVA" << "80" << "2147483648" << "KORVA";
        QTest::newRow("channel -2147483648") << 80 << INT_MIN << "KORVA" << "80" << "-2147483647" << "KORVA";
        // The list has no such entry and shows KORVA, yet RTSP must go back as long as nobody
        // picks another protocol.
        QTest::newRow("protocol RTSP") << 554 << 1 << "RTSP" << "554" << "2" << "KORVA";
        QTest::newRow("protocol empty") << 554 << 1 << "" << "554" << "2" << "KORVA";
    }
    void untouchedGivesBackTheDevicesValues()
    {
        QFETCH(int, port);
        QFETCH(int, channel);
        QFETCH(QString, protocol);
        CAIBoxConfigDlg dlg;
        dlg.setEditDeviceInfo("10.1.2.4", protocol, port, channel, "op", "pw");
        // QTEST fetches the expected value from the named column itself, so these columns need no
        // QFETCH.
        QTEST(dlg.portEdit()->text(), "portShown");
        QTEST(dlg.channelEdit()->text(), "channelShown");
        QTEST(dlg.protocolList()->currentText(), "listShown");
        dlg.show();
        QSignalSpy accepted(&dlg, &QDialog::accepted);
        QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
        // A port of -5 or 70000 must not raise a notice or keep the dialog open.
        QCOMPARE(FancyMessageBox::Instance()->text(), QString());
        QCOMPARE(accepted.size(), 1);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.getPort(), port);
        QCOMPARE(dlg.getChannel(), channel);
        QCOMPARE(dlg.getProtocol(), protocol);
        QCOMPARE(dlg.getDeviceIP(), QString("10.1.2.4"));
        QCOMPARE(dlg.getUserName(), QString("op"));
        QCOMPARE(dlg.getPassword(), QString("pw"));
    }

    // The dialog refuses nothing typed either: what the fields hold goes
    // back, an empty or "0" channel as channel -1, an empty port as 0; the
    // fields take only digits within their range.
    void typedEntriesGoBack_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("channelTaken");
        QTest::addColumn<int>("portTaken");
        // The field counts from 1, so 0 becomes -1, and an empty field gives the same.
        QTest::newRow("channel 0") << "0" << "80" << -1 << 80;
        QTest::newRow("no channel") << "" << "80" << -1 << 80;
        QTest::newRow("channel 2147483647") << "2147483647" << "80" << INT_MAX - 1 << 80;
        // The first ten digits make 2147483647, the largest allowed, and the last 9 is refused.
        // Less one, that gives INT_MAX - 1.
        QTest::newRow("channel past the largest") << "21474836479" << "80" << INT_MAX - 1 << 80;
        // Typing stops at 7000, because another 0 would make 70000 and leave the port range.
        QTest::newRow("port 70000") << "1" << "70000" << 0 << 7000;
        QTest::newRow("port 0") << "1" << "0" << 0 << 0;
        QTest::newRow("no port") << "1" << "" << 0 << 0;
    }
    void typedEntriesGoBack()
    {
        QFETCH(QString, channel);
        QFETCH(QString, port);
        CAIBoxConfigDlg dlg;
        // Typed over what a device sent that the form could not show.
        dlg.setEditDeviceInfo("10.1.2.4", "RTSP", 70000, INT_MAX, "admin", "");
        dlg.show();
        // The fields are emptied and filled by key presses, since setText would go past the limits
        // under test.
        for (QLineEdit *edit : {dlg.channelEdit(), dlg.portEdit()}) {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
        }
        QTest::keyClicks(dlg.channelEdit(), channel);
        QTest::keyClicks(dlg.portEdit(), port);
        // Picking an entry replaces the RTSP set above, so the getter now returns the list's
        // choice, ONVIF.
        dlg.protocolList()->setCurrentIndex(1);
        QSignalSpy accepted(&dlg, &QDialog::accepted);
        QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
        QCOMPARE(FancyMessageBox::Instance()->text(), QString());
        QCOMPARE(accepted.size(), 1);
        QTEST(dlg.getChannel(), "channelTaken");
        QTEST(dlg.getPort(), "portTaken");
        QCOMPARE(dlg.getProtocol(), QString("ONVIF"));
    }
};

ZORVIK_TEST(tst_CAIBoxConfigDlg)

} // namespace tst_caiboxconfigdlg_cpp
#include "tst_caiboxconfigdlg.moc"
