/*
 * Drives CMessageBox through its static question() call and through boxes built directly on the
 * stack, and checks the returned number, the text layout and the placement. A small skin written
 * to a temporary directory is loaded once before the tests, so pictures and colours have known
 * values. Because question() blocks in its own event loop, a test first arms a polling timer with
 * whenShown(), and the answer then runs inside that loop. Boxes built directly are not blocking
 * and are measured through box(), the inner widget that holds the icon, label and buttons.
 */
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "core/platform/platformmetrics.h"
#include "shell/cmessagebox.h"
#include "shell/cstylemanager.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <functional>

namespace tst_cmessagebox_cpp {

// How a box ends without a button pressed.
enum class Ending { Escape, Close, LoopEnded };

class tst_CMessageBox : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Runs `answer` on the box once it shows; the static call meanwhile runs
    // its own event loop.
    static void whenShown(std::function<void(CMessageBox *)> answer)
    {
        // Has to be armed before the blocking call, since nothing after that call runs until the
        // box has ended. The timer has no parent and frees itself once it has found a box.
        auto *timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<CMessageBox *>(w);
                // The outer widget and the inner box are separate widgets, so both must be visible
                // before a click or key can be sent to the inner one.
                if (box && box->isVisible() && box->box()->isVisible()) {
                    // Stopped before the answer runs, because simulated input can process events
                    // and a second timeout would answer again. deleteLater() is needed since this
                    // code runs from the timer's own signal: a direct delete would destroy the
                    // lambda and its copy of the answer while still in use.
                    timer->stop();
                    timer->deleteLater();
                    answer(box);
                    return;
                }
            }
        });
        timer->start();
    }

    static QList<QPushButton *> buttonsOf(CMessageBox *box)
    {
        // Keeps the order of buttons(), which the press index relies on. A button of another class
        // would enter as null, and callers use the entries unchecked.
        QList<QPushButton *> list;
        for (QAbstractButton *b : box->buttons())
            list << qobject_cast<QPushButton *>(b);
        return list;
    }

