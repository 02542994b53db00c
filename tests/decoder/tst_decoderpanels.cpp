/*
 * Drives the two channel panels as a user would, without a device behind them, and reads their
 * controls through public members. The digital panel is created on the heap under a parent page
 * that deletes it, while the remote panel lives on the stack. One test applies a skin for the
 * title bars and drops it again; the others check the initial state, the limits on input, and
 * which buttons close or keep a panel open.
 */
#include "shippedskin.h"
#include "testregistry.h"

#include "decoder/cdigichannelcfgpanel.h"
#include "decoder/cremotechannelcfgpanel.h"
#include "decoder/decoderdelegates.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace tst_decoderpanels_cpp {

class tst_DecoderPanels : public QObject
{
    Q_OBJECT

private slots:
    // The title bars of both panels take their pictures from the skin of
    // the chosen theme, so their close buttons show one.
    void titleBarsTakeTheThemePictures()
    {
        // Declared first and so destroyed last: the skin linked into this folder stays reachable
        // while the panels exist.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(ZorvikTest::linkBuiltSkin(dir.path()));
        QVERIFY(!ZorvikTest::applyShippedSkin(dir.path(), QStringLiteral("blue")).isEmpty());
        QWidget page;
        auto *digital = new CDigiChannelCfgPanel(&page);
        CRemoteChannelCfgPanel remote;
        for (CDialogTitle *bar : {digital->m_titlebar, remote.m_titlebar}) {
            const QIcon icon = bar->closeButton()->icon();
            QVERIFY(!icon.isNull());
            // An icon can be non-null and still have nothing to draw, so a picture is asked for at
            // a real size.
            QVERIFY(!icon.pixmap(QSize(16, 16)).isNull());
        }
        // The skin is state of the whole application; dropping it lets later tests start without
        // it.
        ZorvikTest::dropShippedSkin();
    }

