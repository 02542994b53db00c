// The grid tool bar: what its split buttons, menu entries and command buttons
// report, how SetShowWndNo marks a split, and its pictures as painted.
#include "shippedskin.h"
#include "testregistry.h"
#include "core/ini/cmainini.h"

#include "liveview/videownd/bars/cmonitortoolbar.h"

#include <QActionGroup>
#include <QImage>
#include <QMenu>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace tst_cmonitortoolbar_cpp {

namespace {
// The order is relied on: the index columns of the data tables point into this list, and the
// counts 1, 4, 6, 8, 9, 16 run parallel to it, so index 4 is the nine-pane button. The 25 and 36
// splits are menu entries and are not in it.
QList<QToolButton *> splitButtons(const CMonitorToolBar &bar)
{
    const CMonitorToolBarPrivate &d = bar.parts();
    return {d.btnOneFrame, d.btnFourFrame, d.btnSixFrame, d.btnEightFrame, d.btnNineFrame, d.btnSixteenFrame};
}

// Gathers what is on across both kinds of control, buttons first and then menu entries. Comparing
// the result with a one-entry list therefore checks that the wanted split is on and also that the
// other seven are off; an empty list means no split is marked.
QStringList checkedSplits(const CMonitorToolBar &bar)
{
    QStringList on;
    // A button's count is read from the data of its default action, so a split button that can be
    // checked needs a default action. The menu entries further down are read by their text
    // instead.
    for (QToolButton *button : splitButtons(bar))
        if (button->isChecked())
            on << button->defaultAction()->data().toString();
    const CMonitorToolBarPrivate &d = bar.parts();
    for (QAction *entry : {d.actionTwoFiveFrame, d.actionThreeSixFrame})
        if (entry->isChecked())
            on << entry->text();
    return on;
}

// The average grey of a button's painted face, away from its borders.
int faceGrey(QToolButton *button)
{
    // A single pixel stands for the whole face: column 3, half-way down, which is row 12 in an
    // image 25 pixels high. It must stay clear of the border and of anything drawn on the face.
    const QImage image = button->grab().toImage();
    const QColor pixel = image.pixelColor(3, image.height() / 2);
    return qGray(pixel.rgb());
}
} // namespace

// Each test builds its own bar without a parent, so no checked state carries over to the next. The
// widgets are reached through parts(), and the tests that send mouse clicks first show the bar and
// wait for its window.
class tst_CMonitorToolBar : public QObject
{
    Q_OBJECT

private slots:
    void buildsItsButtons()
    {
        // The bar is not shown in this test, so the sizes compared below must already hold once
        // the constructor is done.
        CMonitorToolBar bar(nullptr);
        const CMonitorToolBarPrivate &d = bar.parts();
        QCOMPARE(bar.height(), 25);
        const QList<std::tuple<QToolButton *, QString, QString, QSize>> commands = {
            {d.btnStop, "Stop", ":/resources/images/stop.png", {75, 25}},
            {d.btnCapture, "Capture", ":/resources/images/snapshot.png", {80, 25}},
            {d.btnRecord, "Record", ":/resources/images/unrecord.png", {75, 25}},
            {d.btnAudio, "Audio", ":/resources/images/audio.png", {75, 25}}};
        for (const auto &[button, text, picture, size] : commands) {
            QCOMPARE(button->text(), text);
            QCOMPARE(button->size(), size);
            // The picture is loaded on its own because a non-null QIcon may still refer to a file
            // that cannot be read; a missing resource gives a null QImage.
            QVERIFY2(!QImage(picture).isNull(), qPrintable(picture));
            QVERIFY(!button->icon().isNull());
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
            QVERIFY(button->font().bold());
        }
        QVERIFY(!d.btnStop->isCheckable() && !d.btnCapture->isCheckable());
        QVERIFY(d.btnRecord->isCheckable() && d.btnAudio->isCheckable());

        // The cast gives null when the menu is some other class, so this checks the menu's type as
        // well as its presence.
        auto *voice = qobject_cast<CVoiceControl *>(d.btnVoice->menu());
        QVERIFY(voice);
        QCOMPARE(voice->size(), QSize(30, 70));
        QCOMPARE(d.btnVoice->size(), QSize(15, 25));
        QCOMPARE(d.btnVoice->popupMode(), QToolButton::InstantPopup);
        QCOMPARE(d.btmMoreFrame->popupMode(), QToolButton::InstantPopup);
        QCOMPARE(d.btmMoreFrame->text(), QString("More"));
        QCOMPARE(d.btmMoreFrame->size(), QSize(50, 25));
        // Compares pointers and order, 25 before 36. The extra parentheses keep the macro from
        // splitting its arguments at the comma inside the braces.
        QCOMPARE(d.btmMoreFrame->menu()->actions(), (QList<QAction *>{d.actionTwoFiveFrame, d.actionThreeSixFrame}));

        // One pair of pictures per split button, numbered from 1, so button5 belongs to index 4 of
        // the split row. A missing file has an empty size and fails the comparison too.
        for (int i = 1; i <= 6; ++i)
            for (const char *state : {"normal", "press"}) {
                const QString picture = QStringLiteral(":/resources/images/button%1 %2.png").arg(i).arg(state);
                QCOMPARE(QImage(picture).size(), QSize(41, 25));
            }
        QVERIFY(!QImage(":/resources/images/arrow_left.png").isNull());
        QVERIFY(d.ag->isExclusive());
        // Six split buttons and two menu entries share the one exclusive group, which is why
        // turning on either kind turns off the other.
        QCOMPARE(d.ag->actions().size(), 8);
    }

