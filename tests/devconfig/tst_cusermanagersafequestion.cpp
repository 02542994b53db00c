/*
 * Tests the window for an administrator's security questions and contact against a simulated
 * device. A test seeds the device's record, opens the window, which reads that record, changes
 * some widgets, presses OK and compares what the device then holds. The comparisons go down to the
 * byte, because the window shows just part of the record and must send the rest back as it came.
 * The capability byte and the program's language decide which widgets and contact kinds appear, so
 * both have to be set before the window is created.
 */
#include "testregistry.h"
#include "usermanagerfixture.h"

#include "core/ini/cmainini.h"
#include "core/testseam.h"
#include "devconfig/system/users/cusermanagersafequestion.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace tst_cusermanagersafequestion_cpp {

using namespace ZorvikTest;

namespace {

constexpr int kType = DeviceConfig_UserManagerSafeQuestion;
constexpr int kSize = int(sizeof(tagKestrin_SafeQustion));
constexpr int kCapabilitySize = SystemFunctionByte::Size;
// Offsets into the record. A question pair is a 4-byte number, a 256-byte answer and a 256-byte
// question text, 516 bytes in all: the first starts at 1804 and the second at 1804 + 516 = 2320.
// Mail and phone have 64 bytes each, 3868 + 64 = 3932.
constexpr int kVerifyAt = 1800;
constexpr int kQuestion1At = 1804;
constexpr int kAnswer1At = 1808;
constexpr int kQuestion2At = 2320;
constexpr int kAnswer2At = 2324;
constexpr int kMailAt = 3868;
constexpr int kPhoneAt = 3932;

void putText(QByteArray &record, int at, const QByteArray &text)
{
    // Text and closing zero replace the same number of bytes, so the record keeps its length and
    // later offsets stay right. Bytes of the field after the zero keep their old values.
    record.replace(at, int(text.size()) + 1, text + '\0');
}

} // namespace

class tst_CUserManagerSafeQuestion : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    // Created by open() and destroyed in cleanup(). The helpers below use it without a check, so
    // open() has to come first.
    std::unique_ptr<CUserManagerSafeQuestion> m_page;
    QString m_language;

    template <typename T>
    T *child(const char *name) const
    {
        return m_page->findChild<T *>(QLatin1String(name));
    }
    // The device's record with two questions chosen and everything the
    // page does not show filled with bytes of its own.
    QByteArray answeredRecord() const
    {
        // Starts from the device's own record, so the question texts at its beginning are real
        // ones.
        QByteArray r = m_h.stored(kType, -1, kSize);
        r[1796] = 1;                                  // bTipPageHide
        r.replace(1797, 3, QByteArray("\x11\x22\x33", 3)); // padding
        r.replace(kVerifyAt, 4, QByteArray("\1\0\0\0", 4));
        r.replace(kQuestion1At, 4, QByteArray("\1\0\0\0", 4));
        putText(r, kAnswer1At, "Stored01");
        putText(r, 2064, "question text of pair 0");
        r.replace(kQuestion2At, 4, QByteArray("\2\0\0\0", 4));
        putText(r, kAnswer2At, "Stored02");
        putText(r, 2580, "question text of pair 1");
        // These 1032 bytes have the size of two more pairs. The varying pattern makes a shifted or
        // cleared byte show up in a comparison.
        for (int i = 2836; i < 3868; ++i)
            r[i] = char(i * 7);
        putText(r, kMailAt, "x@y.z");
        putText(r, kPhoneAt, "13800000000");
        for (int i = 3996; i < kSize; ++i)
            r[i] = char(0xA0 + i % 16);
        return r;
    }
    // Binds the device with or without the contact capability, seeds the
    // record and shows a new window; true once its answer has enabled it.
    bool open(bool contact, const QByteArray &record = {})
    {
        // The record must be on the device before the window is created, as the window reads it on
        // its own. An empty argument leaves the device's record in place.
        if (!record.isEmpty() && !m_h.seed(kType, -1, record))
            return false;
        QByteArray capabilities = m_h.stored(DeviceConfig_SystemFunction, -1, kCapabilitySize);
        capabilities[SystemFunctionByte::AdminContactInfo] = contact ? 1 : 0;
        if (!m_h.seed(DeviceConfig_SystemFunction, -1, capabilities))
            return false;
        // Connected before bind(), whose reads it is to catch.
        QueuedSpy reads(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigUpdated);
        m_h.bind(-1);
        // Other reads may be reported as well, so the list is searched for the capability type,
        // which is argument 2 of the signal.
        const auto capabilitiesRead = [&] {
            for (const QList<QVariant> &r : reads)
                if (r.at(2).toInt() == DeviceConfig_SystemFunction)
                    return true;
            return false;
        };
        if (!QTest::qWaitFor(capabilitiesRead, PageHarness::kWaitMs))
            return false;
        // Lets deliveries that are still queued run, so the capability is in place when the window
        // is built.
        QCoreApplication::processEvents();
        m_page = std::make_unique<CUserManagerSafeQuestion>();
        m_page->show();
        // The window is enabled once its read has been answered, also when that read failed;
        // failedReadSendsNothing() depends on this.
        return QTest::qWaitFor([this] { return m_page->isEnabled(); }, PageHarness::kWaitMs);
    }
    void setAnswers(const QString &a1, const QString &c1, const QString &a2, const QString &c2)
    {
        child<QLineEdit>("lineEditAnswer1")->setText(a1);
        child<QLineEdit>("lineEditConfirm1")->setText(c1);
        child<QLineEdit>("lineEditAnswer2")->setText(a2);
        child<QLineEdit>("lineEditConfirm2")->setText(c2);
    }
    // Presses OK; the record the device then holds, or nothing when nothing
    // was sent.
    QByteArray pressOk()
    {
        QTest::mouseClick(pushButton("OK"), Qt::LeftButton);
        // Read straight after the click: a refused save has made no request, while an accepted one
        // is still waiting for its answer.
        if (m_page->requests().pending(kType) != 1)
            return {};
        // The device's copy is fetched after the answer, when the write is done. A timeout gives
        // an empty result too, so tests that expect a save fail on it.
        if (!QTest::qWaitFor([this] { return m_page->requests().pending(kType) == 0; }, PageHarness::kWaitMs))
            return {};
        return m_h.stored(kType, -1, kSize);
    }
    // OK and Cancel carry the style sheet's name; found by their texts.
    QPushButton *pushButton(const char *text) const
    {
        for (QPushButton *b : m_page->findChildren<QPushButton *>())
            if (b->text() == QLatin1String(text))
                return b;
        return nullptr;
    }

