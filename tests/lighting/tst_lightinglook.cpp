#include "lightingworld.h"
#include "shippedskin.h"
#include "xtest.h"

#include "lighting/cballastchannelsetwidget.h"
#include "lighting/cballastconfigwidget.h"
#include "lighting/cballastsetwidget.h"
#include "lighting/clightcontroldialog.h"
#include "tests/look/pixelmeasure.h"

#include <QLabel>
#include <QTest>

namespace tst_lightinglook_cpp {

using LightingTest::kWaitMs;

namespace {
// Every shown child lies inside its parent and every shown label's text
// fits its width, once the layouts have taken in the texts last set (a
// reading that just arrived may still have its layout request queued).
void checkFits(QWidget *top)
{
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(top) || !w->parentWidget() || w->isWindow())
            continue;
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()),
                 qPrintable(QStringLiteral("%1 in %2").arg(w->objectName(), w->parentWidget()->objectName())));
        if (auto *label = qobject_cast<QLabel *>(w); label && !label->text().isEmpty() && !label->wordWrap()
                                                     && label->pixmap().isNull() && !label->movie())
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                     qPrintable(label->objectName() + QLatin1Char(' ') + label->text()));
    }
}

// The contrast of a shown label's painted text against what lies around it
// on top's picture.
double paintedContrast(const QImage &picture, QWidget *top, QLabel *label)
{
    const QRect r(label->mapTo(top, QPoint(0, 0)), label->size());
    return PixelMeasure::textIn(picture, r.intersected(picture.rect())).contrast;
}

// The painted colour of a label's text: its pixel that stands out most.
QColor inkOf(const QImage &picture, QWidget *top, QLabel *label)
{
    const QRect r = QRect(label->mapTo(top, QPoint(0, 0)), label->size()).intersected(picture.rect());
    const QRgb background = PixelMeasure::cornerBackground(picture, r);
    QRgb ink = background;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (PixelMeasure::contrast(picture.pixel(x, y), background) > PixelMeasure::contrast(ink, background))
                ink = picture.pixel(x, y);
    return QColor(ink);
}

// Every shown label of inner reads on top's picture at 3:1 at least.
void checkReadable(const QImage &picture, QWidget *top, QWidget *inner)
{
    for (QLabel *label : inner->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(top) || label->text().trimmed().isEmpty())
            continue;
        const double c = paintedContrast(picture, top, label);
        QVERIFY2(c >= 3.0, qPrintable(QStringLiteral("%1 \"%2\" %3:1").arg(label->objectName(), label->text()).arg(c)));
    }
}
} // namespace

// The lighting page and its dialog under the shipped style sheet, in every
// theme, showing a controller.
class tst_LightingLook : public QObject
{
    Q_OBJECT
    LightingTest::World m_w;

private slots:
    void initTestCase()
    {
        QVERIFY(m_w.setUp());
        QVERIFY(ZorvikTest::linkBuiltSkin(m_w.path()));
    }
    void cleanupTestCase()
    {
        ZorvikTest::dropShippedSkin();
        m_w.tearDown();
    }

    void pageFits_data() { ZorvikTest::addThemeRows(); }
    void pageFits()
    {
        QFETCH(QString, theme);
        QVERIFY(!ZorvikTest::applyShippedSkin(m_w.path(), theme).isEmpty());
        CBallastConfigWidget page;
        page.resize(1100, 720);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // A broken bus and a channel that is off: the faults show in red,
        // which must read on the page's panel as well as the readings do.
        Kestrin_EBMSensorInfo status = LightingTest::World::status(m_w.controller);
        status.b485Connect = false;
        QVERIFY(LightingTest::World::seed(m_w.controller, status));
        page.onBindDeviceChannel(m_w.controller, 0);
        Ui_cBallastSetWidget &ui = page.m_ballastSetWidget->ui;
        QTRY_COMPARE_WITH_TIMEOUT(ui.label_temp1->text(), QStringLiteral("25 "), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(ui.label_485Status->isVisible(), kWaitMs);
        checkFits(page.m_ballastSetWidget);
        CBallastChannelSetWidget *channel = page.m_ballastSetWidget->m_channelSet[1];
        QCOMPARE(channel->ui.label_status->text(), QStringLiteral("OFF"));
        const QImage picture = page.grab().toImage();
        if (!qgetenv("ZORVIK_LOOK_SHOTS").isEmpty())
            picture.save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/lighting-" + theme + ".png");
        checkReadable(picture, &page, page.m_ballastSetWidget);
        // Faults are painted red, readings green, whatever the skin says of labels.
        for (QLabel *fault : {ui.label_485Status, channel->ui.label_status}) {
            const QColor ink = inkOf(picture, &page, fault);
            QVERIFY2(ink.red() > ink.green() + 60 && ink.red() > ink.blue() + 60, qPrintable(ink.name()));
        }
        const QColor reading = inkOf(picture, &page, ui.label_temp1);
        QVERIFY2(reading.green() > reading.red() + 60 && reading.green() > reading.blue() + 60, qPrintable(reading.name()));
        page.hide();

        CLightControlDialog dialog(0);
        dialog.m_controlName = QStringLiteral("1Control bus");
        dialog.m_systemTime = QDateTime::currentDateTime();
        Kestrin_EBM_CfgAll r = LightingTest::World::ballast(m_w.controller);
        dialog.initLightSet(r.vBallastCfg[0]);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        checkFits(&dialog);
        checkReadable(dialog.grab().toImage(), &dialog, &dialog);
        if (!qgetenv("ZORVIK_LOOK_SHOTS").isEmpty())
            dialog.grab().save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/lightdialog-" + theme + ".png");
    }
};

ZORVIK_XTEST(tst_LightingLook)

} // namespace tst_lightinglook_cpp
#include "tst_lightinglook.moc"
