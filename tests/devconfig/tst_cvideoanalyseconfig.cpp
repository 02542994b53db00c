/*
 * Drives the video analysis page against a simulated device and compares the record it writes back
 * with the one it read, mostly as raw bytes. A patterned record is seeded on the device, the page
 * is opened and reads it, the test edits widgets or calls the page's slots, and then the stored
 * record or the page's buffer is compared with the seed. Changes are allowed just inside listed
 * byte ranges, so a stray write elsewhere fails the test. The capability table is shared through a
 * static pointer, which has to be set after the page is opened and cleared before the test ends.
 */
#include "alarmrecords.h"
#include "pageharness.h"
#include "ruledialogfixture.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/analysis/cregulationdiagnosis.h"
#include "devconfig/analysis/cregulationdomecamera.h"
#include "devconfig/analysis/cregulationgoods.h"
#include "devconfig/analysis/cregulationpainting.h"
#include "devconfig/analysis/cvideoanalyseconfig.h"
#include "devconfig/system/capabilityrules.h"
#include "records/videoanalyse.h"
#include "shell/ccheckgroupwidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace tst_cvideoanalyseconfig_cpp {

using namespace ZorvikTest;

namespace {

constexpr int kType = 76;
// The byte offsets used throughout the tests count from the start of this 14180-byte layout, so a
// change to the record's layout means revising them too.
constexpr int kSize = 14180;
using Record = tagKestrin_VideoAnalyseConfig;

// Bits to be combined with |, not module types. The record's moduleType is 0 for the perimeter
// (PEA), 1 for objects (OSC), 2 for diagnosis (AVD) and 4 for the dome camera, which has no bit
// here and depends on the dome argument of open().
enum Ability { PEA = 1, OSC = 2, AVD = 4 };

// A record of `channels` digital channels and `outputs` outputs, every
// channel able to run the algorithms named in `abilities`, a patterned
// linkage with delays in range and recognisable rules.
std::unique_ptr<Record> analysisRecord(int channels, int outputs, int abilities, int moduleType)
{
    auto r = std::make_unique<Record>();
    // Clears padding along with the fields, because the tests compare whole records byte by byte
    // and stray padding would make the results unstable.
    std::memset(static_cast<void *>(r.get()), 0, sizeof(Record));
    r->bPMS = true;
    r->bSnap = true;
    r->bFTP = true;
    r->bPtz = true;
    r->bWriteLog = true;
    r->nDigChnCount = channels;
    r->nAlarmOutCount = outputs;
    // The ability tables are filled for 128 channels whatever the channel count is, so what a
    // test's channel can run depends on the flags alone.
    for (int ch = 0; ch < 128; ++ch) {
        r->stAnalyseAbility.uIntelPEA[ch] = (abilities & PEA) ? 1 : 0;
        r->stAnalyseAbility.uIntelOSC[ch] = (abilities & OSC) ? 1 : 0;
        r->stAnalyseAbility.uIntelAVD[ch] = (abilities & AVD) ? 1 : 0;
    }
    r->stAnalyseAbility.uAlgorithmOSC = 4;
    tagKestrin_ANALYSECONFIG &c = r->stAnalyseConfig;
    c.bEnable = true;
    c.moduleType = moduleType;
    // The head keeps the full counts while the linkage is filled for at most 128. With 130
    // outputs, nAlarmOutCount is 130 and fillLinkage() is given 128.
    AlarmRecords::fillLinkage(c.hEvent, qMin(channels, 128), qMin(outputs, 128));
    c.hEvent.iEventLatch = 30;
    // The rules and masks: every byte patterned, so that a write anywhere shows.
    auto *rules = reinterpret_cast<unsigned char *>(&c.stRuleConfig);
    // The cast keeps the low eight bits, so the bytes run 5, 18, 31 and so on. As 13 is odd, the
    // pattern repeats after 256 bytes and neighbouring bytes differ.
    for (size_t i = 0; i < sizeof c.stRuleConfig; ++i)
        rules[i] = static_cast<unsigned char>(i * 13 + 5);
    tagKestrin_RULECONFIG &rule = c.stRuleConfig;
    // The display switches get real 0 and 1 values, which has to come after the pattern loop or it
    // would overwrite them. Perimeter and object rules hold opposite values, so a page that shows
    // or writes the wrong rule's switches can be told apart.
    rule.stRulePea.iShowTrack = 1;
    rule.stRulePea.iShowRule = 0;
    rule.stRuleOSC.iShowTrack = 0;
    rule.stRuleOSC.iShowRule = 1;
    rule.stRuleBCT.iShowTrack = 0;
    auto *masks = reinterpret_cast<unsigned char *>(&r->stBallCameraTrackParamAll);
    // A different step and start from the rules above, giving 1, 12, 23 and so on, so bytes copied
    // from one block into the other do not blend in.
    for (size_t i = 0; i < sizeof r->stBallCameraTrackParamAll; ++i)
        masks[i] = static_cast<unsigned char>(i * 11 + 1);
    return r;
}

QByteArray bytes(const std::unique_ptr<Record> &r)
{
    return bytesOf(*r);
}

// Offset and length within the raw record: the module type takes bytes 700 to 703, the PTZ switch
// the single byte 3048.
constexpr ByteRange kModuleType{700, 4};
constexpr ByteRange kPtzEnable{3048, 1};

} // namespace

