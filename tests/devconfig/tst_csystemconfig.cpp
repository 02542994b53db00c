/*
 * Drives the system configuration page against a simulated device and checks the bytes that arrive
 * there as well as the widgets. A typical test takes deviceRecord(), changes the fields it is
 * about, puts it on the device with showWith(), edits the form, saves, and reads the result back
 * with stored(). Many saved values are compared by byte offset, so a shifted struct layout fails
 * here too. A rule many tests share is that a value the form cannot show goes back as it was read.
 * The clock tests hand the page a steady clock of their own and call its tick by hand.
 */
#include "pageharness.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/system/capabilityrules.h"
#include "devconfig/system/cdeviceconfigpanel.h"
#include "devconfig/system/cdstsettingdlg.h"
#include "devconfig/system/csystemconfig.h"
#include "devices/cdevicetree.h"
#include "devices/cdevicetreeview.h"
#include "devices/cdevicetreewidget.h"
#include "kestrinsim.h"
#include "shell/cbuttonpanel.h"
#include "shell/chomewidget.h"
#include "shell/czorvikmainwidget.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardItem>
#include <QTest>
#include <climits>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <functional>

namespace tst_csystemconfig_cpp {

using ZorvikTest::PageHarness;
using ZorvikTest::bytesOf;
using ZorvikTest::comboTexts;
using ZorvikTest::intAt;
using ZorvikTest::recordOf;

namespace {

// The record type that is seeded, read back and expected as the first argument of the page's
// saveConfig signal.
constexpr int kType = 39;
// Length of the whole record in bytes. It ends with the two daylight-saving points, 48 bytes from
// offset 8764: 8764 + 48 = 8812.
constexpr int kSize = 8812;

// A record as a device reports it, with recognisable bytes in the parts
// the page never touches.
tagKestrin_GeneralConfig deviceRecord()
{
    // Zeroed first, so whatever is not set below has a known value: unused name slots are empty,
    // and the date and time formats are 0.
    tagKestrin_GeneralConfig c{};
    auto *bytes = reinterpret_cast<unsigned char *>(&c);
    // Covers bytes 4 to 219, right up to the time zone value at 220. The cast keeps the low eight
    // bits: i = 4 gives 31, i = 37 gives 262 - 256 = 6. Neighbouring bytes differ, so a cleared or
    // shifted range shows when a save is compared.
    for (int i = 4; i < 220; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    // Bytes 8664 to 8727 lie between the disk-full value at 8656 and the standby time at 8732. The
    // different formula keeps this range from matching the first by position.
    for (int i = 8664; i < 8728; ++i)
        bytes[i] = static_cast<unsigned char>(i * 5 + 1);
    c.bSupportTimeZone = true;
    // Minutes west of UTC, so zones east of it are negative: -480 is UTC+08:00.
    c.stTimeZone.minuteswest = -480;
    c.stLanguage.nLangNum = 3;
    std::strcpy(c.stLanguage.vLanguageName[0], "English");
    std::strcpy(c.stLanguage.vLanguageName[1], "SimpChinese");
    std::strcpy(c.stLanguage.vLanguageName[2], "French");
    c.stVstd.nVstdNum = 2;
    std::strcpy(c.stVstd.vVstdName[0], "PAL");
    std::strcpy(c.stVstd.vVstdName[1], "NTSC");
    tagKestrin_NormalConfigOld &n = c.stConfigNormal;
    // The hour is the fifth number, so the page's clock starts at 10:20:30. As plain ints from
    // offset 8620, year, month and day are followed by one more int at 8632, then the hour at
    // 8636.
    n.sysTime = tagKestrin_Time{2024, 6, 15, 6, 10, 20, 30, 0};
    n.iOverWrite = 1;
    n.iAutoLogout = 10;
    // An index into the standard names above, so 1 is NTSC. The language below is different: it is
    // a table value, and 7 means French wherever that name stands in the list.
    n.iVideoFormat = 1;
    n.iLanguage = 7;
    n.iDateSeparator = 1;
    // Ticks the daylight-saving box, which in turn enables the "Setting" button that
    // runDstDialog() has to click.
    n.iDSTRule = 1;
    // Year, month, week, weekday, hour, minute. With a week of 0 the fourth number is a day of the
    // month instead, as the dialog tests below show.
    n.dDSTStart = tagKestrin_DSTPoint{2024, 3, 5, 0, 2, 0};
    n.dDSTEnd = tagKestrin_DSTPoint{2024, 10, 5, 0, 3, 0};
    return c;
}

// Finds a widget by object name and type, at any depth. A wrong name stops a build with assertions
// right here; without them the caller gets null.
template <typename T>
T *child(QWidget *page, const char *name)
{
    T *w = page->findChild<T *>(QLatin1String(name));
    Q_ASSERT_X(w, "child", name);
    return w;
}

// Searches by the visible text because the page's buttons share one object name. The page and the
// daylight-saving dialog both have "OK" and "Cancel", so pass the widget whose button is meant.
// Returns null if no text matches.
QToolButton *buttonNamed(QWidget *page, const QString &text)
{
    for (QToolButton *b : page->findChildren<QToolButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The values behind the items, in list order. An item without data would read as 0, which is also
// the value of English.
QList<int> itemData(QComboBox *box)
{
    QList<int> out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemData(i).toInt();
    return out;
}

} // namespace

// QtTest calls the private slots as tests; a slot ending in _data supplies the rows for the one
// without the suffix. Helpers therefore stay outside the slots section, or they would be run as
// tests themselves.
class tst_CSystemConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    // One test object serves all the tests, so this value carries over from one to the next. The
    // tests just add to it, since a steady clock does not run backwards.
    qint64 m_steadyMs = 0; // a steady clock the test moves

    // Looked up anew at each call, because the harness is set up again between tests. The cast
    // holds as long as the page registered for Func_System is a CSystemConfig.
    CSystemConfig *page() { return static_cast<CSystemConfig *>(PageHarness::window()->pageOf(CapabilityRules::Func_System)); }

    // Seeds the record for the whole device and shows the page on it.
    bool showWith(const tagKestrin_GeneralConfig &record)
    {
        // The record must be on the device before the page is shown, because showing it starts the
        // read. If seeding fails, the page is not shown and the caller's QVERIFY reports it.
        m_h.bind(-1);
        return m_h.seed(kType, -1, bytesOf(record)) && PageHarness::show(page());
    }

    // Reads the record for the whole device (-1), the same place showWith() writes to. A test that
    // binds another channel has to ask the harness itself.
    QByteArray stored() const { return m_h.stored(kType, -1, kSize); }

    // Runs the daylight-saving dialog from the page; `inside` acts on the
    // open dialog and must close it.
    void runDstDialog(const std::function<void(CDSTSettingDlg *)> &inside)
    {
        bool ran = false;
        // Queued before the click, because the click does not return while the modal dialog is
        // open. The timer then fires inside the dialog's own event loop, where the dialog is the
        // active modal widget.
        QTimer::singleShot(0, page(), [&] {
            auto *dialog = qobject_cast<CDSTSettingDlg *>(QApplication::activeModalWidget());
            ran = dialog != nullptr;
            if (dialog) {
                inside(dialog);
                // A failed check inside the callback returns from it early and leaves the dialog
                // open. Without this the click below would not come back and the run would hang.
                if (dialog->isVisible())
                    dialog->reject();
            }
        });
        QTest::mouseClick(buttonNamed(page(), "Setting"), Qt::LeftButton);
        // Fails if no dialog came up. QVERIFY returns from this helper alone, so the calling test
        // still runs on to its next line.
        QVERIFY(ran);
    }

private slots:
    // QtTest runs this pair around every test function and every data row, so a row does not start
    // from the record an earlier one saved.
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    void formAndNames()
    {
        CSystemConfig *p = page();
        QCOMPARE(p->objectName(), QString("DeviceConfigWidget_CSystemConfig"));
        for (const char *text : {"OK", "Apply", "Cancel", "Setting"}) {
            QToolButton *b = buttonNamed(p, text);
            QVERIFY2(b, text);
            QCOMPARE(b->objectName(), QString("CommonToolButton"));
        }
        auto *zones = child<QComboBox>(p, "comboBoxTimeZone");
        QCOMPARE(zones->count(), 33);
        QCOMPARE(zones->itemText(0), QString("[UTC-12:00]"));
        // Item data are minutes west of UTC, the opposite sign to the text: +05:30 is -(5 * 60 +
        // 30) = -330.
        QCOMPARE(zones->itemData(9).toInt(), -330);
        QCOMPARE(zones->itemText(32), QString("[UTC+13:00]"));
        QCOMPARE(comboTexts(child<QComboBox>(p, "comboBoxDateFormat")), QStringList({"YYMMDD", "MMDDYY", "DDMMYY"}));
        QCOMPARE(comboTexts(child<QComboBox>(p, "comboBoxDateSeparator")), QStringList({".", "-", "/"}));
        QCOMPARE(comboTexts(child<QComboBox>(p, "comboBoxTimeFormat")), QStringList({"24H", "12H"}));
        QCOMPARE(comboTexts(child<QComboBox>(p, "comboBoxOprWhenDiskFull")), QStringList({"StopRecord", "OverWrite"}));
        QCOMPARE(child<QTimeEdit>(p, "timeEditTime")->displayFormat(), QString("hh:mm:ss"));
        QCOMPARE(child<QComboBox>(p, "comboBoxTimeZone")->size(), QSize(300, 25));
        QCOMPARE(child<QLineEdit>(p, "lineEditStandbyTime")->size().height(), 25);
        QCOMPARE(buttonNamed(p, "OK")->size(), QSize(75, 25));
        QCOMPARE(buttonNamed(p, "Setting")->size(), QSize(70, 25));
    }

    void timeZones_data()
    {
        QTest::addColumn<int>("minutesWest");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("saved");
        QTest::newRow("+05:45") << -345 << "[UTC+05:45]" << -345;
        // Each row is what the device reports, what the box shows and what is saved. East is
        // negative: eight hours east is -8 * 60 = -480.
        QTest::newRow("+08:00") << -480 << "[UTC+08:00]" << -480;
        QTest::newRow("-03:30") << 210 << "[UTC-03:30]" << 210;
        QTest::newRow("+05:30") << -330 << "[UTC+05:30]" << -330;
        QTest::newRow("-12:00") << 720 << "[UTC-12:00]" << 720;
        QTest::newRow("+13:00") << -780 << "[UTC+13:00]" << -780;
        QTest::newRow("UTC") << 0 << "[UTC+00:00]" << 0;
        // No item stands for it: no item is shown (never the previous
        // reply's, which may be another device's), and it goes back as read.
        QTest::newRow("-630 shows none, kept") << -630 << "" << -630;
        // Far past any zone (a device's garbage): shown as none, kept whole.
        QTest::newRow("34306695 shows none, kept") << 34306695 << "" << 34306695;
        // The lowest int has no positive counterpart, so negating it or taking its absolute value
        // to build a text would overflow.
        QTest::newRow("lowest int shows none, kept") << int(INT_MIN) << "" << int(INT_MIN);
    }
    void timeZones()
    {
        QFETCH(int, minutesWest);
        QFETCH(QString, shown);
        QFETCH(int, saved);
        tagKestrin_GeneralConfig record = deviceRecord();
        // The first showing uses another zone, so the second has an earlier selection to replace.
        // Without it a box that kept the previous reply's item would go unnoticed in the rows that
        // expect none.
        record.stTimeZone.minuteswest = -60;
        QVERIFY(showWith(record));
        record.stTimeZone.minuteswest = minutesWest;
        // Hidden first, so that the second showWith() is a real showing and reads the changed
        // record.
        page()->hide();
        QVERIFY(showWith(record));
        QCOMPARE(child<QComboBox>(page(), "comboBoxTimeZone")->currentText(), shown);
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(intAt(stored(), 220), saved);
    }

    void hiddenTimeZoneIsStillWritten()
    {
        // A device without time zone support still has the value in its record. The widgets are
        // hidden, but the save must carry -540 back and not a default.
        tagKestrin_GeneralConfig record = deviceRecord();
        record.bSupportTimeZone = false;
        record.stTimeZone.minuteswest = -540;
        QVERIFY(showWith(record));
        QVERIFY(child<QComboBox>(page(), "comboBoxTimeZone")->isHidden());
        QVERIFY(child<QLabel>(page(), "labelTimeZone")->isHidden());
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(intAt(stored(), 220), -540);
    }

    void languages_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("language");
        QTest::addColumn<QList<int>>("items");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("saved");
        const QStringList three{"English", "Xyz", "French"};
        // "Xyz" has no table value and gets no item, so three names give the two values 0 and 7.
        QTest::newRow("listed") << 3 << three << 7 << QList<int>{0, 7} << "French" << 7;
        // The value 3 belongs to none of the items. The box then rests on its first item, English,
        // yet the save must send 3 and not the 0 behind that item.
        QTest::newRow("not listed: kept as read") << 3 << three << 3 << QList<int>{0, 7} << "English" << 3;
        QTest::newRow("no names: the read value") << 0 << three << 5 << QList<int>{} << "" << 5;
        // A count below zero has to act like no names at all, with the read value still kept.
        QTest::newRow("negative count") << -4 << three << 5 << QList<int>{} << "" << 5;
        // Items follow the order of the device's names, while their data come from the table, so
        // the values run 31, 0, 1, 19.
        QTest::newRow("record order, table values") << 4 << QStringList{"Dutch", "English", "SimpChinese", "Thai"} << 19
                                                     << QList<int>{31, 0, 1, 19} << "Thai" << 19;
        QTest::newRow("case matters") << 2 << QStringList{"english", "FRENCH"} << 0 << QList<int>{} << "" << 0;
    }
    void languages()
    {
        QFETCH(int, count);
        QFETCH(QStringList, names);
        QFETCH(int, language);
        QFETCH(QList<int>, items);
        QFETCH(QString, current);
        QFETCH(int, saved);
        tagKestrin_GeneralConfig record = deviceRecord();
        // Clears the three names deviceRecord() put in, so a row's own list is the whole list even
        // where it is shorter.
        std::memset(record.stLanguage.vLanguageName, 0, sizeof record.stLanguage.vLanguageName);
        for (int i = 0; i < names.size(); ++i)
            std::strcpy(record.stLanguage.vLanguageName[i], names[i].toLatin1().constData());
        record.stLanguage.nLangNum = count;
        record.stConfigNormal.iLanguage = language;
        QVERIFY(showWith(record));
        auto *box = child<QComboBox>(page(), "comboBoxLanguage");
        QCOMPARE(itemData(box), items);
        QCOMPARE(box->currentText(), current);
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(intAt(stored(), 8740), saved);
    }

    // A name filling its 64 bytes has no terminator.  Here every byte after
    // the last language name is non-zero: a name read past its own field
    // would show in a standard's text, or read past the record.
    void namesFillingTheirFieldsReadNoFurther()
    {
        tagKestrin_GeneralConfig record = deviceRecord();
        record.stLanguage.nLangNum = kKestrinMaxLanguages;
        char *last = record.stLanguage.vLanguageName[kKestrinMaxLanguages - 1];
        // Overwrites everything from the last language name to the end of the record, the number
        // of standards included. Four 'N' bytes (0x4E) read as 1313754702, so the page must also
        // cut that count down, to the three names there are.
        std::memset(last, 'N', size_t(reinterpret_cast<char *>(&record + 1) - last));
        QVERIFY(showWith(record));
        // The 64-character name matches no language and the empty slots between give no items,
        // which leaves the three names from deviceRecord().
        QCOMPARE(itemData(child<QComboBox>(page(), "comboBoxLanguage")), (QList<int>{0, 1, 7}));
        QCOMPARE(comboTexts(child<QComboBox>(page(), "comboBoxVideoStandard")), QStringList(3, QString(64, 'N')));
    }

    void countsBeyondTheRecord()
    {
        tagKestrin_GeneralConfig record = deviceRecord();
        for (auto &name : record.stLanguage.vLanguageName)
            std::strcpy(name, "English");
        // Both counts exceed the arrays. 500 has to be cut to the 128 language slots and 40 to the
        // three standards. Repeated names are not merged, so 128 times "English" makes 128 items.
        record.stLanguage.nLangNum = 500;
        record.stVstd.nVstdNum = 40;
        std::strcpy(record.stVstd.vVstdName[2], "SECAM");
        record.stConfigNormal.iVideoFormat = 2;
        QVERIFY(showWith(record));
        QCOMPARE(child<QComboBox>(page(), "comboBoxLanguage")->count(), 128);
        auto *standards = child<QComboBox>(page(), "comboBoxVideoStandard");
        QCOMPARE(comboTexts(standards), QStringList({"PAL", "NTSC", "SECAM"}));
        QCOMPARE(standards->currentText(), QString("SECAM"));
    }

    void savesWhatTheFormShowsAndKeepsTheRest()
    {
        const tagKestrin_GeneralConfig record = deviceRecord();
        QVERIFY(showWith(record));
        CSystemConfig *p = page();
        // These checks show that each stored number was turned into the right item before any
        // edit: the language by table value 7, the standard by index 1, the separator by index 1.
        QCOMPARE(child<QComboBox>(p, "comboBoxLanguage")->currentText(), QString("French"));
        QCOMPARE(child<QComboBox>(p, "comboBoxVideoStandard")->currentText(), QString("NTSC"));
        QCOMPARE(child<QComboBox>(p, "comboBoxDateSeparator")->currentText(), QString("-"));
        QCOMPARE(child<QComboBox>(p, "comboBoxOprWhenDiskFull")->currentText(), QString("OverWrite"));
        QCOMPARE(child<QDateEdit>(p, "dateEditDate")->date(), QDate(2024, 6, 15));
        QVERIFY(child<QCheckBox>(p, "checkBoxDST")->isChecked());
        QVERIFY(buttonNamed(p, "Setting")->isEnabled());
        QCOMPARE(child<QLineEdit>(p, "lineEditStandbyTime")->text(), QString("10"));

        // Each edit moves away from the value in the record, so a field that was saved as read
        // instead of from the form fails below.
        child<QComboBox>(p, "comboBoxDateFormat")->setCurrentIndex(2);
        child<QComboBox>(p, "comboBoxDateSeparator")->setCurrentIndex(2);
        child<QComboBox>(p, "comboBoxTimeFormat")->setCurrentIndex(1);
        child<QComboBox>(p, "comboBoxOprWhenDiskFull")->setCurrentIndex(0);
        child<QComboBox>(p, "comboBoxVideoStandard")->setCurrentIndex(0);
        child<QComboBox>(p, "comboBoxLanguage")->setCurrentIndex(0);
        child<QCheckBox>(p, "checkBoxDST")->setChecked(false);
        QVERIFY(!buttonNamed(p, "Setting")->isEnabled());
        child<QLineEdit>(p, "lineEditStandbyTime")->setText("45");
        child<QDateEdit>(p, "dateEditDate")->setDate(QDate(2025, 2, 3));
        child<QTimeEdit>(p, "timeEditTime")->setTime(QTime(4, 5, 6));

        // Connected before the save starts, so the result cannot be missed. The save finishes
        // later, and the clock in the form may tick on meanwhile, which is why the time is taken
        // right after the request.
        QSignalSpy results(PageHarness::window(), &CDeviceConfigWidget::notifySaveConfigResult);
        QVERIFY(p->requestSave());
        // What the clock shows when the record goes out.
        const QTime sent = child<QTimeEdit>(p, "timeEditTime")->time();
        QVERIFY(QTest::qWaitFor([&] { return !results.isEmpty(); }, PageHarness::kWaitMs));
        const QByteArray after = stored();
        const QByteArray before = bytesOf(record);
        QCOMPARE(intAt(after, 8744), 2);
        QCOMPARE(intAt(after, 8748), 2);
        QCOMPARE(intAt(after, 8752), 1);
        QCOMPARE(intAt(after, 8756), 0);
        QCOMPARE(intAt(after, 8732), 45);
        QCOMPARE(intAt(after, 8656), 0);
        QCOMPARE(intAt(after, 8736), 0);
        QCOMPARE(intAt(after, 8740), 0);
        // Year, month, day, hour, minute, second. The int at 8632, between day and hour, is left
        // out.
        const QList<int> time{intAt(after, 8620), intAt(after, 8624), intAt(after, 8628),
                              intAt(after, 8636), intAt(after, 8640), intAt(after, 8644)};
        QCOMPARE(time, (QList<int>{2025, 2, 3, sent.hour(), sent.minute(), sent.second()}));
        // Shows that the entered 04:05:06 went out. Comparing with the form alone would also pass
        // if the form had gone back to the device's 10 o'clock.
        QCOMPARE(sent.hour(), 4);
        // The two patterned ranges from deviceRecord() must come back byte for byte, as must the
        // first four bytes and the daylight-saving points, although the rule itself was switched
        // off.
        QCOMPARE(after.mid(4, 216), before.mid(4, 216));
        QCOMPARE(after.mid(8664, 64), before.mid(8664, 64));
        QCOMPARE(after.mid(8764, 48), before.mid(8764, 48)); // the daylight-saving points
        QCOMPARE(after.left(4), before.left(4));
    }

    void valuesOutsideTheListsGoBackAsRead_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("value");
        QTest::newRow("date format") << "comboBoxDateFormat" << 8744 << 7;
        QTest::newRow("date separator") << "comboBoxDateSeparator" << 8748 << 3;
        // Here the value equals the index of an empty selection, so this row alone could not tell
        // a kept value from a saved index. The other rows can.
        QTest::newRow("time format") << "comboBoxTimeFormat" << 8752 << -1;
        QTest::newRow("disk full") << "comboBoxOprWhenDiskFull" << 8656 << 2;
        // The record names two standards, indexes 0 and 1, so 2 is the first value past the list.
        QTest::newRow("video standard") << "comboBoxVideoStandard" << 8736 << 2;
    }
    void valuesOutsideTheListsGoBackAsRead()
    {
        QFETCH(QString, box);
        QFETCH(int, offset);
        QFETCH(int, value);
        QByteArray record = bytesOf(deviceRecord());
        // Patched into the raw bytes, so one test body can serve fields at different offsets. This
        // is also why the record is seeded here directly and not through showWith(), which takes a
        // struct.
        std::memcpy(record.data() + offset, &value, sizeof value);
        m_h.bind(-1);
        QVERIFY(m_h.seed(kType, -1, record));
        QVERIFY(PageHarness::show(page()));
        QCOMPARE(child<QComboBox>(page(), box.toLatin1().constData())->currentIndex(), -1);
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(intAt(stored(), offset), value);
    }

