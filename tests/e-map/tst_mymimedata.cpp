/*
 * Exercises a drag payload and the list widget that creates it. Mouse events sent to a shown list
 * go through the widget's own handlers, and the resulting drag is caught in a list where its
 * payload can be inspected. The payload's format answers are checked separately on a bare object,
 * without a widget.
 */
#include "testregistry.h"

#include "e-map/mymimedata.h"

#include <QApplication>
#include <QDrag>
#include <QSignalSpy>
#include <QTest>

namespace tst_mymimedata_cpp {

namespace {

// Keeps the prepared drags instead of running them.
class DragList : public CListWidgetWithDrag
{
public:
    QList<QDrag *> drags;

protected:
    // QDrag::exec() would run its own event loop until a drop, so the test could not go on to send
    // its next mouse event.
    void runDrag(QDrag *drag) override { drags << drag; }
};

} // namespace

class tst_MyMimeData : public QObject
{
    Q_OBJECT

private slots:
    void formats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("withText");
        QTest::addColumn<bool>("answer");
        // The names "id" and "mydata" are accepted by name alone and with exact case, so "ID" is
        // refused. Plain text depends on what is stored.
        QTest::newRow("id, no data") << "id" << false << true;
        QTest::newRow("mydata") << "mydata" << false << true;
        QTest::newRow("ID") << "ID" << false << false;
        QTest::newRow("plain text, none stored") << "text/plain" << false << false;
        QTest::newRow("plain text, stored") << "text/plain" << true << true;
    }
    void formats()
    {
        QFETCH(QString, format);
        QFETCH(bool, withText);
        QFETCH(bool, answer);
        MyMimeData data;
        if (withText)
            data.setText(QStringLiteral("Gate:Channel1"));
        QCOMPARE(data.hasFormat(format), answer);
        // An accepted "id" still has no bytes behind it and is not listed by formats(). A receiver
        // has to use the mimedate pointer, which is null until someone sets it.
        QVERIFY(data.data(QStringLiteral("id")).isEmpty());
        QVERIFY(!data.mimedate);
        QVERIFY(!data.formats().contains(QStringLiteral("id")));
    }

    void dragStartsBeyondTheDragDistance()
    {
        DragList list;
        list.resize(200, 200);
        auto *entry = new CMyListWidgetItem(QStringLiteral("5_0"), &list);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The item's rectangle is in viewport coordinates, which is why the events go to the
        // viewport and not to the list.
        const QPoint at = list.visualItemRect(entry).center();
        const int distance = QApplication::startDragDistance();
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, at);
        // The limit itself counts as a drag: with a distance of 10, a move of 9 pixels starts
        // nothing and one of 10 starts one.
        QTest::mouseMove(list.viewport(), at + QPoint(distance - 1, 0));
        QVERIFY(list.drags.isEmpty());
        QTest::mouseMove(list.viewport(), at + QPoint(distance, 0));
        QCOMPARE(list.drags.size(), 1);
        auto *payload = qobject_cast<const MyMimeData *>(list.drags.first()->mimeData());
        QVERIFY(payload);
        QCOMPARE(payload->text(), QStringLiteral("5_0"));
        // The payload holds the entry's address, not a copy, so it means something only inside
        // this process and while the entry lives.
        QCOMPARE(payload->mimedate, static_cast<const void *>(entry));
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at + QPoint(distance, 0));
    }

    void emptyListStartsNothing()
    {
        DragList list;
        list.resize(200, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        // A move of 60 pixels on both axes is well past the usual drag distance, so the missing
        // entry is what prevents the drag.
        QTest::mouseMove(list.viewport(), QPoint(80, 80));
        QVERIFY(list.drags.isEmpty());
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, QPoint(80, 80));
    }

    void rightClickNamesTheEntry()
    {
        DragList list;
        list.resize(200, 200);
        auto *entry = new CMyListWidgetItem(QStringLiteral("Floor"), &list);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy clicked(&list, &CListWidgetWithDrag::itemRclicked);
        QTest::mouseClick(list.viewport(), Qt::RightButton, {}, list.visualItemRect(entry).center());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().value<CMyListWidgetItem *>(), entry);
    }
};

ZORVIK_TEST(tst_MyMimeData)

} // namespace tst_mymimedata_cpp
#include "tst_mymimedata.moc"
