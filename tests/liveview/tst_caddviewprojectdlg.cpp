// The view-name dialog: its look, the three name checks in bytes of the
// local 8-bit form, and that a name is handed over once and only on Save.
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/testseam.h"
#include "liveview/caddviewprojectdlg.h"
#include "shell/cstylemanager.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace tst_caddviewprojectdlg_cpp {

namespace {
// Multiplies as float and cuts the fraction: at a scale of 1.25, 35 becomes 43, not 44. The dialog
// has to round the same way, or the exact size checks miss by a pixel.
int scaled(int px)
{
    return int(float(px) * CMainIni::GetGuiScale());
}
const QString kTooLong = "View name Maximum character limit is 64";
} // namespace

// Every case builds its own dialog. What reaches beyond a case is global: the notice recorder,
// switched on and off around it, and the application's style sheet in the last one.
class tst_CAddViewProjectDlg : public QObject
{
    Q_OBJECT

private slots:
    // names() compares the whole list of recorded notices, so it relies on recording starting
    // empty for each row.
    void init() { TestSeam::recordNotices(true); }
    void cleanup() { TestSeam::recordNotices(false); }

    void builtAsABoxedDialog()
    {
        CAddViewProjectDlg dialog;
        QCOMPARE(dialog.objectName(), QString("BoxDialog_CAddViewProjectDlg"));
        QCOMPARE(dialog.windowTitle(), QString("Add View"));
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        // Equal minimum and maximum sizes pin the dialog, so it cannot be resized.
        QCOMPARE(dialog.minimumSize(), QSize(scaled(350), scaled(200)));
        QCOMPARE(dialog.maximumSize(), QSize(scaled(350), scaled(200)));
        QCOMPARE(dialog.layout()->contentsMargins(), QMargins(scaled(60), scaled(30), scaled(60), scaled(30)));
        QCOMPARE(dialog.nameEdit()->placeholderText(), QString("Input view name please"));
        QCOMPARE(dialog.nameEdit()->height(), scaled(30));
        QVERIFY(dialog.findChild<QLabel *>()->text() == "Name:");
        for (QToolButton *b : {dialog.saveButton(), dialog.cancelButton()}) {
            QCOMPARE(b->objectName(), QString("CommonToolButton"));
            QCOMPARE(b->maximumSize(), QSize(scaled(80), scaled(35)));
        }
        QCOMPARE(dialog.saveButton()->text(), QString("Save"));
        QCOMPARE(dialog.cancelButton()->text(), QString("Cancel"));
    }

    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("notice");
        const QString quote = "View name can't contains American single quotes!";
        QTest::newRow("empty") << "" << "Input view name!";
        // Spaces count as a name: the text is not trimmed before the empty check, and the signal
        // carries the three spaces unchanged.
        QTest::newRow("spaces only") << "   " << "";
        QTest::newRow("63 bytes") << QString(63, 'a') << "";
        // The library's field holds 64 bytes with the terminator.
        QTest::newRow("64 bytes") << QString(64, 'a') << kTooLong;
        QTest::newRow("65 bytes") << QString(65, 'a') << kTooLong;
        // The limit counts bytes, not characters. In a double-byte local code page 31 of these
        // take 62 bytes and pass, while 32 take 64 and are refused although the text is half as
        // long as the limit suggests.
        QTest::newRow("31 double-byte characters") << QString(31, QChar(0x4E2D)) << "";
        QTest::newRow("32 double-byte characters") << QString(32, QChar(0x4E2D)) << kTooLong;
        QTest::newRow("single quote") << "a'b" << quote;
        QTest::newRow("double quote, percent, backslash") << "a\"b%c\\d" << "";
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, notice);
        CAddViewProjectDlg dialog;
        QSignalSpy saved(&dialog, &CAddViewProjectDlg::viewSaved);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.nameEdit()->setText(name);
        dialog.saveButton()->click();
        // An empty notice column marks an accepted name: no notice, one signal with the name as
        // typed, and the dialog closes. Otherwise the dialog has to stay open with the text
        // intact, so the operator can correct it.
        if (notice.isEmpty()) {
            QCOMPARE(TestSeam::recordedNotices(), QStringList());
            QCOMPARE(saved.count(), 1);
            QCOMPARE(saved.first().first().toString(), name);
            QVERIFY(!dialog.isVisible());
        } else {
            QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
            QCOMPARE(saved.count(), 0);
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.nameEdit()->text(), name);
        }
    }

    void nameFitsTheLibraryField()
    {
        // What passes fits the field with its terminator, whole.
        const QString longest(63, 'x');
        QVERIFY(CAddViewProjectDlg::checkName(longest).isEmpty());
        // Sized by the dialog's own constant, so the check follows the field if its size changes.
        // writeField returns the bytes without the terminator: 63 here, which makes 64 with it.
        char field[CAddViewProjectDlg::kNameFieldBytes];
        QCOMPARE(LocalText::writeField(field, longest), qsizetype(63));
        QCOMPARE(LocalText::readField(field), longest);
    }

    void savedOnceOnly()
    {
        CAddViewProjectDlg dialog;
        QSignalSpy saved(&dialog, &CAddViewProjectDlg::viewSaved);
        dialog.nameEdit()->setText("Lobby");
        // Calls the slot directly, since after the first save the dialog is closed and its button
        // is out of reach. The second call must find the name already handed over.
        dialog.onSave();
        dialog.onSave();
        QCOMPARE(saved.count(), 1);
    }

    void cancelSendsNothing()
    {
        CAddViewProjectDlg dialog;
        QSignalSpy saved(&dialog, &CAddViewProjectDlg::viewSaved);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.nameEdit()->setText("Lobby");
        dialog.cancelButton()->click();
        QVERIFY(!dialog.isVisible());
        // Shown again so that close(), the second way out besides Cancel, runs against the same
        // spy; the count at the end covers both.
        dialog.show();
        dialog.close();
        QCOMPARE(saved.count(), 0);
    }

    void underTheShippedStyleSheet()
    {
        CStyleManager::loadStyles();
        QFile file(CStyleManager::styleDir + "/style.ss");
        QVERIFY(file.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(CStyleManager::transStyles(QString::fromUtf8(file.readAll())));
        // The style sheet belongs to the whole application. A failing check returns from the slot
        // at once, so the guard removes the sheet on that path too; otherwise later tests in the
        // same process would be laid out with it.
        auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        CAddViewProjectDlg dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // geometry() is relative to a widget's parent, so comparing it with the dialog's rectangle
        // holds while these three are direct children of the dialog.
        for (QWidget *w : {static_cast<QWidget *>(dialog.nameEdit()), static_cast<QWidget *>(dialog.saveButton()),
                           static_cast<QWidget *>(dialog.cancelButton())})
            QVERIFY2(dialog.rect().contains(w->geometry()), qPrintable(w->objectName()));
        // The name row sits above the buttons.
        QVERIFY(dialog.nameEdit()->geometry().bottom() < dialog.saveButton()->geometry().top());
    }
};

ZORVIK_TEST(tst_CAddViewProjectDlg)

} // namespace tst_caddviewprojectdlg_cpp
#include "tst_caddviewprojectdlg.moc"
