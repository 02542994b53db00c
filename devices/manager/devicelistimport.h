// "Import" of a device list file, at any size.  A reader thread reads the
// file, parses it and turns its elements into the devices they describe, in
// document order, handing them over in batches; the GUI thread adds them
// through the gateway a bounded slice at a time, so the windows stay
// responsive and a stop (Cancel, the end of the program) takes effect at the
// next device.  While an import runs the library writes the device list
// once, when it ends, however it ends: what was added by then is kept.
#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QThread>
#include <deque>
#include <memory>

class DeviceListBatch;

// One device of the file, read and deciphered, as the gateway takes it.
struct ImportedDevice
{
    bool grouped = false; // GroupID not 0: the device goes into the group named
    QString groupName;
    int loginType = 0;
    QString address;
    int port = 0;
    QString serial; // a cloud serial completed to the device key
    QString user;
    QString password; // empty when the file's text cannot be deciphered
    QString name;
    int vendor = 0;
    int channels = 0;
    int deviceType = 0;
};
Q_DECLARE_METATYPE(ImportedDevice)

// Reads one file.  Signals reach the object that started it through its
// thread's event loop, in the order they were sent.
class CDeviceListReader : public QThread
{
    Q_OBJECT
public:
    static constexpr int kBatchDevices = 256;

    enum Refusal {
        Unreadable,    // cannot be read, or is no XML
        NotDeviceList, // XML of another kind
    };
    Q_ENUM(Refusal)

    explicit CDeviceListReader(const QString &path, QObject *parent = nullptr);
    // Stops the reading at its next element and waits for it.
    ~CDeviceListReader() override;

signals:
    // The file was parsed: it describes this many devices.
    void sig_counted(int devices);
    void sig_devices(QList<ImportedDevice> devices);
    void sig_refused(CDeviceListReader::Refusal refusal);
    // Every device of the file was handed over.
    void sig_allRead();

protected:
    void run() override;

private:
    const QString m_path;
};

// One import, from the file to the devices in the list.
class CDeviceListImport : public QObject
{
    Q_OBJECT
public:
    // The GUI thread adds devices for at most this long before it lets other
    // events run, and at most this many at a time.
    static constexpr int kSliceMs = 25;
    static constexpr int kSliceDevices = 2000;

    enum Outcome {
        Imported,      // every device of the file was tried
        Aborted,       // the library answered -100 for a device
        Unreadable,    // the file cannot be read or is no XML
        NotDeviceList, // XML of another kind
        Cancelled,     // stopped by cancel() (or the end of the program)
    };
    Q_ENUM(Outcome)

    explicit CDeviceListImport(const QString &path, QObject *parent = nullptr);
    // An import still running stops here: the devices added stay and the
    // list is written.
    ~CDeviceListImport() override;

    void start();
    // Stops at once: devices not yet added are not, the list is written with
    // those that were, and finished(Cancelled) follows.
    void cancel();
    bool isRunning() const { return m_running; }
    int devicesTried() const { return m_tried; }

signals:
    // `total` is 0 until the file is parsed.
    void progress(int tried, int total);
    void finished(CDeviceListImport::Outcome outcome);

private:
    void onCounted(int devices);
    void onDevices(const QList<ImportedDevice> &devices);
    void onRefused(CDeviceListReader::Refusal refusal);
    void onAllRead();
    void scheduleSlice();
    void addSlice();
    // The gateway's result for one device.
    int addOne(const ImportedDevice &device);
    long groupOf(const ImportedDevice &device);
    void finish(Outcome outcome);
    void stopReading();

    const QString m_path;
    std::unique_ptr<CDeviceListReader> m_reader;
    std::unique_ptr<DeviceListBatch> m_listBatch;
    std::deque<ImportedDevice> m_pending;
    bool m_running = false;
    bool m_allRead = false;
    bool m_sliceQueued = false;
    int m_total = 0;
    int m_tried = 0;
};
