// The alarm link project editor: a new project, typing numbers pane after
// pane, unbinding, saving into the program settings file and reading the
// stored project back (a damaged pane count included), device channels and
// saved views on the panes, the frameless look, and the project tile.
#include "alarmsfixture.h"
#include "alarmworld.h"
#include "queuedspy.h"
#include "shippedskin.h"
#include "testregistry.h"

#include "alarms/calarmlinkchannelsetwidget.h"
#include "alarms/calarmlinknodewidget.h"
#include "alarms/clinkprojectconfig.h"
#include "core/ini/cinifile.h"
#include "liveview/cvtoolbtnpanel.h"
#include "liveview/tour/ctourconfigwidget.h"
#include "liveview/videownd/cvideownd.h"
#include "liveview/videownd/cvideowidget.h"
#include "liveview/videownd/qsubwidget.h"
#include "shell/framelesswidget.h"

#include <QAbstractButton>
#include <QBitmap>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QValidator>
#include <cstring>

namespace tst_clinkprojectconfig_cpp {

namespace {
// Upper limit in milliseconds for waits on the simulator's answers. The QTRY macros go on as soon
// as the condition holds, so a passing run does not spend it.
constexpr int kWaitMs = 10000;

// Goes from index to window handle to widget, as the grid looks up its widgets by handle. The grid
// owns the result.
CVideoWidget *paneWidget(CLinkProjectConfig &editor, int i)
{
    return editor.videoWnd()->GetVideoWidget(editor.videoWnd()->HandleFromeIndex(i));
}

// A press on the pane's picture, as the operator activates a pane.
void clickPane(CLinkProjectConfig &editor, int i)
{
    CVideoWidget *pane = paneWidget(editor, i);
    QVERIFY(pane);
    QTest::mouseClick(pane->GetSubWidget(), Qt::LeftButton);
}

// The split buttons carry their pane count as id, so mode 9 finds the button for nine panes. A
// count without a button gives null and fails here.
void clickSplit(CLinkProjectConfig &editor, int mode)
{
    QAbstractButton *b = editor.toolPanel()->splitButtons()->button(mode);
    QVERIFY(b);
    b->click();
}

// Types a number into the side panel's field and presses Return.
void typeNumber(CLinkProjectConfig &editor, const QString &number)
{
    // Sends key events instead of calling setText(), so that the field's validator filters each
    // character and Return triggers the binding. The field is cleared first because it already
    // shows the number of a bound pane.
    QLineEdit *field = editor.channelSetWidget()->form()->lineEdit;
    field->clear();
    QTest::keyClicks(field, number);
    QTest::keyClick(field, Qt::Key_Return);
}

// The panel counts panes from 1 and the grid from 0: the text "3" belongs to pane index 2.
QString panelPane(CLinkProjectConfig &editor)
{
    return editor.channelSetWidget()->form()->VideoNumText->text();
}

// The number shown for the active pane; empty when that pane is not bound.
QString panelNumber(CLinkProjectConfig &editor)
{
    return editor.channelSetWidget()->form()->lineEdit->text();
}

// Finds the pane's stop button by its English tooltip, so a changed or translated text gives null.
// The callers check for that.
QToolButton *stopButton(CLinkProjectConfig &editor, int i)
{
    for (QToolButton *b : paneWidget(editor, i)->findChildren<QToolButton *>())
        if (b->toolTip() == QLatin1String("Close"))
            return b;
    return nullptr;
}

// Mixes two colours linearly: t = 0 gives a, t = 1 gives b, and a red going from 0 to 255 is about
// 51 at t = 0.2. Working in fractions puts off the rounding to the very end.
QColor blend(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Allows a difference of 3 out of 255 in each channel, as the painted gradient may round
// differently from blend(). Alpha is not compared.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}
} // namespace

// Each test gets a fresh simulated world and builds its own editor. A number typed in the side
// panel binds the active pane and moves the activity on to the next one. Saving joins the panes of
// the current split with dashes into one string, with an empty piece for an unbound pane, and
// stores it beside the pane count and the name.
class tst_CLinkProjectConfig : public QObject
{
    Q_OBJECT
    AlarmsTest::Fixture m_fixture;