    void standbyTime()
    {
        QVERIFY(showWith(deviceRecord()));
        auto *edit = child<QLineEdit>(page(), "lineEditStandbyTime");
        edit->clear();
        // Typed key by key so that the input check applies: "6" is taken, and the "1" that would
        // make 61 is refused. 60 is the highest value accepted.
        QTest::keyClicks(edit, "61");
        QCOMPARE(edit->text(), QString("6"));
        edit->clear();
        QTest::keyClicks(edit, "60");
        QCOMPARE(edit->text(), QString("60"));
        // An empty field is saved as 0 and does not fall back to the 10 that was read.
        edit->clear();
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(intAt(stored(), 8732), 0);
    }

    void okSavesOnceAndReturnsCancelSendsNothing()
    {
        QVERIFY(showWith(deviceRecord()));
        CSystemConfig *p = page();
        CDeviceConfigWidget *w = PageHarness::window();
        QSignalSpy sent(p, &CConfigPageBase::saveConfig);
        QSignalSpy results(w, &CDeviceConfigWidget::notifySaveConfigResult);
        QTest::mouseClick(buttonNamed(p, "OK"), Qt::LeftButton);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.at(0).at(0).toInt(), kType);
        // The page is left at once, before the device has answered; the result is awaited after
        // this check.
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(w->configPanel()));
        QVERIFY(results.wait(PageHarness::kWaitMs));

