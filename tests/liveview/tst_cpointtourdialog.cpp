// The preset tour dialog: its form, the three actions and the signal each
// sends, the stay-time check and what the validator lets through.
#include "testregistry.h"

#include "core/testseam.h"
#include "liveview/videownd/cpointtourdialog.h"
#include "liveview/videownd/cptzctrlpanel.h"
#include "shell/cstylemanager.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QValidator>

namespace tst_cpointtourdialog_cpp {

using Sent = QList<QList<QVariant>>;

// Controls are found by object name, so a rename in the dialog makes a lookup here return null.
// Signals are compared as Sent, one inner list for each emission: the command, the number given to
// initDlg, the preset and the stay time.
class tst_CPointTourDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<CPointTourDialog> m_dialog;

    QLineEdit *edit(const char *name) const { return m_dialog->findChild<QLineEdit *>(name); }
    QComboBox *presets() const { return m_dialog->findChild<QComboBox *>("m_cmbPreset"); }
    // The action buttons share one object name and are told apart by their text. The result is
    // null when no button carries it.
    QToolButton *button(const char *text) const
    {
        for (QToolButton *b : m_dialog->findChildren<QToolButton *>("CommonToolButton"))
            if (b->text() == QLatin1String(text))
                return b;
        return nullptr;
    }

private slots:
    void init()
    {
        m_dialog = std::make_unique<CPointTourDialog>(nullptr);
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        // Recording is a setting of the whole program and not of the dialog, so it is switched off
        // for the tests that follow.
        TestSeam::recordNotices(false);
        m_dialog.reset();
    }

