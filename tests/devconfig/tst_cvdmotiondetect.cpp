/*
 * Drives the motion detection page against a simulated device and checks both what the page shows
 * and which bytes it writes back. A typical test builds a record, changes a few fields, stores it
 * on the device through the harness, lets the page read it, works the controls with mouse clicks
 * or setters, then saves and reads the stored bytes again. Comparing the bytes before and after
 * shows that an edit reaches its own field and leaves its neighbours alone. Region editors are
 * modal, so a polling helper must already be running before a picture is handed to the page.
 */
#include "maintenancepages.h"
#include "motionrecords.h"
#include "pageharness.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/alarm/careaselect.h"
#include "devconfig/alarm/cmotiondetectarea.h"
#include "devconfig/alarm/cvdmotiondetect.h"
#include "devconfig/alarm/cvideodetectconfig.h"
#include "devconfig/analysis/cpeainhumanped.h"
#include "devconfig/analysis/cruledrawinglabel.h"
#include "ui_cvdmotiondetect.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace tst_cvdmotiondetect_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::MotionRecords;

namespace {

constexpr int kType = 47;
// Full byte count of one stored record. Reads from the device ask for this many bytes, and form()
// checks that the page reports the same type and size.
constexpr int kSize = 88224;
constexpr int kChannel = 1;
using Record = tagKestrin_MotionDetectConfig;

// Each call writes the same file name, so a later picture replaces the earlier one in that
// directory. The image is one plain colour because the tests ask whether a picture arrived, not
// what it shows.
QString writePicture(const QString &dir)
{
    const QString path = dir + QStringLiteral("/motion-picture.png");
    QImage picture(352, 288, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(path);
    return path;
}

// Answers the modal dialogs that open while it lives: each opening is
// recorded and handed to `answer`, which must close the dialog.
class ModalAnswerer : public QObject
{
public:
    // Polls instead of waiting for a signal: a modal dialog run with exec() blocks its caller, but
    // its nested event loop still delivers timer events, so the answer can run from there. The
    // object must therefore exist before the call that opens the dialog.
    explicit ModalAnswerer(std::function<void(QWidget *)> answer) : m_answer(std::move(answer))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            // One opening is answered once, although the timer fires every 5 ms while the dialog
            // stays up. When no modal is left, m_current becomes null, so the same dialog opened
            // again later counts as a new opening.
            if (modal == m_current)
                return;
            // Set before the answer runs, because the answer may process events and let the timer
            // fire again while this dialog is still open.
            m_current = modal;
            if (!modal)
                return;
            opened << modal;
            m_answer(modal);
        });
        m_timer.start(5);
    }

    // Guarded pointers: an entry turns null if its dialog is destroyed, but it stays in the list,
    // so size() still gives the number of openings.
    QList<QPointer<QWidget>> opened;

