/*
 * Tests a grid of numbered channel buttons with an "All" button, filled from a byte mask with one
 * entry per channel and read back into such a mask. A test passes a mask to initData() or
 * initDataEnabled(), clicks buttons or inspects the grid, and often reads the result with
 * getPower(). The group receives only a bare pointer without a length, so the masks here have the
 * full kMaxChannels entries whatever the channel count. init() shows the group because isVisible()
 * holds only for children of a shown window.
 */
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "shell/ccheckgroupwidget.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QTest>
#include <QToolButton>
#include <array>

namespace tst_ccheckgroupwidget_cpp {

namespace {
using Mask = std::array<char, CCheckGroupWidget::kMaxChannels>;

// Starts from all zeros and sets the listed entries, so maskOf({0, 3}) begins 1, 0, 0, 1. Indices
// must be below kMaxChannels, as the array access is not checked.
Mask maskOf(std::initializer_list<int> set)
{
    Mask m{};
    for (int i : set)
        m[size_t(i)] = 1;
    return m;
}

// Sets entries 0 to n - 1 and leaves the rest zero; n may be at most kMaxChannels.
Mask fullMask(int n)
{
    Mask m{};
    for (int i = 0; i < n; ++i)
        m[size_t(i)] = 1;
    return m;
}

struct Cell
{
    // Stays -1 for a widget that is not in the grid, which no expected cell can match.
    int row = -1;
    int column = -1;
};

Cell cellOf(QGridLayout *grid, QWidget *w)
{
    const int index = grid->indexOf(w);
    Cell c;
    if (index < 0)
        return c;
    // getItemPosition() writes the spans as well, so they need a place even though they are not
    // used.
    int rs = 0, cs = 0;
    grid->getItemPosition(index, &c.row, &c.column, &rs, &cs);
    return c;
}
} // namespace

class tst_CCheckGroupWidget : public QObject
{
    Q_OBJECT

    std::unique_ptr<CCheckGroupWidget> m_group;

    // Finds the spacer as the group's direct child that is not a tool button. A further plain
    // child widget in the group could be returned instead and break the placement test.
    QWidget *spacer() const
    {
        for (QWidget *w : m_group->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (!qobject_cast<QToolButton *>(w))
                return w;
        return nullptr;
    }

private slots:
    void init()
    {
        m_group = std::make_unique<CCheckGroupWidget>();
        m_group->show();
    }
    void cleanup() { m_group.reset(); }

    void placement_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("allRow");
        QTest::addColumn<int>("allColumn");
        QTest::addColumn<int>("spacerColumn");
        QTest::addColumn<bool>("allShown");
        // With a single channel "All" has its cell but is hidden.
        QTest::newRow("1") << 1 << 0 << 1 << 2 << false;
        QTest::newRow("4") << 4 << 0 << 4 << 5 << true;
        QTest::newRow("32") << 32 << 0 << 32 << 33 << true;
        // Up to 32 channels "All" follows in the same row, at column count. Beyond that it goes to
        // row count / 32, column count % 32 + 1: 33 gives row 1, column 2, and 64 gives row 2,
        // column 1. The spacer then stands in column 32, just right of the last channel column.
        QTest::newRow("33") << 33 << 1 << 2 << 32 << true;
        QTest::newRow("64") << 64 << 2 << 1 << 32 << true;
        QTest::newRow("128") << 128 << 4 << 1 << 32 << true;
    }
    void placement()
    {
        QFETCH(int, count);
        QFETCH(int, allRow);
        QFETCH(int, allColumn);
        QFETCH(int, spacerColumn);
        QFETCH(bool, allShown);
        const Mask mask{};
        m_group->initData(count, mask.data());
        QGridLayout *grid = m_group->gridLayout();
        const Cell all = cellOf(grid, m_group->allButton());
        QCOMPARE(all.row, allRow);
        QCOMPARE(all.column, allColumn);
        const Cell sp = cellOf(grid, spacer());
        QCOMPARE(sp.row, 0);
        QCOMPARE(sp.column, spacerColumn);
        QCOMPARE(m_group->allButton()->isVisible(), allShown);
        for (int i = 0; i < count; ++i) {
            QToolButton *b = m_group->channelButton(i);
            QVERIFY(b);
            QCOMPARE(b->text(), QString::number(i + 1));
            const Cell c = cellOf(grid, b);
            // Rows hold 32 channels, so index 40, labelled 41, sits in row 1, column 8.
            QCOMPARE(c.row, i / 32);
            QCOMPARE(c.column, i % 32);
            QVERIFY(b->isVisible());
        }
        // The index just past the last channel gives null, not a spare button.
        QCOMPARE(m_group->channelButton(count), nullptr);
    }

