// An accordion: a vertical stack of header buttons, each owning a content
// widget right below it; pressing a header opens its content and closes the
// one that was open.
#pragma once

#include "shell/mytoolbutton.h"

#include <QFrame>
#include <QList>
#include <QMap>

class QVBoxLayout;

class CDrawerBoxItem : public CMyToolButton
{
    Q_OBJECT
public:
    static constexpr int kHeightPx = 25; // design pixels

    CDrawerBoxItem(const QString &text, QWidget *content);
    explicit CDrawerBoxItem(QWidget *parent = nullptr);

    void setAlignment(Qt::Alignment align) { m_align = align; update(); }
    Qt::Alignment alignment() const { return m_align; }

signals:
    void pressed(CDrawerBoxItem *item);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Only the drawer box changes a header's state: no clicked(), no toggle.
    void mousePressEvent(QMouseEvent *event) override;

private:
    void init();

    QPixmap m_backHover;
    QPixmap m_arrow;
    Qt::Alignment m_align = Qt::AlignCenter;
};

class CDrawerBox : public QFrame
{
    Q_OBJECT
public:
    explicit CDrawerBox(QWidget *parent = nullptr);

    void addItem(const QString &title, QWidget *content);
    void addItem(CDrawerBoxItem *item);
    // The content widget is handed back to the caller, not deleted.
    void removeItem(CDrawerBoxItem *item);
    int currentIndex() const;
    CDrawerBoxItem *item(int index) const { return m_items.value(index); }
    int count() const { return int(m_items.size()); }

    void setMultiSelectionEnable(bool enable) { m_bMultiSelection = enable; }
    void setItemAlignment(Qt::Alignment align);
    void setTextAlignment(Qt::Alignment align) { m_align = align; }
    void setSizeConstraint(QLayout::SizeConstraint constraint);

    QSize sizeHint() const override;

signals:
    void currentItemChanging(CDrawerBoxItem *item);
    void currentItemChanging(int index);
    void currentItemChanged(CDrawerBoxItem *item);
    void currentItemChanged(int index);

public slots:
    virtual void setCurrentItem(int index);
    virtual void setCurrentItem(CDrawerBoxItem *item);

private:
    QVBoxLayout *m_layout;
    QList<CDrawerBoxItem *> m_items;
    QMap<int, QWidget *> m_widgets;
    CDrawerBoxItem *m_currentitem = nullptr;
    QWidget *m_currentWidget = nullptr;
    bool m_bMultiSelection = false;
    Qt::Alignment m_align = Qt::AlignCenter;
};
