#include "testregistry.h"

#include "devconfig/storage/aibox/caiboxconfigdlg.h"
#include "shell/fancymessagebox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class tst_CAIBoxConfigDlg : public QObject
{
    Q_OBJECT

private slots:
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

    // OK refuses what the box cannot take and keeps the dialog open.
    void refusedEntries_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("shown");
        QTest::newRow("channel 0") << "0" << "80" << "Remote channel must be 1 or more";
        QTest::newRow("no channel") << "" << "80" << "Remote channel must be 1 or more";
        QTest::newRow("port 70000") << "1" << "70000" << "Port must be between 1 and 65535";
        QTest::newRow("port 0") << "1" << "0" << "Port must be between 1 and 65535";
        QTest::newRow("no port") << "1" << "" << "Port must be between 1 and 65535";
    }
    void refusedEntries()
    {
        QFETCH(QString, channel);
        QFETCH(QString, port);
        QFETCH(QString, shown);
        CAIBoxConfigDlg dlg;
        dlg.setEditDeviceInfo("10.1.2.4", "KORVA", 80, 2, "admin", "");
        dlg.show();
        dlg.channelEdit()->setText(channel);
        dlg.portEdit()->setText(port);
        QSignalSpy accepted(&dlg, &QDialog::accepted);
        QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
        QCOMPARE(FancyMessageBox::Instance()->text(), shown);
        QCOMPARE(accepted.size(), 0);
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.getChannel(), 2);
        QCOMPARE(dlg.getPort(), 80);
    }
};

ZORVIK_TEST(tst_CAIBoxConfigDlg)
#include "tst_caiboxconfigdlg.moc"
