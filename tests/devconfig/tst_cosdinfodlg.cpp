// The text line dialog, its width-budget field and the text line box.
#include "testregistry.h"

#include "core/localtext.h"
#include "devconfig/channels/cosdinfodlg.h"
#include "devconfig/channels/cosdinfolineedit.h"
#include "devconfig/channels/cosdinfowidget.h"
#include "records/overlay.h"
#include "ui_cosdinfodlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <cstring>
#include <memory>

namespace tst_cosdinfodlg_cpp {

namespace {

// Costs two units of a field's budget, where a digit, a Latin letter or an é costs one.
const QString kCjk = QString::fromUtf8("中");

// Builds a block in which channels 2 and 3 hold the same four lines. Everything else keeps the
// fill byte 0x5A, so a stray write, even of zeros, shows up in a byte comparison. The caller owns
// the block.
std::unique_ptr<tagKestrin_OSDInfoConfigAll> linesBlock()
{
    auto block = std::make_unique<tagKestrin_OSDInfoConfigAll>();
    std::memset(static_cast<void *>(block.get()), 0x5A, sizeof *block);
    // The longest line stands third, so taking the first or last one would be noticed, and the
    // empty second line shows that blanks keep their place.
    const char *lines[] = {"A", "", "ABCD", "AB"};
    for (int ch : {2, 3})
        for (int i = 0; i < 4; ++i)
            LocalText::writeField(block->vOSDInfoAll[ch].ppInfo[i], QString::fromLatin1(lines[i]));
    return block;
}

// Makes a deep copy of the whole block, so the result is a snapshot that later writes to the block
// do not touch.
QByteArray bytesOf(const tagKestrin_OSDInfoConfigAll &block)
{
    return QByteArray(reinterpret_cast<const char *>(&block), int(sizeof block));
}

} // namespace

class tst_COsdInfoDlg : public QObject
{
    Q_OBJECT

private slots:
    void budget_data()
    {
        // With a budget of 32 units, 16 CJK characters use 16 × 2 = 32 and a 17th has no room.
        // After 31 letters a CJK character would make 33, so it goes as a whole and 31 remain.
        // After 30 letters it fits exactly, and the y behind it is cut.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("33 digits keep 32") << QString(33, QLatin1Char('7')) << QString(32, QLatin1Char('7'));
        QTest::newRow("16 CJK fill the budget") << kCjk.repeated(16) << kCjk.repeated(16);
        QTest::newRow("a 17th CJK is cut") << kCjk.repeated(17) << kCjk.repeated(16);
        QTest::newRow("CJK at 31 units goes") << QString(31, QLatin1Char('x')) + kCjk << QString(31, QLatin1Char('x'));
        QTest::newRow("30 units and one CJK") << QString(30, QLatin1Char('x')) + kCjk + QLatin1Char('y')
                                              << QString(30, QLatin1Char('x')) + kCjk;
        // The y alone would fit as the 32nd unit, but the walk stops at the first character that
        // does not fit, so later text cannot close the gap.
        QTest::newRow("the cut ends the walk") << QString(31, QLatin1Char('x')) + kCjk + QLatin1Char('y')
                                               << QString(31, QLatin1Char('x'));
    }
    void budget()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        COSDInfoLineEdit field(nullptr, COsdInfoDlg::kLineUnits);
        // Text set from code is cut just like typed text. Lines loaded by initData are not:
        // untouchedLinesKeepTheirBytes expects 40 letters to show whole.
        field.setText(typed);
        QCOMPARE(field.text(), kept);
    }

    // Typed key by key: the CJK character at 31 units goes again, a Latin
    // letter then stays.
    void typingAtTheLastUnit()
    {
        COSDInfoLineEdit field(nullptr, COsdInfoDlg::kLineUnits);
        field.show();
        QTest::keyClicks(&field, QString(31, QLatin1Char('a')));
        // Typed as an input method hands it over: a key event with its text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, kCjk);
        // sendEvent delivers the event before it returns, so the text can be checked at once.
        QCoreApplication::sendEvent(&field, &press);
        QCOMPARE(field.text(), QString(31, QLatin1Char('a')));
        QTest::keyClicks(&field, QStringLiteral("B"));
        QCOMPARE(field.text(), QString(31, QLatin1Char('a')) + QLatin1Char('B'));
        // The B was unit 32 and filled the budget; the C would be unit 33 and is refused.
        QTest::keyClicks(&field, QStringLiteral("C"));
        QCOMPARE(field.text().size(), 32);
    }

