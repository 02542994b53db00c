/*
 * Checks that the pictures, sounds and help document the program relies on sit in the built
 * program folder and can be used. The free functions gather facts: they scan the source tree and
 * style sheets with regular expressions, list the resource files and judge sound files. The test
 * class compares these with the disk, the compiled-in resources and the style manager. Tests that
 * need a loaded skin first call useSkin, which points the global settings and styles at a
 * temporary program folder; cleanup takes that shared state back afterwards. The larger scans
 * gather their findings in a list, so one run reports them together.
 */
#include "picturebackgrounds.h"
#include "pixelmeasure.h"
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "core/platform/platformmetrics.h"
#include "liveview/filterwidget.h"
#include "shell/cstylemanager.h"
#include "shell/cvelllogindlg.h"
#include "shell/iconloader.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QXmlStreamReader>
#include <QtEndian>

namespace tst_skinfiles_cpp {

namespace {

// The macro has to expand to a plain string literal. The tree is read while the tests run, so it
// must still be there then, not just at build time.
const QString kSourceDir = QStringLiteral(ZORVIK_SOURCE_DIR);

// The folder of the running test binary, so skin, sound and the help document must lie beside it.
// Needs the application object to exist.
QString programDir()
{
    return QCoreApplication::applicationDirPath();
}

// A file that can't be opened gives the same empty result as an empty file, so callers have to
// check what they got.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every source and form of the program.  Tests name made-up pictures of
// their own, and the tools are what draw the pictures.
QStringList programSources()
{
    QStringList files;
    const QStringList skipped = {QStringLiteral("tests"), QStringLiteral("tools"), QStringLiteral("bench")};
    // Walks the top-level folders one by one so that whole trees can be left out; files lying
    // directly in the source root are not scanned.
    for (const QFileInfo &top : QDir(kSourceDir).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (skipped.contains(top.fileName()) || top.fileName().startsWith(QLatin1String("build")))
            continue;
        QDirIterator it(top.filePath(), {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    return files;
}

QStringList scaleFolders()
{
    QStringList folders;
    // The pattern takes in "default" itself and its "default_..." siblings, one folder for each
    // scale; other themes' folders don't match.
    for (const QString &name : QDir(programDir() + QStringLiteral("/skin")).entryList({QStringLiteral("default*")},
                                                                                      QDir::Dirs))
        folders << programDir() + QStringLiteral("/skin/") + name;
    return folders;
}

// name -> the files that name it
using Names = QMap<QString, QStringList>;

// Takes capture group 1 of each match, so a pattern must have one. The prefix turns a bare name
// into a full key: "cleartext.png" with ":/Resources/images/" becomes
// ":/Resources/images/cleartext.png". A file that names a picture twice is noted once.
void collect(Names &names, const QRegularExpression &pattern, const QString &text, const QString &where,
             const QString &prefix = QString())
{
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QString name = prefix + it.next().captured(1);
        if (!names[name].contains(where))
            names[name] << where;
    }
}

// Picture names below the skin folder ("/icons/Group.png") in the sources
// and in the shipped style sheets; compiled-in names (":/...") likewise.
struct PictureNames
{
    Names skin;
    Names compiled;
};

PictureNames pictureNames()
{
    // Not anchored, so a longer path such as "/skin/default/icons/Group.png" still yields
    // "/icons/Group.png". The slash after the folder name keeps compiled-in names under "/images/"
    // from matching "image".
    static const QRegularExpression skinName(
        QStringLiteral("(/(?:buttons|icons|logos|image|map|VideoWnd)/[A-Za-z0-9_.\\-/]+\\.(?:png|gif|jpg|bmp))"));
    // The lookbehind rejects a letter before the colon, as in the drive path "C:/a.png". The group
    // leaves out ":/", which collect puts back as prefix so that the keys equal those of
    // listedResources.
    static const QRegularExpression compiledName(
        QStringLiteral("(?<![A-Za-z]):/([A-Za-z0-9_][A-Za-z0-9_.\\-/]*\\.(?:png|gif|jpg|bmp|svg|ico))"));
    // createIconSet("name") looks below ":/Resources/images/".
    static const QRegularExpression iconSet(QStringLiteral("createIconSet\\(\\s*\"([^\"]+)\"\\s*\\)"));
    PictureNames names;
    for (const QString &file : programSources()) {
        const QString text = QString::fromUtf8(readAll(file));
        const QString where = QDir(kSourceDir).relativeFilePath(file);
        collect(names.skin, skinName, text, where);
        collect(names.compiled, compiledName, text, where, QStringLiteral(":/"));
        // Matches calls whose argument is a bare string literal; a name wrapped in a macro or held
        // in a variable is not picked up by this pattern.
        collect(names.compiled, iconSet, text, where, QStringLiteral(":/Resources/images/"));
    }
    // Each scale has its own style sheet, so all of them are scanned and the message tells which
    // one names the picture.
    for (const QString &folder : scaleFolders()) {
        const QString sheet = QString::fromLatin1(readAll(folder + QStringLiteral("/style.ss")));
        collect(names.skin, skinName, sheet, QDir(programDir()).relativeFilePath(folder) + QStringLiteral("/style.ss"));
    }
    return names;
}

// Resource names listed by the resource files in the tree, with whether the
// listed file exists: the crash reporter's pictures live in its own program.
QMap<QString, bool> listedResources()
{
    QMap<QString, bool> listed;
    QDirIterator it(kSourceDir, {QStringLiteral("*.qrc")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString qrc = it.next();
        if (QDir(kSourceDir).relativeFilePath(qrc).startsWith(QLatin1String("build")))
            continue;
        QXmlStreamReader xml(readAll(qrc));
        QString prefix;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("qresource")) {
                // A missing prefix attribute reads as empty and becomes "/", so the key built
                // below has exactly one slash between prefix and name.
                prefix = xml.attributes().value(QLatin1String("prefix")).toString();
                if (!prefix.endsWith(QLatin1Char('/')))
                    prefix += QLatin1Char('/');
            } else if (xml.name() == QLatin1String("file")) {
                // The alias has to be fetched first: readElementText moves the reader on to the
                // end tag, where the attributes are gone.
                const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
                const QString file = xml.readElementText();
                const QString name = QStringLiteral(":") + prefix + (alias.isEmpty() ? file : alias);
                // Paths in a resource file are relative to that file's own folder. The alias
                // changes the name the program uses, while the disk check needs the real file
                // name.
                listed[name] = QFileInfo::exists(QFileInfo(qrc).absolutePath() + QLatin1Char('/') + file);
            }
        }
    }
    return listed;
}

// A RIFF/WAVE file of PCM samples with some sound in it.
QString wavProblem(const QString &path)
{
    // Returns an empty string for a good file, otherwise a short reason that the caller puts into
    // its message.
    const QByteArray bytes = readAll(path);
    // 44 bytes is the smallest plain header: 12 for RIFF and WAVE, 24 for the format chunk, 8 for
    // the data chunk's head. The check also keeps the fixed offsets below within the array.
    if (bytes.size() < 44)
        return QStringLiteral("missing or too short");
    if (!bytes.startsWith("RIFF") || bytes.mid(8, 8) != "WAVEfmt ")
        return QStringLiteral("not a WAVE file");
    if (qFromLittleEndian<quint16>(bytes.constData() + 20) != 1)
        return QStringLiteral("not PCM");
    // The search starts at 36, where a 16-byte format chunk ends (12 + 8 + 16), and so allows
    // other chunks to stand before the samples.
    const qsizetype dataAt = bytes.indexOf("data", 36);
    if (dataAt < 0)
        return QStringLiteral("no samples");
    const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + dataAt + 4);
    // The samples begin 8 bytes after the tag, behind tag and size. With the tag at 36 and a size
    // of 1000 the file needs at least 1044 bytes. This bound is what lets the loop below read
    // without checks.
    if (size == 0 || dataAt + 8 + qsizetype(size) > bytes.size())
        return QStringLiteral("sample block of %1 bytes does not fit").arg(size);
    qint16 peak = 0;
    // Reads the block as signed 16-bit values, whatever the channel count; the i + 1 test drops an
    // odd last byte.
    for (qsizetype i = dataAt + 8; i + 1 < dataAt + 8 + qsizetype(size); i += 2)
        peak = qMax<qint16>(peak, qAbs(qFromLittleEndian<qint16>(bytes.constData() + i)));
    // 1000 is about 3% of the 16-bit full scale of 32767, so faint noise still counts as silence.
    if (peak < 1000)
        return QStringLiteral("silent");
    return QString();
}

} // namespace

// The program folder holds every picture, sound and help file that the
// program names.
class tst_SkinFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // A program folder sharing the built skins, with the given theme.
    void useSkin(const QString &theme)
    {
        // Replacing the pointer deletes the folder of an earlier call, so a test may call this in
        // a loop, once per theme.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QFile::link(programDir() + QStringLiteral("/skin"), m_dir->path() + QStringLiteral("/skin")));
        QFile config(m_dir->path() + QStringLiteral("/config.ini"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        // Written and closed before the settings are reset, so that the next read finds the theme
        // on disk.
        config.write("[GUI]\ntheme=" + theme.toLatin1() + "\n");
        config.close();
        CMainIni::resetForTest();
        CMainIni::setProgramDirOverride(m_dir->path());
        // A fixed screen size makes the chosen scale independent of the machine; the tests rely on
        // it to expect "skin/default".
        PlatformMetrics::setPrimaryScreenSizeOverride(QSize(1440, 900));
        // Comes after the folder, theme and screen size are set, since loading the styles depends
        // on them.
        CStyleManager::resetForTest();
        CStyleManager::loadStyles();
    }

private slots:
    // Qt Test runs this after each test function and data row, also after a failed check. The
    // overrides go first and the folder last, so the globals no longer point at it when it is
    // deleted.
    void cleanup()
    {
        CStyleManager::resetForTest();
        CMainIni::setProgramDirOverride({});
        CMainIni::resetForTest();
        PlatformMetrics::setPrimaryScreenSizeOverride({});
        m_dir.reset();
    }

    void everyNamedPictureExistsInEveryScale()
    {
        const QStringList folders = scaleFolders();
        // Adding or dropping a scale folder means changing this number; without it an empty skin
        // folder would let the loops below pass.
        QCOMPARE(folders.size(), 5);
        const PictureNames names = pictureNames();
        // The scan itself must see the names it is about.
        QVERIFY(names.skin.contains(QStringLiteral("/icons/Group.png")));
        QVERIFY(names.skin.contains(QStringLiteral("/buttons/Check.png")));
        QStringList missing;
        for (auto it = names.skin.cbegin(); it != names.skin.cend(); ++it)
            for (const QString &folder : folders)
                if (!QFileInfo::exists(folder + it.key()))
                    missing << QStringLiteral("%1 in %2 (named in %3)")
                                   .arg(it.key(), QFileInfo(folder).fileName(), it.value().join(QStringLiteral(", ")));
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    void everyCompiledPictureExists()
    {
        initCompiledPictures();
        const PictureNames names = pictureNames();
        QVERIFY(names.compiled.contains(QStringLiteral(":/Resources/images/cleartext.png")));
        const QMap<QString, bool> listed = listedResources();
        QStringList missing;
        for (auto it = names.compiled.cbegin(); it != names.compiled.cend(); ++it) {
            // Either way is enough: the name opens in this binary, or a resource file lists it and
            // its source file exists. The second covers pictures linked into another program.
            const bool loads = QFile::exists(it.key()) || listed.value(it.key(), false);
            if (!loads)
                missing << QStringLiteral("%1 (named in %2)").arg(it.key(), it.value().join(QStringLiteral(", ")));
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }

    void everyThemeHasItsColours()
    {
        const QStringList themes =
            QDir(programDir() + QStringLiteral("/skin")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        int count = 0;
        for (const QString &theme : themes) {
            // These folders are further scales of the default skin, not themes; "default" itself
            // is still tested.
            if (theme.startsWith(QLatin1String("default_")))
                continue;
            ++count;
            useSkin(theme);
            // The skin loaded: pictures come from the scale folder.
            QCOMPARE(CStyleManager::styleDir(), m_dir->path() + QStringLiteral("/skin/default"));
            QVERIFY2(CStyleManager::applicationStyleSheet().contains(m_dir->path() + QStringLiteral("/skin/default/")),
                     qPrintable(theme));
            // The colour's name must have been replaced in the finished sheet; finding it there
            // means this theme gave it no value.
            QVERIFY2(!CStyleManager::applicationStyleSheet().contains(QLatin1String("#BandText")), qPrintable(theme));
        }
        // Keeps the test from passing when the skin folder is missing or nearly empty.
        QVERIFY(count >= 3);
    }

    // The compiled-in pictures load as pictures, where the program shows them.
    void compiledPicturesShow()
    {
        useSkin(QStringLiteral("default"));
        QVERIFY(!createIconSet(QStringLiteral("cleartext.png")).pixmap(QSize(16, 16)).isNull());

        FilterWidget filter(nullptr, FilterWidget::LayoutAlignNone);
        auto *clear = filter.findChild<QToolButton *>();
        QVERIFY(clear);
        QVERIFY(!clear->icon().pixmap(QSize(16, 16)).isNull());

        CVellLoginDlg dialog;
        QVERIFY(!QPixmap(QStringLiteral(":/resources/images-Vell/sys_cls.png")).isNull());
    }

    // Every picture the skin tool draws reads on what the program shows it
    // on, in every skin: its marks reach 3:1 against that backdrop (or
    // against the face it brings).  The skins share one set of pictures, so
    // a mark that reads on the slate pages can vanish on the white ones.
    void everyPictureReadsOnItsBackdrop()
    {
        using namespace PictureBackgrounds;
        struct Picture
        {
            QString where;
            Placement placement;
            QImage image;
            bool ownFace; // brings its face, or has no clear pixels at all
        };
        QList<Picture> pictures;
        QStringList problems;
        // The first scale: the others are the same drawings, larger.
        const QString folder = programDir() + QStringLiteral("/skin/default");
        QDirIterator it(folder, {QStringLiteral("*.png"), QStringLiteral("*.gif"), QStringLiteral("*.bmp")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relative = QDir(folder).relativeFilePath(it.next());
            const QImage loaded(folder + QLatin1Char('/') + relative);
            const Placement placement = placementOf(relative);
            // A picture without an alpha channel covers its backdrop completely, so it is judged
            // like one that brings its own face.
            const Picture picture{relative, placement, loaded.convertToFormat(QImage::Format_ARGB32),
                                  placement.kind == Kind::OwnFace || !loaded.hasAlphaChannel()};
            // Asked before the load check, so a newly drawn picture fails here until placementOf
            // knows it.
            if (placement.kind == Kind::Unknown)
                problems << relative + QStringLiteral(": nobody said where it is shown");
            else if (loaded.isNull())
                problems << relative + QStringLiteral(": does not load");
            else if (placement.kind != Kind::Disabled && placement.kind != Kind::Scenery)
                pictures << picture;
        }
        QVERIFY(pictures.size() > 250);
        // Measured once, outside the theme loop, because the skin behind such a picture makes no
        // difference.
        for (const Picture &picture : std::as_const(pictures))
            if (picture.ownFace) {
                const PixelMeasure::IconReading reading = PixelMeasure::onOwnFace(picture.image);
                if (!reading.readable)
                    problems << picture.where + QStringLiteral(": no mark reads on its %1").arg(reading.weakest);
            }
        // The themes are listed by hand, unlike in everyThemeHasItsColours, so a new theme has to
        // be added here too.
        for (const QString &theme : {QStringLiteral("default"), QStringLiteral("blue"), QStringLiteral("light")}) {
            useSkin(theme);
            for (const Picture &picture : std::as_const(pictures)) {
                if (picture.ownFace)
                    continue;
                // A picture shown in several places has several keys and must read on each of
                // them.
                for (const QString &key : picture.placement.keys) {
                    // A skin colour's name, or a colour as such.
                    QColor backdrop;
                    CStyleManager::parseRGB(CStyleManager::transStyles(key), backdrop);
                    // The colour is declared inside the loop and starts out invalid, so a key that
                    // fails to parse can't inherit the previous key's colour.
                    if (!backdrop.isValid()) {
                        problems << picture.where + QStringLiteral(": skin %1 has no %2").arg(theme, key);
                        continue;
                    }
                    const PixelMeasure::IconReading reading =
                        PixelMeasure::onBackground(picture.image, backdrop.rgb());
                    if (!reading.readable)
                        problems << picture.where
                                + QStringLiteral(": on %1 of %2 (%3) %4% of its outline shows, %5 falls short")
                                      .arg(key, theme, backdrop.name())
                                      .arg(qRound(reading.share * 100))
                                      .arg(reading.weakest);
                }
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void missingPictureIsReportedOnce_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<int>("warnings");
        QTest::newRow("missing") << "/icons/NoSuchPicture.png" << 1;
        QTest::newRow("present") << "/icons/Group.png" << 0;
    }
    void missingPictureIsReportedOnce()
    {
        QFETCH(QString, relative);
        QFETCH(int, warnings);
        useSkin(QStringLiteral("default"));
        // Static because a message handler is a plain function pointer: the lambda can't capture.
        // It outlives a data row, hence the clear.
        static QStringList seen;
        seen.clear();
        // Installed after useSkin, so warnings from loading the skin are not counted.
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &, const QString &text) {
                if (type == QtWarningMsg)
                    seen << text;
            });
        const QString first = CStyleManager::picturePath(relative);
        const QString second = CStyleManager::picturePath(relative);
        // Put back before the checks, as a failing QCOMPARE returns at once and would leave the
        // handler in place.
        qInstallMessageHandler(previous);
        // A missing picture still yields its full path; the warning is the sole difference.
        QCOMPARE(first, CStyleManager::styleDir() + relative);
        QCOMPARE(second, first);
        QCOMPARE(seen.size(), warnings);
        if (warnings)
            QVERIFY(seen.first().contains(first));
    }

    void alarmSoundsExistForEveryLanguage()
    {
        // Takes whole literals made of letters, such as "alarm.wav"; one with a digit or a folder
        // in it is passed over.
        static const QRegularExpression soundName(QStringLiteral("\"([A-Za-z]+\\.wav)\""));
        QSet<QString> sounds;
        for (const QString &file : programSources()) {
            auto it = soundName.globalMatch(QString::fromUtf8(readAll(file)));
            while (it.hasNext())
                sounds.insert(it.next().captured(1));
        }
        // The set counts a sound once however many files name it. Change the number when the
        // program gains or loses a sound.
        QCOMPARE(sounds.size(), 9);

        const QDir root(programDir() + QStringLiteral("/sound"));
        const QStringList languages = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // The shipped settings' language and the one before any settings load.
        const QString shipped =
            QString::fromLatin1(readAll(kSourceDir + QStringLiteral("/resources/program/config.ini")))
                .section(QStringLiteral("language="), 1, 1)
                .section(QLatin1Char('\n'), 0, 0)
                .trimmed();
        // The calls above keep what follows the first "language=" up to the line's end, trimmed of
        // a carriage return: "language=en_us\r\n" gives "en_us". Without that key the result is
        // empty.
        QVERIFY(!shipped.isEmpty());
        for (const QString &language : {shipped, QStringLiteral("en_us"), QStringLiteral("SimpChinese")})
            QVERIFY2(languages.contains(language), qPrintable(language));
        QStringList problems;
        // Goes through every language folder found, not just the three required above, so a new
        // one must bring the full set of sounds.
        for (const QString &language : languages)
            for (const QString &sound : sounds) {
                const QString problem = wavProblem(root.filePath(language + QLatin1Char('/') + sound));
                if (!problem.isEmpty())
                    problems << QStringLiteral("%1/%2: %3").arg(language, sound, problem);
            }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    void helpDocumentExists()
    {
        const QByteArray pdf = readAll(programDir() + QStringLiteral("/Zorvik help document.pdf"));
        QVERIFY(pdf.startsWith("%PDF-"));
        // Looked for anywhere, not at the very end, since bytes may follow the end marker.
        // Together with the size limit it catches a cut-off or stub document.
        QVERIFY(pdf.contains("%%EOF"));
        QVERIFY(pdf.size() > 2000);
    }
};

ZORVIK_TEST(tst_SkinFiles)

} // namespace tst_skinfiles_cpp
#include "tst_skinfiles.moc"
