// The "Overlay" page: its channel list and what it shows for each kind of
// channel, the name rules, where boxes and masks go on saving, what a save
// leaves of the record, a failed read, bounded reads of what a device sends,
// its two dialogs and the operator's whole way from the main window.
// Records are seeded on the simulated "Test NVR".
#include "maintenancepages.h"
#include "shippedskin.h"
#include "../look/pixelmeasure.h"
#include "testregistry.h"

#include "core/localtext.h"
#include "core/testseam.h"
#include "devconfig/channels/cchannelnameset.h"
#include "devconfig/channels/cosdinfodlg.h"
#include "devconfig/channels/cosdinfolineedit.h"
#include "devconfig/channels/cosdinfowidget.h"
#include "devconfig/channels/coutputmodeconfig.h"
#include "devconfig/system/capabilityrules.h"
#include "devconfig/system/widgets/coverplayosdwidget.h"
#include "devconfig/system/widgets/cregionalcoveragewidget.h"
#include "records/overlay.h"
#include "ui_cosdinfodlg.h"
#include "ui_coutputmodeconfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QScopeGuard>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <memory>

namespace tst_coutputmodeconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Maintenance;
using ZorvikTest::addThemeRows;
using ZorvikTest::applyShippedSkin;
using ZorvikTest::dropShippedSkin;
using ZorvikTest::linkBuiltSkin;

namespace {

using Record = tagKestrin_OUTPUT_MODE_CONFIG_INFO;
// Every seed, stored read and forced answer below uses this config type, and form() checks that
// the page reports the same one.
constexpr int kType = 42;
// Taken from the struct, while form() compares the page's size with a number written out, so a
// change of the record's layout shows up there.
constexpr int kSize = int(sizeof(Record));

// The buffer is zeroed before the copy and the copy is cut at kSize, so short input leaves a zero
// tail, longer input is truncated, and an empty array gives an all-zero record. It lives on the
// heap because the record is over a megabyte.
std::unique_ptr<Record> recordFrom(const QByteArray &bytes)
{
    auto r = std::make_unique<Record>();
    std::memset(static_cast<void *>(r.get()), 0, sizeof *r);
    std::memcpy(static_cast<void *>(r.get()), bytes.constData(), size_t(qMin<qsizetype>(bytes.size(), kSize)));
    return r;
}

// Copies the whole record with its padding, so the result may outlive r and can be compared byte
// by byte.
QByteArray raw(const Record &r)
{
    return QByteArray(reinterpret_cast<const char *>(&r), kSize);
}

// The index counts from 0 and is not checked here. The reference points into r, so r must outlive
// it.
tagKestrin_CONFIG_VIDEOWIDGET &slotOf(Record &r, int ch)
{
    return r.stOutPutConfig.stVideoWidgetCfgs.vVideoWidegetConfigAll[ch];
}

// Gives the start and length of one channel's slot for changedOutside(). The start is counted from
// the beginning of stVideoWidgetCfgs, which takes the slot array to be its first member; slot 2
// then begins two slot sizes further on.
ByteRange slotRange(int ch)
{
    return {int(offsetof(Record, stOutPutConfig.stVideoWidgetCfgs)) + ch * int(sizeof(tagKestrin_CONFIG_VIDEOWIDGET)),
            int(sizeof(tagKestrin_CONFIG_VIDEOWIDGET))};
}

// The two ranges a save may redraw even when the operator edits nothing; tests pass them to
// changedOutside() as permitted differences.
const ByteRange kTitleDot = ZT_FIELD(tagKestrin_OutPutConfig, stTitleDot);
const ByteRange kOsdDot = ZT_FIELD(tagKestrin_OutPutConfig, stOsdDot);

// The form's names of the controls (its tool buttons are renamed for the
// style sheet).
const QStringList kControlNames{"lineEditChannelName", "toolButtonChannelNameSetting", "checkBoxEnableChannel",
                                "checkBoxEnableTime", "checkBoxRecordStatus", "checkBoxAlarmStatus",
                                "checkBoxAntiShake", "comboBoxResolution", "checkBoxReginMaskOverLay",
                                "toolButtonAddReginMask", "checkBoxOsd", "btnSetOsd", "horizontalSliderTransparency"};

// Widgets are paired with names by index, so the list passed in must follow the order of
// kControlNames. isVisibleTo() asks whether a widget would show if the page did, so the answer
// does not depend on the page itself being on screen.
QStringList visibleOf(QWidget *page, const QList<QWidget *> &widgets)
{
    QStringList out;
    for (int i = 0; i < widgets.size(); ++i)
        if (widgets.at(i)->isVisibleTo(page))
            out << kControlNames.value(i);
    return out;
}

} // namespace

