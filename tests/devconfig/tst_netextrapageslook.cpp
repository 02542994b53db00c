#include "netextrapages.h"
#include "pagelookworld.h"
#include "shippedskin.h"
#include "xtest.h"

#include "devconfig/network/cnettutkconfig.h"
#include "shell/cmyipaddredit.h"

#include <QPointer>

namespace tst_netextrapageslook_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetExtra;

// The SPVMN, keyboard, phone, multimedia message, push-message and serial
// transmission tabs and the P2P identifier page under the shipped style
// sheet, in every skin, filled as a device sends them: every child inside
// its parent, every text whole and readable.
class tst_NetExtraPagesLook : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static void check(CConfigPageBase *page, const QString &theme)
    {
        QWidget *window = PageHarness::window();
        QCoreApplication::processEvents();
        const QImage picture = window->grab().toImage();
        const QString folder = qEnvironmentVariable("ZORVIK_LOOK_SHOTS");
        if (!folder.isEmpty())
            picture.save(QStringLiteral("%1/%2-%3.png").arg(folder, page->metaObject()->className(), theme));
        // The shell's address editor measures its own dots (the SPVMN SIP
        // box); the overlay is hidden once the page has its record.
        auto *address = page->findChild<CMyIpAddrEdit *>();
        checkShown(page, picture, window, address ? static_cast<QWidget *>(address) : page->overlay());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_h.setUp());
        QVERIFY(linkBuiltSkin(m_h.path()));
    }
    void cleanupTestCase()
    {
        m_h.tearDown();
        dropShippedSkin();
    }

    void pages_data() { addThemeRows(); }
    void pages()
    {
        QFETCH(QString, theme);
        QVERIFY(!applyShippedSkin(m_h.path(), theme).isEmpty());
        QVERIFY(m_h.seed(kSpvmn.type, -1, spvmnRecord(true)));
        QVERIFY(m_h.seed(kKeyboard.type, -1, keyboardRecord({"TCP", "UDP"}, {"KB-STD", "KB-EXT"}, "TCP", "KB-EXT")));
        QVERIFY(m_h.seed(kPhone.type, -1, phoneRecord(true)));
        QVERIFY(m_h.seed(kMultiMedia.type, -1, multiMediaRecord(true)));
        QVERIFY(m_h.seed(kPms.type, -1, pmsRecord(true)));
        QVERIFY(m_h.seed(kSerial.type, -1, serialRecord(true)));
        QVERIFY(m_h.seed(kP2pType, -1, p2pRecord(1)));
        const Tab *tabs[] = {&kSpvmn, &kKeyboard, &kPhone, &kMultiMedia, &kPms, &kSerial};
        QVERIFY(Network::open(m_h, {kSpvmn.gate, kSpvmnSip, kKeyboard.gate, kPhone.gate, kMultiMedia.gate,
                                    kPms.gate, kSerial.gate}));
        PageHarness::window()->resize(1400, 900);
        for (const Tab *tab : tabs) {
            QVERIFY2(Network::selectTab(tab->title), tab->title);
            check(Network::window()->pageOfTab(QString::fromLatin1(tab->title)), theme);
            if (QTest::currentTestFailed())
                return;
        }
        // No tab shows the P2P page: it is looked at on its own.
        QPointer<CNetTutkConfig> p2p = new CNetTutkConfig;
        QVERIFY(m_h.open(p2p, -1));
        check(p2p, theme);
    }
};

ZORVIK_XTEST(tst_NetExtraPagesLook)

} // namespace tst_netextrapageslook_cpp
#include "tst_netextrapageslook.moc"
