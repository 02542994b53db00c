/*
 * Checks the loading of a skin: the theme and the zoom step from config.ini choose a folder, the
 * theme's skin.xml fills a table of numbered colours, and both are then put into style sheet text.
 * The files are written to a temporary directory that takes the place of the program directory.
 * They have to exist before loadStyles() runs, as the folder and the colours are read there. The
 * manager and the settings keep static state, so it is reset before and after each test.
 */
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "core/platform/platformmetrics.h"
#include "shell/cstylemanager.h"

#include <QTemporaryDir>
#include <QTest>

namespace tst_cstylemanager_cpp {

class tst_CStyleManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Makes the missing folders first. The file is closed when f goes out of scope, so the content
    // is on disk before a test loads it. A failed QVERIFY leaves only this helper; the calling
    // test runs on, though marked as failed.
    void writeFile(const QString &relative, const QByteArray &content)
    {
        const QString path = m_dir->path() + QLatin1Char('/') + relative;
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Wraps the entries in the colour list that the loader looks for. Tests that need a damaged or
    // unusual file call writeFile() instead.
    void writeSkin(const QString &theme, const QByteArray &entries)
    {
        writeFile(QStringLiteral("skin/%1/skin.xml").arg(theme),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Skin>\n<Color>\n" + entries + "</Color>\n</Skin>\n");
    }
    void configure(const QString &theme, int zoomStep)
    {
        writeFile(QStringLiteral("config.ini"), QStringLiteral("[GUI]\ntheme=%1\nCustomZoom=true\nZoomMultiple=%2\n")
                                                    .arg(theme)
                                                    .arg(zoomStep)
                                                    .toUtf8());
    }

private slots:
    // Resetting the settings before the directory override keeps values from an earlier test out.
    // The fixed screen size keeps the results independent of the machine's display.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        CMainIni::resetForTest();
        CMainIni::setProgramDirOverride(m_dir->path());
        PlatformMetrics::setPrimaryScreenSizeOverride(QSize(1440, 900));
        CStyleManager::resetForTest();
    }
    // Undoes the overrides too, so that code run afterwards does not look for its settings in the
    // temporary directory.
    void cleanup()
    {
        CStyleManager::resetForTest();
        CMainIni::setProgramDirOverride({});
        CMainIni::resetForTest();
        PlatformMetrics::setPrimaryScreenSizeOverride({});
    }

    void parseRGB_data()
    {
        QTest::addColumn<QString>("text");
        // parseRGB() writes through a reference, so a conspicuous starting colour tells a refused
        // text, which leaves magenta, from one parsed to some other value.
        QTest::addColumn<QColor>("expected"); // starting colour is magenta
        const QColor unchanged(Qt::magenta);
        QTest::newRow("rgb brackets upper") << "RGB(10,20,30)" << QColor(10, 20, 30);
        QTest::newRow("rgb no brackets") << "rgb10,20,30" << QColor(10, 20, 30);
        QTest::newRow("blanks around") << "  rgb(10, 20, 30) " << QColor(10, 20, 30);
        QTest::newRow("hash") << "#0A141E" << QColor(10, 20, 30);
        // The length and the leading # are right, so the text is accepted, and the pair "GG"
        // counts as 0. With six or eight characters after or including the #, the text is refused
        // instead.
        QTest::newRow("hash not hex is zero") << "#GG0000" << QColor(0, 0, 0);
        QTest::newRow("two parts") << "rgb(10,20)" << unchanged;
        QTest::newRow("four parts") << "rgb(10,20,30,40)" << unchanged;
        QTest::newRow("hash six chars") << "#0A141" << unchanged;
        QTest::newRow("hash eight chars") << "#0A141E0" << unchanged;
        QTest::newRow("name") << "red" << unchanged;
        QTest::newRow("empty") << "" << unchanged;
        // Three parts are enough to be accepted, but 300 exceeds 255, so the colour becomes
        // invalid instead of staying magenta.
        QTest::newRow("out of range") << "rgb(300,0,0)" << QColor();
    }
    void parseRGB()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        QColor color(Qt::magenta);
        CStyleManager::parseRGB(text, color);
        QCOMPARE(color.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(color, expected);
    }

    void folderFollowsZoomStep_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("zoomStep");
        QTest::addColumn<QString>("folder");
        QTest::newRow("step 0") << "default" << 0 << "default";
        QTest::newRow("step 1") << "default" << 1 << "default_1.25";
        QTest::newRow("step 2") << "default" << 2 << "default_1.5";
        // Any step above 0 uses a scaled folder of the default theme, whatever theme is set. The
        // colours still come from the chosen theme's own skin.xml, which is why the test writes
        // that file under the theme's name.
        QTest::newRow("blue, step 3") << "blue" << 3 << "default_1.75";
        QTest::newRow("step 4") << "blue" << 4 << "default_2.0";
    }
    void folderFollowsZoomStep()
    {
        QFETCH(QString, theme);
        QFETCH(int, zoomStep);
        QFETCH(QString, folder);
        configure(theme, zoomStep);
        writeSkin(theme, "<Color name=\"#MainBack\" value=\"#102030\"/>\n");
        // No folder is known until loadStyles() has run.
        QCOMPARE(CStyleManager::styleDir(), QString());
        CStyleManager::loadStyles();
        QCOMPARE(CStyleManager::styleDir(), m_dir->path() + QStringLiteral("/skin/") + folder);
        QCOMPARE(CStyleManager::color(28), QColor(0x10, 0x20, 0x30)); // colours come from the theme
        // The start-up's text form of the folder.
        QCOMPARE(CStyleManager::styleDir + QLatin1String("/style.ss"),
                 m_dir->path() + QStringLiteral("/skin/") + folder + QStringLiteral("/style.ss"));
    }

