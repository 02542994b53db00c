// The drag payload of the map, and a flat channel list that starts such
// drags.
//
// MyMimeData says yes to "mydata" and "id" whatever it carries (the map
// view's drop handler asks for "id" before it reads the channel key);
// asked for anything else, it answers from the data really stored.
//
// CListWidgetWithDrag drags its current entry with the left button and
// reports right clicks; no window of the program builds one, a page that
// wants a flat list of channels to drop onto a map can.
#pragma once

#include <QListWidget>
#include <QListWidgetItem>
#include <QMimeData>
#include <QPoint>
#include <QStringList>

class QDrag;
class TiXmlElement;

class MyMimeData : public QMimeData
{
    Q_OBJECT
public:
    MyMimeData();

    bool hasFormat(const QString &mimeType) const override;

    const void *mimedate = nullptr; // the dragged entry; not owned
    QStringList myFormats;
};

// A list entry that carries an element of the map document.
class CMyListWidgetItem : public QListWidgetItem
{
public:
    explicit CMyListWidgetItem(const QString &text, QListWidget *list = nullptr, TiXmlElement *element = nullptr)
        : QListWidgetItem(text, list)
        , m_element(element)
    {
    }
    TiXmlElement *element() const { return m_element; }

private:
    TiXmlElement *m_element = nullptr;
};

class CListWidgetWithDrag : public QListWidget
{
    Q_OBJECT
public:
    explicit CListWidgetWithDrag(QWidget *parent = nullptr);

signals:
    void itemRclicked(CMyListWidgetItem *item);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    // Runs the prepared drag; the list owns it.  Tests replace the nested
    // event loop of QDrag::exec here.
    virtual void runDrag(QDrag *drag);

private:
    void startDragOfCurrent();

    QPoint startPos;
};

Q_DECLARE_METATYPE(CMyListWidgetItem *)
