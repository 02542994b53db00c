/*
 * Checks the alarm settings form against the AlarmSettings record it edits. setType picks one
 * unit, setData loads that unit from a record into the form and its widgets, Apply moves the
 * widgets into the form's own unit and emits saveAlarmUnit with the type, and getData writes that
 * unit into a record. The tests therefore compare three places that may differ: the widgets,
 * form.unit() and the record. File choices and notices pass through TestSeam, whose state is
 * shared between tests and cleared around each one.
 */
#include "testregistry.h"

#include "alarms/calarmlinkwidget.h"
#include "core/localtext.h"
#include "core/testseam.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <cstring>

namespace tst_calarmlinkwidget_cpp {

namespace {

// A record whose every unit differs from the form's defaults.
AlarmSettings sampleRecord()
{
    AlarmSettings s;
    for (int t = 0; t < AlarmTypeNum; ++t) {
        AlarmUnit &u = s._alarm[t];
        u._bEnabled = true;
        u._bSound = false;
        u._bMaxWnd = true;
        u._bWndAlarmTip = false;
        u._bCatchPicEnable = true;
        u._bRecord = true;
        u._bShowVideo = true;
        // These two times depend on the index, so loading the wrong unit shows up: unit 2 gives 32
        // and 42, unit 3 gives 33 and 43.
        u._nShowTime = 30 + t;
        u._nRecordTime = 40 + t;
        u._nCatchPicNum = 3;
        u._nIgnoredSecond = 7;
        // Seconds since midnight; the form shows these two as 1:00:00 and 2:00:00.
        u._nBeginTime = 3600;
        u._nEndTime = 7200;
        u._nLastTime = 99;
        u._nPTZType = 2;
        u._nPTZParam = 12;
        std::strcpy(u._soundFile, "/sounds/unit.wav");
    }
    return s;
}

// Names come out in the order of the list below, not in screen order, so the expected lists in
// rowsShownByType_data have to follow the same order.
QStringList shownLabels(CAlarmLinkWidget &form)
{
    QStringList shown;
    const auto *ui = form.form();
    const QList<QWidget *> labels{ui->labelEnable,      ui->labelAlamSound,  ui->labelSoundPath, ui->labelMaxWindow,
                                  ui->labelWindowAlarmTip, ui->labelShow,    ui->labelCatchPic,  ui->labelRecord,
                                  ui->labelPTZLink,     ui->labelAlarmTime,  ui->labelIgnoredSecond};
    // isVisibleTo asks whether the label would show if the form did, so the answer does not depend
    // on the form being on screen.
    for (QWidget *l : labels)
        if (l->isVisibleTo(&form))
            shown << l->objectName();
    return shown;
}

} // namespace

class tst_CAlarmLinkWidget : public QObject
{
    Q_OBJECT

private slots:
    // The queues are static and would carry over from one test to the next. Notices are recorded
    // so that a test can read them back from recordedNotices.
    void init()
    {
        TestSeam::clearQueues();
        TestSeam::recordNotices(true);
    }
    void cleanup() { TestSeam::clearQueues(); }

    void constructionStartsOnTypeOneWithAZeroedUnit()
    {
        CAlarmLinkWidget form;
        QCOMPARE(int(form.getType()), 1);
        const AlarmUnit &u = form.unit();
        // Compares the raw bytes of the whole unit, so a field added later is covered without a
        // line of its own.
        const QByteArray bytes(reinterpret_cast<const char *>(&u), sizeof u);
        QCOMPARE(bytes, QByteArray(int(sizeof u), '\0'));
        QCOMPARE(form.windowTitle(), QStringLiteral("CAlarmLinkWidget"));
        const auto *ui = form.form();
        QCOMPARE(ui->comboBoxPTZ->count(), 3);
        QCOMPARE(ui->comboBoxPTZ->itemText(1), QStringLiteral("Preset"));
        QCOMPARE(ui->comboBoxPTZ->itemText(2), QStringLiteral("Cruise"));
        // The three buttons share one object name, so they cannot be told apart by it; tests reach
        // them through the form's members.
        for (QToolButton *b : {ui->toolButtonApply, ui->toolButtonDefault, ui->toolButtonBrowse})
            QCOMPARE(b->objectName(), QStringLiteral("CommonToolButton"));
        QCOMPARE(ui->toolButtonBrowse->text(), QStringLiteral("Browse"));
        // After construction the box is unticked while everything is enabled.
        QVERIFY(!ui->checkBoxEnable->isChecked());
        QVERIFY(ui->lineEditSoundPath->isEnabled());
        QVERIFY(ui->comboBoxPTZ->isEnabled());
    }

