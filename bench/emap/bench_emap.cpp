// The map page with a large map file: 50 maps, 100 cameras on each, every
// map on a picture of its own of 1920 x 1080.
//   - first open of the page (made, shown and painted, the map file read):
//     target < 500 ms; then the first show of one map (its picture decoded);
//   - reload of the file (the page's tree, every scene and every picture):
//     target < 500 ms (median of the reloads after the first);
//   - one zoom step of the view and the repaint it causes, at 1600 x 900:
//     target < 16 ms (median).
// Each figure is printed against its target; the exit code is 0 when all are
// met, 3 when one is missed.
#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/ini/cmainini.h"
#include "devices/cmodelmanager.h"
#include "e-map/cemapview.h"
#include "e-map/cemapwidget.h"
#include "e-map/cmapdocument.h"
#include "kestrinsim.h"
#include "../common/benchfolder.h"
#include "../common/benchloop.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <tinyxml.h>

namespace {

// Fills a temporary user folder with generated pictures and a map.xml, then times a real
// CEMapWidget on it. The steps depend on each other: main logs in, has writeMaps fill that user's
// folder, and only then makes the page. The same page and view serve the first open, the reloads
// and the zoom steps, so each figure starts from the state the one before left.
constexpr int kMaps = 50;
constexpr int kCamerasPerMap = 100;
constexpr QSize kPictureSize(1920, 1080);
constexpr int kReloads = 7;
constexpr int kZoomSteps = 30;
constexpr double kReloadTargetMs = 500.0;
constexpr double kFirstOpenTargetMs = 500.0;
constexpr double kZoomTargetMs = 16.0;

// Takes the list by value, so sorting leaves the caller's order alone. An even count gives the
// upper of the two middle values: 30 zoom steps pick index 15, 7 reloads pick index 3. An empty
// list gives 0.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// Returns false if a picture or the XML file cannot be saved. The result of mkpath is not checked
// here; a folder that could not be made shows up as a failed image save.
bool writeMaps(const QString &userFolder)
{
    const QString pictures = userFolder + QStringLiteral("/maps");
    QDir().mkpath(pictures);
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto *root = new TiXmlElement("MapInfo");
    auto *maps = new TiXmlElement("Maps");
    for (int m = 1; m <= kMaps; ++m) {
        QImage image(kPictureSize, QImage::Format_RGB32);
        // 37 shares no factor with 360, so the 50 hues all differ: map 1 gets 37, map 10 gets 370
        // % 360 = 10.
        image.fill(QColor::fromHsv((m * 37) % 360, 120, 200));
        QPainter painter(&image);
        painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Floor %1").arg(m));
        // Painting has to end before the image is saved.
        painter.end();
        const QString file = pictures + QStringLiteral("/Floor%1.png").arg(m);
        if (!image.save(file, "PNG"))
            return false;
        auto *map = new TiXmlElement("Map");
        map->SetAttribute("id", m);
        map->SetAttribute("pos", "0:0");
        map->SetAttribute("name", QStringLiteral("Floor%1").arg(m).toLatin1().constData());
        map->SetAttribute("image", QFile::encodeName(file).constData());
        for (int c = 0; c < kCamerasPerMap; ++c) {
            TiXmlElement *camera = CMapDocument::newCamera(CMapDocument::channelKey(m, c));
            // Cameras run down a diagonal inside the picture: camera 0 at (0, 0), camera 99 at
            // (1881, 990). The remainders only take effect with more than 100 cameras per map.
            CMapDocument::writePos(camera, QPointF(19 * c % 1900, 10 * c % 1080));
            // LinkEndChild hands the node to its parent, which deletes it; nothing here may delete
            // a linked element.
            map->LinkEndChild(camera);
        }
        maps->LinkEndChild(map);
    }
    root->LinkEndChild(maps);
    auto *next = new TiXmlElement("NextMap");
    // One past the highest id written, so 51 for 50 maps.
    next->SetAttribute("id", kMaps + 1);
    root->LinkEndChild(next);
    doc.LinkEndChild(root);
    return doc.SaveFile(QFile::encodeName(userFolder + QStringLiteral("/map.xml")).constData());
}

} // namespace

