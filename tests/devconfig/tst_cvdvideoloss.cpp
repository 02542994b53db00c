#include "alarmrecords.h"
#include "pageharness.h"
#include "testregistry.h"

#include "devconfig/alarm/cvdblinddetect.h"
#include "devconfig/alarm/cvdvideoloss.h"
#include "shell/ccheckgroupwidget.h"
#include "ui_cvdvideoloss.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace tst_cvdvideoloss_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::AlarmRecords;

namespace {

constexpr int kType = 49;
constexpr int kSize = 2584;
using Record = tagKestrin_VideoLossDetectConfig;

} // namespace

class tst_CVDVideoLoss : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    CVDVideoLoss *m_page = nullptr;

    Ui::CVDVideoLoss *ui() const { return m_page->form(); }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        m_page = new CVDVideoLoss;
    }
    void cleanup()
    {
        // A page shown went into the window and goes with it; one never
        // shown is the test's own.
        if (m_page && !m_page->parent())
            delete m_page;
        m_h.tearDown();
        m_page = nullptr;
    }

    // "Write Log", "Show Message", "Send Email" from left to right in the
    // first switch row.
    void form()
    {
        QCOMPARE(m_page->objectName(), QString("DeviceConfigWidget_CVDVideoLoss"));
        QCOMPARE(m_page->configType(), kType);
        QCOMPARE(m_page->configSize(), kSize);
        QVERIFY(m_page->recordSizeAgrees());
        QStringList row;
        int firstRow = -1;
        for (QLabel *label : {ui()->labelWriteLog, ui()->labelShowMessage, ui()->labelSendEmail}) {
            int r = 0, c = 0, rs = 0, cs = 0;
            ui()->gridLayout->getItemPosition(ui()->gridLayout->indexOf(label), &r, &c, &rs, &cs);
            firstRow = firstRow < 0 ? r : firstRow;
            QCOMPARE(r, firstRow);
            row << QString("%1@%2").arg(label->text()).arg(c);
        }
        QCOMPARE(row, QStringList({"Write Log@0", "Show Message@2", "Send Email@4"}));
        QVERIFY(!m_page->findChild<QComboBox *>("comboBoxSensitivity"));
    }

    // Saved as type 49 with 2584 bytes: the linkage 24 bytes in.
    void savesItsOwnRecord()
    {
        const Record seeded = videoLossRecord(8, 0, 2);
        QVERIFY(m_h.seed(kType, 0, seeded));
        QVERIFY(m_h.open(m_page, 0));
        ui()->lineEditAlarmOutDelay->setText("2500");
        ui()->checkBoxEnable->setChecked(false);
        QSignalSpy sent(m_page, &CConfigPageBase::saveConfig);
        QCOMPARE(PageHarness::save(m_page), 1);
        QCOMPARE(sent.at(0).at(0).toInt(), kType);
        QCOMPARE(sent.at(0).at(2).toInt(), kSize);
        const QByteArray stored = m_h.stored(kType, 0, kSize);
        QCOMPARE(intAt(stored, 672), 2500);
        QCOMPARE(stored.at(20), '\0');
        QCOMPARE(stored.mid(1188, 1176), bytesOf(seeded).mid(1188, 1176));
        const QString outside = changedOutside(bytesOf(seeded), stored,
                                               {{20, 1}, {672, 4}, {24 + 2344, 1}});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // One channel: no "ALL", no tour; no outputs: no alarm output row; no
    // PTZ: none of the editor, its value included.
    void whatTheHeadHides()
    {
        Record seeded = videoLossRecord(1, 0, 0, false);
        seeded.pVideoLossConfigs.hEvent.PtzLink[0] = {1, 7};
        QVERIFY(m_h.seed(kType, 0, seeded));
        QVERIFY(m_h.open(m_page, 0));
        QCOMPARE(comboTexts(ui()->comboBoxCho), QStringList({"1"}));
        for (QWidget *w : std::initializer_list<QWidget *>{
                 ui()->tourFrame, ui()->labelTour, ui()->alarmOutFrame, ui()->lineEditAlarmOutDelay,
                 ui()->labelSecondAlarmOut, ui()->comboBoxPTZActivitionChannel, ui()->comboBoxPTZActionOpr,
                 ui()->lineEditPTZActivitionParam})
            QVERIFY2(!w->isVisibleTo(m_page), qPrintable(w->objectName()));
        QVERIFY(ui()->recordFrame->isVisibleTo(m_page));
        QVERIFY(!ui()->recordFrame->allButton()->isVisibleTo(m_page));
    }

    // What a simulated device reports before anything was written, shown
    // and applied without an edit, goes back byte for byte.
    void deviceDefaultsGoBackUnchanged_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("camera masking") << 48;
        QTest::newRow("video loss") << 49;
    }
    void deviceDefaultsGoBackUnchanged()
    {
        QFETCH(int, type);
        // The window takes the page it shows.
        CAlarmLinkPage *page = type == 48 ? static_cast<CAlarmLinkPage *>(new CVDBlindDetect) : m_page;
        const QByteArray before = m_h.stored(type, 3, page->configSize());
        QVERIFY(!before.isEmpty());
        QVERIFY(m_h.open(page, 3));
        QCOMPARE(PageHarness::save(page), 1);
        QCOMPARE(m_h.stored(type, 3, page->configSize()), before);
    }
};

ZORVIK_TEST(tst_CVDVideoLoss)

} // namespace tst_cvdvideoloss_cpp
#include "tst_cvdvideoloss.moc"