    void ptzParameterTakesOnlyOneTo255_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("0") << "0" << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("255") << "255" << true;
        QTest::newRow("256") << "256" << false;
        QTest::newRow("letters") << "ab" << false;
    }
    void ptzParameterTakesOnlyOneTo255()
    {
        QFETCH(QString, text);
        QFETCH(bool, acceptable);
        CAlarmLinkWidget form;
        const QValidator *v = form.form()->lineEditPTZ->validator();
        QVERIFY(v);
        // validate takes the cursor position by reference, so it needs a variable even though its
        // value is not used here.
        int pos = 0;
        // The validator may call a text such as 0 unfinished rather than invalid. Only Acceptable
        // counts here, so both other answers mean refused.
        QCOMPARE(v->validate(text, pos) == QValidator::Acceptable, acceptable);
        // The other number fields take any text.
        QVERIFY(!form.form()->lineEditShowTime->validator());
    }

    // Typed and applied, a PTZ number outside 1-255 never reaches the record:
    // the field refuses a digit past 255 as it is typed, and Apply refuses 0
    // or nothing whole, keeping the number before.
    void ptzNumberOutsideTheRangeIsNotStored_data()
    {
        // typed is what the keys send, shown what the field keeps, and stored what the unit holds
        // after Apply. A stored 12 is the number from sampleRecord, left in place by a refusal.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        QTest::newRow("0") << "0" << "0" << 12;
        // The field refuses the digit that would take it past 255.
        QTest::newRow("300") << "300" << "30" << 30;
        QTest::newRow("999") << "999" << "99" << 99;
        QTest::newRow("empty") << "" << "" << 12;
        QTest::newRow("255") << "255" << "255" << 255;
        QTest::newRow("1") << "1" << "1" << 1;
    }
    void ptzNumberOutsideTheRangeIsNotStored()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        AlarmSettings record = sampleRecord();
        CAlarmLinkWidget form;
        QVERIFY(form.setType(AlarmType_Motion));
        form.setData(&record);
        form.show();
        QLineEdit *field = form.form()->lineEditPTZ;
        // setData has put 12 in the field; without clearing, the typed digits would be added to
        // it.
        field->clear();
        QTest::keyClicks(field, typed);
        QCOMPARE(field->text(), shown);
        QSignalSpy saved(&form, &CAlarmLinkWidget::saveAlarmUnit);
        QTest::mouseClick(form.form()->toolButtonApply, Qt::LeftButton);
        AlarmSettings out = sampleRecord();
        form.getData(&out);
        QCOMPARE(out._alarm[AlarmType_Motion]._nPTZParam, stored);
        QCOMPARE(form.unit()._nPTZParam, stored);
        // Apply was refused when the unit does not hold what the field shows. For "0" that is 12
        // against 0, and an empty text also converts to 0. For "300" the field shows 30 and 30 is
        // stored, so that row is an accepted save.
        const bool refused = stored != shown.toInt();
        QCOMPARE(saved.size(), refused ? 0 : 1);
        QCOMPARE(TestSeam::recordedNotices(),
                 refused ? QStringList{"The PTZ number must be from 1 to 255"} : QStringList());
    }

    void setDataShowsItsOwnTypeAndGetDataWritesOnlyThatUnit()
    {
        AlarmSettings record = sampleRecord();
        CAlarmLinkWidget form;
        QVERIFY(form.setType(AlarmType_Motion));
        form.setData(&record);
        const auto *ui = form.form();
        // Motion is type 2, so 30 + 2 and 40 + 2 prove that the unit was picked by the type set
        // beforehand.
        QCOMPARE(ui->lineEditShowTime->text(), QStringLiteral("32"));
        QCOMPARE(ui->lineEditRecordTime->text(), QStringLiteral("42"));
        QCOMPARE(ui->lineEditSoundPath->text(), QStringLiteral("/sounds/unit.wav"));
        QCOMPARE(ui->timeEditAlarmTimeBegin->time(), QTime(1, 0, 0));
        QCOMPARE(ui->timeEditAlarmTimeEnd->time(), QTime(2, 0, 0));
        QCOMPARE(ui->comboBoxPTZ->currentIndex(), 2);
        // The PTZ type in the record is 2, not 0, so the parameter field must appear. isHidden
        // reads the field's own flag and works although the form is not shown.
        QVERIFY(!ui->lineEditPTZ->isHidden());
        QCOMPARE(ui->lineEditPTZ->text(), QStringLiteral("12"));
        QVERIFY(ui->checkBoxMaxWindow->isChecked());
        QVERIFY(!ui->checkBoxAlamSound->isChecked());

        // Widgets changed but not applied are not what getData hands out.
        ui->lineEditShowTime->setText(QStringLiteral("5"));
        AlarmSettings out = sampleRecord();
        // Spoiled on purpose, so that 32 can only come back through getData. The comparison of the
        // whole record then shows that no other unit or field changed.
        out._alarm[AlarmType_Motion]._nShowTime = 0;
        form.getData(&out);
        QCOMPARE(out._alarm[AlarmType_Motion]._nShowTime, 32);
        QCOMPARE(std::memcmp(&out, &record, sizeof out), 0);
    }

    void defaultThenApply()
    {
        AlarmSettings record = sampleRecord();
        CAlarmLinkWidget form;
        form.setType(AlarmType_Motion);
        form.setData(&record);
        // An unsaved path, there to show that it does not survive Default: the path stored at the
        // end is the one from the record.
        form.form()->lineEditSoundPath->setText(QStringLiteral("/elsewhere.wav"));
        QSignalSpy saved(&form, &CAlarmLinkWidget::saveAlarmUnit);
        QTest::mouseClick(form.form()->toolButtonDefault, Qt::LeftButton);
        QVERIFY(saved.isEmpty()); // nothing stored before Apply
        // Default fills only the widgets; the unit keeps the 32 it was loaded with until Apply.
        QCOMPARE(form.unit()._nShowTime, 32);
        QVERIFY(form.form()->lineEditPTZ->isHidden());
        QTest::mouseClick(form.form()->toolButtonApply, Qt::LeftButton);
        QCOMPARE(saved.size(), 1);
        // The signal carries the type being edited, here motion.
        QCOMPARE(saved.at(0).at(0).toInt(), 2);

        const AlarmUnit &u = form.unit();
        QVERIFY(u._bEnabled);
        QVERIFY(u._bSound);
        QVERIFY(u._bWndAlarmTip);
        QVERIFY(!u._bMaxWnd && !u._bShowVideo && !u._bCatchPicEnable && !u._bRecord);
        QCOMPARE(u._nShowTime, 20);
        QCOMPARE(u._nRecordTime, 20);
        QCOMPARE(u._nCatchPicNum, 0);
        QCOMPARE(u._nIgnoredSecond, 0);
        QCOMPARE(u._nBeginTime, 0);
        // The last second of the day: 23 * 3600 + 59 * 60 + 59.
        QCOMPARE(u._nEndTime, 86399);
        QCOMPARE(u._nPTZType, 0);
        // Zero passes here because the PTZ type is 0; the range of 1 to 255 is enforced when a PTZ
        // type is chosen, as in ptzNumberOutsideTheRangeIsNotStored.
        QCOMPARE(u._nPTZParam, 0);
        QCOMPARE(QByteArray(u._soundFile), QByteArray("/sounds/unit.wav"));
        // Fields the form does not show stay as read.
        QCOMPARE(u._type, int(AlarmType_Motion));
        QCOMPARE(u._nLastTime, 99);
    }

    void applyBeforeAnyRecordFillsTheZeroedUnit()
    {
        CAlarmLinkWidget form;
        const auto *ui = form.form();
        ui->lineEditShowTime->setText(QStringLiteral("15"));
        // This field has no validator, so letters can reach Apply, which stores them as 0 and
        // still saves.
        ui->lineEditRecordTime->setText(QStringLiteral("ten"));
        ui->lineEditIgnoredSecond->setText(QStringLiteral("3"));
        ui->timeEditAlarmTimeBegin->setTime(QTime(1, 2, 3));
        ui->timeEditAlarmTimeEnd->setTime(QTime(23, 59, 59));
        ui->checkBoxShow->setChecked(true);
        QSignalSpy saved(&form, &CAlarmLinkWidget::saveAlarmUnit);
        form.onBtnApply();
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.at(0).at(0).toInt(), 1);
        const AlarmUnit &u = form.unit();
        QCOMPARE(u._nShowTime, 15);
        QCOMPARE(u._nRecordTime, 0); // not a number
        QCOMPARE(u._nIgnoredSecond, 3);
        // 1 * 3600 + 2 * 60 + 3.
        QCOMPARE(u._nBeginTime, 3723);
        QCOMPARE(u._nEndTime, 86399);
        QVERIFY(u._bShowVideo);
        // The form is on type 1, yet the unit's own type field stays 0: Apply does not fill in
        // fields that the form does not show.
        QCOMPARE(u._type, 0);
        QCOMPARE(u._nLastTime, 0);
    }

    void ptzTypeShowsOrResetsTheParameter()
    {
        CAlarmLinkWidget form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *ui = form.form();
        ui->comboBoxPTZ->setCurrentIndex(1);
        // A number other than the reset value, so that the 1 read below proves a reset and not
        // just a hidden field.
        ui->lineEditPTZ->setText(QStringLiteral("7"));
        ui->comboBoxPTZ->setCurrentIndex(0);
        QVERIFY(ui->lineEditPTZ->isHidden());
        QCOMPARE(ui->lineEditPTZ->text(), QStringLiteral("1"));
        ui->comboBoxPTZ->setCurrentIndex(1);
        QVERIFY(ui->lineEditPTZ->isVisible());
        QCOMPARE(ui->lineEditPTZ->text(), QStringLiteral("1"));
        // With no PTZ type chosen, Apply still stores the parameter, and what it stores is the
        // reset value 1.
        ui->comboBoxPTZ->setCurrentIndex(0);
        form.onBtnApply();
        QCOMPARE(form.unit()._nPTZType, 0);
        QCOMPARE(form.unit()._nPTZParam, 1);
    }

    void rowsShownByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("line");
        const QStringList basic{"labelEnable", "labelAlamSound", "labelSoundPath", "labelAlarmTime"};
        const QStringList devices{"labelEnable", "labelAlamSound", "labelSoundPath", "labelCatchPic", "labelAlarmTime"};
        const QStringList channel{"labelEnable",  "labelAlamSound", "labelSoundPath", "labelWindowAlarmTip",
                                  "labelShow",    "labelCatchPic",  "labelRecord",    "labelPTZLink",
                                  "labelAlarmTime", "labelIgnoredSecond"};
        QStringList all = channel;
        // Position 3 comes right after labelSoundPath, where shownLabels lists labelMaxWindow.
        all.insert(3, QStringLiteral("labelMaxWindow"));
        QTest::newRow("video loss") << 0 << basic << false;
        QTest::newRow("external") << 1 << channel << false;
        QTest::newRow("motion") << 2 << channel << false;
        QTest::newRow("blind") << 4 << devices << false;
        QTest::newRow("disk full") << 5 << devices << false;
        QTest::newRow("disk error") << 6 << devices << false;
        QTest::newRow("face detect") << 9 << channel << false;
        QTest::newRow("face recognition") << 10 << all << true;
    }
    void rowsShownByType()
    {
        QFETCH(int, type);
        QFETCH(QStringList, shown);
        QFETCH(bool, line);
        CAlarmLinkWidget form;
        QVERIFY(form.setType(tagKestrin_AlarmType(type)));
        AlarmSettings record = sampleRecord(); // PTZ type 2 would show the parameter
        form.setData(&record);
        form.show();
        QCOMPARE(shownLabels(form), shown);
        QCOMPARE(form.form()->line->isVisibleTo(&form), line);
        // The parameter field needs both a PTZ type in the record and a type whose PTZ row is
        // shown. The record always has type 2 here, so only the row decides.
        QCOMPARE(form.form()->lineEditPTZ->isVisibleTo(&form), shown.contains(QStringLiteral("labelPTZLink")));
        // Loading another channel does not bring hidden rows back.
        form.setData(&record);
        QCOMPARE(shownLabels(form), shown);
        QCOMPARE(form.form()->lineEditPTZ->isVisibleTo(&form), shown.contains(QStringLiteral("labelPTZLink")));
    }

    void enableSwitchFollowsStateChanges()
    {
        CAlarmLinkWidget form;
        const auto *ui = form.form();
        AlarmSettings record = sampleRecord();
        // The box is unticked after construction, so loading a disabled unit does not toggle it,
        // and the widgets that follow its signal stay enabled.
        record._alarm[1]._bEnabled = false;
        form.setData(&record); // no change of the box: nothing follows
        QVERIFY(ui->lineEditSoundPath->isEnabled());

        // Ticks the box, so the click below really unticks it and sends the change.
        record._alarm[1]._bEnabled = true;
        form.setData(&record);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(ui->checkBoxEnable, Qt::LeftButton);
        QVERIFY(!ui->checkBoxEnable->isChecked());
        // The casts give the list a single element type, which a braced list in a range loop
        // needs.
        for (QWidget *w : {static_cast<QWidget *>(ui->lineEditSoundPath), static_cast<QWidget *>(ui->comboBoxPTZ),
                           static_cast<QWidget *>(ui->timeEditAlarmTimeEnd), static_cast<QWidget *>(ui->labelShow),
                           static_cast<QWidget *>(ui->toolButtonBrowse)})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // The switch and these buttons have to stay usable, or a disabled alarm could be neither
        // applied nor enabled again.
        QVERIFY(ui->checkBoxEnable->isEnabled());
        QVERIFY(ui->toolButtonApply->isEnabled());
        QVERIFY(ui->toolButtonDefault->isEnabled());
        QTest::mouseClick(ui->checkBoxEnable, Qt::LeftButton);
        QVERIFY(ui->lineEditSoundPath->isEnabled());
    }

    void browseTakesAChoiceAndKeepsTheTextOnCancel()
    {
        CAlarmLinkWidget form;
        auto *ui = form.form();
        ui->lineEditSoundPath->setText(QStringLiteral("/old.wav"));
        // One answer for each of the two clicks, used in order; the second click must leave the
        // path from the first.
        TestSeam::queueFileChoices({QStringLiteral("/new.wav"), QString()});
        QTest::mouseClick(ui->toolButtonBrowse, Qt::LeftButton);
        QCOMPARE(ui->lineEditSoundPath->text(), QStringLiteral("/new.wav"));
        QTest::mouseClick(ui->toolButtonBrowse, Qt::LeftButton);
        QCOMPARE(ui->lineEditSoundPath->text(), QStringLiteral("/new.wav"));
        QCOMPARE(form.unit()._soundFile[0], '\0'); // stored only by Apply
    }

    void typeOutsideTheRecordIsRefused_data()
    {
        QTest::addColumn<int>("type");
        // One past the last unit of the record, whose indexes run from 0 to 10; the other row lies
        // just before the first.
        QTest::newRow("11") << 11;
        QTest::newRow("-1") << -1;
    }
    void typeOutsideTheRecordIsRefused()
    {
        QFETCH(int, type);
        CAlarmLinkWidget form;
        QVERIFY(form.setType(AlarmType_Motion));
        // A refusal returns false and leaves the earlier type in force, so later calls keep
        // working on a valid unit.
        QVERIFY(!form.setType(tagKestrin_AlarmType(type)));
        QCOMPARE(int(form.getType()), 2);
        AlarmSettings record = sampleRecord();
        const AlarmSettings before = record;
        // getData copies the unit even when setData was never called, so the zeroes replace the 32
        // of the sample.
        form.getData(&record); // still unit 2, zeroed
        QCOMPARE(record._alarm[2]._nShowTime, 0);
        // Units 3 to 10, the eight after the one written, must be untouched.
        QCOMPARE(std::memcmp(&record._alarm[3], &before._alarm[3], sizeof(AlarmUnit) * 8), 0);
    }

    void soundPathLongerThanTheUnitIsRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        // Two bytes a character in the local encoding.
        QTest::newRow("255 bytes") << QString(QString(127, QChar(0x58F0)) + QLatin1Char('a')) << true;
        // 128 * 2 is 256 bytes, which leaves no room for the closing zero; the row before has 127
        // * 2 + 1 = 255 and just fits.
        QTest::newRow("256 bytes") << QString(128, QChar(0x58F0)) << false;
        // More characters than the field has bytes, with one byte each in this case, so the limit
        // does not hang on the encoding.
        QTest::newRow("300 ASCII") << QString(300, QLatin1Char('a')) << false;
    }
    void soundPathLongerThanTheUnitIsRefused()
    {
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        AlarmSettings record = sampleRecord();
        CAlarmLinkWidget form;
        form.setType(AlarmType_Motion);
        form.setData(&record);
        // A copy, not a reference, since Apply may change the form's unit and the comparison needs
        // the old bytes.
        const AlarmUnit before = form.unit();
        form.form()->lineEditSoundPath->setText(path);
        // A valid change made together with the path. When the path is refused, this one must not
        // be stored either, so Apply has to check before it writes anything.
        form.form()->lineEditShowTime->setText(QStringLiteral("9"));
        QSignalSpy saved(&form, &CAlarmLinkWidget::saveAlarmUnit);
        form.onBtnApply();
        if (accepted) {
            QCOMPARE(saved.size(), 1);
            // Read back through the local encoding, so a character cut in half at the end of the
            // field would show as a difference.
            QCOMPARE(LocalText::readField(form.unit()._soundFile), path);
            // The longest accepted path uses bytes 0 to 254, so the last byte has to be the
            // terminator.
            QCOMPARE(form.unit()._soundFile[255], '\0');
            QVERIFY(TestSeam::recordedNotices().isEmpty());
        } else {
            QVERIFY(saved.isEmpty());
            QCOMPARE(std::memcmp(&form.unit(), &before, sizeof before), 0);
            QCOMPARE(TestSeam::recordedNotices(), QStringList{QStringLiteral("The sound file path is too long")});
        }
    }
};

ZORVIK_TEST(tst_CAlarmLinkWidget)

} // namespace tst_calarmlinkwidget_cpp
#include "tst_calarmlinkwidget.moc"
