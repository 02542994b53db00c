// The logged-in user's devices and device groups, kept in that user's data
// folder.  Only what the operator entered (and what a device reported about
// itself) is stored; connection state lives in Connections.
#pragma once

#include "jsonstore.h"
#include "kestrinclient.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <array>

class QIODevice;

namespace KestrinSim {

class DeviceStore
{
public:
    static constexpr int kDefaultGroupId = 0;
    // A change is written at once, or (Later) by the caller's save() at the
    // end of its batch: a batch writes the file once, not once a row.
    // Written means handed to the store writer (storewriter.h), which writes
    // the file off the caller's thread; the lists here are the store's state
    // from the moment they change.
    enum class Save { Now, Later };

    // True when the file was damaged (it is then kept aside).
    bool open(const QString &file);
    // Where the damaged file was kept; empty when it was sound or could not
    // be moved (it is then left as it is and never written).
    QString keptAs() const { return m_file.asidePath(); }
    // Of the damaged file last opened: the device records that could not be
    // kept (they stay in the copy kept aside).
    int setAsideDevices() const { return m_setAsideDevices; }
    // Takes the contents of an exported store, never to be saved.
    void openExport(const QJsonObject &root);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    // The passwords are sealed again at the next write (another key).
    void forgetSealedPasswords();
    // Seals the password of device `id` as its record holds it now: called
    // by whoever changes a password in place (through device()), so that the
    // write of the list finds it sealed.  addDevice seals by itself.
    void sealPassword(int id);
    // Devices whose stored password did not open with this key (it reads as
    // empty until it is entered again).
    QList<int> unopenedPasswords() const { return m_unopened.keys(); }
    // Writes the store; inside a batch it is only noted, and written once
    // when the outermost batch ends (or the store is closed).  Closing waits
    // until the file is on disk.
    bool save() const;
    // A batch of changes the caller makes row by row (the program's import
    // of a device list): the file is written once, at its end.  Batches nest.
    void beginBatch() { ++m_batchDepth; }
    void endBatch();
    // The whole store as saved, device passwords sealed; export files use
    // the same form.
    QJsonObject toJson() const;

    // Groups
    const QList<Kestrin_DeviceGroupInfo> &groups() const { return m_groups; }
    Kestrin_DeviceGroupInfo *group(int id);
    // Names are compared as their fields keep them (see addGroup).
    Kestrin_DeviceGroupInfo *groupByName(const QByteArray &name);
    // A name longer than the field is cut at a character before it is
    // compared with the others, so the cut name is never a second group.
    int addGroup(const QByteArray &name, Save when = Save::Now);
    int renameGroup(int id, const QByteArray &name);
    int removeGroup(int id);

    // Devices.  A lookup by id, name, address or cloud serial costs the same
    // however many devices there are: an import checks every device it adds
    // against all before it.  Whoever changes a record's name, address, port
    // or cloud serial in place (through device() or devices()) calls
    // reindex() for it; nothing else in a record is looked up by.
    QList<Kestrin_DeviceInfo> &devices() { return m_devices; }
    Kestrin_DeviceInfo *device(int id);
    // The name as the field keeps it is compared.
    Kestrin_DeviceInfo *deviceByName(const QByteArray &name, int exceptId = 0);
    Kestrin_DeviceInfo *deviceByAddress(const QByteArray &address, int port, int exceptId = 0);
    Kestrin_DeviceInfo *deviceByCloudSn(const QByteArray &serial);
    void reindex(int id);
    // Takes the record as it is and gives it a new id; returns the id.
    int addDevice(Kestrin_DeviceInfo record, Save when = Save::Now);
    bool removeDevice(int id);

