/*
 * Drives a CMyFilterTreeView in a real window and checks which rows its own filter proxy lets
 * through and which signals mouse input sends. makeModel turns short strings into an item model,
 * showWith puts that model under the view and waits for the window, and search hands over a
 * pattern. The filter tests then read the rows back through the view's model, which is the proxy,
 * so an index taken there is not an index of m_model. Each test function, and each of its data
 * rows, starts with a new view from init and must call showWith before it touches rows.
 */
#include "testregistry.h"

#include "liveview/cmyfiltertreeview.h"

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <memory>

namespace tst_cmyfiltertreeview_cpp {

namespace {
// Top-level rows with their children: "Group|child,child".
std::unique_ptr<QStandardItemModel> makeModel(const QStringList &rows, bool checkable = false)
{
    // The model owns the top items and each top item owns its children, so none of the bare
    // pointers is deleted by hand.
    auto model = std::make_unique<QStandardItemModel>();
    for (const QString &row : rows) {
        const QStringList parts = row.split('|');
        auto *top = new QStandardItem(parts.at(0));
        top->setCheckable(checkable);
        // "Group|cam 1,door" splits into "Group" and "cam 1,door", which gives two children. A row
        // without a bar splits into one part only, and reading part 1 of it would be out of range.
        if (parts.size() > 1) {
            for (const QString &child : parts.at(1).split(',')) {
                auto *item = new QStandardItem(child);
                item->setCheckable(checkable);
                top->appendRow(item);
            }
        }
        model->appendRow(top);
    }
    return model;
}

// Looks at column 0 of the root rows only, in the order the model gives them. Children never
// appear in the result.
QStringList visibleTopTexts(const QAbstractItemModel *model)
{
    QStringList texts;
    for (int r = 0; r < model->rowCount(); ++r)
        texts << model->index(r, 0).data().toString();
    return texts;
}
} // namespace

// The decoder page's tree view with its own filter proxy.
class tst_CMyFilterTreeView : public QObject
{
    Q_OBJECT
    std::unique_ptr<CMyFilterTreeView> m_view;
    // Owns the source model for as long as the view is there. The view and its proxy hold only a
    // pointer to it.
    std::unique_ptr<QStandardItemModel> m_model;