    // Writes a project past the editor. The count is passed as text, which makes damaged values
    // such as "x" or "-3" possible. sync() puts it into the file before an editor reads it through
    // an object of its own.
    void writeStored(const QString &set, const QString &name, const QString &wndNum)
    {
        CIniFile ini(m_fixture.programIni());
        ini.setValue(CLinkProjectConfig::alarmSetKey(), set);
        ini.setValue(CLinkProjectConfig::alarmNameKey(), name);
        ini.setValue(CLinkProjectConfig::alarmWndNumKey(), wndNum);
        ini.sync();
    }

private slots:
    void init()
    {
        QVERIFY(m_fixture.setUp(ZorvikTest::SimWorld::TestCatalogue));
        CStyleManager::loadStyles();
    }
    void cleanup() { m_fixture.tearDown(); }

    void newProject()
    {
        CLinkProjectConfig editor(nullptr);
        QCOMPARE(editor.objectName(), QString("BoxDialog_CLinkProjectConfig"));
        QCOMPARE(editor.windowTitle(), QString("Alarm Link Config"));
        QVERIFY(editor.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(editor.minimumSize(), QSize(800, 480));
        QCOMPARE(editor.maximumSize(), QSize(800, 480));
        QCOMPARE(editor.wndNum(), 4);
        // The project record and the grid start with the same count; both are checked because
        // either could change without the other.
        QCOMPARE(editor.project().alarmWndNum, 4);
        QCOMPARE(editor.project().id, 0);
        // Four panes at 5 each make 20. The field is hidden, as is the name, but both are still
        // filled.
        QCOMPARE(editor.stayTimeEdit()->text(), QString("20"));
        QVERIFY(editor.nameEdit()->isHidden());
        QVERIFY(editor.stayTimeEdit()->isHidden());
        QCOMPARE(editor.nameEdit()->maxLength(), 32);
        // The split buttons only, without 25.
        QCOMPARE(editor.toolPanel()->splitButtons()->buttons().size(), 8);
        QVERIFY(!editor.toolPanel()->splitButtons()->button(25));
        QVERIFY(!editor.toolPanel()->functionButtons());
        CAlarmLinkChannelSetWidget *panel = editor.channelSetWidget();
        QCOMPARE(panel->objectName(), QString("DeviceTreeWidget"));
        QVERIFY(!panel->form()->VideoNumSet->isEnabled());
        QCOMPARE(panelPane(editor), QString("1"));
        QCOMPARE(panel->paneIndex(), 0);

        // Index -1 prepares a new project. Until then the id is 0; now it becomes 1 and a name is
        // made up from it.
        editor.initProject(-1);
        QCOMPARE(editor.projectIndex(), -1);
        QCOMPARE(editor.nameEdit()->text(), QString("Project 1"));
        QCOMPARE(editor.project().alarmName, QString("Project 1"));
        QCOMPARE(editor.project().id, 1);
        QCOMPARE(editor.videoWnd()->GetWndCount(0), 4);
        // Runs over all kPanes panes, not just the four on show, because hidden panes keep a
        // binding of their own.
        for (int i = 0; i < CLinkProjectConfig::kPanes; ++i)
            QCOMPARE(editor.paneText(i), QString("Unbinding Channel"));
    }

    void typeBindSaveAndReadBack()
    {
        CLinkProjectConfig editor(nullptr);
        editor.initProject(-1);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // No pane was clicked, so the number goes to pane 0, the active one of a new editor.
        typeNumber(editor, "3");
        QCOMPARE(editor.paneText(0), QString("WndNum:1 - VideoNum:3"));
        // The panel moved on to pane 2 and shows its (empty) number.
        QCOMPARE(editor.videoWnd()->currentIndex(), 1);
        QCOMPARE(panelPane(editor), QString("2"));
        QCOMPARE(panelNumber(editor), QString());
        clickPane(editor, 2);
        QCOMPARE(panelPane(editor), QString("3"));
        typeNumber(editor, "7");
        QCOMPARE(editor.paneText(2), QString("WndNum:3 - VideoNum:7"));
        QCOMPARE(editor.videoWnd()->currentIndex(), 3);
        // Clicking a bound pane shows its number.
        clickPane(editor, 0);
        QCOMPARE(panelNumber(editor), QString("3"));

        // Must be connected before the click, since saving emits the signal and hides the editor
        // at once.
        QSignalSpy edited(&editor, &CLinkProjectConfig::projectEdited);
        QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
        QVERIFY(TestSeam::recordedNotices().isEmpty());
        QVERIFY(!editor.isVisible());
        QCOMPARE(edited.count(), 1);
        const auto info = qvariant_cast<AlarmLinkSetInfo>(edited.first().first());
        QCOMPARE(info.id, 1);
        // Four pieces joined by three dashes: "3", empty, "7", empty. The dashes for empty panes
        // keep the 7 in third place when the string is read back.
        QCOMPARE(info.alarmSet, QString("3--7-"));
        QCOMPARE(info.alarmName, QString("Project 1"));
        QCOMPARE(info.alarmWndNum, 4);
        const auto keys = m_fixture.programKeys();
        QCOMPARE(keys.value("AlarmGlobal/AlarmSet"), QString("3--7-"));
        QCOMPARE(keys.value("AlarmGlobal/AlarmWndNum"), QString("4"));
        QCOMPARE(keys.value("AlarmGlobal/AlarmName"), QString("Project 1"));

        // Another editor prepares the stored project from the file.
        CLinkProjectConfig again(nullptr);
        // Preparing a new project first shows that the stored one replaces what the editor already
        // holds, its name and its texts included.
        again.initProject(-1);
        again.initProject(0);
        QCOMPARE(again.projectIndex(), 0);
        QCOMPARE(again.videoNum(0), QString("3"));
        QCOMPARE(again.videoNum(1), QString());
        QCOMPARE(again.videoNum(2), QString("7"));
        QCOMPARE(again.paneText(0), QString("WndNum:1 - VideoNum:3"));
        QCOMPARE(again.paneText(1), QString("Unbinding Channel"));
        QCOMPARE(again.paneText(2), QString("WndNum:3 - VideoNum:7"));
        QCOMPARE(again.nameEdit()->text(), QString("Project 1"));
        QCOMPARE(again.wndNum(), 4);
        QCOMPARE(again.project().alarmSet, QString("3--7-"));
        // The panel shows the active pane's number as read.
        QCOMPARE(panelNumber(again), QString("3"));
    }

    void splitDecidesThePieces_data()
    {
        // The stay time is 5 for each pane, so 9 panes give 45 and 64 give 320. The set has one
        // dash less than panes: one pane gives plain "5", and 64 panes give "5" with 63 dashes.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("stay");
        QTest::addColumn<QString>("set");
        QTest::newRow("1") << 1 << "5" << "5";
        QTest::newRow("9") << 9 << "45" << "5--------";
        QTest::newRow("64") << 64 << "320" << QString("5") + QString(63, QLatin1Char('-'));
    }
    void splitDecidesThePieces()
    {
        QFETCH(int, mode);
        QFETCH(QString, stay);
        QFETCH(QString, set);
        CLinkProjectConfig editor(nullptr);
        editor.initProject(-1);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        clickSplit(editor, mode);
        QCOMPARE(editor.wndNum(), mode);
        QCOMPARE(editor.videoWnd()->GetWndCount(0), mode);
        QCOMPARE(editor.stayTimeEdit()->text(), stay);
        clickPane(editor, 0);
        typeNumber(editor, "5");
        QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
        const auto keys = m_fixture.programKeys();
        QCOMPARE(keys.value("AlarmGlobal/AlarmSet"), set);
        // split() keeps empty pieces, so the number of pieces equals the number of panes even when
        // only the first is bound: eight dashes make nine pieces.
        QCOMPARE(keys.value("AlarmGlobal/AlarmSet").split('-').size(), mode);
        QCOMPARE(keys.value("AlarmGlobal/AlarmWndNum"), QString::number(mode));
    }

    // A smaller split that hides the active pane moves it to the first
    // pane: a number typed next binds a shown pane.
    void splitChangeKeepsTheActivePaneShown()
    {
        CLinkProjectConfig editor(nullptr);
        editor.initProject(-1);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        clickSplit(editor, 9);
        // Index 7 exists on screen in the split of nine but not in the split of four chosen next.
        clickPane(editor, 7);
        QCOMPARE(panelPane(editor), QString("8"));
        clickSplit(editor, 4);
        QCOMPARE(editor.videoWnd()->currentIndex(), 0);
        QCOMPARE(panelPane(editor), QString("1"));
        typeNumber(editor, "6");
        // The number must land on the pane the operator sees. Had the activity stayed on index 7,
        // the binding would sit on a hidden pane and be left out when four panes are saved.
        QCOMPARE(editor.videoNum(0), QString("6"));
        QCOMPARE(editor.videoNum(7), QString());
        // A larger split leaves the active pane where it is.
        clickPane(editor, 2);
        clickSplit(editor, 9);
        QCOMPARE(editor.videoWnd()->currentIndex(), 2);
    }

    void boundPaneRefusesAnotherNumber()
    {
        CLinkProjectConfig editor(nullptr);
        editor.initProject(-1);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        clickPane(editor, 1);
        // Binding pane 1 moves the activity on to pane 2, so the pane has to be clicked again
        // before a second number can be tried on it.
        typeNumber(editor, "12");
        QCOMPARE(editor.paneText(1), QString("WndNum:2 - VideoNum:12"));
        QCOMPARE(editor.videoWnd()->currentIndex(), 2);
        QCOMPARE(panelPane(editor), QString("3"));

        clickPane(editor, 1);
        typeNumber(editor, "13");
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Channel has been binded!"});
        // A refused number changes neither the binding nor the active pane. An accepted one moves
        // on, so the unchanged index is part of the check.
        QCOMPARE(editor.videoNum(1), QString("12"));
        QCOMPARE(editor.paneText(1), QString("WndNum:2 - VideoNum:12"));
        QCOMPARE(editor.videoWnd()->currentIndex(), 1);

        // An empty number is refused without a word and stays on the pane.
        clickPane(editor, 3);
        // Clears the field and presses Return with nothing in it.
        typeNumber(editor, "");
        QCOMPARE(editor.videoWnd()->currentIndex(), 3);
        QCOMPARE(TestSeam::recordedNotices().size(), 1);

        // Buttons other than stop leave the binding alone.
        emit editor.videoWnd()->wndBtnClicked(editor.videoWnd()->HandleFromeIndex(1), Btn_Capture_EX);
        QCOMPARE(editor.videoNum(1), QString("12"));

        // The pane's stop button unbinds it; then it takes a number again.
        clickPane(editor, 1);
        // The pane was clicked first and stays active after the unbinding, so the number typed
        // below goes to this pane again.
        QToolButton *stop = stopButton(editor, 1);
        QVERIFY(stop);
        QTest::mouseClick(stop, Qt::LeftButton);
        QCOMPARE(editor.paneText(1), QString("Unbinding Channel"));
        QCOMPARE(editor.videoNum(1), QString());
        typeNumber(editor, "13");
        QCOMPARE(editor.paneText(1), QString("WndNum:2 - VideoNum:13"));
        // Still the one notice from the refused 13 above; this time the same number was accepted
        // because the pane was free.
        QCOMPARE(TestSeam::recordedNotices().size(), 1);
    }

    void saveNeedsABoundPaneInTheSplit_data()
    {
        QTest::addColumn<bool>("bindBeyond");
        QTest::newRow("nothing bound") << false;
        QTest::newRow("only a pane beyond the split") << true;
    }
    void saveNeedsABoundPaneInTheSplit()
    {
        QFETCH(bool, bindBeyond);
        // Stores an older project first. Without it, a refused save that wrote to the file all the
        // same could not be told apart.
        writeStored("1-2", "Old", "2");
        CLinkProjectConfig editor(nullptr);
        editor.initProject(-1);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // Binds pane index 6 while nine panes are shown, then goes back to four. The binding is
        // still there, but a save looks at indexes 0 to 3 only and finds nothing.
        if (bindBeyond) {
            clickSplit(editor, 9);
            clickPane(editor, 6);
            typeNumber(editor, "8");
            QCOMPARE(editor.videoNum(6), QString("8"));
            clickSplit(editor, 4);
        }
        QSignalSpy edited(&editor, &CLinkProjectConfig::projectEdited);
        QTest::mouseClick(editor.saveButton(), Qt::LeftButton);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Bind at least one camera !"});
        QCOMPARE(edited.count(), 0);
        QVERIFY(editor.isVisible());
        // The stored project is untouched.
        const auto keys = m_fixture.programKeys();
        QCOMPARE(keys.value("AlarmGlobal/AlarmSet"), QString("1-2"));
        QCOMPARE(keys.value("AlarmGlobal/AlarmWndNum"), QString("2"));
    }

    void panelTakesDigitsOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Keys are filtered one at a time, so a bad character is dropped and the rest stays: "3 4"
        // arrives as "34", and "-5" loses its minus.
        QTest::newRow("12a") << "12a" << "12";
        QTest::newRow("minus") << "-5" << "5";
        QTest::newRow("space") << "3 4" << "34";
        QTest::newRow("letters only") << "ab" << "";
    }
    void panelTakesDigitsOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        CLinkProjectConfig editor(nullptr);
        editor.initProject(-1);
        QLineEdit *field = editor.channelSetWidget()->form()->lineEdit;
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), shown);
        // validate() takes its arguments by reference, so it gets a copy of the text. The whole
        // text must come out as Invalid and not as Intermediate, since QLineEdit lets intermediate
        // text in, for example on pasting.
        QString whole = typed;
        int pos = 0;
        QCOMPARE(field->validator()->validate(whole, pos), QValidator::Invalid);
    }

    // A count the grid cannot show opens the default split of four panes.
    void storedPaneCountIsChecked_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("panes");
        // Rows on both sides of the limits: 64 is the largest count taken, 65 and 100 lie above
        // it, 0 and -3 below the smallest, and "x" and the empty text are no numbers at all.
        QTest::newRow("100") << "100" << 4;
        QTest::newRow("65") << "65" << 4;
        QTest::newRow("0") << "0" << 4;
        QTest::newRow("-3") << "-3" << 4;
        QTest::newRow("x") << "x" << 4;
        QTest::newRow("empty") << "" << 4;
        QTest::newRow("9") << "9" << 9;
        QTest::newRow("64") << "64" << 64;
    }
    void storedPaneCountIsChecked()
    {
        QFETCH(QString, stored);
        QFETCH(int, panes);
        // Nine pieces are stored whatever the count says, so the rows that fall back to four have
        // more pieces than panes on show.
        writeStored("1-2-3-4-5-6-7-8-9", "Hall", stored);
        CLinkProjectConfig editor(nullptr);
        editor.initProject(0);
        QCOMPARE(editor.wndNum(), panes);
        QCOMPARE(editor.project().alarmWndNum, panes);
        QCOMPARE(editor.videoWnd()->GetWndCount(0), panes);
        // Pane 9 is filled even in a split of four, because the pieces are read past the split.
        // Pane 10 has no piece and stays unbound.
        QCOMPARE(editor.paneText(8), QString("WndNum:9 - VideoNum:9"));
        QCOMPARE(editor.paneText(9), QString("Unbinding Channel"));
        // Saving writes the corrected count and a set of matching length. A stored count of 100
        // becomes 4 with four pieces; a count of 64 keeps the nine numbers and is filled up with
        // empty pieces.
        editor.onSave();
        const QString set = m_fixture.programKeys().value("AlarmGlobal/AlarmSet");
        QCOMPARE(set.split('-').size(), panes);
        QCOMPARE(m_fixture.programKeys().value("AlarmGlobal/AlarmWndNum"), QString::number(panes));
    }

    void storedSetLongerThanTheSplit()
    {
        // 70 pieces: those past the 64 panes are dropped.
        QStringList pieces;
        for (int i = 1; i <= 70; ++i)
            pieces << QString::number(i);
        writeStored(pieces.join('-'), "Hall", "4");
        CLinkProjectConfig editor(nullptr);
        editor.initProject(-1);
        editor.initProject(0);
        // Index 5 lies outside the split of four and still takes the sixth piece. Index 63 is the
        // last pane and takes the sixty-fourth.
        QCOMPARE(editor.videoNum(5), QString("6"));
        QCOMPARE(editor.paneText(5), QString("WndNum:6 - VideoNum:6"));
        QCOMPARE(editor.videoNum(63), QString("64"));
        editor.onSave();
        // 64 panes hold a number, but only the four of the split are written.
        QCOMPARE(m_fixture.programKeys().value("AlarmGlobal/AlarmSet"), QString("1-2-3-4"));

        // Short sets empty the panes of the split they do not reach; panes
        // past the split keep what they had.
        writeStored("5", "Hall", "4");
        // Reads into the same editor on purpose: what pane index 5 still shows afterwards can only
        // come from the first reading.
        editor.initProject(0);
        QCOMPARE(editor.videoNum(0), QString("5"));
        QCOMPARE(editor.videoNum(3), QString());
        QCOMPARE(editor.paneText(3), QString("Unbinding Channel"));
        QCOMPARE(editor.videoNum(5), QString("6"));
    }

    void channelsAndViewsShowWithoutBinding()
    {
        const long nvr = AlarmTest::addDevice("10.0.0.10", "Test NVR", "secret");
        const long camera = AlarmTest::addDevice("10.0.0.20", "Test IPC");
        QVERIFY(nvr > 0 && camera > 0);
        CLinkProjectConfig editor(nullptr);
        editor.initProject(-1);
        // Channel index 1 is shown as 2 because the text counts from 1. The camera added as "Test
        // IPC" gets no channel part in its text. Stream 0 reads as main and 1 as sub.
        editor.onBindChannel(nvr, 1, 0, 0);
        QCOMPARE(editor.paneText(0), QString("Test NVR - 2 - Main Stream"));
        QCOMPARE(editor.videoWnd()->currentIndex(), 1);
        editor.onBindChannel(camera, 0, 1, 0);
        QCOMPARE(editor.paneText(1), QString("Test IPC - Sub Stream"));
        // A device the library does not know is refused silently.
        editor.onBindChannel(camera + 100, 0, 0, 0);
        QCOMPARE(editor.paneText(2), QString("Unbinding Channel"));
        // A refused channel must not move the activity on either; the number typed further down
        // relies on index 2 being active.
        QCOMPARE(editor.videoWnd()->currentIndex(), 2);
        QVERIFY(TestSeam::recordedNotices().isEmpty());
        // Showing a device channel changes the pane's text but not its number, so the videoNum()
        // values stay empty.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(editor.videoNum(i), QString());
        editor.onUnBindWindow(0);
        QCOMPARE(editor.paneText(0), QString("Unbinding Channel"));

        // A saved view of nine panes, two of them playing.
        m_fixture.world().addPanes(0, 9);
        QueuedSpy shown(CGlobalLogic::Instance(), &CGlobalLogic::showVideoRsp);
        CGlobalLogic::Instance()->startRealPlay(nvr, 0, 0, 0);
        // Plays channel index 3 on pane index 2, which is why the view's third pane later reads
        // "Test NVR - 4".
        CGlobalLogic::Instance()->startRealPlay(nvr, 3, 2, 0);
        // The view is made from what the panes are playing, so both answers have to be in before
        // it is created.
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 2, kWaitMs);
        const int view = CGlobalLogic::Instance()->createViewProject("Nine", 0, 9);
        QVERIFY(view > 0);
        tagKestrin_ViewProjectInfo record;
        // A zeroed record has no channel set on any pane and must be reported as empty. The same
        // record, filled from the library, then has two.
        std::memset(&record, 0, sizeof record);
        QVERIFY(!editor.isHasSetChannel(&record));
        QVERIFY(CGlobalLogic::Instance()->getViewProjectInfo(view, &record) > 0);
        QVERIFY(editor.isHasSetChannel(&record));

        // The refused channel left index 2 active, so this number binds the third pane, one that
        // the view is about to fill as well.
        typeNumber(editor, "4"); // pane 3
        editor.onBindView(view);
        QCOMPARE(editor.videoWnd()->GetWndCount(0), 9);
        QCOMPARE(editor.paneText(0), QString("Test NVR - 1 - Main Stream"));
        QCOMPARE(editor.paneText(1), QString("Unbinding Channel"));
        // The 4 here is channel index 3 counted from 1, not the number just typed. The view
        // replaces the pane's text while the binding, checked below, survives.
        QCOMPARE(editor.paneText(2), QString("Test NVR - 4 - Main Stream"));
        QCOMPARE(editor.paneText(3), QString("Unbinding Channel"));
        QCOMPARE(editor.videoNum(2), QString("4"));
        // The view spreads the grid to nine panes, but the project's own count stays at four.
        QCOMPARE(editor.wndNum(), 4);
        // A view that is not there changes nothing.
        editor.onBindView(view + 50);
        QCOMPARE(editor.paneText(0), QString("Test NVR - 1 - Main Stream"));
    }

    void frameless()
    {
        CLinkProjectConfig editor(nullptr);
        editor.initProject(-1);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(editor.size(), QSize(800, 480));
        // Rounded corners.
        const QRegion mask = editor.mask();
        // The first and the last pixel of 800 by 480 are cut away by the rounding, while the
        // centre belongs to the window.
        QVERIFY(!mask.contains(QPoint(0, 0)));
        QVERIFY(!mask.contains(QPoint(799, 479)));
        QVERIFY(mask.contains(QPoint(400, 240)));
        // The band: the gradient from colour 29 to 30, the title over it.
        const QImage shot = editor.grab().toImage();
        // Row 10 of a band 65 high lies 10/65, about 15 percent, of the way from the first colour
        // to the second. The column is one where the title does not cover the gradient.
        const int y = 10;
        const QColor expected =
            blend(CStyleManager::color(29), CStyleManager::color(30), qreal(y) / 65.0);
        QVERIFY2(near(shot.pixelColor(60, y), expected), qPrintable(shot.pixelColor(60, y).name()));
        // The band's empty spots drag the dialog; the panes do not.
        QVERIFY(BoxDialog::isCaptionSpot(&editor, QPoint(60, y)));
        // isCaptionSpot() takes a point in the dialog's coordinates, so a point inside the pane
        // has to be mapped first.
        const QPoint onPane = paneWidget(editor, 0)->mapTo(&editor, QPoint(10, 10));
        QVERIFY(!BoxDialog::isCaptionSpot(&editor, onPane));
        // Cancel drops the input.
        typeNumber(editor, "3");
        // The number just typed would be enough for a valid save, so the silence after Cancel is
        // not due to an empty project.
        QSignalSpy edited(&editor, &CLinkProjectConfig::projectEdited);
        QTest::mouseClick(editor.cancelButton(), Qt::LeftButton);
        QVERIFY(!editor.isVisible());
        QCOMPARE(edited.count(), 0);
        // Asks for the key and not for its value: an empty set written by Cancel would otherwise
        // pass for none.
        QVERIFY(!m_fixture.programKeys().contains("AlarmGlobal/AlarmSet"));
    }

    void tileClicks_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("releaseInside");
        QTest::addColumn<int>("edits");
        // An edit needs the left button pressed and released over the picture. The other two rows
        // each break one of these conditions.
        QTest::newRow("left click") << int(Qt::LeftButton) << true << 1;
        QTest::newRow("right click") << int(Qt::RightButton) << true << 0;
        QTest::newRow("left, released outside") << int(Qt::LeftButton) << false << 0;
    }
    void tileClicks()
    {
        QFETCH(int, button);
        QFETCH(bool, releaseInside);
        QFETCH(int, edits);
        CAlarmLinkNodeWidget tile(nullptr);
        QCOMPARE(tile.index(), -1);
        QCOMPARE(tile.label()->text(), QString("Project 1"));
        QCOMPARE(tile.closeButton()->objectName(), QString("TabCloseButton"));
        // The name and the count differ from what a new tile shows, so the checks below can tell
        // which of them init() takes over.
        AlarmLinkSetInfo info;
        info.alarmName = "Hall";
        info.alarmWndNum = 9;
        tile.init(3, &info);
        QCOMPARE(tile.index(), 3);
        // The label takes a fixed text and not the project's name "Hall"; the pane count does
        // reach the picture.
        QCOMPARE(tile.label()->text(), QString("Alarm Link Project"));
        QCOMPARE(tile.nodeWnd()->windowMode(), 9);
        tile.resize(150, 115);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));

        QSignalSpy edit(&tile, &CAlarmLinkNodeWidget::edit);
        QSignalSpy remove(&tile, &CAlarmLinkNodeWidget::remove);
        CTourNodeWnd *picture = tile.nodeWnd();
        const QPoint inside = picture->rect().center();
        // Five pixels past the lower right corner. The release is still sent to the picture, as Qt
        // does while a button is held, so the picture itself must check the position.
        const QPoint outside(picture->width() + 5, picture->height() + 5);
        QTest::mousePress(picture, Qt::MouseButton(button), {}, inside);
        QTest::mouseRelease(picture, Qt::MouseButton(button), {}, releaseInside ? inside : outside);
        QCOMPARE(edit.count(), edits);
        // first() may not be called on an empty list, so the index is read only in the row that
        // expects a signal.
        if (edits)
            QCOMPARE(edit.first().first().toInt(), 3);
        QCOMPARE(remove.count(), 0);
        // The close button reports the same index through remove, on its own and without a click
        // on the picture.
        QTest::mouseClick(tile.closeButton(), Qt::LeftButton);
        QCOMPARE(remove.count(), 1);
        QCOMPARE(remove.first().first().toInt(), 3);
    }

    void shippedLook_data() { ZorvikTest::addThemeRows(); }
    void shippedLook()
    {
        QFETCH(QString, theme);
        // The skin is linked into the test's own folder before it is applied from there; each
        // theme row starts with a new folder.
        QVERIFY(ZorvikTest::linkBuiltSkin(m_fixture.world().path()));
        QVERIFY(!ZorvikTest::applyShippedSkin(m_fixture.world().path(), theme).isEmpty());
        // Loads one real picture first. If the skin's files cannot be found, the test stops here
        // with the path and not later with a puzzling size or icon.
        const QString icon = CStyleManager::styleDir() + QStringLiteral("/icons/zorvik.png");
        QVERIFY2(!QImage(icon).isNull(), qPrintable(icon));
        {
            // The inner block destroys the editor before dropShippedSkin() runs, so no widget is
            // left using the skin when it is taken away.
            CLinkProjectConfig editor(nullptr);
            editor.initProject(-1);
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            QCOMPARE(editor.size(), QSize(800, 480));
            QCOMPARE(editor.saveButton()->size(), QSize(75, 35));
            QCOMPARE(editor.cancelButton()->size(), QSize(75, 35));
            QCOMPARE(editor.channelSetWidget()->width(), 250);
            // The shipped style may add padding, so height and width are checked against limits
            // here, while the sizes above are fixed.
            QVERIFY(editor.toolPanel()->height() <= 50);
            QVERIFY(editor.channelSetWidget()->form()->lineEdit->width() >= 30);
            QVERIFY(editor.channelSetWidget()->form()->lineEdit->isVisible());
            // The grid keeps room for its panes.
            QVERIFY(editor.videoWnd()->width() > 300 && editor.videoWnd()->height() > 200);
            QVERIFY(!editor.grab().toImage().isNull());
            typeNumber(editor, "3");
            QCOMPARE(editor.paneText(0), QString("WndNum:1 - VideoNum:3"));
            // The active pane's stop button has its picture.
            QToolButton *stop = stopButton(editor, editor.videoWnd()->currentIndex());
            // The number typed above moved the activity on to index 1, so this is the button of a
            // pane that is not bound itself.
            QVERIFY(stop && stop->isVisible());
            QVERIFY(!stop->icon().isNull());
        }
        ZorvikTest::dropShippedSkin();
    }
};

ZORVIK_TEST(tst_CLinkProjectConfig)

} // namespace tst_clinkprojectconfig_cpp
#include "tst_clinkprojectconfig.moc"