        QVERIFY(PageHarness::show(p));
        QTest::mouseClick(buttonNamed(p, "Cancel"), Qt::LeftButton);
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(w->configPanel()));
        QTest::mouseClick(buttonNamed(p, "Apply"), Qt::LeftButton);
        QCOMPARE(sent.count(), 2); // Apply saves and stays
        QVERIFY(results.wait(PageHarness::kWaitMs));
        // Counted again after the reply: one save for OK and one for Apply. Neither Cancel nor the
        // arriving result may add another.
        QCOMPARE(sent.count(), 2);
    }

    void failedReadLeavesOnlyCancel()
    {
        // Set before the page is shown, so its read is answered with an error. showWith() still
        // returns true, as the page has had its answer.
        KestrinSim_SetConfigResult(kType, 0, -3);
        QVERIFY(showWith(deviceRecord()));
        CSystemConfig *p = page();
        QVERIFY(buttonNamed(p, "Cancel")->isEnabled());
        for (const char *text : {"OK", "Apply", "Setting"})
            QVERIFY2(!buttonNamed(p, text)->isEnabled(), text);
        QVERIFY(!child<QComboBox>(p, "comboBoxTimeZone")->isEnabled());
        QVERIFY(!child<QLineEdit>(p, "lineEditStandbyTime")->isEnabled());
        // A successful result again. Hiding and showing the page makes it read once more, and a
        // good reply must bring the controls back.
        KestrinSim_SetConfigResult(kType, 0, 1);
        p->hide();
        QVERIFY(PageHarness::show(p));
        QVERIFY(buttonNamed(p, "OK")->isEnabled());
        QVERIFY(buttonNamed(p, "Setting")->isEnabled());
    }

    void clockRunsAndMovesTheDateAtMidnight()
    {
        // Set before the page is shown, so the read and the later ticks are measured on the same
        // clock.
        page()->setSteadyClock([this] { return m_steadyMs; });
        QVERIFY(showWith(deviceRecord()));
        CSystemConfig *p = page();
        auto *date = child<QDateEdit>(p, "dateEditDate");
        auto *time = child<QTimeEdit>(p, "timeEditTime");
        date->setDate(QDate(2024, 12, 31));
        time->setTime(QTime(23, 59, 59));
        // One second after 23:59:59 gives 00:00:00 and the next day, here across a year's end. The
        // second tick must move the time on without moving the date again.
        m_steadyMs += 1000;
        p->onUpdateDateTime();
        QCOMPARE(time->time(), QTime(0, 0, 0));
        QCOMPARE(date->date(), QDate(2025, 1, 1));
        m_steadyMs += 1000;
        p->onUpdateDateTime();
        QCOMPARE(time->time(), QTime(0, 0, 1));
        QCOMPARE(date->date(), QDate(2025, 1, 1));

        // The page's own timer ticks on the program's clock.
        p->setSteadyClock({});
        time->setTime(QTime(8, 0, 0));
        // Polled, because the page's timer now ticks in real time. Any time past 08:00:00 will do,
        // so a slow machine does not fail it.
        QTRY_VERIFY_WITH_TIMEOUT(time->time() > QTime(8, 0, 0), PageHarness::kWaitMs);
    }

    // A busy program runs fewer ticks than seconds pass (here two ticks in
    // 4.7 s): the shown and the saved time still follow the real time since
    // the read, so a save never sets the device clock back.
    void clockFollowsTheRealTimeNotTheTicks()
    {
        page()->setSteadyClock([this] { return m_steadyMs; });
        QVERIFY(showWith(deviceRecord())); // 2024-06-15 10:20:30
        CSystemConfig *p = page();
        auto *time = child<QTimeEdit>(p, "timeEditTime");
        QCOMPARE(time->time(), QTime(10, 20, 30));
        // 1.2 s after the read shows 31, and 3.5 s after it shows 33: part seconds are cut off,
        // not rounded. Counting ticks would give 32 at the second one.
        m_steadyMs += 1200;
        p->onUpdateDateTime();
        QCOMPARE(time->time(), QTime(10, 20, 31));
        m_steadyMs += 2300;
        p->onUpdateDateTime();
        QCOMPARE(time->time(), QTime(10, 20, 33));
        m_steadyMs += 1200; // no tick
        // 4.7 s have passed since the read, so the save must send 10:20:34, although the last tick
        // showed 33. The save brings the form up to date as well.
        QCOMPARE(PageHarness::save(p), 1);
        const QByteArray after = stored();
        QCOMPARE((QList<int>{intAt(after, 8620), intAt(after, 8624), intAt(after, 8628), intAt(after, 8636),
                             intAt(after, 8640), intAt(after, 8644)}),
                 (QList<int>{2024, 6, 15, 10, 20, 34}));
        QCOMPARE(time->time(), QTime(10, 20, 34));
        // An empty function puts the page back on the program's clock, so it no longer calls the
        // test's lambda.
        p->setSteadyClock({});
    }

    void clockLeavesAFocusedTimeAlone()
    {
        page()->setSteadyClock([this] { return m_steadyMs; });
        QVERIFY(showWith(deviceRecord()));
        CSystemConfig *p = page();
        auto *time = child<QTimeEdit>(p, "timeEditTime");
        QWidget *top = p->window();
        // A widget has the keyboard focus only while its window is active, so the window is
        // activated and waited for first.
        QApplication::setActiveWindow(top);
        QVERIFY(QTest::qWaitForWindowActive(top));
        time->setFocus();
        QTRY_VERIFY(time->hasFocus());
        time->setTime(QTime(12, 0, 0));
        // A tick while the field has focus must not overwrite what is being typed. The second
        // still counts: after the focus is gone and one more second has passed, the field shows
        // 12:00:02, not 12:00:01.
        m_steadyMs += 1000;
        p->onUpdateDateTime();
        QCOMPARE(time->time(), QTime(12, 0, 0));
        time->clearFocus();
        m_steadyMs += 1000;
        p->onUpdateDateTime();
        QCOMPARE(time->time(), QTime(12, 0, 2)); // on from the entry
        p->setSteadyClock({});
    }

    // The dialog shows the points in the year of the device clock, but a
    // dialog cancelled, or confirmed untouched, leaves every byte of both
    // points as the device sent them, also values no control can show.
    void dstDialogLeftAloneChangesNothing_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QList<int>>("start"); // year, month, week, weekday, hour, minute
        QTest::newRow("cancelled") << false << QList<int>{2019, 3, 2, 0, 2, 0};
        QTest::newRow("confirmed") << true << QList<int>{2019, 3, 2, 0, 2, 0};
        // Month 13, weekday 9, hour 25 and minute 75 lie outside what the controls offer, so
        // writing back what the dialog shows would change them.
        QTest::newRow("confirmed, off every control") << true << QList<int>{-5, 13, 7, 9, 25, 75};
        // Week 0 makes the 30 a day of the month: 30 February, which no date control can hold.
        QTest::newRow("confirmed, date of no calendar") << true << QList<int>{2021, 2, 0, 30, -1, 60};
    }
    void dstDialogLeftAloneChangesNothing()
    {
        QFETCH(bool, confirm);
        QFETCH(QList<int>, start);
        tagKestrin_GeneralConfig record = deviceRecord();
        // The device's year differs from both points' years, 2019 or whichever the row gives and
        // 2031. A dialog that wrote back the year it shows would be caught.
        record.stConfigNormal.sysTime.year = 2023;
        tagKestrin_DSTPoint &b = record.stConfigNormal.dDSTStart;
        b = {start[0], start[1], start[2], start[3], start[4], start[5]};
        record.stConfigNormal.dDSTEnd.iYear = 2031;
        QVERIFY(showWith(record));
        runDstDialog([confirm](CDSTSettingDlg *dialog) {
            QCOMPARE(dialog->windowTitle(), QString("DST Setting"));
            QTest::mouseClick(buttonNamed(dialog, confirm ? "OK" : "Cancel"), Qt::LeftButton);
        });
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(stored().mid(8764, 48), bytesOf(record).mid(8764, 48));
    }

    // An edited field goes out, the fields left alone keep their bytes.
    void dstDialogWritesOnlyWhatWasEdited()
    {
        tagKestrin_GeneralConfig record = deviceRecord();
        record.stConfigNormal.sysTime.year = 2023;
        // Hour 25 and minute 75 cannot be shown, so they test that a change to the month leaves
        // the rest of the same point alone.
        record.stConfigNormal.dDSTStart = {2019, 3, 2, 0, 25, 75};
        QVERIFY(showWith(record));
        runDstDialog([](CDSTSettingDlg *dialog) {
            // Indexes start at 0, so index 4 is saved as month 5. The year stays 2019 although the
            // device clock says 2023.
            dialog->findChild<QComboBox *>("comboBoxMonthBegin")->setCurrentIndex(4); // May
            QTest::mouseClick(buttonNamed(dialog, "OK"), Qt::LeftButton);
        });
        QCOMPARE(PageHarness::save(page()), 1);
        const tagKestrin_DSTPoint b = recordOf<tagKestrin_GeneralConfig>(stored()).stConfigNormal.dDSTStart;
        QCOMPARE((QList<int>{b.iYear, b.iMonth, b.iWeek, b.iWeekDay, b.Hour, b.Minute}),
                 (QList<int>{2019, 5, 2, 0, 25, 75}));
    }

    void dstDialogConfirmedWritesThePoints()
    {
        QVERIFY(showWith(deviceRecord()));
        runDstDialog([](CDSTSettingDlg *dialog) {
            // Going over to dates changes the form of both points: the week becomes 0 and the
            // weekday field holds the day. The start is then 7 April, saved as 4, 0, 7, with its
            // old time of 2:00.
            dialog->findChild<QRadioButton *>("radioButtonDate")->setChecked(true);
            dialog->findChild<QDateEdit *>("dateEditBegin")->setDate(QDate(2024, 4, 7));
            dialog->findChild<QTimeEdit *>("timeEditEnd")->setTime(QTime(1, 30));
            QTest::mouseClick(buttonNamed(dialog, "OK"), Qt::LeftButton);
        });
        // Nothing goes out before OK or Apply.
        QCOMPARE(stored().mid(8764, 48), bytesOf(deviceRecord()).mid(8764, 48));
        QCOMPARE(PageHarness::save(page()), 1);
        const tagKestrin_GeneralConfig after = recordOf<tagKestrin_GeneralConfig>(stored());
        const tagKestrin_DSTPoint &b = after.stConfigNormal.dDSTStart;
        const tagKestrin_DSTPoint &e = after.stConfigNormal.dDSTEnd;
        QCOMPARE((QList<int>{b.iYear, b.iMonth, b.iWeek, b.iWeekDay, b.Hour, b.Minute}),
                 (QList<int>{2024, 4, 0, 7, 2, 0}));
        // The end point's date was rebuilt from its rule's month: 2024-10-01.
        QCOMPARE((QList<int>{e.iYear, e.iMonth, e.iWeek, e.iWeekDay, e.Hour, e.Minute}),
                 (QList<int>{2024, 10, 0, 1, 1, 30}));
    }

    void fromTheMainWindow()
    {
        // init() has already set up a harness, so that one is taken down before another is set up
        // with different arguments. cleanup() later takes down the second.
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        // "Test NVR" in the window's device tree.
        PageHarness::openFromMainWindow(mainWindow, m_h.device(), CapabilityRules::GroupGeneral,
                                        CapabilityRules::Func_System, "System Config");
        // A failed check inside the helper ends the helper but not this test, so the test has to
        // look for itself before it uses the page.
        if (QTest::currentTestFailed())
            return;
        CDeviceConfigWidget *w = PageHarness::window();
        CSystemConfig *p = page();
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(p));
        // The record arrives some time after the page opens, so its values are compared once the
        // page is enabled.
        QTRY_VERIFY_WITH_TIMEOUT(p->isEnabled(), PageHarness::kWaitMs);
        QCOMPARE(child<QComboBox>(p, "comboBoxTimeZone")->currentText(), QString("[UTC+08:00]"));
        QCOMPARE(comboTexts(child<QComboBox>(p, "comboBoxLanguage")), QStringList({"English", "SimpChinese", "French"}));
        QCOMPARE(comboTexts(child<QComboBox>(p, "comboBoxVideoStandard")), QStringList({"PAL", "NTSC"}));

        auto *format = child<QComboBox>(p, "comboBoxDateFormat");
        format->setCurrentIndex(format->findText("MMDDYY"));
        // The main window chooses the channel that is bound, so the record is read back from there
        // and not through stored(), which looks at -1.
        const int channel = w->boundChannel();
        QTest::mouseClick(buttonNamed(p, "OK"), Qt::LeftButton);
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(w->configPanel()));
        // OK leaves the page before the device has taken the record, so this polls. MMDDYY is the
        // second item, hence 1.
        QTRY_COMPARE_WITH_TIMEOUT(intAt(m_h.stored(kType, channel, kSize), 8744), 1, PageHarness::kWaitMs);

        // Opens the page again as a user would, by its button in the group, to see the saved
        // format come back.
        QTest::mouseClick(w->configPanel()->group(CapabilityRules::GroupGeneral)->buttons()->button(
                              CapabilityRules::Func_System),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(p->isEnabled(), PageHarness::kWaitMs);
        QCOMPARE(format->currentText(), QString("MMDDYY"));
    }
};

ZORVIK_TEST(tst_CSystemConfig)

} // namespace tst_csystemconfig_cpp
#include "tst_csystemconfig.moc"
