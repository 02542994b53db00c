/*
 * Checks which configuration buttons are shown or hidden for a device, given its 229-byte function
 * record and a few facts such as channel counts. Each table row names the record bytes to set and
 * the button ids expected either way; buttons() turns it into Facts and asks afterBinding or
 * afterAnswer, depending on the row's stage. Separate tests pin the record's layout, which gives
 * several of those byte numbers their meaning, and the set of ids each stage decides about.
 */
#include "testregistry.h"

#include "devconfig/system/capabilityrules.h"
#include "kestrinclient.h"

#include <QTest>
#include <QSet>
#include <array>

using namespace CapabilityRules;

namespace {

enum class Stage { Binding, Answer };

// The rows fill this by position, so the member order matters: swapping two of the int fields
// would still compile and quietly change what the rows mean.
struct Case {
    Stage stage = Stage::Answer;
    bool ipc = false;
    int analog = 0, digital = 0, alarmIn = 0, alarmOut = 0;
    // Channels count from 0; a negative value means the whole device, and buttons() derives
    // channelBound from that.
    int channel = -1;
    bool offline = false;
    // Offsets of the record bytes set to 1, the rest staying 0. They index the array unchecked, so
    // each must be below 229.
    QList<int> bytes;
};

} // namespace

// Lets a Case travel through the test table as a QVariant. The macro specialises a Qt template, so
// it has to stand at global scope.
Q_DECLARE_METATYPE(Case)

class tst_CapabilityRules : public QObject
{
    Q_OBJECT

private slots:
    void recordLayout()
    {
        // The other tests build the record as a plain array of 229 chars, so a change of the
        // struct's size has to stop the build here.
        static_assert(sizeof(tagKestrin_SystemFunction) == 229);
        tagKestrin_SystemFunction record{};
        const auto *base = reinterpret_cast<const char *>(&record);
        // The function arrays hold chars, so subtracting base gives a byte offset directly.
        // Offsets 102, 133, 176 and 40 come back as record bytes in the rows of buttons_data().
        QCOMPARE(int(&record.vCommFunction[CommFunction_RS485] - base), 102);
        QCOMPARE(int(&record.vOtherFunction[OtherFunction_NO_HDD_RECORD] - base), 133);
        QCOMPARE(int(&record.vOtherFunction[OtherFunction_SNAP_SCHEDULE] - base), 176);
        QCOMPARE(int(&record.vOtherFunction[OtherFunction_SUPPORT_TARGETDETECT] - base), 222);
        QCOMPARE(int(&record.vAlarmFunction[AlarmFucntion_FACE_DETECTION] - base), 40);
        QCOMPARE(int(&record.vNetServerFunction[NetServerFunction_TYPES_GA1400] - base), 99);
        QCOMPARE(int(&record.vMobileCarFunction[MobileCarFunction_BootTypeSetting] - base), 113);
    }

