/*
 * Checks two page base widgets: which drags a drop page accepts, judged by mime format, payload
 * and the widget the drag came from, and how a loading page covers itself with an overlay while it
 * is disabled or while an upgrade is reported. The drop rules are table rows read by one test
 * body. The overlay tests drive a shown page through a sequence of calls whose later checks build
 * on the earlier ones, so their order matters.
 */
#include "testregistry.h"

#include "shell/cdropwidget.h"
#include "shell/cloadingwidget.h"

#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

namespace tst_pagebases_cpp {

class tst_PageBases : public QObject
{
    Q_OBJECT
private slots:
    void dropAcceptance_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("fromSelf");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a tab") << "Type" << QByteArray("123456") << false << true;
        QTest::newRow("a map item") << "id" << QByteArray("7") << false << false;
        // The format alone does not decide: "id" with the payload "7" is refused in the row above,
        // with an empty payload it is accepted.
        QTest::newRow("an empty map id") << "id" << QByteArray() << false << true;
        QTest::newRow("device tree item") << "application/x-qabstractitemmodeldatalist" << QByteArray("x") << false << false;
        QTest::newRow("pane channel") << "realplayChannel_id" << QByteArray("1") << false << false;
        QTest::newRow("pane swap") << "exchangeChannel_id" << QByteArray("1") << false << false;
        QTest::newRow("record plan channel") << "recordChannel_id" << QByteArray("1") << false << true;
        // Differs from the row above only in its source, so the refusal can come from nothing but
        // the page being its own drag source.
        QTest::newRow("the page's own drag") << "recordChannel_id" << QByteArray("1") << true << false;
    }
    void dropAcceptance()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, data);
        QFETCH(bool, fromSelf);
        QFETCH(bool, accepted);
        CDropWidget page, other;
        QMimeData mime;
        mime.setData(format, data);
        QCOMPARE(page.acceptsDrag(fromSelf ? &page : &other, &mime), accepted);
        QVERIFY(page.acceptDrops());
    }

    void overlayFollowsTheEnabledState()
    {
        CLoadingWidget page;
        page.resize(400, 300);
        // A child counts as visible only while its parent is shown; without this the overlay
        // checks below could not pass.
        page.show();
        QSignalSpy shown(&page, &CLoadingWidget::showLoading);
        QSignalSpy hidden(&page, &CLoadingWidget::hideLoading);
        page.setEnabled(false);
        QCOMPARE(shown.count(), 1);
        QVERIFY(page.overlay()->isVisible());
        QCOMPARE(page.overlay()->size(), page.size());
        page.setEnabled(true);
        QCOMPARE(hidden.count(), 1);
        QVERIFY(!page.overlay()->isVisible());
    }

    void upgradeStates()
    {
        CLoadingWidget page;
        page.resize(400, 300);
        page.show();
        // The fourth argument ends up as the bar's value, the fifth selects the state: 3 reads
        // "Downloading", 5 "Upgrading".
        page.UpdateDeviceUpgradeProgress(99, 0, 0, 40, 3, 0);
        QCOMPARE(page.upgradeStatusLabel()->text(), QString("Downloading"));
        QCOMPARE(page.upgradeProgressBar()->value(), 40);
        QVERIFY(page.overlay()->isVisible());
        page.UpdateDeviceUpgradeProgress(99, 0, 0, 50, 5, 0);
        QCOMPARE(page.upgradeStatusLabel()->text(), QString("Upgrading"));
        QCOMPARE(page.upgradeProgressBar()->minimum(), 1);
        QCOMPARE(page.upgradeProgressBar()->maximum(), 99);
        page.UpdateDeviceUpgradeProgress(99, 0, 0, 100, 2, 0); // nothing
        QVERIFY(page.upgradeProgressBar()->isVisible());
        // Same numbers as the call before except for the state: 1 takes the overlay and the bar
        // away, where 2 left them, so a progress of 100 does not end the display by itself.
        page.UpdateDeviceUpgradeProgress(99, 0, 0, 100, 1, 0);
        QVERIFY(!page.overlay()->isVisible());
        QVERIFY(!page.upgradeProgressBar()->isVisible());
    }
};

ZORVIK_TEST(tst_PageBases)

} // namespace tst_pagebases_cpp
#include "tst_pagebases.moc"
