/*
 * Carries faces and frames across three threads into a list of cut-outs. SetInfo stores the
 * feeder's data in buffers guarded by m_mutexImage; the display thread copies them into a Snapshot
 * and sends that through the gateway. The feed brings it to SetAllAiFaceInfo, which cuts out the
 * faces, queues their files on a one-thread pool and inserts the rows. The display thread must
 * start after the members it uses are set, and must end before they are destroyed.
 */
#include "caifacerightinfowidget.h"

#include "core/cgloballogic.h"
#include "core/privatefile.h"
#include "core/threadjoin.h"
#include "aifacefeed.h"

#include <QBuffer>
#include <QDebug>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QMutexLocker>
#include <QPixmap>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr qsizetype kFrameBytes = qsizetype(AiFace::kMaxFrameWidth) * AiFace::kMaxFrameHeight * 3;
constexpr int kItemHeight = 110;
// How long the list waits for its cut-out writer before it says it is still
// waiting (tests shorten it).
qint64 g_writerNoticeMs = CAiFaceRightInfoWidget::kWriterNoticeMs;

// Size 0 passes here, so SetInfo accepts an empty frame; cutOut refuses it by its own check.
bool frameSizeFits(int width, int height)
{
    return width >= 0 && height >= 0 && width <= AiFace::kMaxFrameWidth && height <= AiFace::kMaxFrameHeight;
}

QString cutOutPath(const QString &folder, int id)
{
    return folder + QStringLiteral("/face_image_%1.png").arg(id);
}

// The picture is encoded in memory first, so a failed encoding never reaches the file. An empty
// folder counts as failure.
bool saveCutOut(const QString &folder, int id, const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (folder.isEmpty() || !image.save(&buffer, "PNG"))
        return false;
    return PrivateFile::write(cutOutPath(folder, id), png);
}

} // namespace

namespace AiFace {

// One hand-over of the display thread (see aifacefeed.h).
struct Snapshot {
    // All 30 records are copied whatever the count, while the frame below is sized to the pixels
    // in use.
    std::array<Kestrin_AIFaceInfo_CV_Face, kMaxFaces> faces{};
    std::vector<unsigned char> frame;
    int count = 0;
    int width = 0;
    int height = 0;
};

} // namespace AiFace

CAiFaceRightInfoWidget::CAiFaceRightInfoWidget(QWidget *parent)
    : QWidget(parent),
      m_aifaceInfo_CV_Face(new Kestrin_AIFaceInfo_CV_Face[AiFace::kMaxFaces]()),
      m_pImageInfo(new unsigned char[kFrameBytes]())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_rightListWidget = new QListWidget(this);
    m_rightListWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_rightListWidget->setMovement(QListView::Static);
    m_rightListWidget->setViewMode(QListView::IconMode);
    m_rightListWidget->setIconSize(QSize(85, 85));
    m_rightListWidget->setResizeMode(QListView::Adjust);
    m_rightListWidget->setFrameShape(QFrame::NoFrame);
    m_rightListWidget->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    m_rightListWidget->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));
    layout->addWidget(m_rightListWidget);

    strSex[0] = tr("Female");
    strSex[1] = tr("Male");

    m_gateway = CGlobalLogic::Instance();
    m_cutOutWriter = std::make_unique<QThreadPool>();
    // With one thread the jobs finish in order. Successive frames reuse the same file names, so
    // with two threads an older picture could land last.
    m_cutOutWriter->setMaxThreadCount(1);
    m_handOvers = AiFace::HandOvers::instance();
    connect(m_gateway, &CGlobalLogic::emitSetAiFaceInfo, this, &CAiFaceRightInfoWidget::SetAllAiFaceInfo);

    // Last, because the thread uses m_gateway and m_handOvers without checking them.
    m_threadShowAiFaceInfo.SetThreadProcess(&CAiFaceRightInfoWidget::ShowAiFaceInfoThread, this);
    StartShowAiFaceInfoThread();
}

void CAiFaceRightInfoWidget::setWriterNoticeMs(qint64 ms)
{
    // The value is shared by all lists, not kept per widget.
    g_writerNoticeMs = ms > 0 ? ms : kWriterNoticeMs;
}

CAiFaceRightInfoWidget::~CAiFaceRightInfoWidget()
{
    // The display thread works on this object through a plain pointer, so it has to end before any
    // member goes.
    StopShowAiFaceInfoThread();
    // The cut-outs already taken are written before the list goes.
    if (!ThreadJoin::wait(m_cutOutWriter.get(), QDeadlineTimer(g_writerNoticeMs))) {
        qWarning() << "CAiFaceRightInfoWidget: still writing face cut-outs; waiting";
        ThreadJoin::wait(m_cutOutWriter.get());
    }
}

