// DecoderXml.xml, the user's decoder schemes.  Outcomes: "read", "refused"
// (an error result, nothing saved over the file), "keptaside" (unreadable
// XML moved aside byte for byte).
//
// A scheme read is also put on the wall as the decoder page shows it: its
// windows are drawn, and a press and release that moves nothing on each
// window lying on the wall leaves every window as the file held it.
#include "fuzztarget.h"

#include "decoder/cdecoderitem.h"
#include "decoder/cxmldecoderpreprogrammanager.h"
#include "decoder/qtvwallscene.h"

#include <QCoreApplication>
#include <QFile>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>

namespace {

void click(QGraphicsScene &scene, QPointF at)
{
    for (const QEvent::Type type : {QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseRelease}) {
        QGraphicsSceneMouseEvent e(type);
        e.setScenePos(at);
        e.setScreenPos(at.toPoint());
        e.setButton(Qt::LeftButton);
        e.setButtons(type == QEvent::GraphicsSceneMousePress ? Qt::LeftButton : Qt::NoButton);
        e.setButtonDownScenePos(Qt::LeftButton, at);
        QCoreApplication::sendEvent(&scene, &e);
    }
}

void onTheWall(PREPROGRAM *scheme)
{
    const QRect wall(0, 0, CDecoderItem::kWallWidth, CDecoderItem::kWallHeight);
    QTVWallScene scene;
    scene.setSceneRect(wall);
    scene.initScene(scheme);
    scene.setEditable(true);
    QImage image(CDecoderItem::kWallWidth / 10, CDecoderItem::kWallHeight / 10, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        scene.render(&painter, image.rect(), wall);
    }
    QList<QRect> asRead;
    for (const DECODER_WND *w : std::as_const(scheme->wnd))
        asRead << w->rtWnd;
    for (const QRect &r : std::as_const(asRead)) {
        const QRect onWall = r.normalized().intersected(wall);
        if (!onWall.isEmpty())
            click(scene, onWall.center());
    }
    for (int i = 0; i < asRead.size(); ++i)
        FUZZ_CHECK(scheme->wnd.at(i)->rtWnd == asRead.at(i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString dir = Fuzz::freshDir();
    const QString path = dir + QLatin1String("/DecoderXml.xml");
    Fuzz::writeFile(path, data, size);
    const QByteArray original = Fuzz::readFile(path);

    CXmlDecoderPreProgramManager store;
    const int result = store.loadFile(QFile::encodeName(path).constData());
    const QStringList aside = Fuzz::filesStartingWith(dir, QStringLiteral("DecoderXml.xml.damaged-"));
    if (!aside.isEmpty())
        FUZZ_CHECK(Fuzz::readFile(dir + QLatin1Char('/') + aside.first()) == original);
    if (result == CXmlDecoderPreProgramManager::Ok) {
        // What was read writes back and reads again to the same schemes.
        FUZZ_CHECK(store.saveFile() == CXmlDecoderPreProgramManager::Ok);
        CXmlDecoderPreProgramManager again;
        FUZZ_CHECK(again.loadFile(QFile::encodeName(path).constData()) == CXmlDecoderPreProgramManager::Ok);
        FUZZ_CHECK(again.GetPreProgramMap().size() == store.GetPreProgramMap().size());
        for (PREPROGRAM *scheme : store.GetPreProgramMap())
            onTheWall(scheme);
        Fuzz::setOutcome("read");
    } else {
        Fuzz::setOutcome(aside.isEmpty() ? "refused" : "keptaside");
    }
    return 0;
}
