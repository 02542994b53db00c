// The colour panel: slider positions against the device scale, what a slider
// move and "Reset" report, and that setting the colour reports nothing.
#include "testregistry.h"

#include "liveview/videownd/ccolorcontrolwidget.h"
#include "shell/cstylemanager.h"

#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include <QSignalSpy>
#include <QTest>

class tst_CColorControlWidget : public QObject
{
    Q_OBJECT

    std::unique_ptr<CColorControlWidget> m_panel;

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
        QTest::newRow("65 is not kept") << 65 << 50;
    }

    void valueToPosition()
    {
        QFETCH(int, value);
        QFETCH(int, position);
        QSignalSpy spy(m_panel.get(), &CColorControlWidget::colorChanged);
        m_panel->setCurrentColor(value, value, value, value);
        QCOMPARE(positions(), (QList<int>{position, position, position, position}));
        QCOMPARE(spy.count(), 0);
    }

    void eachSliderReportsAllFour_data()
    {
        QTest::addColumn<int>("slider"); // brightness, contrast, saturation, hue
        QTest::addColumn<QList<QVariant>>("colour");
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
        m_panel->slider(CColorControlWidget::Channel(slider))->setValue(60);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first(), colour);
    }

    void resetReportsOnce()
    {
        m_panel->setCurrentColor(10, 120, 30, 100);
        QStringList order;
        connect(m_panel.get(), &CColorControlWidget::colorChanged, this,
                [&](int b, int c, int s, int h) { order << QStringLiteral("colour %1 %2 %3 %4").arg(b).arg(c).arg(s).arg(h); });
        connect(m_panel.get(), &CColorControlWidget::defaultColor, this, [&] { order << QStringLiteral("default"); });
        QTest::mouseClick(m_panel->resetButton(), Qt::LeftButton);
        QCOMPARE(order, (QStringList{"colour 64 64 64 64", "default"}));
        QCOMPARE(positions(), (QList<int>{50, 50, 50, 50}));
        // Reporting is back on afterwards.
        m_panel->slider(CColorControlWidget::Hue)->setValue(60);
        QCOMPARE(order.size(), 3);
    }

    void setDefaultStaysHidden()
    {
        m_panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
        QVERIFY(!m_panel->setDefaultButton()->isVisible());
        QVERIFY(m_panel->resetButton()->isVisible());
        QCOMPARE(m_panel->resetButton()->text(), QStringLiteral("Reset"));
        QVERIFY(m_panel->windowFlags() & Qt::FramelessWindowHint);
    }
};

ZORVIK_TEST(tst_CColorControlWidget)
#include "tst_ccolorcontrolwidget.moc"
