/*
 * Drives the channel settings dialog through its real widgets and checks the record it leaves
 * behind. A case builds a record, passes it to initLightSet through load(), works boxes, lists,
 * editors and line edits with simulated clicks and keys, then presses BtnSet and reads the result
 * from m_lightSet. The thread through the cases is that an untouched control gives back the bytes
 * that were read, even where it cannot display them, while a touched one writes its own part of
 * the record. The _data slots supply the rows for the slot of the same name.
 */
#include "lightingrecords.h"
#include "testregistry.h"

#include "core/localtext.h"
#include "lighting/clightcontroldialog.h"
#include "lighting/lightingrules.h"

#include <QSignalSpy>
#include <QTest>
#include <cstring>
#include <limits>

namespace tst_clightcontroldialog_cpp {

namespace {
// With bytes the dialog must leave as they came.
Kestrin_EBM_Cfg record(uint32_t runMode, int tempControl)
{
    // Callers pick the mode word and the temperature; the values set below are fixed so that a
    // byte lost or zeroed on the way through the dialog shows up in the comparisons.
    Kestrin_EBM_Cfg r = LightingTest::channelRecord(runMode, tempControl);
    // The third byte of the time, after hour and minute. The time editors show hour and minute
    // alone, so this byte tells whether a save rewrites more than it should.
    r.OpenTime[2] = 7;
    r.ProTempMode = 2;
    r.ProLightMode = 3;
    r.ProStatus = 224;
    std::memset(r.rev, 0x5a, sizeof r.rev);
    return r;
}
} // namespace

// Each test slot builds its own dialog, so cases share no state. Within a slot the same dialog is
// often loaded again, which also shows that nothing of the previous record lingers.
class tst_CLightControlDialog : public QObject
{
    Q_OBJECT

    static void load(CLightControlDialog &d, const Kestrin_EBM_Cfg &r)
    {
        // Set before initLightSet, because the title checked after loading is made from this name
        // followed by "parameter settings".
        d.m_controlName = QStringLiteral("1Control bus");
        d.m_systemTime = QDateTime::currentDateTime();
        d.initLightSet(r);
    }

private slots:
    // Loaded and saved without a change, a record goes back as it came.
    void loadAndSaveUnchanged_data()
    {
        QTest::addColumn<uint>("runMode");
        QTest::addColumn<int>("temp");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("unit");
        // The mode word is a sum of bits: 1 remote, 2 time, 4 temperature, 8 illumination, 16
        // Fahrenheit. So 6 is time with temperature, and 21 is 16 + 4 + 1. The record holds
        // Celsius in either unit: 55 is shown as 55 * 9 / 5 + 32 = 131, and -20 as -4. The
        // trailing space belongs to the text as loaded.
        QTest::addRow("time and temperature") << 6u << 55 << false << "55 " << 0;
        QTest::addRow("remote, temperature, Fahrenheit") << 21u << 55 << true << "131 " << 1;
        QTest::addRow("below zero in Fahrenheit") << 21u << -20 << true << "-4 " << 1;
    }
    void loadAndSaveUnchanged()
    {
        QFETCH(uint, runMode);
        QFETCH(int, temp);
        QFETCH(bool, remote);
        QFETCH(QString, shown);
        QFETCH(int, unit);
        CLightControlDialog d(0);
        const Kestrin_EBM_Cfg r = record(runMode, temp);
        load(d, r);
        QCOMPARE(d.ui.checkBox_remote->isChecked(), remote);
        QCOMPARE(d.ui.checkBox_time->isChecked(), !remote);
        QVERIFY(d.ui.checkBox_temp->isChecked());
        QVERIFY(!d.ui.checkBox_lllumination->isChecked());
        QCOMPARE(d.ui.lineEdit_temp->text(), shown);
        QCOMPARE(d.ui.comboBox_temp->currentIndex(), unit);
        QCOMPARE(d.ui.label_temp->text(), unit ? QStringLiteral("F") : QStringLiteral("C"));
        // The dialog was built for channel 0; the label counts from one.
        QCOMPARE(d.ui.label_channelNum->text(), QStringLiteral("CH1"));
        QCOMPARE(d.ui.label_Set->text(), QStringLiteral("1Control busparameter settings"));

        QTest::mouseClick(d.ui.BtnSet, Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.m_lightSet->RunMode, runMode);
        // Still Celsius after a save made with Fahrenheit on screen: in the second row the editor
        // reads 131 and the record keeps 55.
        QCOMPARE(d.m_lightSet->TempControl, temp);
        // Every byte, the empty name too: the panel's title only stands in
        // for it on screen.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(d.m_lightSet.get()), 96),
                 QByteArray(reinterpret_cast<const char *>(&r), 96));
        QCOMPARE(d.m_controlName, QStringLiteral("1Control bus"));
    }

