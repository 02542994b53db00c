#include "pagelookworld.h"
#include "shippedskin.h"
#include "xtest.h"

#include "devconfig/channels/cremotenetsetdlg.h"
#include "ui_cremotenetsetdlg.h"

#include <QTest>
#include <cstring>

namespace tst_remotenetsetlook_cpp {

// The "Net Set" dialog under the shipped style sheet, in every skin, with a
// found device's addresses and a login typed in: every child inside the
// dialog, every text whole and readable.
class tst_RemoteNetSetLook : public QObject
{
    Q_OBJECT
    ZorvikTest::PageLookWorld m_world;

private slots:
    void initTestCase() { QVERIFY(m_world.setUp()); }
    void cleanupTestCase() { m_world.tearDown(); }

    void shown_data() { ZorvikTest::addThemeRows(); }
    void shown()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        CRemoteNetSetDlg dlg;
        dlg.m_bSearch = true;
        std::memset(static_cast<void *>(&dlg.m_NetComm), 0, sizeof dlg.m_NetComm);
        const uint8_t host[4] = {192, 168, 100, 200};
        const uint8_t mask[4] = {255, 255, 255, 0};
        const uint8_t gateway[4] = {192, 168, 100, 254};
        std::memcpy(dlg.m_NetComm.HostIP.c, host, 4);
        std::memcpy(dlg.m_NetComm.Submask.c, mask, 4);
        std::memcpy(dlg.m_NetComm.Gateway.c, gateway, 4);
        dlg.form()->lineEditUserName->setText(QStringLiteral("administrator"));
        dlg.form()->lineEditPassword->setText(QStringLiteral("password1234"));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.form()->lineEditIPAddress->text(), QString("192.168.100.200"));
        const QImage shot = dlg.grab().toImage();
        if (qEnvironmentVariableIsSet("ZORVIK_LOOK_SHOTS"))
            shot.save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/CRemoteNetSetDlg-" + theme + ".png");
        ZorvikTest::checkShown(&dlg, shot, &dlg);
        // The title band is painted apart from the body.
        QVERIFY(shot.pixelColor(shot.width() / 2, 4) != shot.pixelColor(shot.width() / 2, shot.height() - 3));
    }
};

ZORVIK_XTEST(tst_RemoteNetSetLook)

} // namespace tst_remotenetsetlook_cpp
#include "tst_remotenetsetlook.moc"
