// Timed snapshots: while the operator has them switched on, every window
// that plays live video is captured at a fixed interval into the library's
// capture folder, one sub-folder per device and channel.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

struct REAL_PLAY_INFO;

class CAutoCapture : public QObject
{
    Q_OBJECT
public:
    // What a tick needs from the rest of the program.  The default reaches
    // the global data and the gateway; tests give their own.
    class Source
    {
    public:
        virtual ~Source() = default;
        virtual QList<REAL_PLAY_INFO> playingWindows() = 0;
        virtual QString deviceName(long deviceId) = 0; // empty when unknown
        virtual QString capturePath() = 0;
        virtual void captureByWnd(int window, int format, const QString &path) = 0;
    };

    static CAutoCapture *Instance();
    static void UnInstance();

    // msPerSecond stretches the interval; only tests shorten it.
    explicit CAutoCapture(std::unique_ptr<Source> source, int msPerSecond = 1000, QObject *parent = nullptr);
    ~CAutoCapture() override;

    int timerId() const { return m_nTimerID; }

    // "<capture folder>/<device>_<channel + 1>/<yyyyMMddhhmmsszzz>.bmp" for
    // now; "..._2.bmp" and on where a picture of that name is there already.
    QString GetFileFullName(const QString &deviceName, int channel) const;
    // A device name as a single folder-name part: path separators would put
    // the picture outside the capture folder.
    static QString folderSafeName(const QString &deviceName);

public slots:
    void onAutoCapture(bool enable, int seconds);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void captureAll();

    std::unique_ptr<Source> m_source;
    int m_msPerSecond;
    int m_nTimerID = -1;

    static CAutoCapture *s_instance;
};
