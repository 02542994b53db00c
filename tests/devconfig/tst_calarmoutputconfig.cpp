#include "pageharness.h"
#include "testregistry.h"

#include "devconfig/alarm/calarmoutputconfig.h"
#include "ui_calarmoutputconfig.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace tst_calarmoutputconfig_cpp {

using namespace ZorvikTest;

namespace {

constexpr int kType = 51;
constexpr int kSize = 528;
using Record = tagKestrin_AlarmOutputConfig;

// A device's record: `count` outputs with the given modes and states, the
// entries past them patterned (they must go back as they came).
Record outputRecord(int count, std::initializer_list<int> modes = {}, std::initializer_list<int> states = {})
{
    Record r;
    auto *bytes = reinterpret_cast<unsigned char *>(&r);
    for (size_t i = 0; i < sizeof r; ++i)
        bytes[i] = static_cast<unsigned char>(i * 5 + 1);
    r.nAlarmInCount = 4;
    r.nDigChnCount = 8;
    r.nGenChnCount = 0;
    r.nAlarmOutCount = count;
    int i = 0;
    for (int mode : modes)
        r.stOutputConfig.stOutputConfigs[i++].nAlarmOutType = mode;
    i = 0;
    for (int state : states)
        r.stOutputConfig.stOutputConfigs[i++].nAlarmOutStatus = state;
    return r;
}

} // namespace

