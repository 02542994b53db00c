// The tour-plan name dialog: its texts, and OK and Cancel closing it.
#include "shippedskin.h"
#include "testregistry.h"

#include "liveview/ctourschemedlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace tst_ctourschemedlg_cpp {

namespace {
// Finds a control by its object name. findChild gives null when no child of type T carries that
// name, and the callers use the result at once, so the names passed here must match the dialog's
// own.
template <typename T>
T *part(const CTourSchemeDlg &dialog, const char *name)
{
    return dialog.findChild<T *>(QLatin1String(name));
}
} // namespace

class tst_CTourSchemeDlg : public QObject
{
    Q_OBJECT

private slots:
    void texts()
    {
        CTourSchemeDlg dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("CTourSchemeDlg"));
        QCOMPARE(dialog.size(), QSize(362, 283));
        QCOMPARE(part<QLabel>(dialog, "lbPlanName")->text(), QStringLiteral("Plan name:"));
        QCOMPARE(part<QLabel>(dialog, "lbDescription")->text(), QStringLiteral("Description:"));
        QCOMPARE(part<QPushButton>(dialog, "btnOK")->text(), QStringLiteral("OK"));
        QCOMPARE(part<QPushButton>(dialog, "btnCancel")->text(), QStringLiteral("Cancel"));
    }

    void closing_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("result");
        // OK with nothing typed still accepts: the dialog itself does not insist on a name.
        QTest::newRow("OK, both empty") << true << QString() << int(QDialog::Accepted);
        QTest::newRow("OK with a name") << true << QStringLiteral("Night") << int(QDialog::Accepted);
        QTest::newRow("Cancel") << false << QStringLiteral("Night") << int(QDialog::Rejected);
    }

    void closing()
    {
        QFETCH(bool, ok);
        QFETCH(QString, name);
        QFETCH(int, result);
        CTourSchemeDlg dialog;
        part<QLineEdit>(dialog, "lePlanName")->setText(name);
        // exec() blocks in its own event loop, so the click is queued first and runs once that
        // loop turns. The captured locals stay alive because exec() returns before this scope
        // ends.
        QTimer::singleShot(0, &dialog, [&] {
            QTest::mouseClick(ok ? part<QPushButton>(dialog, "btnOK") : part<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
        });
        QCOMPARE(dialog.exec(), result);
        QCOMPARE(part<QLineEdit>(dialog, "lePlanName")->text(), name);
    }

    void underTheShippedSkin()
    {
        QTemporaryDir dir;
        // Links the skin folder beside the test program into the temporary folder, whose path is
        // then handed to applyShippedSkin.
        QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/skin"),
                            dir.path() + QStringLiteral("/skin")));
        QVERIFY(!ZorvikTest::applyShippedSkin(dir.path(), QStringLiteral("default")).isEmpty());
        CTourSchemeDlg dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!dialog.grab().isNull());
        // The style sheet and the folder override are held outside the dialog, so they are cleared
        // here; the temporary folder goes when dir leaves scope.
        qApp->setStyleSheet({});
        CMainIni::setProgramDirOverride({});
    }
};

ZORVIK_TEST(tst_CTourSchemeDlg)

} // namespace tst_ctourschemedlg_cpp
#include "tst_ctourschemedlg.moc"
