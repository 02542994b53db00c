// What the decoder tests share: the simulated library with the test
// decoder and cameras logged in, drags as the device trees make them, and
// the notices shown.
#pragma once

#include "simworld.h"

#include "core/cgloballogic.h"
#include "core/testseam.h"
#include "devices/devicemodelroles.h"
#include "kestrinsim.h"
#include "shell/fancymessagebox.h"

#include <QMimeData>
#include <QStandardItemModel>
#include <QTest>
#include <memory>

namespace ZorvikTest {

// The test catalogue's decoder: one analog and five digital channels.
constexpr const char *kTestDecoder = "10.0.0.80";
constexpr int kTestDecoderAnalog = 1;

// Logs a device described in catalogue text in (added to the catalogue
// first); its id, or 0.
inline long addCatalogueDevice(const char *address, const QByteArray &description)
{
    const QByteArray text = "[device]\naddress = " + QByteArray(address) + "\nlan = false\n" + description;
    if (KestrinSim_AddDevices(text.constData()) <= 0)
        return 0;
    const long id = SimWorld::addDevice(0, address);
    // Logged in before a test reads its records, as a decoder is once the
    // device tree shows it.
    const auto loggedIn = [id] {
        Kestrin_DeviceInfo info;
        return CGlobalLogic::Instance()->getDeviceInfo(id, &info) > 0 && info.loginHandle > 0;
    };
    return id > 0 && QTest::qWaitFor(loggedIn, 10000) ? id : 0;
}

inline long addDecoder(const char *address, int analog, int digital)
{
    return addCatalogueDevice(address, QByteArray("name = Decoder\ntype = HVR\ncapabilities = decoder\nanalog = ")
                                           + QByteArray::number(analog) + "\ndigital = " + QByteArray::number(digital)
                                           + "\n");
}

// One dragged row of a device tree, by its roles.
struct DraggedRow
{
    QMap<int, QVariant> roles;
};

inline DraggedRow cameraDevice(long id)
{
    return {{{DeviceTypeRole, int(DeviceType_IPC)}, {NIDRole, qlonglong(id)}, {NodeTypeRole, 1}}};
}

inline DraggedRow cameraChannel(long id, int channel)
{
    return {{{NodeTypeRole, 2}, {NIDRole, channel}, {CommandRole, qlonglong(id)}}};
}

inline std::unique_ptr<QMimeData> treeDrag(const QList<DraggedRow> &rows)
{
    QStandardItemModel model;
    QModelIndexList indexes;
    for (const DraggedRow &r : rows) {
        auto *item = new QStandardItem(QStringLiteral("row"));
        for (auto it = r.roles.begin(); it != r.roles.end(); ++it)
            item->setData(it.value(), it.key());
        model.appendRow(item);
        indexes << item->index();
    }
    return std::unique_ptr<QMimeData>(model.mimeData(indexes));
}

inline QString notice()
{
    return FancyMessageBox::Instance()->text();
}

inline QString lastNotice()
{
    const QStringList all = TestSeam::recordedNotices();
    return all.isEmpty() ? QString() : all.last();
}

inline std::unique_ptr<tagKestrin_DigitalChannelConfig> heldChannels(long decoder)
{
    auto record = std::make_unique<tagKestrin_DigitalChannelConfig>();
    if (KestrinSim_ReadConfigRecord(decoder, -1, DeviceConfig_DigitalChannel, reinterpret_cast<char *>(record.get()),
                                    int(sizeof(tagKestrin_DigitalChannelConfig)))
        <= 0)
        return nullptr;
    return record;
}

inline bool seedChannels(long decoder, const tagKestrin_DigitalChannelConfig &record)
{
    return KestrinSim_SeedConfigRecord(decoder, -1, DeviceConfig_DigitalChannel,
                                       reinterpret_cast<const char *>(&record),
                                       int(sizeof(tagKestrin_DigitalChannelConfig)))
        > 0;
}

} // namespace ZorvikTest