int main(int argc, char *argv[])
{
    // Must be set before QApplication is constructed, which picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);

    QTemporaryDir dir;
    BenchFolder::use(dir.path());
    KestrinSim_SetLatency(1);
    CSqlLogManager::setDatabaseFolderForTest(dir.path());
    CSqlLogManager::Instance();
    if (CGlobalLogic::Instance()->userLogin("admin", "", 0, nullptr) != 1) {
        std::fprintf(stderr, "login failed\n");
        return 1;
    }
    const QString user = CMainIni::userDir(QStringLiteral("admin"));
    std::printf("writing %d maps of %d cameras on %dx%d pictures...\n", kMaps, kCamerasPerMap, kPictureSize.width(),
                kPictureSize.height());
    if (!writeMaps(user)) {
        std::fprintf(stderr, "the map file could not be written\n");
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    // CPU readings all count from this point, so the made, shown and painted shares printed below
    // are differences that add up to firstOpenCpu. The target is judged on the wall clock instead.
    const double cpuBefore = BenchLoop::threadCpuMs();
    auto *page = new CEMapWidget;
    const double madeCpu = BenchLoop::threadCpuMs() - cpuBefore;
    page->resize(1820, 900);
    page->show();
    app.processEvents();
    const double shownCpu = BenchLoop::threadCpuMs() - cpuBefore;
    page->grab(); // painted: the page can be used
    const double firstOpen = timer.nsecsElapsed() / 1e6;
    const double firstOpenCpu = BenchLoop::threadCpuMs() - cpuBefore;
    std::printf("first open of the page with %d maps: %.1f ms (target < %.0f ms) %s; GUI-thread CPU %.1f ms\n", kMaps,
                firstOpen, kFirstOpenTargetMs, firstOpen < kFirstOpenTargetMs ? "met" : "NOT met", firstOpenCpu);
    std::printf("  of which made (map file read, scenes) %.1f ms, shown %.1f ms, painted %.1f ms (GUI-thread CPU)\n",
                madeCpu, shownCpu - madeCpu, firstOpenCpu - shownCpu);
    timer.restart();
    page->mapView()->setMapScene(QStringLiteral("2"));
    // repaint() paints before it returns, where update() would only queue the work and leave it
    // out of the time.
    page->mapView()->viewport()->repaint();
    std::printf("first show of one map (its picture decoded): %.1f ms\n", timer.nsecsElapsed() / 1e6);

    QList<double> reloads;
    for (int r = 0; r < kReloads; ++r) {
        timer.restart();
        page->onUpdateMap(user + QStringLiteral("/map.xml"));
        reloads << timer.nsecsElapsed() / 1e6;
        // Runs after the time is taken, so events a reload leaves queued count neither towards it
        // nor towards the next one.
        app.processEvents();
    }
    const double reload = median(reloads);
    std::printf("reload of %d maps, %d cameras: median %.1f ms (target < %.0f ms) %s\n", kMaps, kMaps * kCamerasPerMap,
                reload, kReloadTargetMs, reload < kReloadTargetMs ? "met" : "NOT met");

    CEMapView *view = page->mapView();
    view->setMapScene(QStringLiteral("1"));
    // Paints map 1 once untimed, so that switching scenes does not fall into the first zoom step.
    view->viewport()->repaint();
    QList<double> steps;
    for (int s = 0; s < kZoomSteps; ++s) {
        // Levels go up and down in a wave of ten steps: 51 to 55, then 54 down to 50, then 51
        // again. Each step differs by one from the step before, so no level is set twice in a row.
        const int level = 50 + (s % 10 < 5 ? s % 10 + 1 : 10 - s % 10 - 1);
        timer.restart();
        view->on_zoomChanged(level);
        view->viewport()->repaint();
        steps << timer.nsecsElapsed() / 1e6;
    }
    const double zoom = median(steps);
    std::printf("zoom step and repaint: median %.2f ms (target < %.0f ms) %s\n", zoom, kZoomTargetMs,
                zoom < kZoomTargetMs ? "met" : "NOT met");

    // The page goes first, while the singletons and the QApplication still exist.
    delete page;
    CModelManager::Uninstance();
    CGlobalLogic::Uninstance();
    CSqlLogManager::Uninstance();
    // A figure equal to its target counts as missed. Exit code 1 is kept for a failed login or map
    // file, before anything is measured.
    return firstOpen < kFirstOpenTargetMs && reload < kReloadTargetMs && zoom < kZoomTargetMs ? 0 : 3;
}
