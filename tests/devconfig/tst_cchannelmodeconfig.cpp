// The "Channel Mode" page: the mode table and its playback numbers, the
// custom split with its counts and tiles, what a save carries, a failed
// read, records a device may send out of range, and the whole way from the
// main window.  Records are seeded on the simulated recorder.
#include "channelmodefixture.h"
#include "maintenancepages.h"
#include "networkpages.h"
#include "testregistry.h"

#include "devconfig/channels/cchannelmodeconfig.h"
#include "devconfig/channels/cchndamodewnd.h"
#include "devconfig/channels/channelmoderules.h"
#include "ui_cchannelmodeconfig.h"
#include "ui_cchndamodewnd.h"

#include <QButtonGroup>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <limits>

namespace tst_cchannelmodeconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::ChannelMode;
using ZorvikTest::Network::seedCapabilities;

namespace {

// Capability bytes handed to seedCapabilities. The first one has to agree with capabilityBytes in
// kHybridRecorder, or the two ways of getting the custom split would differ.
constexpr int kCustomByte = 10;
constexpr int kKevrByte = 202;

// The HVR of the whole-way test: 4 analog and 4 digital channels, the
// custom channel capability.
const char *const kHybridRecorder = R"([device]
name = HVR-8
address = 10.0.0.71
type = HVR
analog = 4
digital = 4
capabilityBytes = 10
)";

// Positions count from 1. A position without a tile gives a null pointer that is used at once, so
// count must not exceed the number of tiles the page holds.
QStringList labels(const CChannelModeConfig *page, int count)
{
    QStringList out;
    for (int p = 1; p <= count; ++p)
        out << page->tiles().value(p)->channelText();
    return out;
}

// Lists the positions whose tile offers the switch between analog and digital. As in labels(),
// each position up to count needs a tile.
QList<int> withButton(const CChannelModeConfig *page, int count)
{
    QList<int> out;
    for (int p = 1; p <= count; ++p)
        if (page->tiles().value(p)->btnVisible())
            out << p;
    return out;
}

// Row, column and spans of a tile in the grid.
QList<int> cell(const CChannelModeConfig *page, int position)
{
    // A tile that exists but is not laid out gives an empty list. tileGrid relies on this to tell
    // that position 8 has left the grid.
    QGridLayout *grid = page->tileLayout();
    const int index = grid ? grid->indexOf(page->tiles().value(position)) : -1;
    if (index < 0)
        return {};
    int row, column, rows, columns;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    return {row, column, rows, columns};
}

} // namespace

