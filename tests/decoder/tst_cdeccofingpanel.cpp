/*
 * Drives the page on which decoders are arranged into schemes, through its buttons, the wall's
 * menu and the scheme file on disk, with a simulated device library behind it. One decoder is
 * logged in for the whole class, while init() removes the scheme file so that each test begins
 * without schemes. Dialogs and questions come up while a click is still being handled, so their
 * answers are set up before it. Building a second page shows what reached the file, as opposed to
 * what the first held in memory.
 */
#include "decoderworld.h"
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "decoder/cdeccofingpanel.h"
#include "decoder/cdecoderdisplaybox.h"
#include "decoder/cdecoderitem.h"
#include "decoder/cinputdialog.h"
#include "decoder/cxmldecoderpreprogrammanager.h"
#include "decoder/qtvwallscene.h"
#include "liveview/videownd/cvideownd.h"
#include "shell/maintabbar.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace tst_cdeccofingpanel_cpp {

using namespace ZorvikTest;

namespace {

// Runs `act` on the scheme-name dialog once it is open, then accepts it.
void answerNameDialog(const std::function<void(CInputDialog *)> &act)
{
    // The timer cannot fire before an event loop runs, and that is the loop of the dialog opened
    // by the next click. Call this before the click, once for each dialog. With no dialog open it
    // does nothing.
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<CInputDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        act(dialog);
        // `act` may have closed the dialog itself; accepting it then would override that result.
        if (dialog->isVisible())
            dialog->accept();
    });
}

QStringList shownButtons(CDecCofingPanel *page)
{
    QStringList out;
    // isVisibleTo() tells whether a button would show if the page did, which matters because most
    // tests here never show the page. The fixed order of the list is the order the expected texts
    // use.
    for (QPushButton *b : {page->newButton(), page->modifyButton(), page->deleteButton(), page->saveButton()})
        if (b->isVisibleTo(page))
            out << b->text();
    return out;
}