void CAiFaceRightInfoWidget::StartShowAiFaceInfoThread()
{
    if (m_threadShowAiFaceInfo.isRunning())
        return;
    // Cleared before the start: the flag begins as true, and a thread that still saw it set would
    // leave its loop at once.
    m_bExitThread = false;
    m_threadShowAiFaceInfo.start(QThread::InheritPriority);
}

void CAiFaceRightInfoWidget::StopShowAiFaceInfoThread()
{
    // Set before waiting, since the loop reads the flag between passes and would otherwise have no
    // sign from here to end.
    m_bExitThread = true;
    m_threadShowAiFaceInfo.stopAndWait();
}

int CAiFaceRightInfoWidget::ShowAiFaceInfoThread(void *widget)
{
    static_cast<CAiFaceRightInfoWidget *>(widget)->ShowAiFaceInfo();
    return 0;
}

void CAiFaceRightInfoWidget::ShowAiFaceInfo()
{
    // The last hand-over; the next one is made once it is gone, so copies
    // do not pile up while the GUI thread is busy.
    std::weak_ptr<const AiFace::Snapshot> last;
    while (!m_bExitThread.load() && !CZorvikThread::isStopRequested()) {
        std::shared_ptr<AiFace::Snapshot> next;
        // An empty weak pointer counts as expired, so the first pass may copy. While a hand-over
        // is still held, SetInfo goes on overwriting the buffers: three calls in that time lead to
        // one hand-over, with the third call's data.
        if (last.expired()) {
            QMutexLocker lock(&m_mutexImage);
            if (m_nNeedShowFace != 0) {
                // Cleared under the same lock as the copy, so one SetInfo is passed on at most
                // once and a newer request is not lost.
                m_nNeedShowFace = 0;
                next = std::make_shared<AiFace::Snapshot>();
                std::copy_n(m_aifaceInfo_CV_Face.get(), AiFace::kMaxFaces, next->faces.begin());
                next->count = m_nFaceCount;
                next->width = m_nWidth;
                next->height = m_nHeight;
                // SetInfo's size check keeps this within the buffer; 640 x 480 gives 921600 bytes.
                const qsizetype bytes = qsizetype(m_nWidth) * m_nHeight * 3;
                next->frame.assign(m_pImageInfo.get(), m_pImageInfo.get() + bytes);
            }
        }
        // The lock is released by now, so a feeder in SetInfo does not wait for the feed.
        if (next) {
            // Noted before keep() takes the pointer away, and weakly, so that this thread does not
            // itself keep the copy alive.
            last = next;
            AiFace::publish(next->faces.data());
            m_gateway->setAiFaceInfo(next->count, next->faces.data(), next->frame.data(), next->width,
                                     next->height);
            m_handOvers->keep(std::move(next));
        }
        CZorvikThread::mySleep(1);
    }
}

// The caller must supply 30 readable records even for a smaller nCount. The count is stored
// unchecked; the lists check its range when the feed arrives.
bool CAiFaceRightInfoWidget::SetInfo(int nCount, const Kestrin_AIFaceInfo_CV_Face *faces, const unsigned char *frame,
                                     int width, int height, int needShow)
{
    if (!faces || !frameSizeFits(width, height))
        return false;
    const qsizetype bytes = qsizetype(width) * height * 3;
    // A frame of 0 bytes may come without pixels.
    if (bytes > 0 && !frame)
        return false;
    QMutexLocker lock(&m_mutexImage);
    // A needShow of 0 also withdraws an earlier frame that has not been copied yet, as its data is
    // replaced below.
    m_nNeedShowFace = needShow;
    m_nFaceCount = nCount;
    std::copy_n(faces, AiFace::kMaxFaces, m_aifaceInfo_CV_Face.get());
    m_nWidth = width;
    m_nHeight = height;
    // Clears the full buffer, so nothing of a larger earlier frame remains behind a smaller one.
    std::memset(m_pImageInfo.get(), 0, size_t(kFrameBytes));
    if (bytes > 0)
        std::memcpy(m_pImageInfo.get(), frame, size_t(bytes));
    return true;
}

void CAiFaceRightInfoWidget::onGetMaxShowFaceInfoNum(int nHeight)
{
    // Whole rows only: a height of 600 gives 5, and one below 110 gives 0, which inserts no rows.
    m_nMaxShowFaceInfoNum = nHeight / kItemHeight;
}

