// The tour projects panel: tiles follow the gateway's signals and stand in
// ascending id, the add tile refuses a thirty-first project, and the layout
// pictures draw the borders of their split.
#include "shippedskin.h"
#include "simworld.h"
#include "testregistry.h"

#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "core/testseam.h"
#include "liveview/tour/ctourconfigwidget.h"
#include "liveview/tour/ctourprojectconfig.h"
#include "shell/cstylemanager.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <cstring>

namespace tst_ctourconfigwidget_cpp {

namespace {
CGlobalLogic *g()
{
    return CGlobalLogic::Instance();
}

// Appends a group and returns the ID that appendTourGroup writes back into the record. The record
// starts zeroed, so the fields not set here reach the call as 0. A result of 0 or less from the
// append becomes -1, and callers go on without checking for it.
int addGroup(const char *name)
{
    Kestrin_TourGroupInfo group;
    std::memset(&group, 0, sizeof group);
    LocalText::writeField(group.name, QString::fromUtf8(name));
    return g()->appendTourGroup(&group) > 0 ? int(group.ID) : -1;
}

// Builds a record with one valid entry in videoList, for device 1, and everything unset at zero.
// Its id stays 0, so a caller that means an existing project must fill it in.
tagKestrin_ProjectInfo projectRecord(int group, const QString &name, int mode)
{
    tagKestrin_ProjectInfo p;
    std::memset(&p, 0, sizeof p);
    p.nGroupID = group;
    LocalText::writeField(p.name, name);
    p.nWindowMode = mode;
    p.nStayTime = 20;
    p.videoList[0].bValid = true;
    p.videoList[0].lDevID = 1;
    return p;
}

// Stores the project through the gateway instead of the panel, then reads the id the append put
// into the record. Tests compare the tiles straight after this call with no turn of the event
// loop, so a loaded panel has to update before the append returns.
int addProject(int group, const QString &name, int mode = 4)
{
    tagKestrin_ProjectInfo p = projectRecord(group, name, mode);
    return g()->appendTourProject(&p) > 0 ? p.id : -1;
}

// Keeps the panel's own tile order, so comparing the result checks order as well as membership.
QList<int> tileIds(const CTourConfigWidget &panel)
{
    QList<int> ids;
    for (CTourNodeWidget *tile : panel.tiles())
        ids << tile->index();
    return ids;
}

// Compared for exact equality with rendered pixels: kFill is the inside of a pane, kLine a border.
const QColor kFill(160, 169, 185);
const QColor kLine(196, 203, 213);
} // namespace

// Every test gets its own world: init sets it up and cleanup tears it down, so groups and projects
// do not carry over. The panels are locals of the test functions and are therefore destroyed
// before cleanup runs.
class tst_CTourConfigWidget : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;

private slots:
    void initTestCase() { CStyleManager::loadStyles(); }
    void init()
    {
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue));
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        TestSeam::recordNotices(false);
        m_world.tearDown();
    }

    // Qt Test runs splitLines once per row. The counts include the lines on the right and bottom
    // edges: mode 16 is 4 across and 4 down, giving 4 + 4 = 8. A single pane, and a mode that is
    // no known split such as 7, give no lines.
    void splitLines_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("lines");
        QTest::newRow("1") << 1 << 0;
        QTest::newRow("4") << 4 << 4;
        QTest::newRow("6") << 6 << 4;
        QTest::newRow("8") << 8 << 6;
        QTest::newRow("9") << 9 << 6;
        QTest::newRow("16") << 16 << 8;
        QTest::newRow("25") << 25 << 10;
        QTest::newRow("36") << 36 << 12;
        QTest::newRow("64") << 64 << 16;
        QTest::newRow("unknown") << 7 << 0;
    }

    void splitLines()
    {
        QFETCH(int, mode);
        QFETCH(int, lines);
        QCOMPARE(CTourNodeWnd::splitLines(mode, 150, 100).size(), lines);
    }

    void fourPanesPicture()
    {
        const QList<QLine> lines = CTourNodeWnd::splitLines(4, 150, 100);
        // Two rows in a height of 100 put lines at 50 and 100; two columns in a width of 150 put
        // them at 75 and 150. The order is part of the check, horizontal lines first. The lines at
        // 100 and 150 lie just past the last pixels, 99 and 149.
        QCOMPARE(lines, (QList<QLine>{QLine(0, 50, 150, 50), QLine(0, 100, 150, 100), QLine(75, 0, 75, 100),
                                      QLine(150, 0, 150, 100)}));
        CTourNodeWnd wnd(nullptr);
        QCOMPARE(wnd.objectName(), QString("TourNodeWnd"));
        wnd.resize(150, 100);
        QImage image(150, 100, QImage::Format_RGB32);
        image.fill(Qt::black);
        wnd.render(&image);
        QCOMPARE(image.pixelColor(10, 10), kFill);
        QCOMPARE(image.pixelColor(10, 50), kLine);
        QCOMPARE(image.pixelColor(75, 10), kLine);
        // One pixel left of the vertical line and one above the horizontal, so a line that is too
        // thick or shifted shows here.
        QCOMPARE(image.pixelColor(74, 49), kFill);
        // The image is blackened again so that the second round cannot pass on pixels left from
        // the first. With one pane, the two former line points must turn to fill.
        wnd.setWindowMode(1);
        image.fill(Qt::black);
        wnd.render(&image);
        QCOMPARE(image.pixelColor(10, 50), kFill);
        QCOMPARE(image.pixelColor(75, 10), kFill);
    }

    void emptyGroupShowsTheAddTile()
    {
        const int group = addGroup("Hall");
        CTourConfigWidget panel(nullptr);
        QCOMPARE(panel.objectName(), QString("MainWidget_CTourConfigWidget"));
        QVERIFY(panel.projectEditor()->isHidden());
        panel.initProjectData(group, "Hall");
        QCOMPARE(panel.groupBox()->title(), QString("Hall"));
        QVERIFY(panel.tiles().isEmpty());
        QCOMPARE(panel.addButton()->objectName(), QString("AddTourNodeButton"));
        QCOMPARE(panel.addButton()->toolTip(), QString("Add"));
    }

    void tilesFollowTheStore()
    {
        const int group = addGroup("Hall");
        const int a = addProject(group, "Front", 6);
        const int b = addProject(group, "Back", 8);
        const int c = addProject(group, "Side", 1);
        CTourConfigWidget panel(nullptr);
        panel.resize(800, 600);
        panel.show();
        panel.initProjectData(group, "Hall");
        // These three were stored before the panel loaded, so their tiles come from reading the
        // store; the one added later arrives by signal.
        QCOMPARE(tileIds(panel), (QList<int>{a, b, c}));
        QCOMPARE(panel.tile(b)->label()->text(), QString("Back"));
        QCOMPARE(panel.tile(b)->nodeWnd()->windowMode(), 8);

        // A press on a tile's delete button removes that project only.
        QTest::mouseClick(panel.tile(b)->deleteButton(), Qt::LeftButton);
        QCOMPARE(tileIds(panel), (QList<int>{a, c}));
        QCOMPARE(g()->getTourProjectCountByGroupID(group), 2);
        // A newer project arrives last; after a removal all stand in ascending id.
        const int d = addProject(group, "Roof");
        QCOMPARE(tileIds(panel), (QList<int>{a, c, d}));
        // Three tiles and the add tile make four layout items, which puts the add tile at index 3.
        QCOMPARE(panel.tiles().size() + 1, panel.groupBox()->layout()->count()); // the add tile is last
        QCOMPARE(panel.groupBox()->layout()->itemAt(3)->widget(), panel.addButton());

        // Loading again, even the same group, makes new tiles.
        QPointer<CTourNodeWidget> old = panel.tile(a);
        panel.initProjectData(group, "Hall");
        // QPointer turns null once the old tile is destroyed. The check keeps the event loop
        // turning while it waits, so deferred deletion is allowed.
        QTRY_VERIFY(old.isNull());
        QCOMPARE(tileIds(panel), (QList<int>{a, c, d}));
    }

    void projectOfAnotherGroupGetsNoTile()
    {
        const int hall = addGroup("Hall");
        const int yard = addGroup("Yard");
        CTourConfigWidget panel(nullptr);
        panel.initProjectData(hall, "Hall");
        addProject(yard, "Gate");
        QVERIFY(panel.tiles().isEmpty());
        const int front = addProject(hall, "Front");
        // Shows that the panel was listening all along, so the empty list above came from the
        // group check.
        QCOMPARE(tileIds(panel), QList<int>{front});
    }

    void editedProjectRefreshesItsTile()
    {
        const int group = addGroup("Hall");
        const int id = addProject(group, "Front");
        CTourConfigWidget panel(nullptr);
        panel.initProjectData(group, "Hall");
        tagKestrin_ProjectInfo p = projectRecord(group, "Front gate", 9);
        p.id = id;
        // Calls the slot directly and leaves the store alone, so only the tile's refresh is
        // tested.
        panel.onProjectEdited(p);
        QCOMPARE(panel.tile(id)->label()->text(), QString("Front gate"));
        QCOMPARE(panel.tile(id)->nodeWnd()->windowMode(), 9);
        // No tile has this id. Such an edit must be ignored and not create a tile.
        p.id = id + 10;
        panel.onProjectEdited(p);
        QCOMPARE(panel.tiles().size(), 1);
    }

    void thirtyProjectsAtMost()
    {
        const int group = addGroup("Hall");
        // Stops at 29, one below the limit, so the first press on the add tile must still open the
        // editor.
        for (int i = 0; i < 29; ++i)
            QVERIFY(addProject(group, QStringLiteral("P%1").arg(i)) > 0);
        CTourConfigWidget panel(nullptr);
        panel.initProjectData(group, "Hall");
        QTest::mouseClick(panel.addButton(), Qt::LeftButton);
        // The panel itself is never shown here, so the editor can only be visible as a window of
        // its own.
        QVERIFY(panel.projectEditor()->isVisible());
        // An index of -1 means a new project; the edit button passes the project's id instead.
        QCOMPARE(panel.projectEditor()->projectIndex(), -1);
        QCOMPARE(panel.projectEditor()->groupID(), group);
        // Hidden by hand so that the last check speaks for the second press alone.
        panel.projectEditor()->hide();
        QVERIFY(addProject(group, "P29") > 0);
        QTest::mouseClick(panel.addButton(), Qt::LeftButton);
        // The list must hold exactly this one notice, which also proves that the first press
        // raised none. The text is matched letter for letter, spelling included.
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"the tour project cann't more the 30"});
        QVERIFY(panel.projectEditor()->isHidden());
    }

    void editTileOpensTheEditorOnItsProject()
    {
        const int group = addGroup("Hall");
        const int id = addProject(group, "Front");
        CTourConfigWidget panel(nullptr);
        panel.initProjectData(group, "Hall");
        QTest::mouseClick(panel.tile(id)->editButton(), Qt::LeftButton);
        QVERIFY(panel.projectEditor()->isVisible());
        QCOMPARE(panel.projectEditor()->projectIndex(), id);
        QCOMPARE(panel.projectEditor()->nameEdit()->text(), QString("Front"));
        panel.projectEditor()->hide();
    }

    void tilesUnderTheShippedSkin()
    {
        // Makes the skin folder beside the test program reachable inside this world's folder,
        // where applyShippedSkin is told to look. Linking fails if the name is already taken.
        QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/skin"),
                            m_world.path() + QStringLiteral("/skin")));
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), QStringLiteral("default")).isEmpty());
        const int group = addGroup("Hall");
        const int id = addProject(group, "Front");
        CTourConfigWidget panel(nullptr);
        panel.resize(800, 600);
        panel.initProjectData(group, "Hall");
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Every button draws its picture: none is a flat square.
        const auto drawsSomething = [](QWidget *w) {
            const QImage shot = w->grab().toImage();
            const QColor corner = shot.pixelColor(0, 0);
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (shot.pixelColor(x, y) != corner)
                        return true;
            return false;
        };
        QVERIFY(drawsSomething(panel.addButton()));
        QVERIFY(drawsSomething(panel.tile(id)->editButton()));
        QVERIFY(drawsSomething(panel.tile(id)->deleteButton()));
        const QImage add = panel.addButton()->grab().toImage();
        // Compares the centre with a point a fifth of the way in: (50, 50) against (20, 20) on a
        // button 100 pixels square. A frame around an empty middle would satisfy drawsSomething
        // but fail here.
        QVERIFY(add.pixelColor(add.width() / 2, add.height() / 2) != add.pixelColor(add.width() / 5, add.height() / 5));
        // The style sheet belongs to the whole application and would otherwise outlive this test.
        qApp->setStyleSheet(QString());
    }
};

ZORVIK_TEST(tst_CTourConfigWidget)

} // namespace tst_ctourconfigwidget_cpp
#include "tst_ctourconfigwidget.moc"
