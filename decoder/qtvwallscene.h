// The video wall: a 2000 x 1000 scene showing the decoders of one scheme.
// In edit mode decoders are dropped on it from the decoder tree; each drop
// adds a window to the shown scheme.  The scene never owns the scheme: the
// page tells it when a scheme goes (forgetScheme) before destroying it.
#pragma once

#include <QGraphicsScene>
#include <QMap>
#include <QStringList>

class CDecoderItem;
struct PREPROGRAM;

class QTVWallScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit QTVWallScene(QObject *parent = nullptr);

    void setEditable(bool editable);
    bool isEditable() const { return bEdiable; }
    void initScene(PREPROGRAM *p);
    // The scheme is about to be destroyed: its items go and it is forgotten.
    void forgetScheme(PREPROGRAM *p);
    bool removeItem(long decId);
    PREPROGRAM *scheme() const { return m_preprogram; }
    CDecoderItem *decoderItem(long decId) const { return m_decItemMap.value(decId, nullptr); }
    virtual QStringList mimeTypes() const;

signals:
    void doubleClicked(long decId);
    void rightClicked(long decId);

public slots:
    void clear();
    void onDeviceDisconnect(long lDevID);
    void onDeviceConnect(long lDevID);

protected:
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;

private:
    void addDecoderItem(CDecoderItem *item, long decId);

    PREPROGRAM *m_preprogram = nullptr;
    bool bAccept = false;
    bool bEdiable = false;
    QMap<long, CDecoderItem *> m_decItemMap;
};