    // On a page with too little or too much room for it, the grid keeps the
    // height of its rows: each row of channels lies below the last, "All"
    // below them, none over another.
    void rowsKeepTheirHeightWhateverThePageRoom_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pageHeight");
        // 64 channels fill two rows and push "All" into a third.
        QTest::newRow("64 on a short page") << 64 << 3 << 140;
        QTest::newRow("64 on a tall page") << 64 << 3 << 600;
        // 62 channels leave two cells free in the second row, so "All" fits there and no third row
        // is needed.
        QTest::newRow("62 on a short page") << 62 << 2 << 120;
        QTest::newRow("16 on a tall page") << 16 << 1 << 600;
    }
    void rowsKeepTheirHeightWhateverThePageRoom()
    {
        QFETCH(int, count);
        QFETCH(int, rows);
        QFETCH(int, pageHeight);
        QWidget page;
        auto *form = new QVBoxLayout(&page);
        auto *above = new QLineEdit(&page);
        auto *group = new CCheckGroupWidget(&page);
        auto *below = new QLineEdit(&page);
        // The line edits above and below compete with the group for the page's height, which is
        // what could squeeze or stretch its rows.
        for (QWidget *w : {static_cast<QWidget *>(above), static_cast<QWidget *>(group), static_cast<QWidget *>(below)})
            form->addWidget(w);
        const Mask mask{};
        group->initData(count, mask.data());
        page.resize(1000, pageHeight);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Buttons are squares of 20 pixels times the GUI scale, cut to a whole number: a scale of
        // 1.5 gives 30.
        const int side = int(20 * CMainIni::GetGuiScale());
        QCOMPARE(group->height(), rows * side);
        // The positions are exact multiples of the side, so the grid must have neither margins nor
        // spacing. Index 33 lies at (side, side).
        for (int i = 0; i < count; ++i)
            QCOMPARE(group->channelButton(i)->geometry(), QRect((i % 32) * side, (i / 32) * side, side, side));
        if (count > 32)
            QCOMPARE(group->allButton()->y(), (rows - 1) * side);
    }

    void buttonsLook()
    {
        const Mask mask{};
        m_group->initData(2, mask.data());
        for (QToolButton *b : {m_group->channelButton(0), m_group->allButton()}) {
            QCOMPARE(b->objectName(), QString("CheckButton"));
            QVERIFY(b->isCheckable());
            const int side = int(20 * CMainIni::GetGuiScale());
            QCOMPARE(b->size(), QSize(side, side));
        }
        QCOMPARE(m_group->allButton()->text(), QString("All"));
    }

    void nothingCheckedGivesZeroMask()
    {
        const Mask mask{};
        m_group->initData(16, mask.data());
        Mask out;
        // The mask starts with rubbish in every byte, so an all-zero result proves that getPower()
        // also clears the entries past the 16 channels in use.
        out.fill(char(0x5A));
        QVERIFY(!m_group->getPower(out.data()));
        QCOMPARE(out, Mask{});
    }

