/*
 * Shows the map page in a simulated client under the shipped default style sheet, then measures
 * its controls against the GUI scale and looks up its pictures. The fixture is built once: the
 * world comes first, because the built skin is linked into its directory and the sheet is applied
 * from there. Cleanup undoes the process-wide state: application style sheet, model manager, style
 * manager and ini.
 */
#include "shippedskin.h"
#include "simworld.h"
#include "xtest.h"

#include "core/ini/cmainini.h"
#include "devices/cmodelmanager.h"
#include "e-map/cemapview.h"
#include "e-map/cemapwidget.h"
#include "shell/cstylemanager.h"

#include <QApplication>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace tst_emappagelook_cpp {

// The map page under the shipped style sheet: every picture it names is in
// the skin, and the sheet keeps the sizes the page gives its controls.
class tst_EMapPageLook : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp());
        QVERIFY(ZorvikTest::linkBuiltSkin(m_world.path()));
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), QStringLiteral("default")).isEmpty());
    }
    void cleanupTestCase()
    {
        qApp->setStyleSheet(QString());
        CModelManager::Uninstance();
        m_world.tearDown();
        CStyleManager::resetForTest();
        CMainIni::resetForTest();
    }

    void controlsKeepTheirSizesAndPictures()
    {
        CEMapWidget page;
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const double s = CMainIni::GetGuiScale();
        CEMapView *view = page.mapView();
        // The cast cuts fractions off: at a scale of 1.25 the expected size is 225 x 31, since
        // 31.25 becomes 31.
        QCOMPARE(view->editButton()->size(), QSize(int(180 * s), int(25 * s)));
        const QList<QToolButton *> arrows = view->controlPanel()->findChildren<QToolButton *>();
        QCOMPARE(arrows.size(), 6);
        for (QToolButton *b : arrows) {
            QCOMPARE(b->objectName(), QStringLiteral("MapBtn"));
            QCOMPARE(b->size(), QSize(int(20 * s), int(20 * s)));
            // A button keeps its fixed size even without its picture, so the icon must also yield
            // a real pixmap.
            QVERIFY(!b->icon().pixmap(b->iconSize()).isNull());
        }
        auto *slider = view->controlPanel()->findChild<QSlider *>();
        QCOMPARE(slider->objectName(), QStringLiteral("MapSlider"));
        QCOMPARE(slider->size(), QSize(int(20 * s), int(150 * s)));
        QCOMPARE(page.findChild<QTabWidget *>()->width(), int(220 * s));
        // The path doubles as the failure message, naming the missing picture.
        for (const char *picture : {"/icons/map.png", "/icons/IPC_Connected.png", "/icons/DVR_Connected.png"})
            QVERIFY2(QFileInfo::exists(CStyleManager::styleDir() + QLatin1String(picture)), picture);
    }
};

ZORVIK_XTEST(tst_EMapPageLook)

} // namespace tst_emappagelook_cpp
#include "tst_emappagelook.moc"
