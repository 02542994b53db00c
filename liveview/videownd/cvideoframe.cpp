/*
 * Serves as the surface of a video pane and, for a nonzero type, paints a still picture scaled to
 * its size. Picture calls only store a file name and a show flag; paintEvent later loads the file
 * through a one-entry cache. Frame buffers arrive in slot_BufferChanged, which keeps a private
 * copy and reports whether one is held. Drops are decoded here and passed on as signals, and a
 * see-through child draws the zoom selection above the rest.
 */
#include "cvideoframe.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>
#include <cstring>

namespace {
// Values of slot_BufferChanged's buffer argument that are not frame addresses.
constexpr ulong kBufferReleased = 0;
constexpr ulong kBufferPaused = 1;

// Also matches two spellings of one existing file, such as a relative and an absolute path. If the
// first file is missing, only the text counts.
bool sameFile(const QString &a, const QString &b)
{
    return a == b || (QFileInfo::exists(a) && QFileInfo(a) == QFileInfo(b));
}
} // namespace

// Outline drawn over the surface between two drag corners, which are kept as given, in either
// order. It is a child of the surface and is deleted with it.
class CVideoFrame::SelectionBand : public QWidget
{
public:
    explicit SelectionBand(QWidget *surface)
        : QWidget(surface)
    {
        // Without this the band would take the mouse events meant for the surface below it, since
        // it covers the whole area.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        setGeometry(surface->rect());
    }

    void setBand(const QPoint &p1, const QPoint &p2, const QPen &pen)
    {
        m_p1 = p1;
        m_p2 = p2;
        m_pen = pen;
        update();
    }
    QRect band() const
    {
        // Equal corners mean no band. Otherwise the corners are sorted: (50,10) and (20,40) give
        // top left (20,10) and bottom right (50,40), which QRect counts as 31 by 31 because both
        // corners belong to it.
        if (m_p1 == m_p2)
            return {};
        return QRect(QPoint(qMin(m_p1.x(), m_p2.x()), qMin(m_p1.y(), m_p2.y())),
                     QPoint(qMax(m_p1.x(), m_p2.x()), qMax(m_p1.y(), m_p2.y())));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_p1 == m_p2)
            return;
        QPainter painter(this);
        painter.setPen(m_pen);
        // The first corner is repeated as the fifth point to close the outline. Walking the raw
        // corners works for any drag direction, so no sorting is needed.
        const QPoint corners[] = {m_p1, QPoint(m_p1.x(), m_p2.y()), m_p2, QPoint(m_p2.x(), m_p1.y()), m_p1};
        painter.drawPolyline(corners, 5);
    }

private:
    QPoint m_p1;
    QPoint m_p2;
    QPen m_pen;
};

CVideoFrame::CVideoFrame(QWidget *parent, int type)
    : QFrame(parent)
    , m_nType(type)
{
    setAcceptDrops(true);
}

// The picture file belongs to the surface, so the one still named here is deleted from disk with
// it.
CVideoFrame::~CVideoFrame()
{
    if (!m_strSaveFile.isEmpty())
        QFile::remove(m_strSaveFile);
}

void CVideoFrame::setSelectionBand(const QPoint &p1, const QPoint &p2, const QPen &pen)
{
    // The child is made at the first real selection; clearing a band that never existed creates
    // nothing.
    if (!m_band) {
        if (p1 == p2)
            return;
        m_band = new SelectionBand(this);
    }
    m_band->setBand(p1, p2, pen);
    m_band->setVisible(p1 != p2);
    if (p1 != p2)
        m_band->raise();
}

QRect CVideoFrame::selectionBand() const
{
    // isHidden tells only whether the band itself was hidden, so a selection still counts while
    // the pane around it is not on screen.
    return m_band && !m_band->isHidden() ? m_band->band() : QRect();
}

void CVideoFrame::resizeEvent(QResizeEvent *event)
{
    if (m_band)
        m_band->setGeometry(rect());
    QFrame::resizeEvent(event);
}

void CVideoFrame::setType(int type)
{
    if (m_nType == type)
        return;
    m_nType = type;
    update();
}

bool CVideoFrame::ShowPlaybackPicture(const QString &path)
{
    // Kept before the member is overwritten, so the old file can be deleted once the new name is
    // in place. An empty path deletes the old picture too, and paintEvent then stops at the empty
    // name.
    const QString previous = m_strSaveFile;
    m_strSaveFile = path;
    if (!path.isEmpty())
        m_bPlayStatus = true;
    // The same path again is the picture being shown: deleting it would leave
    // the pane with nothing to paint.
    if (!previous.isEmpty() && !sameFile(previous, path))
        QFile::remove(previous);
    update();
    return true;
}

