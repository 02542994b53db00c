#include "shippedskin.h"
#include "simworld.h"
#include "xtest.h"

#include "logs/cloginfowidget.h"
#include "shell/cstylemanager.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace tst_logpagelook_cpp {

// The log page under the shipped style sheet, in every skin.
class tst_LogPageLook : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;

    // The button's face beside its text, inside the border.
    static QRgb face(QToolButton *b)
    {
        const QImage image = b->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return image.pixel(4, image.height() / 2);
    }
    static QToolButton *button(QWidget *page, const QString &text)
    {
        for (QToolButton *b : page->findChildren<QToolButton *>())
            if (b->text() == text && b->isVisible())
                return b;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp());
        QVERIFY(ZorvikTest::linkBuiltSkin(m_world.path()));
    }
    void cleanupTestCase()
    {
        m_world.tearDown();
        ZorvikTest::dropShippedSkin();
    }

    // The page buttons are dressed as the other buttons, and look off while
    // there is no page to go to.
    void pageButtonsAreDressed_data()
    {
        ZorvikTest::addThemeRows();
    }
    void pageButtonsAreDressed()
    {
        QFETCH(QString, theme);
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), theme).isEmpty());
        CLogInfoWidget page;
        page.resize(1200, 700);
        page.show();
        QWidget *client = page.tabWidget()->widget(0);
        QToolButton *search = button(client, "Search");
        QToolButton *next = button(client, "Next Page");
        QVERIFY(search && next);
        QCOMPARE(next->objectName(), QString("EnableToolButton"));
        QVERIFY(!next->isEnabled());
        const QRgb off = face(next);
        next->setEnabled(true);
        QCOMPARE(QColor(face(next)).name(), QColor(face(search)).name());
        QVERIFY2(off != face(next), "no look of its own when off");
    }
};

ZORVIK_XTEST(tst_LogPageLook)

} // namespace tst_logpagelook_cpp
#include "tst_logpagelook.moc"
