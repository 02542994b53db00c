#include "simworld.h"
#include "shippedskin.h"
#include "xtest.h"

#include "logs/clogstorage.h"
#include "settings/cbackupwidget.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace tst_backuplook_cpp {

// The backup page and the log storage dialog under the shipped style sheet,
// in every skin: their fixed sizes hold and the dialog paints its band.
class tst_BackupLook : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;

    template <class W>
    static QToolButton *button(W *in, const QString &text)
    {
        for (QToolButton *b : in->template findChildren<QToolButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue));
        QVERIFY(ZorvikTest::linkBuiltSkin(m_world.path()));
    }
    void cleanupTestCase()
    {
        m_world.tearDown();
        ZorvikTest::dropShippedSkin();
    }

    void sizesHold_data()
    {
        ZorvikTest::addThemeRows();
    }
    void sizesHold()
    {
        QFETCH(QString, theme);
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), theme).isEmpty());
        CBackupWidget page;
        page.resize(1000, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(button(&page, "Recovery")->size(), QSize(75, 25));
        QCOMPARE(button(&page, "H26x to avi Convert")->size(), QSize(150, 25));
        for (QLineEdit *field : page.findChildren<QLineEdit *>())
            QCOMPARE(field->height(), 25);
        // Each caption reads whole in its button.
        for (QToolButton *b : page.findChildren<QToolButton *>())
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + 6 <= b->width(), qPrintable(b->text()));

        CLogStorage dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.size(), QSize(340, 200));
        QCOMPARE(button(&dialog, "Save")->size(), QSize(100, 30));
        QCOMPARE(button(&dialog, "Cancel")->size(), QSize(100, 30));
        const QImage image = dialog.grab().toImage();
        // The title band is painted in the skin's band colours, not the body's.
        QVERIFY(image.pixelColor(170, 10) != image.pixelColor(170, 120));
    }
};

ZORVIK_XTEST(tst_BackupLook)

} // namespace tst_backuplook_cpp
#include "tst_backuplook.moc"
