/*
 * Builds three rule dialogs under each skin theme, shows them one at a time and checks both their
 * widget geometry and a grabbed image of each. A temporary directory holding the linked skin is
 * shared by all theme rows, so it is set up once before them and removed after the last. Each row
 * applies its theme, fills the dialogs with data, then runs the same checks on every dialog. A
 * failed check returns from the row at once, leaving later dialogs unchecked.
 */
#include "../look/pixelmeasure.h"
#include "shippedskin.h"
#include "xtest.h"

#include "devconfig/analysis/cregulationdiagnosis.h"
#include "devconfig/analysis/cregulationgoods.h"
#include "devconfig/analysis/cregulationpainting.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <vector>

namespace tst_ruledialogslook_cpp {

// The rule dialogs under the shipped style sheet, in every skin: their
// tool buttons show the skin's pictures, texts are whole and readable, and
// every child lies inside the dialog.
class tst_RuleDialogsLook : public QObject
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
        // The skin is dropped while its directory still exists, because resetting the pointer
        // deletes the files.
        ZorvikTest::dropShippedSkin();
        m_dir.reset();
    }

    void dressed_data() { ZorvikTest::addThemeRows(); }
    void dressed()
    {
        QFETCH(QString, theme);
        // An empty result ends the row here, before any dialog is built.
        QVERIFY(!ZorvikTest::applyShippedSkin(m_dir->path(), theme).isEmpty());
        std::vector<std::unique_ptr<QDialog>> dialogs;
        auto painting = std::make_unique<CRegulationPainting>();
        // The braces zero every field, so the perimeter flag set next is the only non-zero input.
        tagKestrin_PEA_RULE_S area{};
        area.iPerimeterEnable = 1;
        painting->setGainDataValue(&area); // every area button shown
        dialogs.push_back(std::move(painting));
        auto goods = std::make_unique<CRegulationGoods>();
        tagKestrin_OSC_RULE_S objects{};
        goods->setGainGoodsDataValue(&objects, 4);
        dialogs.push_back(std::move(goods));
        auto diagnosis = std::make_unique<CRegulationdiagnosis>();
        diagnosis->setGainDataValue(nullptr, true);
        dialogs.push_back(std::move(diagnosis));

        for (const auto &d : dialogs) {
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d.get()));
            const QByteArray name = d->objectName().toLatin1();
            const QImage shot = d->grab().toImage();
            // The band differs from the body.
            QVERIFY2(shot.pixelColor(d->width() / 2, 4) != shot.pixelColor(d->width() / 2, d->height() - 3),
                     name.constData());
            for (QToolButton *t : d->findChildren<QToolButton *>()) {
                if (!t->isVisible())
                    continue;
                const QByteArray what = name + ": " + t->objectName().toLatin1();
                QVERIFY2(!t->icon().isNull(), what.constData());
                // QIcon may return a smaller pixmap than requested but does not enlarge one, so
                // this fails if either the button's icon size or its picture is below 48 by 48.
                QCOMPARE(t->icon().pixmap(t->iconSize()).size(), QSize(48, 48));
            }
            for (QWidget *w : d->findChildren<QWidget *>()) {
                // The search is recursive, so positions are mapped to the dialog rather than read
                // from the direct parent. Child windows are skipped because they are not confined
                // to its rectangle.
                if (!w->isVisible() || w->isWindow())
                    continue;
                const QByteArray what = name + ": " + w->objectName().toLatin1();
                const QRect inDialog(w->mapTo(d.get(), QPoint(0, 0)), w->size());
                QVERIFY2(d->rect().contains(inDialog), what.constData());
            }
            for (QAbstractButton *b : d->findChildren<QAbstractButton *>()) {
                if (!b->isVisible() || b->text().isEmpty() || b->text() == QLatin1String("..."))
                    continue;
                const QByteArray what = name + ": " + b->text().toLatin1();
                // The size hint includes the text in the current style and font, so a hint of 90
                // on a button 80 wide fails as cut-off text.
                QVERIFY2(b->sizeHint().width() <= b->width(), what.constData());
                QVERIFY2(b->sizeHint().height() <= b->height(), what.constData());
                const QRect r(b->mapTo(d.get(), QPoint(0, 0)), b->size());
                const PixelMeasure::Text text = PixelMeasure::textIn(shot, r.adjusted(0, 0, -1, -1));
                QVERIFY2(text.contrast >= 3.0, qPrintable(what + " contrast " + QByteArray::number(text.contrast)));
            }
            d->hide();
        }
    }
};

ZORVIK_XTEST(tst_RuleDialogsLook)

} // namespace tst_ruledialogslook_cpp
#include "tst_ruledialogslook.moc"