    // First/next walk over all devices.
    Kestrin_DeviceInfo *firstDevice();
    Kestrin_DeviceInfo *nextDevice();

private:
    // A device's password and its sealed form, as written.
    struct Sealed {
        QByteArray password;
        QJsonValue value;
    };
    // What the file holds, as copies the writer owns; the file's text is
    // made from them on the writer's thread.
    // The writer's thread never seals: the crypto library keeps state for
    // every thread that draws random bytes, past the thread's end.
    struct Contents {
        // A device as the file keeps it: its stored numbers, and its texts
        // one after the other in `texts` from `text`, each as long as it is
        // in its field (up to the first zero).  A fifth of the record's
        // size or less for the usual device, so taking the list costs little.
        struct Device {
            enum Text { Name, Address, User, Mac, CloudSn, Hardware, TextCount };
            qsizetype text;
            std::array<quint8, TextCount> length;
            bool hasPassword;
            int32_t id, group, cloudType, port, analog, digital, alarmIn, alarmOut, loginType, deviceType, vendor,
                linkMode, accountType;
        };
        static Contents of(const QList<Kestrin_DeviceGroupInfo> &groups, const QList<Kestrin_DeviceInfo> &devices);
        // A text of `d`: a pointer into `texts` and its length.
        QByteArrayView text(const Device &d, Device::Text which) const;

        QList<Kestrin_DeviceGroupInfo> groups;
        QList<Device> devices;
        QByteArray texts;
        // By device id; a device whose password is empty keeps its unopened
        // value, one with a password its sealed one (none without a key).
        QHash<int, Sealed> sealed;
        QHash<int, QJsonValue> unopened;
        int nextDeviceId;
        int nextGroupId;
        // The password member of a device, when it has one.
        const QJsonValue *password(const Device &d) const;
        QJsonObject toJson() const;
        // Writes the file's bytes (those of toJson() as an indented
        // document) into `file`, a part at a time: the text of a large list
        // is never held whole.
        bool write(QIODevice &file) const;
    };
    // What the writer writes, taken now.
    Contents contents() const;
    void read(const QJsonObject &root);
    // Seals what is not sealed as the records hold it now: every password
    // after the key changed, and one changed in place without sealPassword.
    // A password is sealed when its device is added or edited, or kept as
    // read when it opened with the key in use; each is kept while it is the
    // same.
    void sealPasswords() const;
    void seal(const Kestrin_DeviceInfo &d) const;
    // The ids file goes with the store's own write: inside a batch, at its end.
    JsonStore::StoreFile::IdWrite idWrite(Save when) const
    {
        return when == Save::Later || m_batchDepth > 0 ? JsonStore::StoreFile::IdWrite::WithStore
                                                       : JsonStore::StoreFile::IdWrite::Now;
    }

    // Groups by id and by name (the first of a name in list order): made
    // when first asked for after a group was renamed or removed, kept up to
    // date as groups are added.
    void indexGroups();
    void appendGroup(const Kestrin_DeviceGroupInfo &g);
    QHash<int, qsizetype> m_groupAt;
    QHash<QByteArray, qsizetype> m_groupNamed;
    bool m_groupsIndexed = false;

    // The keys a device is indexed under, as its record held them then.
    struct Keys {
        QByteArray name;
        QByteArray address;
        QByteArray cloudSn;
    };
    static Keys keysOf(const Kestrin_DeviceInfo &d);
    void indexDevice(const Kestrin_DeviceInfo &d);
    void unindexDevice(int id);
    void rebuildIndex();
    // Of the records under one key, the first in list order that `matches`.
    template <typename Match>
    Kestrin_DeviceInfo *firstOf(const QMultiHash<QByteArray, int> &index, const QByteArray &key, Match matches);

    JsonStore::StoreFile m_file;
    int m_setAsideDevices = 0;
    // Sealed device passwords this installation's key cannot open, by device
    // id: written back unchanged while the device keeps an empty password.
    QHash<int, QJsonValue> m_unopened;
    // Each device's password and its sealed form, by device id.
    mutable QHash<int, Sealed> m_sealed;
    QList<Kestrin_DeviceGroupInfo> m_groups;
    QList<Kestrin_DeviceInfo> m_devices;
    // Records are appended with ever higher ids, so the list is in id order
    // unless a file said otherwise; in order, an id is found by halving.
    bool m_inIdOrder = true;
    QHash<int, Keys> m_keys;
    QMultiHash<QByteArray, int> m_byName;
    QMultiHash<QByteArray, int> m_byAddress;
    QMultiHash<QByteArray, int> m_byCloudSn;
    int m_nextDeviceId = 1;
    int m_nextGroupId = 1;
    int m_cursor = -1;
    int m_batchDepth = 0;
    mutable bool m_batchUnsaved = false;
};

} // namespace KestrinSim
