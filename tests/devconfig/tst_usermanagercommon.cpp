/*
 * Checks the helpers behind the device user pages without opening a window: the table of rights,
 * the rules for names, the notices for device results, and the copying of texts and rights into
 * fixed-size record fields. Most tests are driven by a table of rows. The name tests read the
 * notices through TestSeam, which has to be recording before the call that raises them.
 */
#include "testregistry.h"

#include "core/localtext.h"
#include "core/testseam.h"
#include "devconfig/system/users/usermanagercommon.h"

#include <QTest>
#include <cstring>
#include <memory>
#include <string>

namespace tst_usermanagercommon_cpp {

using namespace UserManagerCommon;

class tst_UserManagerCommon : public QObject
{
    Q_OBJECT

private slots:
    // A position is the index of a right in the filled table, or -1 when the name is not in it.
    void rightLabels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("position");
        QTest::newRow("first") << "Account" << 0;
        // The numbered rights lie side by side: Monitor_01 at 14 puts Monitor_32 at 14 + 31 = 45.
        QTest::newRow("first monitor") << "Monitor_01" << 14;
        QTest::newRow("last monitor") << "Monitor_32" << 45;
        QTest::newRow("ptz control") << "PTZControl" << 48;
        QTest::newRow("ptz config, another right") << "PtzConfig" << 49;
        QTest::newRow("first replay") << "Replay_01" << 54;
        QTest::newRow("last") << "ImExport" << 99;
        // The lookup compares whole names, so Monitor is not taken for the start of Monitor_01.
        // Case and the number of digits count as well.
        QTest::newRow("monitor, another right") << "Monitor" << 97;
        QTest::newRow("unknown") << "FooRight" << -1;
        QTest::newRow("case matters") << "shutdown" << -1;
        QTest::newRow("three digits") << "Monitor_001" << -1;
    }
    void rightLabels()
    {
        QFETCH(QString, name);
        QFETCH(int, position);
        STR_RIGHT_LANGUAGE table;
        // A new table is empty; the lists hold nothing until fill() is called.
        QVERIFY(table.strRightList.isEmpty());
        table.fill();
        // Both lists have the same length, as a right and its translation belong together by
        // index.
        QCOMPARE(table.strRightList.size(), 100);
        QCOMPARE(table.strRight_tr_List.size(), 100);
        QCOMPARE(table.getNumByRightLanguage(name), position);
        // No translation loaded: a label is its name; unknown names are
        // shown as the device spells them.
        QCOMPARE(table.label(name), name);
    }

