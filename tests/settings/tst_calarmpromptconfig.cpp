/*
 * Drives the alarm prompt page through its widgets and checks what reaches the user's settings
 * file and the recorded sounds. Each test gets a fresh fixture, writes any settings it needs, and
 * only then builds the page, since the page shows what is stored when it is made. Clicks on Apply
 * are checked by reading the file back, and a second page shows whether the values survive. Sounds
 * are not heard: the fixture's factory notes the path of each one played.
 */
#include "sysconfigfixture.h"
#include "testregistry.h"

#include "core/ini/cinifile.h"
#include "settings/calarmpromptconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace tst_calarmpromptconfig_cpp {

using namespace SysConfigTest;

namespace {
// In the order of the page's path fields, because the tests pair the two by index: field 2 goes
// with VideoLossPath and field 5 with ExternalPath.
const char *const kPathKeys[] = {"CameraMaskingPath", "MotionDetectPath", "VideoLossPath",
                                 "DiskFullPath",      "DiskErrorPath",    "ExternalPath"};
} // namespace

class tst_CAlarmPromptConfig : public QObject
{
    Q_OBJECT

    Fixture m_fixture;
    std::unique_ptr<CAlarmPromptConfig> m_page;

    // The page's fields in form order: the combo box, then the two boxes,
    // then the six path fields.
    QComboBox *streamBox() const { return m_page->findChild<QComboBox *>(); }
    QCheckBox *checkBox(const QString &text) const
    {
        // Matches the caption exactly and gives null when none fits. Callers use the result
        // directly, so a caption changed on the page has to be changed here too.
        for (QCheckBox *b : m_page->findChildren<QCheckBox *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    QList<QLineEdit *> pathFields() const { return m_page->findChildren<QLineEdit *>(); }
    QList<QToolButton *> buttons(const QString &text) const
    {
        QList<QToolButton *> found;
        for (QToolButton *b : m_page->findChildren<QToolButton *>())
            if (b->text() == text)
                found << b;
        return found;
    }
    QList<QPushButton *> browseButtons() const { return m_page->findChildren<QPushButton *>(); }
    void makePage()
    {
        // The new page is built before the old one is deleted, so on a second call both exist for
        // a moment. Widgets found in the old page are dangling afterwards and must be looked up
        // again.
        m_page = std::make_unique<CAlarmPromptConfig>();
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        QCOMPARE(pathFields().size(), 6);
    }

private slots:
    void init() { QVERIFY(m_fixture.setUp()); }
    void cleanup()
    {
        // The page goes first, while the settings folder and the sound factory it was built with
        // are still in place.
        m_page.reset();
        m_fixture.tearDown();
    }

    void missingGroupShowsEmptyValues()
    {
        makePage();
        QCOMPARE(streamBox()->currentText(), QString("Main Stream"));
        QCOMPARE(streamBox()->count(), 2);
        QVERIFY(!checkBox("Open Video")->isChecked());
        QVERIFY(!checkBox("Loop Play")->isChecked());
        for (QLineEdit *f : pathFields())
            QVERIFY(f->text().isEmpty());
        QCOMPARE(buttons("Listen").size(), 6);
        QCOMPARE(browseButtons().size(), 6);
        QCOMPARE(m_page->findChildren<QToolButton *>("CommonToolButton").size(), 2);
        // Plain pixels, whatever the scale.
        QCOMPARE(buttons("Apply").value(0)->size(), QSize(80, 35));
        QCOMPARE(streamBox()->size(), QSize(100, 35));
    }

    void applyStoresAndANewPageShowsIt()
    {
        makePage();
        streamBox()->setCurrentIndex(1);
        checkBox("Loop Play")->setChecked(true);
        checkBox("Open Video")->setChecked(true);
        const QList<QLineEdit *> fields = pathFields();
        for (int i = 0; i < fields.size(); ++i)
            fields[i]->setText(QString("/sounds/%1.wav").arg(i));
        // Replaces the last of the numbered paths, which is why the loop over the stored keys
        // below stops at 5 and ExternalPath is checked by itself.
        fields[5]->setText("/sounds/typed.mp3"); // stored as typed
        QTest::mouseClick(buttons("Apply").value(0), Qt::LeftButton);

        const CIniFile ini(Fixture::userIni());
        QCOMPARE(ini.value("AlarmSoundPath/AlarmLinkVideoType").toString(), QString("1"));
        QCOMPARE(ini.value("AlarmSoundPath/isLoop").toString(), QString("1"));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(ini.stringValue(QString("AlarmSoundPath/") + kPathKeys[i]), QString("/sounds/%1.wav").arg(i));
        QCOMPARE(ini.stringValue("AlarmSoundPath/ExternalPath"), QString("/sounds/typed.mp3"));

        makePage();
        QCOMPARE(streamBox()->currentText(), QString("Sub Stream"));
        QVERIFY(checkBox("Loop Play")->isChecked());
        // The box was ticked before Apply, yet a new page shows it clear: unlike the loop box,
        // this choice is not carried over.
        QVERIFY(!checkBox("Open Video")->isChecked());
        QCOMPARE(pathFields()[5]->text(), QString("/sounds/typed.mp3"));

        // Switching the loop off has to store a 0 over the earlier 1, not leave the old line
        // standing.
        checkBox("Loop Play")->setChecked(false);
        QTest::mouseClick(buttons("Apply").value(0), Qt::LeftButton);
        QCOMPARE(CIniFile(Fixture::userIni()).value("AlarmSoundPath/isLoop").toString(), QString("0"));
    }

    void applyChangesOnlyItsOwnLines()
    {
        QVERIFY(Fixture::writeFile(Fixture::userIni(), "; kept\n[System]\nMaxAlarmInfoNum=60000\n"));
        makePage();
        QTest::mouseClick(buttons("Apply").value(0), Qt::LeftButton);
        const QByteArray bytes = Fixture::readFile(Fixture::userIni());
        // The comment line, the foreign group and their order must come through byte for byte,
        // with the page's own group added after them.
        QVERIFY(bytes.startsWith("; kept\n[System]\nMaxAlarmInfoNum=60000\n"));
        QVERIFY(bytes.contains("[AlarmSoundPath]"));
    }

    void browseAndListen()
    {
        makePage();
        QLineEdit *motion = pathFields()[1];
        motion->setText("/old.wav");
        // An empty choice stands for a cancelled dialog. It is queued before the click because the
        // click is what opens the dialog.
        TestSeam::queueFileChoices({QString()});
        QTest::mouseClick(browseButtons()[1], Qt::LeftButton);
        QCOMPARE(motion->text(), QString("/old.wav")); // cancelled
        TestSeam::queueFileChoices({"/new.wav"});
        QTest::mouseClick(browseButtons()[1], Qt::LeftButton);
        QCOMPARE(motion->text(), QString("/new.wav"));

        // Listen buttons pair with the path fields by index. Field 0 was never filled, so nothing
        // may play, while button 1 plays the path just chosen.
        QTest::mouseClick(buttons("Listen")[0], Qt::LeftButton); // empty field
        QVERIFY(m_fixture.played.isEmpty());
        QTest::mouseClick(buttons("Listen")[1], Qt::LeftButton);
        QCOMPARE(m_fixture.played, QStringList{"/new.wav"});
    }

    void storedStreamOutOfRangeShowsMainStream()
    {
        // The list has two entries, 0 and 1, so a stored 4 falls back to entry 0, and Apply then
        // writes that 0 over the 4.
        QVERIFY(Fixture::writeFile(Fixture::userIni(), "[AlarmSoundPath]\nAlarmLinkVideoType=4\n"));
        makePage();
        QCOMPARE(streamBox()->currentText(), QString("Main Stream"));
        QTest::mouseClick(buttons("Apply").value(0), Qt::LeftButton);
        QCOMPARE(CIniFile(Fixture::userIni()).value("AlarmSoundPath/AlarmLinkVideoType").toString(), QString("0"));
    }

    void defaultPutsTheEmptyValuesInTheForm()
    {
        QVERIFY(Fixture::writeFile(Fixture::userIni(), "[AlarmSoundPath]\nAlarmLinkVideoType=1\nisLoop=1\n"
                                                       "VideoLossPath=/v.wav\n"));
        makePage();
        QCOMPARE(pathFields()[2]->text(), QString("/v.wav"));
        QTest::mouseClick(buttons("Default").value(0), Qt::LeftButton);
        QCOMPARE(streamBox()->currentIndex(), 0);
        QVERIFY(!checkBox("Loop Play")->isChecked());
        QVERIFY(pathFields()[2]->text().isEmpty());
        // Stored only by Apply.
        QCOMPARE(CIniFile(Fixture::userIni()).stringValue("AlarmSoundPath/VideoLossPath"), QString("/v.wav"));
    }
};

ZORVIK_TEST(tst_CAlarmPromptConfig)

} // namespace tst_calarmpromptconfig_cpp
#include "tst_calarmpromptconfig.moc"
