// The dialog that names all channels of a recorder.
#include "testregistry.h"

#include "core/localtext.h"
#include "core/testseam.h"
#include "devconfig/channels/cchannelnameset.h"
#include "records/overlay.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <cstring>
#include <memory>

namespace tst_cchannelnameset_cpp {

namespace {

// Takes the channel name dialog through a round trip: setDataInfo shows a block of names, the
// tests read or edit the line edits, and getDataInfo writes the names back for a byte comparison.
// Helpers look up grid positions, so the layout is checked by row and column rather than by
// pixels. Each test starts with empty queues and notice recording on, because the recorded notices
// are compared as a complete list.
std::unique_ptr<tagKestrin_ChannelNameConfigAll> namesBlock()
{
    auto block = std::make_unique<tagKestrin_ChannelNameConfigAll>();
    // Every byte starts as 0x33, not zero, so the slots after the eighth hold no terminator and a
    // stray write into them shows up in a comparison.
    std::memset(block.get(), 0x33, sizeof *block);
    for (int i = 0; i < 8; ++i)
        LocalText::writeField(block->channelTitle[i], QStringLiteral("Cam %1").arg(i + 1));
    return block;
}

int rowOf(QGridLayout *grid, QWidget *w, int *column = nullptr)
{
    int row = -1, col = -1, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(w), &row, &col, &rs, &cs);
    if (column)
        *column = col;
    return row;
}

// The buttons are recognised as a nested layout with a column span of 5, so a change of that span
// in the dialog makes this return -1.
int buttonRow(QGridLayout *grid)
{
    for (int i = 0; i < grid->count(); ++i) {
        QLayoutItem *item = grid->itemAt(i);
        int row = -1, col = -1, rs = 0, cs = 0;
        grid->getItemPosition(i, &row, &col, &rs, &cs);
        if (item->layout() && cs == 5)
            return row;
    }
    return -1;
}

} // namespace

