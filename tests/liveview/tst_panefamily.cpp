// The playback, preview, tour, alarm and decoder panes.
#include "testregistry.h"

#include "liveview/videownd/cplaybackviewwidget.h"
#include "liveview/videownd/cplayviewwidget.h"
#include "liveview/videownd/cmonitorwidget.h"
#include "liveview/videownd/ctourviewwidget.h"
#include "liveview/videownd/cvrtoolwidget.h"
#include "liveview/videownd/cvideoframe.h"
#include "shell/cstylemanager.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace tst_panefamily_cpp {

namespace {
QStringList urls(const QString &styleSheet)
{
    QStringList list;
    const QRegularExpression url(QStringLiteral("url\\(([^)]+)\\)"));
    for (auto it = url.globalMatch(styleSheet); it.hasNext();)
        list << it.next().captured(1);
    return list;
}
} // namespace

class tst_PaneFamily : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { CStyleManager::loadStyles(); }

    void playbackPaneNeverOffersClose_data()
    {
        QTest::addColumn<int>("wndType");
        QTest::addColumn<bool>("buttons");
        QTest::newRow("playback grid") << int(Playback_Wnd) << true;
        QTest::newRow("other grid") << int(Map_Wnd) << false;
    }

    void playbackPaneNeverOffersClose()
    {
        QFETCH(int, wndType);
        QFETCH(bool, buttons);
        CPlayBackViewWidget pane(nullptr, 0, 6, wndType);
        pane.resize(320, 240);
        pane.show();
        pane.SetWndStatus(1);
        QWidget *strip = pane.titleWidget();
        QVERIFY(strip->findChild<QToolButton *>("Close_Btn")->isHidden());
        QCOMPARE(!strip->findChild<QToolButton *>("Snapshot_Btn")->isHidden(), buttons);
        QCOMPARE(!strip->findChild<QToolButton *>("Audio_Btn")->isHidden(), buttons);
        // Hiding the pane leaves its strip alone.
        pane.hide();
        QVERIFY(!strip->isHidden());
    }

    void playbackPaneButtons()
    {
        CPlayBackViewWidget pane(nullptr, 0, 6, Playback_Wnd);
        QToolButton *audio = pane.titleWidget()->findChild<QToolButton *>("Audio_Btn");
        QSignalSpy click(&pane, &CVideoWidget::sig_OnBtnClick);
        QSignalSpy active(&pane, &CVideoWidget::sig_activWnd);
        pane.titleWidget()->findChild<QToolButton *>("Snapshot_Btn")->click();
        audio->click();
        QCOMPARE(active.count(), 2);
        QCOMPARE(click.count(), 2);
        QCOMPARE(click.at(0).at(1).value<Btn_Type_EX>(), Btn_Capture_EX);
        QCOMPARE(click.at(1).at(1).value<Btn_Type_EX>(), Btn_Audio_EX);
        pane.SetBtnCheck(Btn_Record_EX, true);
        pane.SetBtnCheck(Btn_Audio_EX, true);
        QVERIFY(audio->isChecked());
        pane.ResetWindow();
        QVERIFY(!audio->isChecked());
    }

    void previewPaneIgnoresPlayMessages()
    {
        CPlayViewWidget pane(nullptr, 0, 6, Map_Wnd);
        pane.resize(320, 240);
        QCOMPARE(pane.titleWidget()->height(), 0);
        pane.SetWndMessage(Mes_SPeed, 16384, QString());
        pane.SetWndMessage(Mes_Sliderpose, 500, QString());
        pane.SetBtnCheck(Btn_Record_EX, true);
        QCOMPARE(pane.titleLabel()->text(), QString());
        pane.SetWndMessage(Mes_Title, 0, QStringLiteral("Map camera"));
        QCOMPARE(pane.titleLabel()->text(), QStringLiteral("Map camera"));
        pane.SetWndMessage(Mes_Error, 0, QStringLiteral("Offline"));
        QCOMPARE(pane.GetSubWidget()->message(), QStringLiteral("Offline"));
        // Without a strip the drawing surface fills the pane.
        pane.show();
        pane.SetWndStatus(1);
        QCOMPARE(pane.GetWndFrame()->geometry().top(), 0);
    }

    void previewPaneButtonSlots()
    {
        CPlayViewWidget pane(nullptr, 0, 6, Decoder_Wnd);
        QSignalSpy click(&pane, &CVideoWidget::sig_OnBtnClick);
        QSignalSpy active(&pane, &CVideoWidget::sig_activWnd);
        pane.slot_playClicked();
        pane.slot_configClicked();
        QCOMPARE(active.count(), 1);
        QCOMPARE(click.at(0).at(1).value<Btn_Type_EX>(), Btn_Play_EX);
        QCOMPARE(click.at(1).at(1).value<Btn_Type_EX>(), Btn_Config_EX);
    }

    void onlyTheActiveTourPaneShowsItsStrip()
    {
        QWidget host;
        auto *first = new CTourViewWidget(&host, 0, 5, TourConfig_Wnd);
        auto *second = new CTourViewWidget(&host, 1, 5, TourConfig_Wnd);
        QVERIFY(!first->titleWidget()->testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(first->GetSubWidget()->message(), QStringLiteral("Unbinding Channel"));
        first->OnActive(true, true);
        QVERIFY(!first->titleWidget()->isHidden());
        QVERIFY(second->titleWidget()->isHidden());
        second->OnActive(true, true);
        first->OnActive(false, false);
        QVERIFY(first->titleWidget()->isHidden());
        QVERIFY(!second->titleWidget()->isHidden());

        QStringList order;
        connect(second, &CVideoWidget::sig_activWnd, this, [&order] { order << QStringLiteral("active"); });
        connect(second, &CVideoWidget::sig_OnBtnClick, this,
                [&order](void *, Btn_Type_EX b) { order << QStringLiteral("click %1").arg(int(b)); });
        second->titleWidget()->findChild<QToolButton *>()->click();
        QCOMPARE(order, (QStringList{"active", "click 0"}));
    }

    void alarmAndDecoderPanes()
    {
        CAlarmWidget alarm(nullptr, 4);
        QSignalSpy click(&alarm, &CVideoWidget::sig_OnBtnClick);
        alarm.titleWidget()->findChild<QToolButton *>()->click();
        QCOMPARE(click.count(), 1);
        QCOMPARE(click.first().at(1).value<Btn_Type_EX>(), Btn_Stop_EX);
        alarm.OnActive(true);
        QVERIFY(alarm.isActive());
        CDecoderWidget decoder(nullptr, 5);
        QCOMPARE(decoder.GetWinIndex(), 5);
        QVERIFY(!decoder.titleWidget()->testAttribute(Qt::WA_TranslucentBackground));
    }

    void resourcePicturesExist_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *name : {"ptzcenter", "ptzup", "ptzdown", "ptzleft", "ptzright", "ptzleftup", "ptzleftdown",
                                 "ptzrightup", "ptzrightdown", "close", "stop"})
            QTest::newRow(name) << QStringLiteral(":/resources/images/%1.png").arg(QLatin1String(name));
    }

    void resourcePicturesExist()
    {
        QFETCH(QString, path);
        QVERIFY(!QImage(path).isNull());
    }

    // Every picture the panes name is made by the build.
    void panePicturesAreInTheSkin()
    {
        CMonitorWidget pane(nullptr, 0, 6);
        QStringList named;
        for (QToolButton *b : pane.titleWidget()->findChildren<QToolButton *>())
            named << urls(b->styleSheet());
        for (int lens : {1, 3}) {
            CVRToolWidget tool(lens, 0, 0, nullptr);
            for (QToolButton *b : tool.findChildren<QToolButton *>())
                named << urls(b->styleSheet());
        }
        QWidget host;
        auto *surface = new QSubWidget(&host, 0);
        emit surface->videoFrame()->sig_setVRFishType(1, 0, 0);
        named << urls(surface->styleSheet());
        named << CStyleManager::styleDir + "/icons/wnd_backgroud.png";
        QVERIFY(named.size() > 40);
        for (const QString &path : named)
            QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }
};

ZORVIK_TEST(tst_PaneFamily)

} // namespace tst_panefamily_cpp
#include "tst_panefamily.moc"
