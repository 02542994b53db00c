/*
 * Tests the dialog that records a short voice clip, plays it back and sends it to a device, with
 * microphone, talk port and device simulated. Sound arrives in CollectionDataCallback(), which
 * encodes 16-bit samples to one A-law byte each and appends them to a file of at most 40960 bytes.
 * Test plays that file in frames of 160 bytes, and Send uploads it. The dialogs share one file
 * path, so a clip outlives the dialog that made it. Outcomes are read from the recorded notices
 * and from what the simulator received.
 */
#include "pageharness.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/alarm/csetsoundplaytype.h"
#include "ui_csetsoundplaytype.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <memory>

namespace tst_csetsoundplaytype_cpp {

using namespace ZorvikTest;

namespace {

// A-law voice has 8000 bytes a second, so the full 40960 bytes last 5.12 s; divided by 40 that is
// 128 ms.
constexpr int kMicrophonePace = 40; // 5.12 s of voice in about 130 ms

// For tests that record up to the limit. Those that close a dialog while it records keep the real
// pace, or the clip could be finished before they get to close it.
void fastMicrophone()
{
    KestrinSimPace pace{};
    pace.audioFactor = kMicrophonePace;
    KestrinSim_SetPace(&pace);
}

// The order matters: form() compares the buttons by index with its list of texts.
QList<QPushButton *> buttons(const CSetSoundPlayType &d)
{
    const Ui::CSetSoundPlayType *ui = d.form();
    return {ui->btnStart, ui->btnStop, ui->btnTest, ui->btnSend, ui->btnCancel};
}

// The sign that the dialog is idle again; the tests check it after success and failure alike, as a
// button left disabled would lock the operator out.
bool allEnabled(const CSetSoundPlayType &d)
{
    for (QPushButton *b : buttons(d))
        if (!b->isEnabled())
            return false;
    return true;
}

// A file that cannot be opened reads as empty, the same as an empty one, so callers compare the
// size or the content.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and took all the bytes. It is closed on return, so the dialog
// finds the data on disk.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Gives 3, 10, 17 and so on, modulo 256. As 7 is odd, a value returns only after 256 bytes, so a
// frame that is shifted, swapped or repeated does not match its place in the clip.
QByteArray pattern(int size)
{
    QByteArray out(size, '\0');
    for (int i = 0; i < size; ++i)
        out[i] = char(i * 7 + 3);
    return out;
}

// The buffer has room for the longest clip: 40960 bytes are 256 frames, and with 8 bytes of header
// each that makes 43008. A negative count from the simulator is turned into an empty array.
KestrinSimTalkPort talkPort(QByteArray *bytes = nullptr)
{
    KestrinSimTalkPort port{};
    QByteArray data(64 * 1024, '\0');
    const int n = KestrinSim_GetTalkPort(CSetSoundPlayType::kTalkPort, &port, data.data(), int(data.size()));
    if (bytes)
        *bytes = data.left(qMax(0, n));
    return port;
}

} // namespace

class tst_CSetSoundPlayType : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    // An empty string while nothing has been told, so QTRY_COMPARE can poll this until a notice
    // comes.
    static QString lastNotice()
    {
        const QStringList notices = TestSeam::recordedNotices();
        return notices.isEmpty() ? QString() : notices.last();
    }

private slots:
    void init()
    {
        // The harness comes first and the recording of notices after it; fromTheMainWindow()
        // repeats both steps in this order when it builds its own.
        QVERIFY(m_h.setUp());
        TestSeam::recordNotices(true);
    }
    void cleanup() { m_h.tearDown(); }