    void builtFromItsForm()
    {
        QCOMPARE(m_dialog->objectName(), QString("BoxDialog_CPointTourDialog"));
        QCOMPARE(m_dialog->windowTitle(), QString("CPointTourDialog"));
        QVERIFY(m_dialog->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(m_dialog->size(), QSize(278, 177));
        QCOMPARE(m_dialog->layout()->contentsMargins(), QMargins(20, 40, 20, 20));
        QVERIFY(!edit("m_leCruise")->isEnabled());
        QCOMPARE(edit("m_leCruise")->text(), QString("1"));
        QCOMPARE(edit("m_leStayTime")->text(), QString("5"));
        // Preset n sits at index n - 1, which is why the other tests take preset 3 with index 2
        // and preset 10 with index 9.
        QCOMPARE(presets()->count(), 255);
        QCOMPARE(presets()->itemText(0), QString("1"));
        QCOMPARE(presets()->itemText(254), QString("255"));
        QVERIFY(button("Add") && button("Remove") && button("Clear"));

        QToolButton *close = m_dialog->closeButton();
        QCOMPARE(close->objectName(), QString("SysClose"));
        QCOMPARE(close->toolTip(), QString("Close"));
        QCOMPARE(close->size(), QSize(20, 20));
        // The right edge of the button comes to 253 + 20 = 273, five pixels inside the 278 pixel
        // wide dialog.
        QCOMPARE(close->x(), 253);
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        close->click();
        QTRY_VERIFY(!m_dialog->isVisible());
    }

    void actions_data()
    {
        QTest::addColumn<QString>("stay");
        QTest::addColumn<QString>("action");
        QTest::addColumn<Sent>("sent");
        QTest::addColumn<QString>("notice");
        // A command sent is not told as done: the camera's answer tells it.
        const QString refused = "Stay time must be more than 5 seconds";
        // initDlg(7) and index 2 give the 7 and the 3 in each list. Add looks at the stay time
        // before it sends: 5 goes through, while 4 and an empty field send nothing and leave a
        // notice.
        QTest::newRow("add, stay 5") << "5" << "Add" << Sent{{19, 7, 3, 5}} << "";
        QTest::newRow("add, stay 99") << "99" << "Add" << Sent{{19, 7, 3, 99}} << "";
        QTest::newRow("add, stay 4") << "4" << "Add" << Sent{} << refused;
        QTest::newRow("add, no stay") << "" << "Add" << Sent{} << refused;
        // Remove does not check the stay time. It sends what the field holds, and an empty field
        // as 0.
        QTest::newRow("remove, no stay") << "" << "Remove" << Sent{{20, 7, 3, 0}} << "";
        QTest::newRow("remove, stay 4") << "4" << "Remove" << Sent{{20, 7, 3, 4}} << "";
        // Clear names no single preset, so preset and stay go out as 0 although preset 3 and a
        // stay of 30 are set.
        QTest::newRow("clear") << "30" << "Clear" << Sent{{21, 7, 0, 0}} << "";
    }
    void actions()
    {
        QFETCH(QString, stay);
        QFETCH(QString, action);
        QFETCH(Sent, sent);
        QFETCH(QString, notice);
        m_dialog->initDlg(7);
        presets()->setCurrentIndex(2);
        edit("m_leStayTime")->setText(stay);
        QSignalSpy spy(m_dialog.get(), &CPointTourDialog::cruiseControl);
        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid during the lookup.
        button(action.toLatin1().constData())->click();
        QCOMPARE(Sent(spy), sent);
        // An empty notice column means that no notice was given, not one with an empty text.
        QCOMPARE(TestSeam::recordedNotices(), notice.isEmpty() ? QStringList() : QStringList{notice});
        // The fields keep what they held.
        QCOMPARE(edit("m_leStayTime")->text(), stay);
    }

    // Takes the upper end of both numbers, which must arrive whole: a signed byte on the way would
    // turn 255 into -1. The stay time is the 5 the form starts with.
    void largestNumbers()
    {
        m_dialog->initDlg(255);
        presets()->setCurrentIndex(254);
        QSignalSpy spy(m_dialog.get(), &CPointTourDialog::cruiseControl);
        m_dialog->onAddPreset();
        // The outer brackets keep the commas of the list from being read as separate macro
        // arguments.
        QCOMPARE(Sent(spy), (Sent{{int(PTZ_TOUR_ADD), 255, 255, 5}}));
    }

    void stayTimeTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("one digit") << "7" << "7";
        QTest::newRow("two digits") << "99" << "99";
        // The third key is refused and the two digits before it stay.
        QTest::newRow("a third digit") << "100" << "10";
        // A zero is not taken as the first digit, so the 5 lands in an empty field.
        QTest::newRow("leading zero") << "05" << "5";
        QTest::newRow("letters") << "a1" << "1";
    }
    void stayTimeTyping()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QLineEdit *field = edit("m_leStayTime");
        // The field starts out holding "5", and the typed digits would otherwise be added to it.
        field->clear();
        // Real key presses are needed, since the validator judges each one as it comes and setText
        // would not show a refused key.
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), kept);
    }

    void reopeningKeepsPresetAndStay()
    {
        m_dialog->initDlg(3);
        presets()->setCurrentIndex(9);
        edit("m_leStayTime")->setText("42");
        // The second call changes only the first number, from 3 to 4. Index 9 is preset 10, so 4,
        // 10 and 42 are sent.
        m_dialog->initDlg(4);
        QSignalSpy spy(m_dialog.get(), &CPointTourDialog::cruiseControl);
        m_dialog->onAddPreset();
        QCOMPARE(Sent(spy), (Sent{{int(PTZ_TOUR_ADD), 4, 10, 42}}));
    }

    void panelRelaysTheDialog()
    {
        CPtzCtrlPanel panel(nullptr);
        // The spy listens to the panel while the slot is called on its dialog, so the signal must
        // pass from one to the other with all four values unchanged.
        QSignalSpy relayed(&panel, &CPtzCtrlPanel::cruiseControl);
        panel.cruiseDialog()->initDlg(12);
        panel.cruiseDialog()->onClearPreset();
        QCOMPARE(Sent(relayed), (Sent{{int(PTZ_TOUR_CLEAR), 12, 0, 0}}));
    }

    void underTheShippedStyleSheet()
    {
        CStyleManager::loadStyles();
        QFile file(CStyleManager::styleDir + "/style.ss");
        QVERIFY(file.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(CStyleManager::transStyles(QString::fromUtf8(file.readAll())));
        // The style sheet belongs to the application, so it is taken off on every way out, also
        // when a check returns early.
        auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        // Built once the sheet is set, and declared after the guard so that it is gone before the
        // sheet is taken off.
        CPointTourDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Every row fits the dialog's own size.
        for (QWidget *w : dialog.findChildren<QWidget *>()) {
            // Only direct children are measured, because geometry() is relative to the parent and
            // a grandchild's would not be in the dialog's coordinates.
            if (!w->isVisible() || w->parentWidget() != &dialog)
                continue;
            QVERIFY2(dialog.rect().contains(w->geometry()), qPrintable(w->objectName()));
        }
        // An icon made from a file name is not null even if the file cannot be read, so the
        // picture itself is loaded as well.
        QVERIFY(!dialog.closeButton()->icon().isNull());
        QVERIFY(!QImage(CStyleManager::styleDir + "/buttons/sys_cls.png").isNull());
    }
};

ZORVIK_TEST(tst_CPointTourDialog)

} // namespace tst_cpointtourdialog_cpp
#include "tst_cpointtourdialog.moc"
