/*
 * Opens the rule dialog as a window of its own, once for each pairing of three themes with two
 * rule types, and inspects one grab of it. The skin is linked into a temporary directory once and
 * applied again for each row. dressed() loads the rule and the abilities before showing the
 * dialog, then checks tool buttons, positions and captions against the same picture.
 */
#include "../look/pixelmeasure.h"
#include "shippedskin.h"
#include "xtest.h"

#include "devconfig/analysis/cpeainhumanped.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace tst_peainhumanpedlook_cpp {

// The humanoid rule dialog under the shipped style sheet, in every skin,
// in line and in area mode with everything offered: the tool buttons show
// the skin's pictures, texts are whole and readable, every child lies
// inside the dialog.
class tst_PeaInHumanPedLook : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(ZorvikTest::linkBuiltSkin(m_dir->path()));
    }
    void cleanupTestCase()
    {
        // The skin is dropped first because its files are reached through the directory that
        // reset() then removes.
        ZorvikTest::dropShippedSkin();
        m_dir.reset();
    }

    void dressed_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("ruleType");
        for (const char *theme : {"default", "blue", "light"}) {
            QTest::addRow("%s, line", theme) << QString(theme) << int(Kestrin_IA_TRIPWIRE);
            QTest::addRow("%s, area", theme) << QString(theme) << int(Kestrin_IA_PERIMETER);
        }
    }
    void dressed()
    {
        QFETCH(QString, theme);
        QFETCH(int, ruleType);
        QVERIFY(!ZorvikTest::applyShippedSkin(m_dir->path(), theme).isEmpty());
        CPeaInHumanPed d;
        tagKestrin_HumanDectionCfg entry{};
        // Only the rule type is filled in; the rest of the entry stays zero, so the dialog opens
        // on a rule without a drawn shape.
        entry.stPdCfg.stPdRules[0].eRuleType = ruleType;
        tagKestrin_HumanDectionAbility ability{};
        ability.bShowRule = ability.bShowTrack = ability.bSupportArea = ability.bSupportLine = true;
        ability.dwAreaLine = 0xFC;
        ability.dwLineDirect = ability.dwAreaDirect = 7;
        d.setGainDataValue(&entry, &ability);
        d.show();
        // show() does not wait for the window system, so the grab is held back until the window is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QImage shot = d.grab().toImage();
        // The band differs from the body.
        QVERIFY(shot.pixelColor(d.width() / 2, 4) != shot.pixelColor(d.width() / 2, d.height() - 3));
        int tools = 0;
        for (QToolButton *t : d.findChildren<QToolButton *>()) {
            if (!t->isVisible())
                continue;
            ++tools;
            QVERIFY2(!t->icon().isNull(), qPrintable(t->objectName()));
            // QIcon does not scale pictures up, so a result of 48 by 48 proves that both the
            // button's icon size and the skin's picture are at least that large.
            QCOMPARE(t->icon().pixmap(t->iconSize()).size(), QSize(48, 48));
        }
        // The count guards the loop above, which would pass with no visible button at all. Line
        // mode must show three tools and area mode nine.
        QCOMPARE(tools, ruleType == Kestrin_IA_TRIPWIRE ? 3 : 9);
        for (QWidget *w : d.findChildren<QWidget *>()) {
            if (!w->isVisible() || w->isWindow())
                continue;
            // findChildren() also returns nested widgets, whose geometry() is relative to their
            // own parent; mapping to the dialog makes them comparable. Children that are windows
            // themselves were skipped for the same reason.
            const QRect inDialog(w->mapTo(&d, QPoint(0, 0)), w->size());
            QVERIFY2(d.rect().contains(inDialog), qPrintable(w->objectName()));
        }
        int texts = 0;
        for (QAbstractButton *b : d.findChildren<QAbstractButton *>()) {
            // Buttons without a caption have nothing to measure, and "..." is the text Qt Designer
            // gives a new tool button, not a real caption.
            if (!b->isVisible() || b->text().isEmpty() || b->text() == QLatin1String("..."))
                continue;
            ++texts;
            QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(b->text()));
            QVERIFY2(b->sizeHint().height() <= b->height(), qPrintable(b->text()));
            const QRect r(b->mapTo(&d, QPoint(0, 0)), b->size());
            // Drops the last column and row, so an 80 by 24 button is measured as 79 by 23.
            const PixelMeasure::Text text = PixelMeasure::textIn(shot, r.adjusted(0, 0, -1, -1));
            QVERIFY2(text.contrast >= 3.0, qPrintable(b->text() + " contrast " + QString::number(text.contrast)));
        }
        // Cordon, alertArea, the two switches, OK and Cancel (and Clear
        // while no area was loaded).
        QVERIFY(texts >= 6);
    }
};

ZORVIK_XTEST(tst_PeaInHumanPedLook)

} // namespace tst_peainhumanpedlook_cpp
#include "tst_peainhumanpedlook.moc"