    void getPowerRoundTrip_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("checked");
        QTest::newRow("first and last of 8") << 8 << QList<int>{0, 7};
        // 31 and 32 are the last button of the first row and the first of the second.
        QTest::newRow("across rows of 64") << 64 << QList<int>{3, 31, 32, 63};
        QTest::newRow("128") << 128 << QList<int>{0, 64, 127};
    }
    void getPowerRoundTrip()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, checked);
        Mask in{};
        for (int i : checked)
            in[size_t(i)] = 7; // any non-zero byte selects
        m_group->initData(count, in.data());
        Mask out{};
        QVERIFY(m_group->getPower(out.data()));
        // getPower() writes 1 for a checked channel and does not give back the byte it was set
        // with, so the 7s are expected as 1s.
        Mask want{};
        for (int i : checked)
            want[size_t(i)] = 1;
        QCOMPARE(out, want);
    }

    void moreThan128ChannelsAreCut()
    {
        // A guard area after the mask: nothing may be read or written there.
        struct Guarded
        {
            Mask mask;
            // Lies directly behind the mask, so the first entries wrongly used for channels 128
            // and up would fall in here.
            std::array<char, 64> guard;
        } g{};
        g.mask = fullMask(128);
        // The filler is not zero, so a stray write of 0 or 1 would show.
        g.guard.fill(char(0x33));
        // Has to come before the call that warns; the test also fails if the message never
        // arrives.
        QTest::ignoreMessage(QtWarningMsg, "CCheckGroupWidget: 200 channels, showing the first 128");
        m_group->initData(200, g.mask.data());
        QCOMPARE(m_group->channelCount(), 128);
        QCOMPARE(m_group->channelButton(128), nullptr);
        QVERIFY(m_group->allButton()->isChecked());
        QVERIFY(m_group->getPower(g.mask.data()));
        QCOMPARE(g.mask, fullMask(128));
        for (char c : g.guard)
            QCOMPARE(c, char(0x33));
    }

    void smallerCountHidesAndReadsHiddenEntries()
    {
        const Mask eight = fullMask(8);
        m_group->initData(8, eight.data());
        QVERIFY(m_group->allButton()->isChecked());

        const Mask four = maskOf({0, 1, 2, 3});
        // Filling the same group again with fewer channels keeps the extra buttons, so
        // channelButton() still finds 4 to 7, but hides them.
        m_group->initData(4, four.data());
        for (int i = 4; i < 8; ++i)
            QVERIFY(m_group->channelButton(i)->isHidden());
        for (int i = 0; i < 4; ++i)
            QVERIFY(m_group->channelButton(i)->isChecked());
        // The hidden channels' zero bytes still take part in the first state.
        QVERIFY(!m_group->allButton()->isChecked());

        QTest::mouseClick(m_group->channelButton(2), Qt::LeftButton);
        QVERIFY(!m_group->allButton()->isChecked());
        QTest::mouseClick(m_group->channelButton(2), Qt::LeftButton);
        // After a click "All" is worked out from the four shown channels alone. They are all
        // checked again, so it turns on, although the same four left it off after initData().
        QVERIFY(m_group->allButton()->isChecked());

        Mask out{};
        QVERIFY(m_group->getPower(out.data()));
        // The hidden channels read back as zero.
        QCOMPARE(out, four);
    }

    void allChecksAndClears()
    {
        const Mask mask = maskOf({1});
        m_group->initData(5, mask.data());
        // Only channel 1 is checked and "All" is off, so the first click checks all five and the
        // next one clears them.
        QTest::mouseClick(m_group->allButton(), Qt::LeftButton);
        for (int i = 0; i < 5; ++i)
            QVERIFY(m_group->channelButton(i)->isChecked());
        QTest::mouseClick(m_group->allButton(), Qt::LeftButton);
        Mask out{};
        QVERIFY(!m_group->getPower(out.data()));
    }

    void disabledChannelsKeepTheirState()
    {
        const Mask enabled = maskOf({0, 1, 3, 5});
        // Here the mask says which channels may be used, not which are checked: 2 and 4 become
        // disabled.
        m_group->initDataEnabled(6, enabled.data());
        QVERIFY(!m_group->channelButton(2)->isEnabled());
        QVERIFY(!m_group->channelButton(4)->isEnabled());
        QTest::mouseClick(m_group->allButton(), Qt::LeftButton);
        Mask out{};
        QVERIFY(m_group->getPower(out.data()));
        // "All" checked just the enabled channels, so the result equals the enabled mask.
        QCOMPARE(out, enabled);

        // A disabled unchecked channel counts: "All" stays off after a click.
        QTest::mouseClick(m_group->channelButton(0), Qt::LeftButton);
        // The first click unchecks channel 0 and this one checks it again, which leaves 2 and 4 as
        // the only unchecked channels.
        QTest::mouseClick(m_group->channelButton(0), Qt::LeftButton);
        QVERIFY(!m_group->allButton()->isChecked());
    }

    void initDataEnabledKeepsAllState()
    {
        const Mask full = fullMask(3);
        m_group->initData(3, full.data());
        QVERIFY(m_group->allButton()->isChecked());
        // This clears the channels' checks but does not touch "All", so "All" can be on with no
        // channel checked until something is clicked.
        m_group->initDataEnabled(3, full.data());
        QVERIFY(m_group->allButton()->isChecked());
        for (int i = 0; i < 3; ++i)
            QVERIFY(!m_group->channelButton(i)->isChecked());
    }

    void nullMaskIsRefused()
    {
        const Mask mask = maskOf({0});
        m_group->initData(2, mask.data());
        QTest::ignoreMessage(QtWarningMsg, "CCheckGroupWidget: no channel mask given");
        // The null mask is refused before anything changes: the count stays 2, not 4, and channel
        // 0 keeps its check.
        m_group->initData(4, nullptr);
        QCOMPARE(m_group->channelCount(), 2);
        QVERIFY(m_group->channelButton(0)->isChecked());
    }
};

ZORVIK_TEST(tst_CCheckGroupWidget)

} // namespace tst_ccheckgroupwidget_cpp
#include "tst_ccheckgroupwidget.moc"
