// The colour panel: slider positions against the device scale, what a slider
// move and "Reset" report, that setting the colour reports nothing, and that
// its texts read in every shipped skin.
#include "../look/pixelmeasure.h"
#include "shippedskin.h"
#include "simworld.h"
#include "testregistry.h"

#include "liveview/videownd/ccolorcontrolwidget.h"
#include "shell/cstylemanager.h"

#include <QLabel>
#include <QScopeGuard>
#include <QSlider>
#include <QToolButton>

#include <QSignalSpy>
#include <QTest>

namespace tst_ccolorcontrolwidget_cpp {

// Exercises the colour panel by moving its sliders and comparing what colourChanged reports, and
// by setting a colour and reading the sliders back. Each test gets a new panel from init(), with
// all four channels at 64, so expected reports can name 64 for the channels a test leaves alone.
// The skin test works differently: it sets up the simulated world, applies a shipped skin and
// builds its own panel, then compares pictures taken with and without each text.
class tst_CColorControlWidget : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;
    std::unique_ptr<CColorControlWidget> m_panel;

    // The list follows the argument order of colorChanged: brightness, contrast, saturation, hue.
    QList<int> positions() const
    {
        QList<int> list;
        for (auto c : {CColorControlWidget::Brightness, CColorControlWidget::Contrast, CColorControlWidget::Saturation,
                       CColorControlWidget::Hue})
            list << m_panel->slider(c)->value();
        return list;
    }

private slots:
    void init()
    {
        CStyleManager::loadStyles();
        m_panel = std::make_unique<CColorControlWidget>(nullptr);
        m_panel->setCurrentColor(64, 64, 64, 64);
    }

    void cleanup() { m_panel.reset(); }

