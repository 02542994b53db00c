/*
 * Records a voice clip into a file, plays it back as a test and starts its upload to a device.
 * While recording, the capture thread encodes each delivery to A-law and appends it under m_mutex;
 * during a test, a worker thread reads the file back frame by frame and feeds the talk port. Both
 * threads report to the GUI thread through queued signals, and on_btnStop_clicked does the tidying
 * up. m_bStartRecord and m_bTestRecord say what is running, and UpdateItemAll sets the buttons
 * from them and from the pending upload. endSideThreads must run before the form is deleted.
 */
#include "csetsoundplaytype.h"

#include "ui_csetsoundplaytype.h"

#include "core/cgloballogic.h"
#include "core/debuglog.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/mythread.h"
#include "shell/fancymessagebox.h"
#include "core/answerwait.h"
#include "devconfig/system/cconfigpagebase.h"

#include <QFile>
#include <QMutexLocker>
#include <QPushButton>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kBaseWidth = 394;
constexpr int kBaseHeight = 293;
constexpr int kMargins[] = {20, 50, 20, 20};
constexpr int kSpacing = 20;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kLabelHeight = 25;
constexpr int kBitsPerSample = 16;
constexpr int kSamplesPerSecond = 8000;
constexpr int kFullSeconds = 5; // the label at the start of a recording

// The head of a talk frame: its mark, two bytes the library reads, and the
// payload length (16 bits, little-endian).
constexpr unsigned char kFrameMark[] = {0x00, 0x00, 0x01, 0xFA, 0x0E, 0x02};

// Design sizes at the program's GUI scale.
const auto scaled = &CConfigPageBase::scaled;

// One sample in G.711 A-law: sign bit set for s >= 0, then the segment and
// four bits of the magnitude |s| >> 4 (−32768 taken as −32767), with the
// even bits inverted.
unsigned char alawOf(short sample)
{
    // Without the cap, -32768 would give 2048 after the shift, the loop below would reach exponent
    // 8, and 8 << 4 would set the sign bit and turn the sample positive.
    const int magnitude = sample >= 0 ? sample : (sample == -32768 ? 32767 : -sample);
    int ix = magnitude >> 4;
    if (ix > 15) {
        int exponent = 1;
        // Sample 1000: 1000 >> 4 is 62, halved once to 31 with exponent 2; 31 - 16 + 32 is 47
        // (0x2F), the sign bit makes it 0xAF, and the inversion gives 0xFA. Sample -1000 gets no
        // sign bit and gives 0x7A.
        while (ix > 16 + 15) {
            ix >>= 1;
            ++exponent;
        }
        ix -= 16;
        ix += exponent << 4;
    }
    if (sample >= 0)
        ix |= 0x80;
    return static_cast<unsigned char>(ix ^ 0x55);
}

} // namespace