void CAiFaceRightInfoWidget::SetAllAiFaceInfo(int nCount, Kestrin_AIFaceInfo_CV_Face *faces, unsigned char *frame,
                                              int width, int height)
{
    if (!faces || nCount < 1 || nCount >= AiFace::kMaxFaces)
        return;
    AiFace::takeOver(faces);
    QList<int> shown;
    QList<QImage> cut;
    const QString folder = m_gateway->getCapturePath();
    for (int k = 0; k < nCount; ++k) {
        if (faces[k].attr.age <= 0)
            continue;
        // The cut-out owns its pixels, so the writer job can use it after the hand-over has been
        // freed.
        const QImage image = cutOut(k, faces, frame, width, height);
        // The file is written beside the window: encoding and syncing up to
        // 29 pictures a frame must not hold up the GUI thread.
        if (!image.isNull() && !folder.isEmpty())
            ThreadJoin::start(m_cutOutWriter.get(), [folder, k, image] { saveCutOut(folder, k, image); });
        // Null pictures are added as well, to keep both lists parallel: cut.at(p) belongs to face
        // shown.at(p).
        cut << image;
        shown << k;
    }
    if (shown.isEmpty())
        return;

    // Measured for each frame that has faces to show, so the limit follows the window's size.
    onGetMaxShowFaceInfoNum(QWidget::height());
    const int m = m_nMaxShowFaceInfoNum;
    // With 7 faces and room for 5, the first 5 get rows; the other two had their cut-outs queued
    // above all the same.
    for (int p = 0; p < m && p < shown.size(); ++p) {
        // Frees the bottom row before inserting at the top: with m = 5 and 5 rows, row 4 goes.
        // takeItem hands over ownership, hence the delete.
        while (m_rightListWidget->count() >= m)
            delete m_rightListWidget->takeItem(m - 1);
        const int k = shown.at(p);
        const tagKestrin_FaceAttr &attr = faces[k].attr;
        if (attr.age <= 0)
            continue;
        auto *item = new QListWidgetItem;
        // The cut-out as it is in memory: the next frame writes the same
        // file names.  A face that gave no cut-out this time shows none.
        if (!cut.at(p).isNull())
            item->setIcon(QIcon(QPixmap::fromImage(cut.at(p))));
        item->setText(QStringLiteral("%1 %2").arg(strSex[attr.male >= 1 ? 1 : 0]).arg(attr.age));
        item->setSizeHint(QSize(98, 105));
        item->setHidden(false);
        m_rightListWidget->insertItem(0, item);
    }
}

// Encodes and writes on the calling thread, not through the cut-out writer.
bool CAiFaceRightInfoWidget::GetImageByID(int id, const Kestrin_AIFaceInfo_CV_Face *faces,
                                          const unsigned char *frame, int width, int height)
{
    const QImage image = cutOut(id, faces, frame, width, height);
    return !image.isNull() && saveCutOut(m_gateway->getCapturePath(), id, image);
}

QImage CAiFaceRightInfoWidget::cutOut(int id, const Kestrin_AIFaceInfo_CV_Face *faces, const unsigned char *frame,
                                      int width, int height)
{
    if (id < 0 || id >= AiFace::kMaxFaces || !faces || !frame || width <= 0 || height <= 0
        || !frameSizeFits(width, height))
        return QImage();
    const tagKestrin_CV_FaceRect &rect = faces[id].rect;
    // The rectangle's part inside the frame; wide integers, as the record
    // may hold any values.
    const qint64 left = qMax<qint64>(rect.left, 0);
    const qint64 top = qMax<qint64>(rect.top, 0);
    const qint64 right = qMin<qint64>(rect.right, width);
    const qint64 bottom = qMin<qint64>(rect.bottom, height);
    // A clipped span of 0 to 101 gives 100 pixels, and one of 3 gives 0. A reversed rectangle also
    // ends at 0 and yields a null image.
    const int w = int(qMax<qint64>(right - left, 0) / 4 * 4);
    const int h = int(qMax<qint64>(bottom - top, 0));
    if (w <= 0 || h <= 0)
        return QImage();

    QImage image(w, h, QImage::Format_RGB888);
    for (int i = 0; i < h; ++i) {
        // Frame rows follow each other without padding: for width 640, top 10, left 20 and i = 2
        // the offset is (12 * 640 + 20) * 3 = 23100.
        const unsigned char *source = frame + ((top + i) * width + left) * 3;
        uchar *target = image.scanLine(i);
        for (int j = 0; j < w; ++j) {
            // The first and third bytes change places, so 10, 20, 30 becomes 30, 20, 10.
            target[j * 3] = source[j * 3 + 2];
            target[j * 3 + 1] = source[j * 3 + 1];
            target[j * 3 + 2] = source[j * 3];
        }
    }
    return image;
}
