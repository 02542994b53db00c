/*
 * Sends synthetic mouse events to a CDeviceTreeView and checks the signals, current index, device
 * and channel, and check states that result. Four devices are added once and feed the shared
 * models; a test that needs a visible view builds one with makeView(), choosing the tree type and
 * the model, and cleanup() destroys it. Keys such as "recorder" or "channel" in the data tables
 * are turned into model indexes by indexOf() and into expected device ids by idOf(). Click
 * positions come from the row rectangles, so the rows must be expanded and shown before a point is
 * computed.
 */
#include "testregistry.h"

#include "devicemodelfixture.h"

#include "devices/cdevicetreeview.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>

namespace tst_cdevicetreeview_cpp {

using namespace DeviceModelFixture;

// The tree view every device tree uses: what a press reads from the item, the
// check-box zone, drags and the row height, on the shared models.
class tst_CDeviceTreeView : public QObject
{
    Q_OBJECT
    Session m_session;
    // The devices stand for different cases: a recorder with channels below it, a camera that
    // itself reports channel 0, an analogue device whose four channels carry check boxes, and one
    // that never connects.
    long m_recorder = 0;
    long m_camera = 0;
    long m_analogue = 0;
    long m_offline = 0;
    std::unique_ptr<CDeviceTreeView> m_view;

    // The model is set before expandAll(), which acts on the rows present at that moment. Without
    // the expansion the channel rows would have no visual rectangle to click on. The models are
    // shared and are not owned by the view, so they outlive it.
    void makeView(int treeType, int modelType)
    {
        m_view = std::make_unique<CDeviceTreeView>(nullptr, treeType);
        m_view->setModel(model(modelType));
        m_view->setItemDelegate(new CDeviceTreeDelegate(m_view.get(), m_view.get()));
        m_view->setHeaderHidden(true);
        m_view->resize(300, 600);
        m_view->expandAll();
        m_view->show();
        // Waits until the window is really on screen, as the tests take positions and sizes from
        // its layout straight afterwards.
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }

