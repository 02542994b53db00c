// One decoder on the video wall: a rectangle with its name that, in edit
// mode, moves and resizes with eight handles, inside the 2000 x 1000 wall.
// Every finished drag writes the item's place and size into the scheme
// window it shows (DECODER_WND, owned by the scheme store).
#pragma once

#include <QGraphicsRectItem>
#include <QGraphicsWidget>
#include <QList>
#include <QString>

struct DECODER_WND;

// A resize handle, a child of its decoder item.
class EResizeFocus : public QGraphicsRectItem
{
public:
    enum PosInHost {
        NORTH_MIDDLE = 0,
        NORTH_EAST,
        EAST_MIDDLE,
        SOUTH_EAST,
        SOUTH_MIDDLE,
        SOUTH_WEST,
        WEST_MIDDLE,
        NORTH_WEST
    };
    enum { Type = UserType + 1 };

    EResizeFocus(double len, PosInHost pos, QGraphicsItem *parent);
    EResizeFocus(PosInHost pos, QGraphicsItem *parent);

    int type() const override { return Type; }
    PosInHost getInHost() const { return posInHost; }
    void locateInHost();
    Qt::CursorShape cursorShape() const;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;

private:
    PosInHost posInHost;
    double wsize;
};

class CDecoderItem : public QGraphicsWidget
{
    Q_OBJECT
public:
    enum MouseMode { MOVE = 0, RESIZE = 1 };
    enum { Type = UserType + 100 };

    // The wall in scene units; an outline may touch its far edges.
    static constexpr int kWallWidth = 2000;
    static constexpr int kWallHeight = 1000;

    explicit CDecoderItem(QGraphicsItem *parent = nullptr);
    explicit CDecoderItem(const QString &name, QGraphicsItem *parent = nullptr);
    ~CDecoderItem() override;

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void initItem(DECODER_WND *w);
    void setEditable(bool editable) { bEditable = editable; }
    bool isEditable() const { return bEditable; }
    void setFillColor(unsigned int rgb);
    unsigned int fillRgb() const { return fillColor; }
    void showResizeFocus(bool show);
    // True when the outline, in scene coordinates, leaves the wall.
    bool handleCollisions(QGraphicsItem *r) const;
    virtual QStringList mimeTypes() const;

    QString itemName() const { return name; }
    DECODER_WND *window() const { return m_xmlNode; }
    QSizeF outerSize() const { return {width, height}; }
    const QList<EResizeFocus *> &handles() const { return resizeFocus; }
    // The dotted outline of a drag in progress, or none.
    QGraphicsRectItem *dragOutline() const { return dashRect; }

signals:
    void doubleClicked(long decId);
    void rightClicked(long decId);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;

private:
    void setup();
    void createResizeFocus();
    long decoderId() const;
    QRectF innerRect() const;

    double width = 0;
    double height = 0;
    double margin = 0;
    MouseMode myMode = MOVE;
    QColor myColor;
    QList<EResizeFocus *> resizeFocus;
    EResizeFocus *curResizeFocus = nullptr;
    QPointF lastPoint;
    QGraphicsRectItem *dashRect = nullptr;
    QGraphicsRectItem *moveRect = nullptr;
    QString name;
    bool bEditable = false;
    DECODER_WND *m_xmlNode = nullptr;
    unsigned int fillColor = 0;
};
