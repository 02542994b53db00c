// The live pane's title strip: buttons, selectors and what their clicks emit.
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "liveview/videownd/cmonitorwidget.h"
#include "liveview/videownd/cvideoframe.h"
#include "shell/cstylemanager.h"

#include <QComboBox>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace tst_cmonitorwidget_cpp {

// Every test gets a fresh pane from init() and loses it in cleanup(), so checked states,
// selections and flags cannot leak between tests. Widgets are looked up in the title strip by
// object name, which makes those names part of what is tested.
class tst_CMonitorWidget : public QObject
{
    Q_OBJECT

    std::unique_ptr<CMonitorWidget> m_pane;

    // Gives null for an unknown name, and the callers use the result directly, so a renamed button
    // has to be renamed here as well.
    QToolButton *button(const char *name) const { return m_pane->titleWidget()->findChild<QToolButton *>(name); }

    static QStringList items(const QComboBox *box)
    {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    }

private slots:
    // Runs once, ahead of the first init(), so the styles are loaded before any pane is built.
    void initTestCase() { CStyleManager::loadStyles(); }

    // Qt Test calls this before each test function and again before each data row, so rows do not
    // build on one another.
    void init()
    {
        m_pane = std::make_unique<CMonitorWidget>(nullptr, 0, 6);
        m_pane->resize(400, 300);
    }

    // Destroying the pane also ends the connections a test made to its signals.
    void cleanup() { m_pane.reset(); }

    void stripHoldsTheLiveControls()
    {
        // The cast cuts off the fraction: a scale of 1.25 gives 27.5 and so a height of 27.
        QCOMPARE(m_pane->titleWidget()->height(), int(22 * CMainIni::GetGuiScale()));
        QCOMPARE(m_pane->getWndType(), Monitor_Wnd);
        QStringList names;
        for (QToolButton *b : m_pane->titleWidget()->findChildren<QToolButton *>())
            names << b->objectName();
        // The comparison covers order as well as names, so adding or moving a button in the strip
        // means changing this list.
        QCOMPARE(names, (QStringList{"Record_Btn", "Snapshot_Btn", "Audio_Btn", "PTZ_Btn", "Color_Btn", "Close_Btn"}));
        QVERIFY(button("Record_Btn")->isCheckable());
        QVERIFY(button("Audio_Btn")->isCheckable());
        QVERIFY(!button("Close_Btn")->isCheckable());
        QCOMPARE(items(m_pane->proportionBox()), (QStringList{"Auto", "Original", "4:3", "16:9"}));
        // isHidden() tells whether the child itself was hidden. isVisible() would be false for any
        // child here, because the pane has not been shown.
        QVERIFY(m_pane->fishModeBox()->isHidden());
        QVERIFY(m_pane->titleWidget()->isHidden());
        QVERIFY(button("Record_Btn")->styleSheet().contains(CStyleManager::styleDir + "/VideoWnd/unrecord.png"));
    }