CSetSoundPlayType::CSetSoundPlayType(QWidget *parent) : CBoxDialog(parent), ui(new Ui::CSetSoundPlayType)
{
    m_threadTestRecord = new CZorvikThread(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->setupUi(this);
    setObjectName(QStringLiteral("BoxDialog_PeriodSettingDlg"));
    limitUi();
    m_strAudioRecordName = CMainIni::programDir() + QLatin1String("/customAlarmVoice.pcm");
    // The side threads emit these: queued, so widgets change on the GUI
    // thread only, also for a delivery the GUI thread hands in itself.
    connect(this, &CSetSoundPlayType::stopRecordAudio, this, &CSetSoundPlayType::on_btnStop_clicked,
            Qt::QueuedConnection);
    connect(this, &CSetSoundPlayType::stopTestRecord, this, &CSetSoundPlayType::on_btnStop_clicked,
            Qt::QueuedConnection);
    connect(this, &CSetSoundPlayType::updateTimeLimit, this, &CSetSoundPlayType::onUpdateLabelTimeLimit,
            Qt::QueuedConnection);
    connect(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigSaved, this, &CSetSoundPlayType::onDeviceConfigSaved);
    // An upload without a result within the window's time limit failed.
    m_sendWait = new CAnswerWait(this);
    connect(m_sendWait, &CAnswerWait::expired, this, [this] {
        showSendResult(CAnswerWait::kTimeoutResult);
        UpdateItemAll();
    });
    // One that ended with the failure it kept is told that failure.
    connect(m_sendWait, &CAnswerWait::settled, this, [this](const CAnswerWait::Request &, int result) {
        showSendResult(result);
        UpdateItemAll();
    });
    m_threadTestRecord->SetThreadProcess(&CSetSoundPlayType::testRecordThread, this);
    // Must follow setupUi, which connects the on_..._clicked slots by the buttons' object names;
    // from here on all five share one name.
    for (QPushButton *b : {ui->btnStart, ui->btnStop, ui->btnTest, ui->btnSend, ui->btnCancel})
        b->setObjectName(QStringLiteral("CommonToolButton"));
}

CSetSoundPlayType::~CSetSoundPlayType()
{
    m_bExitThread = true;
    // Ends both side threads while the object is still whole, since the callback and the worker
    // reach it through a raw pointer.
    endSideThreads();
    delete ui;
}

void CSetSoundPlayType::limitUi()
{
    resize(scaled(kBaseWidth), scaled(kBaseHeight));
    ui->gridLayout->setContentsMargins(scaled(kMargins[0]), scaled(kMargins[1]), scaled(kMargins[2]),
                                       scaled(kMargins[3]));
    ui->gridLayout->setHorizontalSpacing(scaled(kSpacing));
    ui->gridLayout->setVerticalSpacing(scaled(kSpacing));
    ui->labelTime->setFixedHeight(scaled(kLabelHeight));
    // The texts are long for the button width: they take its whole width.
    for (QPushButton *b : {ui->btnStart, ui->btnStop, ui->btnTest, ui->btnSend, ui->btnCancel}) {
        b->setFixedSize(scaled(kButtonWidth), scaled(kButtonHeight));
        b->setStyleSheet(QStringLiteral("QPushButton{padding-left:0px;padding-right:0px;}"));
    }
}

void CSetSoundPlayType::initDeviceInfo(long lDevID, int nChannel, bool bIPC)
{
    m_lDevID = lDevID;
    m_nChannel = nChannel;
    m_bIPC = bIPC;
}

// ---------------------------------------------------------------------------
// Recording (the capture callback runs on the library's thread)
// ---------------------------------------------------------------------------
int CSetSoundPlayType::CollectionDataCallback(short *samples, int lengthBytes, void *user)
{
    if (!user)
        return 0;
    return static_cast<CSetSoundPlayType *>(user)->DealCollectionDataCallback(samples, lengthBytes);
}

int CSetSoundPlayType::g711a_Encode(const short *samples, unsigned char *out, int lengthBytes, int *outLength)
{
    // Two bytes in give one byte out, and an odd last byte is dropped: 641 bytes make 320 codes.
    // Missing buffers count as zero samples; the return value stays 1, so callers read outLength.
    const int count = samples && out && lengthBytes > 0 ? lengthBytes / 2 : 0;
    for (int i = 0; i < count; ++i)
        out[i] = alawOf(samples[i]);
    if (outLength)
        *outLength = count;
    return 1;
}

int CSetSoundPlayType::DealCollectionDataCallback(const short *samples, int lengthBytes)
{
    // The encoded piece never outgrows its buffer, whatever the delivery.
    const int total = samples && lengthBytes > 0 ? lengthBytes / 2 : 0;
    unsigned char chunk[kChunkBytes];
    int taken = 0;
    // Runs at least once, so an empty delivery still reaches storePiece and reports -2 when no
    // file is open. The first nonzero result ends the loop and goes back to the library.
    do {
        const int count = qMin(kChunkBytes, total - taken);
        int encoded = 0;
        g711a_Encode(samples ? samples + taken : nullptr, chunk, count * 2, &encoded);
        if (const int result = storePiece(chunk, encoded))
            return result;
        taken += count;
    } while (taken < total);
    return 0;
}

int CSetSoundPlayType::storePiece(const unsigned char *chunk, int length)
{
    {
        // The scope gives up m_mutex before SaveAudioFile takes it again further down.
        QMutexLocker lock(&m_mutex);
        if (!m_FpAudio)
            return -2;
    }
    if (length <= 0)
        return 0;
    // A piece that would pass the limit is dropped whole; one that exactly fills it is kept. The
    // stop goes out as a queued signal because closing the recorder joins the capture thread,
    // which is the thread running here.
    if (m_nCurSize.load() + length > kMaxVoiceBytes) {
        emit stopRecordAudio();
        return -3;
    }
    if (SaveAudioFile(chunk, length) != length) {
        emit stopRecordAudio();
        return -4;
    }
    const int size = m_nCurSize += length;
    // Turns the fill level into a countdown: below 1 percent it shows 5, at 1 percent 99 / 20
    // gives 4, at 50 percent 2, and when full 0.
    emit updateTimeLimit((100 - size * 100 / kMaxVoiceBytes) / 20);
    return 0;
}

// ---------------------------------------------------------------------------
// The voice file
// ---------------------------------------------------------------------------
int CSetSoundPlayType::OpenAudioFile(const QString &path, const char *mode)
{
    QMutexLocker lock(&m_mutex);
    // An open file is refused, not replaced, so each user must close it before the next one opens
    // it.
    if (m_FpAudio) {
        qCDebug(lcConfig) << "OpenAudioFile -1";
        return -1;
    }
    m_FpAudio = std::fopen(QFile::encodeName(path).constData(), mode);
    if (!m_FpAudio) {
        qCDebug(lcConfig) << "OpenAudioFile -2";
        return -2;
    }
    return 0;
}

int CSetSoundPlayType::CloseAudioFile()
{
    QMutexLocker lock(&m_mutex);
    // With no file open this only logs, so the exit paths can call it without checking. Clearing
    // the pointer under the lock makes a later read or write on another thread return -1.
    if (m_FpAudio) {
        std::fclose(m_FpAudio);
        m_FpAudio = nullptr;
        qCDebug(lcConfig) << "CloseAudioFile == NULL";
    }
    qCDebug(lcConfig) << "CloseAudioFile";
    return 0;
}

int CSetSoundPlayType::SaveAudioFile(const unsigned char *bytes, int length)
{
    QMutexLocker lock(&m_mutex);
    if (!m_FpAudio || !bytes || length < 0)
        return -1;
    if (std::fwrite(bytes, 1, size_t(length), m_FpAudio) != size_t(length))
        return -1;
    std::fflush(m_FpAudio);
    return length;
}

int CSetSoundPlayType::ReadAudioFile(char *frame, int length)
{
    // The frame head has only 16 bits for the length. The caller's buffer must hold kFrameHeader +
    // length bytes.
    if (!frame || length < 0 || length > 0xFFFF)
        return -1;
    std::memcpy(frame, kFrameMark, sizeof kFrameMark);
    // Low byte first: a length of 320 (0x0140) gives 0x40, then 0x01.
    frame[6] = char(length & 0xFF);
    frame[7] = char((length >> 8) & 0xFF);
    QMutexLocker lock(&m_mutex);
    if (!m_FpAudio)
        return -1;
    // A rest shorter than length also returns -1, so the player ends there.
    if (std::fread(frame + kFrameHeader, 1, size_t(length), m_FpAudio) != size_t(length))
        return -1;
    return length;
}

// ---------------------------------------------------------------------------
// Buttons
// ---------------------------------------------------------------------------
void CSetSoundPlayType::on_btnStart_clicked()
{
    if (m_bStartRecord)
        return;
    // The file must be open before the recorder, because storePiece turns deliveries away while
    // there is no file. Mode wb+ empties the previous recording.
    if (OpenAudioFile(m_strAudioRecordName, "wb+") != 0) {
        FancyMessageBox::showMessage(tr("Open Audio File Fail"));
        return;
    }
    m_nCurSize = 0;
    const int opened = CGlobalLogic::Instance()->openAudioRecord(&CSetSoundPlayType::CollectionDataCallback,
                                                                 kBitsPerSample, kSamplesPerSecond, kDeliveryBytes,
                                                                 0, this, DeviceVendor_Qelt);
    // Here 0 means failure, unlike OpenAudioFile, where 0 means success.
    if (opened != 0) {
        m_bStartRecord = true;
    } else {
        CloseAudioFile();
        FancyMessageBox::showMessage(tr("Open Audio Fail"));
    }
    UpdateItemAll();
}

void CSetSoundPlayType::on_btnStop_clicked()
{
    // Reached by the Stop button and by both queued stop signals. The recorder closes first, so no
    // delivery is on its way when the file closes below.
    if (m_bStartRecord) {
        const int ret = CGlobalLogic::Instance()->closeAudioRecord(DeviceVendor_Qelt);
        qCDebug(lcConfig) << "closeAudioRecord nRet = " << ret;
        m_bStartRecord = false;
    }
    m_bTestRecord = false; // a running player ends by itself
    ui->labelTime->setText(QString::number(kFullSeconds));
    CloseAudioFile();
    UpdateItemAll();
}

void CSetSoundPlayType::on_btnTest_clicked()
{
    if (m_bTestRecord) {
        FancyMessageBox::showMessage(tr("Record exists"));
        return;
    }
    // A player stopped a moment ago may still be on its way out: a thread
    // that runs cannot be started again.
    if (m_threadTestRecord->isRunning())
        m_threadTestRecord->stopAndWait();
    m_bTestRecord = true;
    UpdateItemAll();
    if (OpenAudioFile(m_strAudioRecordName, "rb+") != 0) {
        CloseAudioFile();
        m_bTestRecord = false;
        FancyMessageBox::showMessage(tr("Open Audio Fail"));
        UpdateItemAll();
        return;
    }
    // Here too 0 means failure, and the file opened above is closed again. Once the worker has
    // started, closing the port is its task.
    if (CGlobalLogic::Instance()->openTalk(kTalkPort, true) == 0) {
        CloseAudioFile();
        m_bTestRecord = false;
        FancyMessageBox::showMessage(tr("OpenDecodeFail"));
        UpdateItemAll();
        return;
    }
    startTestRecord();
}

void CSetSoundPlayType::on_btnCancel_clicked()
{
    reject();
}

void CSetSoundPlayType::on_btnSend_clicked()
{
    CloseAudioFile();
    const QString text = m_bIPC ? QString() : QStringLiteral("[%1]").arg(m_nChannel);
    QByteArray bytes = LocalText::toLocal8(text);
    // The library copies the text during the call.  Send stays off until
    // the result, or the window's time limit, ends the upload.
    const long device = m_lDevID;
    const int channel = m_nChannel;
    // The lambda holds copies, not the dialog, and is mutable so that bytes.data() yields a
    // writable pointer.
    const int sent = m_sendWait->write({device, channel, kVoiceConfigType, 0, true}, [device, channel, bytes]() mutable {
        return CGlobalLogic::Instance()->saveDeviceConfig(device, channel, kVoiceConfigType, bytes.data(),
                                                          int(bytes.size()));
    });
    if (sent <= 0)
        showSendResult(sent); // refused at once: no result will come
    UpdateItemAll();
}

void CSetSoundPlayType::onUpdateLabelTimeLimit(int nCount)
{
    ui->labelTime->setText(QString::number(nCount));
}

void CSetSoundPlayType::onDeviceConfigSaved(long lDeviceID, int nChannel, int nConfigType, int nResult)
{
    if (nConfigType != kVoiceConfigType)
        return;
    // Only the result of this dialog's upload, while it waits for it.
    if (!m_sendWait->takeWrite(&nResult, nullptr, [&](const CAnswerWait::Request &r) {
            return r.device == lDeviceID && r.channel == nChannel;
        }))
        return;
    showSendResult(nResult);
    UpdateItemAll();
}

void CSetSoundPlayType::showSendResult(int nResult)
{
    // A result of 0 is not a success: it falls to the default branch and shows nError = 0.
    if (nResult >= 1) {
        FancyMessageBox::showMessage(tr("Save Success !"));
        return;
    }
    QString reason;
    switch (nResult) {
    case -103:
        reason = tr("OverLimit");
        break;
    case -109:
        reason = tr("NotFile");
        break;
    case -3:
        reason = tr("ConnectError");
        break;
    case -1:
    case -101:
    case -117:
    case -515:
        reason = tr("UnKnowError");
        break;
    default:
        reason = tr("nError = %1").arg(nResult);
        break;
    }
    FancyMessageBox::showMessage(tr("%1 %2").arg(tr("Save Fail"), reason));
}

void CSetSoundPlayType::done(int result)
{
    // In a QDialog, reject comes through done, so closing the dialog also ends a recording or
    // test; the label and buttons are then reset for the next time it is shown.
    endSideThreads();
    ui->labelTime->setText(QString::number(kFullSeconds));
    UpdateItemAll();
    CBoxDialog::done(result);
}

void CSetSoundPlayType::UpdateItemAll()
{
    if (m_bStartRecord) {
        for (QPushButton *b : {ui->btnStart, ui->btnTest, ui->btnSend, ui->btnCancel})
            b->setEnabled(false);
        ui->btnStop->setEnabled(true);
    } else if (m_bTestRecord) {
        for (QPushButton *b : {ui->btnStart, ui->btnTest, ui->btnSend, ui->btnCancel})
            b->setEnabled(false);
    } else {
        for (QPushButton *b : {ui->btnStart, ui->btnStop, ui->btnTest, ui->btnSend, ui->btnCancel})
            b->setEnabled(true);
        // One upload at a time.
        ui->btnSend->setEnabled(!m_sendWait->writePending());
    }
}

// ---------------------------------------------------------------------------
// Test playback (the worker runs on m_threadTestRecord)
// ---------------------------------------------------------------------------
int CSetSoundPlayType::testRecordThread(void *param)
{
    if (param)
        static_cast<CSetSoundPlayType *>(param)->testRecord();
    return 0;
}

void CSetSoundPlayType::startTestRecord()
{
    // Must be cleared before the start: the worker tests it first and would leave without playing
    // a frame.
    m_bExitThread = false;
    m_threadTestRecord->exit();
    m_threadTestRecord->start(QThread::InheritPriority);
}

int CSetSoundPlayType::testRecord()
{
    bool open = false;
    {
        QMutexLocker lock(&m_mutex);
        // The file may have been closed between the click and the start of this thread.
        open = m_FpAudio != nullptr;
    }
    if (!open) {
        // The port was opened for this run: it is closed on every way out.
        CGlobalLogic::Instance()->openTalk(kTalkPort, false);
        return -1;
    }
    char frame[kFrameBytes];
    while (m_bTestRecord && !m_bExitThread) {
        // The pause spaces the frames out. Both flags are tested again after it because a stop can
        // come during the pause.
        if (!CZorvikThread::mySleep(kFramePeriodMs) || !m_bTestRecord || m_bExitThread)
            break;
        if (ReadAudioFile(frame, kFramePayload) != kFramePayload)
            break; // the end of the file, or it was closed meanwhile
        CGlobalLogic::Instance()->inputAudioData(kTalkPort, frame, kFrameBytes);
    }
    CloseAudioFile();
    CGlobalLogic::Instance()->openTalk(kTalkPort, false);
    emit stopTestRecord();
    return 0;
}

void CSetSoundPlayType::endSideThreads()
{
    // The library joins its capture thread on close: no delivery follows.
    if (m_bStartRecord) {
        const int ret = CGlobalLogic::Instance()->closeAudioRecord(DeviceVendor_Qelt);
        qCDebug(lcConfig) << "closeAudioRecord nRet = " << ret;
        m_bStartRecord = false;
    }
    // Clearing the flag lets the playback loop end; the file closes last, when neither side thread
    // uses it any more. The worker can finish while this thread waits, since its closing signal is
    // queued.
    m_bTestRecord = false;
    m_threadTestRecord->stopAndWait();
    CloseAudioFile();
}
