/*
 * Tests a combo box whose items each carry a check state, held in the item data as
 * "id:channel:checked" and shown again as the item's icon. init() builds a fresh box for every
 * test run, the test fills it, then toggles items by direct calls, by clicks on the closed box, or
 * by hiding the open list with the cursor at a chosen spot. Results are read back from the data
 * string, the icon's pixels and the checkedStateChange signal. The icons are files of the loaded
 * style, so initTestCase() loads the styles before the first box exists.
 */
#include "testregistry.h"

#include "shell/ccheckcombox.h"
#include "shell/cstylemanager.h"

#include <QAbstractItemView>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace tst_ccheckcombox_cpp {

class tst_CCheckCombox : public QObject
{
    Q_OBJECT

    std::unique_ptr<CCheckCombox> m_box;

    QString data(int index) const { return m_box->itemData(index).toString(); }

    // QIcon has no comparison of its own, so icons are compared as pixels, all drawn at the box's
    // icon size.
    QImage iconImage(const QIcon &icon) const { return icon.pixmap(m_box->iconSize()).toImage(); }
    QImage stateImage(bool checked) const { return iconImage(QIcon(CCheckCombox::stateIconPath(checked))); }

    // The all-item first, then items 1:0 .. 3:0.
    void fillWithAllItem(bool itemsChecked = false)
    {
        // Id and channel are both kAllItemId here, which is how the all-item reads back as
        // "-100:-100:0".
        m_box->appendItem(QStringLiteral("All"), false, CCheckCombox::kAllItemId, CCheckCombox::kAllItemId);
        for (int id = 1; id <= 3; ++id)
            m_box->appendItem(QStringLiteral("ch %1").arg(id), itemsChecked, id, 0);
    }

private slots:
    void initTestCase()
    {
        CStyleManager::loadStyles();
        // The files must exist: two missing icons would both give a null image, and the icon
        // comparisons would then pass without proving anything.
        QVERIFY(QFile::exists(CCheckCombox::stateIconPath(true)));
        QVERIFY(QFile::exists(CCheckCombox::stateIconPath(false)));
        QVERIFY(CCheckCombox::stateIconPath(true).endsWith(QLatin1String("/icons/check.png")));
        QVERIFY(CCheckCombox::stateIconPath(false).endsWith(QLatin1String("/icons/uncheck.png")));
    }

    void init()
    {
        m_box = std::make_unique<CCheckCombox>();
        m_box->resize(200, 24);
    }
    void cleanup() { m_box.reset(); }

    void toggleKeepsDataAndIconInStep_data()
    {
        QTest::addColumn<bool>("initially");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // A toggle flips only the last field: id 7 on channel 2 goes from "7:2:0" to "7:2:1".
        QTest::newRow("unchecked") << false << 7 << 2 << "7:2:0" << "7:2:1";
        QTest::newRow("checked") << true << 12 << 3 << "12:3:1" << "12:3:0";
        QTest::newRow("negative channel") << false << 5 << -1 << "5:-1:0" << "5:-1:1";
    }
    void toggleKeepsDataAndIconInStep()
    {
        QFETCH(bool, initially);
        QFETCH(int, id);
        QFETCH(int, channel);
        QFETCH(QString, before);
        QFETCH(QString, after);
        // If both states looked alike, the icon checks below could not tell a toggle from no
        // toggle.
        QVERIFY(stateImage(true) != stateImage(false));

        m_box->appendItem(QStringLiteral("a"), initially, id, channel);
        QCOMPARE(m_box->itemText(0), QStringLiteral("a"));
        QCOMPARE(data(0), before);
        QCOMPARE(iconImage(m_box->itemIcon(0)), stateImage(initially));

        QSignalSpy allToggled(m_box.get(), &CCheckCombox::checkedStateChange);
        m_box->updateIndexStatus(0);
        QCOMPARE(data(0), after);
        QCOMPARE(iconImage(m_box->itemIcon(0)), stateImage(!initially));
        QCOMPARE(m_box->isItemChecked(0), !initially);
        // Toggling an ordinary item stays silent; the signal is for the all-item.
        QCOMPARE(allToggled.count(), 0);
    }

    void allItemSwitchesEveryOtherItem()
    {
        fillWithAllItem();
        QSignalSpy allToggled(m_box.get(), &CCheckCombox::checkedStateChange);
        // Index 0 is the all-item. Its new state is copied to items 1 to 3, and the whole change
        // is reported by one signal carrying 0 and true.
        m_box->updateIndexStatus(0);
        QCOMPARE(allToggled.count(), 1);
        QCOMPARE(allToggled.at(0).at(0).toInt(), 0);
        QCOMPARE(allToggled.at(0).at(1).toBool(), true);
        QCOMPARE(data(0), QStringLiteral("-100:-100:1"));
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(data(i), QStringLiteral("%1:0:1").arg(i));
            QCOMPARE(iconImage(m_box->itemIcon(i)), stateImage(true));
        }