QString fileText(const QString &path)
{
    // Latin-1 turns each byte into one character, so odd bytes cannot spoil the search. A file
    // that does not open gives an empty text.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace

class tst_CDecCofingPanel : public QObject
{
    Q_OBJECT
    SimWorld m_world;
    // Set once in initTestCase() and shared by the tests; a valid id is above 0.
    long m_decoder = 0;

    QString schemeFile() const { return CMainIni::userDir(QStringLiteral("admin")) + QLatin1String("/DecoderXml.xml"); }

    // A new page over a fresh file; "New" answered with the proposal.
    std::unique_ptr<CDecCofingPanel> pageWithNewScheme(QString *proposal = nullptr)
    {
        auto page = std::make_unique<CDecCofingPanel>();
        // Runs inside the click below, before the dialog is accepted, so the proposal is read as
        // first offered and the pointer is still valid.
        answerNameDialog([proposal](CInputDialog *d) {
            if (proposal)
                *proposal = d->findChild<QLineEdit *>(QStringLiteral("leText"))->text();
        });
        QTest::mouseClick(page->newButton(), Qt::LeftButton);
        return page;
    }

    void placeDecoder(CDecCofingPanel *page, long decoder, QPointF at)
    {
        // The record is handed to the scheme's list and not deleted here.
        auto *w = new DECODER_WND;
        w->lDeviceID = decoder;
        w->strName = QStringLiteral("Decoder");
        // QRect counts its last pixel as inside, so at x 10 the right edge is 10 + 100 - 1 = 109.
        // The sample scheme file further down has the same kind of edges.
        w->rtWnd = QRect(at.toPoint(), QSize(100, 80));
        page->currentScheme()->wnd.append(w);
        // Appending changes only the scheme's record; the wall gets its item when the scene is set
        // up again from it.
        page->wallScene()->initScene(page->currentScheme());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp());
        m_decoder = SimWorld::addDevice(0, kTestDecoder);
        QVERIFY(m_decoder > 0);
    }
    void cleanupTestCase() { m_world.tearDown(); }
    void init()
    {
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        TestSeam::clearQueues();
        TestSeam::recordNotices(true);
        QFile::remove(schemeFile());
        // failedSaveIsShown() leaves a folder under the file's name, which QFile::remove() does
        // not take away.
        QDir(schemeFile()).removeRecursively();
    }
    void cleanup()
    {
        // The runner set by wallMenus() refers to local variables of that test, so it must not
        // stay installed after the test returns.
        MainTabBar::setMenuRunner({});
        // Undoes the failing result set in displayBoxOpens(), which would otherwise reach later
        // tests through the shared simulation.
        KestrinSim_SetConfigResult(DeviceConfig_DigitalChannel, 0, 1);
        TestSeam::clearQueues();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }

    // No file: only "New", which proposes "New Scheme 1" and opens the new
    // scheme in edit mode; "save" writes it marked used.
    void firstSchemeFromNothing()
    {
        auto page = std::make_unique<CDecCofingPanel>();
        QCOMPARE(page->objectName(), QStringLiteral("MainWidget_CDecCofingPanel"));
        QCOMPARE(page->schemeFile(), schemeFile());
        QCOMPARE(shownButtons(page.get()), QStringList{"New"});
        QCOMPARE(page->wallScene()->sceneRect(), QRectF(0, 0, 2000, 1000));
        QCOMPARE(page->newButton()->objectName(), QStringLiteral("CommonToolButton"));
        // Assigning alone would destroy the old page only after the new one had been built; the
        // reset makes sure that they do not overlap.
        page.reset();

        QString proposal;
        page = pageWithNewScheme(&proposal);
        QCOMPARE(proposal, QStringLiteral("New Scheme 1"));
        QCOMPARE(shownButtons(page.get()), QStringList{"save"});
        QVERIFY(page->isEditable());
        QCOMPARE(page->schemeList()->currentText(), QStringLiteral("New Scheme 1"));
        placeDecoder(page.get(), m_decoder, {30, 40});
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QCOMPARE(shownButtons(page.get()), (QStringList{"New", "Modify", "Delete"}));
        const QString text = fileText(schemeFile());
        QVERIFY2(text.contains(QStringLiteral("name=\"New Scheme 1\" used=\"1\"")), qPrintable(text));
        // The device id written is the one placeDecoder() put into the record, so this ties the
        // file to the decoder logged in above.
        QVERIFY2(text.contains(QStringLiteral("<WND devID=\"%1\"").arg(m_decoder)), qPrintable(text));

        // The next page of the user shows the used scheme on the wall.
        page = std::make_unique<CDecCofingPanel>();
        QCOMPARE(page->schemeList()->currentText(), QStringLiteral("New Scheme 1"));
        QVERIFY(page->wallScene()->decoderItem(m_decoder));
        QCOMPARE(shownButtons(page.get()), (QStringList{"New", "Modify", "Delete"}));
        answerNameDialog([](CInputDialog *) {});
        QTest::mouseClick(page->newButton(), Qt::LeftButton);
        // "New Scheme 1" came back from the file, so the number proposed moves on to 2.
        QCOMPARE(page->schemeList()->currentText(), QStringLiteral("New Scheme 2"));

        // "Delete" takes the shown scheme out of the file.
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        // The new scheme is the one shown, so it is the one deleted, and "New Scheme 1" remains as
        // the single entry.
        QTest::mouseClick(page->deleteButton(), Qt::LeftButton);
        QVERIFY(!fileText(schemeFile()).contains(QStringLiteral("New Scheme 2")));
        QCOMPARE(page->schemeList()->count(), 1);
    }

    // A second "New" while the first is unsaved asks; "OK" writes the file.
    void unsavedSchemeAsks()
    {
        auto page = pageWithNewScheme();
        // Answer 0 picks "OK". Both answers have to be waiting before the click, which goes
        // through the question and the name dialog in one go.
        TestSeam::queueQuestionAnswers({0});
        answerNameDialog([](CInputDialog *) {});
        QTest::mouseClick(page->newButton(), Qt::LeftButton);
        QVERIFY(TestSeam::recordedNotices().contains(
            QStringLiteral("warning: [Prompt] Current Scheme has not been saved, do you want to save it or not?")));
        const QString text = fileText(schemeFile());
        // The first scheme is in the file because of the "OK", and the second is written as well,
        // without a click on "save".
        QVERIFY(text.contains(QStringLiteral("New Scheme 1")));
        QVERIFY(text.contains(QStringLiteral("New Scheme 2")));
        QVERIFY(!page->isEditable()); // the second opens in view mode
    }

    // The decoder's menu on the wall: "Preview" in view mode, "Preview" and
    // "Delete" in edit mode; "Delete" takes the decoder off the wall.
    void wallMenus()
    {
        auto page = pageWithNewScheme();
        placeDecoder(page.get(), m_decoder, {10, 10});
        // Saving leaves edit mode, so the first menu below is the one for viewing.
        page->onSavePreProgram();
        QStringList seen;
        QString pick;
        // Receives the menu in place of a popup, notes its entries and picks the one whose text
        // equals `pick`. While `pick` is empty nothing matches, and the menu is only looked at.
        MainTabBar::setMenuRunner([&](QMenu *menu, const QPoint &) -> QAction * {
            seen.clear();
            QAction *chosen = nullptr;
            for (QAction *a : menu->actions()) {
                seen << a->text();
                if (a->text() == pick)
                    chosen = a;
            }
            // No real click takes place, so the action has to be triggered here for its slots to
            // run.
            if (chosen)
                chosen->trigger();
            return chosen;
        });
        emit page->wallScene()->rightClicked(m_decoder);
        QCOMPARE(seen, QStringList{"Preview"});
        QTest::mouseClick(page->modifyButton(), Qt::LeftButton);
        emit page->wallScene()->rightClicked(m_decoder);
        QCOMPARE(seen, (QStringList{"Preview", "Delete"}));
        pick = QStringLiteral("Delete");
        emit page->wallScene()->rightClicked(m_decoder);
        // The item on the wall and the record in the scheme must both go; a record left behind
        // would be written with the next save.
        QVERIFY(!page->wallScene()->decoderItem(m_decoder));
        QVERIFY(page->currentScheme()->wnd.isEmpty());
    }

    // The box opens at the wall's corner for a decoder it can read and stays
    // hidden, with the reason, for one it cannot.
    void displayBoxOpens()
    {
        auto page = std::make_unique<CDecCofingPanel>();
        page->resize(1000, 700);
        page->show();
        page->onShowDecoderDisplay(m_decoder);
        CDecoderDisplayBox *box = page->displayBox();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        // The size follows the interface scale and is cut to whole pixels: a scale of 1.25 would
        // give 1000 by 750.
        QCOMPARE(box->size(), QSize(int(800 * CMainIni::GetGuiScale()), int(600 * CMainIni::GetGuiScale())));
        // Six windows for the test decoder's one analog and five digital channels.
        QCOMPARE(box->videoWnd()->GetWndCount(0), 6);

        page->hide();
        QVERIFY(!box->isVisible());
        // Shown again so that a hidden box in the next checks cannot be explained by a hidden
        // page.
        page->show();

        page->onShowDecoderDisplay(424242);
        QVERIFY(!box->isVisible());
        QCOMPARE(lastNotice(),
                 QStringLiteral("The device's id is not existing!Please delete this PreProgram and add the device again!"));
        // Makes reading the channel record fail for a decoder that does exist, which has to lead
        // to a different notice from the unknown id above.
        KestrinSim_SetConfigResult(DeviceConfig_DigitalChannel, 0, -1);
        page->onShowDecoderDisplay(m_decoder);
        QVERIFY(!box->isVisible());
        QCOMPARE(lastNotice(), QStringLiteral("Get digital channel config failed."));
    }

    // A write that fails says so, naming the file.
    void failedSaveIsShown()
    {
        auto page = pageWithNewScheme();
        // A folder cannot be opened for writing as a file, whatever rights the test runs with, so
        // the failure is certain.
        QVERIFY(QDir().mkpath(schemeFile())); // a folder where the file goes
        QCOMPARE(page->onSavePreProgram(), int(CXmlDecoderPreProgramManager::XmlFailed));
        QVERIFY2(lastNotice().contains(schemeFile()), qPrintable(lastNotice()));
        // The page goes back to view mode although the write failed; the notice and the returned
        // value carry the error.
        QCOMPARE(shownButtons(page.get()), (QStringList{"New", "Modify", "Delete"}));
    }

    // A scheme file the page cannot read whole is named in a notice with the
    // copy kept aside; every scheme it still holds stays on the page.
    void refusedSchemeFileIsTold_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::addColumn<QStringList>("kept");
        const QByteArray whole =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<PPRPROGRAM>\n"
            "    <PROGRAM id=\"1\" name=\"Hall\" used=\"1\">\n"
            "        <WND devID=\"7\" name=\"D1\" left=\"10\" top=\"20\" right=\"109\" bottom=\"99\" />\n"
            "    </PROGRAM>\n"
            "    <PROGRAM id=\"2\" name=\"Lobby\" used=\"0\" />\n"
            "    <GLOBAL index=\"3\" />\n</PPRPROGRAM>\n";
        // Two bytes less takes the newline and the last ">" of the closing root tag. Both schemes
        // are complete before that point, so both are kept.
        QTest::addRow("cut by 2 bytes") << whole.chopped(2) << QStringList{"Hall", "Lobby"};
        // The cut falls after id="2" and before the name, so the second scheme is incomplete and
        // only "Hall" can be kept.
        QTest::addRow("cut inside the second scheme")
            << whole.left(whole.indexOf("name=\"Lobby")) << QStringList{"Hall"};
        QTest::addRow("nested too deep")
            << "<PPRPROGRAM>" + QByteArray("<A>").repeated(5000) + QByteArray("</A>").repeated(5000) + "</PPRPROGRAM>"
            << QStringList{};
        // The length is given because the data contains a NUL, at which the constructor would
        // otherwise stop: 7 bytes up to and including it, then 7 letters.
        QTest::addRow("random bytes") << QByteArray("\x01\xff<\x80\x02>\x00garbage", 14) << QStringList{};
    }
    void refusedSchemeFileIsTold()
    {
        QFETCH(QByteArray, damage);
        QFETCH(QStringList, kept);
        const QString folder = QFileInfo(schemeFile()).absolutePath();
        // init() removes only the scheme file, so copies from earlier rows have to go here, or the
        // count of exactly one below would not hold.
        for (const QString &old : QDir(folder).entryList({"DecoderXml.xml.damaged-*"}, QDir::Files))
            QVERIFY(QFile::remove(folder + QLatin1Char('/') + old));
        QVERIFY(QDir().mkpath(folder));
        {
            // The inner block closes the file, so all the data is on disk before the page reads
            // it.
            QFile f(schemeFile());
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(damage), damage.size());
        }
        auto page = std::make_unique<CDecCofingPanel>();
        const QStringList copies = QDir(folder).entryList({"DecoderXml.xml.damaged-*"}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        QFile copy(folder + QLatin1Char('/') + copies.first());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // The copy must match the damaged file byte for byte, so nothing that could not be read is
        // lost.
        QCOMPARE(copy.readAll(), damage);
        QVERIFY2(lastNotice().contains(schemeFile()) && lastNotice().contains(copies.first()),
                 qPrintable(lastNotice()));
        QStringList shown;
        for (int i = 0; i < page->schemeList()->count(); ++i)
            shown << page->schemeList()->itemText(i);
        QCOMPARE(shown, kept);
        // What could be read is in the file again, so the next start shows it.
        TestSeam::clearQueues();
        TestSeam::recordNotices(true);
        // The first page still exists here, so what the second one reads was written while the
        // first was open and not when it closed. An empty last notice shows that the file now
        // loads without complaint.
        auto again = std::make_unique<CDecCofingPanel>();
        QCOMPARE(again->schemeList()->count(), kept.size());
        QCOMPARE(lastNotice(), QString());
    }
};

ZORVIK_TEST(tst_CDecCofingPanel)

} // namespace tst_cdeccofingpanel_cpp
#include "tst_cdeccofingpanel.moc"
