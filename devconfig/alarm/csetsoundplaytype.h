// The custom alarm voice ("Sound Set"): records the operator's voice from
// the computer's microphone into "customAlarmVoice.pcm" in the program
// folder (G.711 A-law, 8000 samples a second, at most 40960 bytes), plays it
// back on the library's talk port 499, and has the library upload it to a
// device channel (configuration type 346, whose text names only the channel).
// An upload ends with its result, or as failed when the library refuses it
// or no result comes within the configuration window's time limit.
//
// Three threads meet here.  The library hands the microphone's samples to
// CollectionDataCallback on its own thread; a CZorvikThread plays the file;
// all else runs on the GUI thread.  Neither side thread touches a widget:
// they emit stopRecordAudio(), updateTimeLimit(int) and stopTestRecord(),
// which reach the dialog queued.  m_mutex (not recursive) guards the file
// and is never held across a library call.  Closing or destroying the
// dialog closes a running capture (the library joins its thread, so no
// callback follows) and stops and joins the player.
#pragma once

#include "shell/framelesswidget.h"

#include <QMutex>
#include <QString>
#include <atomic>
#include <cstdio>

class CAnswerWait;
class CZorvikThread;
class QLabel;
class QPushButton;

namespace Ui {
class CSetSoundPlayType;
}

class CSetSoundPlayType : public CBoxDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxVoiceBytes = 40960;
    static constexpr int kChunkBytes = 2048; // the encoded piece written at once
    static constexpr int kDeliveryBytes = 320;
    static constexpr int kTalkPort = 499;
    static constexpr int kFramePayload = 160;
    static constexpr int kFrameHeader = 8;
    static constexpr int kFrameBytes = kFrameHeader + kFramePayload;
    static constexpr int kFramePeriodMs = 20;
    static constexpr int kVoiceConfigType = 346;

    explicit CSetSoundPlayType(QWidget *parent = nullptr);
    ~CSetSoundPlayType() override;

    void initDeviceInfo(long lDevID, int nChannel, bool bIPC);

    // The library's capture callback: hands a delivery to the dialog named
    // by `user`; 0 without one.
    static int CollectionDataCallback(short *samples, int lengthBytes, void *user);
    // Encodes and appends a delivery: 0 stored, -2 no file open, -3 the
    // size limit reached, -4 the write failed.  A delivery larger than the
    // chunk buffer is taken in pieces.
    int DealCollectionDataCallback(const short *samples, int lengthBytes);

    // G.711 A-law: lengthBytes / 2 samples into as many bytes; returns 1.
    static int g711a_Encode(const short *samples, unsigned char *out, int lengthBytes, int *outLength);

    // The voice file, under m_mutex.  Open: 0, -1 one is open already, -2
    // it cannot be opened.  Save: `length` when all was written, else -1.
    // Read: fills the talk frame's header and `length` bytes of the file
    // behind it; `length`, or -1.
    int OpenAudioFile(const QString &path, const char *mode);
    int CloseAudioFile();
    int SaveAudioFile(const unsigned char *bytes, int length);
    int ReadAudioFile(char *frame, int length);

    QString voiceFilePath() const { return m_strAudioRecordName; }
    bool isRecording() const { return m_bStartRecord; }
    bool isTesting() const { return m_bTestRecord.load(); }
    int recordedBytes() const { return m_nCurSize.load(); }
    Ui::CSetSoundPlayType *form() const { return ui; }

    void limitUi();
    void UpdateItemAll();

    // The player's job: plays the open voice file on port 499, one frame
    // every 20 ms, and closes the file and the port whichever way it ends.
    static int testRecordThread(void *param);

public slots:
    void on_btnStart_clicked();
    void on_btnStop_clicked();
    void on_btnTest_clicked();
    void on_btnCancel_clicked();
    void on_btnSend_clicked();
    void onUpdateLabelTimeLimit(int nCount);
    void onDeviceConfigSaved(long lDeviceID, int nChannel, int nConfigType, int nResult);
    // Closing also ends a recording or a playback.
    void done(int result) override;

signals:
    void stopRecordAudio();
    void stopTestRecord();
    void updateTimeLimit(int nCount);

private:
    int testRecord();
    void startTestRecord();
    // Closes a running capture and stops and joins the player.
    void endSideThreads();
    // Appends one encoded piece: 0, -2, -3 or -4 as the callback answers.
    int storePiece(const unsigned char *chunk, int length);
    // The notice of an upload's result.
    void showSendResult(int nResult);

    Ui::CSetSoundPlayType *ui = nullptr;
    bool m_bStartRecord = false;
    std::atomic<bool> m_bTestRecord{false};
    int m_nChannel = 0;
    long m_lDevID = 0;
    bool m_bIPC = false;
    QString m_strAudioRecordName;
    std::FILE *m_FpAudio = nullptr;
    std::atomic<int> m_nCurSize{0};
    QMutex m_mutex;
    CZorvikThread *m_threadTestRecord = nullptr;
    std::atomic<bool> m_bExitThread{false};
    CAnswerWait *m_sendWait = nullptr; // the upload waiting for its result
};