// The page under test belongs to the shared device config window, so the helpers fetch it from
// there and do not create one. Most tests build a record, pass it to open(), act on the form as a
// user would, and compare the bytes that saved() reads back from the simulated recorder.
class tst_CChannelModeConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    // Looked up anew at each call, so no pointer is kept across a tearDown() and setUp(), which
    // fromTheMainWindow does in mid-test.
    static CChannelModeConfig *page()
    {
        return Maintenance::windowPage<CChannelModeConfig>(CapabilityRules::Func_ChannelMode);
    }
    static Ui::CChannelModeConfig *ui() { return page()->form(); }
    static QTableView *view() { return ui()->tableViewChannelMode; }

    // Binds the recorder as a whole with the capability bytes given, seeds
    // the record and shows the page until its read came back.
    bool open(const Record &record, std::initializer_list<int> capabilities = {})
    {
        // The order matters: capabilities, binding and record must all be in place before the page
        // is shown, since showing starts the read. The chain stops at the first step that fails.
        // It also asks for canSave(), so a test of a failed read cannot use this helper.
        return seedCapabilities(m_h, capabilities) && Maintenance::bindAndAnswer(m_h.device(), -1)
            && m_h.seed(kType, -1, record) && PageHarness::showRead(page()) && page()->canSave();
    }
    static void clickRow(int row)
    {
        // Column 1 holds a count, so the click lands beside the check item of column 0 and tests
        // choosing by row. The mouse event goes to the viewport because visualRect() is given in
        // its coordinates.
        const QRect cellRect = view()->visualRect(page()->model()->index(row, 1));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, cellRect.center());
    }
    // Returns a list and not one row, so that two checked rows, or none, fail a comparison too.
    static QList<int> checkedRows()
    {
        QList<int> out;
        for (int r = 0; r < page()->model()->rowCount(); ++r)
            if (page()->model()->item(r, 0)->checkState() == Qt::Checked)
                out << r;
        return out;
    }
    // The button ids are the channel counts themselves. isHidden() reads the button's own flag, so
    // the result does not depend on whether the frame around it is on screen.
    static QList<int> shownCounts()
    {
        QList<int> out;
        for (QAbstractButton *b : page()->countButtons()->buttons())
            if (!b->isHidden())
                out << page()->countButtons()->id(b);
        return out;
    }
    // Saves once and returns the record as the recorder now holds it, not as the page sent it. An
    // empty array means that the save did not go out exactly once.
    QByteArray saved()
    {
        if (PageHarness::save(page()) != 1)
            return {};
        return m_h.stored(kType, -1, kSize);
    }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup()
    {
        // Puts back the result that failedRead replaces with -3. Here it also happens when that
        // test stops early at a failed check, so the next test can read again.
        KestrinSim_SetConfigResult(kType, 0, 1);
        m_h.tearDown();
    }

    void formAndButtons()
    {
        CChannelModeConfig *p = page();
        QCOMPARE(p->objectName(), QString("DeviceConfigWidget_CChannelModeConfig"));
        QCOMPARE(p->configType(), kType);
        QVERIFY(p->recordSizeAgrees());
        QCOMPARE(p->configSize(), kSize);
        QCOMPARE(p->tiles().size(), 16);
        QCOMPARE(p->countButtons()->buttons().size(), 15);
        // The button's id equals its count. shownCounts() depends on this.
        QCOMPARE(p->countButtons()->id(ui()->radioBtn25), 25);
        // No capability bytes are given, so the checks below describe a recorder without the
        // custom split.
        QVERIFY(open(*modes({{4, 4}})));
        QVERIFY(ui()->toolButtonApply->isHidden());
        QVERIFY(!ui()->radioBtn1->isEnabled());
        QCOMPARE(ui()->toolButtonOK->objectName(), QString("CommonToolButton"));
        // Without the custom capability nothing of the custom split shows.
        QVERIFY(ui()->checkBoxCustom->isHidden());
        QVERIFY(ui()->radioFrame->isHidden());
        QVERIFY(ui()->moduleFrame->isHidden());
        CDeviceConfigWidget *w = PageHarness::window();
        QTest::mouseClick(ui()->toolButtonCancel, Qt::LeftButton);
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(w->configPanel()));
    }

    // The columns some mode has a count in, their width at GUI factor 1,
    // the check in the current mode's row and the labels above the table.
    void modeTable_data()
    {
        QTest::addColumn<int>("analogColumns");
        QTest::addColumn<int>("digitalColumns");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("virtualShown");
        QTest::addColumn<bool>("spaceShown");
        QTest::addColumn<bool>("netShown");
        // The table is 800 wide and each kind shown adds a separator column: 3 + 1 + 2 + 1 = 7
        // columns, and 800 / 7 gives 114. In the same way 4 columns give 200 and 3 give 266.
        QTest::newRow("7 columns") << 3 << 2 << 114 << true << true << true;
        // 10 + 1 + 8 + 1 = 20 columns would leave 40 each, but 50 is expected: columns do not
        // shrink below that width, while the view itself stays at 800.
        QTest::newRow("20 columns") << 10 << 8 << 50 << true << true << true;
        QTest::newRow("digital only") << 0 << 3 << 200 << false << false << true;
        QTest::newRow("analog only") << 2 << 0 << 266 << true << false << false;
    }
    void modeTable()
    {
        QFETCH(int, analogColumns);
        QFETCH(int, digitalColumns);
        QFETCH(int, width);
        QFETCH(bool, virtualShown);
        QFETCH(bool, spaceShown);
        QFETCH(bool, netShown);
        // The list starts empty with mode 1 as the current one. It is then filled by hand so that
        // mode 0 has only analog counts and mode 1 only digital ones, which lets each column be
        // traced to one row.
        auto r = modes({}, 1);
        auto &list = r->stChannelModeCfg.HVRTotalCap;
        list.nHVRCap = 2;
        const auto &analog = ChannelModeRules::analogColumns();
        const auto &digital = ChannelModeRules::digitalColumns();
        // Each count is c + 1 and so never 0; a 0 in both modes would drop the column. The first
        // column of either kind therefore holds 1.
        for (int c = 0; c < analogColumns; ++c)
            list.HVRCap[0].AnalogCap.*(analog[c].count) = uint8_t(c + 1);
        for (int c = 0; c < digitalColumns; ++c)
            list.HVRCap[1].DigitalCap.*(digital[c].count) = uint8_t(c + 1);
        QVERIFY(open(*r));

        QStandardItemModel *model = page()->model();
        // A separator is counted only when its kind has at least one column: 3 analog and 2
        // digital give 4 + 3, while 0 and 3 give just 4.
        const int columns = (analogColumns ? 1 + analogColumns : 0) + (digitalColumns ? 1 + digitalColumns : 0);
        QCOMPARE(model->columnCount(), columns);
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(view()->width(), 800);
        QCOMPARE(view()->columnWidth(0), width);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString(" "));
        if (analogColumns)
            QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("AHDH"));
        // Mode 1 is current: its row carries the check in column 0, which is
        // the digital separator when no analog column shows.
        QCOMPARE(checkedRows(), QList<int>{1});
        QVERIFY(model->item(0, 0)->isCheckable());
        // With both kinds shown, column 1 + analogColumns is the digital separator. It must not be
        // checkable, since column 0 already carries the check.
        if (analogColumns && digitalColumns)
            QVERIFY(!model->item(0, 1 + analogColumns)->isCheckable());
        // Mode 0 has no digital channel, mode 1 no analog one: "." stands
        // for them.
        const int firstCount = 1;
        // Column 1 is the first analog count if there is one, where mode 0 has 1 and mode 1
        // nothing. Otherwise it is the first digital count, and the two rows change places.
        QCOMPARE(model->item(0, firstCount)->text(), analogColumns ? QString("1") : QString("."));
        QCOMPARE(model->item(1, firstCount)->text(), analogColumns ? QString(".") : QString("1"));
        QCOMPARE(model->item(1, firstCount)->textAlignment(), Qt::AlignCenter);
        QVERIFY(!model->item(1, firstCount)->isEditable());
        QCOMPARE(ui()->labelVirtualChannel->isHidden(), !virtualShown);
        QCOMPARE(ui()->widgetSpace->isHidden(), !spaceShown);
        QCOMPARE(ui()->labelNetChannel->isHidden(), !netShown);
    }

    // A current mode past the list checks row 0; saved untouched, the
    // record keeps the device's mode.
    void currentModeOutOfRange()
    {
        QVERIFY(open(*modes({{4, 4}, {2, 6}}, 40)));
        QCOMPARE(checkedRows(), QList<int>{0});
        QCOMPARE(page()->selectedMode(), 0);
        // The row checked for display is not a choice by the user, so 40 goes back and not the 0
        // that selectedMode() gives.
        QCOMPARE(intAt(saved(), kCurrentMode), 40);
    }

    void playbackNumbers_data()
    {
        QTest::addColumn<bool>("showMax");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("byDefault");
        QTest::addColumn<QString>("shown");
        QTest::newRow("both") << true << 16 << 4 << "16 4";
        QTest::newRow("default equals maximum") << true << 8 << 8 << "8";
        QTest::newRow("not to be shown") << false << 8 << 4 << "";
        QTest::newRow("maximum 0") << true << 0 << 4 << "";
    }
    void playbackNumbers()
    {
        QFETCH(bool, showMax);
        QFETCH(int, maximum);
        QFETCH(int, byDefault);
        QFETCH(QString, shown);
        auto r = modes({{4, 4}});
        r->bShowMaxNum = showMax;
        // The maximum is taken from the digital half of the mode and the default from the analog
        // half, although both fields are called nPlayChn.
        r->stChannelModeCfg.HVRTotalCap.HVRCap[0].DigitalCap.nPlayChn = uint8_t(maximum);
        r->stChannelModeCfg.HVRTotalCap.HVRCap[0].AnalogCap.nPlayChn = uint8_t(byDefault);
        QVERIFY(open(*r));
        QStringList texts;
        // A caption and its number must show or hide together, so it is enough to collect the
        // visible numbers below: "16 4" means both pairs, "8" one pair and an empty text none.
        QCOMPARE(ui()->labelPlayback->isHidden(), ui()->labelPlsybackNum->isHidden());
        QCOMPARE(ui()->labelPlaybackDefault->isHidden(), ui()->labelPlaybackDefaultNum->isHidden());
        if (!ui()->labelPlsybackNum->isHidden())
            texts << ui()->labelPlsybackNum->text();
        if (!ui()->labelPlaybackDefaultNum->isHidden())
            texts << ui()->labelPlaybackDefaultNum->text();
        QCOMPARE(texts.join(' '), shown);
    }

    // Without the custom capability a row click moves the check and the
    // playback numbers only, and the stored split goes back as it came,
    // whatever bytes the device sent.
    void withoutTheCapabilityTheSplitStays()
    {
        auto r = modes({{4, 4}, {2, 6}});
        r->stChannelModeCfg.HVRTotalCap.HVRCap[1].DigitalCap.nPlayChn = 12;
        // The record itself allows custom counts for both modes. What keeps the split hidden is
        // therefore the absent capability and not an empty list.
        allow(*r, 0, {4, 8}, 4, 8, 8);
        allow(*r, 1, {4, 8}, 2, 8, 8);
        // Written through unsigned char so that the byte 5 is stored as it is, without a
        // conversion by the field's own type. A page that normalised the flag on saving would show
        // up as a changed byte.
        reinterpret_cast<unsigned char &>(r->stChnDAModeState.bUserCustomMode) = 5;
        r->stChnDAModeState.ChnTotalNum = 7;
        // 7 and 256 share no factor, so the 64 bytes all differ and most are neither 0 nor 1. A
        // byte moved, cleared or normalised by the page would be noticed.
        for (int p = 0; p < 64; ++p)
            r->stChnDAModeState.ChnMode[p] = char(p * 7 + 3);
        const QByteArray before = bytesOf(*r);
        QVERIFY(open(*r));
        clickRow(1);
        QCOMPARE(checkedRows(), QList<int>{1});
        QCOMPARE(ui()->labelPlsybackNum->text(), QString("12"));
        QVERIFY(ui()->moduleFrame->isHidden());
        const QByteArray after = saved();
        QCOMPARE(intAt(after, kCurrentMode), 1);
        // Only the four bytes of the current mode may differ, and an empty string means that
        // nothing else does.
        QCOMPARE(changedOutside(before, after, {{kCurrentMode, 4}}), QString());
    }

    // The simulated recorders' own records, shown and saved with OK and no
    // edit, come back byte for byte.
    void simulatedDefaultUnchanged_data()
    {
        QTest::addColumn<bool>("custom");
        QTest::newRow("plain recorder") << false;
        QTest::newRow("custom channel capability") << true;
    }
    void simulatedDefaultUnchanged()
    {
        QFETCH(bool, custom);
        // The plain case uses the harness's own device, the custom case a second recorder whose
        // catalogue text carries the capability byte.
        long device = m_h.device();
        if (custom)
            device = Maintenance::addSimDevice(QString::fromLatin1(kHybridRecorder), "10.0.0.71");
        QVERIFY(device > 0);
        QVERIFY(Maintenance::bindAndAnswer(device, -1));
        QByteArray before(kSize, '\0');
        QCOMPARE(KestrinSim_ReadConfigRecord(device, -1, kType, before.data(), kSize), 1);
        // The count 3 read here from the raw record must come back as the number of table rows
        // below.
        QCOMPARE(intAt(before, int(offsetof(Record, stChannelModeCfg))), 3);
        QVERIFY(PageHarness::showRead(page()) && page()->canSave());
        QCOMPARE(page()->model()->rowCount(), 3);
        QCOMPARE(ui()->moduleFrame->isHidden(), !custom);
        if (custom)
            QCOMPARE(labels(page(), 8), QStringList({"A1", "A2", "A3", "A4", "D1", "D2", "D3", "D4"}));
        QSignalSpy sent(page(), &CConfigPageBase::saveConfig);
        QSignalSpy results(PageHarness::window(), &CDeviceConfigWidget::notifySaveConfigResult);
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).at(0).toInt(), kType);
        QCOMPARE(sent.at(0).at(2).toInt(), kSize);
        // OK sends the record at once but the result arrives later, so the record may be read back
        // only after this wait.
        QTRY_VERIFY_WITH_TIMEOUT(!results.isEmpty(), PageHarness::kWaitMs);
        QByteArray after(kSize, '\0');
        QCOMPARE(KestrinSim_ReadConfigRecord(device, -1, kType, after.data(), kSize), 1);
        QCOMPARE(changedOutside(before, after), QString());
    }

    // A read that failed leaves only Cancel: nothing can be saved.
    void failedRead()
    {
        auto r = modes({{4, 4}});
        allow(*r, 0, {4, 8}, 4, 8, 8);
        QVERIFY(seedCapabilities(m_h, {kCustomByte}));
        // The steps of open() are written out here because open() would return false: it requires
        // canSave(), which must be false after this read.
        QVERIFY(Maintenance::bindAndAnswer(m_h.device(), -1));
        QVERIFY(m_h.seed(kType, -1, *r));
        // A valid record is already seeded, so the failure comes from the result code alone.
        // showRead() must still succeed, as a failed read is also an answer.
        KestrinSim_SetConfigResult(kType, 0, -3);
        QVERIFY(PageHarness::showRead(page()));
        QVERIFY(!page()->canSave());
        QVERIFY(!ui()->toolButtonOK->isEnabled());
        QVERIFY(!ui()->toolButtonApply->isEnabled());
        // The custom capability is present, so the count buttons would be usable after a good
        // read. Here each of them has to be disabled.
        for (QAbstractButton *b : page()->countButtons()->buttons())
            QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
        QVERIFY(ui()->toolButtonCancel->isEnabled());
        QSignalSpy sent(page(), &CConfigPageBase::saveConfig);
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        // A click on a disabled button does nothing, so it proves little about the page. The
        // direct call checks that the page itself refuses to save.
        QVERIFY(!page()->requestSave());
        QCOMPARE(sent.size(), 0);
        QTest::mouseClick(ui()->toolButtonCancel, Qt::LeftButton);
        QCOMPARE(PageHarness::window()->stack()->currentWidget(),
                 static_cast<QWidget *>(PageHarness::window()->configPanel()));
    }

    // Another row chooses its largest count with its first AnalogChnMax
    // positions analog; the current row with the custom mode in use brings
    // the stored split back.
    void choosingAMode()
    {
        auto r = modes({{4, 4}, {2, 6}});
        allow(*r, 0, {4, 6, 8}, 4, 8, 8);
        allow(*r, 1, {2, 4, 6}, 2, 8, 8);
        // Three analog positions are stored although mode 0 allows four. The stored split can thus
        // be told from the one a fresh choice would make, which would begin with A1 to A4.
        stored(*r, true, 8, 3);
        QVERIFY(open(*r, {kCustomByte}));
        QVERIFY(ui()->checkBoxCustom->isChecked());
        QCOMPARE(page()->customCount(), 8);
        QVERIFY(ui()->radioBtn8->isChecked());
        QCOMPARE(labels(page(), 8), QStringList({"A1", "A2", "A3", "D1", "D2", "D3", "D4", "D5"}));

        clickRow(1);
        // Row 1 offers 2, 4 and 6, so 6 is chosen. Its analog maximum of 2 makes positions 1 and 2
        // analog and leaves 3 to 6 digital.
        QCOMPARE(shownCounts(), QList<int>({2, 4, 6}));
        QVERIFY(ui()->radioBtn6->isChecked());
        QCOMPARE(page()->customCount(), 6);
        QVERIFY(!ui()->checkBoxCustom->isChecked());
        QVERIFY(!ui()->radioFrame->isEnabled());
        QCOMPARE(labels(page(), 6), QStringList({"A1", "A2", "D1", "D2", "D3", "D4"}));
        // Tiles 7 and 8 were in use for the count of 8; a smaller count hides them but keeps them
        // in the map.
        QVERIFY(page()->tiles().value(7)->isHidden());

        // Going back to the recorder's current mode restores the check box, the count and the
        // three analog positions from the record, not the largest count with its default split.
        clickRow(0);
        QVERIFY(ui()->checkBoxCustom->isChecked());
        QVERIFY(ui()->radioBtn8->isChecked());
        QCOMPARE(labels(page(), 8), QStringList({"A1", "A2", "A3", "D1", "D2", "D3", "D4", "D5"}));
    }

    // Where the tiles of a count go.
    void tileGrid()
    {
        auto r = modes({{4, 4}});
        allow(*r, 0, {6, 8}, 4, 8, 8);
        stored(*r, true, 7, 4); // a count without a button
        QVERIFY(open(*r, {kCustomByte}));
        QCOMPARE(page()->customCount(), 7);
        for (int p = 1; p <= 7; ++p)
            QCOMPARE(cell(page(), p), (QList<int>{(p - 1) / 2, (p - 1) % 2, 1, 1}));
        QVERIFY(cell(page(), 8).isEmpty());
        QVERIFY(page()->tiles().value(8)->isHidden());
        QVERIFY(ui()->radioFrame->isEnabled());
        QTest::mouseClick(ui()->radioBtn6, Qt::LeftButton);
        QCOMPARE(page()->customCount(), 6);
        // Six tiles form a 3 by 3 grid in which the first one covers 2 by 2 cells. The bottom row
        // runs backwards, with 6, 5 and 4 from left to right, so the numbers go round the large
        // tile.
        QCOMPARE(cell(page(), 1), (QList<int>{0, 0, 2, 2}));
        QCOMPARE(cell(page(), 6), (QList<int>{2, 0, 1, 1}));
        QCOMPARE(cell(page(), 5), (QList<int>{2, 1, 1, 1}));
        QCOMPARE(cell(page(), 4), (QList<int>{2, 2, 1, 1}));
        QVERIFY(page()->tiles().value(7)->isHidden());
    }

    // The boundary tiles switch while the target kind is below its maximum.
    void switchingTheBoundary()
    {
        auto r = modes({{4, 4}, {4, 4}});
        // Mode 0 allows 4 analog and 4 digital channels. A split of 4 and 4 has both kinds at
        // their maximum, so no tile can switch. Mode 1 allows a fifth digital channel, which frees
        // the last analog tile.
        allow(*r, 0, {8}, 4, 4, 8);
        allow(*r, 1, {8}, 4, 5, 8);
        stored(*r, true, 8, 4);
        QVERIFY(open(*r, {kCustomByte}));
        QCOMPARE(withButton(page(), 8), QList<int>{});

        clickRow(1);
        // Choosing another row clears the custom check, and the tiles can be switched only after
        // it is set again.
        ui()->checkBoxCustom->click();
        QVERIFY(ui()->moduleFrame->isEnabled());
        QCOMPARE(withButton(page(), 8), QList<int>{4});
        CChnDAModeWnd *tile4 = page()->tiles().value(4);
        QCOMPARE(tile4->type(), 1);
        // Position 4 turns digital, giving 3 analog and 5 digital. Digital is now at its maximum
        // of 5 while analog is below 4, so the same tile offers the way back and stays the only
        // one with a button.
        QTest::mouseClick(tile4->form()->btnDAChange, Qt::LeftButton);
        QCOMPARE(labels(page(), 8), QStringList({"A1", "A2", "A3", "D1", "D2", "D3", "D4", "D5"}));
        QCOMPARE(withButton(page(), 8), QList<int>{4});
        QCOMPARE(tile4->type(), 0);

        // The icon follows the toggle state.
        tile4->repaint();
        // The icon names the target of the switch and not the present kind: tile 4 is digital now
        // and shows the way to analog. repaint() paints at once, so the path can be read directly
        // afterwards.
        QCOMPARE(tile4->iconPath(), CStyleManager::styleDir() + "/icons/toA.png");
        tile4->setDAStatus(true);
        tile4->repaint();
        QCOMPARE(tile4->iconPath(), CStyleManager::styleDir() + "/icons/toD.png");

        QSignalSpy sent(page(), &CConfigPageBase::saveConfig);
        QSignalSpy results(PageHarness::window(), &CDeviceConfigWidget::notifySaveConfigResult);
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        QCOMPARE(sent.size(), 1);
        // The spy holds only the raw pointer from the signal, so the bytes are copied here, before
        // the event loop runs again.
        const QByteArray out(sent.at(0).at(1).value<char *>(), kSize);
        QCOMPARE(intAt(out, kCurrentMode), 1);
        QCOMPARE(int(out.at(kUserCustom)), 1);
        QCOMPARE(intAt(out, kTotal), 8);
        // The length is given because the text contains zero bytes. Kind 1 is analog and 0
        // digital; the ninth byte lies past the count of 8 and has to stay 0.
        QCOMPARE(out.mid(kKinds, 9), QByteArray("\1\1\1\0\0\0\0\0\0", 9));
        QTRY_VERIFY_WITH_TIMEOUT(!results.isEmpty(), PageHarness::kWaitMs);
        QCOMPARE(m_h.stored(kType, -1, kSize), out);
    }

    void kevrLabels()
    {
        auto r = modes({{2, 2}});
        allow(*r, 0, {4}, 2, 2, 4);
        stored(*r, false, 4, 2);
        // Both bytes are needed: the first makes the custom split show at all, the second changes
        // the prefix of the analog labels. Digital labels keep their D.
        QVERIFY(open(*r, {kCustomByte, kKevrByte}));
        QCOMPARE(labels(page(), 4), QStringList({"KEVR1", "KEVR2", "D1", "D2"}));
    }

    // Records out of range: tiles held to 64, no 33rd mode, a stored count
    // past 64 chooses nothing and writes nothing.
    void recordsOutOfRange()
    {
        auto r = modes({});
        // The count claims 40 modes while the loop below fills just the entries the array has. The
        // page must stop at those 32 rows.
        r->stChannelModeCfg.HVRTotalCap.nHVRCap = 40;
        for (auto &m : r->stChannelModeCfg.HVRTotalCap.HVRCap)
            m.AnalogCap.n1080PChn = 1;
        // 64 is the largest count offered, split 32 and 32, although the total allowed is given as
        // 200.
        allow(*r, 0, {64}, 32, 32, 200);
        r->stChnDAModeState.ChnTotalNum = 70;
        r->stChnDAModeState.ChnMode[0] = 1;
        const QByteArray before = bytesOf(*r);
        QVERIFY(open(*r, {kCustomByte}));
        QCOMPARE(page()->model()->rowCount(), 32);
        // The count is kept as read, 70, while the tiles stay at the 16 the page starts with.
        // Because no split was chosen, the save must return the record unchanged.
        QCOMPARE(page()->customCount(), 70);
        QCOMPARE(page()->tiles().size(), 16);
        QCOMPARE(changedOutside(before, saved(), {}), QString());

        // A full list and the largest count it offers.
        clickRow(1);
        clickRow(0);
        QVERIFY(ui()->radioBtn64->isChecked());
        // The tiles grow from 16 to 64 on demand, and their keys still run from 1 up to the count.
        QCOMPARE(page()->tiles().size(), 64);
        QCOMPARE(page()->tiles().lastKey(), 64);
        const QByteArray after = saved();
        QCOMPARE(intAt(after, kTotal), 64);
        // The analog maximum of 32 fills the first half with kind 1, and the other 32 positions
        // are digital.
        QCOMPARE(after.mid(kKinds, 64), QByteArray(32, '\1') + QByteArray(32, '\0'));
        // From kAbility on the record describes what the device can do, and a save must hand that
        // back untouched.
        QCOMPARE(after.mid(kAbility), before.mid(kAbility));
    }

    // The largest count a device can send is counted over the tiles only:
    // a tile's switch answers at once, whatever kinds the tiles have, and
    // the count goes back as read.
    void hugeStoredCount_data()
    {
        QTest::addColumn<int>("analog");
        QTest::addColumn<int>("tile");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("analog first") << 4 << 4 << QStringList({"A1", "A2", "A3", "A4", "D1", "D2", "D3", "D4"});
        QTest::newRow("all digital") << 0 << 1 << QStringList({"D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8"});
    }
    void hugeStoredCount()
    {
        QFETCH(int, analog);
        QFETCH(int, tile);
        QFETCH(QStringList, shown);
        auto r = modes({{4, 4}});
        allow(*r, 0, {8}, 4, 4, 8);
        stored(*r, true, 8, analog);
        // stored() first writes eight sensible kinds, then only the count is replaced, so the
        // tiles still have a split to show.
        r->stChnDAModeState.ChnTotalNum = std::numeric_limits<int32_t>::max();
        const QByteArray before = bytesOf(*r);
        QVERIFY(open(*r, {kCustomByte}));
        QCOMPARE(page()->customCount(), std::numeric_limits<int>::max());
        QElapsedTimer clock;
        clock.start();
        // Two calls for the same tile must end with the split they began with. The time limit
        // catches a loop that runs up to the stored count, which would take about two thousand
        // million steps.
        page()->onUpdateChannelMode(tile);
        page()->onUpdateChannelMode(tile);
        QVERIFY2(clock.elapsed() < 200, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(labels(page(), 8), shown);
        QCOMPARE(changedOutside(before, saved(), {}), QString());
    }

    // The whole way: an HVR from catalogue text, "Device Config", the HVR in
    // the tree, "Channel Mode", row 2, "ModuleCustom", count 8, a boundary
    // tile, OK; showing the page again brings the split back.
    void fromTheMainWindow()
    {
        // init() has already set up the default harness. It is taken down first because this test
        // needs a setup with other arguments.
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        const long device = Maintenance::addSimDevice(QString::fromLatin1(kHybridRecorder), "10.0.0.71");
        QVERIFY(device > 0);
        // A local object, so the main window is destroyed before cleanup() tears the harness down.
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::openFromMainWindow(mainWindow, device, CapabilityRules::GroupSystemTools,
                                        CapabilityRules::Func_ChannelMode, "Channel Mode");
        // A failed check inside the helper returns from the helper only. Without this test the
        // function would carry on with a page that may never have opened.
        if (QTest::currentTestFailed())
            return;
        CDeviceConfigWidget *w = PageHarness::window();
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(page()));
        QTRY_VERIFY_WITH_TIMEOUT(page()->isEnabled() && page()->canSave(), PageHarness::kWaitMs);
        QCOMPARE(page()->model()->rowCount(), 3);
        // The second row's first count is 2, which is why position 2 is the boundary tile further
        // down.
        QCOMPARE(page()->model()->item(1, 1)->text(), QString("2"));

        clickRow(1);
        // The click aims 5 pixels from the left edge, at the box itself. The centre of a wide
        // check box can lie outside the area that reacts.
        QTest::mouseClick(ui()->checkBoxCustom, Qt::LeftButton, {}, QPoint(5, ui()->checkBoxCustom->height() / 2));
        QVERIFY(ui()->checkBoxCustom->isChecked());
        QTest::mouseClick(ui()->radioBtn8, Qt::LeftButton);
        QCOMPARE(page()->customCount(), 8);
        QCOMPARE(withButton(page(), 8), QList<int>{2});
        // The second of two analog positions turns digital, so A1 remains and the digital labels
        // are numbered anew from D1 to D7.
        QTest::mouseClick(page()->tiles().value(2)->form()->btnDAChange, Qt::LeftButton);
        const QStringList split = {"A1", "D1", "D2", "D3", "D4", "D5", "D6", "D7"};
        QCOMPARE(labels(page(), 8), split);

        QSignalSpy results(w, &CDeviceConfigWidget::notifySaveConfigResult);
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(w->configPanel()));
        QTRY_VERIFY_WITH_TIMEOUT(!results.isEmpty(), PageHarness::kWaitMs);
        // The record is read from the simulator directly, so these checks do not depend on what
        // the page believes it has saved.
        QByteArray held(kSize, '\0');
        QCOMPARE(KestrinSim_ReadConfigRecord(device, -1, kType, held.data(), kSize), 1);
        QCOMPARE(intAt(held, kCurrentMode), 1);
        QCOMPARE(int(held.at(kUserCustom)), 1);
        QCOMPARE(intAt(held, kTotal), 8);
        // One analog position followed by seven digital ones, matching the labels in split.
        QCOMPARE(held.mid(kKinds, 8), QByteArray("\1\0\0\0\0\0\0\0", 8));

        // Showing the page again starts a new read, so what follows comes from the saved record
        // and not from state left in the form.
        QVERIFY(PageHarness::showRead(page()));
        QCOMPARE(checkedRows(), QList<int>{1});
        QVERIFY(ui()->checkBoxCustom->isChecked());
        QVERIFY(ui()->radioBtn8->isChecked());
        QCOMPARE(labels(page(), 8), split);
    }
};

ZORVIK_TEST(tst_CChannelModeConfig)

} // namespace tst_cchannelmodeconfig_cpp
#include "tst_cchannelmodeconfig.moc"