class tst_CChannelNameSet : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TestSeam::clearQueues();
        TestSeam::recordNotices(true);
    }
    void cleanup() { TestSeam::clearQueues(); }

    void rowsOfFiveChannels()
    {
        auto block = namesBlock();
        CChannelNameSet dialog;
        QCOMPARE(dialog.objectName(), QString("BoxDialog_CChannelNameSet"));
        QCOMPARE(dialog.windowTitle(), QString("ChannelName Setting"));
        QCOMPARE(dialog.maskRadius(), 15);
        QCOMPARE(dialog.setDataInfo(block.get(), 5, 5, 0), 1);
        QCOMPARE(dialog.lineEdits().size(), 5);
        QGridLayout *grid = dialog.grid();
        // Two channels share a row, with the edits in columns 1 and 4: index 3 gives row 3 / 2 = 1
        // and column 4, index 4 starts row 2 in column 1.
        const int expected[5][2] = {{0, 1}, {0, 4}, {1, 1}, {1, 4}, {2, 1}};
        for (int i = 0; i < 5; ++i) {
            int column = -1;
            QCOMPARE(rowOf(grid, dialog.lineEdits().at(i), &column), expected[i][0]);
            QCOMPARE(column, expected[i][1]);
            QCOMPARE(dialog.lineEdits().at(i)->text(), QStringLiteral("Cam %1").arg(i + 1));
        }
        // Five channels occupy rows 0 to 2, the last one half filled, so the buttons land in row
        // 3.
        QCOMPARE(buttonRow(grid), 3);
        const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
        QStringList texts;
        for (QLabel *l : labels)
            texts << l->text();
        QVERIFY(texts.contains(QStringLiteral("ChannelName5")));
        QCOMPARE(dialog.okButton()->objectName(), QString("CommonToolButton"));
    }

    void noChannelsPutTheButtonsFirst()
    {
        CChannelNameSet dialog;
        dialog.setDataInfo(nullptr, 0, 0, 0);
        QVERIFY(dialog.lineEdits().isEmpty());
        QCOMPARE(buttonRow(dialog.grid()), 0);
        // No more than the block's 64 slots are offered.
        CChannelNameSet many;
        many.setDataInfo(nullptr, 80, 80, 0);
        QCOMPARE(many.lineEdits().size(), 64);
    }

    void longNamesAreAnnouncedAndStoredWithinTheirSlot()
    {
        auto block = namesBlock();
        const QByteArray before(reinterpret_cast<const char *>(block.get()), int(sizeof *block));
        CChannelNameSet dialog;
        dialog.setDataInfo(block.get(), 3, 3, 0);
        // 63 one-byte letters plus the terminator fill the 64-byte slot exactly, so no notice may
        // appear yet.
        dialog.lineEdits().at(0)->setText(QString(63, QLatin1Char('n')));
        QVERIFY(TestSeam::recordedNotices().isEmpty());
        // 32 CJK characters: 64 bytes.
        const QString tooLong = QString::fromUtf8("中").repeated(32);
        dialog.lineEdits().at(1)->setText(tooLong);
        QCOMPARE(TestSeam::recordedNotices(), QStringList({"The channel name is too long!"}));
        QCOMPARE(dialog.lineEdits().at(1)->text(), tooLong); // left as typed

        QCOMPARE(dialog.getDataInfo(block.get()), 1);
        QCOMPARE(QByteArray(block->channelTitle[0], 64), QByteArray(63, 'n') + '\0');
        // Only whole characters are kept: 31 of them take 62 bytes and the terminator sits at 62,
        // since a 32nd would use bytes 62 and 63 and leave no room for it.
        QCOMPARE(LocalText::readField(block->channelTitle[1]), QString::fromUtf8("中").repeated(31));
        QCOMPARE(block->channelTitle[1][62], '\0');
        QCOMPARE(LocalText::readField(block->channelTitle[2]), QStringLiteral("Cam 3"));
        // Slots beyond the shown channels keep their bytes.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(block.get()) + 3 * 64, 61 * 64), before.mid(3 * 64));
    }

    // Names left as they showed go back byte for byte: a name filling its
    // slot without a terminator, bytes of no character, garbage after the
    // terminator.
    void namesLeftAloneKeepTheirBytes()
    {
        auto block = namesBlock();
        std::memset(block->channelTitle[0], 'A', 64);
        // The literal is split because the C of Cam is a hex digit and would otherwise be read as
        // part of the escape before it; the length 11 counts the embedded zero and the four bytes
        // after it.
        std::memcpy(block->channelTitle[1], "\xff\xfe\x80" "Cam\0junk", 11);
        std::memcpy(block->channelTitle[2], "Gate\0\x01\x02", 7);
        const QByteArray before(reinterpret_cast<const char *>(block.get()), int(sizeof *block));
        CChannelNameSet dialog;
        dialog.setDataInfo(block.get(), 3, 3, 0);
        QCOMPARE(dialog.getDataInfo(block.get()), 1);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(block.get()), int(sizeof *block)), before);
        // One edited name is written; the others keep their bytes.
        dialog.lineEdits().at(2)->setText(QStringLiteral("Yard"));
        QCOMPARE(dialog.getDataInfo(block.get()), 1);
        // An edited slot is rewritten in full, 4 letters and 60 zeros, so the old bytes after the
        // terminator are gone.
        QCOMPARE(QByteArray(block->channelTitle[2], 64), QByteArray("Yard") + QByteArray(60, '\0'));
        QCOMPARE(QByteArray(block->channelTitle[0], 64), before.mid(0, 64));
        QCOMPARE(QByteArray(block->channelTitle[1], 64), before.mid(64, 64));
    }

    void buttons()
    {
        auto block = namesBlock();
        CChannelNameSet dialog;
        dialog.setDataInfo(block.get(), 2, 2, 0);
        dialog.show();
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The first click ended the dialog, so it is shown again before Cancel is clicked.
        dialog.show();
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
    }
};

ZORVIK_TEST(tst_CChannelNameSet)

} // namespace tst_cchannelnameset_cpp
#include "tst_cchannelnameset.moc"