    void digitalPanelShell()
    {
        QWidget page;
        auto *panel = new CDigiChannelCfgPanel(&page);
        QCOMPARE(panel->size(), QSize(361, 401));
        QVERIFY(panel->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(panel->m_lbChannel->text(), QString("Channel"));
        QCOMPARE(panel->m_btnSave->text(), QString("save"));
        QCOMPARE(panel->m_cmbLinkMode->count(), 2);
        QCOMPARE(panel->m_cmbLinkMode->itemText(1), QString("Multiple"));
        QCOMPARE(panel->m_cmbChannel->count(), 0);
        // isHidden() is used because nothing has been shown yet: isVisible() would be false for
        // any control here, hidden on purpose or not.
        QVERIFY(panel->m_ckbTimeSyn->isHidden());
        QVERIFY(qobject_cast<CTreeGridDelegate *>(panel->m_channelList->itemDelegate()));
        QCOMPARE(panel->m_channelList->headerItem()->text(2), QString("RemoteChannel"));
        QCOMPARE(panel->m_channelList->columnWidth(0), 40);
        QCOMPARE(panel->m_channelList->columnWidth(1), 140);
        QCOMPARE(panel->m_sbTourTime->buttonSymbols(), QAbstractSpinBox::NoButtons);

        panel->setDecoder(7);
        // The parent page is never shown, yet the panel can be visible, as it is a window of its
        // own.
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        // The stay time stays within 10..600 whatever is typed.
        panel->m_sbTourTime->setValue(5);
        QCOMPARE(panel->m_sbTourTime->value(), 10);
        panel->m_sbTourTime->setValue(601);
        QCOMPARE(panel->m_sbTourTime->value(), 600);
        // Besides testing the buttons, this leaves the box ticked, which the check after the
        // second showing relies on.
        panel->m_ckbEnable->click();
        panel->m_btnInsert->click();
        panel->m_btnSave->click();
        // Neither Insert nor Save added a row, and Save did not close the panel.
        QCOMPARE(panel->m_channelList->topLevelItemCount(), 0);
        QVERIFY(panel->isVisible());

        // A drop on the list is swallowed.
        QMimeData data;
        // The format item views use for dragging rows, here with no content.
        data.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Sent to the viewport, since that is the widget of an item view that receives drag
        // events. The enter event goes first, as in a real drag.
        QCoreApplication::sendEvent(panel->m_channelList->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QCoreApplication::sendEvent(panel->m_channelList->viewport(), &drop);
        QVERIFY(drop.isAccepted());
        // Accepted but without effect: the list stays empty.
        QCOMPARE(panel->m_channelList->topLevelItemCount(), 0);

        // Close hides; the next showing is the same panel as it was left.
        panel->m_btnClose->click();
        QVERIFY(!panel->isVisible());
        panel->show();
        // The tick comes from the click above and the 600 from the clamped 601, so hiding the
        // panel resets neither.
        QVERIFY(panel->m_ckbEnable->isChecked());
        QCOMPARE(panel->m_sbTourTime->value(), 600);
        panel->updateUIEnable(false);
        QVERIFY(!panel->m_channelList->isEnabled());
        // Switching the controls off spares this box, so the user can still reach it.
        QVERIFY(panel->m_ckbEnable->isEnabled());
    }

    // The first column is the object name used to find the field, the second what is typed, the
    // third what the field then holds.
    void remotePanelInputs_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Characters are judged one at a time against the text so far: the first 3 is accepted,
        // the second would make 33 and is refused, so 3 remains.
        QTest::newRow("channel above 32") << "m_leChannel" << "33" << "3";
        QTest::newRow("channel 32") << "m_leChannel" << "32" << "32";
        QTest::newRow("channel letters") << "m_leChannel" << "1x" << "1";
        QTest::newRow("port with a letter") << "m_lePort" << "1a" << "1";
        QTest::newRow("port digits") << "m_lePort" << "34567" << "34567";
        // The address field takes letters, dots and a colon, so host names can be entered as well
        // as numbers.
        QTest::newRow("address anything") << "m_leIp" << "cam.local:1" << "cam.local:1";
    }
    void remotePanelInputs()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        CRemoteChannelCfgPanel panel;
        // The panel is shown and the field focused before typing, as for a real user.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Finds the field by its object name, which therefore has to equal the text in the data
        // row; a renamed field fails here.
        auto *edit = panel.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), kept);
    }

    void remotePanelShell()
    {
        CRemoteChannelCfgPanel panel;
        QCOMPARE(panel.size(), QSize(300, 280));
        QCOMPARE(panel.m_cmbDevType->itemText(2), QString("HVR"));
        QCOMPARE(panel.m_cmbStreamType->itemText(1), QString("Extern Stream"));
        QCOMPARE(panel.m_lePassword->echoMode(), QLineEdit::Password);
        panel.init(QStringLiteral("10.0.0.9"));
        QCOMPARE(panel.deviceAddress(), QString("10.0.0.9"));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(!panel.m_cmbProtocol->isVisible());
        QVERIFY(!panel.m_lbProtocal->isVisible());
        // Counts how often the dialog ends, which would also reveal a close that visibility alone
        // might miss.
        QSignalSpy done(&panel, &QDialog::finished);
        // A dialog normally passes Return and Enter to its default button. Here neither key may
        // end it, and the click on OK with just an address set leaves it open too.
        QTest::keyClick(&panel, Qt::Key_Return);
        QTest::keyClick(&panel, Qt::Key_Enter);
        panel.m_btnOk->click();
        QVERIFY(panel.isVisible());
        QCOMPARE(done.size(), 0);
        panel.m_btnCancel->click();
        QVERIFY(!panel.isVisible());
        QCOMPARE(done.size(), 1);
        // The single end is the one from Cancel, reported with the code for a rejected dialog.
        QCOMPARE(done.first().first().toInt(), int(QDialog::Rejected));
    }
};

ZORVIK_TEST(tst_DecoderPanels)

} // namespace tst_decoderpanels_cpp
#include "tst_decoderpanels.moc"
