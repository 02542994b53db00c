/*
 * Checks that CModelIdIndex, which finds group and device items by id, keeps up with a
 * QStandardItemModel that is changed directly. The index is attached while the model is still
 * empty, so its answers depend on following the changes made afterwards. In tree mode each lookup
 * is compared with walk(), a plain search through the model. In list mode, and for the reports
 * about changes below a device, the expected results are written out.
 */
#include "testregistry.h"

#include "devices/cmodelidindex.h"
#include "devices/devicemodelroles.h"

#include <QStandardItemModel>
#include <QTest>

namespace tst_cmodelidindex_cpp {

namespace {
// The text defaults to the id, which is also what sorting the model goes by. The item has no owner
// until it is appended to another item or to the model.
QStandardItem *node(int kind, qlonglong id, const QString &text = {})
{
    auto *item = new QStandardItem(text.isEmpty() ? QString::number(id) : text);
    item->setData(kind, NodeTypeRole);
    item->setData(id, NIDRole);
    return item;
}

// The first item of that kind and id in row order, found by walking the
// tree: what the index must always agree with.
QStandardItem *walk(QStandardItemModel &model, bool group, qlonglong id)
{
    for (int g = 0; g < model.rowCount(); ++g) {
        QStandardItem *top = model.item(g);
        if (top->data(NodeTypeRole).toInt() != NodeType_Group)
            continue;
        if (group && top->data(NIDRole).toLongLong() == id)
            return top;
        // A group lookup never goes below the top level, so a device with the same id cannot be
        // mistaken for a group.
        if (group)
            continue;
        for (int d = 0; d < top->rowCount(); ++d) {
            QStandardItem *dev = top->child(d);
            if (dev->data(NodeTypeRole).toInt() == NodeType_Device && dev->data(NIDRole).toLongLong() == id)
                return dev;
        }
    }
    return nullptr;
}
} // namespace

// Lookups by id of the device trees and lists follow every change of the
// model, whoever makes it.
class tst_CModelIdIndex : public QObject
{
    Q_OBJECT

    // Groups 1 and 2 with devices 10, 11 (group 1) and 20 (group 2); device
    // 10 has two channels.
    void fill(QStandardItemModel &model)
    {
        // This branch is complete before it joins the model, so the index sees one insertion and
        // has to look below the new row by itself.
        QStandardItem *g1 = node(NodeType_Group, 1);
        QStandardItem *d10 = node(NodeType_Device, 10);
        d10->appendRows({node(NodeType_Channel, 0), node(NodeType_Channel, 1)});
        g1->appendRows({d10, node(NodeType_Device, 11)});
        model.appendRow(g1);
        QStandardItem *g2 = node(NodeType_Group, 2);
        // The second group is appended empty and gets its device afterwards, which tests an
        // insertion below a group that is already known.
        model.appendRow(g2);
        g2->appendRow(node(NodeType_Device, 20));
    }