    // "group", "recorder", "camera", "offline", "channel" (recorder channel 2).
    QModelIndex indexOf(const QString &key, int modelType = ModelType_DeviceTreeNormal) const
    {
        // A key that matches nothing, such as the empty string in the "invalid" row, leaves this
        // null and gives an invalid index. An item that is not in the model ends the same way.
        const QStandardItem *item = nullptr;
        if (key == "group")
            item = models()->findGroupItem(modelType, 0);
        else if (key == "recorder")
            item = models()->findDeviceItem(modelType, m_recorder);
        else if (key == "camera")
            item = models()->findDeviceItem(modelType, m_camera);
        else if (key == "offline")
            item = models()->findDeviceItem(modelType, m_offline);
        else if (key == "channel")
            item = models()->findChannelItem(modelType, m_recorder, 2);
        return item ? item->index() : QModelIndex();
    }
    // A channel answers with the id of the recorder it belongs to. The group and the offline
    // device give 0, the value the view reports when there is no usable device.
    long idOf(const QString &key) const
    {
        if (key == "recorder" || key == "channel")
            return m_recorder;
        if (key == "camera")
            return m_camera;
        return 0;
    }
    // 60 pixels into the row lies past the check-box zone, while checkPoint() aims 10 pixels in,
    // inside it. In a tree view the rectangle starts after the indentation, so both offsets hold
    // at any depth.
    QPoint textPoint(const QModelIndex &index) const
    {
        const QRect rect = m_view->visualRect(index);
        return QPoint(rect.left() + 60, rect.center().y());
    }
    QPoint checkPoint(const QModelIndex &index) const
    {
        const QRect rect = m_view->visualRect(index);
        return QPoint(rect.left() + 10, rect.center().y());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        m_recorder = addDevice(0, kRecorder);
        m_camera = addDevice(0, kCamera);
        m_analogue = addDevice(0, kAnalogue);
        m_offline = addDevice(0, kUnreachable, 0, 0, 0, "", false);
        QVERIFY(m_recorder > 0 && m_camera > 0 && m_analogue > 0 && m_offline > 0);
        // Waits for the highest channels the tests touch: channel 2 of the recorder in the normal
        // model, and channel 3, the last of four, of the analogue device in the select model.
        QTRY_VERIFY_WITH_TIMEOUT(models()->findChannelItem(ModelType_DeviceTreeNormal, m_recorder, 2), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(models()->findChannelItem(ModelType_DeviceTreeSelect, m_analogue, 3), kWaitMs);
        // Lets outstanding answers arrive and be delivered, so that later item updates do not
        // disturb signal counts or row positions.
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
    }
    void cleanupTestCase()
    {
        // The view is dropped before the devices are removed, so it does not have to follow the
        // models while they empty.
        m_view.reset();
        removeAllDevices();
        m_session.stop();
    }
    void cleanup() { m_view.reset(); }

    // The view has no model here. Id 0 and channel -1 are the "nothing selected" values that the
    // later tests compare against.
    void construction()
    {
        CDeviceTreeView view(nullptr, 9);
        QCOMPARE(view.treeType(), 9);
        QCOMPARE(view.verticalScrollBar()->objectName(), QString("VerticalScrollBar"));
        QCOMPARE(view.horizontalScrollBar()->objectName(), QString("HorizontalScrollBar"));
        QVERIFY(!view.testAttribute(Qt::WA_MacShowFocusRect));
        QCOMPARE(view.currentDeviceId(), 0L);
        QCOMPARE(view.currentChannel(), -1);
    }

    // Channel -1 means the device as a whole. The camera reports 0 although its device row is
    // used, and the offline device reports no id at all even though it has one in the library.
    void currentIndexData_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("hasDevice");
        QTest::addColumn<int>("channel");
        QTest::newRow("group") << "group" << false << -1;
        QTest::newRow("recorder") << "recorder" << true << -1;
        QTest::newRow("camera") << "camera" << true << 0;
        QTest::newRow("channel") << "channel" << true << 2;
        QTest::newRow("not connected") << "offline" << false << -1;
        QTest::newRow("invalid") << "" << false << -1;
    }
    void currentIndexData()
    {
        QFETCH(QString, key);
        QFETCH(bool, hasDevice);
        QFETCH(int, channel);
        // A fresh view without a model is enough, since the index is passed in and carries its own
        // model.
        CDeviceTreeView view(nullptr, 0);
        // The call is expected to return true for the invalid index as well; what was found shows
        // in the id and channel, not in the result.
        QVERIFY(view.getCurrentIndexData(indexOf(key)));
        QCOMPARE(view.currentDeviceId(), hasDevice ? idOf(key) : 0L);
        QCOMPARE(view.currentChannel(), channel);
    }