// A typical test builds a record, lets open() seed it on the simulated device and show a channel,
// works the page's controls, then examines the record that saved() reads back from the device.
// Comparing whole records catches writes to fields the page had no business touching.
class tst_COutputModeConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    // Looked up on each call instead of being kept, because the harness is set up and torn down
    // around every test.
    static COutputModeConfig *page() { return windowPage<COutputModeConfig>(CapabilityRules::Func_Overlay); }
    static Ui::CEncodeOverlayConfig *ui() { return page()->form(); }

    // Reads the device's record as it stands, so it must be called before a test seeds its own.
    // Channel -1 addresses the whole record.
    std::unique_ptr<Record> factory() const { return recordFrom(m_h.stored(kType, -1, kSize)); }

    // A recorder with 4 analog and 4 digital channels; its clock is unset so
    // that it does not run between the seed and the read.
    std::unique_ptr<Record> fourAndFour() const
    {
        // Indexes 0 to 3 are the analog channels and 4 to 7 the digital ones. The names count from
        // 0 but the page's list counts from 1, so list entry "5" is index 4 with the name "Cam 4".
        auto r = factory();
        r->stOutPutConfig.nAnologChannelNum = 4;
        r->stOutPutConfig.nDigitalChnnelNum = 4;
        r->stOutPutConfig.bIsIPC = false;
        std::memset(&r->stGeneralConfig.stConfigNormal.sysTime, 0, sizeof r->stGeneralConfig.stConfigNormal.sysTime);
        for (int ch = 0; ch < 8; ++ch)
            LocalText::writeField(r->stOutPutConfig.stChannelNameCfgs.channelTitle[ch], QStringLiteral("Cam %1").arg(ch));
        return r;
    }

    // The record is seeded under -1 whichever channel is opened, since it holds the slots of all
    // channels. If seeding fails the page is not opened, and the caller sees false.
    bool open(const Record &r, int channel) { return m_h.seed(kType, -1, raw(r)) && m_h.open(page(), channel); }
    // Reads the record back from the device instead of the page's buffer, so it shows what really
    // arrived. Any answer but 1 yields an all-zero record, so a failed save cannot pass off the
    // earlier stored names as its result.
    std::unique_ptr<Record> saved(int *result = nullptr) const
    {
        const int answer = PageHarness::save(page());
        if (result)
            *result = answer;
        return recordFrom(answer == 1 ? m_h.stored(kType, -1, kSize) : QByteArray());
    }

    // Keep this order equal to that of kControlNames; adding a control to one list alone shifts
    // every later name.
    QList<QWidget *> controls() const
    {
        Ui::CEncodeOverlayConfig *f = ui();
        return {f->lineEditChannelName, f->toolButtonChannelNameSetting, f->checkBoxEnableChannel,
                f->checkBoxEnableTime, f->checkBoxRecordStatus, f->checkBoxAlarmStatus, f->checkBoxAntiShake,
                f->comboBoxResolution, f->checkBoxReginMaskOverLay, f->toolButtonAddReginMask, f->checkBoxOsd,
                f->btnSetOsd, f->horizontalSliderTransparency};
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        // Notices are collected so that tests can compare their texts. nameRules() and
        // deviceNamesTheFieldRefuses() count on the list being empty at their start.
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        // failedRead() makes the device refuse this record, and a failed check leaves a test
        // function at once. Resetting the answer here keeps that refusal from reaching the next
        // test.
        KestrinSim_SetConfigResult(kType, 0, 1);
        m_h.tearDown();
    }

    void form()
    {
        COutputModeConfig *p = page();
        QCOMPARE(p->objectName(), QString("DeviceConfigWidget_COutputModeConfig"));
        QCOMPARE(p->configType(), kType);
        QVERIFY(p->recordSizeAgrees());
        // Written as a number on purpose: comparing with sizeof alone would still agree after an
        // accidental change to the struct.
        QCOMPARE(p->configSize(), 1413520);
        QCOMPARE(ui()->Video->size(), QSize(CConfigPageBase::scaled(550), CConfigPageBase::scaled(500)));
        // This limit counts characters, not bytes. A name of 22 CJK characters fits it easily but
        // takes 44 bytes, so the byte limit needs a check of its own, which nameRules() covers.
        QCOMPARE(ui()->lineEditChannelName->maxLength(), 42);
        QCOMPARE(ui()->lineEditChannelName->contextMenuPolicy(), Qt::NoContextMenu);
        // All six buttons share one object name, so objectName() cannot tell them apart and the
        // visibility checks use their own name list.
        for (QToolButton *b : {ui()->toolButtonChannelNameSetting, ui()->toolButtonAddReginMask, ui()->btnSetOsd,
                               p->applyButton(), p->okButton(), p->cancelButton()})
            QCOMPARE(b->objectName(), QString("CommonToolButton"));
        QCOMPARE(QStringList({p->applyButton()->text(), p->okButton()->text(), p->cancelButton()->text()}),
                 QStringList({"Apply", "OK", "Cancel"}));
    }

    void whatEachChannelShows()
    {
        auto r = fourAndFour();
        QVERIFY(open(*r, 0));
        // Four analog and four digital channels make eight numbered entries, with "ALL" after
        // them.
        QCOMPARE(comboTexts(ui()->comboBoxCho), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "ALL"}));
        QCOMPARE(ui()->comboBoxCho->currentText(), QString("1"));
        // An analog channel of a recorder offers its own name, time, mask and text controls. The
        // status switches and the monitor resolution belong to the recorder and appear under
        // "ALL"; the transparency slider is expected in none of the three views.
        QCOMPARE(visibleOf(page(), controls()),
                 QStringList({"lineEditChannelName", "checkBoxEnableChannel", "checkBoxEnableTime",
                              "checkBoxReginMaskOverLay", "toolButtonAddReginMask", "checkBoxOsd", "btnSetOsd"}));
        // The edit takes its text from the table of channel names, while the box on the picture
        // starts from the title kept in the widget slot. That is why the two differ here until
        // somebody types.
        QCOMPARE(ui()->lineEditChannelName->text(), QString("Cam 0"));
        QVERIFY(page()->channelBox() && page()->channelBox()->isVisible());
        QCOMPARE(page()->channelBox()->getName(), QString("Front")); // the title text kept with the widgets
        QVERIFY(page()->timeBox() && page()->timeBox()->isVisible());

        // Channel 5: a digital channel shows only its name.
        QVERIFY(m_h.open(page(), 4));
        QCOMPARE(visibleOf(page(), controls()), QStringList({"lineEditChannelName"}));
        QCOMPARE(ui()->lineEditChannelName->text(), QString("Cam 4"));
        QCOMPARE(ui()->comboBoxCho->currentText(), QString("5"));
        QVERIFY(!page()->channelBox()->isVisible());

        // "ALL": the recorder's switches, the names "Setting" and its monitor.
        QVERIFY(m_h.open(page(), -1));
        QCOMPARE(visibleOf(page(), controls()),
                 QStringList({"toolButtonChannelNameSetting", "checkBoxRecordStatus", "checkBoxAlarmStatus",
                              "checkBoxAntiShake", "comboBoxResolution"}));
        // The label is not in the list of controls, so it is checked separately.
        QVERIFY(ui()->label_2->isVisibleTo(page()));
        QCOMPARE(comboTexts(ui()->comboBoxResolution), QStringList({"1920*1080", "1280*1024", "1024*768"}));
        QCOMPARE(ui()->comboBoxResolution->currentText(), QString("1920*1080"));
        QCOMPARE(ui()->comboBoxCho->currentText(), QString("ALL"));
        QVERIFY(ui()->checkBoxRecordStatus->isChecked());
    }

    // Choosing a channel in the list binds it and reads again.
    void choosingAChannel()
    {
        auto r = fourAndFour();
        QVERIFY(open(*r, 0));
        // Index 2 is the entry "3", that is, channel 2 counted from 0.
        ui()->comboBoxCho->setCurrentIndex(2);
        // The read that follows the choice is asynchronous. The binding is awaited first, then the
        // page's readiness to save, and the name is compared last; checked earlier, the edit could
        // still hold "Cam 0".
        QTRY_COMPARE_WITH_TIMEOUT(PageHarness::window()->boundChannel(), 2, PageHarness::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(page()->canSave(), PageHarness::kWaitMs);
        QCOMPARE(ui()->lineEditChannelName->text(), QString("Cam 2"));
    }

    // A camera's "ALL" is the whole device: nothing of a channel -1 slot.
    void aCamerasAllIsTheWholeDevice()
    {
        auto r = factory();
        r->stOutPutConfig.bIsIPC = true;
        r->stOutPutConfig.nAnologChannelNum = 1;
        r->stOutPutConfig.nDigitalChnnelNum = 0;
        // With no monitor resolutions the combo box stays hidden, so it is missing from the
        // expected list below.
        r->stOutPutConfig.stVGAResilutionAbility.vVGANum = 0;
        QVERIFY(open(*r, -1));
        QCOMPARE(comboTexts(ui()->comboBoxCho), QStringList({"1", "ALL"}));
        QCOMPARE(visibleOf(page(), controls()),
                 QStringList({"toolButtonChannelNameSetting", "checkBoxRecordStatus", "checkBoxAlarmStatus",
                              "checkBoxAntiShake"}));
        // Taken after the record is shown and just before the save, so the comparison covers the
        // save alone.
        const QByteArray before = m_h.stored(kType, -1, kSize);
        int result = 0;
        const auto after = saved(&result);
        QCOMPARE(result, 1);
        // No range is excepted here, not even the dot matrices: under "ALL" there is no single
        // channel whose title could be drawn, so the save must return every byte as it was.
        QCOMPARE(changedOutside(before, raw(*after)), QString());

        // Channel 1 of the camera shows the camera's controls.
        QVERIFY(m_h.open(page(), 0));
        // Unlike a recorder's channel, a camera's single channel shows the device-wide status
        // switches beside its own. The names button remains with "ALL".
        QVERIFY(ui()->checkBoxRecordStatus->isVisibleTo(page()));
        QVERIFY(ui()->checkBoxEnableChannel->isVisibleTo(page()));
        QVERIFY(!ui()->toolButtonChannelNameSetting->isVisibleTo(page()));
    }

    // A list of more than 64 channels offers the record's 64.
    void atMost64Channels()
    {
        auto r = fourAndFour();
        // 40 + 40 asks for 80 channels. The list stops at 64, and "ALL" brings the count to 65, so
        // index 63 reads "64" and index 64 is "ALL".
        r->stOutPutConfig.nAnologChannelNum = 40;
        r->stOutPutConfig.nDigitalChnnelNum = 40;
        QVERIFY(open(*r, -1));
        QCOMPARE(ui()->comboBoxCho->count(), 65);
        QCOMPARE(ui()->comboBoxCho->itemText(63), QString("64"));
    }

    void nameRules()
    {
        auto r = fourAndFour();
        QVERIFY(open(*r, 0));
        QLineEdit *name = ui()->lineEditChannelName;
        name->setText("Gate");
        // Typing a name updates the box on the picture at once, before any save.
        QCOMPARE(page()->channelBox()->getName(), QString("Gate"));
        // The backslash and the double quote are each taken back out of the edit with one notice,
        // leaving the last accepted text.
        QTest::keyClicks(name, "\\");
        QCOMPARE(name->text(), QString("Gate"));
        QTest::keyClicks(name, "\"");
        QCOMPARE(name->text(), QString("Gate"));
        QCOMPARE(TestSeam::recordedNotices(), QStringList({"Unsupport character", "Unsupport character"}));
        // 22 CJK characters are 44 bytes: refused silently.
        name->setText(QString::fromUtf8("中").repeated(22));
        // The refused text is replaced by the last accepted name, not cut down to a length that
        // would fit.
        QCOMPARE(name->text(), QString("Gate"));
        // 21 characters of two bytes make 42 bytes, exactly the limit, so this name is accepted.
        name->setText(QString::fromUtf8("中").repeated(21));
        QCOMPARE(name->text(), QString::fromUtf8("中").repeated(21));
        // Still the two notices from the forbidden characters: a name that is too long adds none.
        QCOMPARE(TestSeam::recordedNotices().size(), 2);
        const auto after = saved();
        QCOMPARE(LocalText::readField(after->stOutPutConfig.stChannelNameCfgs.channelTitle[0]),
                 QString::fromUtf8("中").repeated(21));
        // The width depends on the text as drawn, so it is merely required to be above zero, while
        // the height is fixed.
        QVERIFY(after->stOutPutConfig.stTitleDot.width > 0);
        QCOMPARE(after->stOutPutConfig.stTitleDot.height, 24);
    }

    // Names the device sends that the field may not hold are not shown, and
    // a save without an edit leaves them as they were.
    void deviceNamesTheFieldRefuses()
    {
        auto r = fourAndFour();
        char *long50 = r->stOutPutConfig.stChannelNameCfgs.channelTitle[1];
        // 50 bytes exceed the 42 the edit accepts. The byte after them has to stay zero, as the
        // last comparison of this test reads 51 bytes.
        std::memset(long50, 'L', 50);
        LocalText::writeField(r->stOutPutConfig.stChannelNameCfgs.channelTitle[2], QStringLiteral("a\"b"));
        // A name filling its slot without a terminator.
        std::memset(r->stOutPutConfig.stChannelNameCfgs.channelTitle[3], 'F', 64);
        QVERIFY(open(*r, 0));
        QCOMPARE(ui()->lineEditChannelName->text(), QString("Cam 0"));
        QVERIFY(m_h.open(page(), 1));
        // The refused name leaves the edit with the text of the channel shown before, so "Cam 0"
        // is now on display for another channel. A name that is too long raises no notice, whereas
        // the quote in channel 2 does.
        QCOMPARE(ui()->lineEditChannelName->text(), QString("Cam 0"));
        QVERIFY(TestSeam::recordedNotices().isEmpty());
        QVERIFY(m_h.open(page(), 2));
        QCOMPARE(ui()->lineEditChannelName->text(), QString("Cam 0"));
        QCOMPARE(TestSeam::recordedNotices(), QStringList({"Unsupport character"}));
        QVERIFY(m_h.open(page(), 3));
        QCOMPARE(ui()->lineEditChannelName->text(), QString("Cam 0"));
        const QByteArray before = m_h.stored(kType, -1, kSize);
        const auto after = saved();
        // The edit shows "Cam 0" while channel 3 is bound. A save that simply wrote the edit's
        // text would rename channel 3; leaving out nothing but the dot matrices from the
        // comparison proves that its 64 bytes stay as they were.
        QCOMPARE(changedOutside(before, raw(*after), {kTitleDot, kOsdDot}), QString());
        QVERIFY(m_h.open(page(), 1));
        const auto again = saved();
        // The same for the long name: all 50 letters and the terminator are still there, neither
        // cut to 42 bytes nor replaced by the text on display.
        QCOMPARE(QByteArray(again->stOutPutConfig.stChannelNameCfgs.channelTitle[1], 51), QByteArray(50, 'L') + '\0');
    }

    // A later save sends the name typed: typed over and applied, then typed
    // back to the name it showed and applied, the channel has that name.
    void laterSaveSendsTheTypedName()
    {
        QVERIFY(open(*fourAndFour(), 0));
        QLineEdit *name = ui()->lineEditChannelName;
        // The second round is the hard one. "Cam 0" is the name first read, so a page that
        // compared the edit with that old reading would find no change and leave "Gate" on the
        // device. What counts is the name last sent.
        for (const QString &typed : {QStringLiteral("Gate"), QStringLiteral("Cam 0")}) {
            // With everything selected, the first key typed replaces the old name instead of
            // adding to it.
            name->selectAll();
            QTest::keyClicks(name, typed);
            int result = 0;
            const auto after = saved(&result);
            QCOMPARE(result, 1);
            QCOMPARE(LocalText::readField(after->stOutPutConfig.stChannelNameCfgs.channelTitle[0]), typed);
        }
    }

    // Shown, answered and applied without an edit, on each kind of channel:
    // only the dot matrices the save draws may change.
    void untouchedRecordGoesBackAsRead_data()
    {
        QTest::addColumn<int>("channel");
        // One index from each kind of fourAndFour(): 0 is analog, 5 lies among the digital 4 to 7,
        // and -1 is the whole recorder.
        QTest::newRow("analog") << 0;
        QTest::newRow("digital") << 5;
        QTest::newRow("ALL") << -1;
    }
    void untouchedRecordGoesBackAsRead()
    {
        QFETCH(int, channel);
        auto r = fourAndFour();
        r->stOutPutConfig.bSupportOSD = true;
        LocalText::writeField(r->stOutPutConfig.stOSDInfoCfgs.vOSDInfoAll[0].ppInfo[0], QStringLiteral("Line"));
        r->stOutPutConfig.stOSDInfoCfgs.vOSDInfoAll[0].OSDInfoWidget.bEncodeBlend = true;
        r->stOutPutConfig.stOSDInfoCfgs.vOSDInfoAll[0].OSDInfoWidget.bPreviewBlend = true;
        // Positions are in parts of 8192, finer than the pixels on screen, so a round trip through
        // a widget would alter them. In an area 550 pixels wide, 123 falls on pixel 8, and 8 *
        // 8192 / 550 gives 119. An unmoved box must therefore return the value read.
        r->stOutPutConfig.stOSDInfoCfgs.vOSDInfoAll[0].OSDInfoWidget.rcRelativePos = {123, 4567, 0, 0};
        slotOf(*r, 0).dstCovers[1].bEncodeBlend = true;
        slotOf(*r, 0).dstCovers[1].rcRelativePos = {1001, 2002, 5003, 6004};
        slotOf(*r, 0).ChannelTitle.rcRelativePos = {8192, 8192, 0, 0}; // clamped when shown
        QVERIFY(open(*r, channel));
        QByteArray sent;
        connect(page(), &CConfigPageBase::saveConfig, this,
                [&](int type, char *record, int size) { sent = type == kType ? QByteArray(record, size) : sent; });
        int result = 0;
        const auto after = saved(&result);
        QCOMPARE(result, 1);
        QCOMPARE(sent.size(), 1413520);
        // Compared with the seeded record directly, which works because fourAndFour() leaves the
        // clock unset; a running clock would differ by itself.
        QCOMPARE(changedOutside(raw(*r), raw(*after), {kTitleDot, kOsdDot}), QString());
        if (channel == 0) {
            QCOMPARE(after->stOutPutConfig.stOsdDot.height, 96);
            QVERIFY(after->stOutPutConfig.stOsdDot.width > 0);
        }
    }

    void placedBoxesAndMasksSave()
    {
        auto r = fourAndFour();
        // Each channel gets a mask rectangle made of its own number, so slots mixed up during the
        // save would show in the final comparison.
        for (int ch = 0; ch < 8; ++ch)
            slotOf(*r, ch).dstCovers[0].rcRelativePos = {ch, ch, ch, ch};
        // 4096 is half of 8192, which places the box's corner in the middle of the area. The right
        // and bottom values, 77 and 88, play no part in that and must come back unchanged even
        // after the box is moved.
        slotOf(*r, 2).ChannelTitle.rcRelativePos = {4096, 4096, 77, 88};
        slotOf(*r, 2).ChannelTitle.bEncodeBlend = true;
        slotOf(*r, 2).TimeTitle.rcRelativePos = {100, 200, 0, 0};
        QVERIFY(open(*r, 2));
        const QRect a = page()->getVideoArea();
        QCOMPARE(page()->channelBox()->pos(), a.topLeft() + QPoint(a.width() / 2, a.height() / 2));
        QVERIFY(ui()->checkBoxReginMaskOverLay->isVisible());
        // The add button follows the mask switch: it is disabled until the switch is checked.
        QVERIFY(!ui()->toolButtonAddReginMask->isEnabled());
        ui()->checkBoxReginMaskOverLay->setChecked(true);
        QVERIFY(ui()->toolButtonAddReginMask->isEnabled());
        QTest::mouseClick(ui()->toolButtonAddReginMask, Qt::LeftButton);
        CRegionalCoverageWidget *mask = page()->mask(0);
        QVERIFY(mask && mask->isVisible());
        // Stretching the mask over the whole video area makes the expected result exact: 0, 0,
        // 8192, 8192, with no rounding.
        mask->setArea(a);
        page()->channelBox()->move(a.x(), a.y() + 40);

        const QByteArray before = m_h.stored(kType, -1, kSize);
        const auto after = saved();
        const tagKestrin_CONFIG_VIDEOWIDGET &w = slotOf(*after, 2);
        QCOMPARE(w.ChannelTitle.rcRelativePos.left, 0);
        // Pixels go back to parts of 8192 by integer division. In an area 500 pixels high, 40
        // pixels give 327680 / 500 = 655.
        QCOMPARE(w.ChannelTitle.rcRelativePos.top, 40 * 8192 / a.height());
        QCOMPARE(w.ChannelTitle.rcRelativePos.right, 77);
        QCOMPARE(w.ChannelTitle.rcRelativePos.bottom, 88);
        // The time box was not moved: its place goes back as read.
        QCOMPARE(w.TimeTitle.rcRelativePos.left, 100);
        QCOMPARE(w.TimeTitle.rcRelativePos.top, 200);
        QVERIFY(w.dstCovers[0].bEncodeBlend);
        QCOMPARE(QList<int>({w.dstCovers[0].rcRelativePos.left, w.dstCovers[0].rcRelativePos.top,
                             w.dstCovers[0].rcRelativePos.right, w.dstCovers[0].rcRelativePos.bottom}),
                 QList<int>({0, 0, 8192, 8192}));
        // Every other channel's slot, name and lines are as read.
        QCOMPARE(changedOutside(before, raw(*after), {slotRange(2), kTitleDot, kOsdDot}), QString());
    }

    void uncheckingTheMasksClearsThemAll()
    {
        auto r = fourAndFour();
        for (int i = 0; i < 4; ++i) {
            slotOf(*r, 1).dstCovers[i].bEncodeBlend = true;
            // The four masks lie on a diagonal without touching: 0 to 900, 1000 to 1900, 2000 to
            // 2900 and 3000 to 3900.
            slotOf(*r, 1).dstCovers[i].rcRelativePos = {i * 1000, i * 1000, i * 1000 + 900, i * 1000 + 900};
        }
        QVERIFY(open(*r, 1));
        QVERIFY(ui()->checkBoxReginMaskOverLay->isChecked());
        for (int i = 0; i < 4; ++i)
            QVERIFY(page()->mask(i)->isVisible());
        // All four shown: "+" has nothing to add.
        QTest::mouseClick(ui()->toolButtonAddReginMask, Qt::LeftButton);
        // A single uncheck hides all four masks and disables the add button.
        ui()->checkBoxReginMaskOverLay->setChecked(false);
        QVERIFY(!ui()->toolButtonAddReginMask->isEnabled());
        for (int i = 0; i < 4; ++i)
            QVERIFY(!page()->mask(i)->isVisible());
        const auto after = saved();
        for (int i = 0; i < 4; ++i) {
            QVERIFY(!slotOf(*after, 1).dstCovers[i].bEncodeBlend);
            // Clearing switches the masks off but keeps their rectangles, so mask 3 still ends at
            // 3900.
            QCOMPARE(slotOf(*after, 1).dstCovers[i].rcRelativePos.right, i * 1000 + 900);
        }
    }

    void failedRead()
    {
        // From here the device answers for this record with -3, until the answer is set back to 1
        // further down.
        KestrinSim_SetConfigResult(kType, 0, -3);
        CDeviceConfigWidget *w = PageHarness::window();
        emit w->bindDeviceChannel(m_h.device(), 0);
        QVERIFY(PageHarness::showRead(page()));
        // After a failed read the page holds no valid record, so both ways of saving are closed
        // while Cancel still works.
        QVERIFY(!page()->applyButton()->isEnabled());
        QVERIFY(!page()->okButton()->isEnabled());
        QVERIFY(page()->cancelButton()->isEnabled());
        // The request is refused by the page itself; the next check makes sure that no set command
        // reached the device.
        QVERIFY(!page()->requestSave());
        QVERIFY(PageHarness::lastSent(m_h.device()) != QString("SetDeviceConfig"));
        QTest::mouseClick(page()->cancelButton(), Qt::LeftButton);
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(w->configPanel()));

        // The channel list comes from the next good reply, and again from a
        // good reply whose counts differ.
        KestrinSim_SetConfigResult(kType, 0, 1);
        auto r = fourAndFour();
        QVERIFY(open(*r, 0));
        QCOMPARE(comboTexts(ui()->comboBoxCho), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "ALL"}));
        // Now 4 + 1 channels: the list has to shrink to five entries and "ALL" while the chosen
        // entry stays "1".
        r->stOutPutConfig.nDigitalChnnelNum = 1;
        QVERIFY(open(*r, 0));
        QCOMPARE(comboTexts(ui()->comboBoxCho), QStringList({"1", "2", "3", "4", "5", "ALL"}));
        QCOMPARE(ui()->comboBoxCho->currentText(), QString("1"));
    }

    // Counts and texts a device sends are read within their fields.
    void monitorListWithinItsFields()
    {
        auto r = fourAndFour();
        // The count claims 200 entries but the record has room for 32, so the page must stop at 32
        // instead of reading on into other fields.
        r->stOutPutConfig.stVGAResilutionAbility.vVGANum = 200;
        for (int i = 0; i < 32; ++i)
            std::memset(r->stOutPutConfig.stVGAResilutionAbility.vVGAList[i], 'A' + i % 26, 10);
        r->stOutPutConfig.stVGAresolution = {0, 0};
        QVERIFY(open(*r, -1));
        QCOMPARE(ui()->comboBoxResolution->count(), 32);
        QCOMPARE(ui()->comboBoxResolution->itemText(31), QString(10, QLatin1Char('F')));
        // A resolution of 0 by 0 matches no entry, so none may be selected.
        QCOMPARE(ui()->comboBoxResolution->currentIndex(), -1);
        // Nothing to take from a text without "*": the resolution goes back as read.
        const auto after = saved();
        QCOMPARE(after->stOutPutConfig.stVGAresolution.nWidth, 0);

        r->stOutPutConfig.stVGAResilutionAbility.vVGANum = 0;
        QVERIFY(open(*r, -1));
        QVERIFY(!ui()->comboBoxResolution->isVisibleTo(page()));
    }

    void channelNamesDialog()
    {
        auto r = fourAndFour();
        QVERIFY(open(*r, -1));
        bool seen = false;
        // The click below does not return while the modal dialog is open. The timer is therefore
        // started first and fires inside the dialog's own event loop, where it fills in the name
        // and closes it with OK.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<CChannelNameSet *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = dialog->lineEdits().size() == 8;
            dialog->lineEdits().at(5)->setText("Yard");
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(ui()->toolButtonChannelNameSetting, Qt::LeftButton);
        // Without this the test could go on although no dialog had appeared or it had a different
        // number of edits than the eight channels.
        QVERIFY(seen);
        const auto after = saved();
        QCOMPARE(LocalText::readField(after->stOutPutConfig.stChannelNameCfgs.channelTitle[5]), QString("Yard"));
        QCOMPARE(LocalText::readField(after->stOutPutConfig.stChannelNameCfgs.channelTitle[4]), QString("Cam 4"));
    }

    void textLinesDialog()
    {
        auto r = fourAndFour();
        r->stOutPutConfig.bSupportOSD = true;
        // The encode flag is set and the preview flag is left alone, which lets the end of the
        // test see whether the save confuses the two.
        r->stOutPutConfig.stOSDInfoCfgs.vOSDInfoAll[1].OSDInfoWidget.bEncodeBlend = true;
        QVERIFY(open(*r, 1));
        QVERIFY(page()->osdBox() && page()->osdBox()->isVisible());
        // Started before the click for the same reason as in channelNamesDialog(): the dialog
        // blocks the caller until OK is pressed.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<COsdInfoDlg *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->lineEdit(0)->setText("A");
            dialog->lineEdit(2)->setText("ABCD");
            dialog->lineEdit(3)->setText("AB");
            QTest::mouseClick(dialog->form()->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(ui()->btnSetOsd, Qt::LeftButton);
        // The box shows the longest of the lines typed, four letters against one and two, and not
        // the first.
        QCOMPARE(page()->osdBox()->label()->text(), QString("ABCD"));
        const auto after = saved();
        const Kestrin_OSDInfoConfig &info = after->stOutPutConfig.stOSDInfoCfgs.vOSDInfoAll[1];
        QCOMPARE(LocalText::readField(info.ppInfo[2]), QString("ABCD"));
        // The switch was not touched: the preview flag the device left off
        // stays off beside the encode flag it shows.
        QVERIFY(info.OSDInfoWidget.bEncodeBlend);
        QVERIFY(!info.OSDInfoWidget.bPreviewBlend);
        // Four lines are counted although three were typed, and the matrix is 96 high, four times
        // the title's 24.
        QCOMPARE(after->stOutPutConfig.nOsdNum, 4);
        QCOMPARE(after->stOutPutConfig.stOsdDot.height, 96);
        QVERIFY(after->stOutPutConfig.stOsdDot.width > 0);
    }

    // In every shipped theme: the boxes and masks stand over the snapshot,
    // every control lies inside the page, no text is cut and texts read
    // against their background.
    void underTheShippedStyleSheet_data() { addThemeRows(); }
    void underTheShippedStyleSheet()
    {
        QFETCH(QString, theme);
        const QString programDir = CMainIni::programDir();
        QTemporaryDir dir;
        QVERIFY(linkBuiltSkin(dir.path()));
        QVERIFY(!applyShippedSkin(dir.path(), theme).isEmpty());
        // A failed check returns early, so the skin and the program directory are restored by a
        // guard. It is declared after the temporary directory and so runs before that directory is
        // deleted.
        const auto restore = qScopeGuard([&] {
            dropShippedSkin();
            CMainIni::setProgramDirOverride(programDir);
        });
        QImage snapshot(704, 576, QImage::Format_RGB32);
        // The gradient stays far from white: red runs from 40 to 127, green from 60 to 131, and
        // blue is 90. A white pixel found later must therefore come from something drawn over the
        // picture.
        for (int y = 0; y < snapshot.height(); ++y)
            for (int x = 0; x < snapshot.width(); ++x)
                snapshot.setPixel(x, y, qRgb(40 + x / 8, 60 + y / 8, 90));
        const QString picture = dir.filePath("snapshot.png");
        QVERIFY(snapshot.save(picture));

        auto r = fourAndFour();
        r->stOutPutConfig.bSupportOSD = true;
        Kestrin_OSDInfoConfig &osd = r->stOutPutConfig.stOSDInfoCfgs.vOSDInfoAll[0];
        osd.OSDInfoWidget.bEncodeBlend = true;
        osd.OSDInfoWidget.rcRelativePos = {300, 3000, 0, 0};
        for (int i = 0; i < 3; ++i)
            LocalText::writeField(osd.ppInfo[i], QStringLiteral("Line %1").arg(i + 1));
        // The two masks do not overlap and both begin right of the middle, at 4500 and 6800 of
        // 8192, leaving the left edge free for the sample of the bare picture.
        slotOf(*r, 0).dstCovers[0] = {0, 0, {4500, 4500, 6500, 6000}, false, true, {}};
        slotOf(*r, 0).dstCovers[1] = {0, 0, {6800, 600, 8000, 2000}, false, true, {}};

        // In the configuration window, where the operator sees it.
        CDeviceConfigWidget *window = PageHarness::window();
        window->resize(1400, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        COutputModeConfig &styled = *page();
        window->showConfigPage(&styled);
        // The reply is handed to the page directly, without the device. The id in the shared info
        // and the one passed to onUpdateConfig() must agree for the page to take it as its own.
        CConfigPageBase::_commonInfo.lDeviceID = 77;
        CConfigPageBase::_commonInfo.nChannelNo = 0;
        // The buffer has to be filled before onUpdateConfig() reports success, since the page then
        // shows what the buffer holds.
        std::memcpy(styled.configBuffer(), r.get(), sizeof *r);
        styled.onUpdateConfig(kType, 77, 0, nullptr, 1);
        styled.onUpdateCapturePic(picture);
        QVERIFY(styled.isEnabled());
        QVERIFY(!styled.form()->Video->pixmap().isNull());

        const QStringList cut = cutButtonTexts(&styled);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
        const QRect area = styled.getVideoArea();
        QVERIFY(styled.rect().contains(area));
        QList<QWidget *> overlays{styled.channelBox(), styled.timeBox(), styled.osdBox(), styled.mask(0), styled.mask(1)};
        for (QWidget *w : overlays) {
            QVERIFY(w && w->isVisible());
            // Overlays are held to the video area, a tighter bound than the page, so the loop
            // after this one leaves them out.
            QVERIFY2(area.contains(w->geometry()), qPrintable(w->metaObject()->className()));
        }
        for (QWidget *w : styled.findChildren<QWidget *>()) {
            // Hidden widgets have no place to check, and those belonging to another window are not
            // part of this layout.
            if (!w->isVisible() || overlays.contains(w) || w->window() != window)
                continue;
            const QRect at(w->mapTo(&styled, QPoint(0, 0)), w->size());
            QVERIFY2(styled.rect().contains(at), qPrintable(w->objectName()));
        }

        // One picture serves all the pixel checks. RGB32 makes its pixels comparable with qRgb()
        // values, whose alpha is full.
        const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (qEnvironmentVariableIsSet("ZORVIK_LOOK_SHOTS"))
            shot.save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/" + theme + "_overlay.png");
        // Maps the text's rectangle from the widget to the window and measures the contrast there.
        // An empty string means at least 3.0; otherwise the widget's name and the measured value
        // come back for the failure message.
        const auto readable = [&](QWidget *w, QRect text) {
            const QRect in(w->mapTo(window, text.topLeft()), text.size());
            const double c = PixelMeasure::textIn(shot, in).contrast;
            return c >= 3.0 ? QString() : QStringLiteral("%1: %2").arg(w->objectName()).arg(c);
        };
        for (QLabel *label : {styled.form()->label_6, styled.form()->label})
            QVERIFY2(readable(label, label->rect()).isEmpty(), qPrintable(readable(label, label->rect())));
        for (QCheckBox *box : {styled.form()->checkBoxEnableChannel, styled.form()->checkBoxEnableTime,
                               styled.form()->checkBoxReginMaskOverLay, styled.form()->checkBoxOsd}) {
            QStyleOptionButton option;
            option.initFrom(box);
            // The style gives the rectangle of the label alone, so the check mark's own pixels do
            // not count towards the contrast. The same rectangle then tells whether the text fits
            // without being cut.
            const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
            QVERIFY2(readable(box, text).isEmpty(), qPrintable(readable(box, text)));
            QVERIFY(box->fontMetrics().horizontalAdvance(box->text()) <= text.width());
        }
        // The title box's black text on its white ground, and the snapshot under the masks' edges.
        QVERIFY(readable(styled.channelBox(), styled.channelBox()->rect()).isEmpty());
        // Five pixels in from the left at half height, clear of the masks and of the text box,
        // which starts at 300 of 8192.
        const QPoint outside = styled.mapTo(window, area.topLeft() + QPoint(5, area.height() / 2));
        QVERIFY(shot.pixel(outside) != qRgb(255, 255, 255));
        // The masks hide the picture in white.
        for (int i : {0, 1}) {
            const QRect m = styled.mask(i)->geometry();
            // Three quarters across and down the mask, away from its edges, where just its fill is
            // seen.
            const QPoint inside = styled.mapTo(window, m.topLeft() + QPoint(m.width() * 3 / 4, m.height() * 3 / 4));
            QCOMPARE(shot.pixel(inside), qRgb(255, 255, 255));
        }
    }

    // The operator's way: "Test NVR", its channel 2 ("Back") in the tree,
    // "Overlay" with the recorder's snapshot, a new name applied.
    void fromTheMainWindow()
    {
        // init() has already set the harness up with its defaults, so it is taken down before
        // being set up with other arguments.
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::openFromMainWindow(mainWindow, m_h.device(), CapabilityRules::GroupGeneral,
                                        CapabilityRules::Func_Overlay, "Overlay", PageHarness::kWaitMs, 1);
        // A failed check inside the helper leaves the helper and not this function, so the test
        // has to stop itself here.
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(page()->isEnabled() && page()->canSave(), PageHarness::kWaitMs);
        // The snapshot is awaited separately, because a page that is ready to save need not have
        // its picture yet.
        QTRY_VERIFY_WITH_TIMEOUT(!ui()->Video->pixmap().isNull(), PageHarness::kWaitMs);
        QVERIFY(!page()->lastCapturePic().isEmpty());
        QCOMPARE(ui()->lineEditChannelName->text(), QString("Back"));
        ui()->lineEditChannelName->selectAll();
        QTest::keyClicks(ui()->lineEditChannelName, "Gate 1");
        // The spy is connected before the click, so the result cannot arrive unnoticed.
        QSignalSpy results(PageHarness::window(), &CDeviceConfigWidget::notifySaveConfigResult);
        QTest::mouseClick(page()->applyButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!results.isEmpty(), PageHarness::kWaitMs);
        QCOMPARE(results.first().at(1).toInt(), 1);
        // Read under channel 1, the one bound through the tree, where the other tests read under
        // -1.
        const auto stored = recordFrom(m_h.stored(kType, 1, kSize));
        QCOMPARE(LocalText::readField(stored->stOutPutConfig.stChannelNameCfgs.channelTitle[1]), QString("Gate 1"));
        // The new name must also reach the device tree. It may do so after the save's result has
        // been reported, so the text is awaited.
        QTRY_COMPARE_WITH_TIMEOUT(
            CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal, m_h.device(), 1)->text(),
            QString("Gate 1"), PageHarness::kWaitMs);
    }
};

ZORVIK_TEST(tst_COutputModeConfig)

} // namespace tst_coutputmodeconfig_cpp
#include "tst_coutputmodeconfig.moc"
