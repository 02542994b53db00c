/*
 * Drives one tool bar widget through its public slots, signals and child controls, and checks the
 * visible result: tool tips, style sheets, enabled states and the signals sent out. The suite's
 * set-up links the skin into a temporary program directory and loads the styles once; after that
 * each test or data row gets a freshly built, shown bar with the application style sheet. The
 * message box and the queued file choices live outside the bar, so they are cleared around every
 * test. The button looks are judged by the picture paths in the sheets, which must also lead to
 * loadable image files.
 */
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "core/testseam.h"
#include "playback/cplaybacktoolbtnpanel.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace tst_cplaybacktoolbtnpanel_cpp {

// The playback tool bar: speed looks, pane counts, full screen, the buttons
// each search source offers, the play button's look and opening a file.
class tst_CPlaybackToolBtnPanel : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Built in init and destroyed in cleanup, so a look or mode left by one data row can't reach
    // the next.
    std::unique_ptr<CPlaybackToolBtnPanel> m_bar;

    QAbstractButton *button(int id) const { return m_bar->controlButton(id); }

    // Every picture a style sheet or icon of the bar names must be in the skin.
    void verifyPicturesExist(const QString &sheet)
    {
        // The capture is the bare text between the brackets: "url(/s/a.png)" yields "/s/a.png".
        // Quotation marks would be captured too and make the file test fail. A QVERIFY in this
        // helper leaves only the helper; the calling test is marked as failed but runs on.
        static const QRegularExpression url(QStringLiteral("url\\(([^)]+)\\)"));
        auto it = url.globalMatch(sheet);
        // A sheet that names no picture counts as a failure, so callers with a button that should
        // have no sheet must test for that first.
        QVERIFY(it.hasNext());
        while (it.hasNext()) {
            const QString path = it.next().captured(1);
            QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
            // An existing file may still be unreadable as an image; QImage is null then.
            QVERIFY2(!QImage(path).isNull(), qPrintable(path));
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        CMainIni::setProgramDirOverride(m_dir.path());
        // The link is made before the styles load, inside the directory that has just become the
        // program directory. If it can't be made, or no style directory is found below, the set-up
        // fails and Qt Test runs none of the tests.
        QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + "/skin", m_dir.path() + "/skin"));
        CStyleManager::resetForTest();
        CStyleManager::loadStyles();
        QVERIFY(!CStyleManager::styleDir().isEmpty());
    }
    void cleanupTestCase()
    {
        // Both settings are static and outlive this object, so they have to be undone by hand.
        CStyleManager::resetForTest();
        CMainIni::setProgramDirOverride({});
    }
    void init()
    {
        m_bar = std::make_unique<CPlaybackToolBtnPanel>();
        m_bar->setStyleSheet(CStyleManager::applicationStyleSheet());
        m_bar->resize(1200, 56);
        // isVisible() is true only for a child whose window is shown; without this call the
        // visibility checks would fail whatever the bar does.
        m_bar->show();
        // The box is a shared instance that keeps its last text. The openFile rows that expect no
        // notice would otherwise see that of an earlier row.
        FancyMessageBox::Instance()->setText({});
    }
    void cleanup()
    {
        m_bar.reset();
        // A choice that was queued but not taken must not answer a file dialog of a later test.
        TestSeam::clearQueues();
    }

    void startState()
    {
        QVERIFY(m_bar->synPlayBox()->isHidden());
        QVERIFY(m_bar->selectAllBox()->isVisible());
        QVERIFY(m_bar->downloadButton()->isVisible());
        QVERIFY(!button(CPlaybackToolBtnPanel::Btn_PreFrame)->isEnabled());
        QVERIFY(button(CPlaybackToolBtnPanel::Btn_Play)->isChecked());
        // Checked goes together with the "Play" tip at the start; playButtonLook shows that the
        // two are set independently later on.
        QCOMPARE(button(CPlaybackToolBtnPanel::Btn_Play)->toolTip(), QString("Play"));
        QCOMPARE(m_bar->windowModeCombo()->currentText(), QString("Split 4"));
        // The icons of the buttons draw, normal and disabled.
        for (int id : {0, 1, 2, 4, 5, 6}) {
            const QIcon icon = button(id)->icon();
            // The id is passed as the message, since a failure inside the loop would not tell
            // which button it was.
            QVERIFY2(!icon.pixmap(QSize(48, 48), QIcon::Normal).isNull(), qPrintable(QString::number(id)));
            QVERIFY(!icon.pixmap(QSize(48, 48), QIcon::Disabled).isNull());
        }
        verifyPicturesExist(button(CPlaybackToolBtnPanel::Btn_Play)->styleSheet());
        // grab() renders the bar and its children, so their painting runs once with the real skin.
        QVERIFY(!m_bar->grab().isNull());
    }

    void speedLooks_data()
    {
        // A list, fed in order, so that a row can show what a later speed does to the look an
        // earlier one left behind.
        QTest::addColumn<QList<int>>("speeds");
        QTest::addColumn<QString>("slowTip");
        QTest::addColumn<QString>("slowPicture");
        QTest::addColumn<QString>("fastTip");
        QTest::addColumn<QString>("fastPicture");
        // Speeds are relative to 1024: 512 is 1/2, 256 is 1/4, 128 is 1/8, and 2048 is X2. An
        // empty picture means that the button has no sheet of its own.
        QTest::newRow("512") << QList<int>{512} << "Slow X1/2" << "Slow_1_2X_Normal.png" << "Fast" << QString();
        // Back at 1024 both tips are plain, and both buttons get a sheet with the normal picture
        // instead of returning to no sheet.
        QTest::newRow("512 then 1024") << QList<int>{512, 1024} << "Slow" << "SlowNormal.png" << "Fast"
                                       << "FastNormal.png";
        QTest::newRow("128") << QList<int>{128} << "Slow X1/8" << "Slow_1_8X_Normal.png" << "Fast" << QString();
        QTest::newRow("256") << QList<int>{256} << "Slow X1/4" << "Slow_1_4X_Normal.png" << "Fast" << QString();
        QTest::newRow("2048") << QList<int>{2048} << "Slow" << QString() << "Fast X2" << "Fast_2X_Normal.png";
        // 8192 is 8 x 1024 and sets the 8X picture. 3000 is none of the steps: the tip goes back
        // to "Fast" while the picture stays.
        QTest::newRow("8192 then 3000") << QList<int>{8192, 3000} << "Slow" << QString() << "Fast"
                                        << "Fast_8X_Normal.png";
    }
    void speedLooks()
    {
        QFETCH(QList<int>, speeds);
        QFETCH(QString, slowTip);
        QFETCH(QString, slowPicture);
        QFETCH(QString, fastTip);
        QFETCH(QString, fastPicture);
        for (int speed : speeds) {
            // Each speed goes to both slots, so the rows also pin down how each button treats
            // speeds that belong to the other one.
            m_bar->onSlowedSpeed(speed);
            m_bar->onFastedSpeed(speed);
        }
        QAbstractButton *slow = button(CPlaybackToolBtnPanel::Btn_Slow);
        QAbstractButton *fast = button(CPlaybackToolBtnPanel::Btn_Fast);
        QCOMPARE(slow->toolTip(), slowTip);
        QCOMPARE(fast->toolTip(), fastTip);
        const auto checkSheet = [this](QAbstractButton *b, const QString &picture) {
            if (picture.isEmpty()) {
                QVERIFY(b->styleSheet().isEmpty());
                return;
            }
            // Only the end of the path is compared, because the part before it depends on where
            // the skin lies; the next check proves that the full path leads to a picture.
            QVERIFY2(b->styleSheet().contains("/buttons/" + picture), qPrintable(b->styleSheet()));
            verifyPicturesExist(b->styleSheet());
        };
        checkSheet(slow, slowPicture);
        checkSheet(fast, fastPicture);
    }

    void fullScreenAndBack()
    {
        QSignalSpy panes(m_bar.get(), &CPlaybackToolBtnPanel::changeWindowMode);
        QSignalSpy maximise(m_bar.get(), &CPlaybackToolBtnPanel::emitMaximizeWindow);
        // Entry 2 is "Split 9": the signal carries the pane count 9, not the index 2.
        m_bar->windowModeCombo()->setCurrentIndex(2);
        QCOMPARE(panes.size(), 1);
        // takeFirst empties the spy, which lets the isEmpty check below prove that choosing full
        // screen sends no pane count.
        QCOMPARE(panes.takeFirst().at(0).toInt(), 9);
        m_bar->windowModeCombo()->setCurrentText("Full Screen");
        QCOMPARE(maximise.size(), 1);
        QVERIFY(maximise.at(0).at(0).toBool());
        QVERIFY(panes.isEmpty());
        m_bar->onFullScreenChanged(true, 9);
        QCOMPARE(m_bar->windowModeCombo()->currentText(), QString("Full Screen"));
        // The Escape key's report.
        m_bar->onSetWndModeNum();
        // Leaving full screen restores the split chosen before it and sends its count, 9, exactly
        // once.
        QCOMPARE(m_bar->windowModeCombo()->currentText(), QString("Split 9"));
        QCOMPARE(panes.size(), 1);
        QCOMPARE(panes.at(0).at(0).toInt(), 9);
    }

    void fullScreenLeftByOtherMeans_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("item");
        QTest::newRow("1") << 1 << "Split 1";
        QTest::newRow("16") << 16 << "Split 16";
        // No entry exists for 6 panes, so the combo box falls back to "Split 1".
        QTest::newRow("6") << 6 << "Split 1";
    }
    void fullScreenLeftByOtherMeans()
    {
        QFETCH(int, mode);
        QFETCH(QString, item);
        // A new bar stands at "Split 4", which no row expects; each row therefore needs a real
        // change of the entry.
        m_bar->onFullScreenChanged(false, mode);
        QCOMPARE(m_bar->windowModeCombo()->currentText(), item);
    }

    void sourcesAndModes()
    {
        // Local recordings: stepping back, no downloads, in either mode.
        m_bar->onPlaySourceChanged(0);
        QVERIFY(button(CPlaybackToolBtnPanel::Btn_PreFrame)->isEnabled());
        QVERIFY(m_bar->downloadButton()->isHidden());
        QVERIFY(m_bar->selectAllBox()->isHidden());
        m_bar->recordPanelCombo()->setCurrentIndex(1);
        QVERIFY(m_bar->synPlayBox()->isVisible());
        // Returning to the first panel type hides the in-step box, but must not bring back the
        // download controls while the source is local.
        m_bar->recordPanelCombo()->setCurrentIndex(0);
        QVERIFY(m_bar->synPlayBox()->isHidden());
        QVERIFY(m_bar->downloadButton()->isHidden());
        QVERIFY(m_bar->selectAllBox()->isHidden());

        // Device recordings played in step: no frame forward.
        m_bar->onPlaySourceChanged(1);
        QVERIFY(m_bar->downloadButton()->isVisible());
        QVERIFY(!button(CPlaybackToolBtnPanel::Btn_PreFrame)->isEnabled());
        // The in-step box belongs to the second panel type, so the type is switched before the box
        // is clicked.
        m_bar->recordPanelCombo()->setCurrentIndex(1);
        QSignalSpy sync(m_bar.get(), &CPlaybackToolBtnPanel::changeSynPlayState);
        QTest::mouseClick(m_bar->synPlayBox(), Qt::LeftButton);
        QCOMPARE(sync.size(), 1);
        QVERIFY(!button(CPlaybackToolBtnPanel::Btn_NextFrame)->isEnabled());
        QVERIFY(m_bar->downloadButton()->isHidden());
        QTest::mouseClick(m_bar->synPlayBox(), Qt::LeftButton);
        QVERIFY(button(CPlaybackToolBtnPanel::Btn_NextFrame)->isEnabled());
    }

    void playButtonLook()
    {
        QAbstractButton *play = button(CPlaybackToolBtnPanel::Btn_Play);
        QSignalSpy clicked(m_bar.get(), &CPlaybackToolBtnPanel::playOrPause);
        QTest::mouseClick(play, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
        // The button was checked already, and a plain checkable button would have toggled off; the
        // bar keeps it checked and leaves the look to the reports that follow.
        QVERIFY(play->isChecked());

        // Qt signals are public, so the test emits the bar's own signal, to which the bar itself
        // reacts.
        emit m_bar->emitChangedPausedStyle(true);
        QCOMPARE(play->toolTip(), QString("Pause"));
        QVERIFY(play->isChecked());
        QVERIFY(play->styleSheet().contains("/buttons/PauseNormal.png"));
        verifyPicturesExist(play->styleSheet());

        // The frame variant shows "Play" like the start state, but leaves the button unchecked.
        emit m_bar->emitChangedPausedStyleFrame(false);
        QCOMPARE(play->toolTip(), QString("Play"));
        QVERIFY(!play->isChecked());
        QVERIFY(play->styleSheet().startsWith("QToolButton{"));
        QVERIFY(play->styleSheet().contains("/buttons/PlayNormal.png"));

        // A click on the unchecked button checks it.
        QTest::mouseClick(play, Qt::LeftButton);
        QVERIFY(play->isChecked());

        emit m_bar->emitChangedStopedStyle(false);
        QVERIFY(!button(CPlaybackToolBtnPanel::Btn_Stop)->isEnabled());
        emit m_bar->emitChangedStopedStyle(true);
        QVERIFY(button(CPlaybackToolBtnPanel::Btn_Stop)->isEnabled());
    }

    void openFile_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("played");
        QTest::addColumn<QString>("notice");
        const QString base = QStringLiteral("/rec/");
        QTest::newRow("cancelled") << QString() << false << QString();
        // "/rec/" and ".h264" take 5 bytes each, so 107 - 5 - 5 = 97 letters make a path of
        // exactly 107 bytes, the longest accepted one. The next row has one letter more.
        QTest::newRow("107 bytes") << base + QString(107 - base.size() - 5, 'a') + ".h264" << true << QString();
        QTest::newRow("108 bytes") << base + QString(108 - base.size() - 5, 'a') + ".h264" << false
                                   << "Open file failed, the record file path was too long";
        // Two bytes a character at the library's boundary.
        QTest::newRow("54 wide characters") << base + QString(54, QChar(0x5F55)) << false
                                            << "Open file failed, the record file path was too long";
    }
    void openFile()
    {
        QFETCH(QString, choice);
        QFETCH(bool, played);
        QFETCH(QString, notice);
        // Queued before the click, because the dialog is answered while the click is being
        // handled.
        TestSeam::queueFileChoices({choice});
        QSignalSpy play(m_bar.get(), &CPlaybackToolBtnPanel::emitPlayLocalFile);
        QTest::mouseClick(button(CPlaybackToolBtnPanel::Btn_OpenFile), Qt::LeftButton);
        QCOMPARE(play.size(), played ? 1 : 0);
        if (played)
            QCOMPARE(play.at(0).at(0).toString(), choice);
        // Qt compares a null string equal to an empty one, so the cleared box matches the rows
        // without a notice.
        QCOMPARE(FancyMessageBox::Instance()->text(), notice);
    }
};

ZORVIK_TEST(tst_CPlaybackToolBtnPanel)

} // namespace tst_cplaybacktoolbtnpanel_cpp
#include "tst_cplaybacktoolbtnpanel.moc"
