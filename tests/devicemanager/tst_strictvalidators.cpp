/*
 * Checks three input validators with tables of texts and expected states. Each test builds a fresh
 * validator, passes it one text and compares the returned state as an int. The line between
 * Intermediate and Invalid matters most: a line edit refuses typing that leads to Invalid but lets
 * Intermediate stand, so unfinished text must not be Invalid.
 */
#include "testregistry.h"

#include "shell/strictvalidators.h"

#include <QTest>

namespace tst_strictvalidators_cpp {

class tst_StrictValidators : public QObject
{
    Q_OBJECT
private slots:
    void ipv6_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        // The states are held as ints so that they fit the int column and compare directly.
        const int ok = QValidator::Acceptable;
        const int partial = QValidator::Intermediate;
        const int bad = QValidator::Invalid;
        QTest::newRow("full") << "2001:0db8:0000:0000:0000:ff00:0042:8329" << ok;
        QTest::newRow("short groups") << "2001:db8:0:0:0:ff00:42:8329" << ok;
        QTest::newRow("gap inside") << "2001:db8::ff00:42:8329" << ok;
        QTest::newRow("loopback") << "::1" << ok;
        QTest::newRow("unspecified") << "::" << ok;
        QTest::newRow("gap at the end") << "fe80::" << ok;
        QTest::newRow("dotted tail") << "::ffff:192.0.2.128" << ok;
        QTest::newRow("dotted tail, full") << "0:0:0:0:0:ffff:192.0.2.128" << ok;
        QTest::newRow("zone") << "fe80::1%eth0" << ok;
        QTest::newRow("blanks around") << "  fe80::1  " << ok;
        QTest::newRow("typing") << "fe80:" << partial;
        QTest::newRow("empty zone") << "fe80::1%" << partial;
        // A second gap is wrong but only Intermediate, so the text can stay in the field while it
        // is being corrected.
        QTest::newRow("two gaps") << "1::2::3" << partial;
        // An address has at most eight groups, and ten are refused outright.
        QTest::newRow("ten groups") << "1:2:3:4:5:6:7:8:9:a" << bad;
        QTest::newRow("five digits") << "12345::1" << partial;
        // Here 300 is only Intermediate, while the plain dotted validator below calls 256 Invalid.
        QTest::newRow("dotted tail out of range") << "::ffff:192.0.2.300" << partial;
        QTest::newRow("letter outside hex") << "fe80::g" << bad;
        QTest::newRow("triple colon") << "fe80:::1" << bad;
    }
    void ipv6()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        CIPv6Validator v;
        // validate() takes the cursor position by reference, so it needs a variable even though
        // the test ignores it.
        int pos = 0;
        QCOMPARE(int(v.validate(text, pos)), state);
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::newRow("port in range") << 65535 << "8000" << int(QValidator::Acceptable);
        QTest::newRow("port above range") << 65535 << "70000" << int(QValidator::Invalid);
        // Zero lies below the range's start of 1, yet it is Intermediate, whereas a value above
        // the top is Invalid at once.
        QTest::newRow("zero port kept while typing") << 65535 << "0" << int(QValidator::Intermediate);
        QTest::newRow("sign") << 65535 << "-1" << int(QValidator::Invalid);
        QTest::newRow("one channel") << 1 << "2" << int(QValidator::Invalid);
        QTest::newRow("empty") << 64 << "" << int(QValidator::Intermediate);
    }
    void wholeNumbers()
    {
        QFETCH(int, top);
        QFETCH(QString, text);
        QFETCH(int, state);
        // The range starts at 1, so a top of 1 leaves "1" as the only value in range.
        CStrictIntValidator v(1, top);
        int pos = 0;
        QCOMPARE(int(v.validate(text, pos)), state);
    }

    void dottedAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        QTest::newRow("address") << "192.168.1.10" << int(QValidator::Acceptable);
        // Blanks like those an input mask leaves in unfilled places must stay Intermediate, or a
        // masked field could not be filled in step by step.
        QTest::newRow("mask blanks") << "192.168.1  .   " << int(QValidator::Intermediate);
        QTest::newRow("number above 255") << "192.168.256.1" << int(QValidator::Invalid);
        QTest::newRow("five parts") << "1.2.3.4.5" << int(QValidator::Invalid);
    }
    void dottedAddresses()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        CDottedAddressValidator v;
        int pos = 0;
        QCOMPARE(int(v.validate(text, pos)), state);
    }
};

ZORVIK_TEST(tst_StrictValidators)

} // namespace tst_strictvalidators_cpp
#include "tst_strictvalidators.moc"
