// The remote channel dialog of the digital channel page: what the
// recorder's abilities (type 64) put in its lists, the defaults of a new
// entry, how an existing entry is shown and stored, NAT entries, locked
// kinds, and a run whose abilities never come.  The dialog runs as the page
// runs it, with the recorder's answers relayed by the configuration window.
#include "digitalchannelfixture.h"
#include "testregistry.h"

#include "ui_cremotechanneldlg.h"
#include "shell/cloadingtableview.h"
#include "shell/cmyipaddredit.h"
#include "shell/cmyippartlineedit.h"
#include "ui_cdigitalchannelconfig.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

namespace tst_cremotechanneldlg_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::DigitalChannels;
using ZorvikTest::addThemeRows;

// The tests share one pattern: openWith() seeds the simulated recorder and opens the page, run()
// shows the dialog for an entry and hands the filled form to a callback, and
// getNetDecorderConfig() gives what was stored. The dialog belongs to the page and is used again
// for each run within a test, so several tests run it twice to see that nothing of the first entry
// stays behind.
class tst_CRemoteChannelDlg : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CRemoteChannelDlg *dialog() { return page()->remoteChannelDialog(); }

    // Opens the page on channel 0 of a recorder with these abilities.
    bool openWith(const tagKestrin_Digital_RemoteChannelConfig &a)
    {
        // Both records must be in place before the page opens, as that is when the reading starts.
        // The && chain stops at the first step that fails, so the page is not opened on
        // half-seeded data.
        return m_h.seed(kRemoteType, -1, a) && m_h.seed(kType, -1, *record(4)) && m_h.open(page(), 0);
    }
    // One run of the dialog for `edited` (null: a new entry in row `row`);
    // `inside` sees the filled form and may press OK.  The run's result.
    int run(const Entry *edited, const std::function<void(CRemoteChannelDlg *)> &inside, int row = 0)
    {
        // Stays -1 if the dialog never finishes, which differs from both 1 for OK and 0 for
        // Cancel.
        int result = -1;
        whileDialog(
            [&] {
                // The entry has to be set before exec(), which blocks until the dialog closes. The
                // callback below runs during that time, and this is why it may capture the test's
                // local variables by reference.
                dialog()->setDigitalInfo(edited, row, 0, m_h.device(), 0);
                result = dialog()->exec();
            },
            [&](CRemoteChannelDlg *d) {
                // The lists are filled from the recorder's answer, so the callback must not look
                // at the form earlier. If the wait fails, only this lambda returns and the
                // callback is skipped. A callback that presses nothing ends with the result 0.
                QVERIFY(waitForAbilities(d));
                inside(d);
            });
        return result;
    }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup()
    {
        // Sets the simulated result for the abilities back to success. failedAbilities() changes
        // it, and the setting would otherwise stay in force for the tests after it.
        KestrinSim_SetConfigResult(kRemoteType, 0, 1);
        m_h.tearDown();
    }

    void form()
    {
        // The dialog is looked at without exec() and without seeded abilities, so this is its
        // state before any answer.
        CRemoteChannelDlg *d = dialog();
        QCOMPARE(d->objectName(), QString("BoxDialog_CRemoteChannelDlg"));
        QCOMPARE(d->windowTitle(), QString("Remote Channel Config"));
        QVERIFY(d->windowFlags() & Qt::FramelessWindowHint);
        QStringList headers;
        for (int c = 0; c < d->deviceModel()->columnCount(); ++c)
            headers << d->deviceModel()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({"No.", "Device Name", "MAC", "IP Address", "PortNum", "SN"}));
        QCOMPARE(d->form()->tableViewDevice->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(d->form()->tableViewDevice->verticalHeader()->isHidden());
        QCOMPARE(d->form()->lineEditPassword->echoMode(), QLineEdit::Password);
        // The four buttons share one object name, so a lookup by name could not tell them apart.
        // The tests reach them through the pointers of form() instead.
        for (QToolButton *b : {d->form()->toolButtonOk, d->form()->toolButtonCancel,
                               d->form()->toolButtonNetCommonConfig, d->form()->toolButtonSearch})
            QCOMPARE(b->objectName(), QString("CommonToolButton"));
        // Before any answer: OK waits, the stream row is hidden.
        QVERIFY(!d->form()->toolButtonOk->isEnabled());
        // isHidden() asks whether the row itself was hidden. The dialog is not on screen here, so
        // isVisible() would be false for every widget and prove nothing.
        QVERIFY(d->form()->comboBoxStream->isHidden());
        // The search table is disabled while a search runs.
        emit d->searchStateChanged(true);
        QVERIFY(!d->form()->tableViewDevice->isEnabled());
        emit d->searchStateChanged(false);
        QVERIFY(d->form()->tableViewDevice->isEnabled());
    }

    // The protocol list follows the recorder's firmware and abilities.
    void protocols_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("onvif");
        QTest::addColumn<bool>("mac");
        QTest::addColumn<bool>("nat");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("searchItems");
        // All three abilities are on, yet the old version leaves TCP as the single, locked choice.
        // The search list does not follow the version: it still offers MAC.
        QTest::newRow("old firmware") << "V4.02.R09.A" << true << true << true << QStringList{"TCP"} << false
                                      << QStringList{"KORVA", "ONVIF", "MAC", "All"};
        // The version is compared with case, so this one counts as new firmware and gets the usual
        // two entries. With no ability set the list is disabled, though ONVIF is still in it.
        QTest::newRow("lower case is not old") << "V4.02.r09" << false << false << false
                                               << QStringList{"KORVA", "ONVIF"} << false
                                               << QStringList{"KORVA", "ONVIF", "All"};
        // ONVIF support adds no entry compared with the row above; it is what makes the list
        // usable.
        QTest::newRow("ONVIF client") << "V5" << true << false << false << QStringList{"KORVA", "ONVIF"} << true
                                      << QStringList{"KORVA", "ONVIF", "All"};
        // MAC and NAT each add an entry and also unlock the list without ONVIF support. NAT
        // appears among the protocols only, never in the search list.
        QTest::newRow("MAC and NAT") << "V5" << false << true << true << QStringList{"KORVA", "ONVIF", "MAC", "NAT"}
                                     << true << QStringList{"KORVA", "ONVIF", "MAC", "All"};
    }
    void protocols()
    {
        QFETCH(QString, version);
        QFETCH(bool, onvif);
        QFETCH(bool, mac);
        QFETCH(bool, nat);
        QFETCH(QStringList, items);
        QFETCH(bool, enabled);
        QFETCH(QStringList, searchItems);
        QVERIFY(openWith(abilities(qPrintable(version), onvif, mac, nat)));
        QStringList shown, search;
        bool isEnabled = false;
        QByteArray asked;
        // What the form shows is copied out and compared after the run. A failing check inside the
        // callback would return from the callback alone, before OK is pressed.
        const int result = run(nullptr, [&](CRemoteChannelDlg *d) {
            // Read first, while the request for the abilities is still the last one sent to the
            // device.
            PageHarness::lastSent(m_h.device(), &asked);
            shown = comboTexts(d->form()->comboBoxProtocol);
            search = comboTexts(d->form()->comboBoxProtocol1);
            isEnabled = d->form()->comboBoxProtocol->isEnabled();
            QCOMPARE(comboTexts(d->form()->comboBoxDevType), QStringList({"IPC", "DVR", "HVR"}));
            QCOMPARE(comboTexts(d->form()->comboBoxStream), QStringList({"MainStream", "ExtStream"}));
            d->form()->lineEditIPAddress->setText("10.0.0.40");
            QTest::mouseClick(d->form()->toolButtonOk, Qt::LeftButton);
        });
        QCOMPARE(asked, QByteArray("channel=-1;type=64;subtype=-1;size=216"));
        QCOMPARE(result, 1);
        QCOMPARE(shown, items);
        QCOMPARE(isEnabled, enabled);
        QCOMPARE(search, searchItems);
        // The first entry is stored as 0 in every row, whether it reads TCP or KORVA.
        QCOMPARE(dialog()->getNetDecorderConfig().Protocol, 0);
    }

    // A new entry in row 3: the defaults, and what OK stores of them.
    void newEntryDefaults()
    {
        QVERIFY(openWith(abilities("V5")));
        QStringList shown;
        QCOMPARE(run(
                     nullptr,
                     [&](CRemoteChannelDlg *d) {
                         const Ui::CRemoteChannelDlg *f = d->form();
                         shown << f->lineEditCfgName->text() << f->lineEditRemoteChannel->text()
                               << f->lineEditUserName->text() << f->lineEditPortNum->text()
                               << f->lineEditPassword->text() << f->labelIPAddress->text();
                         QVERIFY(f->toolButtonNetCommonConfig->isVisibleTo(d));
                         // A new entry shows this button but cannot use it yet, which is why
                         // lockedKind() leaves it out when it checks that a new entry is unlocked.
                         QVERIFY(!f->toolButtonNetCommonConfig->isEnabled());
                         f->lineEditIPAddress->setText("10.0.0.41");
                         // Picks ONVIF, the second entry, so that the stored protocol can be told
                         // from the default of 0.
                         f->comboBoxProtocol->setCurrentIndex(1);
                         f->lineEditPassword->setText("pw");
                         QTest::mouseClick(f->toolButtonOk, Qt::LeftButton);
                     },
                     3),
                 1);
        // The name is built from the row counted from one, so row 3 gives chConfig4.
        QCOMPARE(shown, QStringList({"chConfig4", "1", "admin", "34567", "", "IPAddress"}));
        const Entry e = dialog()->getNetDecorderConfig();
        QCOMPARE(LocalText::readField(e.ConfName), QString("chConfig4"));
        QCOMPARE(LocalText::readField(e.Address), QString("10.0.0.41"));
        QCOMPARE(LocalText::readField(e.PassWord), QString("pw"));
        // The form counts remote channels from one and the entry from zero: the 1 shown above is
        // stored as 0.
        QCOMPARE(e.Channel, 0);
        QCOMPARE(e.DevType, 0);
        QCOMPARE(e.StreamType, 0);
        QCOMPARE(e.Protocol, 1);
        QCOMPARE(e.Port, 34567);
        // OK stores a new entry switched off.
        QVERIFY(!e.Enable);
    }

    // A NAT entry: its serial number in the free-text field, the rows of a
    // reachable address hidden; the port replaced in the dialog's copy only.
    void natEntry()
    {
        QVERIFY(openWith(abilities("V5", true, false, true)));
        // Port 80 differs from the default of 34567, so a replaced port can be seen.
        const Entry nat = entry("SN0123456789", "far", 0, 0, Kestrin_TRANSFER_PROTOCOL_NAT, 80);
        const QByteArray before = bytesOf(nat);
        QCOMPARE(run(&nat,
                     [&](CRemoteChannelDlg *d) {
                         const Ui::CRemoteChannelDlg *f = d->form();
                         QCOMPARE(f->labelIPAddress->text(), QString("SeriesID"));
                         QVERIFY(f->lineEditOtherAddress->isVisibleTo(d));
                         QCOMPARE(f->lineEditOtherAddress->text(), QString("SN0123456789"));
                         QVERIFY(!f->lineEditIPAddress->isVisibleTo(d));
                         // isVisibleTo(d) tells whether a widget would show inside the dialog,
                         // whatever the state of the dialog's own window.
                         for (QWidget *w : std::initializer_list<QWidget *>{
                                  f->lineEditPortNum, f->labelPortNum, f->toolButtonSearch, f->tableViewDevice,
                                  f->comboBoxProtocol, f->labelProtocol1})
                             QVERIFY2(!w->isVisibleTo(d), qPrintable(w->objectName()));
                         QTest::mouseClick(f->toolButtonCancel, Qt::LeftButton);
                     }),
                 0);
        // The caller's entry is compared as bytes, port 80 included, so showing a NAT entry must
        // not write through the pointer that was passed in.
        QCOMPARE(bytesOf(nat), before);

        // OK with nothing edited: the serial number and protocol stay, while the port goes from 80
        // to 34567.
        QCOMPARE(run(&nat, [](CRemoteChannelDlg *d) { QTest::mouseClick(d->form()->toolButtonOk, Qt::LeftButton); }),
                 1);
        Entry e = dialog()->getNetDecorderConfig();
        QCOMPARE(LocalText::readField(e.Address), QString("SN0123456789"));
        QCOMPARE(e.Protocol, int(Kestrin_TRANSFER_PROTOCOL_NAT));
        QCOMPARE(e.Port, 34567);

        // A new NAT entry takes the typed serial number; none typed, no address.
        for (const QString &typed : {QString("SN42"), QString()}) {
            QCOMPARE(run(nullptr,
                         [&](CRemoteChannelDlg *d) {
                             QComboBox *p = d->form()->comboBoxProtocol;
                             // Found by its value, because the position of NAT in the list depends
                             // on which other abilities are set. If it were absent, the index
                             // would be -1 and the label check below would fail.
                             p->setCurrentIndex(p->findData(int(Kestrin_TRANSFER_PROTOCOL_NAT)));
                             QCOMPARE(d->form()->labelIPAddress->text(), QString("SeriesID"));
                             // An ordinary address is filled in as well, to show that it is
                             // ignored for NAT. In the second pass the serial number is empty, and
                             // the stored address must be empty too, not 10.0.0.5.
                             d->form()->lineEditIPAddress->setText("10.0.0.5");
                             d->form()->lineEditOtherAddress->setText(typed);
                             QTest::mouseClick(d->form()->toolButtonOk, Qt::LeftButton);
                         }),
                     1);
            e = dialog()->getNetDecorderConfig();
            QCOMPARE(LocalText::readField(e.Address), typed);
        }
    }

    // A kind the dialog cannot choose: shown as none, locked, stored as it
    // was; the next run starts unlocked.
    void lockedKind()
    {
        QVERIFY(openWith(abilities("V5")));
        // Kind 3 has no place in the list, which holds three entries with indexes 0 to 2. Channel
        // 2 differs from the default, so it can be recognised afterwards.
        const Entry e = entry("10.0.0.70", "zone", 3, 2);
        QCOMPARE(run(&e,
                     [](CRemoteChannelDlg *d) {
                         const Ui::CRemoteChannelDlg *f = d->form();
                         QCOMPARE(f->comboBoxDevType->currentIndex(), -1);
                         // The page's own enabling leaves the dialog alone.
                         page()->onEnableAllControl(false);
                         page()->onEnableAllControl(true);
                         for (QWidget *w : std::initializer_list<QWidget *>{
                                  f->comboBoxDevType, f->lineEditRemoteChannel, f->toolButtonSearch,
                                  f->toolButtonNetCommonConfig, f->comboBoxProtocol})
                             QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
                         // The address field is made up of parts, so the lock is checked on one of
                         // the parts the user types into.
                         QVERIFY(!f->lineEditIPAddress->part(0)->isEnabled());
                         QTest::mouseClick(f->toolButtonOk, Qt::LeftButton);
                     }),
                 1);
        // The list stands at -1 here, so the stored kind cannot come from it; it has to be carried
        // over from the entry.
        QCOMPARE(dialog()->getNetDecorderConfig().DevType, 3);
        QCOMPARE(dialog()->getNetDecorderConfig().Channel, 2);

        // The same dialog opened for a new entry. Its locks must be lifted and the first kind
        // selected, or one locked entry would block all later ones. Nothing is pressed, hence the
        // result 0.
        QCOMPARE(run(nullptr,
                     [](CRemoteChannelDlg *d) {
                         const Ui::CRemoteChannelDlg *f = d->form();
                         for (QWidget *w : std::initializer_list<QWidget *>{
                                  f->comboBoxDevType, f->lineEditRemoteChannel, f->toolButtonSearch,
                                  f->comboBoxProtocol})
                             QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
                         QVERIFY(f->lineEditIPAddress->part(0)->isEnabled());
                         QCOMPARE(f->comboBoxDevType->currentIndex(), 0);
                     }),
                 0);
    }

    // The stream of an edited entry: hidden where the recorder chooses it.
    void streamRow_data()
    {
        QTest::addColumn<bool>("nvr");
        QTest::newRow("recorder chooses") << true;
        QTest::newRow("entry chooses") << false;
    }
    void streamRow()
    {
        QFETCH(bool, nvr);
        QVERIFY(openWith(abilities("V5", true, false, false, nvr)));
        Entry e = entry("10.0.0.71");
        // The second stream, so that the text shown differs from the default of 0.
        e.StreamType = 1;
        bool visible = false;
        QString stream;
        run(&e, [&](CRemoteChannelDlg *d) {
            visible = d->form()->comboBoxStream->isVisibleTo(d);
            stream = d->form()->comboBoxStream->currentText();
        });
        QCOMPARE(visible, !nvr);
        // The stream is filled in even where its row is hidden, so the entry's value is not lost
        // from the form.
        QCOMPARE(stream, QString("ExtStream"));
        // A new entry starts without the stream row again.
        run(nullptr, [&](CRemoteChannelDlg *d) { visible = d->form()->comboBoxStream->isVisibleTo(d); });
        // This counts most for the row where the first run showed the stream: the same dialog has
        // to hide it again for a new entry.
        QVERIFY(!visible);
    }

    // In every shipped theme the dialog's texts read in full inside it, for
    // an address and a NAT entry alike.
    void underTheShippedStyleSheet_data() { addThemeRows(); }
    void underTheShippedStyleSheet()
    {
        QFETCH(QString, theme);
        QVERIFY(openWith(abilities("V5", true, true, true)));
        withShippedSkin(theme, [&] {
            const Entry nat = entry("SN0123456789", "far", 0, 0, Kestrin_TRANSFER_PROTOCOL_NAT);
            // The cast gives both elements the same pointer type, which the braced list needs.
            // Null stands for a new entry with an ordinary address.
            for (const Entry *e : {static_cast<const Entry *>(nullptr), &nat}) {
                // Starts with a text in it, so a dialog that never gets on screen fails the test
                // instead of passing with an empty list.
                QStringList bad{"not shown"};
                run(e, [&](CRemoteChannelDlg *d) {
                    QVERIFY(QTest::qWaitForWindowExposed(d));
                    bad = unreadable(d);
                });
                QVERIFY2(bad.isEmpty(), qPrintable(bad.join(", ")));
            }
        });
    }

    // No abilities come: OK stays disabled, Cancel closes.
    void failedAbilities()
    {
        QVERIFY(openWith(abilities("V5")));
        // Set after the page has opened and for the abilities only, so the page itself loads
        // normally and just the dialog's request fails.
        KestrinSim_SetConfigResult(kRemoteType, 0, -3);
        // Created before the dialog opens, so that no notification can arrive unrecorded.
        QSignalSpy failed(PageHarness::window(), &CDeviceConfigWidget::notifyUpdateConfigResult);
        // Both flags start with the value that fails the test, so a callback that never ran cannot
        // pass for a good result.
        bool okEnabled = true;
        bool sawFailure = false;
        // Opened through the page's Add button and not through run(), since run() insists that the
        // abilities arrive.
        const CRemoteChannelDlg *seen = whileDialog(
            [] { QTest::mouseClick(page()->form()->toolButtonAdd, Qt::LeftButton); },
            [&](CRemoteChannelDlg *d) {
                // Goes through all recorded notifications and looks for the abilities' type,
                // because results for other types may come in too. The wait is bounded, and the
                // state of OK is read only after the failure was seen.
                sawFailure = QTest::qWaitFor(
                    [&] {
                        for (const QList<QVariant> &f : failed)
                            if (f.at(0).toInt() == kRemoteType)
                                return true;
                        return false;
                    },
                    PageHarness::kWaitMs);
                okEnabled = d->form()->toolButtonOk->isEnabled();
                QTest::mouseClick(d->form()->toolButtonCancel, Qt::LeftButton);
            });
        // The pointer can still be used after closing, because the dialog belongs to the page and
        // is only hidden. The empty table then shows that the cancelled Add left no row behind.
        QVERIFY(seen);
        QVERIFY(sawFailure);
        QVERIFY(!okEnabled);
        QVERIFY(!seen->isVisible());
        QCOMPARE(page()->model()->rowCount(), 0);
    }
};

ZORVIK_TEST(tst_CRemoteChannelDlg)

} // namespace tst_cremotechanneldlg_cpp
#include "tst_cremotechanneldlg.moc"
