// The pane base and its drawing surface: drops, picture files, activation
// and border, messages, floating.
#include "testregistry.h"

#include "liveview/videownd/cvideoframe.h"
#include "liveview/videownd/cmonitorwidget.h"
#include "liveview/videownd/cvideowidget.h"
#include "shell/cstylemanager.h"

#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace tst_cvideowidget_cpp {

namespace {
// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    int count = 0;

protected:
    // Returns false so that the event still reaches the watched widget: the filter counts paints
    // without swallowing them.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Writes a 40 by 30 picture of one colour, so that its middle pixel keeps that colour at any
// scale. Returns the path, or an empty string when saving failed, which callers can test with
// isEmpty().
QString writePicture(const QString &path, const QColor &colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "PNG") ? path : QString();
}
} // namespace

// Stands in for the pane grid: what a pane joined to its grid reaches.
class FakeGrid : public QWidget
{
    Q_OBJECT

public:
    // One entry for each slot call, in order of arrival. Comparing the whole list therefore checks
    // the order and also that nothing else was called.
    QStringList calls;

signals:
    // FakeGrid is a plain QWidget, so a pane can join it only through the names and parameter
    // lists of these signals and the slots below. Changing a signature here breaks the join.
    void sig_RectanglePoint(void *, QPoint, QPoint);
    void sig_SelectRegion(void *, QPoint, QPoint, int, int);
    void sig_SendPtzCommand(void *, int, int);
    void hideFunction(bool);

public slots:
    void slot_setActiveWnd(void *) { calls << QStringLiteral("active"); }
    // The two overloads log different texts, so a test can tell which of them a pane reached. This
    // one adds the button's number, as in "button 0".
    void slot_OnWndBtnClicked(void *, Btn_Type_EX b) { calls << QStringLiteral("button %1").arg(int(b)); }
    void slot_OnWndBtnClicked(Btn_Type_EX) { calls << QStringLiteral("active pane button"); }
    void slot_dbWndClick(void *) { calls << QStringLiteral("double"); }
    void slot_OnRightMouseClick(void *) { calls << QStringLiteral("right"); }
    void slot_ColorBtnClicked() { calls << QStringLiteral("colour"); }
    void slot_PtzBtnClicked() { calls << QStringLiteral("ptz"); }
    void slot_OnOpenVideoByDrag(void *, long d, int c) { calls << QStringLiteral("open %1 %2").arg(d).arg(c); }
    void slot_OnChangeVideoByDrag(void *, int w) { calls << QStringLiteral("exchange %1").arg(w); }
    void slot_OnStartDragFrame(void *) { calls << QStringLiteral("drag"); }
};

// Each test works on a fresh pane that init() builds and cleanup() destroys. Input goes straight
// to the drawing surface or the widget around it, and signal spies or pixels show the result. The
// pane's signals identify it by the native window of its drawing surface, so many checks compare
// against GetFrameHWND().
class tst_CVideoWidget : public QObject
{
    Q_OBJECT

    std::unique_ptr<CVideoWidget> m_pane;
    // Shared by all tests of the class, and panes delete the pictures they show, so each test uses
    // file names of its own.
    QTemporaryDir m_dir;

    void drop(const QString &format, const QByteArray &payload) { drop(m_pane.get(), format, payload); }

    // Plays a whole drop without a real drag, by sending the enter and drop events directly to the
    // drawing surface. The mime data belongs to this function, not to the events, so it is deleted
    // only after both were handled.
    static void drop(CVideoWidget *pane, const QString &format, const QByteArray &payload)
    {
        auto *data = new QMimeData;
        data->setData(format, payload);
        CVideoFrame *frame = pane->GetWndFrame();
        // Copy and move are both on offer, so ending up with move is the surface's choice and not
        // the only one possible.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(frame, &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(enter.dropAction(), Qt::MoveAction);
        QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(frame, &dropEvent);
        QVERIFY(dropEvent.isAccepted());
        // The drop is accepted, yet its action is reset to ignore, so the drag's source is not
        // told that its data was moved.
        QCOMPARE(dropEvent.dropAction(), Qt::IgnoreAction);
        delete data;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        CStyleManager::loadStyles();
    }

