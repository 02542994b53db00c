// The overview in the bottom-right corner of the map view: the whole map
// picture, a green frame for the part the view shows and a red dot for every
// item.  It starts collapsed to its 15 x 15 toggle button.  A click or a drag
// with the left button asks the view to centre on that map point.
#pragma once

#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QWidget>
#include <array>

class QGraphicsWidget;
class QToolButton;

class CThumbnail : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kButtonPx = 15;
    static constexpr int kWidthPx = 200;
    static constexpr int kHeightPx = 150;

    explicit CThumbnail(QWidget *parent = nullptr);
    CThumbnail(const QPixmap &picture, QWidget *parent = nullptr);

    void setPixmap(const QPixmap &picture);
    // The view's height divided by its width.  A ratio that is not a
    // positive number (a view not laid out yet, 0 wide or 0 high) is
    // ignored: the frame and the scales would be divided by zero.
    void sethwscale(double ratio);
    void setItems(QMap<QString, QGraphicsWidget *> &items);
    QPoint mapToThumbnail(const QPoint &pos) const;
    QPoint mapToScene(const QPoint &pos) const;

    int fixWidth() const { return m_fixWidth; }
    int fixHeight() const { return m_fixHeight; }
    double factor() const { return m_factor; }
    QPoint offset() const { return m_offset; }
    QSize fieldSize() const { return QSize(m_field[2].x(), m_field[2].y()); }
    QList<QPoint> itemPoints() const { return m_items; }
    QToolButton *toggleButton() const { return m_showHide; }

public slots:
    void scaled(double zoom);
    void translate(int x, int y);
    void translate(const QPoint &pos);
    void showHide(bool show);
    void updateItems(QMap<QString, QGraphicsWidget *> &items);

signals:
    void translateto(QPoint pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initWidget();
    void setField(int w, int h);
    void emitSceneTarget(const QPoint &pos);

    int m_fixWidth = kWidthPx;
    int m_fixHeight = kHeightPx;
    QPixmap m_pixmap;
    double m_factor = 1;
    double m_scaleX = 1;
    double m_scaleY = 1;
    QPoint m_offset;
    std::array<QPoint, 4> m_field;
    QList<QPoint> m_items;
    QToolButton *m_showHide = nullptr;
};