class tst_CAlarmOutputConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    CAlarmOutputConfig *m_page = nullptr;

    Ui::CAlarmOutputConfig *ui() const { return m_page->form(); }
    QList<int> checkedModes(int outputs) const
    {
        QList<int> modes;
        for (int i = 0; i < outputs; ++i) {
            int mode = -1;
            for (int m = 0; m < 3; ++m)
                if (m_page->modeButton(i, m)->isChecked())
                    mode = m;
            modes << mode;
        }
        return modes;
    }
    bool sentSomething() const { return PageHarness::lastSent(m_h.device()) == QLatin1String("SetDeviceConfig"); }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        m_page = new CAlarmOutputConfig;
    }
    void cleanup()
    {
        if (m_page && !m_page->parent())
            delete m_page;
        m_h.tearDown();
        m_page = nullptr;
    }

    // Three outputs: their columns shown with their modes and states, the
    // other five hidden; a save sends the 528 bytes with the modes chosen
    // and every other byte, the states too, as received.
    void showsAndSavesTheOutputs()
    {
        QCOMPARE(m_page->objectName(), QString("DeviceConfigWidget_CAlarmOutputConfig"));
        QCOMPARE(m_page->configSize(), kSize);
        QVERIFY(m_page->recordSizeAgrees());
        const Record seeded = outputRecord(3, {0, 1, 2}, {1, 0, 7});
        QVERIFY(m_h.seed(kType, -1, seeded));
        QVERIFY(m_h.open(m_page, -1));
        for (int i = 0; i < CAlarmOutputConfig::kMaxOutputs; ++i) {
            const bool shown = i < 3;
            QCOMPARE(m_page->modeButton(i, 0)->isVisibleTo(m_page), shown);
            QCOMPARE(m_page->findChild<QCheckBox *>(QString("checkBox%1").arg(i + 1))->isVisibleTo(m_page), shown);
        }
        QCOMPARE(ui()->label_3->text(), QString("3"));
        QVERIFY(ui()->label_3->isVisibleTo(m_page));
        QVERIFY(!ui()->label_4->isVisibleTo(m_page));
        QCOMPARE(checkedModes(3), (QList<int>{0, 1, 2}));
        QCOMPARE(ui()->checkBox1->isChecked(), true);
        QCOMPARE(ui()->checkBox2->isChecked(), false);
        QCOMPARE(ui()->checkBox3->isChecked(), true);
        // The states are shown, never set by a click.
        QVERIFY(!ui()->checkBox2->isEnabled());
        QTest::mouseClick(ui()->checkBox2, Qt::LeftButton);
        QVERIFY(!ui()->checkBox2->isChecked());

        QTest::mouseClick(ui()->radioButton1_3, Qt::LeftButton);
        QSignalSpy sent(m_page, &CConfigPageBase::saveConfig);
        int result = 0;
        const Record stored = m_h.saveAndRead<Record>(m_page, -1, &result);
        QCOMPARE(result, 1);
        QCOMPARE(sent.at(0).at(2).toInt(), kSize);
        const QByteArray bytes = bytesOf(stored);
        QCOMPARE((QList<int>{intAt(bytes, 16), intAt(bytes, 24), intAt(bytes, 32)}), (QList<int>{2, 1, 2}));
        QCOMPARE((QList<int>{intAt(bytes, 20), intAt(bytes, 28), intAt(bytes, 36)}), (QList<int>{1, 0, 7}));
        const QString outside = changedOutside(bytesOf(seeded), bytes, {{16, 4}, {24, 4}, {32, 4}});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // A mode the form has no radio for shows no radio checked, not the mode
    // the previous record left, and an untouched save writes it back as
    // read; a mode the operator picks for that output is written.
    void unknownModeGoesBackAsRead_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("pick");
        QTest::newRow("3 untouched") << 3 << false;
        QTest::newRow("-1 untouched") << -1 << false;
        QTest::newRow("INT_MIN untouched") << INT_MIN << false;
        QTest::newRow("3, Closed picked") << 3 << true;
    }
    void unknownModeGoesBackAsRead()
    {
        QFETCH(int, mode);
        QFETCH(bool, pick);
        QVERIFY(m_h.seed(kType, -1, outputRecord(3, {1, 1, 1})));
        QVERIFY(m_h.open(m_page, -1));
        QCOMPARE(checkedModes(3), (QList<int>{1, 1, 1}));
        QVERIFY(ui()->radioButton0_2->isChecked());

        QVERIFY(m_h.seed(kType, -1, outputRecord(3, {0, mode, 2})));
        QVERIFY(PageHarness::showRead(m_page));
        QCOMPARE(checkedModes(3), (QList<int>{0, -1, 2}));
        for (QRadioButton *all : {ui()->radioButton0_1, ui()->radioButton0_2, ui()->radioButton0_3})
            QVERIFY2(!all->isChecked(), qPrintable(all->objectName()));
        if (pick)
            QTest::mouseClick(ui()->radioButton2_3, Qt::LeftButton);
        const Record stored = m_h.saveAndRead<Record>(m_page, -1);
        QCOMPARE(stored.stOutputConfig.stOutputConfigs[0].nAlarmOutType, 0);
        QCOMPARE(stored.stOutputConfig.stOutputConfigs[1].nAlarmOutType, pick ? 2 : mode);
        QCOMPARE(stored.stOutputConfig.stOutputConfigs[2].nAlarmOutType, 2);
    }

    // The all column: ticking Closed closes every shown output and clears
    // the other all-radios; unticking it changes no output; one output
    // leaving the mode clears its all-radio.
    void allRadios()
    {
        QVERIFY(m_h.seed(kType, -1, outputRecord(3, {0, 0, 0})));
        QVERIFY(m_h.open(m_page, -1));
        QVERIFY(ui()->radioButton0_1->isVisibleTo(m_page));
        QVERIFY(ui()->radioButton0_1->isChecked());
        QTest::mouseClick(ui()->radioButton0_3, Qt::LeftButton);
        QCOMPARE(checkedModes(3), (QList<int>{2, 2, 2}));
        QVERIFY(ui()->radioButton0_3->isChecked());
        QVERIFY(!ui()->radioButton0_1->isChecked());
        QVERIFY(!ui()->radioButton0_2->isChecked());
        // The hidden outputs stay as they were.
        QVERIFY(!m_page->modeButton(3, 2)->isChecked());

        QTest::mouseClick(ui()->radioButton0_3, Qt::LeftButton);
        QVERIFY(!ui()->radioButton0_3->isChecked());
        QCOMPARE(checkedModes(3), (QList<int>{2, 2, 2}));

        QTest::mouseClick(ui()->radioButton0_2, Qt::LeftButton);
        QVERIFY(ui()->radioButton0_2->isChecked());
        QTest::mouseClick(ui()->radioButton2_1, Qt::LeftButton);
        QCOMPARE(checkedModes(3), (QList<int>{1, 0, 1}));
        QVERIFY(!ui()->radioButton0_2->isChecked());
        QVERIFY(!ui()->radioButton0_1->isChecked());
    }

    // A device with one alarm output shows no all column.
    void oneOutputHasNoAllColumn()
    {
        QVERIFY(m_h.seed(kType, -1, outputRecord(1, {1})));
        QVERIFY(m_h.open(m_page, -1));
        QVERIFY(ui()->labelAll->isVisibleTo(m_page));
        CConfigPageBase::_commonInfo.nAlarmOutNum = 1;
        QVERIFY(PageHarness::showRead(m_page));
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->labelAll, ui()->radioButton0_1,
                                                          ui()->radioButton0_2, ui()->radioButton0_3})
            QVERIFY2(!w->isVisibleTo(m_page), qPrintable(w->objectName()));
        QCOMPARE(checkedModes(1), QList<int>{1});
    }

    // A count the page cannot show, or a failed read: every control but
    // Cancel disabled, Apply sends nothing, Cancel goes back.
    void nothingToEditSendsNothing_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("failedRead");
        QTest::newRow("no outputs") << 0 << false;
        QTest::newRow("nine outputs") << 9 << false;
        QTest::newRow("negative count") << -5 << false;
        QTest::newRow("read failed") << 3 << true;
    }
    void nothingToEditSendsNothing()
    {
        QFETCH(int, count);
        QFETCH(bool, failedRead);
        QVERIFY(m_h.seed(kType, -1, outputRecord(count, {1, 1, 1})));
        if (failedRead)
            KestrinSim_SetConfigResult(kType, 0, -3);
        m_h.bind(-1);
        QVERIFY(PageHarness::showRead(m_page));
        QVERIFY(m_page->isEnabled()); // no loading overlay over Cancel
        QVERIFY(!ui()->toolButtonApply->isEnabled());
        QVERIFY(!ui()->toolButtonOK->isEnabled());
        QVERIFY(!ui()->radioButton1_1->isEnabled());
        QVERIFY(ui()->toolButtonCancel->isEnabled());
        QVERIFY(!m_page->requestSave());
        m_page->onSaveConfig();
        QVERIFY(!sentSomething());
        QSignalSpy back(m_page, &CConfigPageBase::returnToMainPanel);
        QTest::mouseClick(ui()->toolButtonCancel, Qt::LeftButton);
        QCOMPARE(back.count(), 1);
        QVERIFY(!sentSomething());
    }

    // OK saves and goes back; Cancel goes back and saves nothing.
    void okAndCancel()
    {
        QVERIFY(m_h.seed(kType, -1, outputRecord(2, {0, 0})));
        QVERIFY(m_h.open(m_page, -1));
        QTest::mouseClick(ui()->radioButton2_2, Qt::LeftButton);
        QSignalSpy back(m_page, &CConfigPageBase::returnToMainPanel);
        QTest::mouseClick(ui()->toolButtonCancel, Qt::LeftButton);
        QCOMPARE(back.count(), 1);
        QVERIFY(!sentSomething());
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        QCOMPARE(back.count(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(m_h.stored<Record>(kType, -1).stOutputConfig.stOutputConfigs[1].nAlarmOutType, 1,
                                  PageHarness::kWaitMs);
    }

    // What the simulated device reports before anything was written, shown
    // and applied without an edit, goes back byte for byte.
    void deviceDefaultGoesBackUnchanged()
    {
        const QByteArray before = m_h.stored(kType, -1, kSize);
        QCOMPARE(intAt(before, 12), 2);
        QVERIFY(m_h.open(m_page, -1));
        QCOMPARE(checkedModes(2), (QList<int>{0, 0}));
        QCOMPARE(PageHarness::save(m_page), 1);
        QCOMPARE(m_h.stored(kType, -1, kSize), before);
    }
};

ZORVIK_TEST(tst_CAlarmOutputConfig)

} // namespace tst_calarmoutputconfig_cpp
#include "tst_calarmoutputconfig.moc"
