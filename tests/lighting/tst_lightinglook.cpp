#include "lightingworld.h"
#include "shippedskin.h"
#include "testregistry.h"

#include "lighting/cballastchannelsetwidget.h"
#include "lighting/cballastconfigwidget.h"
#include "lighting/cballastsetwidget.h"
#include "lighting/clightcontroldialog.h"

#include <QLabel>
#include <QTest>

using LightingTest::kWaitMs;

namespace {
// Every shown child lies inside its parent and every shown label's text
// fits its width.
void checkFits(QWidget *top)
{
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
        page.onBindDeviceChannel(m_w.controller, 0);
        QTRY_COMPARE_WITH_TIMEOUT(page.m_ballastSetWidget->ui.label_temp1->text(), QStringLiteral("25 "), kWaitMs);
        checkFits(page.m_ballastSetWidget);
        if (!qgetenv("ZORVIK_LOOK_SHOTS").isEmpty())
            page.grab().save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/lighting-" + theme + ".png");
        page.hide();

        CLightControlDialog dialog(0);
        dialog.m_controlName = QStringLiteral("1Control bus");
        dialog.m_systemTime = QDateTime::currentDateTime();
        Kestrin_EBM_CfgAll r = LightingTest::World::ballast(m_w.controller);
        dialog.initLightSet(r.vBallastCfg[0]);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        checkFits(&dialog);
        if (!qgetenv("ZORVIK_LOOK_SHOTS").isEmpty())
            dialog.grab().save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/lightdialog-" + theme + ".png");
    }
};

ZORVIK_TEST(tst_LightingLook)
#include "tst_lightinglook.moc"
