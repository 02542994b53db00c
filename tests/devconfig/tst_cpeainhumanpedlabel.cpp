/*
 * Checks that a label turns one rule record into editable marks over a picture and hands the same
 * geometry back. A slot fills a rule, passes it to initData with a picture and a rectangle, then
 * looks at the editor, the painted pixels or the returned data. The fixture supplies the picture,
 * so it is set up before the label is built and torn down after the label is gone.
 */
#include "pageharness.h"
#include "ruledialogfixture.h"
#include "testregistry.h"

#include "devconfig/analysis/cruledrawinglabel.h"

#include <QFile>
#include <QTest>

namespace tst_cpeainhumanpedlabel_cpp {

using namespace ZorvikTest;

// The humanoid label: a line with end marks or a region, its own margins,
// and picture files left to their owner.
class tst_CPeaInHumanPedLabel : public QObject
{
    Q_OBJECT
    RuleDialogFixture m_f;
    std::unique_ptr<CPeaInHumanPedLabel> m_label;

    static Kestrin_Qelt_IA_PD_RULES_S lineRule(int direct)
    {
        // Value-initialised, so the fields not set below are zero rather than stack garbage.
        Kestrin_Qelt_IA_PD_RULES_S r{};
        r.eRuleType = Kestrin_IA_TRIPWIRE;
        r.unPdRule.stRuleLine.stLine = {1024, 0, 1024, 8192};
        r.unPdRule.stRuleLine.eAlarmDirect = direct;
        return r;
    }

private slots:
    void init()
    {
        m_f.setUp();
        m_label = std::make_unique<CPeaInHumanPedLabel>();
        m_label->resize(800, 450);
    }
    void cleanup()
    {
        m_label.reset();
        m_f.tearDown();
    }

    void lineWithMarksAndBothArrows()
    {
        Kestrin_Qelt_IA_PD_RULES_S rule = lineRule(-1);
        const QString picture = m_f.picture();
        QVERIFY(m_label->initData(picture, QRect(12, 48, 800, 450), &rule));
        // A negative direction means both ways, in the caller's rule too.
        QCOMPARE(rule.unPdRule.stRuleLine.eAlarmDirect, int(Kestrin_Qelt_IA_BIDIRECTION));
        QCOMPARE(m_label->editor().arrows().size(), 2);
        // Rule coordinates span 8192 units over the label: 1024 * 800 / 8192 = 100 and 8192 * 450
        // / 8192 = 450. The rectangle's origin of 12, 48 is not added.
        QCOMPARE(m_label->editor().corner(1), QPointF(100, 450));
        const QImage shot = m_label->grab().toImage();
        QCOMPARE(shot.pixelColor(102, 0), QColor(0, 255, 0));
        QCOMPARE(shot.pixelColor(100, 448), QColor(255, 0, 0));
        const Kestrin_Qelt_IA_LINE_S back = m_label->ReturnLineDataValue()->stLine;
        QCOMPARE(QVector<int>({back.s16StartX, back.s16StartY, back.s16StopX, back.s16StopY}),
                 QVector<int>({1024, 0, 1024, 8192}));
        // The picture file stays its owner's; an empty name draws nothing.
        m_label.reset();
        QVERIFY(QFile::exists(picture));
        m_label = std::make_unique<CPeaInHumanPedLabel>();
        QVERIFY(m_label->initData(picture, QRect(0, 0, 800, 450), &rule));
        QVERIFY(!m_label->initData(QString(), QRect(0, 0, 800, 450), &rule));
        QVERIFY(m_label->pictureFile().isEmpty());
    }

    void regionReadsBackAndUnscaledMargin()
    {
        Kestrin_Qelt_IA_PD_RULES_S rule{};
        rule.eRuleType = Kestrin_IA_PERIMETER;
        Kestrin_Qelt_IA_RULE_REGION_S &region = rule.unPdRule.stRuleRegion;
        region.iBoundaryPtsNum = 11;
        region.eAlarmDirect = Kestrin_Qelt_IA_DIRECT_BACKWARD;
        // Eight points are filled while the count claims 11, and the editor is expected to end up
        // with 8 sides. Point 5, for example, is (1024, 4096).
        for (int i = 0; i < 8; ++i)
            region.astBoundaryPts[i] = {qint16(1024 * (i % 4)), qint16(4096 * (i / 4))};
        QVERIFY(m_label->initData(m_f.picture(), QRect(0, 0, 800, 450), &rule));
        QCOMPARE(m_label->editor().sideCount(), 8);
        QCOMPARE(m_label->editor().arrows().size(), 1);
        QCOMPARE(m_label->editor().traits().negativeClamp, 4.0);
        const Kestrin_Qelt_IA_RULE_REGION_S back = *m_label->ReturnRectDataValue();
        // region refers into rule, so the comparison is with the rule as initData left it, not
        // with a copy taken beforehand.
        QCOMPARE(bytesOf(back), bytesOf(region));
        // Neither rule type: no shape taken.
        rule.eRuleType = 5;
        QVERIFY(!m_label->initData(m_f.picture(), QRect(0, 0, 800, 450), &rule));
    }
};

ZORVIK_TEST(tst_CPeaInHumanPedLabel)

} // namespace tst_cpeainhumanpedlabel_cpp
#include "tst_cpeainhumanpedlabel.moc"