// Qt Test calls init() and cleanup() round each data row as well as each plain test, so a row
// starts with a new page and a notice left over from an edited page is not carried in by the page
// itself.
class tst_CVideoAnalyseConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    // A plain pointer because ownership can move: the test owns the page until it gets a parent,
    // which then deletes it.
    CVideoAnalyseConfig *m_page = nullptr;
    // Its address is handed to a static pointer in open(), so it has to be a member that outlives
    // the call.
    tagKestrin_SystemFunction m_functions{};

    CVideoAnalyseConfigForm *ui() const { return m_page->form(); }
    // A view of the page's own buffer, not a copy: it shows what the page's slots have just
    // written, before any save, and is valid only while that buffer exists.
    Record &record() const { return *reinterpret_cast<Record *>(m_page->configBuffer()); }

    // Returns false if seeding, opening or the repeated read fails, or if the page ends up unable
    // to save. Channels count from 0, so the default 1 is the device's second channel.
    bool open(const std::unique_ptr<Record> &r, int channel = 1, bool dome = true)
    {
        if (!m_h.seed(kType, channel, *r))
            return false;
        // Starts from an empty table, so the entries set here are the whole of what the device
        // claims to support.
        m_functions = tagKestrin_SystemFunction{};
        m_functions.vOtherFunction[OtherFunction_BALL_CAMERA_TRACK_DETECT] = dome ? 1 : 0;
        m_functions.vAlarmFunction[AlarmFucntion_NewVideoAnalyze] = 1;
        if (!m_h.open(m_page, channel))
            return false;
        // The binding's own capability answer has come: ours stays now.
        CConfigPageBase::_commonInfo.deviceFunction = &m_functions;
        // The page was first shown with the binding's capabilities, so it has to be shown and read
        // again before the table set above takes effect.
        return PageHarness::showRead(m_page) && m_page->canSave();
    }
    QStringList notices() const { return TestSeam::recordedNotices(); }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        m_page = new CVideoAnalyseConfig;
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        TestSeam::recordNotices(false);
        // The static pointer must not be left pointing at this object's member once the test is
        // over.
        CConfigPageBase::_commonInfo.deviceFunction = nullptr;
        // A page with a parent is deleted by that parent, so deleting it here as well would free
        // it twice. form() never opens the page and so leaves it without one. The check has to
        // come before tearDown(), after which a parented page may already be gone.
        if (m_page && !m_page->parent())
            delete m_page;
        m_h.tearDown();
        m_page = nullptr;
    }

    void form()
    {
        QCOMPARE(m_page->objectName(), QString("DeviceCOnfigWidget_CVideoAnalyseConfig"));
        QCOMPARE(m_page->configType(), kType);
        QCOMPARE(m_page->configSize(), kSize);
        QVERIFY(m_page->recordSizeAgrees());
        // Before a channel is bound the page reports -1, and with no record read there are no
        // rules to set.
        QCOMPARE(m_page->channel(), -1);
        QVERIFY(!ui()->toolButtonRegulationSetting->isEnabled());
        // The five buttons share one object name, so a lookup by name cannot tell them apart; the
        // tests reach them through the form's members.
        for (QToolButton *b : {ui()->toolButtonApply, ui()->toolButtonOK, ui()->toolButtonCancel,
                               ui()->toolButtonPeriodSetting, ui()->toolButtonRegulationSetting})
            QCOMPARE(b->objectName(), QString("CommonToolButton"));
        QCOMPARE(comboTexts(ui()->comboBoxBuzzer), QStringList({"OFF", "ON"}));
    }

    // The list holds what the channel can run, each item for its own module
    // type: the dome camera is never taken for diagnosis nor an object rule
    // for a perimeter, and a type no item offers goes back as read.
    void algorithms_data()
    {
        QTest::addColumn<int>("abilities");
        QTest::addColumn<bool>("dome");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("moduleType");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("traces");
        QTest::addColumn<bool>("linkage");
        QTest::addColumn<int>("stored");
        const QStringList all{"Surrounding the alert", "Items care", "Video diagnostic", "Dome Camera"};
        QTest::newRow("dome camera") << (PEA | OSC | AVD) << true << 1 << 4 << all << "Dome Camera" << false
                                     << false << 4;
        // The dome camera stands at index 2 here, yet its module type is 4. Taking the index for
        // the type would select diagnosis, which is type 2.
        QTest::newRow("dome camera without diagnosis")
            << (PEA | OSC) << true << 1 << 4 << QStringList{"Surrounding the alert", "Items care", "Dome Camera"}
            << "Dome Camera" << false << false << 4;
        // Module type 1 has to select the item at index 0, the reverse of the case above.
        QTest::newRow("objects without perimeter")
            << (OSC | AVD) << false << 1 << 1 << QStringList{"Items care", "Video diagnostic"} << "Items care" << true
            << true << 1;
        // A lone enumerator is cast because the column is declared as int and Qt Test insists on
        // the exact type. PEA | OSC is already an int.
        QTest::newRow("diagnosis alone") << int(AVD) << false << 1 << 2 << QStringList{"Video diagnostic"}
                                         << "Video diagnostic" << false << true << 2;
        QTest::newRow("perimeter") << (PEA | OSC | AVD) << true << 1 << 0 << all << "Surrounding the alert" << true
                                   << true << 0;
        QTest::newRow("nothing to run") << 0 << false << 1 << 0 << QStringList{} << "" << true << true << 0;
        // Type 3 matches no item, so the list is full but nothing is current, and the save has to
        // return 3 rather than the type of some default item.
        QTest::newRow("all algorithms at once")
            << (PEA | OSC | AVD) << true << 1 << 3 << all << "" << false << false << 3;
        // The record has dome masks for 64 channels, (14180 - 6244) / 124, so index 63 is the last
        // with an entry and index 64 the first without.
        QTest::newRow("channel 64 has no dome entry")
            << (PEA | OSC | AVD) << true << 64 << 0 << QStringList{all.mid(0, 3)} << "Surrounding the alert" << true
            << true << 0;
    }
    void algorithms()
    {
        QFETCH(int, abilities);
        QFETCH(bool, dome);
        QFETCH(int, channel);
        QFETCH(int, moduleType);
        QFETCH(QStringList, items);
        QFETCH(QString, current);
        QFETCH(bool, traces);
        QFETCH(bool, linkage);
        QFETCH(int, stored);
        // 66 channels make index 64 a real channel of the device, so the missing dome item comes
        // from the mask table and not from a channel out of range.
        const auto seeded = analysisRecord(66, 4, abilities, moduleType);
        QVERIFY(open(seeded, channel, dome));
        QCOMPARE(comboTexts(ui()->comboBoxArithmetic), items);
        QCOMPARE(ui()->comboBoxArithmetic->currentText(), current);
        // isVisibleTo() asks whether the widget would show if the page did, so the answer does not
        // depend on the window being on screen.
        QCOMPARE(ui()->checkBoxEnableShowTraces->isVisibleTo(m_page), traces);
        QCOMPARE(ui()->checkBoxEnableRegulation->isVisibleTo(m_page), moduleType != 2);
        QCOMPARE(ui()->recordFrame->isEnabled(), linkage);
        QCOMPARE(ui()->labelPTZLink->isEnabled(), linkage);
        QVERIFY(ui()->checkBoxEnable->isEnabled());
        QVERIFY(ui()->toolButtonRegulationSetting->isEnabled());
        const Record after = m_h.saveAndRead<Record>(m_page, channel);
        QCOMPARE(after.stAnalyseConfig.moduleType, stored);
    }

    // A failed read: only Cancel (and with analysis on, the editing
    // controls) usable; nothing can be saved.
    void failedRead()
    {
        const auto seeded = analysisRecord(4, 2, PEA | OSC | AVD, 0);
        QVERIFY(m_h.seed(kType, 1, *seeded));
        m_h.bind(1);
        // The forced failure has to stay in place until the read is no longer pending. Lifting it
        // earlier could let the read succeed.
        KestrinSim_SetConfigResult(kType, 0, 0);
        PageHarness::showRead(m_page, 1);
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->readPending(), PageHarness::kWaitMs);
        KestrinSim_SetConfigResult(kType, 0, 1);
        QVERIFY(!m_page->canSave());
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->toolButtonApply, ui()->toolButtonOK,
                                                           ui()->checkBoxEnable})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(ui()->toolButtonCancel->isEnabled());
        QSignalSpy sent(m_page, &CConfigPageBase::saveConfig);
        QTest::mouseClick(ui()->toolButtonApply, Qt::LeftButton);
        // Calls the slot directly as well, since a click on a disabled button does nothing: the
        // save path itself has to refuse, not just the button.
        m_page->onSaveConfig();
        QCOMPARE(sent.count(), 0);
    }

    // "Preset" and 7 on the second channel, then back to "None": the
    // number stays in the item and goes to the device; entries the operator
    // left alone go back as the device sent them.
    void ptzActivation()
    {
        const auto seeded = analysisRecord(70, 130, PEA, 0);
        QVERIFY(open(seeded));
        QComboBox *channels = ui()->comboBoxPTZActivitionChannel;
        // The record names 70 channels, but the list stops at 64.
        QCOMPARE(channels->count(), 64);
        int outputs = 0;
        for (QAbstractButton *b : ui()->alarmOutFrame->findChildren<QAbstractButton *>())
            outputs += b->isVisibleTo(m_page) && b->text().toInt() > 0;
        QCOMPARE(outputs, 128);
        channels->setCurrentIndex(1);
        ui()->comboBoxPTZActionOpr->setCurrentIndex(1);
        QVERIFY(ui()->lineEditPTZActivitionParam->isVisibleTo(m_page));
        ui()->lineEditPTZActivitionParam->clear();
        // A key press goes through the line edit's normal input handling and emits textEdited(),
        // which setText() does not.
        QTest::keyClick(ui()->lineEditPTZActivitionParam, Qt::Key_7);
        QCOMPARE(channels->itemText(1), QString("Channel2-Preset-7"));
        // The item packs the action above the low 16 bits and the number within them: 1 * 65536 +
        // 7 = 65543.
        QCOMPARE(channels->itemData(1).toInt(), 65543);
        ui()->comboBoxPTZActionOpr->setCurrentIndex(0);
        QCOMPARE(channels->itemText(1), QString("Channel2-None"));
        QVERIFY(!ui()->lineEditPTZActivitionParam->isVisibleTo(m_page));
        const QByteArray stored = bytesOf(m_h.saveAndRead<Record>(m_page, 1));
        // The second channel's link takes bytes 1364 to 1371, the action first and the number
        // after it. "None" clears the action and leaves the 7.
        QCOMPARE(intAt(stored, 1364), 0);
        QCOMPARE(intAt(stored, 1368), 7);
        const QString outside = changedOutside(bytes(seeded), stored, {{1364, 8}, kPtzEnable});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // Out-of-range delays are refused with their own words and nothing is
    // sent; a good save changes only what was edited.
    void delays_data()
    {
        QTest::addColumn<QString>("alarmOut");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("notice");
        QTest::newRow("alarm output short") << "9" << "100" << "The time of intelligentAnalyse delay must be more than the 10!";
        QTest::newRow("alarm output long") << "3001" << "100" << "The time of intelligentAnalyse delay must be less than the 3000!";
        QTest::newRow("record short") << "100" << "9" << "The time of record delay must be more than the 10!";
        QTest::newRow("record long") << "100" << "301" << "The time of record delay must be less than the 300!";
        // Both limits are inclusive. The two good rows pair the lowest value of one field with the
        // highest of the other, so a limit applied to the wrong field shows up.
        QTest::newRow("bounds") << "10" << "300" << "";
        QTest::newRow("other bounds") << "3000" << "10" << "";
    }
    void delays()
    {
        QFETCH(QString, alarmOut);
        QFETCH(QString, record);
        QFETCH(QString, notice);
        const auto seeded = analysisRecord(4, 2, PEA | OSC | AVD, 0);
        QVERIFY(open(seeded));
        // setText() does not consult a validator, so a value that typing might not allow still
        // reaches the check made on saving.
        ui()->lineEditAlarmOutDelay->setText(alarmOut);
        ui()->lineEditRecordDelay->setText(record);
        QSignalSpy sent(m_page, &CConfigPageBase::saveConfig);
        if (!notice.isEmpty()) {
            QSignalSpy back(m_page, &CConfigPageBase::returnToMainPanel);
            QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
            QCOMPARE(sent.count(), 0);
            QVERIFY(notices().contains(notice));
            // A refused save still asks to return to the main panel, once, and leaves the page
            // enabled.
            QCOMPARE(back.count(), 1);
            QVERIFY(m_page->isEnabled());
            return;
        }
        const QByteArray stored = bytesOf(m_h.saveAndRead<Record>(m_page, 1));
        QCOMPARE(intAt(stored, 1352), alarmOut.toInt());
        QCOMPARE(intAt(stored, 832), record.toInt());
        // No PTZ action was edited: the PTZ switch stays as read.
        QCOMPARE(stored.at(kPtzEnable.offset), bytes(seeded).at(kPtzEnable.offset));
        const QString outside = changedOutside(bytes(seeded), stored, {{1352, 4}, {832, 4}});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        // The result notice may arrive after the save call has returned, so it is waited for.
        QTRY_VERIFY(notices().contains("Video Intelligent Analyse Save Config " + CGlobalLogic::parseError(1)));
    }

    // A record without outputs hides the alarm output delay: it is neither
    // checked nor written, whatever it holds.
    void hiddenAlarmOutDelay()
    {
        auto seeded = analysisRecord(4, 0, PEA, 0);
        // 5 is below the minimum of 10 that delays() tests, so the save would be refused if the
        // hidden field were checked.
        seeded->stAnalyseConfig.hEvent.iAOLatch = 5;
        QVERIFY(open(seeded));
        QVERIFY(!ui()->lineEditAlarmOutDelay->isVisibleTo(m_page));
        int result = 0;
        const Record after = m_h.saveAndRead<Record>(m_page, 1, &result);
        QCOMPARE(result, 1);
        QCOMPARE(after.stAnalyseConfig.hEvent.iAOLatch, 5);
    }

    // Edits of the page reach their fields: enable, interval, the display
    // switches of the chosen rule and the switches.
    void editsReachTheRecord()
    {
        const auto seeded = analysisRecord(4, 2, PEA | OSC | AVD, 0);
        QVERIFY(open(seeded));
        ui()->checkBoxEnable->setChecked(false);
        QVERIFY(!ui()->recordFrame->isEnabled());
        QVERIFY(!ui()->toolButtonRegulationSetting->isEnabled());
        // Apply stays usable with analysis switched off, otherwise switching it off could not be
        // saved.
        QVERIFY(ui()->toolButtonApply->isEnabled());
        ui()->lineEditInterval->setText("600");
        // With three algorithms listed, index 1 is "Items care", module type 1, so the switches
        // set next belong to the object rule. Its seeded 0 and 1 have to come back as 1 and 0 at
        // 3532 and 3536, and the perimeter's own switches have to stay as they were.
        ui()->comboBoxArithmetic->setCurrentIndex(1);
        ui()->checkBoxEnableShowTraces->setChecked(true);
        ui()->checkBoxEnableRegulation->setChecked(false);
        ui()->comboBoxSendEmail->setCurrentIndex(1);
        const QByteArray stored = bytesOf(m_h.saveAndRead<Record>(m_page, 1));
        QCOMPARE(stored.at(696), char(0));
        QCOMPARE(intAt(stored, 700), 1);
        QCOMPARE(intAt(stored, 1348), 600);
        QCOMPARE(intAt(stored, 3532), 1);
        QCOMPARE(intAt(stored, 3536), 0);
        QCOMPARE(stored.at(3050), char(1));
        const QString outside = changedOutside(bytes(seeded), stored,
                                               {{696, 1}, kModuleType, {1348, 4}, {3532, 8}, {3050, 1}, kPtzEnable});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // What the simulated device reports before anything was written goes
    // back byte for byte.
    void deviceDefaultsGoBackUnchanged()
    {
        // Read before the page is opened, and without seeding. The size check keeps a failed read
        // from passing as two equal empty arrays.
        const QByteArray before = m_h.stored(kType, 2, kSize);
        QCOMPARE(before.size(), kSize);
        QVERIFY(m_h.open(m_page, 2));
        QCOMPARE(PageHarness::save(m_page), 1);
        QCOMPARE(m_h.stored(kType, 2, kSize), before);
    }

    // Pictures go to the dialog of their type, and to no other.
    void picturesByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("dialog"); // 0 perimeter, 1 object, 2 dome, -1 none
        QTest::newRow("perimeter") << 1 << 0;
        QTest::newRow("object") << 2 << 1;
        QTest::newRow("dome") << 4 << 2;
        // Picture types are 1, 2 and 4, a different numbering from the module types 0, 1 and 4,
        // and 3 belongs to no dialog.
        QTest::newRow("other") << 3 << -1;
    }
    void picturesByType()
    {
        QFETCH(int, type);
        QFETCH(int, dialog);
        QSignalSpy pea(m_page->perimeterDialog(), &CRegulationPainting::updateCapturePic);
        QSignalSpy osc(m_page->objectDialog(), &CRegulationGoods::updateCapturePic);
        QSignalSpy bct(m_page->domeCameraDialog(), &CRegulationDomeCamera::updateCapturePic);
        emit m_page->updateRuleCapturePic("/tmp/x.bmp", type);
        // The comparisons turn into counts of 1 or 0, so this checks at once that the right dialog
        // got one picture and the others none. For -1 the three counts are 0.
        QCOMPARE(QList<qsizetype>({pea.size(), osc.size(), bct.size()}),
                 QList<qsizetype>({dialog == 0, dialog == 1, dialog == 2}));
    }

    // "Setting" asks for a picture of the rule's type first and then opens
    // the dialog of the current item's module type.
    void settingOpensTheRuleDialog_data()
    {
        QTest::addColumn<int>("abilities");
        QTest::addColumn<int>("moduleType");
        QTest::addColumn<QList<int>>("pictures");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("perimeter") << (PEA | OSC) << 0 << QList<int>{1} << "CRegulationPainting";
        QTest::newRow("object without perimeter") << int(OSC) << 1 << QList<int>{2} << "CRegulationGoods";
        QTest::newRow("diagnosis") << (PEA | AVD) << 2 << QList<int>{} << "CRegulationdiagnosis";
        // The list holds the perimeter and the dome camera, so the dome is at index 1. Choosing
        // the dialog by index would open the one for objects.
        QTest::newRow("dome without diagnosis") << int(PEA) << 4 << QList<int>{} << "CRegulationDomeCamera";
    }
    void settingOpensTheRuleDialog()
    {
        QFETCH(int, abilities);
        QFETCH(int, moduleType);
        QFETCH(QList<int>, pictures);
        QFETCH(QString, dialog);
        QVERIFY(open(analysisRecord(4, 2, abilities, moduleType)));
        QSignalSpy asked(m_page, &CVideoAnalyseConfig::catchRulePicture);
        QString opened;
        QList<int> askedBefore;
        // Queued before the click because the click does not return while the modal dialog is
        // open; the timer fires inside the dialog's own event loop. The requests are copied at
        // that moment, so one made after the dialog opened is not counted as having come first.
        QTimer::singleShot(0, m_page, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            opened = modal ? QString(modal->metaObject()->className()) : QString();
            for (const QList<QVariant> &a : asked)
                askedBefore << a.at(0).toInt();
            // Closing the dialog lets the click below return. If no dialog opened, the name stays
            // empty and the comparison fails.
            if (modal)
                static_cast<QDialog *>(modal)->reject();
        });
        QTest::mouseClick(ui()->toolButtonRegulationSetting, Qt::LeftButton);
        QCOMPARE(opened, dialog);
        QCOMPARE(askedBefore, pictures);
    }

    // The dome dialog's order turns the camera being configured (the bound
    // device and channel, whatever target it names) and then brings a dome
    // picture back to the page.
    void ptzOrderGoesToTheBoundChannel()
    {
        QVERIFY(open(analysisRecord(4, 2, PEA, 4), 2));
        CDeviceConfigWidget *window = PageHarness::window();
        auto *page = static_cast<CVideoAnalyseConfig *>(window->pageOf(CapabilityRules::Func_VideoAnalyse));
        QVERIFY(page);
        KestrinSim_ForceResult("CaptureByChannel", -1, 1);
        emit page->ptzControllOrder(19, 6, 99, 3, 4);
        QByteArray payload;
        QCOMPARE(PageHarness::lastSent(window->boundDevice(), &payload), QString("SendPTZCommand"));
        // Of the order's arguments, 19, 6 and 3 arrive as command, param and step. The target 99
        // is absent, and the channel is the 2 passed to open().
        QCOMPARE(payload, QByteArray("channel=2;command=19;step=3;param=6"));
        QSignalSpy pictures(window, &CDeviceConfigWidget::updateRuleCapturePic);
        emit page->ptzControllOrder(19, 6, 99, 3, 4);
        QTRY_VERIFY_WITH_TIMEOUT(!pictures.isEmpty(), PageHarness::kWaitMs);
        QCOMPARE(pictures.at(0).at(1).toInt(), 4);
    }

    // Taking rules back copies what the Part of each dialog names and
    // nothing else: the tripwire stays when the area is the rule, the
    // no-parking block takes an object rule with nothing enabled, and the
    // dome masks of the channel and no neighbour.
    void rulesTakenBack()
    {
        // Channel 63 is the last with a dome entry, so a mask written one entry too far would run
        // past the end of the record.
        const auto seeded = analysisRecord(64, 2, PEA | OSC | AVD, 0);
        QVERIFY(open(seeded, 63));
        const QByteArray before = bytes(seeded);

        // A copy, so the seeded record stays unchanged as the reference for the comparisons below.
        tagKestrin_PEA_RULE_S pea = seeded->stAnalyseConfig.stRuleConfig.stRulePea;
        pea.iTripWireEnable = 0;
        pea.iPerimeterEnable = 1;
        pea.stPerimeterRulePara.stLimitPara.stBoundary.iBoundaryPtNum = 4;
        // A marker in the part that is not to be taken: with the tripwire off and the area on, 77
        // must not reach the page's record.
        pea.stTripwireRulePara.iTypeHuman = 77;
        pea.iShowTrack = 9;
        m_page->perimeterDialog()->setGainDataValue(&pea);
        // Takes the rule from the dialog into the page's buffer. Nothing is saved in this test, so
        // the buffer itself is compared.
        m_page->onGetStrRulePea();
        // The two ranges adjoin, 12 + 72 = 84, and together cover bytes 12 to 87 of the perimeter
        // rule.
        QString outside = changedOutside(before, QByteArray(m_page->configBuffer(), kSize), {{3264 + 12, 72}, {3264 + 84, 4}});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        QCOMPARE(record().stAnalyseConfig.stRuleConfig.stRulePea.stPerimeterRulePara.stLimitPara.stBoundary.iBoundaryPtNum, 4);

        // Zeroed, so no object rule is enabled. Of the two scene types set, the 3 for no-parking
        // has to be taken and the 8 for the other block left behind.
        tagKestrin_OSC_RULE_S osc{};
        osc.stNoParkingRulePara.nSceneType = 3;
        osc.stObjAbandumRulePara.nSceneType = 8;
        m_page->objectDialog()->setGainGoodsDataValue(&osc, 4);
        m_page->onGetStrRuleOSC();
        const tagKestrin_OSC_RULE_S &took = record().stAnalyseConfig.stRuleConfig.stRuleOSC;
        QCOMPARE(took.stNoParkingRulePara.nSceneType, 3);
        QCOMPARE(bytesOf(took.stObjAbandumRulePara),
                 bytesOf(seeded->stAnalyseConfig.stRuleConfig.stRuleOSC.stObjAbandumRulePara));

        Kestrin_BALLCAMERA_COVER_S cover{};
        cover.MainStatus = 1;
        cover.iRectEnable[5] = 1;
        cover.astMaskRect[5] = {1, 2, 3, 4};
        tagKestrin_BCT_RULE_S bct = seeded->stAnalyseConfig.stRuleConfig.stRuleBCT;
        m_page->domeCameraDialog()->setGainDomeCameraDataValue(&bct, 63, &cover);
        // A new starting point, because the perimeter and object rules taken above have already
        // changed the buffer.
        const QByteArray beforeDome(m_page->configBuffer(), kSize);
        m_page->onGetStrRulwBCT();
        const QByteArray afterDome(m_page->configBuffer(), kSize);
        // 6244 + 63 * 124 = 14056, and the entry's 124 bytes end at 14180, exactly the size of the
        // record. The neighbour, channel 62, starts at 13932 and lies outside the permitted
        // ranges.
        const int entry = 6244 + 63 * 124;
        QCOMPARE(afterDome.mid(entry, 124), bytesOf(cover));
        outside = changedOutside(beforeDome, afterDome, {{entry, 124}, {5856 + 4, 320}});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }
};

ZORVIK_TEST(tst_CVideoAnalyseConfig)

} // namespace tst_cvideoanalyseconfig_cpp
#include "tst_cvideoanalyseconfig.moc"
