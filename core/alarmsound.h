// One alarm sound file that can be played and asked whether it has finished.
// The program plays through Qt Multimedia; tests put a silent stand-in in its
// place that records what was asked of it.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class CAlarmSound
{
public:
    virtual ~CAlarmSound() = default;
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual bool isFinished() const = 0;
    virtual QString fileName() const = 0;

    using Factory = std::function<std::unique_ptr<CAlarmSound>(const QString &path)>;
    static std::unique_ptr<CAlarmSound> create(const QString &path);
    // An empty factory restores the real sound.
    static void setFactory(Factory factory);
};