    void form()
    {
        CSetSoundPlayType dialog;
        QCOMPARE(dialog.objectName(), QString("BoxDialog_PeriodSettingDlg"));
        QCOMPARE(dialog.windowTitle(), QString("Sound Set"));
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(dialog.form()->labelTime->text(), QString("5"));
        QCOMPARE(dialog.form()->label->text(), QString("TimeLimite"));
        const QStringList texts{"StartRecord", "StopRecord", "TestRecord", "SendRecord", "Cancel"};
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(buttons(dialog)[i]->text(), texts[i]);
            QCOMPARE(buttons(dialog)[i]->objectName(), QString("CommonToolButton"));
            QCOMPARE(buttons(dialog)[i]->size(), QSize(75, 25));
        }
        QCOMPARE(dialog.voiceFilePath(), CMainIni::programDir() + "/customAlarmVoice.pcm");
        // Stop while idle only sets the label back.
        dialog.onUpdateLabelTimeLimit(2);
        QTest::mouseClick(dialog.form()->btnStop, Qt::LeftButton);
        QCOMPARE(dialog.form()->labelTime->text(), QString("5"));
        QVERIFY(allEnabled(dialog));
    }

    void alaw_data()
    {
        QTest::addColumn<int>("sample");
        QTest::addColumn<int>("code");
        // Codes are sent with 0x55 toggled and the top bit set for samples from 0 up, so silence
        // is 0x80 ^ 0x55 = 0xD5. For -1 the top bit is clear, which leaves 0x55.
        QTest::newRow("0") << 0 << 0xD5;
        QTest::newRow("-1") << -1 << 0x55;
        QTest::newRow("15") << 15 << 0xD5;
        // The lowest steps are 16 wide: 0 to 15 share one code, and 16 is the first to get the
        // next, 0x81 ^ 0x55 = 0xD4.
        QTest::newRow("16") << 16 << 0xD4;
        QTest::newRow("-16") << -16 << 0x54;
        QTest::newRow("255") << 255 << 0xDA;
        QTest::newRow("256") << 256 << 0xC5;
        // 1000 lies in segment 2, from 512 to 1023, whose steps are 32 wide. It falls in the last
        // step, 15, so the code is 0x80 + 0x2F, toggled to 0xFA. deliveries() relies on this
        // value.
        QTest::newRow("1000") << 1000 << 0xFA;
        // The magnitude 4096 opens segment 5 at step 0. That is 0x50 without the sign bit, toggled
        // to 0x05.
        QTest::newRow("-4096") << -4096 << 0x05;
        QTest::newRow("32767") << 32767 << 0xAA;
        QTest::newRow("-32767") << -32767 << 0x2A;
        // -32768 has no positive counterpart in 16 bits, so it must be clipped and share the code
        // of -32767.
        QTest::newRow("-32768") << -32768 << 0x2A;
    }
    void alaw()
    {
        QFETCH(int, sample);
        QFETCH(int, code);
        const short in[2] = {short(sample), short(sample)};
        unsigned char out[2] = {0, 0};
        int length = -1;
        // The third argument counts bytes, not samples: 4 bytes are two samples and give two
        // codes. The length starts at -1 to prove that the call sets it.
        QCOMPARE(CSetSoundPlayType::g711a_Encode(in, out, 4, &length), 1);
        QCOMPARE(length, 2);
        QCOMPARE(int(out[0]), code);
        QCOMPARE(int(out[1]), code);
    }

    void deliveryOf320BytesGives160()
    {
        short samples[160];
        for (int i = 0; i < 160; ++i)
            samples[i] = short(i * 200 - 16000);
        unsigned char out[161];
        // A guard byte right behind the 160 codes; it must still be there after the call.
        out[160] = 0x77;
        int length = 0;
        QCOMPARE(CSetSoundPlayType::g711a_Encode(samples, out, 320, &length), 1);
        QCOMPARE(length, 160);
        QCOMPARE(int(out[160]), 0x77);
        length = 9;
        // A negative size is no error: the call still returns 1 but reports no codes, replacing
        // the 9 put there before.
        QCOMPARE(CSetSoundPlayType::g711a_Encode(samples, out, -320, &length), 1);
        QCOMPARE(length, 0);
    }

    // Left to run, a recording stops by itself at 40960 bytes, counting the
    // seconds down on the label.
    void recordingStopsAtTheLimit()
    {
        fastMicrophone();
        CSetSoundPlayType dialog;
        dialog.show();
        QStringList shown;
        // Queued, so the label is read in the dialog's own thread and not in the one that delivers
        // the sound. Repeats are dropped, as many deliveries fall within one second.
        connect(&dialog, &CSetSoundPlayType::updateTimeLimit, &dialog, [&] {
            const QString text = dialog.form()->labelTime->text();
            if (shown.isEmpty() || shown.last() != text)
                shown << text;
        }, Qt::QueuedConnection);
        QTest::mouseClick(dialog.form()->btnStart, Qt::LeftButton);
        QVERIFY(dialog.isRecording());
        // While recording, Stop is the one button that works, so neither playback nor sending can
        // touch the file being written.
        for (QPushButton *b : buttons(dialog))
            QCOMPARE(b->isEnabled(), b == dialog.form()->btnStop);
        // Polling keeps the event loop running, which the queued label updates and the stop at the
        // limit need.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isRecording(), PageHarness::kWaitMs);
        const QByteArray voice = fileBytes(dialog.voiceFilePath());
        QCOMPARE(voice.size(), CSetSoundPlayType::kMaxVoiceBytes);
        QCOMPARE(dialog.recordedBytes(), 256 * 160);
        QCOMPARE(quint8(voice[0]), quint8(0xD5)); // the tone starts at 0
        // One second of voice is 8000 bytes, so 40960 bytes are a little more than five seconds
        // and the count gets down to 0 before the limit ends it.
        QCOMPARE(shown, QStringList({"5", "4", "3", "2", "1", "0"}));
        QCOMPARE(dialog.form()->labelTime->text(), QString("5"));
        QVERIFY(allEnabled(dialog));
    }

    // Deliveries the callback is handed directly: larger ones are taken in
    // pieces that never pass the chunk buffer, and the file never passes the
    // limit; nothing is taken without a file or a length.
    void deliveries_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("fileSize");
        // Encoding halves the size: 4096 bytes give 2048 codes, and twenty such deliveries fill
        // the 40960 bytes exactly.
        QTest::newRow("4096") << 4096 << 40960;
        QTest::newRow("10000") << 10000 << 40000; // a piece that would cross is dropped
        // Thirteen deliveries of 3000 codes make 39000. The first piece of the fourteenth does not
        // fit in the 1960 bytes left and is dropped whole, so the file ends short of the limit.
        // With 5000 codes the same happens after eight.
        QTest::newRow("6000") << 6000 << 39000;
    }
    void deliveries()
    {
        QFETCH(int, bytes);
        QFETCH(int, fileSize);
        CSetSoundPlayType dialog;
        // With all samples at 1000 the file must consist of the single code 0xFA, which makes its
        // whole content easy to check.
        QVector<short> samples(bytes / 2, short(1000));
        // No file is open yet, so the delivery is turned down with -2. Without a dialog, on the
        // next line, there is nothing to do and the answer is 0.
        QCOMPARE(CSetSoundPlayType::CollectionDataCallback(samples.data(), bytes, &dialog), -2);
        QCOMPARE(CSetSoundPlayType::CollectionDataCallback(samples.data(), bytes, nullptr), 0);
        QCOMPARE(dialog.OpenAudioFile(dialog.voiceFilePath(), "wb+"), 0);
        // Opening again while a file is open is refused, and the first file stays in use for the
        // deliveries below.
        QCOMPARE(dialog.OpenAudioFile(dialog.voiceFilePath(), "wb+"), -1);
        QSignalSpy limit(&dialog, &CSetSoundPlayType::stopRecordAudio);
        int result = 0, calls = 0;
        // Delivers until the callback reports something other than 0. The bound of 100 ends the
        // loop if the limit never takes effect; the result is then still 0 and fails the next
        // check.
        while ((result = CSetSoundPlayType::CollectionDataCallback(samples.data(), bytes, &dialog)) == 0 && calls < 100)
            ++calls;
        QCOMPARE(result, -3);
        QCOMPARE(limit.count(), 1);
        QCOMPARE(dialog.recordedBytes(), fileSize);
        QCOMPARE(CSetSoundPlayType::CollectionDataCallback(samples.data(), -bytes, &dialog), 0);
        QCOMPARE(dialog.recordedBytes(), fileSize);
        // Closed before the file is read back, so that data still buffered reaches the disk.
        dialog.CloseAudioFile();
        const QByteArray voice = fileBytes(dialog.voiceFilePath());
        QCOMPARE(voice.size(), fileSize);
        QCOMPARE(voice, QByteArray(fileSize, char(0xFA)));
        // Writing after the close gives -1, the file being gone.
        QCOMPARE(dialog.SaveAudioFile(reinterpret_cast<const unsigned char *>("x"), 1), -1);
    }

    // A file of 1000 bytes plays as six frames on port 499; the 40-byte tail
    // is not played and the port is closed afterwards.
    void testPlaysFrames()
    {
        CSetSoundPlayType dialog;
        dialog.show();
        // 1000 bytes are six frames of 160 and a rest of 40.
        const QByteArray voice = pattern(1000);
        QVERIFY(writeFile(dialog.voiceFilePath(), voice));
        QTest::mouseClick(dialog.form()->btnTest, Qt::LeftButton);
        QVERIFY(dialog.isTesting());
        for (QPushButton *b : {dialog.form()->btnStart, dialog.form()->btnTest, dialog.form()->btnSend,
                               dialog.form()->btnCancel})
            QVERIFY(!b->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isTesting(), PageHarness::kWaitMs);
        QByteArray played;
        const KestrinSimTalkPort port = talkPort(&played);
        QCOMPARE(port.open, 0);
        QCOMPARE(port.frames, 6);
        // Each frame goes out as 8 bytes of header and 160 of voice, 1008 bytes for the six.
        QCOMPARE(port.bytes, qint64(6 * 168));
        // The length is given because the header contains zero bytes, at which a plain string
        // would end.
        const QByteArray head("\x00\x00\x01\xFA\x0E\x02\xA0\x00", 8);
        // Frame 1, for example, starts at byte 168 of what was played but at byte 160 of the file,
        // since the file holds no headers.
        for (int f = 0; f < 6; ++f) {
            QCOMPARE(played.mid(f * 168, 8), head);
            QCOMPARE(played.mid(f * 168 + 8, 160), voice.mid(f * 160, 160));
        }
        QVERIFY(allEnabled(dialog));
        QCOMPARE(fileBytes(dialog.voiceFilePath()), voice); // played, not changed
    }

    void testFailures()
    {
        CSetSoundPlayType dialog;
        dialog.show();
        // The path is shared, so a clip left by an earlier test would otherwise be found and
        // played.
        QFile::remove(dialog.voiceFilePath());
        QTest::mouseClick(dialog.form()->btnTest, Qt::LeftButton);
        QTRY_COMPARE(lastNotice(), QString("Open Audio Fail"));
        QVERIFY(!dialog.isTesting());
        QVERIFY(allEnabled(dialog));

        QVERIFY(writeFile(dialog.voiceFilePath(), pattern(400)));
        // Forced for one call only, so that the click after this failure meets a port that opens
        // again.
        KestrinSim_ForceResult("OpenTalk", 0, 1);
        QTest::mouseClick(dialog.form()->btnTest, Qt::LeftButton);
        QTRY_COMPARE(lastNotice(), QString("OpenDecodeFail"));
        QVERIFY(allEnabled(dialog));
        // The file was let go: the next test plays it.
        QTest::mouseClick(dialog.form()->btnTest, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isTesting(), PageHarness::kWaitMs);
        // 400 bytes give two whole frames; the remaining 80 are not played. Had the failed attempt
        // kept the file open, this count could not be reached.
        QCOMPARE(talkPort().frames, 2);
    }

    // The player finding no open file still closes the port it was given.
    void playerWithoutFileClosesThePort()
    {
        CSetSoundPlayType dialog;
        // Opens the port by hand, because the player is given an open one and has to close it on
        // every way out, the early one included.
        QVERIFY(CGlobalLogic::Instance()->openTalk(CSetSoundPlayType::kTalkPort, true) != 0);
        // Runs the player's body directly in this thread with no clip open, a state the Test
        // button does not lead to.
        QCOMPARE(CSetSoundPlayType::testRecordThread(&dialog), 0);
        QCOMPARE(talkPort().open, 0);
    }

    // Closing or destroying the dialog while it records or plays returns at
    // once; no delivery reaches it afterwards and the port is closed.
    void closingEndsTheSideThreads()
    {
        CSetSoundPlayType dialog;
        dialog.show();
        QueuedSpy deliveries(&dialog, &CSetSoundPlayType::updateTimeLimit);
        QTest::mouseClick(dialog.form()->btnStart, Qt::LeftButton); // real-time pace
        // Waits for the first delivery, so that the close below hits a recording in progress and
        // not one about to start.
        QVERIFY(deliveries.wait(PageHarness::kWaitMs));
        QElapsedTimer timer;
        timer.start();
        dialog.reject();
        // A clip at real pace takes over five seconds. Returning within half a second proves that
        // the close interrupts the recording instead of waiting for its end.
        QVERIFY(timer.elapsed() < 500);
        QVERIFY(!dialog.isRecording());
        QCoreApplication::processEvents(); // what was on its way before the close
        const qsizetype seen = deliveries.count();
        const qint64 size = QFileInfo(dialog.voiceFilePath()).size();
        // 160 codes are 20 ms of voice, so in this time a microphone still running would have made
        // about five more deliveries.
        QTest::qWait(100);
        QCOMPARE(deliveries.count(), seen);
        QCOMPARE(QFileInfo(dialog.voiceFilePath()).size(), size);
        QVERIFY(allEnabled(dialog));

        // A clip of full length, 256 frames, so that playback is still far from its end when the
        // dialog closes.
        QVERIFY(writeFile(dialog.voiceFilePath(), pattern(40960)));
        dialog.show();
        QTest::mouseClick(dialog.form()->btnTest, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(talkPort().frames > 0, PageHarness::kWaitMs);
        timer.restart();
        dialog.reject();
        QVERIFY(timer.elapsed() < 500);
        QVERIFY(!dialog.isTesting());
        QCOMPARE(talkPort().open, 0);
        const int frames = talkPort().frames;
        QTest::qWait(60);
        // A player still running would have sent about three more frames in these 60 ms.
        QCOMPARE(talkPort().frames, frames);
    }

    void destroyingEndsTheSideThreads()
    {
        // Held by pointer so that the destructor runs at a chosen moment and can be timed.
        auto recording = std::make_unique<CSetSoundPlayType>();
        QueuedSpy deliveries(recording.get(), &CSetSoundPlayType::updateTimeLimit);
        const QString path = recording->voiceFilePath();
        // The slot is called directly because this dialog is never shown and has no button to
        // click.
        recording->on_btnStart_clicked();
        QVERIFY(deliveries.wait(PageHarness::kWaitMs));
        QElapsedTimer timer;
        timer.start();
        recording.reset();
        QVERIFY(timer.elapsed() < 500);
        // The path was copied while the dialog lived. A file that keeps its size shows that no
        // side thread goes on writing after the destructor.
        const qint64 size = QFileInfo(path).size();
        QTest::qWait(60);
        QCOMPARE(QFileInfo(path).size(), size);

        QVERIFY(writeFile(path, pattern(40960)));
        auto testing = std::make_unique<CSetSoundPlayType>();
        testing->on_btnTest_clicked();
        QTRY_VERIFY_WITH_TIMEOUT(talkPort().frames > 0, PageHarness::kWaitMs);
        timer.restart();
        testing.reset();
        QVERIFY(timer.elapsed() < 500);
        QCOMPARE(talkPort().open, 0);
    }

    // The text names the channel of a recorder, nothing for a camera.
    void sendNamesTheChannel_data()
    {
        QTest::addColumn<bool>("camera");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("recorder channel 3") << false << QByteArray("[3]");
        QTest::newRow("camera") << true << QByteArray();
    }
    void sendNamesTheChannel()
    {
        QFETCH(bool, camera);
        QFETCH(QByteArray, text);
        CSetSoundPlayType dialog;
        // The channel is 3 in both rows; the last argument alone decides whether the text names
        // it. The clip is stored under channel 3 either way.
        dialog.initDeviceInfo(m_h.device(), 3, camera);
        QVERIFY(writeFile(dialog.voiceFilePath(), pattern(1600)));
        dialog.show();
        QTest::mouseClick(dialog.form()->btnSend, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(lastNotice(), QString("Save Success !"), PageHarness::kWaitMs);
        char function[64] = {};
        char sent[16] = {};
        // The return value is the length of the text: 3 for the recorder, 0 for the camera.
        QCOMPARE(KestrinSim_LastSent(m_h.device(), function, sizeof function, sent, sizeof sent), int(text.size()));
        QCOMPARE(QByteArray(function), QByteArray("SetDeviceConfig"));
        QCOMPARE(QByteArray(sent, int(text.size())), text);
        // Larger than the clip, so an upload with extra bytes would show in the returned size.
        QByteArray stored(2000, '\0');
        QCOMPARE(KestrinSim_ReadVoice(m_h.device(), 3, stored.data(), int(stored.size())), 1600);
        QCOMPARE(stored.left(1600), pattern(1600));
        QVERIFY(allEnabled(dialog));
    }

    void sendResults_data()
    {
        QTest::addColumn<int>("fileSize"); // -1: no file
        QTest::addColumn<int>("forced");   // the device's answer to a write, 1: as it comes
        QTest::addColumn<QString>("notice");
        // A clip of exactly the limit still goes; one byte more, in the next row, is refused.
        QTest::newRow("success") << 40960 << 1 << "Save Success !";
        QTest::newRow("over the limit") << 40961 << 1 << "Save Fail OverLimit";
        QTest::newRow("no file") << -1 << 1 << "Save Fail NotFile";
        // A code without a text of its own is told by its number, whereas -3 and -117 have their
        // own wording.
        QTest::newRow("device error") << 100 << -5 << "Save Fail nError = -5";
        QTest::newRow("offline") << 100 << -3 << "Save Fail ConnectError";
        QTest::newRow("unknown") << 100 << -117 << "Save Fail UnKnowError";
    }
    void sendResults()
    {
        QFETCH(int, fileSize);
        QFETCH(int, forced);
        QFETCH(QString, notice);
        CSetSoundPlayType dialog;
        dialog.initDeviceInfo(m_h.device(), 1, false);
        // Removed in each row, so that the row without a file does not find the clip of the row
        // before.
        QFile::remove(dialog.voiceFilePath());
        if (fileSize >= 0)
            QVERIFY(writeFile(dialog.voiceFilePath(), pattern(fileSize)));
        KestrinSim_SetConfigResult(CSetSoundPlayType::kVoiceConfigType, 1, forced);
        dialog.show();
        QTest::mouseClick(dialog.form()->btnSend, Qt::LeftButton);
        // Compares the whole list, so a second notice for the same upload would fail as well.
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), QStringList{notice}, PageHarness::kWaitMs);
        // Asked without a buffer, the simulator gives the size of the stored clip, or -2 when it
        // has none: a failed upload must leave nothing behind.
        QCOMPARE(KestrinSim_ReadVoice(m_h.device(), 1, nullptr, 0), notice == "Save Success !" ? fileSize : -2);
        QVERIFY(allEnabled(dialog));
    }

    // An upload the library refuses at once, or whose result does not come
    // within the window's time limit, ends with its failure told once and
    // every button enabled again; Send stays off while it waits, and a late
    // result changes nothing.
    void sendEndsWhenRefusedOrUnanswered_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("notice");
        QTest::newRow("refused at once") << true << "Save Fail ConnectError";
        // No answer within the window's time limit is told as error -4.
        QTest::newRow("result kept") << false << "Save Fail nError = -4";
    }
    void sendEndsWhenRefusedOrUnanswered()
    {
        QFETCH(bool, refused);
        QFETCH(QString, notice);
        CSetSoundPlayType dialog;
        dialog.initDeviceInfo(m_h.device(), 1, false);
        QVERIFY(writeFile(dialog.voiceFilePath(), pattern(1600)));
        // Set before the click, as the wait starts there. 300 ms keeps the unanswered row short.
        CDeviceConfigWidget::setAnswerTimeoutMs(300);
        if (refused)
            KestrinSim_ForceResult("SetDeviceConfig", -3, 1);
        else
            KestrinSim_DropAnswers("SetDeviceConfig", 1);
        dialog.show();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(dialog.form()->btnSend, Qt::LeftButton);
        // Read straight after the click. A refusal has by then run its course and enabled Send
        // again; an accepted upload is still waiting with Send off.
        const bool waiting = !dialog.form()->btnSend->isEnabled();
        const bool told = QTest::qWaitFor([] { return !TestSeam::recordedNotices().isEmpty(); }, 300 + 4000);
        const qint64 took = clock.elapsed();
        // The forced results and the time limit apply beyond this dialog, so they are put back
        // before the first check. A failing QVERIFY leaves the function at once and would skip the
        // lines after it.
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        KestrinSim_DropAnswers("SetDeviceConfig", 0);
        KestrinSim_ForceResult("SetDeviceConfig", 0, 0);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        QVERIFY(told);
        QVERIFY2(took < 300 + 4000, qPrintable(QString::number(took)));
        QCOMPARE(waiting, !refused);
        // The late result of the kept upload.
        emit CGlobalLogic::Instance()->deviceConfigSaved(m_h.device(), 1, 346, 1);
        QTest::qWait(100);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
        QVERIFY(allEnabled(dialog));
    }

    // Results of other types, and results this dialog did not wait for, are
    // not the dialog's.  (Unasked results of a page's own type reach that
    // page: the window's parking page would answer a 345.)
    void otherTypesShowNothing()
    {
        CSetSoundPlayType dialog;
        emit CGlobalLogic::Instance()->deviceConfigSaved(m_h.device(), 0, 47, -103);
        emit CGlobalLogic::Instance()->deviceConfigSaved(m_h.device(), 0, 9999, 1);
        // The dialog's own type, but nothing has been sent yet, so there is no upload this result
        // could belong to.
        emit CGlobalLogic::Instance()->deviceConfigSaved(m_h.device(), 5, 346, -103);
        QCoreApplication::processEvents();
        QVERIFY2(TestSeam::recordedNotices().isEmpty(), qPrintable(TestSeam::recordedNotices().join(", ")));
        // Its own upload's result, after another channel's.
        dialog.initDeviceInfo(m_h.device(), 1, false);
        KestrinSim_SetConfigResult(CSetSoundPlayType::kVoiceConfigType, 1, -103);
        QTest::mouseClick(dialog.form()->btnSend, Qt::LeftButton);
        // Sent while channel 1 is still waiting. Had the dialog taken it for its own, a success
        // would have been told instead of the -103 of its own upload.
        emit CGlobalLogic::Instance()->deviceConfigSaved(m_h.device(), 5, 346, 1);
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), QStringList{"Save Fail OverLimit"},
                                  PageHarness::kWaitMs);
    }

    // The operator's road: "Device Config" on the main window, channel 2 of
    // "Test NVR" (10.0.0.10) in the device tree; a voice recorded for the bound channel
    // and sent reaches the device whole.
    void fromTheMainWindow()
    {
        // init() has already built a harness without the main window's road in mind; it is taken
        // down and replaced by one for the recorder of this test.
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        TestSeam::recordNotices(true);
        // Set after the new setUp(), like the recording of notices, so that both apply to the
        // harness just built.
        fastMicrophone();
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        QAbstractButton *open = mainWindow.homeWidget()->panel(1)->buttons()->button(Widget_DeviceConfig);
        QVERIFY(open);
        QTest::mouseClick(open, Qt::LeftButton);
        CDeviceConfigWidget *w = PageHarness::window();
        QStandardItem *item = nullptr;
        // The lookup is repeated inside the macro until the device shows up in the tree, and
        // `item` keeps the last answer.
        QTRY_VERIFY_WITH_TIMEOUT((item = CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeNormal,
                                                                                    m_h.device())) != nullptr,
                                 3 * PageHarness::kWaitMs);
        CDeviceTreeView *view = w->treeWidget()->deviceTree()->treeView();
        // A row under a collapsed parent has no visible rectangle, so without this the click
        // further down would have no place to land.
        view->expand(item->index());
        QTRY_VERIFY_WITH_TIMEOUT((item = CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal,
                                                                                     m_h.device(), 2)) != nullptr,
                                 3 * PageHarness::kWaitMs);
        // Brings the row into view, as the click goes to a point of the viewport, which is the
        // widget that receives an item view's mouse events.
        view->scrollTo(item->index());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item->index()).center());
        QCOMPARE(w->boundDevice(), m_h.device());
        QCOMPARE(w->boundChannel(), 2);

        CSetSoundPlayType dialog;
        // Device and channel come from the window and not from constants, so the upload proves
        // that the click in the tree really bound channel 2.
        dialog.initDeviceInfo(w->boundDevice(), w->boundChannel(), false);
        dialog.show();
        QTest::mouseClick(dialog.form()->btnStart, Qt::LeftButton);
        // Nobody presses Stop: the recording runs to its limit, which is why the stored clip must
        // have the full size.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isRecording(), PageHarness::kWaitMs);
        QTest::mouseClick(dialog.form()->btnSend, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(lastNotice(), QString("Save Success !"), PageHarness::kWaitMs);
        QByteArray stored(CSetSoundPlayType::kMaxVoiceBytes, '\0');
        QCOMPARE(KestrinSim_ReadVoice(m_h.device(), 2, stored.data(), int(stored.size())),
                 CSetSoundPlayType::kMaxVoiceBytes);
        // The device must hold the very bytes that are in the file, so nothing was lost or changed
        // between recording and upload.
        QCOMPARE(stored, fileBytes(dialog.voiceFilePath()));
    }
};

ZORVIK_TEST(tst_CSetSoundPlayType)

} // namespace tst_csetsoundplaytype_cpp
#include "tst_csetsoundplaytype.moc"
