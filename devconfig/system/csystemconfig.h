// General settings of a device (configuration type 39): time zone, the
// device's date and time with daylight saving time, date and time formats,
// the language of the device's menus, what it does when its disk is full,
// its video standard and its standby time.  The shown time runs on by
// itself from the last reply or the user's entry, by the real time elapsed
// since (a busy program skips ticks, never seconds), and a save sends the
// device that running time.
#pragma once

#include "cconfigpagebase.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMutex>
#include <functional>
#include <memory>

class QTimer;
struct tagKestrin_GeneralConfig;

namespace Ui {
class CSystemConfig;
}

class CSystemConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CSystemConfig(QWidget *parent = nullptr);
    ~CSystemConfig() override;

    void limitUi();

    // The steady clock, in milliseconds, that the shown time runs on; the
    // program's own unless replaced.
    using SteadyClock = std::function<qint64()>;
    void setSteadyClock(SteadyClock clock);

public slots:
    void onSaveConfig() override;
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    // Opens the daylight-saving dialog on the record's two points.
    void onBtnDstSetting();
    void onEnableDst(int state);
    // The clock tick.
    void onUpdateDateTime();

private:
    void fillLanguages();
    void fillVideoStandards();
    qint64 steadyMs() const;
    // The date and time the fields show.
    QDateTime shownTime() const;
    // Starts the running time at what the fields show: after a reply and
    // after each entry of the user's.
    void restartClock();
    // The start plus the real time elapsed since.
    QDateTime runningTime() const;
    void showTime(const QDateTime &time);

    std::unique_ptr<Ui::CSystemConfig> ui;
    tagKestrin_GeneralConfig *_config = nullptr;
    QTimer *m_timer = nullptr;
    QMutex m_timeMutex;
    QElapsedTimer m_steady;
    SteadyClock m_steadyClock;
    QDateTime m_clockStart; // what the fields showed at the start
    qint64 m_clockStartMs = 0;
};