    void buttonsEmitTheirId_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        // The close button reports the stop id. The PTZ and colour buttons have no row because
        // they do not use sig_OnBtnClick.
        QTest::newRow("close") << "Close_Btn" << int(Btn_Stop_EX);
        QTest::newRow("record") << "Record_Btn" << int(Btn_Record_EX);
        QTest::newRow("snapshot") << "Snapshot_Btn" << int(Btn_Capture_EX);
        QTest::newRow("audio") << "Audio_Btn" << int(Btn_Audio_EX);
    }

    void buttonsEmitTheirId()
    {
        QFETCH(QString, name);
        QFETCH(int, id);
        // Both signals write to one list so that their order can be checked, which two separate
        // spies would not show: the pane must become active before the click is reported.
        QStringList order;
        connect(m_pane.get(), &CVideoWidget::sig_activWnd, this, [&order] { order << QStringLiteral("active"); });
        connect(m_pane.get(), &CVideoWidget::sig_OnBtnClick, this, [&order, this](void *h, Btn_Type_EX b) {
            order << QStringLiteral("click %1").arg(int(b));
            // A failure here leaves only the lambda, but the test is still marked as failed.
            QCOMPARE(h, m_pane->GetFrameHWND());
        });
        button(qPrintable(name))->click();
        QCOMPARE(order, (QStringList{"active", QStringLiteral("click %1").arg(id)}));
    }

    void ptzAndColourButtons()
    {
        // The PTZ click is a question to the owner: it emits sig_onPtzClicked, and
        // sig_ptzBtnClicked follows only once onShowPtzWidget(true) answers it. An answer of false
        // emits nothing.
        QSignalSpy ptz(m_pane.get(), &CMonitorWidget::sig_onPtzClicked);
        QSignalSpy showPtz(m_pane.get(), &CVideoWidget::sig_ptzBtnClicked);
        QSignalSpy colour(m_pane.get(), &CVideoWidget::sig_colorBtnClicked);
        QSignalSpy active(m_pane.get(), &CVideoWidget::sig_activWnd);
        QSignalSpy click(m_pane.get(), &CVideoWidget::sig_OnBtnClick);
        button("PTZ_Btn")->click();
        QCOMPARE(ptz.count(), 1);
        QCOMPARE(showPtz.count(), 0); // the owner decides
        m_pane->onShowPtzWidget(false);
        QCOMPARE(showPtz.count(), 0);
        m_pane->onShowPtzWidget(true);
        QCOMPARE(showPtz.count(), 1);
        button("Color_Btn")->click();
        QCOMPARE(colour.count(), 1);
        // Two clicks, two activations; the answers given through onShowPtzWidget() add none.
        QCOMPARE(active.count(), 2);
        QCOMPARE(click.count(), 0);
    }

    void buttonStates()
    {
        m_pane->SetBtnCheck(Btn_Record_EX, true);
        m_pane->SetBtnCheck(Btn_Audio_EX, true);
        // The snapshot button has no lasting state, so this request must leave it unchecked.
        m_pane->SetBtnCheck(Btn_Capture_EX, true);
        QVERIFY(button("Record_Btn")->isChecked());
        QVERIFY(button("Audio_Btn")->isChecked());
        QVERIFY(!button("Snapshot_Btn")->isChecked());
        // Sets a title so that the reset has something to clear.
        m_pane->SetWndTitle(QStringLiteral("Cam"));
        m_pane->ResetWindow();
        QVERIFY(!button("Audio_Btn")->isChecked());
        QVERIFY2(button("Record_Btn")->isChecked(), "a reset does not end a recording");
        QCOMPARE(m_pane->titleLabel()->text(), QString());
    }

    void fisheyeModes_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("shown");
        // The four ceiling modes share one list, and types 0 to 3 are the index into it. Type 4
        // switches to the wall list, where its only entry is index 0.
        const QStringList ceiling{"Ceil_1O+3R", "Ceil_4R", "Ceil_2P", "Ceil_1O"};
        QTest::newRow("ceiling 0") << true << 0 << ceiling << 0 << true;
        // Hiding the box does not stop it from being filled and set to the right entry.
        QTest::newRow("ceiling 2, hidden") << false << 2 << ceiling << 2 << false;
        QTest::newRow("ceiling 3") << true << 3 << ceiling << 3 << true;
        QTest::newRow("wall") << true << 4 << QStringList{"Wall_P180"} << 0 << true;
        // Type -1 hides the box even though visible is true, while the unknown type 9 below leaves
        // it shown but empty. An empty box has the current index -1.
        QTest::newRow("none") << true << -1 << QStringList{} << -1 << false;
        QTest::newRow("unknown") << true << 9 << QStringList{} << -1 << true;
    }

    void fisheyeModes()
    {
        QFETCH(bool, visible);
        QFETCH(int, type);
        QFETCH(QStringList, entries);
        QFETCH(int, current);
        QFETCH(bool, shown);
        QSignalSpy fish(m_pane.get(), &CVideoWidget::sig_ChangeFishMode);
        // Leaves four ceiling entries with index 1 selected, so each row also checks that old
        // entries are cleared and not added to.
        m_pane->SetFishEyeEnable(true, 1); // something to replace
        m_pane->SetFishEyeEnable(visible, type);
        QCOMPARE(items(m_pane->fishModeBox()), entries);
        QCOMPARE(m_pane->fishModeBox()->currentIndex(), current);
        QCOMPARE(!m_pane->fishModeBox()->isHidden(), shown);
        // The spy was in place before both calls, so filling the box and choosing its entry from
        // code must not look like a user's choice.
        QCOMPARE(fish.count(), 0);
        if (entries.size() > 1) {
            // The user's choice goes out, the pane active first.
            QSignalSpy active(m_pane.get(), &CVideoWidget::sig_activWnd);
            // Moves to the next entry and wraps at the end: from ceiling 3, (3 + 1) % 4 gives 0.
            // The wall list is skipped by the size check, since with one entry there is nothing to
            // change to.
            m_pane->fishModeBox()->setCurrentIndex((current + 1) % entries.size());
            QCOMPARE(active.count(), 1);
            QCOMPARE(fish.count(), 1);
            QCOMPARE(fish.first().at(1).toInt(), (current + 1) % entries.size());
        }
    }

    void proportionSetByTheOwnerDoesNotActivate()
    {
        QSignalSpy active(m_pane.get(), &CVideoWidget::sig_activWnd);
        QSignalSpy proportion(m_pane.get(), &CVideoWidget::sig_ChangeProtortion);
        m_pane->OnChangeProportion(1);
        QCOMPARE(proportion.count(), 1);
        QCOMPARE(proportion.first().at(1).toInt(), 1);
        QCOMPARE(active.count(), 0);
        // The flag that marks a change as the owner's is used up by the change itself, so it is
        // down again here.
        QVERIFY(!m_pane->changeProportionByOpen());

        // The same entry again changes nothing and leaves the flag set: the
        // next change, even the user's, does not activate the pane.
        m_pane->OnChangeProportion(1);
        QCOMPARE(proportion.count(), 1);
        QVERIFY(m_pane->changeProportionByOpen());
        // This change uses up the flag left over from the repeated call, so the one after it
        // activates the pane again.
        m_pane->proportionBox()->setCurrentIndex(3);
        QCOMPARE(proportion.count(), 2);
        QCOMPARE(active.count(), 0);
        m_pane->proportionBox()->setCurrentIndex(2);
        QCOMPARE(active.count(), 1);
    }

    void hideFunctionHidesTheStrip()
    {
        m_pane->show();
        // The strip starts hidden; status 1 brings it out, which gives hideFunction something to
        // hide.
        m_pane->SetWndStatus(1);
        QVERIFY(!m_pane->titleWidget()->isHidden());
        // The pane listens to its own signal, so emitting it from outside is how the strip is
        // switched.
        emit m_pane->hideFunction(true);
        QVERIFY(m_pane->titleWidget()->isHidden());
        m_pane->hide();
        m_pane->show(); // shown again while playing, still hidden by choice
        QVERIFY(m_pane->titleWidget()->isHidden());
        emit m_pane->hideFunction(false);
        QVERIFY(!m_pane->titleWidget()->isHidden());
    }

    void buttonsArePaintedFromTheirStyleSheet()
    {
        m_pane->show();
        // Without the playing status the strip would stay hidden and the button would not be on
        // screen for the grabs.
        m_pane->SetWndStatus(1);
        QToolButton *record = button("Record_Btn");
        QVERIFY(QTest::qWaitForWindowExposed(m_pane.get()));
        const QImage normal = record->grab().toImage();
        record->setChecked(true);
        const QImage checked = record->grab().toImage();
        QVERIFY2(normal != checked, "the checked state shows the checked picture");
        // Read straight from the style folder, so a missing file is caught here and not mistaken
        // for a styling change.
        QImage picture(CStyleManager::styleDir + "/VideoWnd/record.png");
        QVERIFY(!picture.isNull());
    }

    // The program runs under the shipped style sheet; the pane's own sheets
    // still decide its strip.
    void underTheShippedStyleSheet()
    {
        QFile file(CStyleManager::styleDir + "/style.ss");
        QVERIFY(file.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(CStyleManager::transStyles(QString::fromUtf8(file.readAll())));
        // Clears the application-wide sheet even when a check returns early, so later tests run
        // without it.
        auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        // A pane of its own, because the one from init() was built before the application sheet
        // was set.
        CMonitorWidget pane(nullptr, 0, 6);
        pane.resize(400, 300);
        pane.show();
        pane.SetWndStatus(1);
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QCOMPARE(pane.titleWidget()->height(), int(22 * CMainIni::GetGuiScale()));
        QToolButton *record = pane.titleWidget()->findChild<QToolButton *>("Record_Btn");
        // The lower bound catches a button squeezed to nothing by the application sheet, the upper
        // one a button that grew past its scaled 20 pixels.
        QVERIFY(record->width() > 0 && record->width() <= int(20 * CMainIni::GetGuiScale()));
        const QImage normal = record->grab().toImage();
        record->setChecked(true);
        QVERIFY(record->grab().toImage() != normal);
        // The frame takes what the strip leaves, with 2 pixels less than the pane's 400 by 300
        // each way: at scale 1 the strip is 22 high and the frame is 398 by 276 at (0, 22).
        QCOMPARE(pane.GetWndFrame()->geometry(), QRect(0, pane.titleWidget()->height(), 398,
                                                       298 - pane.titleWidget()->height()));
    }
};

ZORVIK_TEST(tst_CMonitorWidget)

} // namespace tst_cmonitorwidget_cpp
#include "tst_cmonitorwidget.moc"