    // The rows must be laid out before a test can ask for visualRect or aim a mouse press, which
    // is why this waits for the exposed window and sets a known size first.
    void showWith(const QStringList &rows, bool checkable = false)
    {
        m_model = makeModel(rows, checkable);
        m_view->setModel(m_model.get());
        m_view->resize(300, 300);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    // The call goes by name through the meta-object system and fails the check if no such method
    // takes a QString. View and test share a thread, so it has run by the time this returns and
    // the rows can be read at once.
    void search(const QString &text)
    {
        QVERIFY(QMetaObject::invokeMethod(m_view.get(), "searchActived", Q_ARG(QString, text)));
    }

private slots:
    void init() { m_view = std::make_unique<CMyFilterTreeView>(); }
    void cleanup()
    {
        // The view goes first, while the source model of its proxy is still alive.
        m_view.reset();
        m_model.reset();
    }

    void construction()
    {
        // A lookup by object name has to use this same spelling.
        QCOMPARE(m_view->objectName(), QString("FileterTreeView"));
        QVERIFY(m_view->isHeaderHidden());
        QVERIFY(!m_view->rootIsDecorated());
        QCOMPARE(m_view->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(m_view->sizeHint().width(), 200);
        // The proxy is in place before any source model is given.
        QCOMPARE(m_view->model(), m_view->filterModel());
    }

    // Giving the view a model does not replace the one it shows: the new model goes behind the
    // proxy. Code that takes an index from the view must map it before using it on the source.
    void modelBecomesProxySource()
    {
        showWith({"a", "b"});
        QCOMPARE(m_view->model(), m_view->filterModel());
        QCOMPARE(m_view->filterModel()->sourceModel(), m_model.get());
    }

    void patternEscapesOnlyDots_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("shown");
        // "1x2" is the row that tells an escaped dot from a bare one, since a bare dot would match
        // the x. "a1.2b" stays because the pattern may match anywhere in the text.
        const QStringList dotted{"1.2", "1x2", "a1.2b", "12"};
        QTest::newRow("dot only matches a dot") << dotted << "1.2" << QStringList{"1.2", "a1.2b"};
        QTest::newRow("empty shows all") << dotted << "" << dotted;
        QTest::newRow("letter case ignored") << QStringList{"Camera 1", "IPCAM", "Door"} << "cam"
                                             << QStringList{"Camera 1", "IPCAM"};
        // The plus keeps its meaning of one or more, so "aab" matches and the text with a real
        // plus sign does not.
        QTest::newRow("plus repeats") << QStringList{"a+b", "aab", "b"} << "a+b" << QStringList{"aab"};
        // The class matches a single 1, so "[1]" is shown for its digit and not for its brackets.
        QTest::newRow("brackets are a class") << QStringList{"[1]", "1", "2"} << "[1]" << QStringList{"[1]", "1"};
        // "Back door" holds "door", but not at its start, so the anchored half turns it down.
        QTest::newRow("anchors and alternatives") << QStringList{"Door 1", "Yard", "Back door"} << "^door|yard"
                                                   << QStringList{"Door 1", "Yard"};
    }
    void patternEscapesOnlyDots()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, pattern);
        QFETCH(QStringList, shown);
        showWith(rows);
        search(pattern);
        QCOMPARE(visibleTopTexts(m_view->model()), shown);
    }

    void childOfRejectedParentIsHidden()
    {
        showWith({"Group|cam 1,door"});
        // "cam 1" matches but its parent "Group" does not, and a rejected parent takes its whole
        // subtree with it.
        search("cam");
        QCOMPARE(m_view->model()->rowCount(), 0);
        search("group");
        QCOMPARE(m_view->model()->rowCount(), 1);
        // The children must match too.
        QCOMPARE(m_view->model()->rowCount(m_view->model()->index(0, 0)), 0);
    }

    void searchUnfoldsTopLevel()
    {
        showWith({"One|x,y", "Two|z"});
        // Setting a model leaves the top rows folded. The search unfolds them, even with an empty
        // pattern that filters nothing out.
        QVERIFY(!m_view->isExpanded(m_view->model()->index(0, 0)));
        search("");
        QVERIFY(m_view->isExpanded(m_view->model()->index(0, 0)));
        QVERIFY(m_view->isExpanded(m_view->model()->index(1, 0)));
    }

    void allHide()
    {
        showWith({"One|x", "Two"});
        search("one");
        m_view->setAllHide(true);
        QCOMPARE(m_view->model()->rowCount(), 0);
        // The flag wins over the pattern, yet this search is remembered. Once the flag is cleared
        // the rows follow the empty pattern, so "Two" comes back as well, which the earlier "one"
        // would have kept out.
        search("");
        QCOMPARE(m_view->model()->rowCount(), 0);
        m_view->setAllHide(false);
        QCOMPARE(visibleTopTexts(m_view->model()), (QStringList{"One", "Two"}));
        QVERIFY(m_view->isExpanded(m_view->model()->index(0, 0)));
    }

    void modeProxyShowsNothing()
    {
        // The source has two rows, so the count of 0 comes from the proxy's filter and not from an
        // empty model. The model is declared first and so outlives the proxy.
        auto model = makeModel({"a", "b"});
        CMyModeProxyModel proxy(CMyModeProxyModel::ChannelMode);
        proxy.setSourceModel(model.get());
        QCOMPARE(proxy.mode(), CMyModeProxyModel::ChannelMode);
        QCOMPARE(proxy.rowCount(), 0);
    }

