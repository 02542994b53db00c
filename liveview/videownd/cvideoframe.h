// The drawing surface of a video pane: a plain frame whose native window id
// is the pane handle the client library draws into.  It takes the two drag
// formats of the client and, as a picture surface, paints a still picture
// file, which it then owns.
#pragma once

#include <QFrame>
#include <QImage>
#include <QPen>
#include <QRect>
#include <QString>
#include <memory>

class CVideoFrame : public QFrame
{
    Q_OBJECT

public:
    // Drag formats: a channel from the device tree ("<device>_<channel>") and
    // a pane of the same grid (its window number).
    static constexpr const char *kChannelFormat = "realplayChannel_id";
    static constexpr const char *kExchangeFormat = "exchangeChannel_id";

    // type 0: video surface (paints nothing itself); other: picture surface.
    CVideoFrame(QWidget *parent, int type);
    ~CVideoFrame() override;

    // Shows a picture file and deletes the one shown before, unless it is
    // the same file.
    bool ShowPlaybackPicture(const QString &path);
    bool ShowPlatePicture(const QString &saveFile, int, const QString &msg, const QString &file, bool show);

    // The digital-zoom selection band from p1 to p2 (surface coordinates),
    // drawn with `pen` over whatever the surface shows, the library's video
    // included; p1 == p2 takes the band away.
    void setSelectionBand(const QPoint &p1, const QPoint &p2, const QPen &pen);
    // The band shown, normalised; empty when none.
    QRect selectionBand() const;

    int type() const { return m_nType; }
    void setType(int type);
    QString pictureFile() const { return m_strSaveFile; }
    int bufferSize() const { return _size; }
    bool holdsFrame() const { return _bStartPreiview; }

public slots:
    void slot_BufferChanged(ulong dwBuffer, int width, int height, int size);
    void slot_setImageBack(int a, int b, QString file, QString saveFile, QString msg, char *, char *);

signals:
    void setWndStatus(int status);
    void sig_openVideoByDrag(long lDevId, int nChannel);
    void sig_changeWndByDrag(int nDragWndNo);
    void sig_setVRFishType(int nType, int mount, int shape);
    void sig_setVRMountAndShapeType(int mount, int shape);
    void sig_vrMouseEventType(int nType, int nPointX, int nPointY, int nFlag);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    const QImage &picture();

    int _imageWidth = 0;
    int _imageHeight = 0;
    int _size = 0;
    bool _bStartPreiview = false;
    std::unique_ptr<unsigned char[]> m_pVideoData;
    QString m_strFile;
    QString m_strSaveFile;
    QString m_strMsg;
    bool m_bPlayStatus = false;
    int m_nType = 0;

    // Drawn by a see-through child: the library's painting of the surface
    // itself comes first, children are painted after it.
    class SelectionBand;
    SelectionBand *m_band = nullptr;

    // The painted picture, read again only when the file name changes.
    QString m_loadedFile;
    QImage m_loadedPicture;
};
