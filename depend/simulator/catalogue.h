// The simulated devices: what answers at which address, with which account,
// channels, alarms, capabilities and firmware texts.  Read from text files in
// a small "key = value" format with one [device] section per device.
#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace KestrinSim {

struct SimDevice {
    int key = 0; // unique within the catalogue, never reused
    QString name;
    QString address;
    int port = 34567;
    QString user = QStringLiteral("admin");
    QString password;
    int type = 2; // tagKestrin_DeviceType
    int vendor = 0;
    int analog = 0;
    int digital = 0;
    int alarmIn = 0;
    int alarmOut = 0;
    QString mac;
    QString cloudSn;
    QString uuid;
    QString hardware;
    QString version;
    bool lan = true;
    QString mask = QStringLiteral("255.255.255.0");
    QString gateway;
    QString ipv6;
    QString ipv6Gateway;
    QString linkLocal;
    int httpPort = 80;
    QStringList capabilities;
    QList<int> capabilityBytes; // bytes of the capability record set beside the named capabilities
    QStringList channelNames;
    QList<int> offlineChannels; // digital channels whose source is not connected
    int disks = 0;
    quint32 diskSizeMB = 0;
    int mainFps = 25;
    int extraFps = 12;
    QSize mainSize{1920, 1080};
    QSize extraSize{704, 576};
    bool cut = false; // network path cut by a test
    // Firmware build date ("yyyy-mm-dd"), whether the device upgrades from
    // the cloud, and the versions the cloud offers it ("name@yyyy-mm-dd").
    QString buildDate = QStringLiteral("2021-03-05");
    bool cloudUpgrade = false;
    QStringList cloudVersions;
    // The device's own password reset: whether it offers security questions
    // (safetyQuestions, 0 none) and a verification code (safetyVerifyCode),
    // its two questions and their answers, the two codes it shows (side in
    // modules and code text), the code the mobile application gives for the
    // recovery code, and how many wrong tries of each kind it takes.
    int safetyQuestions = 0;
    int safetyVerifyCode = 0;
    QString safetyQuestion1;
    QString safetyQuestion2;
    QString safetyAnswer1;
    QString safetyAnswer2;
    int verifyQRSize = 0;
    QString verifyQRText;
    int appQRSize = 0;
    QString appQRText;
    QString verifyCode;
    int restoreTries = 5;
    // Milliseconds between the alarms the device raises by itself while it
    // is logged in (0: none): a motion alarm on its channels and an alarm on
    // its alarm inputs in turn, each ending half the interval later.
    int demoAlarmMs = 0;
    // Access points a Wi-Fi search of the device finds, each
    // "name, authentication, encryption, level (0-5)".
    QStringList accessPoints;

    int channelCount() const { return analog + digital; }
    bool has(const QString &capability) const { return capabilities.contains(capability, Qt::CaseInsensitive); }
    QString channelName(int channel) const;
    bool channelConnected(int channel) const;
};

struct LibrarySettings {
    int vendorCap = -1; // -1: not given by the file
    int platformCap = -1;
};

class Catalogue
{
public:
    // Parses catalogue text; unknown keys are ignored so files can grow.
    static QList<SimDevice> parse(const QString &text, LibrarySettings *settings = nullptr);

    int load(const QString &path, LibrarySettings *settings); // -1 when unreadable
    int add(QList<SimDevice> devices);
    bool remove(const QString &address, int port);
    void clear() { m_devices.clear(); }

    const QList<SimDevice> &devices() const { return m_devices; }
    SimDevice *byKey(int key);
    SimDevice *byAddress(const QString &address, int port);
    // Cloud serial, MAC address, or "serial_mac" as device keys are written.
    SimDevice *byIdentifier(const QString &identifier);
    SimDevice *byUuid(const QString &uuid);

private:
    QList<SimDevice> m_devices;
    int m_nextKey = 1;
};

} // namespace KestrinSim