    // The sign & is refused only at the front, and blanks before it do not hide it: a&b passes
    // while a blank followed by &x does not.
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "ops" << true;
        QTest::newRow("ampersand inside") << "a&b" << true;
        QTest::newRow("blank then ampersand") << " &x" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("full stop") << "a.b" << false;
        QTest::newRow("bracket") << "a[b" << false;
        QTest::newRow("closing bracket") << "ab]" << false;
        QTest::newRow("per cent") << "50%" << false;
        QTest::newRow("quote") << "a\"b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("chinese") << QString::fromUtf8("\xe7\xae\xa1\xe7\x90\x86") << true;
        QTest::newRow("31 bytes") << QString(31, QLatin1Char('n')) << true;
        // Fifteen characters of two bytes take 30 of the 31 bytes, the most that fits without
        // cutting one in half.
        QTest::newRow("15 two-byte characters") << QString(15, QChar(0x4E2D)) << true;
    }

    // A name its 31 bytes cannot hold is refused with a notice of its own,
    // never cut: sixteen two-byte characters would go out as fifteen.
    void namesTooLongForTheirField_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("32 bytes") << QString(32, QLatin1Char('n'));
        QTest::newRow("16 two-byte characters") << QString(16, QChar(0x4E2D));
        // Each character lies outside the basic plane and takes two QChars, so size() says 16
        // while the field would need 32 bytes.
        QTest::newRow("8 four-byte characters") << QString::fromUcs4(std::u32string(8, U'\U00020000').c_str(), 8);
    }
    void namesTooLongForTheirField()
    {
        QFETCH(QString, name);
        // Recording has to be on before isTrueName() is called, since that call raises the notice
        // compared below.
        TestSeam::recordNotices(true);
        QVERIFY(!isTrueName(name, NameKind::User));
        QVERIFY(!isTrueName(name, NameKind::Group));
        // One notice for each call, in the order of the calls, with the wording of the kind of
        // name.
        QCOMPARE(TestSeam::recordedNotices(), (QStringList{"The User Name is too long!", "The Group Name is too long!"}));
        TestSeam::recordNotices(false);
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        TestSeam::recordNotices(true);
        QCOMPARE(isTrueName(name, NameKind::Group), accepted);
        // The list is compared whole, so an accepted name must raise no notice and a refused one
        // exactly one.
        QCOMPARE(TestSeam::recordedNotices(),
                 accepted ? QStringList()
                          : QStringList{"Group name can not contain .[ ] %\\ can not begin with &, also can not be empty"});
        // nameRefusal() hands the reason back as text, and an empty text means the name is
        // accepted. Its verdict must match that of isTrueName().
        QCOMPARE(nameRefusal(name, NameKind::User).isEmpty(), accepted);
        if (!accepted)
            QVERIFY(nameRefusal(name, NameKind::User).startsWith("User name can not contain"));
        TestSeam::recordNotices(false);
    }

    // Some results have a fixed wording; success and the remaining failures use the two texts
    // passed by the caller.
    void resultNotices_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("notice");
        QTest::newRow("success") << 1 << "Add Group Success!";
        QTest::newRow("unknown") << -1 << "Unknown Error!";
        QTest::newRow("user exists") << -1006 << "The User is Existing!";
        QTest::newRow("group exists") << -1007 << "This Group is Existing!";
        QTest::newRow("no such user") << -1008 << "The User is not Existing!";
        QTest::newRow("password") << -1009 << "The Password is Error!";
        QTest::newRow("reserved") << -1011 << "The User is Reserved!";
        QTest::newRow("zero") << 0 << "Add Group Failed!";
        // Lies among the results with a wording of their own but has none, so it falls back to the
        // caller's failure text just as 0 and -3 do.
        QTest::newRow("no such group") << -1010 << "Add Group Failed!";
        QTest::newRow("offline") << -3 << "Add Group Failed!";
    }
    void resultNotices()
    {
        QFETCH(int, result);
        QFETCH(QString, notice);
        QCOMPARE(resultNotice(result, "Add Group Success!", "Add Group Failed!"), notice);
    }

    void textFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::newRow("short") << "ops" << 3;
        QTest::newRow("31 bytes fill the field") << QString(31, 'm') << 31;
        QTest::newRow("longer is cut") << QString(40, 'm') << 31;
        // Two bytes a character: 15 of them always fit, 16 are cut to 15.
        QTest::newRow("15 chinese") << QString(15, QChar(0x7ba1)) << 30;
        // Sixteen characters need 32 bytes. The cut goes back to a whole character and leaves 30
        // bytes, not 31 with half a character at the end.
        QTest::newRow("16 chinese") << QString(16, QChar(0x7ba1)) << 30;
    }
    void textFields()
    {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        char field[kKestrinAccountNameBytes];
        // Filled with x so that the ending zero must come from writeText() and cannot be left over
        // from an empty buffer.
        std::memset(field, 'x', sizeof field);
        writeText(field, text);
        QCOMPARE(int(qstrnlen(field, sizeof field)), bytes);
        // Holds for short texts too: after ops the last byte is zero and no longer x.
        QCOMPARE(field[31], '\0');
        // What is read back must be the beginning of the text; a character cut in half would
        // decode to something else and fail here.
        QVERIFY(text.startsWith(readText(field)));
    }

    // Rights are stored by name and not by position, so one that the table does not know, like
    // FooRight, survives the way there and back.
    void rightsTravelAsNamesInRowOrder()
    {
        auto group = std::make_unique<tagKestrin_UserGroupInfo>();
        std::memset(group.get(), 0, sizeof *group);
        const QStringList names{"ShutDown", "FooRight", "Replay_05"};
        writeRights(group->rigthNum, group->rights, names);
        QCOMPARE(group->rigthNum, 3);
        QCOMPARE(QByteArray(group->rights[1]), QByteArray("FooRight"));
        QCOMPARE(readRights(group->rigthNum, group->rights), names);
        // A count the record cannot hold reads no further than its array.
        for (auto &right : group->rights)
            std::strcpy(right, "Backup");
        // The count comes with the record and may not fit it: 500 is held to the 200 entries of
        // the array, and a negative count reads none.
        QCOMPARE(readRights(500, group->rights).size(), 200);
        QCOMPARE(readRights(-2, group->rights).size(), 0);
        QStringList many;
        for (int i = 0; i < 250; ++i)
            many << QString("r%1").arg(i);
        // Writing has the same limit. Of 250 names 200 are stored, and the count says 200, so a
        // reader never goes past the array.
        writeRights(group->rigthNum, group->rights, many);
        QCOMPARE(group->rigthNum, 200);
    }
};

ZORVIK_TEST(tst_UserManagerCommon)

} // namespace tst_usermanagercommon_cpp
#include "tst_usermanagercommon.moc"
