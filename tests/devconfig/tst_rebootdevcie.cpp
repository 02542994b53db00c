/*
 * Shows the reboot page twice and closes the modal dialog that each showing runs, once per data
 * row by Escape and once by close(). Since show() does not return while the dialog is open, a
 * timer polling every 10 ms notes the dialog's properties and closes it, and the checks follow
 * after the return. At the end the page must have asked for no record and the simulated device
 * must have received nothing new.
 */
#include "pageharness.h"
#include "testregistry.h"

#include "devconfig/system/tools/rebootdevcie.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

namespace tst_rebootdevcie_cpp {

using namespace ZorvikTest;

class tst_CRebootDevcie : public QObject
{
    Q_OBJECT
    PageHarness m_h;

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        m_h.bind(-1);
        // Lets requests left from the setup finish, so that the last command noted at the start of
        // the test is a steady baseline.
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
    }
    void cleanup()
    {
        m_h.tearDown();
    }

    // Every showing runs one empty modal dialog; closing it returns, and the
    // device is asked nothing.
    void showingRunsAnEmptyModalDialog_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("closed") << false;
    }
    void showingRunsAnEmptyModalDialog()
    {
        QFETCH(bool, byEscape);
        const QString before = PageHarness::lastSent(m_h.device());
        CRebootDevcie page;
        QCOMPARE(page.configType(), 0);
        QCOMPARE(page.configSize(), 0);
        QSignalSpy requests(&page, &CConfigPageBase::getConfig);

        for (int showing = 0; showing < 2; ++showing) {
            QWidget *seen = nullptr;
            bool modal = false, empty = false, parentless = false;
            QTimer poll;
            poll.setInterval(10);
            connect(&poll, &QTimer::timeout, this, [&] {
                QWidget *box = QApplication::activeModalWidget();
                if (!box)
                    return;
                poll.stop();
                // Tested only for null afterwards, as the dialog may be gone by then; its
                // properties are copied into the flags while it is open.
                seen = box;
                modal = box->isModal() && dynamic_cast<CRebootDialog *>(box);
                empty = box->findChildren<QWidget *>().isEmpty();
                parentless = !box->parentWidget();
                if (byEscape)
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    box->close();
            });
            poll.start();
            page.show(); // returns once the dialog is closed
            poll.stop();
            QVERIFY(seen);
            QVERIFY(modal);
            QVERIFY(empty);
            QVERIFY(parentless);
            QVERIFY(!QApplication::activeModalWidget());
            // Showing a visible widget again does nothing, so the page must be hidden for the
            // second round to count.
            page.hide();
        }
        // Neither disabled nor waiting for anything.
        QVERIFY(page.isEnabled());
        QCOMPARE(requests.count(), 0);
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        QCOMPARE(PageHarness::lastSent(m_h.device()), before);
        // The dialogs are gone.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!dynamic_cast<CRebootDialog *>(w));
    }
};

ZORVIK_TEST(tst_CRebootDevcie)

} // namespace tst_rebootdevcie_cpp
#include "tst_rebootdevcie.moc"
