/*
 * Drives a four-part IPv4 address field by direct calls and by simulated keys, then checks text,
 * focus, selection, signals, geometry and painted pixels. Each test gets a field of its own,
 * already shown and in the active window, because the focus checks depend on that. The parts are
 * reached by index, 0 to 3 from left to right, and keys are sent to a chosen part rather than to
 * the field. The test of the shipped skin builds a separate form and compares the address field
 * with a plain line edit in the same picture.
 */
#include "testregistry.h"

#include "shell/cmyipaddredit.h"
#include "shell/cmyippartlineedit.h"
#include "shippedskin.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace tst_cmyipaddredit_cpp {

class tst_CMyIpAddrEdit : public QObject
{
    Q_OBJECT

    std::unique_ptr<CMyIpAddrEdit> m_edit;

    CMyIpPartLineEdit *part(int i) const { return m_edit->part(i); }

private slots:
    // A widget reports hasFocus() only while its window is active, so the wait comes before a test
    // touches the focus. If the window never becomes active, the failure here makes QTest skip the
    // test function.
    void init()
    {
        m_edit = std::make_unique<CMyIpAddrEdit>();
        m_edit->resize(160, 24);
        m_edit->show();
        m_edit->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_edit.get()));
    }
    // Destroys the field before the next init(), which would otherwise build and show a new one
    // while the old window still existed.
    void cleanup() { m_edit.reset(); }

    void setText_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "192.168.1.10" << QStringList{"192", "168", "1", "10"} << "192.168.1.10";
        QTest::newRow("leading zeros kept") << "010.001.0.255" << QStringList{"010", "001", "0", "255"}
                                            << "010.001.0.255";
        // A refused address empties all four parts instead of keeping the old ones or the valid
        // octets, so text() is left with just its three dots.
        QTest::newRow("octet too large") << "256.1.1.1" << QStringList{"", "", "", ""} << "...";
        QTest::newRow("three parts") << "1.2.3" << QStringList{"", "", "", ""} << "...";
        QTest::newRow("empty") << "" << QStringList{"", "", "", ""} << "...";
        QTest::newRow("trailing text") << "1.2.3.4x" << QStringList{"", "", "", ""} << "...";
        QTest::newRow("five parts") << "1.2.3.4.5" << QStringList{"", "", "", ""} << "...";
    }
    void setText()
    {
        QFETCH(QString, ip);
        QFETCH(QStringList, parts);
        QFETCH(QString, text);
        // Filling the field first gives the refused rows something to clear. On a fresh field
        // their empty parts would match even if setText() did nothing.
        m_edit->setText("9.9.9.9");
        m_edit->setText(ip);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(part(i)->text(), parts.at(i));
        QCOMPARE(m_edit->text(), text);
    }

    void setTextEmitsChangedPerPartButNotEdited()
    {
        QSignalSpy changed(m_edit.get(), &CMyIpAddrEdit::textchanged);
        QSignalSpy edited(m_edit.get(), &CMyIpAddrEdit::textedited);
        m_edit->setText("10.0.0.1");
        QCOMPARE(changed.size(), 4);
        QCOMPARE(changed.first().first().toString(), QString("10..."));
        QCOMPARE(changed.last().first().toString(), QString("10.0.0.1"));
        m_edit->setText("10.0.0.2");
        QCOMPARE(changed.size(), 5);
        QCOMPARE(edited.size(), 0);
    }

    void typingAdvances_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("focusedPart");
        // Focus moves on as soon as no further digit can fit. After "26" the smallest continuation
        // is 260, above 255, while "25" can still become 250 to 255 and "9" can become 90 to 99.
        QTest::newRow("26 cannot grow") << "26" << 1;
        QTest::newRow("25 may grow") << "25" << 0;
        QTest::newRow("255 is full") << "255" << 1;
        QTest::newRow("one digit") << "9" << 0;
        QTest::newRow("100") << "100" << 1;
        // Focus leaves after "123", but keyClicks() goes on sending to part 0, so the "4" arrives
        // at a full part and must be dropped there. That is why the expected text is
        // typed.left(3).
        QTest::newRow("refused fourth digit") << "1234" << 1;
    }
    void typingAdvances()
    {
        QFETCH(QString, typed);
        QFETCH(int, focusedPart);
        part(0)->setFocus();
        QTest::keyClicks(part(0), typed);
        QTRY_VERIFY(part(focusedPart)->hasFocus());
        QCOMPARE(part(0)->text(), typed.left(3));
    }

    // The automatic advance needs an empty next part. "26" would move on by itself, but the "7"
    // already in part 1 holds the focus back, so typing cannot run into an existing value.
    void typingIntoFullNextPartStays()
    {
        part(1)->setText("7");
        part(0)->setFocus();
        QTest::keyClicks(part(0), "26");
        QVERIFY(part(0)->hasFocus());
    }

    void valuesAbove255AreRefused()
    {
        part(0)->setFocus();
        QTest::keyClicks(part(0), "25");
        // The 9 would make 259. It is refused as it is typed, and the refusal neither changes the
        // "25" nor moves the focus.
        QTest::keyClick(part(0), Qt::Key_9);
        QCOMPARE(part(0)->text(), QString("25"));
        QVERIFY(part(0)->hasFocus());
    }

    // One typed digit gives one signal, and it carries the whole address rather than the part:
    // with only part 2 filled that is "..4.".
    void typedEditsEmitEdited()
    {
        QSignalSpy edited(m_edit.get(), &CMyIpAddrEdit::textedited);
        part(2)->setFocus();
        QTest::keyClicks(part(2), "4");
        QCOMPARE(edited.size(), 1);
        QCOMPARE(edited.first().first().toString(), QString("..4."));
    }

    // The dot key steps to the next part only when the current part holds text, and it never ends
    // up in the text itself. In an empty part it does nothing, so a stray dot cannot skip an
    // octet.
    void fullStop()
    {
        part(0)->setFocus();
        QTest::keyClick(part(0), Qt::Key_Period);
        QVERIFY(part(0)->hasFocus());
        QCOMPARE(part(0)->text(), QString());

        part(1)->setText("3");
        QTest::keyClicks(part(0), "1");
        QTest::keyClick(part(0), Qt::Key_Period);
        QVERIFY(part(1)->hasFocus());
        // The step selects the old "3", so the next digit would replace it.
        QCOMPARE(part(1)->selectedText(), QString("3"));
        QCOMPARE(part(0)->text(), QString("1"));
    }

    // Left at position 0 enters the previous part behind its last digit, position 2 in "22", and
    // Right at the end enters the next part at position 0. Neither selects the text, unlike Tab or
    // the dot key.
    void arrows()
    {
        m_edit->setText("11.22.33.44");
        part(2)->setFocus();
        part(2)->setCursorPosition(0);
        QTest::keyClick(part(2), Qt::Key_Left);
        QVERIFY(part(1)->hasFocus());
        QCOMPARE(part(1)->cursorPosition(), 2);
        QVERIFY(!part(1)->hasSelectedText());

        QTest::keyClick(part(1), Qt::Key_Right);
        QVERIFY(part(2)->hasFocus());
        QCOMPARE(part(2)->cursorPosition(), 0);

        // Not at an end: the cursor only moves inside the part.
        part(2)->setCursorPosition(1);
        QTest::keyClick(part(2), Qt::Key_Left);
        QVERIFY(part(2)->hasFocus());
        QCOMPARE(part(2)->cursorPosition(), 0);

        // At the outer ends there is no neighbour: Left in part 0 and Right behind the "44" of
        // part 3 leave the focus where it is, without wrapping round.
        part(0)->setFocus();
        part(0)->setCursorPosition(0);
        QTest::keyClick(part(0), Qt::Key_Left);
        QVERIFY(part(0)->hasFocus());
        part(3)->setFocus();
        part(3)->setCursorPosition(2);
        QTest::keyClick(part(3), Qt::Key_Right);
        QVERIFY(part(3)->hasFocus());
    }

    // Valid indices are 0 to 3. The handler is called directly with one index past each end and
    // must leave the focus alone.
    void keyPressLeftOrRightIgnoresBadParts()
    {
        part(1)->setFocus();
        m_edit->onKeyPressLeftOrRight(Qt::Key_Left, 4);
        m_edit->onKeyPressLeftOrRight(Qt::Key_Left, -1);
        QVERIFY(part(1)->hasFocus());
    }

    void backspaceInEmptyPartGoesBack()
    {
        m_edit->setText("1.2.3.4");
        part(3)->clear();
        part(3)->setFocus();
        // Backspace in an empty part moves back and selects the previous "3" but does not delete
        // it; that takes another key press.
        QTest::keyClick(part(3), Qt::Key_Backspace);
        QVERIFY(part(2)->hasFocus());
        QCOMPARE(part(2)->selectedText(), QString("3"));
        QCOMPARE(part(2)->text(), QString("3"));

        // With text, Backspace only deletes.
        part(2)->setCursorPosition(1);
        // Setting the cursor has dropped the selection, so this deletes the one digit before it.
        // The part becomes empty, yet the focus stays until the next Backspace.
        QTest::keyClick(part(2), Qt::Key_Backspace);
        QVERIFY(part(2)->hasFocus());
        QCOMPARE(part(2)->text(), QString());
    }

    void focusInSelectsAll()
    {
        m_edit->setText("1.2.3.4");
        part(0)->setFocus();
        QTest::keyClick(part(0), Qt::Key_Tab);
        QVERIFY(part(1)->hasFocus());
        QCOMPARE(part(1)->selectedText(), QString("2"));
    }

    // Parts and dots lie side by side, apart, across the whole field: a dot
    // between each two parts with room for its text, the first three parts
    // alike, the last one taking the remainder.
    void layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("100") << 100;
        QTest::newRow("103") << 103;
        QTest::newRow("160") << 160;
    }
    void layout()
    {
        QFETCH(int, width);
        m_edit->resize(width, 30);
        QTRY_COMPARE(m_edit->width(), width);
        QList<QWidget *> children;
        for (int i = 0; i < 4; ++i)
            children << part(i);
        for (QLabel *dot : m_edit->findChildren<QLabel *>()) {
            QCOMPARE(dot->text(), QString(" ."));
            QVERIFY(dot->width() >= qMax(6, dot->fontMetrics().horizontalAdvance(dot->text())));
            children << dot;
        }
        QCOMPARE(children.size(), 7);
        // Sorted by x, the seven children must alternate, with parts at even places and dots at
        // odd ones.
        std::sort(children.begin(), children.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
        int x = 0;
        for (int i = 0; i < children.size(); ++i) {
            QWidget *w = children.at(i);
            QCOMPARE(bool(qobject_cast<QLabel *>(w)), i % 2 == 1);
            // x is the sum of the widths so far, so a gap or an overlap between neighbours fails
            // here, and the final sum has to equal the width of the field.
            QCOMPARE(w->x(), x);
            QCOMPARE(w->y(), 0);
            QCOMPARE(w->height(), 30);
            x += w->width();
        }
        QCOMPARE(x, width);
        QCOMPARE(part(1)->width(), part(0)->width());
        QCOMPARE(part(2)->width(), part(0)->width());
        // The last part is 0 to 3 pixels wider, the remainder of a division by four. If the dots
        // left 82 pixels, the parts would be 20, 20, 20 and 22.
        QVERIFY(part(3)->width() >= part(0)->width() && part(3)->width() < part(0)->width() + 4);
    }

    void partsCarryTheirLook()
    {
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(part(i)->objectName(), QString("IPLineEdit"));
            QCOMPARE(part(i)->maxLength(), 3);
            QVERIFY(!part(i)->hasFrame());
            QCOMPARE(part(i)->alignment(), Qt::AlignCenter);
        }
        // The first part drops its right border and the last part its left one, so that the parts
        // read as one frame and not as separate boxes.
        QVERIFY(part(0)->styleSheet().contains("border-right:0px"));
        QVERIFY(!part(0)->styleSheet().contains("border-left"));
        QVERIFY(part(3)->styleSheet().contains("border-left:0px"));
        QVERIFY(!part(3)->styleSheet().contains("border-right"));
    }

    // Under the shipped style sheet an address field, empty as a new form
    // shows it, has the frame and the colour of the port field beside it.
    void framedLikeTheFieldBesideIt_data() { ZorvikTest::addThemeRows(); }
    void framedLikeTheFieldBesideIt()
    {
        QFETCH(QString, theme);
        QTemporaryDir dir;
        QVERIFY(ZorvikTest::linkBuiltSkin(dir.path()));
        QVERIFY(!ZorvikTest::applyShippedSkin(dir.path(), theme).isEmpty());
        QWidget form;
        form.resize(300, 40);
        auto *address = new CMyIpAddrEdit(&form);
        address->setGeometry(10, 8, 160, 24);
        auto *port = new QLineEdit(&form);
        port->setGeometry(190, 8, 80, 24);
        form.setFocusPolicy(Qt::StrongFocus); // no field shows the focus colour
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.setFocus();
        QCoreApplication::processEvents();
        const QImage shot = form.grab().toImage();
        // Dropped before the pixel checks, because a failed check returns at once and would leave
        // the skin in place for later tests.
        ZorvikTest::dropShippedSkin();
        // The port field begins at x 190 and spans y 8 to 31, so this pixel lies on its left edge
        // and the next one ten pixels inside. They are the reference for the address field, which
        // spans x 10 to 169.
        const QColor border = shot.pixelColor(190, 20);
        const QColor inside = shot.pixelColor(200, 20);
        QVERIFY(border != inside);
        // The outer edges: left, right, and top and bottom under each part.
        QCOMPARE(shot.pixelColor(10, 20), border);
        QCOMPARE(shot.pixelColor(169, 20), border);
        // One x for each part. The dots added below report x relative to the address field, hence
        // the 10 for its place in the form.
        QList<int> xs{15, 55, 95, 135};
        // The frame runs on over the dots between the parts.
        for (QLabel *dot : address->findChildren<QLabel *>())
            xs << 10 + dot->x();
        for (int x : std::as_const(xs)) {
            QCOMPARE(shot.pixelColor(x, 8), border);
            QCOMPARE(shot.pixelColor(x, 31), border);
            QCOMPARE(shot.pixelColor(x, 12), inside);
        }
    }

    void setEnabledReachesChildrenOnly()
    {
        m_edit->setEnabled(false);
        // The field itself stays enabled; only its children are switched. The qualified call reads
        // the state held by QWidget.
        QVERIFY(m_edit->QWidget::isEnabled());
        for (int i = 0; i < 4; ++i)
            QVERIFY(!part(i)->isEnabled());
        for (QLabel *dot : m_edit->findChildren<QLabel *>())
            QVERIFY(!dot->isEnabled());
        m_edit->setEnabled(true);
        QVERIFY(part(2)->isEnabled());
    }

    // A sheet set on the field itself would also cascade to the dots under Qt's rules, so it is
    // handed to the parts and the field's own sheet stays empty.
    void setStyleSheetReachesPartsOnly()
    {
        m_edit->setStyleSheet("color:red;");
        QCOMPARE(part(1)->styleSheet(), QString("color:red;"));
        QCOMPARE(m_edit->QWidget::styleSheet(), QString());
        for (QLabel *dot : m_edit->findChildren<QLabel *>())
            QCOMPARE(dot->styleSheet(), QString());
    }
};

ZORVIK_TEST(tst_CMyIpAddrEdit)

} // namespace tst_cmyipaddredit_cpp
#include "tst_cmyipaddredit.moc"
