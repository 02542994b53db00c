/*
 * Tests the small widgets of the decoder page: the dialog that asks for a scheme name, the bar
 * with the save and tour buttons, and the delegates that paint the lists. The dialog runs modally
 * and blocks its caller, so runDialog() queues the user's actions beforehand and makes sure that
 * it ends. init() and cleanup() reset settings that belong to the whole process, such as the style
 * sheet, the configuration and the recorded notices, so the tests don't depend on their order.
 */
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "core/platform/platformmetrics.h"
#include "core/testseam.h"
#include "decoder/cdecoderfuncbar.h"
#include "decoder/cinputdialog.h"
#include "decoder/decoderdelegates.h"
#include "decoder/ischemenamecheck.h"
#include "shippedskin.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <functional>

namespace tst_decoderwidgets_cpp {

namespace {

// The page that opens the dialog knows the scheme names.
class SchemePage : public QWidget, public ISchemeNameCheck
{
public:
    // One name is taken from the start. contains() compares case, which is why "hall" still counts
    // as free.
    QStringList names{QStringLiteral("Hall")};
    bool getSechemeNameExisting(const QString &name) const override { return names.contains(name); }
};

// Runs `act` on the open name dialog once the event loop shows it.
QString runDialog(QWidget *parent, const QString &proposal, bool *ok, const std::function<void(CInputDialog *)> &act)
{
    // Queued before getText() is called, because that call returns only when the dialog has ended.
    // The timer fires inside the dialog's own event loop, when it is already the active modal
    // widget.
    QTimer::singleShot(0, [act] {
        // Null when no such dialog is open; the callback then leaves whatever is there alone.
        auto *dialog = qobject_cast<CInputDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        act(dialog);
        // Closes a dialog that the action left open, for instance after a refused name. Otherwise
        // getText() would not return and the test would hang.
        if (dialog->isVisible())
            dialog->reject();
    });
    return CInputDialog::getText(parent, QStringLiteral("New"), QStringLiteral("Name:"), QLineEdit::Normal, proposal,
                                 ok);
}

// Found by object name; null if the dialog has no such field.
QLineEdit *field(CInputDialog *d)
{
    return d->findChild<QLineEdit *>(QStringLiteral("leText"));
}

// Found by its caption, as the object name is one that the buttons of the function bar carry too.
// Returns null when no button says OK.
QPushButton *okButton(CInputDialog *d)
{
    for (QPushButton *b : d->findChildren<QPushButton *>())
        if (b->text() == QLatin1String("OK"))
            return b;
    return nullptr;
}

} // namespace

class tst_DecoderWidgets : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Old notices are dropped before recording starts, so a test sees just its own.
    void init()
    {
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        TestSeam::clearQueues();
        TestSeam::recordNotices(true);
    }
    // Qt Test also calls this after a failed test, so a scale or style sheet set by one test
    // doesn't reach the next.
    void cleanup()
    {
        TestSeam::clearQueues();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
        qApp->setStyleSheet(QString());
        CMainIni::resetForTest();
        CMainIni::setProgramDirOverride({});
        PlatformMetrics::setPrimaryScreenSizeOverride({});
    }

    void nameDialogForm()
    {
        SchemePage page;
        // Starts as true, so that the false checked below has to come from the dialog.
        bool ok = true;
        QString title, prompt, object, okName;
        // The action only reads, so the dialog is still open afterwards and runDialog() rejects
        // it, as if the user had cancelled.
        runDialog(&page, "New Scheme 1", &ok, [&](CInputDialog *d) {
            title = d->windowTitle();
            object = d->objectName();
            prompt = d->findChild<QLabel *>(QStringLiteral("lbPrompt"))->text();
            okName = okButton(d)->objectName();
        });
        QVERIFY(!ok);
        QCOMPARE(title, QString("New"));
        QCOMPARE(object, QString("BoxDialog_CInputDialog"));
        QCOMPARE(prompt, QString("Name:"));
        QCOMPARE(okName, QString("CommonToolButton"));
        // Built directly and without a title, to show the one it has by default.
        CInputDialog bare;
        QCOMPARE(bare.windowTitle(), QString("New Scheme"));
        QVERIFY(bare.windowFlags() & Qt::FramelessWindowHint);
    }

