/*
 * Renders the device manager's dialogs, its import strip and the wizard, and judges them by
 * sampled pixels and by comparing size hints with real sizes. Each test runs once per theme row
 * and applies that skin before it builds a widget, so what it measures is already styled. The
 * simulated world is set up once for the whole class; its path receives both the linked skin and
 * the generated import file. Colours are compared only with one another, not with fixed values, so
 * a skin may change its palette without breaking the tests.
 */
#include "keptapart.h"
#include "shippedskin.h"
#include "simworld.h"
#include "xtest.h"

#include "core/cfuncwidgetmanager.h"
#include "core/testseam.h"
#include "devices/manager/cdevicemanagerwidget.h"
#include "devices/manager/cgroupdialogs.h"
#include "devices/manager/cmodifydeviceip.h"
#include "devices/manager/cshowdimencode.h"
#include "devices/retrievepsw/cretrievepswdlg.h"
#include "devices/wizard/cwizarddlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace tst_devicemanagerdialogslook_cpp {

// The device manager's dialogs under the shipped style sheet, in every skin.
class tst_DeviceManagerDialogsLook : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;
    // Less than this between two buttons reads as one bar.
    static constexpr int kButtonGap = 6;

    // The three samplers each read one pixel in the middle column of a grab. In an image 200
    // pixels high this one reads row 197, edge() row 199 and band() row 4. A bottom border thicker
    // than two pixels would reach this sample and make it equal to edge().
    static QColor body(QWidget *dlg)
    {
        // In the bottom margin, below every child.
        const QImage image = dlg->grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() - 3);
    }
    static QColor edge(QWidget *dlg)
    {
        const QImage image = dlg->grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() - 1);
    }
    static QColor band(QWidget *dlg)
    {
        const QImage image = dlg->grab().toImage();
        return image.pixelColor(image.width() / 2, 4);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue));
        // Uses the world's path, so it has to follow setUp().
        QVERIFY(ZorvikTest::linkBuiltSkin(m_world.path()));
    }
    void cleanupTestCase()
    {
        m_world.tearDown();
        ZorvikTest::dropShippedSkin();
    }

    void dialogsAreDressed_data()
    {
        ZorvikTest::addThemeRows();
    }
    // Every dialog has the boxed dialogs' background and title band, and
    // every button and caption shows its whole text.
    void dialogsAreDressed()
    {
        QFETCH(QString, theme);
        // An empty result counts as a failure here, because the checks below would otherwise judge
        // widgets without the skin.
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), theme).isEmpty());
        // Owning pointers destroy the dialogs even when a failing check returns early from the
        // test.
        std::vector<std::unique_ptr<QDialog>> dialogs;
        dialogs.push_back(std::make_unique<CAddGroupDlg>());
        dialogs.push_back(std::make_unique<CChoiceGroupdlg>());
        dialogs.push_back(std::make_unique<CModifyDeviceIP>());
        dialogs.push_back(std::make_unique<CShowDimenCode>());
        dialogs.push_back(std::make_unique<CRetrievePswDlg>());
        QColor firstBody;
        QColor firstEdge;
        for (const auto &dlg : dialogs) {
            dlg->show();
            // Sizes and pixels mean something only once the window has been laid out and shown.
            QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
            const QByteArray name = dlg->objectName().toLatin1();
            // The first dialog supplies the reference colours, so it is compared with itself and
            // the later four are compared with it.
            if (!firstBody.isValid())
                firstBody = body(dlg.get());
            if (!firstEdge.isValid())
                firstEdge = edge(dlg.get());
            QCOMPARE(body(dlg.get()).name(), firstBody.name());
            QCOMPARE(edge(dlg.get()).name(), firstEdge.name()); // the boxed dialogs' border
            QVERIFY2(edge(dlg.get()) != body(dlg.get()), name.constData());
            QVERIFY2(band(dlg.get()) != body(dlg.get()), name.constData());
            // The search goes through nested children too, so buttons inside inner widgets are
            // measured as well. Hidden or textless ones are skipped, since they have no text to
            // cut off.
            for (QAbstractButton *b : dlg->findChildren<QAbstractButton *>()) {
                if (!b->isVisible() || b->text().isEmpty())
                    continue;
                const QByteArray what = name + ": " + b->text().toLatin1();
                QVERIFY2(b->sizeHint().width() <= b->width(), what.constData());
                QVERIFY2(b->sizeHint().height() <= b->height(), what.constData());
            }
            // The dialogs' own captions (the address fields draw their dots themselves).
            for (QLabel *l : dlg->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
                if (!l->isVisible() || l->text().isEmpty())
                    continue;
                const QByteArray what = name + ": " + l->text().toLatin1();
                // Measures the text as a single line against the room left inside the label's
                // margins.
                QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(), what.constData());
            }
            dlg->hide();
        }
    }

    void importStripIsDressed_data() { dialogsAreDressed_data(); }
    // While an import runs, its progress bar and Cancel stand in the row of
    // the list's buttons: inside the page, clear of the other buttons, every
    // text whole, the bar showing how far it got.
    void importStripIsDressed()
    {
        QFETCH(QString, theme);
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), theme).isEmpty());
        CFuncWidgetManager::Instance();
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<DeviceManager>\n";
        for (int i = 0; i < 3000; ++i)
            xml += "<Device Name=\"Look " + theme.toLatin1() + QByteArray::number(i) + "\" IP=\"10.63."
                   + QByteArray::number(i / 250) + "." + QByteArray::number(i % 250 + 1) + "\" Port=\""
                   + QByteArray::number(1000 + int(theme.size())) + "\" />\n";
        xml += "</DeviceManager>\n";
        const QString path = m_world.path() + "/look-" + theme + ".xml";
        {
            // The inner block destroys the file object, which flushes and closes it before the
            // import reads the path.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(xml);
        }
        CDeviceManagerWidget page;
        page.resize(1440, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *bar = page.findChild<QProgressBar *>("importProgress");
        auto *cancel = page.findChild<QPushButton *>("ImportCancelBtn");
        QVERIFY(bar && cancel);
        bool looked = false;
        // The strip can be inspected only while the import is under way, so the checks run inside
        // this signal. The flag is set before them, so they run once, at the first value above
        // zero. A failing check here leaves only the lambda; the test function itself goes on.
        connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
            if (looked || value <= 0)
                return;
            looked = true;
            const QRect pageRect = page.rect();
            QList<QWidget *> row;
            // Takes only visible push buttons whose parent is the page itself, which leaves out
            // buttons inside other child widgets.
            for (QAbstractButton *b : page.findChildren<QAbstractButton *>())
                if (b->isVisible() && b->parentWidget() == &page && qobject_cast<QPushButton *>(b))
                    row << b;
            QVERIFY(row.contains(cancel));
            row << bar;
            for (QWidget *w : row) {
                // Maps each widget into page coordinates, so that rectangles can be compared
                // whatever their parents are.
                const QRect r(w->mapTo(&page, QPoint()), w->size());
                QVERIFY2(pageRect.contains(r), qPrintable(w->objectName()));
                // The bar is exempt from the width rule, but it must still lie inside the page and
                // clear of the buttons.
                QVERIFY2(w->sizeHint().width() <= w->width() || w == bar, qPrintable(w->objectName()));
                for (QWidget *other : row)
                    if (other != w)
                        QVERIFY2(!r.intersects(QRect(other->mapTo(&page, QPoint()), other->size())),
                                 qPrintable(w->objectName() + " " + other->objectName()));
            }
            // Strictly between the ends: a bar that jumped straight to its maximum would show no
            // progress and fails.
            QVERIFY(bar->value() > 0 && bar->value() < bar->maximum());
            QVERIFY(bar->text().contains('%'));
            // Cancels from within the progress signal, so the rest of the 3000 entries need not be
            // waited for.
            cancel->click();
        });
        // The path must be queued before the import starts, as it takes the place of a user's file
        // choice.
        TestSeam::queueFileChoices({path});
        page.onImportDevice();
        QTRY_VERIFY_WITH_TIMEOUT(!page.isImporting(), 30000);
        // Without this the test would pass even if the progress signal had not come and nothing
        // had been inspected.
        QVERIFY(looked);
        QVERIFY(bar->isHidden() && cancel->isHidden());
        CFuncWidgetManager::Uninstance();
    }

    void wizardIsDressed_data() { dialogsAreDressed_data(); }
    // The frameless wizard draws its own border and shows every text whole.
    void wizardIsDressed()
    {
        QFETCH(QString, theme);
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), theme).isEmpty());
        CWizardDlg wizard;
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        QVERIFY(edge(&wizard) != body(&wizard));
        // Unlike the dialogs' loop, this one does not skip hidden or textless buttons, so they
        // must fit their size hints too.
        for (QAbstractButton *b : wizard.findChildren<QAbstractButton *>()) {
            const QByteArray what = b->text().toLatin1();
            QVERIFY2(b->sizeHint().width() <= b->width(), what.constData());
            QVERIFY2(b->sizeHint().height() <= b->height(), what.constData());
        }
        auto *tip = wizard.findChild<QLabel *>("labelTip");
        QVERIFY(tip->fontMetrics().horizontalAdvance(tip->text()) <= tip->contentsRect().width());
        // "Ok" and "Cancel" read as two buttons.
        const QList<QWidget *> buttons = wizard.findChildren<QWidget *>("CommonToolButton");
        // Both buttons share one object name. The exact count makes sure the gap check below
        // really has a pair to compare.
        QCOMPARE(buttons.size(), 2);
        // An empty string means no pair stands closer than the gap; otherwise the text serves as
        // the failure message.
        const QString close = ZorvikTest::closerThan(buttons, kButtonGap);
        QVERIFY2(close.isEmpty(), qPrintable(close));
        // Optional output for looking at the result by eye: the variable holds a folder, and each
        // theme saves its own picture there.
        if (qEnvironmentVariableIsSet("ZORVIK_LOOK_SHOTS"))
            wizard.grab().save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/" + theme + "_wizard.png");
    }
};

ZORVIK_XTEST(tst_DeviceManagerDialogsLook)

} // namespace tst_devicemanagerdialogslook_cpp
#include "tst_devicemanagerdialogslook.moc"
