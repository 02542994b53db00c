/*
 * Puts the timed snapshot page and the AI box page into the configuration window, once for each
 * skin row, and measures what is drawn. readable() applies the skin, fills a page, shows it and
 * hands it to check(), which grabs the window once and walks the page's child widgets. Skin and
 * content must be in place before that grab, because contrast is read from the picture and sizes
 * from the live geometry. The two pages take turns in the same window.
 */
#include "pagelookworld.h"
#include "shippedskin.h"
#include "simworld.h"
#include "xtest.h"
#include "tests/look/pixelmeasure.h"

#include "core/cfuncwidgetmanager.h"
#include "devconfig/storage/aibox/caibox.h"
#include "devconfig/storage/csnapscheduleconfig.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "records/snapschedule.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <cstring>

namespace tst_storagepageslook_cpp {

// The timed snapshot schedule and AI box pages under the shipped style
// sheet, in every skin: every control inside its parent, every text whole
// and readable.
class tst_StoragePagesLook : public QObject
{
    Q_OBJECT
    ZorvikTest::PageLookWorld m_world;

    // A failing QVERIFY2 leaves only this function, so the caller has to ask
    // QTest::currentTestFailed() before it goes on.
    static void check(CDeviceConfigWidget *window, QWidget *page, const QString &theme)
    {
        const QImage shot = window->grab().toImage();
        const QByteArray name = page->objectName().toLatin1();
        for (QWidget *w : page->findChildren<QWidget *>()) {
            // A scroll area places its own bars, headers and viewport, so the rules for ordinary
            // controls are not applied to them.
            if (!w->isVisibleTo(page) || w->isWindow() || w->inherits("QScrollBar")
                || w->parentWidget()->inherits("QAbstractScrollArea") || w->inherits("QHeaderView"))
                continue;
            const QByteArray what = name + ": " + w->objectName().toLatin1() + " " + w->metaObject()->className() + " at " + QByteArray::number(w->geometry().x()) + "," + QByteArray::number(w->geometry().y()) + " " + QByteArray::number(w->width()) + "x" + QByteArray::number(w->height()) + " in " + QByteArray::number(w->parentWidget()->width()) + "x" + QByteArray::number(w->parentWidget()->height());
            // Stands before the skip below, so disabled controls and those without text must still
            // lie inside their direct parent.
            QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), what.constData());
            QString text;
            if (auto *label = qobject_cast<QLabel *>(w))
                text = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                text = button->text();
            if (text.isEmpty() || !w->isEnabled())
                continue;
            // A label that asks for 90 pixels but has only 80 fails here, whatever its contrast.
            QVERIFY2(w->sizeHint().width() <= w->width(),
                     (what + " " + QByteArray::number(w->sizeHint().width()) + " > "
                      + QByteArray::number(w->width()))
                         .constData());
            // The picture covers the whole window, so the place is mapped to window coordinates.
            // One pixel is left off each side to keep an outline from being measured as text:
            // 100x20 becomes 98x18.
            const QRect inWindow(w->mapTo(window, QPoint(1, 1)), w->size() - QSize(2, 2));
            const PixelMeasure::Text seen = PixelMeasure::textIn(shot, inWindow);
            QVERIFY2(seen.contrast >= 3.0, (what + " contrast " + QByteArray::number(seen.contrast)).constData());
        }
        if (qEnvironmentVariableIsSet("ZORVIK_LOOK_SHOTS"))
            shot.save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/" + theme + "_" + name + ".png");
    }

private slots:
    void initTestCase() { QVERIFY(m_world.setUp()); }
    void cleanupTestCase() { m_world.tearDown(); }

    void readable_data() { ZorvikTest::addThemeRows(); }
    void readable()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        CDeviceConfigWidget *window = m_world.shownWindow();
        QVERIFY(window);

        CSnapScheduleConfig snap;
        window->addConfigPage(&snap);
        window->showConfigPage(&snap);
        auto *record = reinterpret_cast<tagKestrin_SnapScheduleConfig *>(snap.configBuffer());
        std::memset(static_cast<void *>(record), 0, sizeof *record);
        // A channel number of -1 would index before the array; qMax turns it into entry 0.
        tagKestrin_SnapSchedule &s = record->stSnapConfigAll.vSnapScheduleAll[qMax(0, CConfigPageBase::_commonInfo.nChannelNo)];
        s.iSnapType = SnapSchedule_Times;
        s.iTriggerNum = 1;
        s.vTriggerMode[0].TriggerTime.hour = 8;
        s.vTriggerMode[0].bEmail = true;
        s.intervalMode.iEmailTime = 600;
        // The buffer edited above goes back to the page as an answer with result 1. The page must
        // be enabled afterwards, because check() skips the text of disabled controls.
        snap.onUpdateConfig(snap.configType(), CConfigPageBase::_commonInfo.lDeviceID,
                            CConfigPageBase::_commonInfo.nChannelNo, snap.configBuffer(), 1);
        QVERIFY(snap.isEnabled());
        check(window, &snap, theme);
        if (QTest::currentTestFailed())
            return;
        // The page is a local object, so it is taken out of the window before it goes out of scope
        // and before the next page is shown.
        snap.hide();
        snap.setParent(nullptr);

        CAIBox box;
        window->addConfigPage(&box);
        window->showConfigPage(&box);
        box.destTable()->setRowCount(4);
        check(window, &box, theme);
        box.hide();
        box.setParent(nullptr);
        window->hide();
    }
};

ZORVIK_XTEST(tst_StoragePagesLook)

} // namespace tst_storagepageslook_cpp
#include "tst_storagepageslook.moc"
