/*
 * Checks the dialog that edits one diagnosis rule, comparing the rule as raw bytes. A test loads a
 * record with setGainDataValue, clicks in the dialog while it runs, and reads the outcome from
 * diagnosisSetting. An accepted dialog may change only the fields the user touched, and a
 * cancelled one must change nothing and emit nothing. The fixture is set up before the dialog is
 * built and outlives it.
 */
#include "pageharness.h"
#include "ruledialogfixture.h"
#include "testregistry.h"

#include "devconfig/analysis/cregulationdiagnosis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace tst_cregulationdiagnosis_cpp {

using namespace ZorvikTest;

namespace {

// Switches not set here stay 0, so a test that clicks one of them can expect 1 afterwards. The 7
// would show up as a difference if OK turned it into a plain 1.
tagKestrin_AVD_RULE_S diagnosis(int level)
{
    tagKestrin_AVD_RULE_S r{};
    r.iLevel = level;
    r.iClarityEnable = 1;
    r.iNoiseEnable = 7; // a device may send any non-zero value
    r.iPtzLoseCtlEnable = 1;
    return r;
}

} // namespace

class tst_CRegulationdiagnosis : public QObject
{
    Q_OBJECT
    RuleDialogFixture m_f;
    std::unique_ptr<CRegulationdiagnosis> m_dialog;

    QCheckBox *box(const char *name) { return m_dialog->findChild<QCheckBox *>(QLatin1String(name)); }
    QComboBox *levelBox() { return m_dialog->findChild<QComboBox *>("comboBoxSensitivity"); }
    // Returns the rule's bytes after an accepted dialog and an empty array otherwise, so a dialog
    // that was not accepted fails the comparison in the caller.
    QByteArray confirm(const std::function<void()> &user = {})
    {
        const bool accepted = RuleDialogFixture::confirm(m_dialog.get(), &CRegulationdiagnosis::getStrRuleAVD, user);
        return accepted ? bytesOf(*m_dialog->diagnosisSetting()) : QByteArray();
    }

private slots:
    void init()
    {
        m_f.setUp();
        m_dialog = std::make_unique<CRegulationdiagnosis>();
    }
    void cleanup()
    {
        // The dialog goes first, in the reverse order of init.
        m_dialog.reset();
        m_f.tearDown();
    }

    void form()
    {
        QCOMPARE(m_dialog->objectName(), QString("BoxDialog_RegulationSettingDiagnosis"));
        QCOMPARE(m_dialog->size(), QSize(600, 400));
        QCOMPARE(comboTexts(levelBox()), QStringList({"hight", "mid", "lower"}));
        QCOMPARE(m_dialog->findChildren<QPushButton *>("CommonToolButton").size(), 2);
        // It does not move, wherever it is pressed.
        m_dialog->show();
        const QPoint start = m_dialog->pos();
        // The press near the top edge and the drag by (60, 30) would shift a window that can be
        // dragged by its body.
        QTest::mousePress(m_dialog.get(), Qt::LeftButton, {}, QPoint(300, 10));
        QTest::mouseMove(m_dialog.get(), QPoint(360, 40));
        QTest::mouseRelease(m_dialog.get(), Qt::LeftButton, {}, QPoint(360, 40));
        QCOMPARE(m_dialog->pos(), start);
        QVERIFY(!m_dialog->mask().contains(QPoint(0, 0)));
    }

    void levels_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("text");
        // The list runs downwards: 5 is its first entry, 4 the second and 3 the last.
        QTest::newRow("5") << 5 << "hight";
        QTest::newRow("4") << 4 << "mid";
        QTest::newRow("3") << 3 << "lower";
        // No level the list knows: nothing selected, OK keeps the level.
        QTest::newRow("0") << 0 << "";
        QTest::newRow("9") << 9 << "";
    }
    void levels()
    {
        QFETCH(int, level);
        QFETCH(QString, text);
        const tagKestrin_AVD_RULE_S r = diagnosis(level);
        m_dialog->setGainDataValue(&r, true);
        QCOMPARE(levelBox()->currentText(), text);
        // For level 9 the list has no selection, yet the confirmed bytes must still hold 9, so an
        // empty selection must not be written back as a level.
        QCOMPARE(confirm(), bytesOf(r));
    }

    void sceneChangeOnlyWhenNotShowingAll()
    {
        const tagKestrin_AVD_RULE_S r = diagnosis(4);
        m_dialog->setGainDataValue(&r, false);
        // isVisible is false for every child until the dialog itself is shown, so this has to come
        // before the boxes are collected.
        m_dialog->show();
        const auto visible = m_dialog->findChildren<QCheckBox *>();
        QStringList shown;
        for (QCheckBox *b : visible)
            if (b->isVisible())
                shown << b->text();
        QCOMPARE(shown, QStringList({"Scene change detection"}));
        const QByteArray after = confirm([&] { QTest::mouseClick(box("checkBoxScene"), Qt::LeftButton); });
        QCOMPARE(changedOutside(bytesOf(r), after, {ZT_FIELD(tagKestrin_AVD_RULE_S, iChangeEnable)}), QString());
        // The check above would also pass if nothing had changed; this one proves that
        // iChangeEnable, at offset 28, went from 0 to 1.
        QCOMPARE(intAt(after, 28), 1);
    }

    void eachSwitchWritesItsOwnField()
    {
        const tagKestrin_AVD_RULE_S r = diagnosis(5);
        m_dialog->setGainDataValue(&r, true);
        m_dialog->show();
        QVERIFY(box("checkBoxPTZ")->isVisible());
        // The names do not match here: checkBoxPartial writes iColorEnable, at offset 16.
        const QByteArray after = confirm([&] { QTest::mouseClick(box("checkBoxPartial"), Qt::LeftButton); });
        QCOMPARE(changedOutside(bytesOf(r), after, {ZT_FIELD(tagKestrin_AVD_RULE_S, iColorEnable)}), QString());
        QCOMPARE(intAt(after, 16), 1);
    }

    void cancelKeepsTheLoadedCopy()
    {
        const tagKestrin_AVD_RULE_S r = diagnosis(3);
        m_dialog->setGainDataValue(&r, true);
        QSignalSpy done(m_dialog.get(), &CRegulationdiagnosis::getStrRuleAVD);
        const int result = RuleDialogFixture::runModal(m_dialog.get(), [&] {
            // The noise field was loaded as 7, so an edit that slipped through Cancel would show
            // in the byte comparison below.
            QTest::mouseClick(box("checkBoxNoise"), Qt::LeftButton);
            // Both buttons share one object name, so Cancel is found by its place as the second.
            QTest::mouseClick(m_dialog->findChildren<QPushButton *>("CommonToolButton").at(1), Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(done.count(), 0);
        QCOMPARE(bytesOf(*m_dialog->diagnosisSetting()), bytesOf(r));
        // Loading null must clear the copy to zeros, not leave the previous rule in it.
        m_dialog->setGainDataValue(nullptr, true);
        QCOMPARE(bytesOf(*m_dialog->diagnosisSetting()), QByteArray(sizeof r, '\0'));
    }
};

ZORVIK_TEST(tst_CRegulationdiagnosis)

} // namespace tst_cregulationdiagnosis_cpp
#include "tst_cregulationdiagnosis.moc"