    void buttons_data()
    {
        QTest::addColumn<Case>("facts");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<QList<int>>("hidden");

        Case camera{Stage::Answer, true, 1, 0, 1, 1, -1, false, {13, 16}};
        QTest::newRow("camera, whole device")
            << camera << QList<int>{Func_Encode, Func_UserManager, Func_Overlay}
            << QList<int>{Func_CameraParam, Func_DigitalChannel, Func_ChannelMode, Func_PTZ};
        // Only the channel differs from the row above, and that alone moves Func_CameraParam from
        // hidden to shown.
        Case cameraChannel = camera;
        cameraChannel.channel = 0;
        QTest::newRow("camera, channel 0") << cameraChannel << QList<int>{Func_CameraParam, Func_AlarmInput}
                                           << QList<int>{Func_DigitalChannel, Func_ChannelMode};

        Case analogChannel{Stage::Binding, false, 4, 0, 4, 1, 0, false, {227, 103, 16}};
        QTest::newRow("binding: recorder's analog channel")
            << analogChannel << QList<int>{Func_Encode, Func_Record}
            << QList<int>{Func_Network, Func_System, Func_Version, Func_Exception, Func_UserManager, Func_Default,
                          Func_More, Func_AIBox, Func_Uart, Func_Disk, Func_AlarmOutput};
        // Same recorder and channel at the later stage, with byte 102, the RS485 entry, added; PTZ
        // is expected to be shown.
        Case analogAnswer = analogChannel;
        analogAnswer.stage = Stage::Answer;
        analogAnswer.bytes << 102;
        QTest::newRow("answer: recorder's analog channel")
            << analogAnswer << QList<int>{Func_PTZ, Func_Overlay, Func_AlarmInput}
            << QList<int>{Func_UserManager, Func_Default, Func_More, Func_AIBox, Func_Uart, Func_ChannelMode};
        // The bytes and counts of the binding row above, but with channel -1: AIBox, Uart and
        // AlarmOutput, hidden for the channel, are now shown, and Encode goes the other way.
        Case recorder{Stage::Answer, false, 4, 0, 4, 1, -1, false, {227, 103, 16}};
        QTest::newRow("recorder, whole device") << recorder
                                                << QList<int>{Func_AIBox, Func_Uart, Func_AlarmOutput, Func_ChannelMode}
                                                << QList<int>{Func_PTZ, Func_Encode, Func_AlarmInput};

        // Bytes 2 and 176 bring up snapshot buttons in the rows below. Byte 133, NO_HDD_RECORD,
        // has to win over both.
        Case noDisk{Stage::Answer, true, 1, 0, 0, 0, 0, false, {2, 176, 133}};
        QTest::newRow("no recording disk") << noDisk << QList<int>{}
                                           << QList<int>{Func_Disk, Func_Record, Func_Snap, Func_SnapSchedule};
        Case noDiskBinding = noDisk;
        noDiskBinding.stage = Stage::Binding;
        QTest::newRow("binding: no recording disk")
            << noDiskBinding << QList<int>{} << QList<int>{Func_Disk, Func_Record, Func_Snap, Func_SnapSchedule};

        // With bytes 2 and 176 both set, the schedule button replaces the plain snapshot button;
        // the next row drops 176 and expects the reverse.
        Case schedule{Stage::Answer, false, 4, 0, 0, 0, 1, false, {2, 176}};
        QTest::newRow("snapshot schedule, channel") << schedule << QList<int>{Func_SnapSchedule}
                                                    << QList<int>{Func_Snap};
        Case plainSnap = schedule;
        plainSnap.bytes = {2};
        QTest::newRow("snapshots, channel") << plainSnap << QList<int>{Func_Snap} << QList<int>{Func_SnapSchedule};
        Case scheduleWhole{Stage::Binding, false, 4, 0, 0, 0, -1, false, {176}};
        QTest::newRow("binding: snapshot schedule, whole recorder")
            << scheduleWhole << QList<int>{Func_SnapSchedule} << QList<int>{Func_Snap};

        // Channel 7 is the last of 8 digital ones. Byte 102 is set here too, yet PTZ must stay
        // hidden, unlike on the analog channel.
        Case digital{Stage::Answer, false, 0, 8, 0, 0, 7, false, {13, 147, 102, 206, 40}};
        QTest::newRow("connected digital channel")
            << digital << QList<int>{Func_Overlay, Func_VideoDetect, Func_FaceDetect, Func_DigitalChannel,
                                     Func_ChannelStatus}
            << QList<int>{Func_Encode, Func_PTZ, Func_ChannelMode};
        // The record still has its bytes set, so the buttons lost here, such as Overlay and
        // FaceDetect, are lost to the offline flag alone.
        Case offline = digital;
        offline.offline = true;
        QTest::newRow("offline digital channel")
            << offline << QList<int>{Func_DigitalChannel, Func_ChannelStatus}
            << QList<int>{Func_Overlay, Func_FaceDetect, Func_CameraParam, Func_UserManager, Func_Default, Func_More,
                          Func_ChannelMode, Func_SnapSchedule};

        Case human{Stage::Answer, true, 1, 0, 0, 0, -1, false, {34, 13}};
        QTest::newRow("camera with human detection") << human << QList<int>{Func_SmartAlert}
                                                     << QList<int>{Func_VideoDetect, Func_HumanDetect};
        // The opposite of the camera row: a recorder keeps separate video and human detection
        // buttons and gets no SmartAlert.
        Case humanDvr{Stage::Binding, false, 4, 0, 0, 0, -1, false, {35}};
        QTest::newRow("binding: recorder human detection")
            << humanDvr << QList<int>{Func_VideoDetect, Func_HumanDetect} << QList<int>{Func_SmartAlert};

        Case analysis{Stage::Answer, false, 4, 0, 0, 0, 2, false, {29, 195}};
        QTest::newRow("analysis without alarm outputs") << analysis << QList<int>{Func_VideoAnalyse, Func_PlateDetect}
                                                        << QList<int>{};
        // The same facts give opposite results for Func_VideoAnalyse: hidden at binding, shown
        // once the answer is in.
        Case analysisBinding = analysis;
        analysisBinding.stage = Stage::Binding;
        QTest::newRow("binding: analysis without alarm outputs")
            << analysisBinding << QList<int>{Func_PlateDetect} << QList<int>{Func_VideoAnalyse};

        // An empty record does not hide everything: Record and Disk stay because byte 133 is
        // clear, while buttons such as Snap need a byte that is set.
        Case nothing{Stage::Answer, false, 4, 0, 0, 0, -1, false, {}};
        QTest::newRow("record of zeros, whole recorder")
            << nothing << QList<int>{Func_Record, Func_Disk, Func_Overlay, Func_ChannelMode}
            << QList<int>{Func_Uart, Func_AIBox, Func_Snap, Func_VideoDetect, Func_SmartAlert, Func_HumanDetect};
    }
    void buttons()
    {
        QFETCH(Case, facts);
        QFETCH(QList<int>, shown);
        QFETCH(QList<int>, hidden);
        std::array<char, 229> record{};
        for (int byte : facts.bytes)
            record[size_t(byte)] = 1;
        Facts f;
        f.channelBound = facts.channel >= 0;
        f.ipc = facts.ipc;
        f.analog = facts.analog;
        f.digital = facts.digital;
        f.alarmIn = facts.alarmIn;
        f.alarmOut = facts.alarmOut;
        f.channel = facts.channel;
        f.offline = facts.offline;
        // Facts gets a pointer into the local array, which therefore has to stay alive until the
        // rules have run.
        f.record = record.data();
        const std::vector<ButtonState> states = facts.stage == Stage::Binding ? afterBinding(f) : afterAnswer(f);
        // Gives 1 for shown, 0 for hidden and -1 when the stage says nothing about the id. Both
        // loops below fail on -1, so a button expected to be hidden must be hidden explicitly, not
        // just left out.
        const auto stateOf = [&states](int id) {
            for (const ButtonState &s : states)
                if (s.id == id)
                    return s.shown ? 1 : 0;
            return -1;
        };
        for (int id : shown)
            QVERIFY2(stateOf(id) == 1, qPrintable(QStringLiteral("id %1 not shown").arg(id)));
        for (int id : hidden)
            QVERIFY2(stateOf(id) == 0, qPrintable(QStringLiteral("id %1 not hidden").arg(id)));
    }

    void untouchedButtons()
    {
        // The binding leaves the overlay to the answer; the answer leaves the
        // device's own pages to the binding.
        std::array<char, 229> record{};
        Facts f;
        f.record = record.data();
        QSet<int> bindingIds, answerIds;
        for (const ButtonState &s : afterBinding(f))
            bindingIds << s.id;
        for (const ButtonState &s : afterAnswer(f))
            answerIds << s.id;
        QVERIFY(!bindingIds.contains(Func_Overlay));
        for (int id : {Func_Network, Func_System, Func_Version, Func_Exception})
            QVERIFY(!answerIds.contains(id));
        // Sets count distinct ids, so an id listed twice would not show here. Both numbers need
        // updating when a stage starts or stops deciding about a button.
        QCOMPARE(bindingIds.size(), 27);
        QCOMPARE(answerIds.size(), 24);
    }
};

ZORVIK_TEST(tst_CapabilityRules)
#include "tst_capabilityrules.moc"
