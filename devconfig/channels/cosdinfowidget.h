// The box that shows a channel's extra text lines over its picture, one
// line per 24 x GUI-scale rows, which the user drags inside the picture.
// It keeps its own copy of the channel's text line record.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <memory>

class QLabel;
struct Kestrin_OSDInfoConfig;

class COsdInfoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit COsdInfoWidget(QWidget *parent);
    ~COsdInfoWidget() override;

    // The picture area (x, y, w, h in the parent's coordinates), the number
    // of lines to show (within the record's 12) and the channel's record.
    // The box's top-left stays within (x, y) .. (x + w - its width,
    // y + h - its height), taken from its size now.
    void setPicRect(int x, int y, int w, int h, int lines, const Kestrin_OSDInfoConfig *info);

    // The hidden label holding the longest line (in 8-bit bytes), by whose
    // font the box is measured.
    QLabel *label() const { return m_label; }
    QStringList lines() const;
    static QFont lineFont();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint m_curPos;
    QRect m_curRect;
    QLabel *m_label = nullptr;
    int m_nOsdNum = 0;
    std::unique_ptr<Kestrin_OSDInfoConfig> m_osdInfo;
    bool m_bPress = false;
    int m_nMinWidth = 0;
    int m_nMinHeight = 0;
    int m_nMaxWidth = 0;
    int m_nMaxHeight = 0;
};
