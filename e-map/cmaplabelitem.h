// Markers drawn over a map picture.
//
// CMapLabelItem marks a camera, an alarm device or a device; CMapImageItem
// marks the link to a map below this one.  An item reads its kind and text
// from its element of the map document, writes its position back when it is
// dragged in edit mode, and blinks its text while its camera's alarm runs.
// Items keep their size on screen at every zoom (they ignore the view's
// transformation) and paint into their own device-coordinate cache.
//
// An item built from a bare text has no element: its key is empty and it
// writes no position.
#pragma once

#include <QGraphicsWidget>
#include <QPointF>
#include <QString>
#include <QTimer>

class QFontMetrics;
class TiXmlElement;

class CMapLabelItem : public QGraphicsWidget
{
    Q_OBJECT
public:
    static constexpr int kBlinkMs = 400;
    static constexpr int kBlinkTailMs = 3000;

    CMapLabelItem(const QString &text, bool editable, QGraphicsItem *parent = nullptr);
    CMapLabelItem(TiXmlElement *element, bool editable, QGraphicsItem *parent = nullptr);
    ~CMapLabelItem() override;

    virtual TiXmlElement *getNodeInfo() const { return m_pinfo; }
    virtual void initItem();
    virtual QPoint iconPosition() const;
    virtual QRect textPosition() const;
    virtual QRect closeBtnPosition() const;
    virtual void drawIcon(QPainter *painter);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

    // The key within the scene (the element's id).
    void setIndex(const QString &index) { m_index = index; }
    QString index() const { return m_index; }
    int type() const override { return Type; }
    int kind() const { return m_type; }
    QString mark() const { return m_mark; }
    bool isEditable() const { return m_editEnable; }
    Qt::GlobalColor textColor() const { return m_textColor; }
    bool isBlinking() const { return m_timer != 0; }
    int blinkTimerId() const { return m_timer; }
    const QTimer &blinkTail() const { return m_Timer; }

    // Takes the element out of the document (freed with its subtree).
    void clearXml();
    // Forgets the element without touching it: the document is about to
    // free it.
    void detachXml() { m_pinfo = nullptr; }
    void setEditble(bool editable) { m_editEnable = editable; }
    void setPos(const QPointF &pos) { QGraphicsItem::setPos(pos); }
    // Connects the signals to the CMapScene the item is in; nothing otherwise.
    void initSignals();

    enum { Type = UserType + 1501 };

public slots:
    void start(int loopCount = 0);
    void stop(int loopCount = 1);
    void onTimeOut();

signals:
    void Clicked();
    void Clicked(QString index);
    void Clicked(void *item);
    void RClicked();
    void RClicked(QString index);
    void RClicked(void *item);
    void DoubleClicked();
    void DoubleClicked(QString index);
    void DoubleClicked(void *item);
    void itemRmoved(QString index);
    void itemMoved();
    void itemMoveDeviceInfo(QString id, QPoint pos);
    void emitMouseDoubleEvent(QString id, QPoint pos);

protected:
    void timerEvent(QTimerEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

    int markWidth() const;
    void drawPicture(QPainter *painter, const char *relative);
    QString elementId() const;

    QString m_index;
    int m_type = 1;
    TiXmlElement *m_pinfo = nullptr;
    QFontMetrics *m_metrics = nullptr;
    QString m_mark;
    bool m_bmove = false;
    bool m_editEnable = false;
    QPointF m_startPos;
    QPointF m_startMousePos;
    Qt::GlobalColor m_textColor = Qt::white;
    int m_timer = 0;
    QTimer m_Timer;

private:
    void construct(bool editable);
};

class CMapImageItem : public CMapLabelItem
{
public:
    CMapImageItem(const QString &text, bool editable, QGraphicsItem *parent = nullptr);
    CMapImageItem(TiXmlElement *element, bool editable, QGraphicsItem *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;
    void drawIcon(QPainter *painter) override;

    enum { Type = UserType + 1502 };
    int type() const override { return Type; }
};