private:
    std::function<void(QWidget *)> m_answer;
    QPointer<QWidget> m_current;
    QTimer m_timer;
};

} // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after it, so every
// test starts with a new page. A slot ending in _data supplies the rows for the slot of the same
// name without that ending.
class tst_CVDMotionDetect : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    // Created without a parent in init(). Once a window has taken the page in, that parent owns
    // it, which cleanup() respects.
    CVDMotionDetect *m_page = nullptr;

    Ui::CVDMotionDetect *ui() const { return m_page->form(); }
    // Stores the record first, so that the read triggered by opening the page finds it. If the
    // seeding fails the page is not opened and the result is false.
    bool open(const Record &record, int channel = kChannel)
    {
        return m_h.seed(kType, channel, record) && m_h.open(m_page, channel);
    }
    // Gives an empty array when the save does not report 1, so callers that compare sizes or bytes
    // notice a save that did not go through.
    QByteArray saveAndRead(int channel = kChannel)
    {
        if (PageHarness::save(m_page) != 1)
            return {};
        return m_h.stored(kType, channel, kSize);
    }
    // The picture reaches the page as the window hands it on; the dialogs
    // that open are answered by `answer`.
    QList<QPointer<QWidget>> picture(const std::function<void(QWidget *)> &answer)
    {
        // Has to be alive before the picture is delivered, since the next call may not return
        // until the dialog it opens has been closed. It stops polling when this function returns.
        ModalAnswerer answerer(answer);
        m_page->onUpdateCapturePic(writePicture(m_h.path()));
        // Handles events that are already queued before the list of openings is read.
        QCoreApplication::processEvents();
        return answerer.opened;
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        m_page = new CVDMotionDetect;
        // Keeps notices in a list that a test can search, as failedReadSendsNothing() does.
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        // A page that was never placed in a window has no parent and would leak. One with a parent
        // is left to it, because deleting it here as well could free it twice.
        if (m_page && !m_page->parent())
            delete m_page;
        m_h.tearDown();
        m_page = nullptr;
    }

    void form()
    {
        // A separate page that never sees a device, so these checks describe the state before any
        // record has arrived: the region button is off and no sound dialog exists yet.
        CVDMotionDetect page;
        QCOMPARE(page.objectName(), QString("DeviceConfigWidget_CVDMotionDetect"));
        QCOMPARE(page.configType(), kType);
        QCOMPARE(page.configSize(), kSize);
        QVERIFY(page.recordSizeAgrees());
        QCOMPARE(comboTexts(page.form()->comboBoxSensitivity),
                 QStringList({"Lowest", "Lower", "Middle", "Higher", "Very High", "Highest"}));
        QCOMPARE(comboTexts(page.form()->comboBoxAlarmSound), QStringList({"OFF", "ON"}));
        QCOMPARE(page.form()->checkBoxHumanoidDetect->text(), QString("HumanoidDetect"));
        QVERIFY(!page.form()->toolButtonRegionSetting->isEnabled());
        // The three buttons share one object name, so a lookup by name could not tell them apart;
        // the tests reach them through form().
        for (QToolButton *b : {page.form()->toolButtonRegionSetting, page.form()->toolButtonPeriodSetting,
                               page.form()->btnSetSound})
            QCOMPARE(b->objectName(), QString("CommonToolButton"));
        QCOMPARE(page.areaSelectDialog()->parentWidget(), static_cast<QWidget *>(&page));
        QVERIFY(!page.ruleDialog()->isVisible() && !page.soundDialog());
    }

    // A record shown and saved without an edit goes back byte for byte:
    // the device's factory record and a patterned one.
    void saveWithoutEditKeepsEveryByte_data()
    {
        QTest::addColumn<bool>("factory");
        QTest::newRow("factory") << true;
        QTest::newRow("patterned") << false;
    }
    void saveWithoutEditKeepsEveryByte()
    {
        QFETCH(bool, factory);
        // The factory row seeds nothing, so the page reads what the simulated device holds by
        // itself for this channel.
        if (!factory)
            QVERIFY(m_h.seed(kType, kChannel, motionRecord()));
        QVERIFY(m_h.open(m_page, kChannel));
        // Taken from the device after the page has loaded and before the save, so any difference
        // found later comes from the save.
        const QByteArray before = m_h.stored(kType, kChannel, kSize);
        QCOMPARE(before.size(), kSize);
        // Confirms that one save emits one request. Argument 0 of the signal carries the record
        // type and argument 2 its size.
        QSignalSpy sent(m_page, &CConfigPageBase::saveConfig);
        const QByteArray after = saveAndRead();
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.at(0).at(0).toInt(), kType);
        QCOMPARE(sent.at(0).at(2).toInt(), kSize);
        // No byte ranges are passed, so no difference is tolerated. The text is empty when both
        // arrays agree and otherwise becomes the failure message.
        const QString outside = changedOutside(before, after);
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
        if (factory) {
            QCOMPARE(comboTexts(ui()->comboBoxSoundPlayType), QStringList({"Alarm", "Warning", "Custom"}));
            QCOMPARE(ui()->comboBoxSensitivity->currentText(), QString("Middle"));
            // Compared with the check box rather than with a fixed value, so the check holds
            // whichever state the factory record has.
            QVERIFY(ui()->toolButtonRegionSetting->isEnabled() == ui()->checkBoxEnable->isChecked());
        }
    }

    // What the record says reaches the controls; the operator's edits reach
    // their fields and nothing else changes.
    void showsAndSavesTheRecord()
    {
        const Record seeded = motionRecord();
        QVERIFY(open(seeded));
        QVERIFY(ui()->checkBoxEnable->isChecked());
        QCOMPARE(ui()->comboBoxSensitivity->currentText(), QString("Higher"));
        QCOMPARE(ui()->lineEditInterval->text(), QString("30"));
        // isVisibleTo() asks whether the box would show if the page were shown. It tests the
        // page's own hiding of the control and does not depend on the windows around it.
        QVERIFY(ui()->checkBoxHumanoidDetect->isVisibleTo(m_page));
        QVERIFY(ui()->checkBoxHumanoidDetect->isChecked());
        QCOMPARE(ui()->labelRegion->text(), QString("Region"));
        QVERIFY(ui()->toolButtonRegionSetting->isEnabled());
        QCOMPARE(ui()->comboBoxSoundPlayType->currentText(), QString("Warning"));
        // The selected voice is "Warning", not the custom one, so its Setting button stays hidden.
        QVERIFY(!ui()->btnSetSound->isVisibleTo(m_page));
        QCOMPARE(m_page->areaSelectDialog()->rowCount(), kRows);
        QCOMPARE(m_page->vellAreaSelectDialog()->colCount(), kColumns);
        QCOMPARE(m_page->humanEntry(), kChannel);

        // Moves each control away from the value checked above, so that a field left unsaved would
        // still hold its old value and fail below.
        ui()->comboBoxSensitivity->setCurrentIndex(0);
        ui()->lineEditInterval->setText("");
        ui()->comboBoxSoundPlayType->setCurrentIndex(0);
        // Clicks 8 pixels from the left edge at half height, which is on the box itself. A check
        // box reacts only over its indicator and text, so a click in the middle of a wide one
        // could miss.
        QTest::mouseClick(ui()->checkBoxHumanoidDetect, Qt::LeftButton, {},
                          QPoint(8, ui()->checkBoxHumanoidDetect->height() / 2));
        QVERIFY(!ui()->checkBoxHumanoidDetect->isChecked());
        const auto saved = recordOf<Record>(saveAndRead());
        const Kestrin_MotionConfig &m = saved.pMotionConfigs.stMonionConfig;
        // The level is stored one above the list index here: index 0, "Lowest", becomes 1.
        QCOMPARE(m.iLevel, 1);
        // The emptied interval field is saved as 0, not as the 30 it showed before.
        QCOMPARE(m.hEvent.iEventLatch, 0);
        QCOMPARE(m.hEvent.voiceType, 1);
        QVERIFY(!CConfigPageBase::flagOf(saved.pHumanDetectCfgs.vHumanDectionCfg[kChannel].bEnable));
        // Lists the bytes that may differ: three motion fields and one flag byte. Humanoid entries
        // are 1056 bytes apart, so the flag for channel 1 lies 1056 bytes after the start of
        // pHumanDetectCfgs. A change elsewhere is reported.
        const QString outside = changedOutside(
            bytesOf(seeded), bytesOf(saved),
            {ZT_FIELD(Record, pMotionConfigs.stMonionConfig.iLevel),
             ZT_FIELD(Record, pMotionConfigs.stMonionConfig.hEvent.iEventLatch),
             ZT_FIELD(Record, pMotionConfigs.stMonionConfig.hEvent.voiceType),
             ByteRange{int(offsetof(Record, pHumanDetectCfgs)) + kChannel * 1056, 1}});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // A failed read of another device shows nothing of the device read
    // before: its channels leave the selector, as on the other alarm pages.
    void failedReadOfAnotherDevice()
    {
        QVERIFY(open(motionRecord()));
        // Makes the later check meaningful: an empty selector proves something only if it held
        // channels before.
        QVERIFY(ui()->comboBoxCho->count() > 0);
        const long other = SimWorld::addDevice(0, "10.0.0.20");
        QVERIFY(other > 0);
        // Set after the first device has been read, so that read succeeds and just the one for the
        // other device is refused.
        KestrinSim_SetConfigResult(kType, 0, -3);
        emit PageHarness::window()->bindDeviceChannel(other, 0);
        QVERIFY(PageHarness::showRead(m_page));
        // Put back before the two checks below, because a failing check returns from the test at
        // once and would skip it.
        KestrinSim_SetConfigResult(kType, 0, 1);
        QCOMPARE(comboTexts(ui()->comboBoxCho), QStringList());
        QVERIFY(!m_page->canSave());
    }

    // Flag bytes other than 0 and 1 and an interval the field's check
    // would refuse go back as read from an untouched page.
    void untouchedValuesGoBackAsRead_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("value");
        // Turns a number into its four bytes in memory order, the form in which it is copied into
        // the record.
        const auto number = [](qint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
        // Start of the event block within the record. The rows add a field's offset inside that
        // block to get its place in the whole record.
        const int event = int(offsetof(Record, pMotionConfigs.stMonionConfig.hEvent));
        QTest::newRow("bEnable 2") << int(offsetof(Record, pMotionConfigs.stMonionConfig.bEnable))
                                   << QByteArray("\2", 1);
        QTest::newRow("bVoice 5") << event + int(offsetof(tagKestrin_EventHandler, bVoice)) << QByteArray("\5", 1);
        QTest::newRow("humanoid 3") << int(offsetof(Record, pHumanDetectCfgs)) + kChannel * 1056
                                    << QByteArray("\3", 1);
        QTest::newRow("interval 900") << event + int(offsetof(tagKestrin_EventHandler, iEventLatch)) << number(900);
        QTest::newRow("interval -4") << event + int(offsetof(tagKestrin_EventHandler, iEventLatch)) << number(-4);
        QTest::newRow("iRecordLatch 400") << event + int(offsetof(tagKestrin_EventHandler, iRecordLatch))
                                          << number(400);
    }
    void untouchedValuesGoBackAsRead()
    {
        QFETCH(int, offset);
        QFETCH(QByteArray, value);
        Record seeded = motionRecord();
        // Copies raw bytes rather than assigning the field, so a flag can hold 2, 3 or 5, which
        // assigning true would not produce.
        std::memcpy(reinterpret_cast<char *>(&seeded) + offset, value.constData(), size_t(value.size()));
        QVERIFY(open(seeded));
        const QByteArray after = saveAndRead();
        // Catches the empty array of a failed save before the byte comparison.
        QCOMPARE(after.size(), kSize);
        const QString outside = changedOutside(bytesOf(seeded), after);
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // A read the device refuses: the notice, the controls disabled with the
    // region dialogs still usable, no save, and a picture opens nothing.
    void failedReadSendsNothing()
    {
        // Set before the page is bound, so its first read is already refused and no earlier record
        // can fill the controls.
        KestrinSim_SetConfigResult(kType, 0, -3);
        m_h.bind(kChannel);
        PageHarness::showRead(m_page);
        // Retries for a while, since the notice need not be there as soon as the read has been
        // shown.
        QTRY_VERIFY(TestSeam::recordedNotices().join('\n').contains("Motion Detect Get Config"));
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->checkBoxEnable, ui()->comboBoxSensitivity,
                                                         ui()->toolButtonRegionSetting, ui()->lineEditInterval})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(m_page->areaSelectDialog()->okButton()->isEnabled());
        QVERIFY(m_page->ruleDialog()->okButton()->isEnabled());
        QVERIFY(!m_page->requestSave());
        // Calls the save slot directly, past the refusal of requestSave(), to show that this way
        // sends no record to the device either.
        m_page->onSaveConfig();
        QVERIFY(PageHarness::lastSent(m_h.device()) != "SetDeviceConfig");
        // Rejecting any dialog keeps the test from hanging in a modal loop if one opens against
        // expectation; the count then fails the test.
        const auto opened = picture([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
        QCOMPARE(opened.size(), 0);
    }

    // A record of all zeros after the page was hidden: the first reply of a
    // showing is applied and enables the page.
    void zeroRecordIsApplied()
    {
        Record zero;
        std::memset(&zero, 0, sizeof zero);
        // A record of zeros equals a freshly cleared buffer, so a page that compared the two to
        // detect news would see no change and stay disabled.
        QVERIFY(open(zero));
        QVERIFY(m_page->isEnabled());
        QVERIFY(ui()->checkBoxEnable->isEnabled());
        QVERIFY(!ui()->toolButtonRegionSetting->isEnabled());
        QVERIFY(!ui()->checkBoxHumanoidDetect->isVisibleTo(m_page));
        // Shows the same page again with the same bytes on the device; the repeated record must
        // still leave the controls enabled.
        QVERIFY(m_h.open(m_page, kChannel));
        QVERIFY(ui()->checkBoxEnable->isEnabled());
        QCOMPARE(PageHarness::save(m_page), 1);
    }

    // The picture opens the editor of the mode: the motion grid, the
    // humanoid grid or the rule dialog; one editor at a time.  A save takes
    // the active grid's cells and brings the other grid to them.
    void regionEditors_data()
    {
        // The two flags choose the mode: humanoid off gives the motion grid, humanoid on gives the
        // humanoid grid, and humanoid on together with rules gives the rule dialog.
        QTest::addColumn<bool>("humanoid");
        QTest::addColumn<bool>("rules");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("label");
        QTest::newRow("motion grid") << false << false << "CAreaSelect" << "Region";
        QTest::newRow("humanoid grid") << true << false << "CVellAreaSelect" << "Region";
        QTest::newRow("rules") << true << true << "CPeaInHumanPed" << "Rule";
    }
    void regionEditors()
    {
        QFETCH(bool, humanoid);
        QFETCH(bool, rules);
        QFETCH(QString, editor);
        QFETCH(QString, label);
        Record seeded = motionRecord();
        seeded.bPeaInHumanPed = rules;
        seeded.pHumanDetectCfgs.vHumanDectionCfg[kChannel].bEnable = humanoid;
        // Starts with the rule off, so finding it on after the save shows that OK in the rule
        // dialog switched it on. In the grid rows it has to stay off.
        seeded.pHumanDetectCfgs.vHumanDectionCfg[kChannel].stPdCfg.stPdRules[0].ucRuleEnable = false;
        QVERIFY(open(seeded));
        QCOMPARE(ui()->labelRegion->text(), label);
        QVERIFY(ui()->toolButtonRegionSetting->isEnabled());

        bool pictureShown = false;
        const auto opened = picture([this, &pictureShown](QWidget *dialog) {
            // A second picture while the editor is open opens nothing more.
            m_page->onUpdateCapturePic(writePicture(m_h.path()));
            // The base class covers both grid editors, so one branch serves them. The picture is
            // checked before OK is pressed, while the dialog is still open.
            if (auto *grid = qobject_cast<CAreaSelectBase *>(dialog)) {
                pictureShown = !grid->grid()->picture().isNull();
                QTest::mouseClick(grid->selectAllButton(), Qt::LeftButton);
                QTest::mouseClick(grid->okButton(), Qt::LeftButton);
            } else if (auto *rule = qobject_cast<CPeaInHumanPed *>(dialog)) {
                pictureShown = rule->label()->hasPicture();
                QTest::mouseClick(rule->okButton(), Qt::LeftButton);
            } else {
                static_cast<QDialog *>(dialog)->reject();
            }
        });
        // One opening proves two things: the right mode opened an editor, and the second picture
        // sent from inside the answer opened nothing more.
        QCOMPARE(opened.size(), 1);
        QVERIFY(pictureShown);
        QCOMPARE(QString(opened.at(0)->metaObject()->className()), editor);

        const auto saved = recordOf<Record>(saveAndRead());
        const tagKestrin_HumanDectionCfg &human = saved.pHumanDetectCfgs.vHumanDectionCfg[kChannel];
        QCOMPARE(CConfigPageBase::flagOf(human.bEnable), humanoid);
        // OK in the rule dialog enables its rule.
        QCOMPARE(CConfigPageBase::flagOf(human.stPdCfg.stPdRules[0].ucRuleEnable), rules);
        const uint32_t *masks = saved.pMotionConfigs.stMonionConfig.mRegion;
        const uint32_t *sent = seeded.pMotionConfigs.stMonionConfig.mRegion;
        // With a grid, "Select All" fills the first kRows masks, and the masks from kRows to 31
        // keep the seeded values. With rules no grid was edited, so all 32 stay as seeded.
        for (int row = 0; row < 32; ++row)
            QCOMPARE(masks[row], rules || row >= kRows ? sent[row] : kFullRow);
        unsigned int motion[32] = {};
        unsigned int vell[32] = {};
        m_page->areaSelectDialog()->getAreaSelectInfo(motion);
        m_page->vellAreaSelectDialog()->getAreaSelectInfo(vell);
        for (int row = 0; row < kRows; ++row) {
            // Both dialogs are compared with the saved masks, so the grid that was not edited must
            // have followed the one that was.
            QCOMPARE(motion[row], masks[row]);
            QCOMPARE(vell[row], masks[row]);
        }
    }

    // A picture that arrives while the page is hidden opens nothing.
    void hiddenPageIgnoresPictures()
    {
        QVERIFY(open(motionRecord()));
        // The record has loaded and the region button could be used, so being hidden is what keeps
        // the editor closed here.
        m_page->hide();
        QCOMPARE(picture([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); }).size(), 0);
    }

    // Without a grid and with the humanoid box off the region button stays
    // disabled, also with Enable on; on a device with rules the humanoid
    // box enables it and "Rule" goes back to "Region" with the box off.
    void regionButtonRules()
    {
        Record seeded = motionRecord();
        // Zero rows mean there is no grid to edit, which leaves the humanoid rules as the one way
        // to enable the region button.
        seeded.stMotionDetectFun.iGridRow = 0;
        seeded.pMotionConfigs.stMonionConfig.bEnable = false;
        seeded.bPeaInHumanPed = true;
        seeded.pHumanDetectCfgs.vHumanDectionCfg[kChannel].bEnable = false;
        QVERIFY(open(seeded));
        QCheckBox *enable = ui()->checkBoxEnable;
        QVERIFY(!ui()->toolButtonRegionSetting->isEnabled());
        QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(8, enable->height() / 2));
        QVERIFY(enable->isChecked());
        QVERIFY(!ui()->toolButtonRegionSetting->isEnabled());
        QTest::mouseClick(ui()->checkBoxHumanoidDetect, Qt::LeftButton, {},
                          QPoint(8, ui()->checkBoxHumanoidDetect->height() / 2));
        QCOMPARE(ui()->labelRegion->text(), QString("Rule"));
        QVERIFY(ui()->toolButtonRegionSetting->isEnabled());
        QTest::mouseClick(ui()->checkBoxHumanoidDetect, Qt::LeftButton, {},
                          QPoint(8, ui()->checkBoxHumanoidDetect->height() / 2));
        QCOMPARE(ui()->labelRegion->text(), QString("Region"));
        QVERIFY(!ui()->toolButtonRegionSetting->isEnabled());

        QSignalSpy asked(m_page, &CVDMotionDetect::catchPicture);
        seeded.stMotionDetectFun.iGridRow = kRows;
        // The same record, now with a grid. It still has Enable off, so loading it clears the box
        // and the next click turns it on again, which this time enables the region button.
        QVERIFY(open(seeded));
        QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(8, enable->height() / 2));
        QTest::mouseClick(ui()->toolButtonRegionSetting, Qt::LeftButton);
        // The button asks for a picture and opens no editor by itself; the editor follows when the
        // picture arrives.
        QCOMPARE(asked.count(), 1);
    }

    // The voice list: the stored voice selected (the later of two, item 0
    // when none matches), the custom voice's Setting button only for 550,
    // "Alarm Sound" OFF disabling the list; bad counts and names bounded.
    void voices_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("voiceType");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<int>("savedVoice");
        // Entry 2 holds voice 550, the custom one. Voice 77 matches no entry and leaves index -1,
        // yet 77 is saved. Voice 2 is found at entries 1 and 3 once the count reaches past 3, and
        // index 3 wins.
        QTest::newRow("550") << 3 << 550 << 2 << true << 550;
        QTest::newRow("no match") << 3 << 77 << -1 << false << 77;
        QTest::newRow("two matches") << 4 << 2 << 3 << false << 2;
        QTest::newRow("count 500") << 500 << 2 << 3 << false << 2;
        QTest::newRow("count -3") << -3 << 2 << -1 << false << 2;
    }
    void voices()
    {
        QFETCH(int, count);
        QFETCH(int, voiceType);
        QFETCH(int, selected);
        QFETCH(bool, custom);
        QFETCH(int, savedVoice);
        Record seeded = motionRecord();
        seeded.stVoiceTips.nCount = count;
        // Gives entry 3 the same voice number as entry 1. With a count of 3 it lies outside the
        // list and has no effect.
        setVoice(seeded, 3, 2, "Warning again");
        // Beyond the third entry the names run on without a terminator.
        for (int k = 4; k < kKestrinVoiceTips; ++k)
            std::memset(seeded.stVoiceTips.stVoiceSingleTip[k].sVoiceText, 'v', kKestrinVoiceTextBytes);
        seeded.pMotionConfigs.stMonionConfig.hEvent.voiceType = voiceType;
        QVERIFY(open(seeded));
        QComboBox *list = ui()->comboBoxSoundPlayType;
        // The expected length clamps the device's count to 0 through 100: 500 gives 100 items, -3
        // gives none and 3 stays 3.
        QCOMPARE(list->count(), qBound(0, count, 100));
        QCOMPARE(list->currentIndex(), selected);
        QCOMPARE(ui()->btnSetSound->isVisibleTo(m_page), custom);
        for (int k = 0; k < list->count(); ++k)
            QVERIFY(list->itemText(k).size() <= kKestrinVoiceTextBytes);
        // The last name fills its field without a terminator, so its text must end at the field's
        // length instead of running into the following bytes.
        if (count == 500)
            QCOMPARE(list->itemText(99), QString(kKestrinVoiceTextBytes, 'v'));
        if (list->count() > 2) {
            // Switches to the custom voice and back. The button must follow the selection, and the
            // save below must still give the original voice, including 77, where going back means
            // index -1.
            list->setCurrentIndex(2);
            QVERIFY(ui()->btnSetSound->isVisibleTo(m_page));
            list->setCurrentIndex(selected);
        }
        QVERIFY(list->isEnabled() && ui()->labelSoundPlayType->isEnabled());
        ui()->comboBoxAlarmSound->setCurrentIndex(0);
        QVERIFY(!list->isEnabled() && !ui()->labelSoundPlayType->isEnabled() && !ui()->btnSetSound->isEnabled());
        const auto saved = recordOf<Record>(saveAndRead());
        // Turning the sound off clears bVoice but keeps the voice number, so the choice is still
        // there when the sound is turned on again.
        QCOMPARE(saved.pMotionConfigs.stMonionConfig.hEvent.voiceType, savedVoice);
        QVERIFY(!CConfigPageBase::flagOf(saved.pMotionConfigs.stMonionConfig.hEvent.bVoice));
    }

    // Voice names are the device's text like every other: GB18030 bytes.
    void voiceNamesAreDeviceText()
    {
        Record seeded = motionRecord();
        // Four bytes that form two characters in GB18030. Read as Latin-1 they would give four
        // characters, so the comparison below tells the decodings apart.
        setVoice(seeded, 1, 2, "\xBE\xAF\xB8\xE6");
        QVERIFY(open(seeded));
        QCOMPARE(ui()->comboBoxSoundPlayType->itemText(1), QString::fromUtf8("\u8B66\u544A"));
        QCOMPARE(ui()->comboBoxSoundPlayType->itemText(0), QString("Alarm"));
    }

    // The first switch: "Alarm Lights" on a camera with alarm lights, hidden
    // on one without, "Show Message" on a recorder; "Alarm Sound" only where
    // the device links a voice.
    void firstSwitch_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sound");
        // The second row expects the text "Alarm Lights" although the control is hidden: the label
        // is set by the device type, while the capability bytes decide whether it shows.
        QTest::newRow("camera with lights") << "IPC" << "13, 188, 189" << true << "Alarm Lights" << true;
        QTest::newRow("camera without") << "IPC" << "13" << false << "Alarm Lights" << false;
        QTest::newRow("recorder") << "NVS" << "13, 189" << true << "Show Message" << false;
    }
    void firstSwitch()
    {
        QFETCH(QString, type);
        QFETCH(QString, bytes);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QFETCH(bool, sound);
        // Each row describes its own device in text. No record is seeded for it, so the page works
        // with what the simulator supplies.
        const long device = Maintenance::addSimDevice(
            QString("[device]\nname = Switch\naddress = 10.0.0.91\ntype = %1\ndigital = 2\ncapabilityBytes = %2\n")
                .arg(type, bytes),
            "10.0.0.91");
        QVERIFY(device > 0);
        QVERIFY(Maintenance::bindAndAnswer(device, 0));
        QVERIFY(PageHarness::showRead(m_page) && m_page->canSave());
        QCOMPARE(ui()->labelShowMessage->isVisibleTo(m_page), shown);
        QCOMPARE(ui()->comboBoxShowMessage->isVisibleTo(m_page), shown);
        QCOMPARE(ui()->labelShowMessage->text(), text);
        QCOMPARE(ui()->comboBoxAlarmSound->isVisibleTo(m_page), sound);
    }

    // A second identical reply while shown keeps the operator's edits; after
    // another tab and back the record replaces them.
    void repeatedReplyKeepsEdits()
    {
        QVERIFY(open(motionRecord()));
        ui()->lineEditInterval->setText("77");
        // Hands the page its own buffer back as a successful reply, which makes it identical to
        // the one already applied. The unsaved 77 must survive it.
        m_page->onUpdateConfig(kType, m_h.device(), kChannel, m_page->configBuffer(), 1);
        QCOMPARE(ui()->lineEditInterval->text(), QString("77"));
        QVERIFY(m_page->isEnabled());
        // Showing the page again starts a new showing, so the stored 30 replaces the edit that was
        // never saved.
        QVERIFY(m_h.open(m_page, kChannel));
        QCOMPARE(ui()->lineEditInterval->text(), QString("30"));
    }

    // "ALL" edits humanoid entry 0 and sends channel -1.
    void allChannelsEditEntryZero()
    {
        Record seeded = motionRecord();
        // Entry 0 is off while entry 1 is on in the patterned record, so an unchecked box shows
        // that entry 0 is the one being read.
        seeded.pHumanDetectCfgs.vHumanDectionCfg[0].bEnable = false;
        QVERIFY(open(seeded, -1));
        QCOMPARE(m_page->humanEntry(), 0);
        QVERIFY(!ui()->checkBoxHumanoidDetect->isChecked());
        QTest::mouseClick(ui()->checkBoxHumanoidDetect, Qt::LeftButton, {},
                          QPoint(8, ui()->checkBoxHumanoidDetect->height() / 2));
        const auto saved = recordOf<Record>(saveAndRead(-1));
        QVERIFY(CConfigPageBase::flagOf(saved.pHumanDetectCfgs.vHumanDectionCfg[0].bEnable));
        // The neighbouring entry must come back unchanged, which shows that the edit went to entry
        // 0 and not to the usual channel.
        QCOMPARE(bytesOf(saved.pHumanDetectCfgs.vHumanDectionCfg[1]),
                 bytesOf(seeded.pHumanDetectCfgs.vHumanDectionCfg[1]));
    }

    // A grid no dialog takes (not offered, or of 40 rows) leaves the dialogs
    // as they were and the record's cells go back as received, not those of
    // the channel shown before.
    void gridsTheDialogsRefuse_data()
    {
        QTest::addColumn<bool>("offered");
        QTest::addColumn<int>("rows");
        QTest::newRow("not offered") << false << kRows;
        QTest::newRow("40 rows") << true << 40;
    }
    void gridsTheDialogsRefuse()
    {
        QFETCH(bool, offered);
        QFETCH(int, rows);
        // Channel 2 first: the dialogs take its grid and cells.
        QVERIFY(open(motionRecord(), 2));
        Record seeded = motionRecord();
        seeded.pMotionConfigs.bShowLevelRegion = offered;
        seeded.stMotionDetectFun.iGridRow = rows;
        // A pattern of its own for this channel, so cells left over from channel 2 would be
        // recognised in the saved record.
        for (uint32_t &mask : seeded.pMotionConfigs.stMonionConfig.mRegion)
            mask = 0x00F0F0F0;
        QVERIFY(open(seeded));
        QCOMPARE(m_page->areaSelectDialog()->rowCount(), kRows);
        unsigned int masks[32] = {};
        m_page->vellAreaSelectDialog()->getAreaSelectInfo(masks);
        // The dialogs still hold the cells of channel 2. The save therefore has to take the masks
        // from the record and not from the dialogs, which the last check confirms.
        QCOMPARE(masks[0], motionRecord().pMotionConfigs.stMonionConfig.mRegion[0]);
        const auto saved = recordOf<Record>(saveAndRead());
        QCOMPARE(bytesOf(saved.pMotionConfigs.stMonionConfig.mRegion),
                 bytesOf(seeded.pMotionConfigs.stMonionConfig.mRegion));
    }

    // A column count the dialogs cannot show (past 36, or past a short):
    // the region button stays off, a picture opens no grid, and saves in
    // either mode send the record's cells back as received.
    void columnsTheDialogsCannotShow_data()
    {
        QTest::addColumn<int>("columns");
        // 37 is the first count past the limit of 36. 40000 does not fit a signed 16-bit number
        // and would wrap to -25536, which a plain "greater than 36" check would let through.
        QTest::newRow("37") << 37;
        QTest::newRow("40000") << 40000;
    }
    void columnsTheDialogsCannotShow()
    {
        QFETCH(int, columns);
        Record seeded = motionRecord();
        seeded.stMotionDetectFun.iGridColumn = columns;
        QVERIFY(open(seeded));
        QVERIFY(ui()->checkBoxEnable->isChecked());
        QVERIFY(ui()->checkBoxHumanoidDetect->isChecked());
        QVERIFY(!ui()->toolButtonRegionSetting->isEnabled());
        // Presses OK on a grid instead of rejecting it, so a grid that opened by mistake would
        // also put its cells into the save.
        const auto accept = [](QWidget *dialog) {
            if (auto *grid = qobject_cast<CAreaSelectBase *>(dialog))
                QTest::mouseClick(grid->okButton(), Qt::LeftButton);
            else
                static_cast<QDialog *>(dialog)->reject();
        };
        QCOMPARE(picture(accept).size(), 0);
        auto saved = recordOf<Record>(saveAndRead());
        QCOMPARE(bytesOf(saved.pMotionConfigs.stMonionConfig.mRegion),
                 bytesOf(seeded.pMotionConfigs.stMonionConfig.mRegion));

        // The first save ran in humanoid mode. Turning the box off switches to the motion grid, so
        // the same checks now cover the other mode.
        QTest::mouseClick(ui()->checkBoxHumanoidDetect, Qt::LeftButton, {},
                          QPoint(8, ui()->checkBoxHumanoidDetect->height() / 2));
        QVERIFY(!ui()->toolButtonRegionSetting->isEnabled());
        QCOMPARE(picture(accept).size(), 0);
        saved = recordOf<Record>(saveAndRead());
        QCOMPARE(bytesOf(saved.pMotionConfigs.stMonionConfig.mRegion),
                 bytesOf(seeded.pMotionConfigs.stMonionConfig.mRegion));
    }

    // Channel 64 lies past the humanoid entries: the load counts as failed.
    void channelPastTheEntries()
    {
        // The device does hold a record for this channel, so the refusal below comes from the
        // page's limit and not from a failed read.
        QVERIFY(m_h.seed(kType, 64, motionRecord()));
        m_h.bind(64);
        PageHarness::showRead(m_page);
        QVERIFY(!ui()->checkBoxEnable->isEnabled());
        QCOMPARE(m_page->humanEntry(), -1);
        QSignalSpy sent(m_page, &CConfigPageBase::saveConfig);
        QVERIFY(!m_page->requestSave());
        QCOMPARE(sent.count(), 0);
        QCOMPARE(picture([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); }).size(), 0);
    }

    // The operator's road: a recorder from catalogue text, "Device Config",
    // its channel 1 in the tree, "Video Detect"; the motion tab first;
    // "Setting" has the device capture the channel, the motion grid opens
    // over the picture, "Select All", OK, Apply.
    void fromTheMainWindow()
    {
        // Replaces the set-up made by init() with one for the whole application. The page init()
        // created stays unused here and is deleted by cleanup().
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        const long recorder = Maintenance::addSimDevice(
            "[device]\nname = Motion Recorder\naddress = 10.0.0.87\ntype = NVS\nanalog = 4\nalarmOut = 1\n",
            "10.0.0.87");
        QVERIFY(recorder > 0);
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::openFromMainWindow(mainWindow, recorder, CapabilityRules::GroupAlarm,
                                        CapabilityRules::Func_VideoDetect,
                                        "Video Detect", 3 * PageHarness::kWaitMs, 1);
        // A check that fails inside the helper returns from the helper alone, so the test has to
        // stop itself before it uses a window that may not be there.
        if (QTest::currentTestFailed())
            return;
        CDeviceConfigWidget *w = PageHarness::window();
        auto *container = qobject_cast<CVideoDetectConfig *>(w->stack()->currentWidget());
        QVERIFY(container);
        QTabWidget *tabs = container->tabView();
        QCOMPARE(QStringList({tabs->tabText(0), tabs->tabText(1), tabs->tabText(2)}),
                 QStringList({"Motion Detect", "Camera Masking", "Video Loss"}));
        QCOMPARE(tabs->count(), 3);
        CVDMotionDetect *page = container->motionDetectPage();
        QCOMPARE(tabs->currentWidget(), static_cast<QWidget *>(page));
        // The record arrives some time after the tab opens. Clicking Enable earlier would let the
        // arriving record overwrite the edit.
        QTRY_VERIFY_WITH_TIMEOUT(page->canSave(), 3 * PageHarness::kWaitMs);
        QCheckBox *enable = page->form()->checkBoxEnable;
        QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(8, enable->height() / 2));
        QToolButton *region = page->form()->toolButtonRegionSetting;
        QVERIFY(region->isEnabled());

        QString title;
        // Created before the click on the region button and kept until the test ends, because the
        // capture is answered later and the dialog opens at an unknown moment.
        ModalAnswerer answerer([&title](QWidget *dialog) {
            title = dialog->windowTitle();
            auto *grid = qobject_cast<CAreaSelectBase *>(dialog);
            if (!grid) {
                static_cast<QDialog *>(dialog)->reject();
                return;
            }
            QTest::mouseClick(grid->selectAllButton(), Qt::LeftButton);
            QTest::mouseClick(grid->okButton(), Qt::LeftButton);
        });
        QTest::mouseClick(region, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(answerer.opened.size(), 1, 3 * PageHarness::kWaitMs);
        QCOMPARE(title, QString("Area Selection Setting"));
        // Ties the dialog that opened to the page's own motion grid; the title alone would not
        // tell which object it was.
        QCOMPARE(answerer.opened.at(0).data(), static_cast<QWidget *>(page->areaSelectDialog()));
        QVERIFY(!page->areaSelectDialog()->grid()->picture().isNull());

        QTest::mouseClick(container->applyButton(), Qt::LeftButton);
        // Reads channel 1 straight from the simulated device and returns its whole motion block,
        // so the result does not depend on what the page believes it saved.
        const auto storedMasks = [&] {
            QByteArray out(kSize, '\0');
            KestrinSim_ReadConfigRecord(recorder, 1, kType, out.data(), kSize);
            return recordOf<Record>(out).pMotionConfigs.stMonionConfig;
        };
        // Apply is not finished when the click returns, so the stored flag is polled. The masks
        // are read afterwards, once the record has been written.
        QTRY_VERIFY_WITH_TIMEOUT(CConfigPageBase::flagOf(storedMasks().bEnable), 3 * PageHarness::kWaitMs);
        const Kestrin_MotionConfig motion = storedMasks();
        // This device's record starts without cells past the grid, so those rows stay 0 while the
        // first kRows are full.
        for (int row = 0; row < 32; ++row)
            QCOMPARE(motion.mRegion[row], row < kRows ? kFullRow : 0U);
    }
};

// Registers the class with the test program. The generated moc file is included after it because a
// class with Q_OBJECT declared in a .cpp file needs its meta-object code in the same translation
// unit.
ZORVIK_TEST(tst_CVDMotionDetect)

} // namespace tst_cvdmotiondetect_cpp
#include "tst_cvdmotiondetect.moc"