    void pressReportsItem_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::newRow("left") << Qt::LeftButton << 1 << 0;
        QTest::newRow("right") << Qt::RightButton << 0 << 1;
    }
    // The signal is expected on the press, before any release, and the other button's signal must
    // stay silent. The id and channel are read after the press because it is the press that
    // updates them.
    void pressReportsItem()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, left);
        QFETCH(int, right);
        makeView(0, ModelType_DeviceTreeNormal);
        QSignalSpy leftSpy(m_view.get(), &CDeviceTreeView::leftClicked);
        QSignalSpy rightSpy(m_view.get(), &CDeviceTreeView::rightClicked);
        const QModelIndex channel = indexOf("channel");
        QTest::mousePress(m_view->viewport(), button, {}, textPoint(channel));
        QCOMPARE(m_view->currentIndex(), channel);
        QCOMPARE(leftSpy.count(), left);
        QCOMPARE(rightSpy.count(), right);
        QCOMPARE(m_view->currentDeviceId(), m_recorder);
        QCOMPARE(m_view->currentChannel(), 2);
        // Ends the click, so no button is left pressed for the next data row.
        QTest::mouseRelease(m_view->viewport(), button, {}, textPoint(channel));
    }

    void rightPressOnEmptySpaceReportsCurrentItem()
    {
        makeView(0, ModelType_DeviceTreeNormal);
        const QModelIndex camera = indexOf("camera");
        m_view->setCurrentIndex(camera);
        QSignalSpy rightSpy(m_view.get(), &CDeviceTreeView::rightClicked);
        QSignalSpy backSpy(m_view.get(), &CDeviceTreeView::triggerBackContext);
        // Three pixels above the bottom edge, which is free as long as the expanded rows do not
        // fill the 600 pixel high view. The check below makes that assumption explicit.
        const QPoint below(10, m_view->viewport()->height() - 3);
        QVERIFY(!m_view->indexAt(below).isValid());
        QTest::mousePress(m_view->viewport(), Qt::RightButton, {}, below);
        QCOMPARE(rightSpy.count(), 1);
        // Although the press hits no row, the signal carries the current item and not an invalid
        // index. The background menu signal follows later, on the release.
        QCOMPARE(rightSpy.at(0).at(0).value<QModelIndex>(), camera);
        QTest::mouseRelease(m_view->viewport(), Qt::RightButton, {}, below);
        QCOMPARE(backSpy.count(), 1);
    }

    void rightReleaseOnItemKeepsQuiet()
    {
        makeView(0, ModelType_DeviceTreeNormal);
        QSignalSpy backSpy(m_view.get(), &CDeviceTreeView::triggerBackContext);
        // Just the release is sent, without a press, because the release handler alone decides
        // about the background signal. Over a row it must not fire.
        QTest::mouseRelease(m_view->viewport(), Qt::RightButton, {}, textPoint(indexOf("recorder")));
        QCOMPARE(backSpy.count(), 0);
    }

    // Whether a drag starts depends on both the item and the tree type: the same channel row can
    // be dragged in types 0 and 9 but not in 7 and 8. In rows that emit nothing the channel value
    // is a filler and is not compared.
    void drag_data()
    {
        QTest::addColumn<int>("treeType");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("emits");
        QTest::addColumn<int>("channel");
        QTest::newRow("channel, live view") << 0 << "channel" << true << 2;
        QTest::newRow("recorder, live view") << 0 << "recorder" << true << -1;
        QTest::newRow("camera, live view") << 0 << "camera" << true << 0;
        QTest::newRow("channel, record plan") << 9 << "channel" << true << 2;
        QTest::newRow("group") << 0 << "group" << false << 0;
        QTest::newRow("not connected") << 0 << "offline" << false << 0;
        QTest::newRow("tour tree") << 7 << "channel" << false << 0;
        QTest::newRow("configuration tree") << 8 << "channel" << false << 0;
    }
    void drag()
    {
        QFETCH(int, treeType);
        QFETCH(QString, key);
        QFETCH(bool, emits);
        QFETCH(int, channel);
        makeView(treeType, ModelType_DeviceTreeNormal);
        QSignalSpy spy(m_view.get(), &CDeviceTreeView::dragStart);
        const QPoint start = textPoint(indexOf(key));
        QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, start);
        // The threshold is taken from the application, not hard-coded. With a distance of 10, the
        // move to 9 pixels must stay silent and the one to 11 must emit once.
        const int distance = QApplication::startDragDistance();
        QTest::mouseMove(m_view->viewport(), start + QPoint(distance - 1, 0));
        QCOMPARE(spy.count(), 0);
        QTest::mouseMove(m_view->viewport(), start + QPoint(distance + 1, 0));
        QCOMPARE(spy.count(), emits ? 1 : 0);
        if (emits) {
            QCOMPARE(spy.at(0).at(0).value<long>(), idOf(key));
            QCOMPARE(spy.at(0).at(1).toInt(), channel);
            // The tree type travels with the signal, so a receiver can tell which kind of tree the
            // drag came from.
            QCOMPARE(spy.at(0).at(2).toInt(), treeType);
        }
        QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, start + QPoint(distance + 1, 0));
    }

    void checkingDeviceChecksItsChannels()
    {
        makeView(1, ModelType_DeviceTreeSelect);
        QStandardItem *device = models()->findDeviceItem(ModelType_DeviceTreeSelect, m_analogue);
        QVERIFY(device);
        QCOMPARE(device->rowCount(), 4);
        QSignalSpy spy(m_view.get(), &CDeviceTreeView::checkChanged);

        QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, checkPoint(device->index()));
        // One click gives one signal, even though the device and its four channels all change
        // state.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(device->checkState(), Qt::Checked);
        for (int c = 0; c < 4; ++c)
            QCOMPARE(device->child(c)->checkState(), Qt::Checked);

        QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, checkPoint(device->child(1)->index()));
        QCOMPARE(device->child(1)->checkState(), Qt::Unchecked);
        // Three of four channels are still checked. The test accepts either a partial or a full
        // check on the device, as long as it is not cleared.
        QVERIFY(device->checkState() != Qt::Unchecked);

        for (int c : {0, 2, 3})
            QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, checkPoint(device->child(c)->index()));
        // One click on the device, one on channel 1 and three on the others make five signals.
        // With the last channel cleared, the device clears itself. This also leaves the shared
        // model unchecked, which releaseOnTextLeavesCheck() expects of channel 0.
        QCOMPARE(spy.count(), 5);
        QCOMPARE(device->checkState(), Qt::Unchecked);
    }

    void releaseOnTextLeavesCheck()
    {
        makeView(1, ModelType_DeviceTreeSelect);
        QStandardItem *channel = models()->findChannelItem(ModelType_DeviceTreeSelect, m_analogue, 0);
        QVERIFY(channel);
        QSignalSpy spy(m_view.get(), &CDeviceTreeView::checkChanged);
        // Same button and same row as a click that would toggle; only the distance from the left
        // edge differs.
        QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, textPoint(channel->index()));
        QCOMPARE(channel->checkState(), Qt::Unchecked);
        QCOMPARE(spy.count(), 0);
    }

    void normalModelHasNoChecks()
    {
        makeView(0, ModelType_DeviceTreeNormal);
        QSignalSpy spy(m_view.get(), &CDeviceTreeView::checkChanged);
        const QModelIndex channel = indexOf("channel");
        QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, checkPoint(channel));
        QCOMPARE(spy.count(), 0);
        // The role is read directly because QStandardItem::checkState() also answers Unchecked
        // when no state was ever set. An invalid value proves that the item has no check box.
        QVERIFY(!channel.data(Qt::CheckStateRole).isValid());
    }

    void selectDevice_data()
    {
        QTest::addColumn<bool>("known");
        QTest::newRow("in the model") << true;
        QTest::newRow("unknown id") << false;
    }
    void selectDevice()
    {
        QFETCH(bool, known);
        makeView(0, ModelType_DeviceTreeNormal);
        // Starts from another row, so that both outcomes, moving to the camera and clearing the
        // current index, are visible changes.
        m_view->setCurrentIndex(indexOf("channel"));
        QSignalSpy spy(m_view.get(), &CDeviceTreeView::leftClicked);
        m_view->selectDevice(known ? m_camera : 987654);
        const QModelIndex expected = known ? indexOf("camera") : QModelIndex();
        QCOMPARE(m_view->currentIndex(), expected);
        // The signal is expected for an unknown id too, carrying an invalid index, so receivers
        // must cope with one.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<QModelIndex>(), expected);
    }

    void rowHeightFollowsGuiScale()
    {
        makeView(0, ModelType_DeviceTreeNormal);
        // The product is cut to whole pixels, not rounded: 37.5 would be expected as 37.
        const int expected = int(CDeviceTreeDelegate::kRowHeightPx * CMainIni::GetGuiScale());
        QCOMPARE(m_view->visualRect(indexOf("recorder")).height(), expected);
        QCOMPARE(m_view->font().pointSize(), CMainIni::currentGUIFontSize());
    }
};

ZORVIK_TEST(tst_CDeviceTreeView)

} // namespace tst_cdevicetreeview_cpp
#include "tst_cdevicetreeview.moc"
