#include "decoderworld.h"
#include "shippedskin.h"
#include "xtest.h"

#include "../look/pixelmeasure.h"
#include "decoder/cdeccofingpanel.h"
#include "decoder/cdecoderdisplaybox.h"
#include "liveview/videownd/cvideownd.h"
#include "liveview/videownd/cvideowidget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace tst_decoderlook_cpp {

using namespace ZorvikTest;

// The decoder page and its display box under the shipped style sheet, in
// every skin: every shown control inside its parent, every text whole and
// readable against what lies behind it.
class tst_DecoderLook : public QObject
{
    Q_OBJECT
    SimWorld m_world;
    long m_decoder = 0;

    static void readable(QWidget *top, const QString &theme)
    {
        const QImage shot = top->grab().toImage();
        if (qEnvironmentVariableIsSet("ZORVIK_LOOK_SHOTS"))
            shot.save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/" + theme + "_" + top->objectName() + ".png");
        const QByteArray name = top->objectName().toLatin1() + " " + theme.toLatin1();
        for (QWidget *w : top->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(top) || w->window() != top->window())
                continue;
            const QByteArray what = name + ": " + w->objectName().toLatin1() + " " + w->metaObject()->className() + " in "
                + w->parentWidget()->metaObject()->className();
            const QRect g = w->geometry(), pr = w->parentWidget()->rect();
            QVERIFY2(pr.contains(g), (what + QByteArray(" ") + QByteArray::number(g.y()) + "+" + QByteArray::number(g.height())
                                      + " in " + QByteArray::number(pr.height())).constData());
            QString text;
            if (auto *label = qobject_cast<QLabel *>(w))
                text = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                text = button->text();
            if (text.isEmpty())
                continue;
            QVERIFY2(w->fontMetrics().horizontalAdvance(text) <= w->contentsRect().width(), what.constData());
            const QRect inTop(w->mapTo(top, QPoint(1, 1)), w->size() - QSize(2, 2));
            const PixelMeasure::Text seen = PixelMeasure::textIn(shot, inTop);
            QVERIFY2(seen.contrast >= 3.0, (what + " \"" + text.toUtf8() + "\" contrast " + QByteArray::number(seen.contrast)).constData());
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp());
        QVERIFY(linkBuiltSkin(m_world.path()));
        m_decoder = SimWorld::addDevice(0, kTestDecoder);
        QVERIFY(m_decoder > 0);
    }
    void cleanupTestCase()
    {
        KestrinSim_WaitIdle(5000);
        m_world.tearDown();
        dropShippedSkin();
    }

    void pageAndBox_data() { addThemeRows(); }
    void pageAndBox()
    {
        QFETCH(QString, theme);
        QVERIFY(!applyShippedSkin(m_world.path(), theme).isEmpty());
        CDecCofingPanel page;
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::qWait(50);
        readable(&page, theme);
        page.onShowDecoderDisplay(m_decoder);
        CDecoderDisplayBox *box = page.displayBox();
        QVERIFY(box && box->isVisible());
        box->setObjectName(QStringLiteral("CDecoderDisplayBox"));
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QTest::qWait(50); // the posted layouts and paints of the box
        readable(box, theme);
        // The pane labels read against the panes.
        const QImage shot = box->grab().toImage();
        CVideoWnd *grid = box->videoWnd();
        for (int i = 0; i < grid->GetWndCount(0); ++i) {
            QWidget *pane = grid->GetVideoWidget(grid->GetHWND(i));
            const QRect inBox(pane->mapTo(box, QPoint(2, 2)), pane->size() - QSize(4, 4));
            const PixelMeasure::Text seen = PixelMeasure::textIn(shot, inBox);
            QVERIFY2(seen.contrast >= 3.0, qPrintable(QStringLiteral("pane %1 contrast %2").arg(i).arg(seen.contrast)));
        }
    }
};

ZORVIK_XTEST(tst_DecoderLook)

} // namespace tst_decoderlook_cpp
#include "tst_decoderlook.moc"
