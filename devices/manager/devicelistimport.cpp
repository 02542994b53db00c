#include "devicelistimport.h"

#include "cdevicemanagerwidget.h"

#include "core/cgloballogic.h"
#include "core/devicelistbatch.h"
#include "core/localtext.h"
#include "core/shutdownsignals.h"
#include "core/threadjoin.h"
#include "core/xmlfile.h"
#include "devices/cmodelmanager.h"
#include "kestrinclient.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <QTimer>
#include <cstring>
#include <optional>
#include <tinyxml.h>

namespace {

// The bytes of a device list file as the reader takes them: names are local
// 8-bit text.  A file saved as UTF-16 (its byte-order mark says which way)
// is read as text and written out in the local code page first; a file that
// is not whole UTF-16 gives nothing.
QByteArray deviceListBytes(const QByteArray &raw)
{
    const bool little = raw.startsWith("\xFF\xFE");
    if (!little && !raw.startsWith("\xFE\xFF"))
        return raw;
    QStringDecoder decoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           QStringDecoder::Flag::Stateless); // the mark itself is skipped
    const QString text = decoder.decode(raw);
    if (decoder.hasError())
        return QByteArray();
    return LocalText::toLocal8(text);
}

QByteArray attributeText(const TiXmlElement &e, const char *name)
{
    const char *value = e.Attribute(name);
    return QByteArray(value ? value : "");
}

ImportedDevice deviceOf(const TiXmlElement &e)
{
    ImportedDevice d;
    d.grouped = CDeviceManagerWidget::leadingInt(e.Attribute("GroupID")) != 0;
    d.groupName = LocalText::fromLocal8(attributeText(e, "GroupName"));
    d.address = QString::fromLatin1(attributeText(e, "IP"));
    d.name = LocalText::fromLocal8(attributeText(e, "Name"));
    d.port = CDeviceManagerWidget::leadingInt(e.Attribute("Port"));
    d.serial = QString::fromLatin1(attributeText(e, "SN"));
    d.user = QString::fromLatin1(attributeText(e, "UserName"));
    d.password = CDeviceManagerWidget::decipherPassword(attributeText(e, "Password"));
    d.loginType = CDeviceManagerWidget::leadingInt(e.Attribute("LoginType"));
    d.vendor = CDeviceManagerWidget::leadingInt(e.Attribute("Vendor"));
    d.channels = CDeviceManagerWidget::leadingInt(e.Attribute("ChanNum"));
    d.deviceType = CDeviceManagerWidget::leadingInt(e.Attribute("DevcType"));
    if (d.loginType == DeviceLoginType_CloudSN)
        d.serial = QStringLiteral("%1_000000000000").arg(d.serial);
    return d;
}

// The program was asked to end (a signal): an import stops where it is, as
// Cancel stops it, so the shutdown is not kept waiting.
bool programEnding()
{
    return ShutdownSignals::arrived();
}

} // namespace

// ===========================================================================
// Reader
// ===========================================================================
CDeviceListReader::CDeviceListReader(const QString &path, QObject *parent) : QThread(parent), m_path(path)
{
    setObjectName(QStringLiteral("DeviceListReader"));
    ThreadJoin::announceEnd(this);
}

CDeviceListReader::~CDeviceListReader()
{
    requestInterruption();
    ThreadJoin::wait(this);
}

void CDeviceListReader::run()
{
    // Read through Qt: the path is a file name, whatever its characters.
    QByteArray bytes;
    {
        QFile file(m_path);
        if (file.open(QIODevice::ReadOnly))
            bytes = deviceListBytes(file.readAll());
    }
    if (isInterruptionRequested() || programEnding())
        return;
    const bool empty = bytes.isEmpty();
    TiXmlDocument doc;
    XmlFile::parse(doc, std::move(bytes));
    if (empty || doc.Error()) {
        emit sig_refused(Unreadable);
        return;
    }
    TiXmlElement *root = doc.RootElement();
    if (!root || std::strcmp(root->Value(), "DeviceManager") != 0) {
        emit sig_refused(NotDeviceList);
        return;
    }

    // From the first "Device" element on, every element that follows it is
    // read as a device, whatever its name.
    TiXmlElement *first = root->FirstChildElement("Device");
    int count = 0;
    for (const TiXmlElement *e = first; e; e = e->NextSiblingElement())
        ++count;
    emit sig_counted(count);

    QList<ImportedDevice> batch;
    batch.reserve(kBatchDevices);
    for (TiXmlElement *e = first; e;) {
        if (isInterruptionRequested() || programEnding())
            return;
        batch << deviceOf(*e);
        TiXmlElement *next = e->NextSiblingElement();
        // What is read leaves the tree now: the file is not held twice.
        root->RemoveChild(e);
        e = next;
        if (batch.size() >= kBatchDevices) {
            emit sig_devices(batch);
            batch.clear();
            batch.reserve(kBatchDevices);
        }
    }
    if (!batch.isEmpty())
        emit sig_devices(batch);
    emit sig_allRead();
}

