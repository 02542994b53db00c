/*
 * Plays an alarm sound file through QSoundEffect unless a factory has been set, in which case
 * create hands the path to that factory. A change of factory affects only sounds created
 * afterwards.
 */
#include "alarmsound.h"

#include <QSoundEffect>
#include <QUrl>

namespace {
class QtAlarmSound : public CAlarmSound
{
public:
    explicit QtAlarmSound(const QString &path) : m_path(path)
    {
        m_effect.setSource(QUrl::fromLocalFile(path));
    }
    void play() override { m_effect.play(); }
    void stop() override { m_effect.stop(); }
    // Also true before the first play.
    bool isFinished() const override { return !m_effect.isPlaying(); }
    QString fileName() const override { return m_path; }

private:
    QString m_path;
    QSoundEffect m_effect;
};

CAlarmSound::Factory &factory()
{
    // Built on first use, so it is ready even for a call made during static initialisation.
    static CAlarmSound::Factory f;
    return f;
}
} // namespace

std::unique_ptr<CAlarmSound> CAlarmSound::create(const QString &path)
{
    if (factory())
        return factory()(path);
    return std::make_unique<QtAlarmSound>(path);
}

void CAlarmSound::setFactory(Factory f)
{
    factory() = std::move(f);
}