    // A refused name comes with the warning that has to appear; an empty warning means that none
    // may.
    void acceptingNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("warning");
        QTest::newRow("empty") << "" << false << "Scheme name can't be empty";
        QTest::newRow("taken") << "Hall" << false << "Scheme name has existing";
        QTest::newRow("other case") << "hall" << true << "";
        QTest::newRow("proposal") << "New Scheme 1" << true << "";
    }
    void acceptingNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QFETCH(QString, warning);
        SchemePage page;
        // Starts as the opposite of what is expected, so a value left unset fails the test.
        bool ok = !accepted;
        bool openAfterOk = false;
        const QString text = runDialog(&page, name, &ok, [&](CInputDialog *d) {
            QTest::mouseClick(okButton(d), Qt::LeftButton);
            // Has to be read inside the action: runDialog() closes a dialog that is still open
            // right after it.
            openAfterOk = d->isVisible();
        });
        QCOMPARE(ok, accepted);
        QCOMPARE(openAfterOk, !accepted);
        QCOMPARE(text, name); // the entered text is kept either way
        const QStringList shown = TestSeam::recordedNotices();
        if (warning.isEmpty())
            QVERIFY(shown.isEmpty());
        else
            QCOMPARE(shown, QStringList{QStringLiteral("warning: [Prompt] ") + warning});
    }

    void typedFileNameCharactersAreSwallowed()
    {
        SchemePage page;
        bool ok = false;
        const QString text = runDialog(&page, "", &ok, [](CInputDialog *d) {
            QLineEdit *edit = field(d);
            edit->setFocus();
            // Nine characters that file names may not contain on Windows stand between ten
            // letters; the letters alone arrive in the field.
            QTest::keyClicks(edit, "a/b:c*d?e|f\"g<h>i\\j");
            QTest::mouseClick(okButton(d), Qt::LeftButton);
        });
        QVERIFY(ok);
        QCOMPARE(text, QString("abcdefghij"));
        // Text that arrives otherwise is not filtered.
        const QString pasted = runDialog(&page, "", &ok, [](CInputDialog *d) {
            // Pasting puts text in without a key press for each character, so the slash stays.
            QGuiApplication::clipboard()->setText(QStringLiteral("x/y"));
            field(d)->paste();
            QTest::mouseClick(okButton(d), Qt::LeftButton);
        });
        QVERIFY(ok);
        QCOMPARE(pasted, QString("x/y"));
    }

    // A zoom step of 0 gives scale 1 and a step of 4 gives scale 2, which turns buttons of 42
    // pixels into 84.
    void functionBarAtScale_data()
    {
        QTest::addColumn<int>("zoomStep");
        QTest::addColumn<int>("button");
        QTest::newRow("scale 1") << 0 << 42;
        QTest::newRow("scale 2") << 4 << 84;
    }
    void functionBarAtScale()
    {
        QFETCH(int, zoomStep);
        QFETCH(int, button);
        QVERIFY(m_dir.isValid());
        QFile config(m_dir.path() + "/config.ini");
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("[GUI]\nCustomZoom=true\nZoomMultiple=" + QByteArray::number(zoomStep) + "\n");
        // Closed before the configuration is read, so that the text is in the file and not in a
        // buffer.
        config.close();
        // Old values are forgotten first, then the folder is changed, then the file is read;
        // initData() needs the new folder in place to find this one.
        CMainIni::resetForTest();
        CMainIni::setProgramDirOverride(m_dir.path());
        CMainIni::initData();

        CDecoderFuncBar bar;
        // The bar keeps its size at both scales; it is the buttons that grow.
        QCOMPARE(bar.size(), QSize(300, 52));
        QCOMPARE(bar.minimumSizeHint(), QSize(300, 52));
        QList<QToolButton *> buttons{bar.saveButton(), bar.saveAsButton(), bar.tourPlanButton()};
        const double s = button / 42.0;
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(buttons[i]->size(), QSize(button, button));
            // The left edges scale with the buttons: at scale 2 they are 100, 258 and 416 instead
            // of 50, 129 and 208.
            QCOMPARE(buttons[i]->pos(), QPoint(int(QList<int>{50, 129, 208}[i] * s), 0));
            QCOMPARE(buttons[i]->objectName(), QString("CommonToolButton"));
        }
        QSignalSpy save(&bar, &CDecoderFuncBar::savePreProgram);
        QSignalSpy saveAs(&bar, &CDecoderFuncBar::saveAsPreProgram);
        QSignalSpy tour(&bar, &CDecoderFuncBar::addTourPlan);
        bar.show();
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        QTest::mouseClick(buttons[2], Qt::LeftButton);
        QTest::mouseClick(buttons[0], Qt::LeftButton);
        // Counted after all three clicks, so a button that also sent the signal of another would
        // show up as a count of two.
        QCOMPARE(save.size(), 1);
        QCOMPARE(saveAs.size(), 1);
        QCOMPARE(tour.size(), 1);
        // The plate: red outline, dark fill inside it.
        const QImage shot = bar.grab().toImage();
        const QColor edge = shot.pixelColor(190, 50); // between the buttons at both scales
        QVERIFY2(edge.red() > 200 && edge.green() < 90, qPrintable(edge.name()));
        // Ten pixels above the outline in the same column, so still clear of the buttons.
        QVERIFY(shot.pixelColor(190, 40).green() < 70);
    }

    // Each picture has to exist in the default skin and be as large as a button at scale 1. A
    // missing or unreadable file gives a null image.
    void functionBarPicturesExist()
    {
        const QString skin = QCoreApplication::applicationDirPath() + "/skin/default";
        for (const char *name : {"PreProgramSave", "PreProgramResave", "AddTourPlan"}) {
            const QImage picture(skin + "/icon/" + name + ".png");
            QVERIFY2(!picture.isNull(), name);
            QCOMPARE(picture.size(), QSize(42, 42));
        }
    }

    void delegatesPaint()
    {
        // Two top-level sections with one child each, so that the tree has headers and rows to
        // paint.
        QStandardItemModel model;
        for (const char *text : {"Decoders", "Channels"}) {
            auto *section = new QStandardItem(QString::fromLatin1(text));
            section->appendRow(new QStandardItem(QStringLiteral("row")));
            model.appendRow(section);
        }
        QTreeView view;
        view.setModel(&model);
        view.resize(200, 120);
        view.expandAll();
        auto *sheet = new SheetDelegate(&view, &view);
        view.setItemDelegate(sheet);
        QStyleOptionViewItem option;
        option.initFrom(&view);
        const QModelIndex top = model.index(0, 0);
        // Compared with the plain delegate for the same option, so the test checks the added 2 x 4
        // pixels and does not depend on the font.
        QCOMPARE(sheet->sizeHint(option, top), QItemDelegate().sizeHint(option, top) + QSize(2, 4));
        view.show();
        QImage shot = view.viewport()->grab().toImage();
        const QRect header = view.visualRect(top);
        // A shaded header: neither the white of the view nor the text colour.
        const QColor shade = shot.pixelColor(header.left() + 4, header.center().y());
        QVERIFY2(shade != QColor(Qt::white) && shade.value() > 120, qPrintable(shade.name()));

        CTreeGridDelegate grid;
        QCOMPARE(grid.sizeHint(option, top), QStyledItemDelegate().sizeHint(option, top) + QSize(2, 6));
        view.setItemDelegate(&grid);
        view.viewport()->update();
        shot = view.viewport()->grab().toImage();
        const QRect cell = view.visualRect(top);
        // The last pixel column of the cell carries the grid line.
        QCOMPARE(shot.pixelColor(cell.right(), cell.center().y()), QColor(Qt::gray));
        // The delegate is a local declared after the view and is destroyed before it, so the view
        // has to let go of it first.
        view.setItemDelegate(nullptr);
    }

    void nameDialogUnderTheShippedSkin()
    {
        QVERIFY(m_dir.isValid());
        // The folder is shared by the tests of this class. A link that can't be made is accepted
        // when the skin is already there.
        QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + "/skin", m_dir.path() + "/skin")
                || QFile::exists(m_dir.path() + "/skin"));
        QVERIFY(!ZorvikTest::applyShippedSkin(m_dir.path(), "default").isEmpty());
        // Created after the skin is applied and shown before measuring, so the heights are those
        // of the styled layout.
        CInputDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            QVERIFY2(b->height() >= 25, qPrintable(b->text()));
        QVERIFY(field(&dialog)->height() >= 25);
    }
};

ZORVIK_TEST(tst_DecoderWidgets)

} // namespace tst_decoderwidgets_cpp
#include "tst_decoderwidgets.moc"