    void positionToValue_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("value");
        QTest::newRow("neutral") << 50 << 64;
        QTest::newRow("top") << 100 << 128;
        QTest::newRow("bottom") << 1 << 1;
    }

    void positionToValue()
    {
        QFETCH(int, position);
        QFETCH(int, value);
        // A slider signals only a real change, and after init() it already stands at 50, so the
        // "neutral" row would report nothing. Position 2 is in none of the rows, and the spy
        // starts after this move so it isn't counted.
        m_panel->slider(CColorControlWidget::Brightness)->setValue(2);
        QSignalSpy spy(m_panel.get(), &CColorControlWidget::colorChanged);
        m_panel->slider(CColorControlWidget::Brightness)->setValue(position);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first(), (QList<QVariant>{value, 64, 64, 64}));
        QCOMPARE(m_panel->numberLabel(CColorControlWidget::Brightness)->text(), QString::number(position));
    }

    void valueToPosition_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("position");
        QTest::newRow("neutral") << 64 << 50;
        QTest::newRow("top") << 128 << 100;
        QTest::newRow("zero: the slider's minimum") << 0 << 1;
        QTest::newRow("beyond the scale: the slider's maximum") << 200 << 100;
        // 65 * 100 / 128 is 50.78, cut to 50, and position 50 stands for 64 again, so a value
        // between two positions is lost.
        QTest::newRow("65 is not kept") << 65 << 50;
    }

    void valueToPosition()
    {
        QFETCH(int, value);
        QFETCH(int, position);
        // All rows but "neutral" do move the sliders, so the zero count below shows that setting a
        // colour from code is kept apart from a user's move.
        QSignalSpy spy(m_panel.get(), &CColorControlWidget::colorChanged);
        m_panel->setCurrentColor(value, value, value, value);
        QCOMPARE(positions(), (QList<int>{position, position, position, position}));
        QCOMPARE(spy.count(), 0);
    }

    void eachSliderReportsAllFour_data()
    {
        QTest::addColumn<int>("slider"); // brightness, contrast, saturation, hue
        QTest::addColumn<QList<QVariant>>("colour");
        // Position 60 is 60 * 128 / 100 = 76.8 on the device scale, cut to 76.
        QTest::newRow("brightness") << 0 << QList<QVariant>{76, 64, 64, 64};
        QTest::newRow("contrast") << 1 << QList<QVariant>{64, 76, 64, 64};
        QTest::newRow("saturation") << 2 << QList<QVariant>{64, 64, 76, 64};
        QTest::newRow("hue") << 3 << QList<QVariant>{64, 64, 64, 76};
    }

    void eachSliderReportsAllFour()
    {
        QFETCH(int, slider);
        QFETCH(QList<QVariant>, colour);
        QSignalSpy spy(m_panel.get(), &CColorControlWidget::colorChanged);
        // The cast relies on the enum's numbers running in the order of the rows, from brightness
        // as 0 to hue as 3.
        m_panel->slider(CColorControlWidget::Channel(slider))->setValue(60);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first(), colour);
    }

    void resetReportsOnce()
    {
        // None of the four values is neutral, so a reset has to move all the sliders and yet may
        // report the colour only once.
        m_panel->setCurrentColor(10, 120, 30, 100);
        QStringList order;
        connect(m_panel.get(), &CColorControlWidget::colorChanged, this,
                [&](int b, int c, int s, int h) { order << QStringLiteral("colour %1 %2 %3 %4").arg(b).arg(c).arg(s).arg(h); });
        connect(m_panel.get(), &CColorControlWidget::defaultColor, this, [&] { order << QStringLiteral("default"); });
        QTest::mouseClick(m_panel->resetButton(), Qt::LeftButton);
        // The neutral colour must come before defaultColor, and no half-reset colour may show up
        // in between.
        QCOMPARE(order, (QStringList{"colour 64 64 64 64", "default"}));
        QCOMPARE(positions(), (QList<int>{50, 50, 50, 50}));
        // Reporting is back on afterwards.
        m_panel->slider(CColorControlWidget::Hue)->setValue(60);
        QCOMPARE(order.size(), 3);
    }

    void setDefaultStaysHidden()
    {
        m_panel->show();
        // isVisible() is false for any child of a window that isn't shown, so without this step
        // the hidden-button check would prove nothing.
        QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
        QVERIFY(!m_panel->setDefaultButton()->isVisible());
        QVERIFY(m_panel->resetButton()->isVisible());
        QCOMPARE(m_panel->resetButton()->text(), QStringLiteral("Reset"));
        QVERIFY(m_panel->windowFlags() & Qt::FramelessWindowHint);
    }

    // Under the shipped skin each caption, number and the "Reset" button's
    // text stand out from what the panel shows under them.
    void textsReadInEverySkin_data() { ZorvikTest::addThemeRows(); }
    void textsReadInEverySkin()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue | ZorvikTest::SimWorld::NoLogin));
        // A failed QVERIFY returns at once, so the guard puts the styles back and takes the world
        // down on that path too. The panel is declared later and is therefore destroyed before the
        // guard runs.
        auto restore = qScopeGuard([this] {
            ZorvikTest::dropShippedSkin();
            CStyleManager::loadStyles();
            m_world.tearDown();
        });
        QVERIFY(ZorvikTest::linkBuiltSkin(m_world.path()));
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), theme).isEmpty());
        CColorControlWidget panel(nullptr);
        panel.setCurrentColor(64, 64, 64, 64);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        const auto shot = [&panel] { return panel.grab().toImage().convertToFormat(QImage::Format_RGB32); };

        QList<QWidget *> texts;
        for (QLabel *label : panel.findChildren<QLabel *>())
            if (label->isVisible() && !label->text().isEmpty() && !label->parentWidget()->inherits("CTitleBar"))
                texts << label;
        // Four captions and four numbers. A wrong count means the filter above missed a text or
        // took in a foreign one, which would make the loop below check the wrong things.
        QCOMPARE(texts.size(), 8);
        texts << panel.resetButton();
        for (QWidget *w : std::as_const(texts)) {
            // Labels and the button have no common text method, but both carry a "text" property.
            const QString text = w->property("text").toString();
            const QRect area(w->mapTo(&panel, QPoint(0, 0)), w->size());
            // The two pictures differ just where the text was painted, so the glyphs are compared
            // with what really lies under them, whatever the skin draws there.
            const QImage with = shot();
            w->setProperty("text", QString());
            const QImage without = shot();
            w->setProperty("text", text);
            // A ratio of 1 means equal colours. The maximum counts, because the smoothed edges of
            // glyphs are weaker than their cores.
            double best = 1.0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    best = qMax(best, PixelMeasure::contrast(with.pixel(x, y), without.pixel(x, y)));
            QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("\"%1\" contrast %2").arg(text).arg(best, 0, 'f', 2)));
        }
    }
};

ZORVIK_TEST(tst_CColorControlWidget)

} // namespace tst_ccolorcontrolwidget_cpp
#include "tst_ccolorcontrolwidget.moc"