    // Steps outside the table (the settings store may pass any) get no suffix.
    void scaleSuffixOutsideTable()
    {
        // Step 0 gives an empty suffix as well, which is how the unscaled folder keeps its plain
        // name.
        QCOMPARE(CStyleManager::scaleSuffix(7), QString());
        QCOMPARE(CStyleManager::scaleSuffix(-1), QString());
        QCOMPARE(CStyleManager::scaleSuffix(0), QString());
    }

    // One skin covers the rules for filling the table: missing keys, repeated keys, an entry
    // without a name and a value that cannot be parsed. Ids belong to fixed keys and do not follow
    // the order of the file: #RecordKey is the second entry here but has id 19.
    void colourTable()
    {
        configure(QStringLiteral("default"), 0);
        writeSkin(QStringLiteral("default"),
                  "<Color name=\"#StaticText\" value=\"#010203\"/>\n"
                  "<Color name=\"#RecordKey\" value=\"rgb(200,100,0)\"/>\n"
                  "<Color name=\"#RecordRegular\" value=\"RGB(1,2,3)\"/>\n"
                  "<Color name=\"#LoginTitlePartBack\" value=\"#00FF00\"/>\n"
                  "<Color name=\"#MessageBoxBack\" value=\"#111111\"/>\n"
                  "<Color name=\"#MessageBoxBack\" value=\"#222222\"/>\n"
                  "<Color value=\"#333333\"/>\n"
                  "<Color name=\"#TVWallSceneBack\" value=\"nonsense\"/>\n"
                  "<Color name=\"#EditText\" value=\"#ABCDEF\"/>\n");
        CStyleManager::loadStyles();
        QCOMPARE(CStyleManager::color(0), QColor(1, 2, 3));
        QCOMPARE(CStyleManager::color(19), QColor(200, 100, 0));
        QCOMPARE(CStyleManager::color(20), QColor(200, 100, 0)); // #RecordCustom missing: takes #RecordKey
        QCOMPARE(CStyleManager::color(14), QColor(0, 255, 0));   // #RecordPanWeekDaytTimeBack: the line colour
        QCOMPARE(CStyleManager::color(34), QColor(0x22, 0x22, 0x22)); // the later entry wins
        // The nameless entry leaves no trace: this id takes 0x222222 from id 34, not the 0x333333
        // that stands just before it in the file.
        QCOMPARE(CStyleManager::color(35), QColor(0x22, 0x22, 0x22)); // unparseable: the one before
        // Dark blue, (0, 0, 128), is the answer for ids without a colour, including numbers
        // outside the table such as -1.
        for (int id : {1, 6, 7, 8, 40, -1})
            QCOMPARE(CStyleManager::color(id), QColor(0, 0, 128));

        QString sheet = QStringLiteral("QDialog{background:#MessageBoxBack;} QLineEdit{color:#EditText;}");
        // The sheet is changed in place, and #MessageBoxBack gets the later of its two values.
        CStyleManager::transStyles(sheet);
        QCOMPARE(sheet, QStringLiteral("QDialog{background:#222222;} QLineEdit{color:#ABCDEF;}"));
    }