    void init()
    {
        // Pane index 2, style level 6. The fixed size below matters too: the border test reads
        // pixel 319,239 as the corner opposite 0,0.
        m_pane = std::make_unique<CVideoWidget>(nullptr, 2, 6, Monitor_Wnd);
        m_pane->resize(320, 240);
    }

    // Also fine after a test that destroyed the pane itself, since resetting an empty pointer does
    // nothing.
    void cleanup() { m_pane.reset(); }

    void handleIsTheDrawingSurfacesWindow()
    {
        QVERIFY(m_pane->GetFrameHWND());
        QCOMPARE(m_pane->GetFrameHWND(), reinterpret_cast<void *>(m_pane->GetWndFrame()->winId()));
        QCOMPARE(m_pane->GetWinIndex(), 2);
        QCOMPARE(m_pane->objectName(), QStringLiteral("CVideoWidget"));
        QCOMPARE(m_pane->GetSubWidget()->objectName(), QStringLiteral("QSubWidget"));
    }

    // A channel payload reads device_channel: "12_3" must open channel 3 of device 12. An exchange
    // payload is just a pane index. The values 0 for device and -1 for exchange mean that no such
    // signal may come.
    void drops_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<long>("device"); // 0: nothing opens
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("exchange"); // -1: nothing exchanges
        QTest::newRow("channel 12_3") << "realplayChannel_id" << QByteArray("12_3") << 12L << 3 << -1;
        // Channel 0 is valid, while device 0 in the next row is not.
        QTest::newRow("channel 7_0") << "realplayChannel_id" << QByteArray("7_0") << 7L << 0 << -1;
        QTest::newRow("device 0") << "realplayChannel_id" << QByteArray("0_3") << 0L << 0 << -1;
        QTest::newRow("negative channel") << "realplayChannel_id" << QByteArray("12_-1") << 0L << 0 << -1;
        QTest::newRow("no separator") << "realplayChannel_id" << QByteArray("12") << 0L << 0 << -1;
        QTest::newRow("no channel number") << "realplayChannel_id" << QByteArray("12_") << 0L << 0 << -1;
        QTest::newRow("no device number") << "realplayChannel_id" << QByteArray("ab_3") << 0L << 0 << -1;
        QTest::newRow("pane 5") << "exchangeChannel_id" << QByteArray("5") << 0L << 0 << 5;
        QTest::newRow("pane 0") << "exchangeChannel_id" << QByteArray("0") << 0L << 0 << 0;
        // Expects -1 because no exchange may be signalled, not because -1 should be passed on.
        QTest::newRow("pane -1") << "exchangeChannel_id" << QByteArray("-1") << 0L << 0 << -1;
        QTest::newRow("pane not a number") << "exchangeChannel_id" << QByteArray("x") << 0L << 0 << -1;
    }

    void drops()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, payload);
        QFETCH(long, device);
        QFETCH(int, channel);
        QFETCH(int, exchange);
        QList<QString> order;
        // Both lambdas append to one list, which shows the order across two signals; separate
        // spies could not.
        connect(m_pane.get(), &CVideoWidget::sig_activWnd, this, [&order] { order << QStringLiteral("active"); });
        QSignalSpy open(m_pane.get(), &CVideoWidget::sig_openVideoByDrag);
        QSignalSpy swap(m_pane.get(), &CVideoWidget::sig_changeWndByDrag);
        connect(m_pane.get(), &CVideoWidget::sig_openVideoByDrag, this, [&order] { order << QStringLiteral("open"); });
        drop(format, payload);
        if (device > 0) {
            // The pane must be active before the open request goes out, so that a listener finds
            // the right pane selected.
            QCOMPARE(order, (QList<QString>{"active", "open"}));
            QCOMPARE(open.first().at(0).value<void *>(), m_pane->GetFrameHWND());
            QCOMPARE(open.first().at(1).value<long>(), device);
            QCOMPARE(open.first().at(2).toInt(), channel);
        } else {
            // Holds for exchange rows too: exchanging panes, like a refused drop, must not
            // activate the pane.
            QCOMPARE(open.count(), 0);
            QVERIFY(order.isEmpty());
        }
        if (exchange >= 0) {
            QCOMPARE(swap.count(), 1);
            QCOMPARE(swap.first().at(0).value<void *>(), m_pane->GetFrameHWND());
            QCOMPARE(swap.first().at(1).toInt(), exchange);
        } else {
            QCOMPARE(swap.count(), 0);
        }
    }

    void otherDragDataIsRefused()
    {
        QMimeData data;
        // The text would be a valid channel payload, so only its format can be the reason for the
        // refusal.
        data.setText(QStringLiteral("12_3"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, {});
        // Clears the accepted flag first, so the check below fails only if the surface itself
        // accepts the event.
        enter.ignore();
        QApplication::sendEvent(m_pane->GetWndFrame(), &enter);
        QVERIFY(!enter.isAccepted());
    }

    // A pane shown a picture takes over the file: it deletes it when another picture replaces it
    // and when the pane is destroyed. Status 3 is set first to make the surface show pictures.
    void picturesOwnTheirFile()
    {
        const QString a = writePicture(m_dir.filePath("a.png"), Qt::red);
        const QString b = writePicture(m_dir.filePath("b.png"), Qt::green);
        QVERIFY(!a.isEmpty() && !b.isEmpty());
        m_pane->SetWndStatus(3);
        QVERIFY(m_pane->ShowPlaybackPictrue(a));
        // The path is already the current one, so treating this as a replacement would delete the
        // very file being shown.
        QVERIFY(m_pane->ShowPlaybackPictrue(a));
        QVERIFY2(QFile::exists(a), "showing the same picture again keeps it");
        QVERIFY(m_pane->ShowPlaybackPictrue(b));
        QVERIFY2(!QFile::exists(a), "the replaced picture is removed");
        QVERIFY(QFile::exists(b));
        m_pane.reset();
        QVERIFY2(!QFile::exists(b), "the pane's picture goes with the pane");
    }

    void pictureSurfacePaintsThePicture()
    {
        const QString a = writePicture(m_dir.filePath("c.png"), QColor(10, 200, 30));
        m_pane->SetWndStatus(3);
        m_pane->ShowPlaybackPictrue(a);
        CVideoFrame *frame = m_pane->GetWndFrame();
        const QImage shot = frame->grab().toImage();
        QCOMPARE(QColor(shot.pixel(frame->width() / 2, frame->height() / 2)), QColor(10, 200, 30));
    }

    // Grabs the surface before and after a file that cannot be decoded. Equal images mean that the
    // failed load left no trace on screen.
    void unreadablePicturePaintsNothing()
    {
        const QString bad = m_dir.filePath("bad.png");
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        m_pane->SetWndStatus(3);
        CVideoFrame *frame = m_pane->GetWndFrame();
        const QImage before = frame->grab().toImage();
        m_pane->ShowPlaybackPictrue(bad);
        QCOMPARE(frame->grab().toImage(), before);
    }

    void videoSurfacePaintsNothingItself()
    {
        const QString a = writePicture(m_dir.filePath("d.png"), QColor(10, 200, 30));
        m_pane->SetWndStatus(3);
        m_pane->ShowPlaybackPictrue(a);
        // Leaving status 3 must stop the surface from painting the picture, although the picture
        // was loaded before.
        m_pane->SetWndStatus(1); // the surface is a video surface again
        CVideoFrame *frame = m_pane->GetWndFrame();
        QCOMPARE(frame->type(), 0);
        const QImage shot = frame->grab().toImage();
        QVERIFY(QColor(shot.pixel(frame->width() / 2, frame->height() / 2)) != QColor(10, 200, 30));
    }

    // Feeds raw frames by address and checks that the copy's size follows the byte count, not only
    // width and height. Both frames are 4 by 4, but one has 16 bytes and the other 64. A call with
    // all zeros drops the frame.
    void bufferFollowsTheFrameSize()
    {
        CVideoFrame *frame = m_pane->GetWndFrame();
        QSignalSpy status(frame, &CVideoFrame::setWndStatus);
        std::vector<unsigned char> small(16, 1);
        std::vector<unsigned char> large(64, 2);
        frame->slot_BufferChanged(ulong(small.data()), 4, 4, int(small.size()));
        QCOMPARE(frame->bufferSize(), 16);
        QVERIFY(frame->holdsFrame());
        // Same picture size, more bytes: the buffer must grow with them.
        frame->slot_BufferChanged(ulong(large.data()), 4, 4, int(large.size()));
        QCOMPARE(frame->bufferSize(), 64);
        frame->slot_BufferChanged(0, 0, 0, 0);
        QCOMPARE(frame->bufferSize(), 0);
        QVERIFY(!frame->holdsFrame());
        // Each of the three calls reports a status, including the one that empties the buffer,
        // which reports 0.
        QCOMPARE(status.count(), 3);
        QCOMPARE(status.last().at(0).toInt(), 0);
    }

    void activationPaintsTheBorderOnce()
    {
        m_pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pane.get()));
        const QColor idle = CStyleManager::color(26);
        const QColor active = CStyleManager::color(25);
        // With equal colours the pixel checks below would pass even if the border did not change.
        QVERIFY(idle != active);
        QCOMPARE(QColor(m_pane->grab().toImage().pixel(0, 0)), idle);
        PaintCounter counter;
        // The qualified call reaches QObject's own function whatever CVideoWidget declares under
        // the same name.
        m_pane->QObject::installEventFilter(&counter);
        m_pane->OnActive(true, false);
        // The repaint is only scheduled by OnActive, so the test waits for the event loop to
        // deliver it.
        QTRY_VERIFY(counter.count > 0);
        QCOMPARE(QColor(m_pane->grab().toImage().pixel(0, 0)), active);
        QCOMPARE(QColor(m_pane->grab().toImage().pixel(319, 239)), active);
        // grab() also paints the widget and so raises the counter; it is reset here to count only
        // what the second activation causes.
        counter.count = 0;
        m_pane->OnActive(true, false);
        // Two rounds let a queued repaint, and one that follows from it, arrive before the count
        // is checked to be zero.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(counter.count, 0);
        m_pane->QObject::removeEventFilter(&counter);
    }

    // Style level 6 gives a translucent title strip and level 5 does not, which pins the boundary
    // between them.
    void titleStripTranslucency_data()
    {
        QTest::addColumn<int>("styleLevel");
        QTest::addColumn<bool>("translucent");
        QTest::newRow("6") << 6 << true;
        QTest::newRow("5") << 5 << false;
    }

    void titleStripTranslucency()
    {
        QFETCH(int, styleLevel);
        QFETCH(bool, translucent);
        CVideoWidget pane(nullptr, 0, styleLevel, Monitor_Wnd);
        QCOMPARE(pane.titleWidget()->testAttribute(Qt::WA_TranslucentBackground), translucent);
        QVERIFY(pane.titleWidget()->isHidden());
    }

    void messages_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("title") << int(Mes_Title) << "Cam 1" << "";
        QTest::newRow("error") << int(Mes_Error) << "" << "No Video";
        QTest::newRow("speed changes nothing") << int(Mes_SPeed) << "" << "";
        QTest::newRow("slider changes nothing") << int(Mes_Sliderpose) << "" << "";
    }

    void messages()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // The text sent is also the text expected. When a row expects no change, "x" is sent
        // instead, so a type that wrongly wrote to the title or message would show up.
        const QString text = title.isEmpty() ? message : title;
        m_pane->SetWndMessage(WndMessage_type(type), 1024, text.isEmpty() ? QStringLiteral("x") : text);
        QCOMPARE(m_pane->titleLabel()->text(), title);
        QCOMPARE(m_pane->GetSubWidget()->message(), message);
    }

    void resetClearsTitleAndMouseFunction()
    {
        m_pane->SetWndTitle(QStringLiteral("Front door"));
        QCOMPARE(m_pane->titleLabel()->toolTip(), QStringLiteral("Front door"));
        // Function 2 turns the local range on, so the check after ResetWindow() sees a real
        // change.
        m_pane->SetFunctionParam(2);
        QVERIFY(m_pane->IsLocalRange());
        m_pane->ResetWindow();
        QVERIFY(!m_pane->IsLocalRange());
        QCOMPARE(m_pane->titleLabel()->text(), QString());
    }

    void paneSignalsCarryTheHandle()
    {
        QSubWidget *surface = m_pane->GetSubWidget();
        QSignalSpy right(m_pane.get(), &CVideoWidget::sig_OnMouseRightBtnClick);
        QSignalSpy active(m_pane.get(), &CVideoWidget::sig_activWnd);
        QSignalSpy dbl(m_pane.get(), &CVideoWidget::sig_dbWndclick);
        QSignalSpy proportion(m_pane.get(), &CVideoWidget::sig_ChangeProtortion);
        // One right press and release must give exactly one right click and one activation.
        QTest::mousePress(surface, Qt::RightButton, {}, QPoint(40, 40));
        QTest::mouseRelease(surface, Qt::RightButton, {}, QPoint(40, 40));
        QCOMPARE(right.count(), 1);
        QCOMPARE(right.first().at(0).value<void *>(), m_pane->GetFrameHWND());
        QCOMPARE(active.count(), 1);
        QTest::mouseDClick(surface, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(dbl.count(), 1);
        QCOMPARE(dbl.first().at(0).value<void *>(), m_pane->GetFrameHWND());
        // The double click above contains ordinary presses, which can activate the pane as well,
        // so the earlier counts are dropped.
        active.clear();
        m_pane->slot_OnChangeProtortion(3);
        QCOMPARE(active.count(), 1);
        QCOMPARE(proportion.first().at(1).toInt(), 3);
    }

    void paneJoinsItsGrid()
    {
        FakeGrid grid;
        // The grid is the parent and deletes the pane.
        auto *pane = new CMonitorWidget(&grid, 0, 6);
        pane->connectToGrid(&grid);
        pane->titleWidget()->findChild<QToolButton *>("Close_Btn")->click();
        // Pressing a title button activates the pane before the button is reported, so the grid
        // acts on the right pane.
        QCOMPARE(grid.calls, (QStringList{"active", "button 0"}));
        grid.calls.clear();
        drop(pane, CVideoFrame::kChannelFormat, "12_3");
        drop(pane, CVideoFrame::kExchangeFormat, "5");
        QCOMPARE(grid.calls, (QStringList{"active", "open 12 3", "exchange 5"}));
        grid.calls.clear();
        QTest::mouseDClick(pane->GetSubWidget(), Qt::LeftButton, {}, QPoint(30, 30));
        // Only looks for the entry, because the presses within a double click log calls of their
        // own.
        QVERIFY(grid.calls.contains(QStringLiteral("double")));
        QSignalSpy region(&grid, &FakeGrid::sig_SelectRegion);
        // Emitted by hand, which tests the relay to the grid without having to drag a region with
        // the mouse.
        emit pane->GetSubWidget()->sig_selectRegion(pane->GetFrameHWND(), QPoint(1, 1), QPoint(9, 9), 10, 10);
        QCOMPARE(region.count(), 1);
        pane->SetWndStatus(1);
        emit grid.hideFunction(true);
        QVERIFY(pane->titleWidget()->isHidden());
    }

    // A floating surface is a window of its own, and closing it must put it back into the pane
    // instead of losing it. floatingChanged comes once for each direction, with true and then
    // false.
    void closingTheFloatingSurfaceDocksIt()
    {
        m_pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pane.get()));
        void *handle = m_pane->GetFrameHWND();
        QSignalSpy floating(m_pane.get(), &CVideoWidget::floatingChanged);
        m_pane->setSubFloating(true);
        QVERIFY(m_pane->isFloating());
        QVERIFY(m_pane->GetSubWidget()->isWindow());
        // close() returns false because the surface refuses the close event and docks instead.
        QVERIFY(!m_pane->GetSubWidget()->close());
        QVERIFY(!m_pane->isFloating());
        QVERIFY(!m_pane->GetSubWidget()->isWindow());
        QCOMPARE(m_pane->GetSubWidget()->parentWidget(), m_pane.get());
        QCOMPARE(floating.count(), 2);
        QCOMPARE(floating.at(0).at(1).toBool(), true);
        QCOMPARE(floating.at(1).at(1).toBool(), false);
        // The library keeps drawing into the same window.
        QCOMPARE(reinterpret_cast<void *>(m_pane->GetWndFrame()->winId()), handle);
    }
};

ZORVIK_TEST(tst_CVideoWidget)

} // namespace tst_cvideowidget_cpp
#include "tst_cvideowidget.moc"
