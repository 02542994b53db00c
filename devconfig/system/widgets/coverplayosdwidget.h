// A small white box showing one overlay title (the channel name or the time)
// over a channel's still picture, where the device draws that title on the
// video.  The user drags it with the mouse, any button, to a new place inside
// the picture; the overlay page reads its position back when it saves.
//
// The owner sizes and places the box first, then gives it the picture area
// with setPicRect: the limits of a drag are taken from the box's size at that
// moment.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;

class COverplayOSDWidget : public QWidget
{
    Q_OBJECT
public:
    // `type` is the kind of title the owner shows in the box (0 channel
    // name, 1 time); the box only keeps it.
    COverplayOSDWidget(QWidget *parent, int type);
    ~COverplayOSDWidget() override;

    // The picture area x, y, w, h in the parent's coordinates and the text to
    // show.  The box's top-left corner stays within (x, y) .. (x + w − own
    // width, y + h − own height); where the second is the smaller, it wins.
    void setPicRect(int x, int y, int w, int h, const QString &text);
    void setLabelText(const QString &text);
    QString getName() const;
    // The family of the box's font at the default size and weight.
    QFont getFont() const;

    int type() const { return m_nType; }
    // The hidden label that holds the text; owners measure the box by its
    // font.
    QLabel *label() const { return m_label; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static QString fontFamily();
    static int fontPointSize();

    QPoint m_curPos;  // while dragging: the global cursor position at the press
    QRect m_curRect;  // the geometry at the last press, release or setPicRect
    QLabel *m_label = nullptr;
    QString m_strName;
    int m_nType = 0;
    bool m_bPress = false;
    int m_nWidth = 0;
    int m_nHeight = 0;
    // Limits of the top-left corner.  Until the picture area is known the
    // box stays at the parent's origin when dragged.
    int m_nMinWidth = 0;
    int m_nMinHeight = 0;
    int m_nMaxWidth = 0;
    int m_nMaxHeight = 0;
};
