/*
 * Puts the record page and then the snapshot page into one shown configuration window, once for
 * each skin, and examines a grabbed picture of each. No record is read from a device: check()
 * hands the page its own buffer back as if it were a successful answer, then tests the layout and
 * the button spacing. Both pages are locals of the test, so each is hidden and detached from the
 * window when it is done.
 */
#include "keptapart.h"
#include "pagelookworld.h"
#include "schedulerecords.h"
#include "xtest.h"

#include "devconfig/storage/crecordconfig.h"
#include "devconfig/storage/csnapconfig.h"
#include "devconfig/system/cdeviceconfigwidget.h"

#include <QTest>
#include <QToolButton>
#include <cstring>

namespace tst_recordpageslook_cpp {

// The record and snapshot pages in the configuration window under the
// shipped style sheet, in every skin: every control inside its parent, every
// text whole and readable, and the Apply, OK and Cancel buttons apart.
class tst_RecordPagesLook : public QObject
{
    Q_OBJECT
    ZorvikTest::PageLookWorld m_world;

    static void check(CDeviceConfigWidget *window, CWeekPlanPage *page, const QString &theme)
    {
        // The page's own type, the current device and channel and result 1 make this look like the
        // answer to its read; the page then fills its controls from the buffer and is enabled.
        page->onUpdateConfig(page->configType(), CConfigPageBase::_commonInfo.lDeviceID,
                             CConfigPageBase::_commonInfo.nChannelNo, page->configBuffer(), 1);
        QVERIFY(page->isEnabled());
        QCoreApplication::processEvents();
        const QImage shot = window->grab().toImage();
        ZorvikTest::checkShown(page, shot, window, page->overlay());
        // Names the buttons that are too close; empty when they all keep the gap.
        const QString close =
            ZorvikTest::closerThan({page->applyButton(), page->okButton(), page->cancelButton()}, kButtonGap);
        QVERIFY2(close.isEmpty(), qPrintable(close));
        if (qEnvironmentVariableIsSet("ZORVIK_LOOK_SHOTS"))
            shot.save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/" + theme + "_" + page->objectName() + ".png");
    }

public:
    // Less than this between two buttons reads as one bar.
    static constexpr int kButtonGap = 6;

private slots:
    void initTestCase() { QVERIFY(m_world.setUp()); }
    void cleanupTestCase() { m_world.tearDown(); }

    void buttonsApart_data() { ZorvikTest::addThemeRows(); }
    void buttonsApart()
    {
        QFETCH(QString, theme);
        QVERIFY(m_world.applySkin(theme));
        CDeviceConfigWidget *window = m_world.shownWindow();
        QVERIFY(window);

        CRecordConfig record;
        // Written straight into the page's buffer, which check() later reports as the device's
        // answer, so it must be filled before that call.
        auto *r = reinterpret_cast<tagKestrin_RecordSetting_Config *>(record.configBuffer());
        r->bSDShow = true;
        r->bUSBShow = true;
        r->stRecordConfig.iPacketLength = 60;
        r->stRecordConfig.iRecordMode = Kestrin_RecordMode_Config;
        ZorvikTest::Schedules::busyWeek(r->stRecordConfig.wcWorkSheet.tsSchedule, r->stRecordConfig.typeMask);
        window->addConfigPage(&record);
        window->showConfigPage(&record);
        check(window, &record, theme);
        if (QTest::currentTestFailed())
            return;
        record.hide();
        // Takes the local page out of the window's ownership before the snapshot page goes in.
        record.setParent(nullptr);

        CSnapConfig snap;
        window->addConfigPage(&snap);
        window->showConfigPage(&snap);
        check(window, &snap, theme);
        snap.hide();
        snap.setParent(nullptr);
        window->hide();
    }
};

ZORVIK_XTEST(tst_RecordPagesLook)

} // namespace tst_recordpageslook_cpp
#include "tst_recordpageslook.moc"