// ===========================================================================
// Import
// ===========================================================================
CDeviceListImport::CDeviceListImport(const QString &path, QObject *parent) : QObject(parent), m_path(path) {}

CDeviceListImport::~CDeviceListImport()
{
    stopReading();
    m_pending.clear();
    // Ending the batch writes the list with every device added so far.
    m_listBatch.reset();
}

void CDeviceListImport::start()
{
    if (m_running || m_reader)
        return;
    m_running = true;
    // Each device is added as by hand, but the library writes the list once,
    // at the end (also when the import stops early).
    m_listBatch = std::make_unique<DeviceListBatch>();
    m_reader = std::make_unique<CDeviceListReader>(m_path);
    CDeviceListReader *reader = m_reader.get();
    connect(reader, &CDeviceListReader::sig_counted, this, &CDeviceListImport::onCounted);
    connect(reader, &CDeviceListReader::sig_devices, this, &CDeviceListImport::onDevices);
    connect(reader, &CDeviceListReader::sig_refused, this, &CDeviceListImport::onRefused);
    connect(reader, &CDeviceListReader::sig_allRead, this, &CDeviceListImport::onAllRead);
    reader->start();
}

void CDeviceListImport::cancel()
{
    finish(Cancelled);
}

void CDeviceListImport::stopReading()
{
    if (!m_reader)
        return;
    m_reader->requestInterruption();
    ThreadJoin::wait(m_reader.get());
}

void CDeviceListImport::onCounted(int devices)
{
    if (!m_running)
        return;
    m_total = devices;
    emit progress(m_tried, m_total);
}

void CDeviceListImport::onDevices(const QList<ImportedDevice> &devices)
{
    // Batches the reader sent before it was stopped still arrive.
    if (!m_running)
        return;
    m_pending.insert(m_pending.end(), devices.cbegin(), devices.cend());
    scheduleSlice();
}

void CDeviceListImport::onRefused(CDeviceListReader::Refusal refusal)
{
    finish(refusal == CDeviceListReader::NotDeviceList ? NotDeviceList : Unreadable);
}

void CDeviceListImport::onAllRead()
{
    if (!m_running)
        return;
    m_allRead = true;
    if (m_pending.empty() && !m_sliceQueued)
        finish(Imported);
}

void CDeviceListImport::scheduleSlice()
{
    if (m_sliceQueued || !m_running)
        return;
    m_sliceQueued = true;
    // After the events already waiting: input and painting go first.
    QTimer::singleShot(0, this, &CDeviceListImport::addSlice);
}

void CDeviceListImport::addSlice()
{
    m_sliceQueued = false;
    if (!m_running)
        return;
    std::optional<Outcome> stop;
    {
        // The slice's rows reach the models together when it ends.
        const CModelManager::AddBatch rows;
        QElapsedTimer clock;
        clock.start();
        for (int n = 0; n < kSliceDevices && !m_pending.empty() && clock.elapsed() < kSliceMs; ++n) {
            if (programEnding()) {
                stop = Cancelled;
                break;
            }
            const ImportedDevice device = std::move(m_pending.front());
            m_pending.pop_front();
            ++m_tried;
            if (addOne(device) == CDeviceManagerWidget::kImportAborted) {
                stop = Aborted;
                break;
            }
        }
    }
    if (stop) {
        finish(*stop);
        return;
    }
    emit progress(m_tried, m_total);
    if (!m_pending.empty())
        scheduleSlice();
    else if (m_allRead)
        finish(Imported);
}

long CDeviceListImport::groupOf(const ImportedDevice &device)
{
    if (!device.grouped)
        return 0;
    auto *gateway = CGlobalLogic::Instance();
    Kestrin_DeviceGroupInfo found;
    std::memset(static_cast<void *>(&found), 0, sizeof found);
    if (gateway->getGroupInfo(device.groupName, &found) > 0)
        return found.ID;
    // A group the library refuses to make leaves the device in the default
    // group rather than under an error code.
    const int made = gateway->addGroup(device.groupName);
    return made > 0 ? made : 0;
}

int CDeviceListImport::addOne(const ImportedDevice &device)
{
    const long group = groupOf(device);
    return CGlobalLogic::Instance()->addDevice(group, device.loginType, device.address, device.port, device.serial,
                                               device.user, device.password, device.name, device.vendor,
                                               device.channels, device.deviceType, 1);
}

void CDeviceListImport::finish(Outcome outcome)
{
    if (!m_running)
        return;
    m_running = false;
    stopReading();
    m_pending.clear();
    // The list is written now, once, with every device added.
    m_listBatch.reset();
    emit finished(outcome);
}