bool CVideoFrame::ShowPlatePicture(const QString &saveFile, int, const QString &msg, const QString &file, bool show)
{
    m_strSaveFile = saveFile;
    m_strMsg = msg;
    m_strFile = file;
    // With show false the names are still stored, but paintEvent draws nothing.
    m_bPlayStatus = show;
    update();
    return true;
}

// The first argument is 0, 1 or the address of a frame with at least `size` readable bytes. The
// bytes are copied before the slot returns, so the sender may reuse its buffer afterwards. An
// address with a size of 0 or less changes nothing, and the present status is sent again.
void CVideoFrame::slot_BufferChanged(ulong dwBuffer, int width, int height, int size)
{
    if (dwBuffer == kBufferReleased) {
        _imageWidth = _imageHeight = _size = 0;
        m_pVideoData.reset();
        _bStartPreiview = false;
    } else if (dwBuffer == kBufferPaused) {
        // The old buffer stays allocated, but the zeroed size makes the next frame look different,
        // so that frame gets a new buffer and turns the status back to 1.
        _imageWidth = _imageHeight = _size = 0;
        _bStartPreiview = false;
    } else if (size > 0) {
        // A new size alone (same geometry, other format) also needs a new
        // buffer, or the copy runs past the old one.
        if (width != _imageWidth || height != _imageHeight || size != _size || !m_pVideoData) {
            m_pVideoData = std::make_unique<unsigned char[]>(size_t(size));
            _imageWidth = width;
            _imageHeight = height;
            _size = size;
            _bStartPreiview = true;
        }
        std::memcpy(m_pVideoData.get(), reinterpret_cast<const void *>(dwBuffer), size_t(size));
    }
    emit setWndStatus(_bStartPreiview ? 1 : 0);
}

void CVideoFrame::slot_setImageBack(int a, int, QString file, QString saveFile, QString msg, char *, char *)
{
    m_bPlayStatus = a != 0;
    m_strFile = file;
    m_strSaveFile = saveFile;
    m_strMsg = msg;
    update();
}

const QImage &CVideoFrame::picture()
{
    // A file that cannot be read leaves a null image under its name, so it is not tried again at
    // every repaint.
    if (m_loadedFile != m_strSaveFile) {
        m_loadedFile = m_strSaveFile;
        m_loadedPicture = QImage(m_strSaveFile);
    }
    return m_loadedPicture;
}

void CVideoFrame::paintEvent(QPaintEvent *)
{
    // A video surface is the library's to draw.
    if (m_nType == 0 || !m_bPlayStatus || m_strSaveFile.isEmpty())
        return;
    const QImage &image = picture();
    if (image.isNull())
        return;
    // Leaves one pixel on each side out of the size: a surface of 200 by 100 scales the picture to
    // 198 by 98, without keeping its proportions.
    const QRect target = rect().adjusted(1, 1, -1, -1);
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0),
                      image.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void CVideoFrame::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    // Qt sends the drop only to a widget that accepted the enter event, so a format missing here
    // never reaches dropEvent.
    if (data->hasFormat(QLatin1String(kChannelFormat)) || data->hasFormat(QLatin1String(kExchangeFormat))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
}

void CVideoFrame::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data->hasFormat(QLatin1String(kChannelFormat))) {
        const QStringList fields =
            QString::fromLatin1(data->data(QLatin1String(kChannelFormat))).split(QLatin1Char('_'));
        bool deviceOk = false;
        bool channelOk = false;
        const long device = fields.size() >= 2 ? fields.at(0).toLong(&deviceOk) : 0;
        const int channel = fields.size() >= 2 ? fields.at(1).toInt(&channelOk) : -1;
        // "3_0" opens channel 0 of device 3. "3", "x_1", "0_1" and "3_-1" emit nothing, yet the
        // drop is still accepted below. Fields after the second are not looked at.
        if (deviceOk && channelOk && device > 0 && channel >= 0)
            emit sig_openVideoByDrag(device, channel);
        // The drag source gets this as the result, so it does not take the drop for a completed
        // move and remove its own item.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    } else if (data->hasFormat(QLatin1String(kExchangeFormat))) {
        bool ok = false;
        const int window = QString::fromLatin1(data->data(QLatin1String(kExchangeFormat))).toInt(&ok);
        if (ok && window >= 0)
            emit sig_changeWndByDrag(window);
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    }
}
