// One tile of the custom channel split on its own: what a new tile shows,
// the toggle, and the icon that follows the toggle state.
#include "testregistry.h"

#include "devconfig/channels/cchndamodewnd.h"
#include "shell/cstylemanager.h"
#include "ui_cchndamodewnd.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace tst_cchndamodewnd_cpp {

// Checks one tile by itself, first untouched and then with its button visible. The tile picks its
// icon while painting, from its current type, so each icon check follows a synchronous repaint()
// in an exposed window. A click on the button flips the type between 1 and 0 and emits
// updateChannelMode with the tile's id.
class tst_CChnDAModeWnd : public QObject
{
    Q_OBJECT

private slots:
    void newTileShowsNothing()
    {
        QWidget parent;
        // Declared after its parent, the tile is destroyed first, so the parent never tries to
        // delete an object on the stack.
        CChnDAModeWnd tile(&parent, 5);
        QCOMPARE(tile.objectName(), QString("CChnDAModeWnd"));
        QCOMPARE(tile.id(), 5);
        QCOMPARE(tile.channelText(), QString());
        QVERIFY(!tile.btnVisible());
        QCOMPARE(tile.form()->frame->height(), 18);
        QCOMPARE(tile.form()->btnDAChange->size(), QSize(40, 16));
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // A tile without its button repaints without touching the icon.
        tile.repaint();
        QCOMPARE(tile.iconPath(), QString());
        QVERIFY(tile.form()->btnDAChange->icon().isNull());
    }

    void toggle()
    {
        QWidget parent;
        CChnDAModeWnd tile(&parent, 3);
        tile.setDAStatus(true);
        tile.setBtnVisible(true);
        tile.setChannelText("A3");
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QCOMPARE(tile.channelText(), QString("A3"));
        tile.repaint();
        // The icon names the mode a click leads to: type 1 shows toD.png, type 0 shows toA.png.
        QCOMPARE(tile.iconPath(), CStyleManager::styleDir() + "/icons/toD.png");
        QSignalSpy clicks(&tile, &CChnDAModeWnd::updateChannelMode);
        QTest::mouseClick(tile.form()->btnDAChange, Qt::LeftButton);
        QCOMPARE(tile.type(), 0);
        tile.repaint();
        QCOMPARE(tile.iconPath(), CStyleManager::styleDir() + "/icons/toA.png");
        QTest::mouseClick(tile.form()->btnDAChange, Qt::LeftButton);
        QCOMPARE(tile.type(), 1);
        QCOMPARE(clicks.size(), 2);
        // The second emission still carries the id 3 given to the constructor, not the new type 1.
        QCOMPARE(clicks.at(1).at(0).toInt(), 3);
    }
};

ZORVIK_TEST(tst_CChnDAModeWnd)

} // namespace tst_cchndamodewnd_cpp
#include "tst_cchndamodewnd.moc"
