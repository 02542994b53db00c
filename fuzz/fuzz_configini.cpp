// config.ini, the program's settings, and the same text as a user's
// settings file.  Every key the file holds reads back the same after one key
// is written (a write changes only its own line), and the written key reads
// back unless an earlier line of the file leaves a quote open (the INI
// reader then takes the rest of the file as that value).  Outcomes for the
// zoom step: "read" (taken from the file), "zero" (not a number: 0, as the
// settings have always read such values), "defaults" (missing: the default).
#include "fuzztarget.h"

#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"

#include <QDir>
#include <QSettings>

namespace {
QMap<QString, QVariant> everyValue(const QString &path)
{
    QSettings s(path, QSettings::IniFormat);
    QMap<QString, QVariant> values;
    for (const QString &k : s.allKeys())
        values.insert(k, s.value(k));
    return values;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString dir = Fuzz::freshDir();
    const QString path = dir + QLatin1String("/config.ini");
    Fuzz::writeFile(path, data, size);

    // The program's store over this file.
    CMainIni::resetForTest();
    CMainIni::setProgramDirOverride(dir);
    CMainIni::initData();
    (void)CMainIni::currentThemeName();
    (void)CMainIni::currentGUIFont();
    (void)CMainIni::GetGuiScale();
    (void)CMainIni::lastSize();
    (void)CMainIni::currentLocal();
    sUserinfo user;
    CMainIni::currentUser(user);
    QDir().mkpath(CMainIni::userDir());
    Fuzz::writeFile(CMainIni::userIniPath(), data, size);
    (void)CMainIni::GetFluencyLevel();
    (void)CMainIni::GetRecordFormat();
    (void)CMainIni::GetAlarmInfoNum();
    (void)CMainIni::GetSoundFileMD();
    (void)CMainIni::GetPreRecordTime();
    CMainIni::saveData();
    CMainIni::resetForTest();
    CMainIni::setProgramDirOverride(QString());

    // One key written: every other key keeps its value.
    const QString probe = dir + QLatin1String("/probe.ini");
    Fuzz::writeFile(probe, data, size);
    const QMap<QString, QVariant> before = everyValue(probe);
    const bool clean = QSettings(probe, QSettings::IniFormat).status() == QSettings::NoError
        && !QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).contains('"');
    const char *outcome = "defaults";
    {
        CIniFile ini(probe);
        if (ini.contains(QStringLiteral("GUI/ZoomMultiple"))) {
            bool number = false;
            ini.stringValue(QStringLiteral("GUI/ZoomMultiple")).trimmed().toInt(&number);
            const int zoom = ini.intValue(QStringLiteral("GUI/ZoomMultiple"), -7);
            FUZZ_CHECK(number || zoom == 0);
            outcome = number ? "read" : "zero";
        }
        (void)ini.rawBytes(QStringLiteral("GUI/Font"));
        ini.setValue(QStringLiteral("FuzzProbe/Written"), 12345);
        ini.sync();
    }
    const QMap<QString, QVariant> after = everyValue(probe);
    if (clean) {
        CIniFile again(probe);
        FUZZ_CHECK(again.intValue(QStringLiteral("FuzzProbe/Written"), 0) == 12345);
    }
    for (auto it = before.cbegin(); clean && it != before.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("fuzzprobe"), Qt::CaseInsensitive))
            continue;
        if (after.value(it.key()) != it.value()) {
            qWarning("key %s changed", qPrintable(it.key()));
            FUZZ_CHECK(after.value(it.key()) == it.value());
        }
    }
    Fuzz::setOutcome(outcome);
    return 0;
}