        m_box->updateIndexStatus(0);
        for (int i = 0; i <= 3; ++i)
            QVERIFY2(!m_box->isItemChecked(i), qPrintable(data(i)));

        // Another item never moves the all-item.
        m_box->updateIndexStatus(2);
        QCOMPARE(data(0), QStringLiteral("-100:-100:0"));
        QCOMPARE(data(2), QStringLiteral("2:0:1"));
        // Two signals from two toggles of the all-item; the toggle of item 2 added none.
        QCOMPARE(allToggled.count(), 2);
    }

    void setCheckedStateTouchesOnlyThatItem()
    {
        fillWithAllItem();
        QSignalSpy allToggled(m_box.get(), &CCheckCombox::checkedStateChange);
        // Unlike updateIndexStatus(), this sets one item's data and icon without passing the state
        // on, even for the all-item, and sends no signal.
        m_box->onSetCheckedState(0, true);
        QCOMPARE(data(0), QStringLiteral("-100:-100:1"));
        QCOMPARE(iconImage(m_box->itemIcon(0)), stateImage(true));
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(data(i), QStringLiteral("%1:0:0").arg(i));
        QCOMPARE(allToggled.count(), 0);

        // Indices outside the box change nothing.
        m_box->onSetCheckedState(-1, true);
        // The box holds four items, so 4 is the first index past the end.
        m_box->onSetCheckedState(4, true);
        m_box->updateIndexStatus(4);
        QCOMPARE(m_box->count(), 4);
        QCOMPARE(data(3), QStringLiteral("3:0:0"));
    }

    void toggleOfEmptyBoxDoesNothing()
    {
        QSignalSpy allToggled(m_box.get(), &CCheckCombox::checkedStateChange);
        // With no items the current index is -1, so this also covers a toggle with a negative
        // index.
        m_box->updateIndexStatus(m_box->currentIndex());
        QCOMPARE(m_box->currentIndex(), -1);
        QCOMPARE(m_box->count(), 0);
        QCOMPARE(allToggled.count(), 0);
    }

    void pressOnClosedBox_data()
    {
        QTest::addColumn<bool>("onIcon");
        QTest::newRow("icon strip toggles") << true;
        QTest::newRow("text opens the list") << false;
    }
    void pressOnClosedBox()
    {
        QFETCH(bool, onIcon);
        fillWithAllItem();
        m_box->setCurrentIndex(2);
        m_box->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
        // With icons 16 wide the click lands at x 8, inside the icon strip, or at x 36, on the
        // text.
        const int x = onIcon ? m_box->iconSize().width() / 2 : m_box->iconSize().width() + 20;
        QTest::mouseClick(m_box.get(), Qt::LeftButton, {}, QPoint(x, m_box->height() / 2));
        QCOMPARE(m_box->isItemChecked(2), onIcon);
        // A press does one thing or the other: the icon strip toggles the current item and leaves
        // the list closed, the text opens the list and toggles nothing.
        QCOMPARE(m_box->view()->isVisible(), !onIcon);
        m_box->hidePopup();
    }

    void hidePopupFollowsTheCursor_data()
    {
        QTest::addColumn<int>("cursorX");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("left edge of the strip") << 0 << true;
        // Both ends of the strip count as inside, so with a 16 pixel icon 0 and 16 toggle while -1
        // and 17 do not.
        QTest::newRow("right edge of the strip") << 16 << true;
        QTest::newRow("on the text") << 17 << false;
        QTest::newRow("left of the box") << -1 << false;
    }
    void hidePopupFollowsTheCursor()
    {
        QFETCH(int, cursorX);
        QFETCH(bool, toggles);
        // The cursor positions in the rows are only right for this icon width.
        QCOMPARE(m_box->iconSize().width(), 16);
        fillWithAllItem();
        m_box->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
        m_box->showPopup();
        QTRY_VERIFY(m_box->view()->isVisible());
        // Only the list's row moves to 3, the box's own current item is not set, so a toggle of
        // item 3 shows that hidePopup() goes by the list.
        m_box->view()->setCurrentIndex(m_box->model()->index(3, 0));

        // hidePopup() decides by where the cursor is, so the cursor has to be placed first, in
        // screen coordinates.
        QCursor::setPos(m_box->mapToGlobal(QPoint(cursorX, m_box->height() / 2)));
        m_box->hidePopup();
        QCOMPARE(m_box->isItemChecked(3), toggles);
        // After a toggle the list stays open, so that several items can be switched in one go.
        QCOMPARE(m_box->view()->isVisible(), toggles);
        QCOMPARE(m_box->isItemChecked(1), false);

        // Far right of the strip, so this call closes the list that the toggling rows left open.
        QCursor::setPos(m_box->mapToGlobal(QPoint(m_box->width() - 5, m_box->height() / 2)));
        m_box->hidePopup();
        QTRY_VERIFY(!m_box->view()->isVisible());
    }
};

ZORVIK_TEST(tst_CCheckCombox)

} // namespace tst_ccheckcombox_cpp
#include "tst_ccheckcombox.moc"