    void boxHoldsTheLongestLine()
    {
        QWidget picture;
        picture.resize(600, 600);
        auto block = linesBlock();
        // The picture is the parent and deletes the box, so the test does not.
        auto *box = new COsdInfoWidget(&picture);
        box->setGeometry(50, 60, 80, 96);
        box->setPicRect(10, 20, 300, 400, 4, &block->vOSDInfoAll[2]);
        QCOMPARE(box->label()->text(), QStringLiteral("ABCD"));
        QCOMPARE(box->lines(), QStringList({"A", "", "ABCD", "AB"}));
        // A count beyond the record's lines reads no further than them.
        box->setPicRect(10, 20, 300, 400, 400, &block->vOSDInfoAll[2]);
        QCOMPARE(box->lines().size(), kKestrinOsdLines);
    }

    // Drags the box far beyond both corners and expects it to stop at the edges of the picture
    // rectangle, which starts at (10, 20) and measures 300 by 400.
    void boxStaysInsideThePicture()
    {
        QWidget picture;
        picture.resize(600, 600);
        picture.show();
        auto block = linesBlock();
        auto *box = new COsdInfoWidget(&picture);
        box->setGeometry(50, 60, 80, 96);
        box->setPicRect(10, 20, 300, 400, 4, &block->vOSDInfoAll[2]);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(&picture));
        QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 5));
        // The box was grabbed at (5, 5), so this asks for a shift of -500 both ways, from (50, 60)
        // to (-450, -440). The position is held at the rectangle's origin.
        QTest::mouseMove(box, QPoint(5 - 500, 5 - 500));
        QCOMPARE(box->pos(), QPoint(10, 20));
        QTest::mouseMove(box, QPoint(505, 505));
        // The far limit is for the top left corner, so the box's own 80 by 96 is taken off: x
        // stops at 230 and y at 324.
        QCOMPARE(box->pos(), QPoint(10 + 300 - 80, 20 + 400 - 96));
        QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(5, 5));
    }

    void dialogFieldsTwoToARow()
    {
        auto block = linesBlock();
        COsdInfoDlg dialog;
        QCOMPARE(dialog.objectName(), QString("BoxDialog_COsdInfoDlg"));
        QCOMPARE(dialog.windowTitle(), QString("COsdInfoDlg"));
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        dialog.initData(4, 3, block.get());
        QGridLayout *grid = dialog.form()->gridLayout;
        for (int p = 0; p < 4; ++p) {
            COSDInfoLineEdit *field = dialog.lineEdit(p);
            QVERIFY(field);
            QCOMPARE(field->budget(), 32);
            // The -1 is a position no field can have, so a field missing from the grid fails the
            // comparison instead of passing as row 0.
            int row = -1, column = -1, rs = 0, cs = 0;
            grid->getItemPosition(grid->indexOf(field), &row, &column, &rs, &cs);
            // Fields fill the grid row by row: field 3 belongs in row 3 / 2 = 1, column 3 % 2 = 1.
            QCOMPARE(row, p / 2);
            QCOMPARE(column, p % 2);
        }
        QCOMPARE(dialog.lineEdit(2)->text(), QStringLiteral("ABCD"));
        QCOMPARE(dialog.form()->btnOK->text(), QString("OK"));
        QCOMPARE(dialog.form()->btnCancel->text(), QString("Cancel"));
    }

    // OK writes the lines of its channel the user changed, within their
    // slots; nothing else of the block changes.
    void writesOnlyItsChannelsLines()
    {
        auto block = linesBlock();
        const QByteArray before = bytesOf(*block);
        COsdInfoDlg dialog;
        dialog.initData(4, 3, block.get());
        // Nothing has been edited yet, so collecting the lines must leave every byte of the block
        // as it was.
        dialog.getOsdInfo(block.get());
        QCOMPARE(bytesOf(*block), before);

        // 32 two-byte characters outside the CJK range fit the budget but
        // not the 64-byte slot: 31 of them are stored, the terminator kept.
        const QString wide = QString(32, QChar(0x00E9));
        // A setText from code counts as an edit too, since the next getOsdInfo writes this line.
        dialog.lineEdit(1)->setText(wide);
        QCOMPARE(dialog.lineEdit(1)->text(), wide);
        dialog.getOsdInfo(block.get());
        const char *slot = block->vOSDInfoAll[3].ppInfo[1];
        QCOMPARE(LocalText::readField(block->vOSDInfoAll[3].ppInfo[1]), QString(31, QChar(0x00E9)));
        // 31 characters of two bytes take 62 of the 64 bytes, so the last byte has to be zero.
        QCOMPARE(slot[63], '\0');
        // The slot right behind the edited one is the first to suffer if a write runs past its 64
        // bytes, as is the next channel for a write beyond the whole record.
        QCOMPARE(QByteArray(block->vOSDInfoAll[3].ppInfo[2], 5), QByteArray("ABCD\0", 5));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&block->vOSDInfoAll[4]), 796),
                 before.mid(int(offsetof(tagKestrin_OSDInfoConfigAll, vOSDInfoAll[4])), 796));
    }

    // Lines the field cannot show as the device holds them: OK untouched
    // gives each back byte for byte, and the field shows the device's text
    // whole (the budget cuts what is typed).
    void untouchedLinesKeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QString>("shown");
        const QByteArray letters40 = QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn");
        QTest::newRow("40 letters") << letters40 << QString::fromLatin1(letters40);
        const QByteArray full(64, 'q');
        QTest::newRow("64 bytes, no terminator") << full << QString(64, QLatin1Char('q'));
        // The explicit length keeps the bytes behind the zero. The field does not show them, yet
        // they must survive.
        QTest::newRow("AB, zero, XYZ") << QByteArray("AB\0XYZ", 6) << QStringLiteral("AB");
        QTest::newRow("20 two-byte characters") << LocalText::toLocal8(kCjk.repeated(20)) << kCjk.repeated(20);
        // A null QString means that no displayed text is expected, and the test then skips that
        // comparison. The bytes must still come back unchanged.
        QTest::newRow("bytes of no character") << QByteArray("\xFF\xFE\x80") << QString();
    }
    void untouchedLinesKeepTheirBytes()
    {
        QFETCH(QByteArray, slot);
        QFETCH(QString, shown);
        auto block = linesBlock();
        char *line = block->vOSDInfoAll[3].ppInfo[1];
        // Clears the 0x5A fill and the old line first, so a short sample is followed by zeros. The
        // 64-byte sample overwrites all of them and leaves no terminator.
        std::memset(line, 0, kKestrinOsdLineBytes);
        std::memcpy(line, slot.constData(), size_t(slot.size()));
        const QByteArray before = bytesOf(*block);
        COsdInfoDlg dialog;
        dialog.initData(4, 3, block.get());
        if (!shown.isNull())
            QCOMPARE(dialog.lineEdit(1)->text(), shown);
        dialog.show();
        QTest::mouseClick(dialog.form()->btnOK, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        dialog.getOsdInfo(block.get());
        QCOMPARE(bytesOf(*block), before);
    }

    // A line the user edits is written as typed, cut by the budget while
    // typing; the lines beside it keep their bytes.
    void editedLineIsWrittenAsTyped()
    {
        auto block = linesBlock();
        char *line = block->vOSDInfoAll[3].ppInfo[0];
        std::memset(line, 0, kKestrinOsdLineBytes);
        std::memcpy(line, QByteArray(40, 'k').constData(), 40);
        std::memcpy(block->vOSDInfoAll[3].ppInfo[1], "AB\0XYZ", 6);
        const QByteArray second(block->vOSDInfoAll[3].ppInfo[1], kKestrinOsdLineBytes);
        COsdInfoDlg dialog;
        dialog.initData(4, 3, block.get());
        dialog.show();
        COSDInfoLineEdit *field = dialog.lineEdit(0);
        field->setFocus();
        // Puts the cursor at the end without a selection, so the typed letter is added and does
        // not replace the text.
        field->end(false);
        QTest::keyClicks(field, QStringLiteral("z"));
        // The line was loaded with 40 letters, above the budget. The first keystroke makes it 41,
        // and the cut then keeps the first 32, so the z is lost along with eight of the old
        // letters.
        QCOMPARE(field->text(), QString(32, QLatin1Char('k')));
        dialog.getOsdInfo(block.get());
        // The 32 zeros show that the old letters 33 to 40 were cleared and not left behind the
        // shorter text.
        QCOMPARE(QByteArray(block->vOSDInfoAll[3].ppInfo[0], kKestrinOsdLineBytes),
                 QByteArray(32, 'k') + QByteArray(32, '\0'));
        QCOMPARE(QByteArray(block->vOSDInfoAll[3].ppInfo[1], kKestrinOsdLineBytes), second);
    }

    void buttonsAcceptAndReject()
    {
        COsdInfoDlg dialog;
        // A null block is allowed here: the dialog opens and closes without any lines to load.
        dialog.initData(4, 0, nullptr);
        dialog.show();
        QTest::mouseClick(dialog.form()->btnOK, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Accepting has hidden the dialog, so it must be shown again before Cancel can be clicked.
        dialog.show();
        QTest::mouseClick(dialog.form()->btnCancel, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

ZORVIK_TEST(tst_COsdInfoDlg)

} // namespace tst_cosdinfodlg_cpp
#include "tst_cosdinfodlg.moc"
