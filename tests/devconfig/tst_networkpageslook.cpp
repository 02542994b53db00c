/*
 * Shows nine network pages in turn in the configuration window, gives each a device answer and
 * compares its direct children with a grab of that window. readable() runs once per theme row and
 * owns the pages, while fill() produces the answer by writing to the page's buffer and calling its
 * update slot. The skin is applied before the window is requested, and each page leaves the window
 * before the next one enters.
 */
#include "pagelookworld.h"
#include "networkpages.h"
#include "shippedskin.h"
#include "simworld.h"
#include "xtest.h"
#include "tests/look/pixelmeasure.h"

#include "core/cappversioninfo.h"
#include "core/cfuncwidgetmanager.h"
#include "devconfig/network/cnet3gconfig.h"
#include "devconfig/network/cnetipfiliter.h"
#include "devconfig/network/cnetipv6config.h"
#include "devconfig/network/cnetmobileconfig.h"
#include "devconfig/network/cnetntpconfig.h"
#include "devconfig/network/cnetppoeconfig.h"
#include "devconfig/network/cnetupnpconfig.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "ui_cnettcpipconfig.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <cstring>
#include <memory>
#include <vector>

namespace tst_networkpageslook_cpp {

// The network pages under the shipped style sheet, in every skin:
// every control inside the page, every text whole and readable.
class tst_NetworkPagesLook : public QObject
{
    Q_OBJECT
    ZorvikTest::PageLookWorld m_world;

    // Picks the content by record size: a page whose configSize() equals that of
    // tagKestrin_NetworkConfig gets the full network record, any other page a blank one with byte
    // 0 set. A new page whose different record happens to have the same size would receive the
    // wrong content and need its own case.
    static void fill(CConfigPageBase *page)
    {
        const tagKestrin_NetworkConfig record = ZorvikTest::Network::networkRecord();
        if (page->configSize() == int(sizeof record)) {
            std::memcpy(page->configBuffer(), &record, sizeof record);
        } else {
            // The service records: switched on (byte 0), the rest zeros.
            std::memset(page->configBuffer(), 0, size_t(page->configSize()));
            page->configBuffer()[0] = 1;
        }
        // The page receives its own buffer back as the answer, so the buffer must be complete
        // before this call.
        page->onUpdateConfig(page->configType(), CConfigPageBase::_commonInfo.lDeviceID,
                             CConfigPageBase::_commonInfo.nChannelNo, page->configBuffer(), 1);
    }

private slots:
    void initTestCase() { QVERIFY(m_world.setUp()); }
    void cleanupTestCase() { m_world.tearDown(); }

    void readable_data() { ZorvikTest::addThemeRows(); }
    void readable()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        // In the configuration window, where the operator sees them.
        CDeviceConfigWidget *window = m_world.shownWindow();
        QVERIFY(window);
        std::vector<std::unique_ptr<CConfigPageBase>> pages;
        pages.push_back(std::make_unique<CNetTCPIPConfig>());
        pages.push_back(std::make_unique<CNetRTSPConfig>());
        pages.push_back(std::make_unique<CNetNTPConfig>());
        pages.push_back(std::make_unique<CNetIPFiliter>());
        pages.push_back(std::make_unique<CNetUPNPConfig>());
        pages.push_back(std::make_unique<CNetPPOEConfig>());
        pages.push_back(std::make_unique<CNetMobileConfig>());
        pages.push_back(std::make_unique<CNetIpv6Config>());
        pages.push_back(std::make_unique<CNet3GConfig>());
        for (const auto &page : pages) {
            window->addConfigPage(page.get());
            window->showConfigPage(page.get());
            fill(page.get());
            // A page left disabled would be drawn in its disabled look, and the contrast below
            // would be measured on that.
            QVERIFY(page->isEnabled());
            const QImage shot = window->grab().toImage();
            const QByteArray name = page->objectName().toLatin1();
            // Only direct children are visited, so geometry() is already in page coordinates and
            // can be compared with the page's rect.
            for (QWidget *w : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (!w->isVisible() || w == page->overlay())
                    continue;
                const QByteArray what = name + ": " + w->objectName().toLatin1();
                QVERIFY2(page->rect().contains(w->geometry()), what.constData());
                // Stays empty for anything but labels and check boxes; other controls are
                // therefore checked for position only.
                QString text;
                if (auto *label = qobject_cast<QLabel *>(w))
                    text = label->text();
                else if (auto *box = qobject_cast<QCheckBox *>(w))
                    text = box->text();
                if (text.isEmpty())
                    continue;
                // A size hint wider than the widget means the caption does not fit and would be
                // cut off.
                QVERIFY2(w->sizeHint().width() <= w->width(), what.constData());
                // Moves the rectangle into the coordinates of the grab and trims one pixel per
                // side: a 60 by 20 label at (10, 30) in the window is measured as 58 by 18 at (11,
                // 31).
                const QRect inWindow(w->mapTo(window, QPoint(1, 1)), w->size() - QSize(2, 2));
                const PixelMeasure::Text seen = PixelMeasure::textIn(shot, inWindow);
                QVERIFY2(seen.contrast >= 3.0, (what + " contrast " + QByteArray::number(seen.contrast)).constData());
            }
            // Reached only when all the page's checks have passed, since a failed one returns from
            // readable() earlier.
            if (qEnvironmentVariableIsSet("ZORVIK_LOOK_SHOTS"))
                shot.save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/" + theme + "_" + name + ".png");
            page->hide();
            // The page is still owned by the vector, so it is detached here and deleted when
            // readable() ends.
            page->setParent(nullptr);
        }
        window->hide();
    }
};

ZORVIK_XTEST(tst_NetworkPagesLook)

} // namespace tst_networkpageslook_cpp
#include "tst_networkpageslook.moc"