    void expectAgreement(QStandardItemModel &model, const CModelIdIndex &index)
    {
        // The ids include absent ones, for which both sides must give null: group 5 is never
        // created. Since pointers are compared, a duplicate id must resolve to the first item in
        // row order.
        for (qlonglong id : {1, 2, 3, 5})
            QCOMPARE(index.group(id), walk(model, true, id));
        // 0 and 1 are ids of channels only, so looking them up as devices must find nothing.
        for (qlonglong id : {0, 1, 10, 11, 20, 21, 30})
            QCOMPARE(index.device(id), walk(model, false, id));
    }

private slots:
    void treeFollowsEveryChange_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("as built") << 0;
        QTest::newRow("device moved to another group") << 1;
        QTest::newRow("device removed") << 2;
        QTest::newRow("group with its devices removed") << 3;
        QTest::newRow("model cleared and filled again") << 4;
        QTest::newRow("group announced twice, first one removed") << 5;
        QTest::newRow("device inserted before a device of the same id") << 6;
        QTest::newRow("device id changed in place") << 7;
        QTest::newRow("group with devices inserted at the top") << 8;
        QTest::newRow("groups sorted") << 9;
    }
    void treeFollowsEveryChange()
    {
        QFETCH(int, change);
        QStandardItemModel model;
        CModelIdIndex index(&model, CModelIdIndex::Tree);
        fill(model);
        switch (change) {
        case 1: {
            QStandardItem *g1 = model.item(0);
            // takeRow hands the items over without deleting them, so device 10 turns up under
            // group 2 as the same object.
            const QList<QStandardItem *> row = g1->takeRow(0);
            model.item(1)->appendRow(row);
            break;
        }
        case 2: model.item(0)->removeRow(1); break;
        case 3: model.removeRow(0); break;
        case 4:
            model.clear();
            fill(model);
            // The additional device shows that the index still follows changes after the model was
            // cleared.
            model.item(1)->appendRow(node(NodeType_Device, 21));
            break;
        case 5:
            model.appendRow(node(NodeType_Group, 1, "again"));
            model.item(2)->appendRow(node(NodeType_Device, 30));
            QCOMPARE(index.group(1), model.item(0));
            // While both groups have id 1 the earlier one is found. Once it is gone, the index
            // must fall back to the later one instead of forgetting the id.
            model.removeRow(0);
            QCOMPARE(index.group(1)->text(), QString("again"));
            break;
        // The group's rows become 11, 10, 11, so the answer has to switch from the known item to
        // the new one in front.
        case 6: model.item(0)->insertRow(0, node(NodeType_Device, 11, "earlier")); break;
        // The old id 11 must stop resolving and 21 must lead to the same item, with no row
        // inserted or removed.
        case 7: model.item(0)->child(1)->setData(21, NIDRole); break;
        case 8: {
            QStandardItem *g3 = node(NodeType_Group, 3);
            g3->appendRow(node(NodeType_Device, 30));
            model.insertRow(0, g3);
            break;
        }
        case 9:
            model.appendRow(node(NodeType_Group, 0));
            // Sorting moves group "0" from the last row to the first. The model announces this as
            // a layout change, not as rows inserted and removed.
            model.sort(0, Qt::AscendingOrder);
            break;
        default: break;
        }
        expectAgreement(model, index);
    }

    // Channel items are never taken for devices, and changes below a device
    // are reported so that what was applied to its channels is not trusted.
    void channelChangesAreReported()
    {
        QStandardItemModel model;
        CModelIdIndex index(&model, CModelIdIndex::Tree);
        fill(model);
        QList<qlonglong> reported;
        connect(&index, &CModelIdIndex::deviceChildrenChanged, this, [&](qlonglong id) { reported << id; });
        QStandardItem *d10 = index.device(10);
        QVERIFY(d10);
        QCOMPARE(index.device(0), nullptr); // a channel with NIDRole 0 is no device
        d10->removeRows(0, d10->rowCount());
        d10->appendRow(node(NodeType_Channel, 0));
        model.item(0)->removeRow(d10->row());
        // One report for both channels removed in a single call, one for the channel appended, and
        // one for the removal of the device itself. The fill came before the connection and is not
        // counted.
        QCOMPARE(reported, (QList<qlonglong>{10, 10, 10}));
        QCOMPARE(index.device(10), nullptr);
    }

    void listRowsByTheirFirstCell()
    {
        QStandardItemModel model(0, 3);
        CModelIdIndex index(&model, CModelIdIndex::List);
        for (qlonglong id : {5, 6, 7}) {
            QStandardItem *first = new QStandardItem;
            first->setData(id, NIDRole);
            auto *other = new QStandardItem;
            other->setData(id + 100, NIDRole); // other cells are never rows
            model.appendRow({first, other, new QStandardItem});
        }
        QCOMPARE(index.device(6)->row(), 1);
        QCOMPARE(index.device(106), nullptr);
        model.removeRow(0);
        QCOMPARE(index.device(5), nullptr);
        // Device 7 moves up from row 2 to row 1 when the first row goes, so a row number
        // remembered from the insertion would be wrong.
        QCOMPARE(index.device(7)->row(), 1);
        // List mode knows no groups, so even an id that is present gives null here.
        QCOMPARE(index.group(6), nullptr);
        model.removeRows(0, model.rowCount());
        QCOMPARE(index.device(6), nullptr);
    }
};

ZORVIK_TEST(tst_CModelIdIndex)

} // namespace tst_cmodelidindex_cpp
#include "tst_cmodelidindex.moc"