    void splitButtonsReportTheirCount_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        // Must keep the order of splitButtons(): the row "6 panes" carries index 2 and expects the
        // button there to report 6.
        const int counts[] = {1, 4, 6, 8, 9, 16};
        for (int i = 0; i < 6; ++i)
            QTest::addRow("%d panes", counts[i]) << i << counts[i];
    }
    void splitButtonsReportTheirCount()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        CMonitorToolBar bar(nullptr);
        bar.resize(700, 25);
        bar.show();
        // The click is aimed at the middle of the button, so the bar has to be on screen and laid
        // out first. A timeout returns false and fails the test here.
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QSignalSpy pages(&bar, &CMonitorToolBar::changePageNum);
        // Watches the other signal through both clicks: a split must not also go out as a command.
        QSignalSpy commands(&bar, &CMonitorToolBar::wndBtnClicked);
        QToolButton *button = splitButtons(bar).at(index);
        QCOMPARE(button->size(), QSize(41, 25));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(pages.count(), 1);
        QCOMPARE(pages.first().first().toInt(), count);
        QCOMPARE(checkedSplits(bar), QStringList{QString::number(count)});
        // A second click on the split already on reports it again and keeps it on.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(pages.count(), 2);
        QVERIFY(button->isChecked());
        QCOMPARE(commands.count(), 0);
    }

    void moreEntriesReportTheirCount()
    {
        CMonitorToolBar bar(nullptr);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QSignalSpy pages(&bar, &CMonitorToolBar::changePageNum);
        QMenu *more = bar.parts().btmMoreFrame->menu();
        QAction *entry = bar.parts().actionThreeSixFrame;
        // popup() returns at once, whereas a click on an instant-popup button does not return
        // until its menu is closed and would block the test.
        more->popup(bar.mapToGlobal(QPoint(0, bar.height())));
        QVERIFY(QTest::qWaitForWindowExposed(more));
        // actionGeometry() is in the menu's own coordinates, so its centre lands on the 36 entry.
        QTest::mouseClick(more, Qt::LeftButton, {}, more->actionGeometry(entry).center());
        // Polls while events are processed, since the menu need not be hidden as soon as the click
        // returns.
        QTRY_VERIFY(more->isHidden());
        QCOMPARE(pages.count(), 1);
        QCOMPARE(pages.first().first().toInt(), 36);
        QCOMPARE(checkedSplits(bar), QStringList{"36"});
        // A split button after a menu entry: the group turns the entry off.
        QTest::mouseClick(bar.parts().btnFourFrame, Qt::LeftButton);
        QCOMPARE(pages.last().first().toInt(), 4);
        QCOMPARE(checkedSplits(bar), QStringList{"4"});
    }

    void showWndNoMarksTheSplit_data()
    {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<int>("checkedButton"); // index in the split row, -1 none
        QTest::newRow("9") << QList<int>{9} << QStringList{"9"} << 4;
        // 25 is a menu entry: it turns the nine-pane button off through the group, yet index 4
        // stays the remembered button.
        QTest::newRow("9 then 25") << QList<int>{9, 25} << QStringList{"25"} << 4;
        // There is no split of 7, so the mark on 9 is cleared and nothing replaces it, while index
        // 4 is still remembered.
        QTest::newRow("9 then 7") << QList<int>{9, 7} << QStringList{} << 4;
        QTest::newRow("4 then 16") << QList<int>{4, 16} << QStringList{"16"} << 5;
        QTest::newRow("36 then 1") << QList<int>{36, 1} << QStringList{"1"} << 0;
        // Menu entries alone leave no remembered button, so the pointer is expected to be null.
        QTest::newRow("25 then 36") << QList<int>{25, 36} << QStringList{"36"} << -1;
        QTest::newRow("0") << QList<int>{0} << QStringList{} << -1;
    }
    void showWndNoMarksTheSplit()
    {
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, checked);
        QFETCH(int, checkedButton);
        CMonitorToolBar bar(nullptr);
        // Marking a split from code must stay silent; only the clicks in the other tests report a
        // page count.
        QSignalSpy pages(&bar, &CMonitorToolBar::changePageNum);
        for (int count : counts)
            bar.SetShowWndNo(count);
        QCOMPARE(checkedSplits(bar), checked);
        // The button last turned on stays remembered, on or not.
        QCOMPARE(bar.checkedButton(), checkedButton < 0 ? nullptr : splitButtons(bar).at(checkedButton));
        QCOMPARE(pages.count(), 0);
    }

    void commandButtons()
    {
        CMonitorToolBar bar(nullptr);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const CMonitorToolBarPrivate &d = bar.parts();
        QSignalSpy commands(&bar, &CMonitorToolBar::wndBtnClicked);
        QSignalSpy pages(&bar, &CMonitorToolBar::changePageNum);
        for (QToolButton *button : {d.btnStop, d.btnCapture, d.btnRecord, d.btnAudio})
            QTest::mouseClick(button, Qt::LeftButton);
        // Four clicks give three reports, in the order of the loop; the audio button is the one
        // left out.
        QCOMPARE(commands.count(), 3);
        QCOMPARE(commands.at(0).first().value<Btn_Type_EX>(), Btn_Stop_EX);
        QCOMPARE(commands.at(1).first().value<Btn_Type_EX>(), Btn_Capture_EX);
        QCOMPARE(commands.at(2).first().value<Btn_Type_EX>(), Btn_Record_EX);
        QVERIFY(d.btnAudio->isChecked()); // the click toggles it and reports nothing
        QCOMPARE(pages.count(), 0);
    }

    void buttonStates()
    {
        CMonitorToolBar bar(nullptr);
        const CMonitorToolBarPrivate &d = bar.parts();
        bar.setWndBtnState(Btn_Record_EX, 1);
        // Any non-zero state counts as on, so 7 checks the button just as 1 does.
        bar.setWndBtnState(Btn_Audio_EX, 7);
        QVERIFY(d.btnRecord->isChecked() && d.btnAudio->isChecked());
        // Stop and Capture are not checkable, so a state for them must change nothing, least of
        // all the two buttons already on.
        bar.setWndBtnState(Btn_Stop_EX, 0);
        bar.setWndBtnState(Btn_Capture_EX, 0);
        QVERIFY(d.btnRecord->isChecked() && d.btnAudio->isChecked());
        bar.setWndBtnState(Btn_Record_EX, 0);
        QVERIFY(!d.btnRecord->isChecked() && d.btnAudio->isChecked());

        // Only the command buttons and the voice button follow this switch; the split row and the
        // More button stay usable.
        bar.setWndToolBtnEnable(false);
        for (QToolButton *button : {d.btnStop, d.btnCapture, d.btnRecord, d.btnAudio, d.btnVoice})
            QVERIFY(!button->isEnabled());
        for (QToolButton *button : splitButtons(bar))
            QVERIFY(button->isEnabled());
        QVERIFY(d.btmMoreFrame->isEnabled());
        bar.setWndToolBtnEnable(true);
        QVERIFY(d.btnVoice->isEnabled());
    }

    // The split buttons paint their pressed picture while on; the layout
    // holds every button within the bar; all under the shipped look.
    void underTheShippedStyleSheet()
    {
        // Declared ahead of the guard on purpose: locals are destroyed in reverse order, so the
        // skin is dropped before its folder is deleted. The guard also runs when a failing check
        // returns early.
        QTemporaryDir dir;
        QVERIFY(ZorvikTest::linkBuiltSkin(dir.path()));
        QVERIFY(!ZorvikTest::applyShippedSkin(dir.path(), QStringLiteral("default")).isEmpty());
        // The folder goes with this test: later tests must not look for skins in it.
        auto restore = qScopeGuard([] {
            ZorvikTest::dropShippedSkin();
            CMainIni::setProgramDirOverride({});
        });
        CMonitorToolBar bar(nullptr);
        bar.resize(700, 25);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // Gives one button of each state to compare, nine panes on and four panes off.
        bar.SetShowWndNo(9);
        const CMonitorToolBarPrivate &d = bar.parts();
        const int on = faceGrey(d.btnNineFrame);
        const int off = faceGrey(d.btnFourFrame);
        // The pressed face must be darker by more than 60 grey levels: with on at 100, off has to
        // be at least 161.
        QVERIFY2(on + 60 < off, qPrintable(QStringLiteral("on %1, off %2").arg(on).arg(off)));
        // The picture is the generated one: its face colour shows through.
        const QColor pressed = QImage(":/resources/images/button5 press.png").pixelColor(3, 12);
        // The picture is sampled at the same spot as faceGrey() uses, column 3 and row 12, and a
        // difference below 20 is allowed.
        QVERIFY(qAbs(qGray(pressed.rgb()) - on) < 20);
        for (QToolButton *button : bar.findChildren<QToolButton *>()) {
            QVERIFY(button->isVisible());
            QVERIFY(bar.rect().contains(button->geometry()));
        }
        // right() is the last column inside a button, so a strict less-than means the two do not
        // overlap.
        QVERIFY(d.btnStop->geometry().right() < d.btnCapture->geometry().left());
        QVERIFY(d.btnVoice->geometry().right() < d.btnOneFrame->geometry().left());
        // The More button ends flush with the bar: at a width of 700 its last column is 699.
        QCOMPARE(d.btmMoreFrame->geometry().right(), bar.width() - 1);
    }
};

ZORVIK_TEST(tst_CMonitorToolBar)

} // namespace tst_cmonitortoolbar_cpp
#include "tst_cmonitortoolbar.moc"
