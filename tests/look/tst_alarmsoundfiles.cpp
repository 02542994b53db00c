/*
 * Follows a simulated motion alarm to the sound object made for it and checks which file that
 * object was given. The set-up replaces the sound factory with one that makes SilentSound, which
 * counts plays instead of making noise, and takes the sound folder from the language in a copied
 * config.ini. The test then raises the alarm, waits for the sound to appear in CGlobalLogic and
 * opens the named file itself.
 */
#include "simworld.h"
#include "testregistry.h"

#include "core/alarmsound.h"
#include "core/globaldata.h"
#include "core/startup.h"

#include <QDateTime>
#include <QTest>

namespace tst_alarmsoundfiles_cpp {

namespace {
// Plays nothing; keeps the file it was made for.
struct SilentSound : CAlarmSound
{
    explicit SilentSound(const QString &path) : path(path) {}
    void play() override { ++plays; }
    void stop() override {}
    bool isFinished() const override { return true; }
    QString fileName() const override { return path; }
    QString path;
    int plays = 0;
};
} // namespace

// A motion alarm raised by a simulated device sounds the program folder's
// own motion sound, through the sound class.
class tst_AlarmSoundFiles : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp());
        // The shipped settings choose the language, and with it the folder.
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/config.ini"),
                            m_world.path() + QStringLiteral("/config.ini")));
        // The copy of config.ini has to be in place before the settings are pointed at that
        // folder, because the language read next also picks the sound folder.
        CMainIni::resetForTest();
        CMainIni::setProgramDirOverride(m_world.path());
        QCOMPARE(CMainIni::currentLanguage(), QStringLiteral("English"));
        // Has to be set before an alarm is raised: the cast in the test relies on the sound being
        // a SilentSound.
        CAlarmSound::setFactory([](const QString &path) { return std::make_unique<SilentSound>(path); });
        // As start-up sets it, from the real program folder.
        CGlobalData::Instance()->SetSoundPath(
            Startup::soundFolder(QCoreApplication::applicationDirPath(), CMainIni::currentLanguage()));
    }
    void cleanupTestCase()
    {
        m_world.tearDown();
        CMainIni::resetForTest();
        // An empty factory takes the silent one out again.
        CAlarmSound::setFactory({});
    }

    void motionAlarmPlaysTheMotionSound()
    {
        const long id = ZorvikTest::SimWorld::addDevice(0, "10.0.0.10", "secret");
        QVERIFY(id > 0);
        CMainIni::EnableMotionDetect(true);
        CMainIni::EnableSoundMD(true);
        QCOMPARE(KestrinSim_RaiseAlarm(id, 0, AlarmType_Motion, 0, QDateTime::currentSecsSinceEpoch()), 1);
        // The alarm is not handled within the raising call, so the sound is polled for, up to five
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(CGlobalLogic::Instance()->alarmSound(AlarmType_Motion), 5000);
        const auto *sound = static_cast<const SilentSound *>(CGlobalLogic::Instance()->alarmSound(AlarmType_Motion));
        QCOMPARE(sound->plays, 1);
        // Built by hand rather than through Startup::soundFolder, so a wrong folder from there
        // shows up; for English it ends in /sound/English/motion.wav.
        const QString expected = QCoreApplication::applicationDirPath() + QStringLiteral("/sound/")
                                 + CMainIni::currentLanguage() + QStringLiteral("/motion.wav");
        QCOMPARE(sound->fileName(), expected);
        // SilentSound never opens its file, so the test does: a WAV file starts with the four
        // bytes "RIFF".
        QFile file(sound->fileName());
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(sound->fileName()));
        QCOMPARE(file.read(4), QByteArray("RIFF"));
    }
};

ZORVIK_TEST(tst_AlarmSoundFiles)

} // namespace tst_alarmsoundfiles_cpp
#include "tst_alarmsoundfiles.moc"
