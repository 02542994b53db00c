// The list of faces cut out of a video frame, with sex and age, the newest
// on top.  A feeder hands faces and frame over with SetInfo; the list's own
// display thread passes them on through the gateway's face feed
// (emitSetAiFaceInfo), which both face lists follow on the GUI thread.
//
// The feed carries pointers into a copy the display thread makes for each
// hand-over (aifacefeed.h): a later SetInfo goes into the next copy, never
// into one a list may still be reading.
#pragma once

#include "aifaceicon.h"
#include "core/kestrinmetatypes.h"
#include "core/mythread.h"

#include <QImage>
#include <QMutex>
#include <QString>
#include <QThreadPool>
#include <QWidget>
#include <atomic>
#include <memory>

class CGlobalLogic;
class QListWidget;

namespace AiFace {
class HandOvers;
}

class CAiFaceRightInfoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CAiFaceRightInfoWidget(QWidget *parent = nullptr);
    // Waits until the display thread has ended and every cut-out taken is
    // written; a writer still busy after two seconds is reported as a warning.
    ~CAiFaceRightInfoWidget() override;

    // Takes nCount and 30 face records with a frame of width x height
    // pixels (3 bytes each); the display thread passes them on when
    // needShow is not 0.  Refuses (false, nothing taken) a frame larger
    // than 4096 x 2048, a negative size, or missing records or pixels.
    bool SetInfo(int nCount, const Kestrin_AIFaceInfo_CV_Face *faces, const unsigned char *frame, int width,
                 int height, int needShow);

    // Saves the part of the frame under face `id`'s rectangle as
    // "face_image_<id>.png" in the capture folder, red and blue exchanged.
    // The rectangle is clipped to the frame and its width rounded down to a
    // multiple of 4; false, and no file, when nothing is left of it.
    bool GetImageByID(int id, const Kestrin_AIFaceInfo_CV_Face *faces, const unsigned char *frame, int width,
                      int height);
    // The same cut-out in memory; a null image when nothing is left of it.
    static QImage cutOut(int id, const Kestrin_AIFaceInfo_CV_Face *faces, const unsigned char *frame, int width,
                         int height);

    // The list's cut-out files are written here, one at a time in the order
    // they were cut, never on the GUI thread.  Jobs go in with
    // ThreadJoin::start and are waited for with ThreadJoin::wait.
    QThreadPool *cutOutWriter() const { return m_cutOutWriter.get(); }
    // How long the list, when it goes, waits for its cut-out writer before
    // it says it is still waiting; 0 or less restores the default.
    static constexpr qint64 kWriterNoticeMs = 2000;
    static void setWriterNoticeMs(qint64 ms);

    void StartShowAiFaceInfoThread();
    // Asks the display thread to end and waits until it has.
    void StopShowAiFaceInfoThread();

    QListWidget *listWidget() const { return m_rightListWidget; }
    int maxShowFaceInfoNum() const { return m_nMaxShowFaceInfoNum; }

public slots:
    void SetAllAiFaceInfo(int nCount, Kestrin_AIFaceInfo_CV_Face *faces, unsigned char *frame, int width,
                          int height);
    void onGetMaxShowFaceInfoNum(int nHeight);

private:
    static int ShowAiFaceInfoThread(void *widget);
    void ShowAiFaceInfo();

    CZorvikThread m_threadShowAiFaceInfo;
    std::atomic<bool> m_bExitThread{true};
    QListWidget *m_rightListWidget = nullptr;
    QString strSex[2];
    int m_nMaxShowFaceInfoNum = 0;
    QMutex m_mutexImage; // guards the five fields below
    int m_nNeedShowFace = 0;
    std::unique_ptr<Kestrin_AIFaceInfo_CV_Face[]> m_aifaceInfo_CV_Face;
    int m_nFaceCount = -1;
    std::unique_ptr<unsigned char[]> m_pImageInfo;
    int m_nWidth = AiFace::kMaxFrameWidth;
    int m_nHeight = AiFace::kMaxFrameHeight;

    CGlobalLogic *m_gateway = nullptr;
    std::unique_ptr<QThreadPool> m_cutOutWriter;
    AiFace::HandOvers *m_handOvers = nullptr;
};
