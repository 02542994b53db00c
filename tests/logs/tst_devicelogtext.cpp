/*
 * Runs deviceLogText over a table of cases, each with two numbers, a content string and the three
 * texts expected back. texts_data fills the table, and Qt Test calls texts once per row, where the
 * columns are fetched by name. Mapped codes stand beside unmapped and negative ones, so the
 * fallback is pinned as well as the wording: an event without a name gives an empty event text and
 * the content unchanged as the remark.
 */
#include "testregistry.h"

#include "logs/devicelogtext.h"

#include <QTest>

namespace tst_devicelogtext_cpp {

// The Type and Remark texts of device log entries.
class tst_DeviceLogText : public QObject
{
    Q_OBJECT

private slots:
    void texts_data()
    {
        // Each row below streams its values in the order and with the types of these columns.
        QTest::addColumn<int>("subType");
        QTest::addColumn<int>("descrType");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("remark");
        QTest::newRow("time changed") << 1 << 1 << "TimeChanged" << "SystemManager" << "Time Changed"
                                      << "[Time Changed]Check Time";
        QTest::newRow("ntp server error") << 1 << 4 << "ServerError" << "SystemManager" << "NTP"
                                          << "[NTP]Server Error";
        // The wording of a content key depends on the event: TimeChanged reads "Check Time" under
        // event 1 but stays as it is under event 4.
        QTest::newRow("ntp other content") << 1 << 4 << "TimeChanged" << "SystemManager" << "NTP"
                                           << "[NTP]TimeChanged";
        // Here the remark is the event name alone, without brackets, and the content "x" is
        // dropped.
        QTest::newRow("recover time: event alone") << 1 << 3 << "x" << "SystemManager" << "Recover Time"
                                                   << "Recover Time";
        QTest::newRow("reboot: event alone") << 1 << 6 << "x" << "SystemManager" << "Reboot" << "Reboot";
        QTest::newRow("system, unmapped event") << 1 << 12 << "x" << "SystemManager" << "" << "x";
        QTest::newRow("system, negative event") << 1 << -1 << "x" << "SystemManager" << "" << "x";
        QTest::newRow("saved masking") << 2 << 0 << "BlindDetect" << "ConfigOperation" << "Save Config"
                                       << "[Save Config]Camera Masking";
        QTest::newRow("key in other case is no key") << 2 << 0 << "blinddetect" << "ConfigOperation"
                                                     << "Save Config" << "[Save Config]blinddetect";
        QTest::newRow("key named as itself") << 2 << 0 << "NetCommon" << "ConfigOperation" << "Save Config"
                                             << "[Save Config]NetCommon";
        QTest::newRow("config, other event") << 2 << 1 << "x" << "ConfigOperation" << "" << "x";
        QTest::newRow("disk over") << 3 << 2 << "x" << "StorageManager" << "Disk Over" << "Disk Over";
        QTest::newRow("disk error") << 3 << 4 << "d1" << "StorageManager" << "Disk Error" << "[Disk Error]d1";
        // The alarm rows fit descrType = 15 * state + event: 17 is state 1 (Event Stop) with event
        // 2, 44 is state 2 (Event Latch) with event 14, and 75 is state 5 with event 0. States 3
        // and 5 have no name, which leaves the brackets empty.
        QTest::newRow("alarm stop, manual") << 4 << 17 << "2" << "AlarmEvent" << "Alarm Manual"
                                            << "[Event Stop]Alarm Manual2 Channel";
        QTest::newRow("alarm state 3, split") << 4 << 51 << "x" << "AlarmEvent" << "Video Split"
                                              << "[]Video Splitx";
        QTest::newRow("alarm state 5, local") << 4 << 75 << "3" << "AlarmEvent" << "Local Alarm"
                                              << "[]Local Alarm3 Channel";
        QTest::newRow("alarm latch, face") << 4 << 44 << "1" << "AlarmEvent" << "Face Detection"
                                           << "[Event Latch]Face Detection1 Channel";
        QTest::newRow("alarm, negative") << 4 << -1 << "x" << "AlarmEvent" << "" << "x";
        // Dividing -15 by 15 leaves remainder 0, the same as Local Alarm, so a check of the
        // remainder alone would give this row an event name.
        QTest::newRow("alarm, negative whole state") << 4 << -15 << "x" << "AlarmEvent" << "" << "x";
        QTest::newRow("manual record") << 5 << 0 << "anything" << "RecordOperation" << "Manual Record"
                                       << "[Record]Manual Record";
        QTest::newRow("record, unmapped") << 5 << 4 << "x" << "RecordOperation" << "" << "x";
        QTest::newRow("logout") << 6 << 1 << "x" << "UserManager" << "Logout" << "Logout";
        QTest::newRow("add user") << 6 << 3 << "bob" << "UserManager" << "Add User" << "[Add User]bob";
        QTest::newRow("file search") << 7 << 1 << "f" << "FileAccess" << "File Search" << "[File Search]f";
        QTest::newRow("file, unmapped") << 7 << 3 << "f" << "FileAccess" << "" << "f";
        // Outside categories 1 to 7 the type is empty too, even with event 3, which has a name in
        // category 1.
        QTest::newRow("category 0") << 0 << 3 << "x" << "" << "" << "x";
        QTest::newRow("category 8") << 8 << 0 << "x" << "" << "" << "x";
        QTest::newRow("negative category") << -1 << 0 << "x" << "" << "" << "x";
    }
    void texts()
    {
        QFETCH(int, subType);
        QFETCH(int, descrType);
        QFETCH(QString, content);
        const DeviceLogTexts t = deviceLogText(subType, descrType, content);
        QTEST(t.type, "type");
        QTEST(t.event, "event");
        QTEST(t.remark, "remark");
    }

};

ZORVIK_TEST(tst_DeviceLogText)

} // namespace tst_devicelogtext_cpp
#include "tst_devicelogtext.moc"
