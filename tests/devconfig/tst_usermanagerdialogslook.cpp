/*
 * Shows the device user dialogs and the security questions window one by one under each skin and
 * compares their frames by single pixels. The first window sets the background and border colours
 * that the later ones must repeat. Within each window the border and the title band must also
 * differ from the background, and visible buttons and labels must have room for their text. The
 * skin is applied before the windows are built, and each is exposed before it is grabbed.
 */
#include "pagelookworld.h"
#include "shippedskin.h"
#include "simworld.h"
#include "xtest.h"

#include "core/cappversioninfo.h"
#include "core/cfuncwidgetmanager.h"
#include "devconfig/system/users/cusermanageraddgroup.h"
#include "devconfig/system/users/cusermanageradduser.h"
#include "devconfig/system/users/cusermanagerdeletegroup.h"
#include "devconfig/system/users/cusermanagermodifypassword.h"
#include "devconfig/system/users/cusermanagermodifyuser.h"
#include "devconfig/system/users/cusermanagersafequestion.h"
#include "kestrinsim.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <memory>
#include <vector>

namespace tst_usermanagerdialogslook_cpp {

// The device user dialogs and the security questions window under the
// shipped style sheet, in every skin.
class tst_UserManagerDialogsLook : public QObject
{
    Q_OBJECT
    ZorvikTest::PageLookWorld m_world;

    // Takes a new picture on each call, so the helpers below see the window as it is at that
    // moment.
    static QImage shot(QWidget *w) { return w->grab().toImage(); }
    // Reads the middle column, two rows above the last one, which is inside the border.
    static QColor body(QWidget *w)
    {
        // In the bottom margin, below every child.
        const QImage image = shot(w);
        return image.pixelColor(image.width() / 2, image.height() - 3);
    }
    // The last row of the picture belongs to the bottom border.
    static QColor edge(QWidget *w)
    {
        const QImage image = shot(w);
        return image.pixelColor(image.width() / 2, image.height() - 1);
    }
    // Row 4 is below the top border but still inside the title band.
    static QColor band(QWidget *w)
    {
        const QImage image = shot(w);
        return image.pixelColor(image.width() / 2, 4);
    }

private slots:
    void initTestCase() { QVERIFY(m_world.setUp()); }
    void cleanupTestCase() { m_world.tearDown(); }

    void dressed_data() { ZorvikTest::addThemeRows(); }
    // Each window has the boxed dialogs' background, border and title band,
    // and every button and caption shows its whole text.
    void dressed()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        std::vector<std::unique_ptr<QWidget>> windows;
        windows.push_back(std::make_unique<CUserManagerAddUser>());
        windows.push_back(std::make_unique<CUserManagerModifyUser>());
        windows.push_back(std::make_unique<CUserManagerModifyPassword>());
        windows.push_back(std::make_unique<CUserManagerAddGroup>());
        windows.push_back(std::make_unique<CUserManagerDeleteGroup>());
        auto questions = std::make_unique<CUserManagerSafeQuestion>();
        // The plain pointer is kept because ownership moves into the list on the next line; it
        // stays valid as long as the list lives.
        CUserManagerSafeQuestion *page = questions.get();
        windows.push_back(std::move(questions));
        QColor firstBody;
        QColor firstEdge;
        for (const auto &w : windows) {
            // Every window gets the same short title, so differences between titles play no part.
            w->setWindowTitle(QStringLiteral("Title"));
            w->show();
            // Sizes and visibility are final only once the window is on screen, so nothing is
            // measured before.
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            if (w.get() == page) {
                // Filled as a first answer fills it, with the contact boxes.
                page->onUpdateConfig(page->configType(), CConfigPageBase::_commonInfo.lDeviceID,
                                     CConfigPageBase::_commonInfo.nChannelNo, page->configBuffer(), 1);
                // The contact boxes are switched on after the answer has been taken in, so their
                // captions are measured as well.
                page->ShowContactInfoContent(true);
                QVERIFY(page->isEnabled());
            }
            const QByteArray name = w->objectName().toLatin1();
            // True only for the first window; an invalid colour marks that nothing has been
            // recorded yet.
            if (!firstBody.isValid()) {
                firstBody = body(w.get());
                firstEdge = edge(w.get());
            }
            // name() gives the colour as #rrggbb, so alpha is left out of the comparison.
            QCOMPARE(body(w.get()).name(), firstBody.name());
            QCOMPARE(edge(w.get()).name(), firstEdge.name());
            QVERIFY2(edge(w.get()) != body(w.get()), name.constData());
            QVERIFY2(band(w.get()) != body(w.get()), name.constData());
            for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
                if (!b->isVisible() || b->text().isEmpty())
                    continue;
                const QByteArray what = name + ": " + b->text().toLatin1();
                // The size hint covers the text and the padding from the style sheet, so a button
                // can fail although its bare text would fit.
                QVERIFY2(b->sizeHint().width() <= b->width(), what.constData());
                QVERIFY2(b->sizeHint().height() <= b->height(), what.constData());
            }
            for (QLabel *l : w->findChildren<QLabel *>()) {
                if (!l->isVisible() || l->text().isEmpty())
                    continue;
                const QByteArray what = name + ": " + l->text().toLatin1();
                // Labels are measured by the bare text against the area inside their margins: a
                // caption 120 pixels long needs a contents width of at least 120.
                QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(), what.constData());
            }
            w->hide();
        }
    }
};

ZORVIK_XTEST(tst_UserManagerDialogsLook)

} // namespace tst_usermanagerdialogslook_cpp
#include "tst_usermanagerdialogslook.moc"