private slots:
    // Some tests switch the program's language, which is shared state; the value kept here is put
    // back after each test.
    void initTestCase() { m_language = CMainIni::currentLanguage(); }
    void init()
    {
        QVERIFY(m_h.setUp());
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        // The window goes first, while the device it works with is still set up.
        m_page.reset();
        CMainIni::setLanguage(m_language);
        m_h.tearDown();
    }

    void windowFollowsTheCapability_data()
    {
        QTest::addColumn<bool>("contact");
        QTest::newRow("questions only") << false;
        QTest::newRow("with contact") << true;
    }
    void windowFollowsTheCapability()
    {
        QFETCH(bool, contact);
        QVERIFY(open(contact));
        QCOMPARE(m_page->objectName(), QStringLiteral("CUserManagerSafeQustion"));
        QCOMPARE(m_page->windowTitle(), QStringLiteral("Safe Qustion"));
        QVERIFY(m_page->isWindow());
        QVERIFY(m_page->windowFlags().testFlag(Qt::FramelessWindowHint));
        // The contact part accounts for 220 pixels of height: 600 with it, 380 without.
        QCOMPARE(m_page->size(), contact ? QSize(630, 600) : QSize(630, 380));
        QCOMPARE(child<QGroupBox>("groupBoxContact")->isVisible(), contact);
        QCOMPARE(child<QGroupBox>("groupBoxVerify")->isVisible(), contact);
        QCOMPARE(pushButton("Cancel")->isVisible(), !contact);
        // The device's own questions, none chosen.
        auto *q1 = child<QComboBox>("comboBoxQuestion1");
        QCOMPARE(q1->count(), 6);
        QCOMPARE(comboTexts(q1), comboTexts(child<QComboBox>("comboBoxQuestion2")));
        // Entry 0 stands for no question chosen, and its answer fields stay disabled.
        QCOMPARE(q1->currentIndex(), 0);
        QVERIFY(!child<QLineEdit>("lineEditAnswer1")->isEnabled());
        QVERIFY(!child<QLineEdit>("lineEditConfirm2")->isEnabled());
        QVERIFY(pushButton("OK")->isEnabled());
    }

    void checks_data()
    {
        QTest::addColumn<int>("q1");
        QTest::addColumn<int>("q2");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("notice");
        const QStringList good{"a", "a", "b", "b"};
        // With equal questions the answers are valid, so the question rule alone can refuse.
        QTest::newRow("same question") << 2 << 2 << good << "Security issues cannot be the same!";
        // Two questions left at 0 are reported as being the same, which shows that the test for
        // equality comes before the one for a missing choice.
        QTest::newRow("none chosen") << 0 << 0 << good << "Security issues cannot be the same!";
        QTest::newRow("one not chosen") << 0 << 2 << good << "Security issues must be set!";
        QTest::newRow("confirmation differs") << 1 << 2 << QStringList{"a", "a", "b", "c"} << "Answer do not match!";
        QTest::newRow("empty answers") << 1 << 2 << QStringList{"", "", "b", "b"} << "Answer cannot be empty!";
        // The field has 256 bytes with its closing zero, so 255 is the longest answer that can be
        // typed and saved.
        const QString longAnswer(256, QLatin1Char('x'));
        QTest::newRow("answer too long") << 1 << 2 << QStringList{longAnswer, longAnswer, "b", "b"}
                                         << "Answer is too long!";
    }
    void checks()
    {
        QFETCH(int, q1);
        QFETCH(int, q2);
        QFETCH(QStringList, answers);
        QFETCH(QString, notice);
        QVERIFY(open(false));
        child<QComboBox>("comboBoxQuestion1")->setCurrentIndex(q1);
        child<QComboBox>("comboBoxQuestion2")->setCurrentIndex(q2);
        // setText also works on disabled fields, so the rows with question 0 can be filled the
        // same way.
        setAnswers(answers[0], answers[1], answers[2], answers[3]);
        QVERIFY(pressOk().isEmpty());
        QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
        QVERIFY(m_page->isVisible());
    }

    void answersTravelAsDigests()
    {
        const QByteArray seeded = answeredRecord();
        QVERIFY(open(false, seeded));
        QCOMPARE(child<QComboBox>("comboBoxQuestion1")->currentIndex(), 1);
        QCOMPARE(child<QLineEdit>("lineEditAnswer1")->text(), QStringLiteral("Stored01"));
        QCOMPARE(child<QLineEdit>("lineEditConfirm2")->text(), QStringLiteral("Stored02"));
        // Another question needs a new answer; back on the stored one, the
        // stored answer returns.
        auto *q1 = child<QComboBox>("comboBoxQuestion1");
        q1->setCurrentIndex(3);
        QVERIFY(child<QLineEdit>("lineEditAnswer1")->text().isEmpty());
        q1->setCurrentIndex(1);
        QCOMPARE(child<QLineEdit>("lineEditAnswer1")->text(), QStringLiteral("Stored01"));
        q1->setCurrentIndex(4);
        setAnswers(QStringLiteral("abc"), QStringLiteral("abc"), QStringLiteral("Stored02"),
                   QStringLiteral("Stored02"));
        const QByteArray stored = pressOk();
        QCOMPARE(stored.size(), kSize);
        // The entry's index is what is stored as the question number: entry 4 gives 4 in
        // little-endian order.
        QCOMPARE(stored.mid(kQuestion1At, 4), QByteArray("\4\0\0\0", 4));
        // The new answer is stored as 8 bytes of digest, not as the typed "abc", and 248 zeros
        // fill the rest of the 256 bytes.
        QCOMPARE(stored.mid(kAnswer1At, 256), QByteArray("LkM7s2Ht") + QByteArray(248, '\0'));
        QCOMPARE(stored.mid(kQuestion2At, 4), QByteArray("\2\0\0\0", 4));
        // The second answer was set to the text it already had and must go back unchanged;
        // digesting it again would make the stored answer useless.
        QCOMPARE(stored.mid(kAnswer2At, 256), seeded.mid(kAnswer2At, 256));
        // What the window does not show goes back as it came.
        QCOMPARE(stored.left(kVerifyAt), seeded.left(kVerifyAt));
        // The question text of the first pair stays as seeded even though its number went from 1
        // to 4.
        QCOMPARE(stored.mid(2064, 256), seeded.mid(2064, 256));
        QCOMPARE(stored.mid(2580, 256), seeded.mid(2580, 256));
        QCOMPARE(stored.mid(2836), seeded.mid(2836));
        QVERIFY(!m_page->isVisible());
    }

    void contact_data()
    {
        QTest::addColumn<bool>("chinese");
        // The same index means different things: with the Chinese setting 0 is the phone and 1 the
        // mail, otherwise mail is the sole entry and has index 0.
        QTest::addColumn<int>("kind");   // item of the contact box
        QTest::addColumn<bool>("byApp"); // the mobile app choice
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("notice"); // empty: saved
        QTest::newRow("phone, 11 digits") << true << 0 << false << "13912345678" << "";
        QTest::newRow("phone, 10 digits") << true << 0 << false << "1391234567" << "Phone Number Error!";
        QTest::newRow("phone, letter") << true << 0 << false << "1391234567a" << "Phone Number Error!";
        QTest::newRow("mail") << true << 1 << false << "a@b.c" << "";
        // The stop may stand before the at sign, but neither of the two may be the first or last
        // character.
        QTest::newRow("mail, stop first") << false << 0 << false << "a.b@c" << "";
        QTest::newRow("mail, stop last") << false << 0 << false << "a@b." << "Email Format Error!";
        QTest::newRow("mail, at first") << false << 0 << false << "@ab.c" << "Email Format Error!";
        QTest::newRow("mail, empty") << false << 0 << false << "" << "Contact cannot be empty!";
        // 58 + 6 = 64 bytes leave no room for the closing zero in the 64-byte field.
        QTest::newRow("mail, 64 bytes") << false << 0 << false << QString(58, QLatin1Char('m')) + "@b.com"
                                        << "Email Format Error!";
        QTest::newRow("app") << false << 0 << true << "" << "";
    }
    void contact()
    {
        QFETCH(bool, chinese);
        QFETCH(int, kind);
        QFETCH(bool, byApp);
        QFETCH(QString, text);
        QFETCH(QString, notice);
        // Set before open(), because the window fills its contact box when it is created.
        if (chinese)
            CMainIni::setLanguage(QStringLiteral("SimpChinese"));
        QVERIFY(open(true, answeredRecord()));
        auto *contactBox = child<QComboBox>("comboBoxContact");
        QCOMPARE(comboTexts(contactBox), (chinese ? QStringList{"PhoneNum", "SafeEmail"} : QStringList{"SafeEmail"}));
        // A stored phone number is what a Chinese program shows first.
        QCOMPARE(child<QLineEdit>("lineEditContent")->text(),
                 chinese ? QStringLiteral("13800000000") : QStringLiteral("x@y.z"));
        QVERIFY(child<QRadioButton>("radioButtonContact")->isChecked());
        QVERIFY(child<QLineEdit>("lineEditContent")->isEnabled());
        if (byApp) {
            QTest::mouseClick(child<QRadioButton>("radioButtonApp"), Qt::LeftButton);
            QVERIFY(!child<QLineEdit>("lineEditContent")->isEnabled());
        } else {
            contactBox->setCurrentIndex(kind);
            child<QLineEdit>("lineEditContent")->setText(text);
        }
        const QByteArray stored = pressOk();
        // A row with a notice must save nothing, and a row without one must save.
        QCOMPARE(stored.isEmpty(), !notice.isEmpty());
        if (stored.isEmpty()) {
            QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
            return;
        }
        QCOMPARE(TestSeam::recordedNotices().size(), 1); // the save's result
        QVERIFY(TestSeam::recordedNotices().constFirst().endsWith(QLatin1String("Save Config Success")));
        // 1 stands for verification by contact, 0 for verification by the app.
        QCOMPARE(stored.mid(kVerifyAt, 4), byApp ? QByteArray(4, '\0') : QByteArray("\1\0\0\0", 4));
        const bool phone = chinese && kind == 0 && !byApp;
        // The app choice empties the field, and the empty contact is stored.
        QCOMPARE(fieldAt(stored, phone ? kPhoneAt : kMailAt), text.toLatin1());
        // The seeded record had both a mail and a phone. Saving a changed contact clears the one
        // that was not chosen.
        QCOMPARE(fieldAt(stored, phone ? kMailAt : kPhoneAt), QByteArray());
    }

    // What the device stores that the checks would refuse if it were typed:
    // an untouched OK is never refused and the device keeps every byte.
    void untouchedSaveKeepsTheRecord_data()
    {
        QTest::addColumn<bool>("contact");
        QTest::addColumn<bool>("chinese");
        // Where the device's record differs from the answered one: bytes at
        // an offset.
        QTest::addColumn<int>("at");
        QTest::addColumn<QByteArray>("bytes");
        // Such an answer has no closing zero. Reading it as a plain C string would run on into the
        // question text behind it.
        QTest::newRow("answer filling its 256 bytes") << false << false << kAnswer1At << QByteArray(256, 'a');
        QTest::newRow("answer filling its 256 bytes, with contact") << true << false << kAnswer1At
                                                                   << QByteArray(256, 'a');
        QTest::newRow("answer of bytes of no character")
            << false << false << kAnswer2At << QByteArray("\xFF\xFE\x80") + QByteArray(253, '\0');
        QTest::newRow("empty answer on a chosen question") << false << false << kAnswer1At << QByteArray(256, '\0');
        QTest::newRow("mail the rule refuses") << true << false << kMailAt << QByteArray("bad") + QByteArray(61, '\0');
        QTest::newRow("mail filling its 64 bytes") << true << false << kMailAt << QByteArray(58, 'm') + "@b.com";
        QTest::newRow("phone of 7 digits") << true << true << kPhoneAt << QByteArray("1380000") + QByteArray(57, '\0');
        QTest::newRow("no mail, verification by contact") << true << false << kMailAt << QByteArray(64, '\0');
        // A value that is neither of the two radio buttons must survive, so an untouched choice
        // cannot simply be written back from the buttons.
        QTest::newRow("verification 2") << true << false << kVerifyAt << QByteArray("\2\0\0\0", 4);
        QTest::newRow("verification 2, no contact boxes") << false << false << kVerifyAt << QByteArray("\2\0\0\0", 4);
        QTest::newRow("verification by app, no contact boxes") << false << false << kVerifyAt << QByteArray(4, '\0');
    }
    void untouchedSaveKeepsTheRecord()
    {
        QFETCH(bool, contact);
        QFETCH(bool, chinese);
        QFETCH(int, at);
        QFETCH(QByteArray, bytes);
        if (chinese)
            CMainIni::setLanguage(QStringLiteral("SimpChinese"));
        QByteArray record = answeredRecord();
        // The bytes replace a field of the same size, so the rest of the record does not move.
        record.replace(at, int(bytes.size()), bytes);
        QVERIFY(open(contact, record));
        const QByteArray stored = pressOk();
        QCOMPARE(TestSeam::recordedNotices().size(), 1); // the save's result
        QVERIFY(TestSeam::recordedNotices().constFirst().endsWith(QLatin1String("Save Config Success")));
        // A refusal would leave the result empty, so this comparison covers both the save itself
        // and its content.
        QCOMPARE(stored, record);
    }

    // A stored answer's question changed with the answer left empty is an
    // answer to give, not one kept.
    void newQuestionNeedsAnAnswer()
    {
        QByteArray record = answeredRecord();
        record.replace(kAnswer1At, 256, QByteArray(256, '\0'));
        QVERIFY(open(false, record));
        // The move from question 1 to 3 is what matters: with the question untouched, the same
        // empty answer is accepted in untouchedSaveKeepsTheRecord().
        child<QComboBox>("comboBoxQuestion1")->setCurrentIndex(3);
        QVERIFY(pressOk().isEmpty());
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Answer cannot be empty!"});
    }

    void mailShownWithoutAStoredPhone()
    {
        CMainIni::setLanguage(QStringLiteral("SimpChinese"));
        QByteArray record = answeredRecord();
        // With the phone emptied, the first entry of the box has nothing to show, so the window
        // has to choose the mail entry instead.
        record.replace(kPhoneAt, 64, QByteArray(64, '\0'));
        QVERIFY(open(true, record));
        QCOMPARE(child<QComboBox>("comboBoxContact")->currentText(), QStringLiteral("SafeEmail"));
        QCOMPARE(child<QLineEdit>("lineEditContent")->text(), QStringLiteral("x@y.z"));
    }

    void failedReadSendsNothing()
    {
        // Makes the simulated device answer the window's read with -4. OK must then be disabled,
        // since saving would overwrite the device's record with data that was not read from it.
        KestrinSim_SetConfigResult(kType, 0, -4);
        QVERIFY(open(false));
        QVERIFY(!pushButton("OK")->isEnabled());
        QVERIFY(pushButton("Cancel")->isEnabled());
        // Called directly because the button is disabled: the slot itself has to refuse as well.
        m_page->onSaveConfig();
        QCOMPARE(m_page->requests().pending(kType), 0);
        // The simulator keeps this setting, so it is put back for the tests that follow.
        KestrinSim_SetConfigResult(kType, 0, 1);
    }

    void atMostSevenQuestions()
    {
        QByteArray record = m_h.stored(kType, -1, kSize);
        // The record claims 9 questions, but there is room for 7 texts of 256 bytes after the
        // 4-byte count: 4 + 7 * 256 = 1796, where other fields begin.
        record.replace(0, 4, QByteArray("\x09\0\0\0", 4));
        for (int n = 0; n < 7; ++n)
            putText(record, 4 + n * 256, "question " + QByteArray::number(n));
        // Garbage after the seventh text, where an eighth would lie.
        putText(record, 4 + 7 * 256, "not a question");
        QVERIFY(open(false, record));
        QCOMPARE(child<QComboBox>("comboBoxQuestion1")->count(), 7);
        QCOMPARE(child<QComboBox>("comboBoxQuestion2")->itemText(6), QStringLiteral("question 6"));
    }

    void aSaveKeepsItsOwnRecord()
    {
        QVERIFY(open(false, answeredRecord()));
        // The delay keeps the request open long enough to look at its record; it is set back right
        // after the click.
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 300);
        QTest::mouseClick(pushButton("OK"), Qt::LeftButton);
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 0);
        QCOMPARE(m_page->requests().pending(kType), 1);
        // Points into the request's own record, so it is used just while that request is pending.
        const char *sent = m_page->requests().record(kType, 0);
        QVERIFY(sent != m_page->configBuffer());
        QCOMPARE(QByteArray(sent + kAnswer1At), QByteArray("Stored01"));
        // Showing the window again reads into the page's own record only.
        std::memset(m_page->configBuffer() + kAnswer1At, 'z', 8);
        QCOMPARE(QByteArray(sent + kAnswer1At), QByteArray("Stored01"));
        QTRY_COMPARE_WITH_TIMEOUT(m_page->requests().pending(kType), 0, PageHarness::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_page->isEnabled(), PageHarness::kWaitMs);
    }

    void contactRules_data()
    {
        QTest::addColumn<QString>("text");
        // Both functions return true for a text that breaks the rule, hence the column names.
        QTest::addColumn<bool>("badPhone");
        QTest::addColumn<bool>("badMail");
        QTest::newRow("digits") << "13912345678" << false << true;
        QTest::newRow("five characters") << "a@b.c" << true << false;
        QTest::newRow("four characters") << "a@b." << true << true;
        QTest::newRow("two at signs") << "a@b@c.d" << true << true;
        QTest::newRow("backslash") << "a\\@b.c" << true << true;
        QTest::newRow("quote") << "a\"@b.c" << true << true;
        QTest::newRow("at last") << "ab.cd@" << true << true;
        QTest::newRow("stop first") << ".a@bc" << true << true;
        QTest::newRow("no stop") << "ab@cde" << true << true;
        // Ten ordinary digits and a wide one make 11 characters, the right length for a phone.
        // QChar::isDigit would accept the wide digit, so the rule has to ask for ASCII digits.
        QTest::newRow("wide digit") << QString::fromUtf8("1391234567\xEF\xBC\x98") << true << true;
        // The phone rule lets an empty text through and the mail rule does not; in contact() an
        // empty mail still gets the notice for a missing contact.
        QTest::newRow("empty") << "" << false << true;
    }
    void contactRules()
    {
        QFETCH(QString, text);
        QFETCH(bool, badPhone);
        QFETCH(bool, badMail);
        // Static functions, so no window is opened for these rows.
        QCOMPARE(CUserManagerSafeQuestion::CheckPhoneNum(text), badPhone);
        QCOMPARE(CUserManagerSafeQuestion::CheckEmail(text), badMail);
    }
};

ZORVIK_TEST(tst_CUserManagerSafeQuestion)

} // namespace tst_cusermanagersafequestion_cpp
#include "tst_cusermanagersafequestion.moc"