    // A switch time the editors cannot show is shown unset, never as the
    // time of the record before; it goes back as the device sent it; one the
    // operator sets is written (also the editors' first time, 0:00).
    void timesTheEditorsCannotShowGoBackAsRead_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addRow("hour 25") << 25 << 0;
        QTest::addRow("both -1") << -1 << -1;
        QTest::addRow("minute 75") << 12 << 75;
    }
    void timesTheEditorsCannotShowGoBackAsRead()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        CLightControlDialog d(0);
        Kestrin_EBM_Cfg earlier = record(6, 55);
        earlier.OpenTime[0] = 6;
        earlier.OpenTime[1] = 30;
        // Puts 18:30's place in the opening editor under a different valid time, 6:30, and saves
        // it, so that a leftover from this record would be seen in place of the dashes below.
        load(d, earlier);
        QTest::mouseClick(d.ui.BtnSet, Qt::LeftButton);

        Kestrin_EBM_Cfg r = record(6, 55);
        // The cast keeps the low byte, so -1 becomes 0xFF whether char is signed or not, as it
        // would stand in a record.
        r.OpenTime[0] = char(hour);
        r.OpenTime[1] = char(minute);
        r.CloseTime[0] = char(hour);
        r.CloseTime[1] = char(minute);
        load(d, r);
        QCOMPARE(d.ui.timeEdit_Open->text(), QStringLiteral("--:--"));
        QCOMPARE(d.ui.timeEdit_Close->text(), QStringLiteral("--:--"));
        QTest::mouseClick(d.ui.BtnSet, Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // Four bytes, not just hour and minute: the 7 that record() puts in the third byte must
        // survive too.
        QCOMPARE(QByteArray(d.m_lightSet->OpenTime, 4), QByteArray(r.OpenTime, 4));
        QCOMPARE(QByteArray(d.m_lightSet->CloseTime, 4), QByteArray(r.CloseTime, 4));

        // One editor is set and the other left alone. The opening time must be written as 7:15
        // while the closing time keeps its unshowable bytes, so the two are tracked separately.
        load(d, r);
        d.ui.timeEdit_Open->setTime(QTime(7, 15));
        QCOMPARE(d.ui.timeEdit_Open->text(), QStringLiteral("7:15"));
        QTest::mouseClick(d.ui.BtnSet, Qt::LeftButton);
        QCOMPARE(int(d.m_lightSet->OpenTime[0]), 7);
        QCOMPARE(int(d.m_lightSet->OpenTime[1]), 15);
        QCOMPARE(QByteArray(d.m_lightSet->CloseTime, 4), QByteArray(r.CloseTime, 4));

        // Stepped from the unset editor and back: the operator's 0:00.
        load(d, r);
        // The dialog is shown here because setFocus needs a visible window to take effect at once;
        // the other cases work the widgets of a hidden dialog.
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.ui.timeEdit_Close->setFocus();
        QTest::keyClick(d.ui.timeEdit_Close, Qt::Key_Up);
        QVERIFY(d.ui.timeEdit_Close->text() != QStringLiteral("--:--"));
        QTest::keyClick(d.ui.timeEdit_Close, Qt::Key_Down);
        // Back at its lowest value the editor must read 0:00 and not the dashes, since it has been
        // touched. The save then writes hour 0 and minute 0 over the bytes that were read.
        QCOMPARE(d.ui.timeEdit_Close->text(), QStringLiteral("0:00"));
        QTest::mouseClick(d.ui.BtnSet, Qt::LeftButton);
        QCOMPARE(int(d.m_lightSet->CloseTime[0]), 0);
        QCOMPARE(int(d.m_lightSet->CloseTime[1]), 0);
        QCOMPARE(QByteArray(d.m_lightSet->OpenTime, 4), QByteArray(r.OpenTime, 4));

        // A time of day again shows that time.
        load(d, record(6, 55));
        QCOMPARE(d.ui.timeEdit_Open->text(), QStringLiteral("18:30"));
        QCOMPARE(d.ui.timeEdit_Close->text(), QStringLiteral("6:00"));
    }

    void modeBoxesExcludeEachOther()
    {
        CLightControlDialog d(2);
        // 9 is remote with illumination, 1 + 8. Ticking temperature clears illumination, since the
        // two sensors exclude each other, and the saved word becomes 1 + 4 = 5.
        load(d, record(9, 55));
        QVERIFY(d.ui.checkBox_remote->isChecked());
        QVERIFY(d.ui.checkBox_lllumination->isChecked());
        QTest::mouseClick(d.ui.checkBox_temp, Qt::LeftButton);
        QVERIFY(!d.ui.checkBox_lllumination->isChecked());
        QTest::mouseClick(d.ui.BtnSet, Qt::LeftButton);
        QCOMPARE(d.m_lightSet->RunMode, 5u);
        QCOMPARE(d.m_controlModel, QStringLiteral("RemoteC+ TempC"));

        // Time control alone, in Fahrenheit.
        load(d, record(9, 55));
        // Ticking time clears remote, and the next click clears illumination, which leaves no
        // sensor at all. With the unit switched the word is 2 + 16 = 18; the temperature stays 55
        // because a change of unit does not alter the stored degrees.
        QTest::mouseClick(d.ui.checkBox_time, Qt::LeftButton);
        QVERIFY(!d.ui.checkBox_remote->isChecked());
        QTest::mouseClick(d.ui.checkBox_lllumination, Qt::LeftButton);
        d.ui.comboBox_temp->setCurrentIndex(1);
        QTest::mouseClick(d.ui.BtnSet, Qt::LeftButton);
        QCOMPARE(d.m_lightSet->RunMode, 18u);
        QCOMPARE(d.m_lightSet->TempControl, 55);
    }

    void unitSwitchConvertsTheShownValue()
    {
        CLightControlDialog d(0);
        load(d, record(5, 25));
        QCOMPARE(d.ui.lineEdit_temp->text(), QStringLiteral("25 "));
        d.ui.comboBox_temp->setCurrentIndex(1);
        // 25 * 9 / 5 + 32 = 77. Text written by a unit switch has no trailing space, unlike the
        // text set on loading, so the two forms are compared separately.
        QCOMPARE(d.ui.lineEdit_temp->text(), QStringLiteral("77"));
        QCOMPARE(d.tempType, 1);
        d.ui.comboBox_temp->setCurrentIndex(0);
        QCOMPARE(d.ui.lineEdit_temp->text(), QStringLiteral("25"));
        QCOMPARE(d.ui.label_temp->text(), QStringLiteral("C"));
    }

    void namesKeepTheirBytes()
    {
        CLightControlDialog d(0);
        Kestrin_EBM_Cfg r = record(5, 55);
        // A GBK name with bytes after its terminator: nothing is re-encoded.
        const QByteArray gbk = LocalText::encode(QStringLiteral("大厅照明"), "GBK");
        // Copies the eight name bytes without a terminator; the zero after them is already there
        // because the base record's name is empty.
        std::memcpy(r.ChannelName, gbk.constData(), size_t(gbk.size()));
        // Lies well past the terminator, so it is not part of the displayed name. Comparing all 32
        // bytes after the save shows that an unedited name is not written anew.
        r.ChannelName[30] = 0x11;
        load(d, r);
        QCOMPARE(d.ui.lineEdit_CName->text(), QStringLiteral("大厅照明"));
        QTest::mouseClick(d.ui.BtnSet, Qt::LeftButton);
        QCOMPARE(QByteArray(d.m_lightSet->ChannelName, 32), QByteArray(r.ChannelName, 32));

        // Forty bytes typed: cut on a character boundary, terminated.
        load(d, r);
        d.ui.lineEdit_CName->setText(QString(20, QChar(0x706F))); // 20 x 2 bytes
        QTest::mouseClick(d.ui.BtnSet, Qt::LeftButton);
        const QByteArray field(d.m_lightSet->ChannelName, 32);
        // The field has 32 bytes and one must be the terminator, which leaves 31. A sixteenth
        // two-byte character would need byte 32, so fifteen are kept: 30 bytes, with the first
        // zero at index 30.
        QCOMPARE(field.indexOf('\0'), 30);
        QCOMPARE(LocalText::readField(d.m_lightSet->ChannelName), QString(15, QChar(0x706F)));
        // The loaded record had 0x11 at index 30, so zeros here show that an edited name also
        // clears the old tail.
        QCOMPARE(field.mid(30), QByteArray(2, '\0'));
    }

    void fieldsRefuseWhatIsOutOfRange_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Keys arrive one at a time, and the key that would take the number out of range is
        // refused while the earlier ones stay. For 101 the field accepts 1 and 10, then drops the
        // last 1. The final row is the highest illumination value, which must be accepted whole.
        QTest::addRow("gear 101") << "lineEdit_A" << "101" << "10";
        QTest::addRow("temperature 1001") << "lineEdit_temp" << "1001" << "100";
        QTest::addRow("illumination 70000") << "lineEdit_lllumination" << "70000" << "7000";
        QTest::addRow("illumination 65535") << "lineEdit_lllumination" << "65535" << "65535";
    }
    void fieldsRefuseWhatIsOutOfRange()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        CLightControlDialog d(0);
        // Found by object name, so the rows must use the names the widgets carry. No record is
        // loaded: the limits hold from construction.
        auto *edit = d.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->clear();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), kept);
    }

    void actionListsWriteTheRecord()
    {
        CLightControlDialog d(0);
        load(d, record(5, 55));
        // The list index is the stored value: record() sets ProLightMode to 3, which selects the
        // fourth entry.
        QCOMPARE(d.ui.comboBox_llluminationSet->currentText(), QStringLiteral("Adjust the brightness 2"));
        d.ui.comboBox_tempSet->setCurrentIndex(1);
        // No save is pressed here; choosing an entry writes to m_lightSet straight away.
        QCOMPARE(d.m_lightSet->ProTempMode, 1);
    }

    // Values the controls cannot show are shown as unknown and go back as
    // read from an untouched Save; numbers are converted without wrapping.
    void valuesTheControlsCannotShowGoBackAsRead_data()
    {
        QTest::addColumn<uint>("runMode");
        QTest::addColumn<int>("temp");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("modeUnknown");
        QTest::addColumn<QString>("shownTemp");
        // 0 selects neither remote nor time, 3 selects both, and 255 has every bit set, so the
        // boxes have no honest state for them. The temperature is still shown, and 255 includes
        // the Fahrenheit bit, hence 25 reads as 77.
        QTest::addRow("mode 0") << 0u << 55 << 2 << true << "55 ";
        QTest::addRow("mode 3") << 3u << 55 << 2 << true << "55 ";
        QTest::addRow("mode 255") << 255u << 25 << 2 << true << "77 ";
        // 2000000000 * 9 / 5 + 32 = 3600000032, which is beyond a 32-bit int, so the conversion
        // has to be done in a wider type. The next row tests the lower end, where the exact result
        // -3865470534.4 is shown without its fraction.
        QTest::addRow("2,000,000,000 degrees in Fahrenheit") << 21u << 2000000000 << 2 << false << "3600000032 ";
        QTest::addRow("int minimum in Fahrenheit") << 21u << std::numeric_limits<int>::min() << 2 << false
                                                   << "-3865470534 ";
        QTest::addRow("action 7") << 5u << 55 << 7 << false << "55 ";
        QTest::addRow("action -1") << 6u << 55 << -1 << false << "55 ";
    }
    void valuesTheControlsCannotShowGoBackAsRead()
    {
        QFETCH(uint, runMode);
        QFETCH(int, temp);
        QFETCH(int, action);
        QFETCH(bool, modeUnknown);
        QFETCH(QString, shownTemp);
        CLightControlDialog d(0);
        // A record the controls show well first: nothing of it may remain.
        load(d, record(6, 30));
        Kestrin_EBM_Cfg r = record(runMode, temp);
        r.ProTempMode = action;
        r.ProLightMode = action;
        load(d, r);
        // All four boxes go to the partial state together or not at all, so a single half-ticked
        // box fails the case.
        for (QCheckBox *box : {d.ui.checkBox_remote, d.ui.checkBox_time, d.ui.checkBox_temp, d.ui.checkBox_lllumination})
            QCOMPARE(box->checkState() == Qt::PartiallyChecked, modeUnknown);
        QCOMPARE(d.ui.lineEdit_temp->text(), shownTemp);
        // The lists have entries for 0 to 3. For anything else they show no selection, index -1,
        // and the save below must not write that -1 over a stored 7.
        if (action < 0 || action > 3) {
            QCOMPARE(d.ui.comboBox_tempSet->currentIndex(), -1);
            QCOMPARE(d.ui.comboBox_llluminationSet->currentIndex(), -1);
        }
        QTest::mouseClick(d.ui.BtnSet, Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(d.m_lightSet.get()), 96),
                 QByteArray(reinterpret_cast<const char *>(&r), 96));
    }

    // A mode word the boxes cannot show: the operator's first change shows
    // the word as the reading rules take it and changes it from there; a
    // typed temperature is written, converted from the unit shown.
    void editsOfAnUnknownModeAndOfTheTemperature()
    {
        CLightControlDialog d(0);
        load(d, record(255, 25));
        QTest::mouseClick(d.ui.checkBox_time, Qt::LeftButton);
        QCOMPARE(d.ui.checkBox_time->checkState(), Qt::Checked);
        QCOMPARE(d.ui.checkBox_remote->checkState(), Qt::Unchecked);
        QCOMPARE(d.ui.checkBox_lllumination->checkState(), Qt::Checked);
        QCOMPARE(d.ui.checkBox_temp->checkState(), Qt::Unchecked);
        QTest::mouseClick(d.ui.BtnSet, Qt::LeftButton);
        // The click replaces remote with time and leaves illumination and Fahrenheit: 2 + 8 + 16 =
        // 26. The bits of 255 above 16 are gone, because the word is now built from the controls.
        QCOMPARE(d.m_lightSet->RunMode, 26u);
        QCOMPARE(d.m_lightSet->TempControl, 25);

        // Only the unit changed: the word takes it, the degrees stay.
        load(d, record(3, 2000000000));
        d.ui.comboBox_temp->setCurrentIndex(1);
        QCOMPARE(d.ui.lineEdit_temp->text(), QStringLiteral("3600000032"));
        // 3 has both remote and time set, and remote wins when it is read. Adding the new unit
        // gives 1 + 16 = 17.
        QCOMPARE(d.ui.checkBox_remote->checkState(), Qt::Checked);
        QTest::mouseClick(d.ui.BtnSet, Qt::LeftButton);
        QCOMPARE(d.m_lightSet->RunMode, 17u);
        QCOMPARE(d.m_lightSet->TempControl, 2000000000);

        load(d, record(21, 2000000000));
        d.ui.lineEdit_temp->clear();
        QTest::keyClicks(d.ui.lineEdit_temp, QStringLiteral("131"));
        QTest::mouseClick(d.ui.BtnSet, Qt::LeftButton);
        // The typed 131 is Fahrenheit, since 21 contains the bit 16: (131 - 32) * 5 / 9 = 55. The
        // mode word stays as it was.
        QCOMPARE(d.m_lightSet->TempControl, 55);
        QCOMPARE(d.m_lightSet->RunMode, 21u);
    }
};

ZORVIK_TEST(tst_CLightControlDialog)

} // namespace tst_clightcontroldialog_cpp
#include "tst_clightcontroldialog.moc"