    // A missing key can take the colour of an earlier one, but nothing comes before id 0, so it
    // keeps the fallback while id 2 is filled as usual.
    void missingFirstKeyLeavesIdZeroFallback()
    {
        configure(QStringLiteral("default"), 0);
        writeSkin(QStringLiteral("default"), "<Color name=\"#ButtonText\" value=\"#445566\"/>\n");
        CStyleManager::loadStyles();
        QCOMPARE(CStyleManager::color(0), QColor(0, 0, 128));
        QCOMPARE(CStyleManager::color(2), QColor(0x44, 0x55, 0x66));
        QCOMPARE(CStyleManager::titleTextColor(), QColor(0x44, 0x55, 0x66));
    }

    void brokenSkins_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("folder");
        // A missing or unreadable file keeps the folder of the theme. A readable file without a
        // colour list falls back to the default folder, although no colours are loaded in any of
        // the three cases.
        QTest::newRow("no file") << QByteArray() << "skin/blue";
        QTest::newRow("not xml") << QByteArray("<Skin><Color>") << "skin/blue";
        QTest::newRow("no colour list")
            << QByteArray("<Skin><Colours><Color name=\"#MainBack\" value=\"#FFFFFF\"/></Colours></Skin>")
            << "skin/default";
    }
    void brokenSkins()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, folder);
        configure(QStringLiteral("blue"), 0);
        // Empty bytes stand for no file at all, so none is written.
        if (!xml.isEmpty())
            writeFile(QStringLiteral("skin/blue/skin.xml"), xml);
        CStyleManager::loadStyles();
        QCOMPARE(CStyleManager::styleDir(), m_dir->path() + QLatin1Char('/') + folder);
        for (int id : {0, 28, 34, 39})
            QCOMPARE(CStyleManager::color(id), QColor(0, 0, 128));
    }

    // Two top-level elements are not well-formed XML, yet this layout has to load. A parser that
    // insists on a single root would lose the colours.
    void colourListAsSiblingOfRoot()
    {
        configure(QStringLiteral("default"), 0);
        writeFile(QStringLiteral("skin/default/skin.xml"),
                  "<Skin/>\n<Color><Color name=\"#MainBack\" value=\"#0000FF\"/></Color>\n");
        CStyleManager::loadStyles();
        QCOMPARE(CStyleManager::color(28), QColor(0, 0, 255));
    }

    void transStyles()
    {
        configure(QStringLiteral("default"), 2);
        writeSkin(QStringLiteral("default"),
                  "<Color name=\"#Border\" value=\"#0A0B0C\"/>\n"
                  "<Color name=\"#BorderWide\" value=\"#FFFFFF\"/>\n");
        CStyleManager::loadStyles();
        const QString dir = m_dir->path() + QStringLiteral("/skin/default_1.5");

        QString sheet = QStringLiteral("QCheckBox::indicator{image:url(@skinpath/buttons/Check.png);}");
        // The result is returned and also written back to the argument, so both are checked. The
        // path is the scaled folder, default_1.5 for step 2.
        QCOMPARE(CStyleManager::transStyles(sheet),
                 QStringLiteral("QCheckBox::indicator{image:url(%1/buttons/Check.png);}").arg(dir));
        QCOMPARE(sheet, QStringLiteral("QCheckBox::indicator{image:url(%1/buttons/Check.png);}").arg(dir));

        // Plain text replacement in key order: "#Border" comes first and also
        // rewrites the start of "#BorderWide" and of a "#BorderFrame" selector.
        const QString keys = QStringLiteral("#BorderWide #BorderFrame{} @SKINPATH");
        // The value of #BorderWide is never used, because its key is already broken up when its
        // turn comes. The placeholder is case-sensitive, so @SKINPATH stays.
        QCOMPARE(CStyleManager::transStyles(keys), QStringLiteral("#0A0B0CWide #0A0B0CFrame{} @SKINPATH"));
    }
};

ZORVIK_TEST(tst_CStyleManager)

} // namespace tst_cstylemanager_cpp
#include "tst_cstylemanager.moc"