private slots:
    void initTestCase()
    {
        // Held as a member so that the skin files exist for the whole run; the directory is
        // removed when this object is destroyed.
        m_dir = std::make_unique<QTemporaryDir>();
        CMainIni::resetForTest();
        CMainIni::setProgramDirOverride(m_dir->path());
        PlatformMetrics::setPrimaryScreenSizeOverride(QSize(1440, 900));
        CStyleManager::resetForTest();
        // A skin folder with a question picture only.
        QDir().mkpath(m_dir->path() + "/skin/default/icons");
        QFile xml(m_dir->path() + "/skin/default/skin.xml");
        QVERIFY(xml.open(QIODevice::WriteOnly));
        xml.write("<Skin><Color><Color name=\"#MessageBoxBack\" value=\"#203040\"/></Color></Skin>");
        // Closing writes out the buffered text, which must be on disk before loadStyles() below.
        xml.close();
        // One flat colour at 64x64, so that layout() can recognise the picture by a single pixel
        // after it is scaled to 32x32.
        QImage question(64, 64, QImage::Format_ARGB32);
        question.fill(QColor(10, 200, 30));
        QVERIFY(question.save(m_dir->path() + "/skin/default/icons/question.png"));
        CStyleManager::loadStyles();
    }
    void cleanupTestCase()
    {
        // These settings are static and outlive this object, while the directory they point to
        // does not.
        CStyleManager::resetForTest();
        CMainIni::setProgramDirOverride({});
        CMainIni::resetForTest();
        PlatformMetrics::setPrimaryScreenSizeOverride({});
    }

    void buttonPressedGivesItsNumber_data()
    {
        // Empty texts give no button, except that an empty first text becomes OK. With "Yes", "No"
        // and an empty third, two buttons show, and pressing index 1 must return 1.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("press");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("third of three") << QStringList{"Yes", "No", "Cancel"} << 2 << QStringList{"Yes", "No", "Cancel"};
        QTest::newRow("second of two") << QStringList{"Yes", "No", ""} << 1 << QStringList{"Yes", "No"};
        QTest::newRow("single") << QStringList{"Close", "", ""} << 0 << QStringList{"Close"};
        QTest::newRow("empty first is OK") << QStringList{"", "", ""} << 0 << QStringList{"OK"};
    }
    void buttonPressedGivesItsNumber()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, press);
        QFETCH(QStringList, shown);
        QStringList seen;
        // Capturing by reference is sound because question() returns only after the box has ended,
        // so the locals outlive the answer's run.
        whenShown([&](CMessageBox *box) {
            for (QPushButton *b : buttonsOf(box)) {
                seen << b->text();
                QCOMPARE(b->objectName(), QStringLiteral("CommonToolButton"));
            }
            // The click ends the loop inside question(), which then returns the position of the
            // pressed button.
            QTest::mouseClick(buttonsOf(box).at(press), Qt::LeftButton);
        });
        const int result = CMessageBox::question(nullptr, "Prompt", "Delete it?", texts[0], texts[1], texts[2]);
        QCOMPARE(result, press);
        QCOMPARE(seen, shown);
    }

    // A box closed without a button must never read as the first button
    // ("Yes"): it returns the escape button's number, or -1.  A box whose
    // loop ended without any answer (the program is ending) returns -1 even
    // where an escape button was named.
    void dismissedIsNotYes_data()
    {
        QTest::addColumn<int>("escapeButton");
        QTest::addColumn<int>("ending");
        QTest::addColumn<int>("expected");
        QTest::newRow("escape, no escape button") << -1 << int(Ending::Escape) << -1;
        QTest::newRow("escape, escape button 1") << 1 << int(Ending::Escape) << 1;
        // Only buttons 0 and 1 exist here, so 5 names none and counts as no escape button.
        QTest::newRow("escape, escape button out of range") << 5 << int(Ending::Escape) << -1;
        QTest::newRow("window close") << -1 << int(Ending::Close) << -1;
        QTest::newRow("loop ended, no escape button") << -1 << int(Ending::LoopEnded) << -1;
        // The strictest row: 0 is also the number of "Yes", so honouring the escape button here
        // would read as consent.
        QTest::newRow("loop ended, escape button 0") << 0 << int(Ending::LoopEnded) << -1;
    }
    void dismissedIsNotYes()
    {
        QFETCH(int, escapeButton);
        QFETCH(int, ending);
        QFETCH(int, expected);
        whenShown([ending](CMessageBox *box) {
            switch (Ending(ending)) {
            case Ending::Close:
                box->close();
                return;
            case Ending::LoopEnded:
                // Ends the box's loop as the end of the program does: no
                // button, no reject.
                box->hide();
                return;
            case Ending::Escape:
                break;
            }
            // focusWidget() gives the child that last took focus within the box, even if the
            // window is not active. Without one, the key goes to the box itself.
            QWidget *target = box->box()->focusWidget() ? box->box()->focusWidget() : box->box();
            QTest::keyClick(target, Qt::Key_Escape);
        });
        const int result = CMessageBox::question(nullptr, "Prompt", "Close the program?", "Yes", "No", QString(), 0,
                                                 escapeButton);
        QCOMPARE(result, expected);
    }

    void layout()
    {
        CMessageBox box(CMessageBox::Question, "Prompt", "Plain text stays on one line", CMessageBox::NoButton);
        box.addButton("Yes", CMessageBox::ActionRole);
        // Both children are found by object name while the box is still hidden, so the constructor
        // must already have made them and these names must stay.
        auto *icon = box.box()->findChild<QLabel *>("msgboxex_icon_label");
        auto *label = box.box()->findChild<QLabel *>("qt_msgbox_label");
        QVERIFY(icon && label);
        QCOMPARE(icon->pixmap().size(), QSize(32, 32));
        QCOMPARE(icon->pixmap().toImage().pixelColor(16, 16), QColor(10, 200, 30));
        QVERIFY(!label->wordWrap());
        // This text is short too, so it is the markup and not the length that turns wrapping on.
        box.setText("<b>Rich</b> text wraps when it is long");
        QVERIFY(label->wordWrap());
        // The Question given to the constructor yields a picture, yet iconType() is expected to
        // answer NoIcon as long as setIcon() has not been called.
        QCOMPARE(box.iconType(), CMessageBox::NoIcon);

        // The skin has no picture for this type either; a null pixmap also shows that the earlier
        // question picture was removed, not left standing.
        box.setIcon(CMessageBox::Critical);
        QVERIFY(icon->pixmap().isNull());
        box.setIcon(CMessageBox::Warning); // not in this skin: no picture
        QVERIFY(icon->pixmap().isNull());
    }

    // A text wider than the box wraps inside it, a path too, and the box
    // stays on the screen; a short text keeps its one line.
    void wholeTextInsideTheBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("short") << "Plain text stays on one line" << false;
        QTest::newRow("removed key")
            << "The stored passwords of 1 device(s) cannot be opened, because their key was missing (key file "
               "/home/operator/.local/share/Zorvik/kestrin/client.key was made anew). Enter the passwords of these "
               "devices again: 192.168.1.12"
            << true;
        QTest::newRow("damaged config.ini")
            << "The program settings file /opt/zorvik/config.ini could not be read; it was kept as "
               "/opt/zorvik/config.ini.damaged-20261215-114200, and the settings returned to their defaults."
            << true;
        // Has no spaces, so it wraps inside the box only if the label's text offers other places
        // to break.
        QTest::newRow("one long path")
            << "/home/operator/.local/share/Zorvik/users/admin/emap/pictures/first-floor-east-wing-"
               "corridor-and-stairs-with-the-loading-bay.png.damaged-20261215-114200"
            << true;
    }
    void wholeTextInsideTheBox()
    {
        QFETCH(QString, text);
        QFETCH(bool, wraps);
        QWidget parent;
        parent.setGeometry(40, 40, 700, 500);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        CMessageBox box(CMessageBox::Warning, "Prompt", text, CMessageBox::NoButton, &parent, false);
        box.addButton("OK", CMessageBox::ActionRole);
        box.show();
        // Waits for the inner box, not the outer widget, as its geometry is what is measured
        // below.
        QVERIFY(QTest::qWaitForWindowExposed(box.box()));
        auto *label = box.box()->findChild<QLabel *>("qt_msgbox_label");
        QVERIFY(label);
        // text() must give back exactly what was passed in, without the zero-width spaces (U+200B)
        // the label may carry as places to break.
        QCOMPARE(box.text(), text);
        // The text as the label draws it, without the soft breaks, is the text given.
        QCOMPARE(QString(label->text()).remove(QChar(0x200B)), text);
        QCOMPARE(label->wordWrap(), wraps);

        // Every line of the text, laid out as the label wraps it, lies inside the label.
        const QRect room = label->contentsRect().adjusted(label->indent(), 0, 0, 0);
        // Uses the label's own text, soft breaks included, and its font, so the lines break where
        // the label would break them.
        QTextLayout lines(label->text(), label->font());
        QTextOption option;
        option.setWrapMode(wraps ? QTextOption::WordWrap : QTextOption::ManualWrap);
        lines.setTextOption(option);
        qreal height = 0;
        qreal widest = 0;
        lines.beginLayout();
        // createLine() returns an invalid line once the text is used up. For wrapped text the
        // width must be set before height and natural width are read, since both depend on where
        // the line ends.
        for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
            if (wraps)
                line.setLineWidth(room.width());
            height += line.height();
            widest = qMax(widest, line.naturalTextWidth());
        }
        lines.endLayout();
        // WordWrap does not split inside a word, so a stretch without a break place reports a
        // natural width beyond the room and fails here. The extra pixel allows for fractional
        // widths.
        QVERIFY2(widest <= room.width() + 1,
                 qPrintable(QStringLiteral("a line %1 px wide in %2 px").arg(widest).arg(room.width())));
        QVERIFY2(height <= room.height() + 2,
                 qPrintable(QStringLiteral("%1 px of lines in %2 px").arg(height).arg(room.height())));
        // right() is the last pixel column, so in a box 400 wide the largest value that passes is
        // 399.
        QVERIFY(label->geometry().right() < box.box()->width());
        // The box proper on the screen.
        const QRect screen = box.box()->screen()->geometry();
        // frameGeometry() counts a window frame as well, so that must fit on the screen too.
        QVERIFY2(screen.contains(box.box()->frameGeometry()),
                 qPrintable(QStringLiteral("box at %1,%2 %3x%4")
                                .arg(box.box()->x()).arg(box.box()->y())
                                .arg(box.box()->width()).arg(box.box()->height())));
        if (!wraps)
            QCOMPARE(lines.lineCount(), 1);
        else
            QVERIFY(lines.lineCount() > 1);
        box.close();
    }

    void layerCoversParentAndBoxIsCentred()
    {
        QWidget parent;
        parent.setGeometry(50, 60, 500, 400);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        CMessageBox box(CMessageBox::Information, "Prompt", "Saved", CMessageBox::NoButton, &parent, false);
        box.addButton("OK", CMessageBox::ActionRole);
        // Holds before show(): the outer widget covers the parent's client area, in global
        // coordinates.
        QCOMPARE(box.geometry(), QRect(parent.mapToGlobal(QPoint(0, 0)), parent.size()));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(box.box()));
        const QRect screen = box.screen()->geometry();
        // The centre meant is the screen's, not the parent's, which lies at (299, 259).
        // QRect::center() rounds to whole pixels, hence the tolerance of 1.
        QVERIFY(qAbs(box.box()->geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(box.box()->geometry().center().y() - screen.center().y()) <= 1);

        // Painted in the skin's message box colour.
        const QImage shot = box.box()->grab().toImage();
        // Samples the middle column 4 pixels below the top edge, which must stay bare background;
        // the expected colour is the #203040 from the skin file.
        QCOMPARE(shot.pixelColor(shot.width() / 2, 4), QColor(0x20, 0x30, 0x40));
        box.close();
    }
};

ZORVIK_TEST(tst_CMessageBox)

} // namespace tst_cmessagebox_cpp
#include "tst_cmessagebox.moc"