    void pressSignals_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::newRow("left") << Qt::LeftButton << 1 << 0;
        QTest::newRow("right") << Qt::RightButton << 0 << 1;
    }
    void pressSignals()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, left);
        QFETCH(int, right);
        showWith({"a", "b"});
        QSignalSpy leftSpy(m_view.get(), &CMyFilterTreeView::leftClicked);
        QSignalSpy rightSpy(m_view.get(), &CMyFilterTreeView::rightClicked);
        const QModelIndex second = m_view->model()->index(1, 0);
        m_view->setCurrentIndex(second);
        // The signals are counted before the release, so they have to come from the press.
        QTest::mousePress(m_view->viewport(), button, {}, m_view->visualRect(second).center());
        QCOMPARE(leftSpy.count(), left);
        QCOMPARE(rightSpy.count(), right);
        // In the right-button row leftSpy is empty and has no first entry to read.
        if (left)
            QCOMPARE(leftSpy.at(0).at(0).value<QModelIndex>(), second);
        QTest::mouseRelease(m_view->viewport(), button, {}, m_view->visualRect(second).center());
    }

    void pressOnEmptySpaceEmitsNothing()
    {
        showWith({"a"});
        // With a current row set, a view that reported the current index instead of the one under
        // the mouse would emit here and fail.
        m_view->setCurrentIndex(m_view->model()->index(0, 0));
        QSignalSpy leftSpy(m_view.get(), &CMyFilterTreeView::leftClicked);
        QSignalSpy rightSpy(m_view.get(), &CMyFilterTreeView::rightClicked);
        // One row leaves the lower part of the 300 pixel high view free, so five pixels above the
        // bottom edge there is no item.
        const QPoint below(10, m_view->viewport()->height() - 5);
        QTest::mousePress(m_view->viewport(), Qt::RightButton, {}, below);
        QTest::mouseRelease(m_view->viewport(), Qt::RightButton, {}, below);
        QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, below);
        QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, below);
        QCOMPARE(leftSpy.count(), 0);
        QCOMPARE(rightSpy.count(), 0);
    }

    void releaseInCheckZoneFlips_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("emitted");
        // x counts from the left edge of the row: 5 and 20 lie in the check zone, 120 does not.
        // Only an unchecked row becomes checked; a partly checked one is cleared.
        QTest::newRow("unchecked in zone") << int(Qt::Unchecked) << 5 << int(Qt::Checked) << 1;
        QTest::newRow("partly in zone") << int(Qt::PartiallyChecked) << 5 << int(Qt::Unchecked) << 1;
        QTest::newRow("checked in zone") << int(Qt::Checked) << 20 << int(Qt::Unchecked) << 1;
        QTest::newRow("text part") << int(Qt::Unchecked) << 120 << int(Qt::Unchecked) << 0;
    }
    void releaseInCheckZoneFlips()
    {
        QFETCH(int, before);
        QFETCH(int, x);
        QFETCH(int, after);
        QFETCH(int, emitted);
        // The long name makes sure that x = 120 still falls on the row's text.
        showWith({"a long enough name for the text part"}, true);
        // Set before the spy exists, so that nothing this change may send is counted.
        m_model->item(0)->setCheckState(Qt::CheckState(before));
        QSignalSpy spy(m_view.get(), &CMyFilterTreeView::checkChanged);
        const QRect rect = m_view->visualRect(m_view->model()->index(0, 0));
        // Only a release is sent, with no press before it: the flip hangs on the release alone.
        QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + x, rect.center().y()));
        // Read from the source item, so the new state must have gone through the proxy into the
        // model.
        QCOMPARE(int(m_model->item(0)->checkState()), after);
        QCOMPARE(spy.count(), emitted);
    }
};

ZORVIK_TEST(tst_CMyFilterTreeView)

} // namespace tst_cmyfiltertreeview_cpp
#include "tst_cmyfiltertreeview.moc"
