/*
 * Drives the dialog that asks for a picture and a name for a new map, through its own fields and
 * buttons. The path comes from setFile() or Browse; OK checks path and name, emits addMap and
 * closes the dialog unless the receiver answers with onSetAddMapResult(0) during the signal. The
 * file dialog and the notices go through test seams: choices are queued before the click and
 * notices are read back after it. That state lies outside the dialog, so init() and cleanup()
 * clear the queues around each test.
 */
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "core/testseam.h"
#include "shell/cstylemanager.h"
#include "e-map/ceditmapsources.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace tst_ceditmapsources_cpp {

namespace {

// Finds a field by object name and gives null if there is none. The callers use the result
// unchecked, so the name must be one that the dialog sets.
QLineEdit *field(CEditMapSources &dialog, const char *name)
{
    return dialog.findChild<QLineEdit *>(QLatin1String(name));
}

// Goes by the visible text, because the form has three buttons that share one object name.
QPushButton *button(CEditMapSources &dialog, const QString &text)
{
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

class tst_CEditMapSources : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestSeam::clearQueues();
        // With recording on, a test can compare the exact texts and also see that no notice came.
        TestSeam::recordNotices(true);
    }
    void cleanup() { TestSeam::clearQueues(); }

    void form()
    {
        CEditMapSources dialog;
        const float s = CMainIni::GetGuiScale();
        QCOMPARE(dialog.objectName(), QStringLiteral("BoxDialog_CEditMapSources"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Map"));
        // The product is cut to a whole number, not rounded: at a scale of 1.25 the width is 562.5
        // and becomes 562, the height 225.
        QCOMPARE(dialog.size(), QSize(int(450 * s), int(180 * s)));
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(dialog.findChildren<QPushButton *>(QStringLiteral("CommonToolButton")).size(), 3);
        // The path can't be typed, so it changes through setFile() or Browse.
        QVERIFY(field(dialog, "filepath")->isReadOnly());
    }

    // Under the shipped skin the fields and buttons keep their widths and the
    // band is painted over the dialog's own background.
    void underTheShippedStyleSheet()
    {
        // The order counts: program folder and settings are put back first, then the styles are
        // loaded, and only then is there a sheet to read.
        CMainIni::setProgramDirOverride({});
        CMainIni::resetForTest();
        CStyleManager::loadStyles();
        const QString sheet = CStyleManager::applicationStyleSheet();
        // Without a rule for this dialog in the sheet the checks below would just measure an
        // unstyled form.
        QVERIFY(sheet.contains(QLatin1String("BoxDialog_CEditMapSources")));
        CEditMapSources dialog;
        dialog.setStyleSheet(sheet);
        dialog.show();
        // The sheet and the layout have settled the geometry once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const float s = CMainIni::GetGuiScale();
        QCOMPARE(dialog.size(), QSize(int(450 * s), int(180 * s)));
        // The sheet's minimum height of line edits may add a pixel or two.
        for (const auto &[name, width] : {std::pair{"filepath", 250}, std::pair{"mapName", 150}}) {
            QLineEdit *edit = field(dialog, name);
            QCOMPARE(edit->width(), int(width * s));
            QVERIFY(edit->height() >= int(25 * s));
            QVERIFY(dialog.rect().contains(edit->geometry()));
        }
        for (const QString &text : {QStringLiteral("OK"), QStringLiteral("Cancel")}) {
            QVERIFY(button(dialog, text)->width() >= int(75 * s));
            QVERIFY2(button(dialog, text)->height() >= int(25 * s), qPrintable(text));
        }
        const QImage shot = dialog.grab().toImage();
        // The first sample lies halfway down the title band, the second 8 pixels above the lower
        // edge. If the background covered the band, both would have the same colour.
        const QColor band = shot.pixelColor(8, CMainIni::currentBoxDialogTitleHeight() / 2);
        const QColor body = shot.pixelColor(8, shot.height() - 8);
        QVERIFY2(band != body, qPrintable(band.name() + QLatin1Char(' ') + body.name()));
        // The loaded styles outlive the dialog, so they are dropped for the tests that follow.
        CStyleManager::resetForTest();
    }

    // The checks run in order and the first failing one speaks alone.
    void okChecks_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("notice"); // empty: accepted
        const QString forbidden = QStringLiteral("The name can not contain <>.[]%\"\\/|:*'?!");
        // Both fields are wrong here and the path's notice is expected, which fixes the order of
        // the checks.
        QTest::newRow("both empty") << "" << "" << "The path of picture is empty!";
        QTest::newRow("name empty") << "/p/floor.png" << "" << "The name of picture is empty!";
        QTest::newRow("full stop") << "/p/floor.png" << "a.b" << forbidden;
        QTest::newRow("slash") << "/p/floor.png" << "a/b" << forbidden;
        QTest::newRow("backslash") << "/p/floor.png" << "a\\b" << forbidden;
        QTest::newRow("quote") << "/p/floor.png" << "a\"b" << forbidden;
        QTest::newRow("apostrophe") << "/p/floor.png" << "it's" << forbidden;
        // The test never creates this picture; the dialog accepts the path without it.
        QTest::newRow("space, hyphen, underscore") << "/p/floor.png" << "East wing-2_a" << "";
    }
    void okChecks()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, notice);
        CEditMapSources dialog;
        dialog.setFile(path);
        field(dialog, "mapName")->setText(name);
        dialog.show();
        QSignalSpy added(&dialog, &CEditMapSources::addMap);
        // click() runs the handler before it returns, so signal, notice and result can be read at
        // once.
        button(dialog, QStringLiteral("OK"))->click();
        if (notice.isEmpty()) {
            QCOMPARE(TestSeam::recordedNotices(), QStringList());
            QCOMPARE(added.size(), 1);
            QCOMPARE(added.first().at(0).toString(), path);
            QCOMPARE(added.first().at(1).toString(), name);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(!dialog.isVisible());
        } else {
            QCOMPARE(TestSeam::recordedNotices(), QStringList({notice}));
            QCOMPARE(added.size(), 0);
            // After a refusal the dialog stays up so that the entry can be corrected.
            QVERIFY(dialog.isVisible());
        }
    }

    void nameHoldsSixteenCharacters()
    {
        CEditMapSources dialog;
        dialog.show();
        QLineEdit *name = field(dialog, "mapName");
        // Types 17 letters, a to q; the field keeps the first 16, up to p.
        QTest::keyClicks(name, QStringLiteral("abcdefghijklmnopq"));
        QCOMPARE(name->text(), QStringLiteral("abcdefghijklmnop"));
    }

    // A refusal reported while the opener handles addMap keeps the dialog
    // open for one more try.
    void openerRefusalKeepsItOpen()
    {
        CEditMapSources dialog;
        dialog.setFile(QStringLiteral("/p/floor.png"));
        field(dialog, "mapName")->setText(QStringLiteral("North"));
        dialog.show();
        bool refuse = true;
        // The connection must be direct: the refusal has to arrive while addMap is still being
        // emitted, before the dialog decides whether to close.
        connect(&dialog, &CEditMapSources::addMap, &dialog, [&] {
            if (refuse)
                dialog.onSetAddMapResult(0);
        }, Qt::DirectConnection);
        button(dialog, QStringLiteral("OK"))->click();
        QVERIFY(dialog.isVisible());
        dialog.onSetAddMapResult(5); // anything but 0 changes nothing
        // The opener still refuses, so a second refusal must hold the dialog open just like the
        // first.
        button(dialog, QStringLiteral("OK"))->click();
        QVERIFY(dialog.isVisible());
        refuse = false;
        // Now nothing refuses, and the dialog closes: an earlier refusal counts for its own click
        // and no longer.
        button(dialog, QStringLiteral("OK"))->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Cancelling the file dialog empties the path; OK then says so.
    void cancelledBrowseEmptiesThePath()
    {
        CEditMapSources dialog;
        dialog.setFile(QStringLiteral("/p/floor.png"));
        field(dialog, "mapName")->setText(QStringLiteral("North"));
        dialog.show();
        // The choices are handed out in order, one for each Browse; the empty string stands for a
        // cancelled dialog.
        TestSeam::queueFileChoices({QStringLiteral("/q/plan.jpg"), QString()});
        button(dialog, QStringLiteral("Browse"))->click();
        QCOMPARE(field(dialog, "filepath")->text(), QStringLiteral("/q/plan.jpg"));
        button(dialog, QStringLiteral("Browse"))->click();
        QCOMPARE(field(dialog, "filepath")->text(), QString());
        button(dialog, QStringLiteral("OK"))->click();
        // The name is filled in, so the emptied path is the one thing left to complain about.
        QCOMPARE(TestSeam::recordedNotices(), QStringList({"The path of picture is empty!"}));
        QVERIFY(dialog.isVisible());
    }
};

ZORVIK_TEST(tst_CEditMapSources)

} // namespace tst_ceditmapsources_cpp
#include "tst_ceditmapsources.moc"
