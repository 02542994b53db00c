/*
 * Drives a filter box with key and mouse events and checks what it emits, how its clear button
 * fades and where it lies, and how the box handles focus. init() gives each test a new box that is
 * already on screen, and cleanup() destroys it. Keys go to the inner edit, and the resulting text
 * comes back through filterChanged. Signals are checked straight after the action, but fades need
 * the event loop and are waited for.
 */
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "liveview/filterwidget.h"

#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace tst_filterwidget_cpp {

namespace {
// An upper limit and not a fixed delay: the waiting macros go on as soon as the value is reached.
constexpr int kFadeWaitMs = 2000;

// Counts the animations that are children of the button. This works as a count of running fades
// because a finished one deletes itself.
int runningFades(const IconButton *button)
{
    return int(button->findChildren<QPropertyAnimation *>().size());
}
} // namespace

// The search line above the device tree: its signal, its fading clear button
// and its focus refusal.
class tst_FilterWidget : public QObject
{
    Q_OBJECT
    std::unique_ptr<FilterWidget> m_box;

private slots:
    void init()
    {
        m_box = std::make_unique<FilterWidget>(nullptr, FilterWidget::LayoutAlignNone);
        m_box->resize(200, 25);
        m_box->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
    }
    void cleanup() { m_box.reset(); }

    void construction()
    {
        QCOMPARE(m_box->objectName(), QString("FileterWidget"));
        QCOMPARE(m_box->editor()->placeholderText(), QString("Filter"));
        QCOMPARE(m_box->clearButton()->toolTip(), QString("Clear text"));
        QCOMPARE(m_box->clearButton()->parentWidget(), m_box->editor());
        QCOMPARE(m_box->clearButton()->fader(), 0.0f);
        QCOMPARE(m_box->clearButton()->cursor().shape(), Qt::ArrowCursor);
    }

    void buttonStripKeepsTextClear()
    {
        const float scale = CMainIni::GetGuiScale();
        // At a scale of 1 the margin is 16 + 6 = 22, and the button strip is 4 wider, 26.
        const int margin = int(16 * scale + 6);
        QCOMPARE(m_box->editor()->textMargins().right(), margin);
        const QRect strip = m_box->clearButton()->geometry();
        QCOMPARE(strip.width(), margin + 4);
        // QRect::right() is the last column inside, so width - 1 means that the strip ends flush
        // with the edit.
        QCOMPARE(strip.right(), m_box->editor()->width() - 1);
        QCOMPARE(strip.height(), m_box->editor()->height());
    }

    void typingEmitsEveryEdit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("emitted");
        QTest::newRow("one key") << "c" << QStringList{"c"};
        QTest::newRow("three keys") << "cam" << QStringList{"c", "ca", "cam"};
    }
    void typingEmitsEveryEdit()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, emitted);
        QSignalSpy spy(m_box.get(), &FilterWidget::filterChanged);
        QTest::keyClicks(m_box->editor(), typed);
        QStringList seen;
        for (const auto &args : spy)
            seen << args.at(0).toString();
        QCOMPARE(seen, emitted);
        QCOMPARE(m_box->text(), typed);
    }

    // The text goes from empty to "a", "ab", "a" and back to empty. Only the first and the last
    // step cross between empty and filled, so only they may start a fade.
    void buttonFadesOnlyBetweenEmptyAndText()
    {
        IconButton *button = m_box->clearButton();
        QTest::keyClick(m_box->editor(), Qt::Key_A);
        QCOMPARE(runningFades(button), 1);
        QTRY_COMPARE_WITH_TIMEOUT(button->fader(), 1.0f, kFadeWaitMs);
        QTRY_COMPARE(runningFades(button), 0); // the animation deletes itself

        QTest::keyClick(m_box->editor(), Qt::Key_B);
        QCOMPARE(runningFades(button), 0);

        QTest::keyClick(m_box->editor(), Qt::Key_Backspace);
        QCOMPARE(runningFades(button), 0);
        QTest::keyClick(m_box->editor(), Qt::Key_Backspace);
        QCOMPARE(runningFades(button), 1);
        QTRY_COMPARE_WITH_TIMEOUT(button->fader(), 0.0f, kFadeWaitMs);
    }

    void clearButtonEmptiesAndEmitsOnce()
    {
        QTest::keyClicks(m_box->editor(), "cam");
        // The spy is created after the typing, so the single signal it counts comes from the clear
        // button.
        QSignalSpy spy(m_box.get(), &FilterWidget::filterChanged);
        QTest::mouseClick(m_box->clearButton(), Qt::LeftButton);
        QCOMPARE(m_box->text(), QString());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString());
    }

    void resetOfEmptyBoxDoesNothing()
    {
        QSignalSpy spy(m_box.get(), &FilterWidget::filterChanged);
        m_box->reset();
        QCOMPARE(spy.count(), 0);
    }

    void setTextShowsButtonWithoutSignal()
    {
        QSignalSpy spy(m_box.get(), &FilterWidget::filterChanged);
        m_box->setText("cam");
        QCOMPARE(spy.count(), 0);
        // The button follows the text even when the text is set by code and no signal is sent.
        QTRY_COMPARE_WITH_TIMEOUT(m_box->clearButton()->fader(), 1.0f, kFadeWaitMs);
    }

    void showingReannouncesText()
    {
        m_box->setText("ipc");
        m_box->hide();
        // Created after setText() and hide(), so the one signal can only come from showing the box
        // again.
        QSignalSpy spy(m_box.get(), &FilterWidget::filterChanged);
        m_box->show();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QString("ipc"));
    }

    void fixedHeightAppliesToEditor()
    {
        m_box->setFixedHeight(31);
        QCOMPARE(m_box->height(), 31);
        QCOMPARE(m_box->editor()->height(), 31);
    }

    void refusingFocus()
    {
        HintLineEdit *editor = m_box->editor();
        // Refusing focus replaces the edit's policy, and switching it off must bring back this
        // one.
        const Qt::FocusPolicy original = editor->focusPolicy();
        QVERIFY(!m_box->refuseFocus());
        m_box->setRefuseFocus(true);
        QVERIFY(m_box->refuseFocus());
        QCOMPARE(editor->focusPolicy(), Qt::NoFocus);

        // A click still focuses a refusing edit.
        editor->clearFocus();
        QVERIFY(!editor->hasFocus());
        // With Qt::NoFocus, Qt itself gives no focus on a click, so the edit has to take it. The
        // click lands near the left end, away from the clear button's strip on the right.
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(10, editor->height() / 2));
        QTRY_VERIFY(editor->hasFocus());

        m_box->setRefuseFocus(false);
        QCOMPARE(editor->focusPolicy(), original);
    }
};

ZORVIK_TEST(tst_FilterWidget)

} // namespace tst_filterwidget_cpp
#include "tst_filterwidget.moc"
