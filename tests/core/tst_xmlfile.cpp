#include "testregistry.h"

#include "core/xmlfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace tst_xmlfile_cpp {

class tst_XmlFile : public QObject
{
    Q_OBJECT
private slots:
    // Nesting is counted as the parser meets elements: what is inside
    // comments, CDATA, declarations and quoted values does not nest.
    void nestingDepth_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("depth");
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("flat") << QByteArray("<a/><b></b><c x='1'/>") << 1;
        QTest::newRow("three") << QByteArray("<?xml version=\"1.0\"?><a><b><c/></b><b/></a>") << 2;
        QTest::newRow("self-closing after a quoted value") << QByteArray("<a x=\"/\"><b y='>'/></a>") << 1;
        QTest::newRow("comment") << QByteArray("<a><!-- <b><c><d> --></a>") << 1;
        QTest::newRow("cdata") << QByteArray("<a><![CDATA[<b><c>]]></a>") << 1;
        QTest::newRow("quote outside a value") << QByteArray("<a b\"><c><d>") << 3;
        QTest::newRow("legacy name") << QByteArray("<\xb5\xd8><\xb5\xd8>") << 2;
        QTest::newRow("unclosed") << QByteArray("<a><a><a><a>") << 4;
        QTest::newRow("past the limit") << QByteArray("<a>").repeated(XmlFile::kMaxDepth * 4)
                                        << XmlFile::kMaxDepth + 1;
    }
    void nestingDepth()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, depth);
        QCOMPARE(XmlFile::nestingDepth(text), depth);
    }

    // Too deep or too large is "not read", from memory and from a file, and
    // leaves no tree behind; at the limit the text is read.
    void boundsRefuseBeforeParsing()
    {
        const auto nested = [](int levels) {
            return "<r>" + QByteArray("<a>").repeated(levels - 1) + QByteArray("</a>").repeated(levels - 1) + "</r>";
        };
        TiXmlDocument doc;
        QVERIFY(XmlFile::parse(doc, nested(XmlFile::kMaxDepth)));
        QVERIFY(doc.RootElement());
        QVERIFY(!XmlFile::parse(doc, nested(50000)));
        QVERIFY(doc.Error());
        QVERIFY(!doc.RootElement());

        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/big.xml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<r>");
        file.write(QByteArray(XmlFile::kMaxBytes, ' '));
        file.write("</r>");
        file.close();
        TiXmlDocument big;
        QVERIFY(!XmlFile::load(big, QFile::encodeName(path)));
        QVERIFY(big.Error());
        QVERIFY(!big.RootElement());
    }
};

ZORVIK_TEST(tst_XmlFile)

} // namespace tst_xmlfile_cpp
#include "tst_xmlfile.moc"
