// The alarm pages on the simulated library: a private program folder with
// "admin" logged in, notices recorded, sounds that only note what was asked
// of them, and an empty alarm list.
#pragma once

#include "simworld.h"

#include "core/alarmsound.h"
#include "core/globaldata.h"
#include "core/testseam.h"
#include "devices/cmodelmanager.h"

#include <QSettings>
#include <QStandardItemModel>

namespace AlarmsTest {

// What the page asked of its sounds, in order: "play <file>" / "stop <file>".
class NotingSound : public CAlarmSound
{
public:
    NotingSound(const QString &path, QStringList *log) : m_path(path), m_log(log) {}
    void play() override { m_log->append(QStringLiteral("play ") + m_path); }
    void stop() override { m_log->append(QStringLiteral("stop ") + m_path); }
    bool isFinished() const override { return true; }
    QString fileName() const override { return m_path; }

private:
    QString m_path;
    QStringList *m_log;
};

inline QStandardItemModel *alarmModel()
{
    return CModelManager::Instance()->getModel(ModelType_AlarmInfo);
}

inline Kestrin_LogInfo alarm(int type, int state = 0, int device = 0, int channel = 0)
{
    Kestrin_LogInfo info{};
    info.subType = type;
    info.DescrType = state;
    info.lDevID = device;
    info.nChannel = channel;
    info.time = {2026, 3, 4, 0, 5, 6, 7, 0};
    return info;
}

class Fixture
{
public:
    bool setUp(int options = ZorvikTest::SimWorld::NoCatalogue)
    {
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        CMainIni::resetForTest();
        if (!m_world.setUp(options))
            return false;
        TestSeam::recordNotices(true);
        sounds.clear();
        CAlarmSound::setFactory(
            [this](const QString &path) { return std::make_unique<NotingSound>(path, &sounds); });
        CGlobalData::Instance()->SetSoundPath(QStringLiteral("/sound/English/"));
        CModelManager::Instance()->onClearList();
        return true;
    }
    void tearDown()
    {
        // The models listen to this gateway; the next world brings a new one.
        CModelManager::Uninstance();
        CAlarmSound::setFactory({});
        TestSeam::clearQueues();
        m_world.tearDown();
        CMainIni::resetForTest();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }

    QString programIni() const { return m_world.path() + QStringLiteral("/config.ini"); }
    // Every key of the program settings file with its value as text.
    QMap<QString, QString> programKeys() const
    {
        QSettings s(programIni(), QSettings::IniFormat);
        QMap<QString, QString> all;
        for (const QString &k : s.allKeys())
            all.insert(k, s.value(k).toString());
        return all;
    }
    ZorvikTest::SimWorld &world() { return m_world; }

    QStringList sounds;

private:
    ZorvikTest::SimWorld m_world;
};

} // namespace AlarmsTest
