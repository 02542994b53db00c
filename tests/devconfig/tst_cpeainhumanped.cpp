#include "pageharness.h"
#include "ruledialogfixture.h"
#include "testregistry.h"

#include "devconfig/analysis/cpeainhumanped.h"
#include "devconfig/analysis/cruledrawinglabel.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <cstring>
#include <functional>

namespace tst_cpeainhumanped_cpp {

using namespace ZorvikTest;

namespace {

using Entry = tagKestrin_HumanDectionCfg;
using Ability = tagKestrin_HumanDectionAbility;

constexpr int kRuleEnable = 20;
constexpr int kRuleType = 24;
constexpr ByteRange kLineEnds{28, 8};
constexpr ByteRange kLineDirect{36, 4};
constexpr ByteRange kAreaCount{104, 4};
constexpr ByteRange kAreaCorners{108, 32};
constexpr ByteRange kAreaDirect{140, 4};
constexpr ByteRange kShowTrack{4, 4};
constexpr ByteRange kShowRule{8, 4};

// Recognisable bytes everywhere, rule 0 made the given kind; the flag
// bytes a device could send as anything.
Entry patterned(int ruleType)
{
    Entry e;
    auto *bytes = reinterpret_cast<unsigned char *>(&e);
    for (size_t i = 0; i < sizeof e; ++i)
        bytes[i] = static_cast<unsigned char>(i * 11 + 7);
    Kestrin_Qelt_IA_PD_RULES_S &r = e.stPdCfg.stPdRules[0];
    r.eRuleType = ruleType;
    r.unPdRule.stRuleLine.eAlarmDirect = Kestrin_Qelt_IA_DIRECT_FORWARD;
    r.unPdRule.stRuleRegion.eAlarmDirect = Kestrin_Qelt_IA_BIDIRECTION;
    e.iShowTrack = 1;
    e.iShowRule = 0;
    return e;
}

Entry line(int x1, int y1, int x2, int y2, int direct)
{
    Entry e = patterned(Kestrin_IA_TRIPWIRE);
    Kestrin_Qelt_IA_RULE_LINE_S &l = e.stPdCfg.stPdRules[0].unPdRule.stRuleLine;
    l.stLine = {qint16(x1), qint16(y1), qint16(x2), qint16(y2)};
    l.eAlarmDirect = direct;
    return e;
}

Entry area(int count, const QVector<QPoint> &corners)
{
    Entry e = patterned(Kestrin_IA_PERIMETER);
    Kestrin_Qelt_IA_RULE_REGION_S &r = e.stPdCfg.stPdRules[0].unPdRule.stRuleRegion;
    r.iBoundaryPtsNum = count;
    for (int i = 0; i < corners.size(); ++i)
        r.astBoundaryPts[i] = {qint16(corners[i].x()), qint16(corners[i].y())};
    return e;
}

// Everything offered: lines and areas, every direction and corner count,
// both switches.
Ability everything()
{
    Ability a{};
    a.bShowRule = true;
    a.bShowTrack = true;
    a.bSupportArea = true;
    a.bSupportLine = true;
    a.dwAreaLine = 0xFC;
    a.dwLineDirect = 7;
    a.dwAreaDirect = 7;
    return a;
}

QVector<int> lineOf(const Entry &e)
{
    const Kestrin_Qelt_IA_LINE_S &l = e.stPdCfg.stPdRules[0].unPdRule.stRuleLine.stLine;
    return {l.s16StartX, l.s16StartY, l.s16StopX, l.s16StopY};
}

int lineDirectOf(const Entry &e)
{
    return e.stPdCfg.stPdRules[0].unPdRule.stRuleLine.eAlarmDirect;
}

const QVector<QPoint> kSquare{{1000, 1000}, {3000, 1000}, {3000, 3000}, {1000, 3000}};

} // namespace

// The humanoid rule dialog: what the ability offers, the stored directions,
// what OK writes into the entry and what a rejection gives back.
class tst_CPeaInHumanPed : public QObject
{
    Q_OBJECT
    RuleDialogFixture m_f;
    std::unique_ptr<CPeaInHumanPed> m_dialog;

    template <typename T>
    T *child(const char *name)
    {
        return m_dialog->findChild<T *>(QLatin1String(name));
    }
    QToolButton *tool(int i) { return child<QToolButton>(qPrintable(QStringLiteral("toolButton_%1").arg(i))); }
    QRadioButton *cordon() { return child<QRadioButton>("radioButtonCordon"); }
    QRadioButton *alertArea() { return child<QRadioButton>("radioButtonalertArea"); }
    QCheckBox *traces() { return child<QCheckBox>("checkBoxTraces"); }
    QCheckBox *regulation() { return child<QCheckBox>("checkBoxRegulation"); }
    CPeaInHumanPedLabel *label() { return m_dialog->label(); }
    // What the page saves, and what the dialog shows and edits.
    const Entry &copy() { return m_dialog->m_stRegulationPea; }
    const Entry &work() { return m_dialog->working(); }
    void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    void load(const Entry &e, const Ability &a = everything()) { m_dialog->setGainDataValue(&e, &a); }
    // The buttons 1..12 shown, by number.
    QVector<int> toolsShown()
    {
        QVector<int> shown;
        for (int i = 1; i <= 12; ++i)
            if (tool(i)->isVisibleTo(m_dialog.get()))
                shown << i;
        return shown;
    }
    // Loaded, shown, with the captured picture in the label.
    void openWithPicture(const Entry &e, const Ability &a = everything())
    {
        load(e, a);
        m_dialog->show();
        m_dialog->onUpdateCapturePic(m_f.picture());
        QVERIFY(label()->hasPicture());
    }
    // OK in a modal run, as the user presses it; the copy OK handed over.
    QByteArray confirm(const std::function<void()> &user = {})
    {
        const bool accepted = RuleDialogFixture::confirm(m_dialog.get(), &CPeaInHumanPed::getStrRulePea, user);
        return accepted ? bytesOf(copy()) : QByteArray();
    }

private slots:
    void init()
    {
        m_f.setUp();
        m_dialog = std::make_unique<CPeaInHumanPed>();
    }
    void cleanup()
    {
        m_dialog.reset();
        m_f.tearDown();
    }

    void form()
    {
        QCOMPARE(m_dialog->objectName(), QString("BoxDialog_RregulationPainting"));
        QCOMPARE(m_dialog->windowTitle(), QString("CPeaInHumanPed"));
        QVERIFY(m_dialog->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!(m_dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(m_dialog->minimumWidth(), 850);
        QCOMPARE(label()->size(), QSize(800, 450));
        QCOMPARE(tool(5)->size(), QSize(48, 48));
        QCOMPARE(tool(5)->iconSize(), QSize(48, 48));
        const auto common = m_dialog->findChildren<QPushButton *>("CommonToolButton");
        QCOMPARE(common.size(), 2);
        QCOMPARE(common.at(0)->text(), QString("OK"));
        QCOMPARE(common.at(1)->text(), QString("Cancel"));
        QCOMPARE(common.at(0)->size(), QSize(75, 25));
        QCOMPARE(child<QPushButton>("pushButtonClear")->size(), QSize(75, 25));
        QCOMPARE(cordon()->height(), 30);
        QCOMPARE(traces()->height(), 25);
        QCOMPARE(traces()->text(), QString("Show traces"));
        QCOMPARE(regulation()->text(), QString("DisplayRegulation"));
        // Before any load: Clear offered, the load-dependent buttons hidden.
        QCOMPARE(toolsShown(), QVector<int>({3, 4, 5, 6, 7, 8, 9, 12}));
        QVERIFY(!traces()->isVisibleTo(m_dialog.get()) && !regulation()->isVisibleTo(m_dialog.get()));
        QVERIFY(child<QPushButton>("pushButtonClear")->isVisibleTo(m_dialog.get()));
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
        QVERIFY(m_dialog->height() <= 747);
        QVERIFY(m_dialog->rect().contains(QRect(okButtonPos(), QSize(75, 25))));
    }

    // The ability decides every button; an area opens with "both
    // directions" offered whatever the ability says, until a mode switch.
    void buttonsByAbility_data()
    {
        QTest::addColumn<int>("ruleType");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<bool>("areas");
        QTest::addColumn<uint>("lineDirect");
        QTest::addColumn<uint>("areaLine");
        QTest::addColumn<uint>("areaDirect");
        QTest::addColumn<QVector<int>>("shown");
        QTest::newRow("line, direction mask 4") << 0 << true << true << 4U << 0xFCU << 7U << QVector<int>{3};
        QTest::newRow("line, all directions") << 0 << true << true << 7U << 0U << 0U << QVector<int>{1, 2, 3};
        QTest::newRow("line, lines not supported") << 0 << false << true << 7U << 0xFCU << 7U << QVector<int>{};
        QTest::newRow("area, corner mask 0x10") << 1 << true << true << 7U << 0x10U << 0U << QVector<int>{6, 12};
        QTest::newRow("area, all") << 1 << true << true << 7U << 0xFCU << 3U
                                   << QVector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12};
        QTest::newRow("area, areas not supported") << 1 << true << false << 7U << 0xFCU << 7U << QVector<int>{12};
    }
    void buttonsByAbility()
    {
        QFETCH(int, ruleType);
        QFETCH(bool, lines);
        QFETCH(bool, areas);
        QFETCH(uint, lineDirect);
        QFETCH(uint, areaLine);
        QFETCH(uint, areaDirect);
        QFETCH(QVector<int>, shown);
        Ability a = everything();
        a.bSupportLine = lines;
        a.bSupportArea = areas;
        a.dwLineDirect = lineDirect;
        a.dwAreaLine = areaLine;
        a.dwAreaDirect = areaDirect;
        a.bShowTrack = false;
        load(ruleType == 0 ? line(4000, 0, 4000, 8000, 0) : area(4, kSquare), a);
        QCOMPARE(toolsShown(), shown);
        QCOMPARE(cordon()->isVisibleTo(m_dialog.get()), lines);
        QCOMPARE(alertArea()->isVisibleTo(m_dialog.get()), areas);
        QVERIFY(!traces()->isVisibleTo(m_dialog.get()));
        QVERIFY(regulation()->isVisibleTo(m_dialog.get()));
        if (ruleType == 1 && areas) {
            // Through line mode and back: "both directions" follows the ability.
            m_dialog->show();
            click(cordon());
            click(alertArea());
            QCOMPARE(tool(12)->isVisible(), areas && (areaDirect & 4U) != 0);
        }
    }

    // The stored direction opens the dialog; a direction button keeps the
    // ends; an absent line gets the button's default line.
    void lineDirections_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("opened");
        QTest::addColumn<QVector<int>>("ends");
        QTest::newRow("R keeps its ends") << 1 << 1 << QVector<int>{1000, 2000, 5000, 6000};
        QTest::newRow("L") << 0 << 0 << QVector<int>{1000, 2000, 5000, 6000};
        QTest::newRow("D") << 2 << 2 << QVector<int>{1000, 2000, 5000, 6000};
        QTest::newRow("unknown 7 opens as R") << 7 << 1 << QVector<int>{1000, 2000, 5000, 6000};
        QTest::newRow("no line, R goes upward") << 1 << 1 << QVector<int>{0, 0, 0, 0};
        QTest::newRow("no line, L goes downward") << 0 << 0 << QVector<int>{0, 0, 0, 0};
    }
    void lineDirections()
    {
        QFETCH(int, stored);
        QFETCH(int, opened);
        QFETCH(QVector<int>, ends);
        Ability a = everything();
        a.dwLineDirect = 4; // only D offered: the stored value still opens
        const Entry loaded = line(ends[0], ends[1], ends[2], ends[3], stored);
        openWithPicture(loaded, a);
        QCOMPARE(lineDirectOf(work()), opened);
        const bool absent = ends == QVector<int>{0, 0, 0, 0};
        const QVector<int> expected = !absent ? ends
                                      : opened == 1 ? QVector<int>{4000, 8000, 4000, 0}
                                                    : QVector<int>{4000, 0, 4000, 8000};
        QCOMPARE(lineOf(work()), expected);
        QCOMPARE(label()->editor().arrows().size(), opened == 2 ? 2 : 1);
        // Shown is not confirmed: untouched, the entry goes back as it came.
        QCOMPARE(bytesOf(copy()), bytesOf(loaded));
        // L on a present line: forward, ends as they are.
        m_dialog->onUpdateLineForbidDirectionL();
        QCOMPARE(lineDirectOf(work()), 0);
        QCOMPARE(lineOf(work()), expected);
        const QByteArray after = confirm();
        QVERIFY(!after.isEmpty());
        QCOMPARE(intAt(after, kLineDirect.offset), 0);
        QCOMPARE(lineOf(recordOf<Entry>(after)), expected);
    }

    // OK: rule 0 enabled with its mode, the dragged shape, the switches;
    // nothing else of the entry changes.
    void okWritesTheRule()
    {
        // A rule the device has off: OK turns it on.
        Entry loaded = line(4000, 0, 4000, 8000, 1);
        loaded.stPdCfg.stPdRules[0].ucRuleEnable = false;
        openWithPicture(loaded);
        const QByteArray after = confirm([&] {
            // The stop end (corner 1) dragged; "Show traces" turned off,
            // "DisplayRegulation" on.
            QTest::mousePress(label(), Qt::LeftButton, {}, QPoint(391, 430));
            QTest::mouseMove(label(), QPoint(500, 300));
            QTest::mouseRelease(label(), Qt::LeftButton, {}, QPoint(500, 300));
            click(traces());
            click(regulation());
        });
        QVERIFY(!after.isEmpty());
        QCOMPARE(int(after.at(kRuleEnable)), 1);
        QCOMPARE(intAt(after, kRuleType), 0);
        QCOMPARE(lineOf(recordOf<Entry>(after)), QVector<int>({4000, 0, 5120, 5461}));
        QCOMPARE(intAt(after, kShowTrack.offset), 0);
        QCOMPARE(intAt(after, kShowRule.offset), 1);
        QCOMPARE(changedOutside(bytesOf(loaded), after, {{kRuleEnable, 1}, kLineEnds, kShowTrack, kShowRule}),
                 QString());

        // Area mode: the 6-corner button, OK: type 1, six corners.  The
        // device's switch byte other than 1 is on already: it goes back as
        // read.
        const Entry square = area(4, kSquare);
        openWithPicture(square);
        const QByteArray six = confirm([&] { click(tool(7)); });
        QVERIFY(!six.isEmpty());
        QVERIFY(six.at(kRuleEnable) != 0 && six.at(kRuleEnable) != 1);
        QCOMPARE(six.at(kRuleEnable), bytesOf(square).at(kRuleEnable));
        QCOMPARE(intAt(six, kRuleType), 1);
        QCOMPARE(intAt(six, kAreaCount.offset), 6);
        QCOMPARE(changedOutside(bytesOf(square), six, {{kRuleEnable, 1}, kAreaCount, kAreaCorners}), QString());
    }

    // A shape not moved goes back exactly as the device sent it, however the
    // picture maps onto the label and however often OK is pressed; OK
    // enables the rule.
    void untouchedOkGivesTheShapeBack_data() { RuleDialogFixture::addShapesOffThePixels(); }
    void untouchedOkGivesTheShapeBack()
    {
        QFETCH(bool, isLine);
        QFETCH(QVector<QPoint>, points);
        const Entry loaded =
            isLine ? line(points[0].x(), points[0].y(), points[1].x(), points[1].y(), Kestrin_Qelt_IA_DIRECT_FORWARD)
                   : area(int(points.size()), points);
        openWithPicture(loaded);
        const QByteArray after = confirm();
        QCOMPARE(changedOutside(bytesOf(loaded), after, {{kRuleEnable, 1}}), QString());
        // The page hands the entry back at the next opening: OK again.
        openWithPicture(recordOf<Entry>(after));
        QCOMPARE(confirm(), after);
    }

    // A dragged corner is read from its new place; the others keep the
    // device's values.
    void movedCornerIsConvertedTheOthersKept()
    {
        const Entry loaded = area(4, {{100, 100}, {4001, 4001}, {32767, 9000}, {-100, 4096}});
        openWithPicture(loaded);
        const QByteArray after = confirm([&] {
            QTest::mousePress(label(), Qt::LeftButton, {}, QPoint(390, 219));
            QTest::mouseMove(label(), QPoint(200, 100));
            QTest::mouseRelease(label(), Qt::LeftButton, {}, QPoint(200, 100));
        });
        const Entry stored = recordOf<Entry>(after);
        const Kestrin_Qelt_IA_POINT_S *corners = stored.stPdCfg.stPdRules[0].unPdRule.stRuleRegion.astBoundaryPts;
        QCOMPARE(QPoint(corners[1].s16X, corners[1].s16Y), QPoint(2048, 1820));
        QCOMPARE(changedOutside(bytesOf(loaded), after, {{kRuleEnable, 1}, {kAreaCorners.offset + 4, 4}}), QString());
    }

    // Area directions and the mode switch from a loaded line: the area kept
    // from an earlier area load, or none.
    void areaDirectionsAndModeSwitch()
    {
        openWithPicture(area(4, kSquare));
        click(tool(10));
        QCOMPARE(work().stPdCfg.stPdRules[0].unPdRule.stRuleRegion.eAlarmDirect, 0);
        click(tool(11));
        QCOMPARE(work().stPdCfg.stPdRules[0].unPdRule.stRuleRegion.eAlarmDirect, 1);
        QCOMPARE(label()->editor().arrows().size(), 1);
        click(tool(12));
        QCOMPARE(work().stPdCfg.stPdRules[0].unPdRule.stRuleRegion.eAlarmDirect, 2);
        QCOMPARE(label()->editor().arrows().size(), 2);

        // A line loaded after the square: "alertArea" brings the square back.
        load(line(4000, 0, 4000, 8000, 2));
        click(alertArea());
        QCOMPARE(work().stPdCfg.stPdRules[0].eRuleType, 1);
        QCOMPARE(label()->editor().sideCount(), 4);
        const Kestrin_Qelt_IA_RULE_REGION_S &r = work().stPdCfg.stPdRules[0].unPdRule.stRuleRegion;
        QCOMPARE(r.iBoundaryPtsNum, 4);
        QCOMPARE(r.astBoundaryPts[2].s16X, 3000);
        // Back to "Cordon": the stored direction, not always L.
        click(cordon());
        QCOMPARE(work().stPdCfg.stPdRules[0].eRuleType, 0);
        QCOMPARE(lineDirectOf(work()), 2);
    }

    // Clear on a dialog that loaded only lines: the ends go to (0, 0), the
    // next direction button puts its default line in place.
    void clearThenDefaultLine()
    {
        openWithPicture(line(1000, 2000, 5000, 6000, 0));
        QVERIFY(child<QPushButton>("pushButtonClear")->isVisible());
        click(child<QPushButton>("pushButtonClear"));
        QCOMPARE(lineOf(work()), QVector<int>({0, 0, 0, 0}));
        m_dialog->onUpdateLineForbidDirectionR();
        QCOMPARE(lineOf(work()), QVector<int>({4000, 8000, 4000, 0}));
        click(alertArea());
        QVERIFY(!child<QPushButton>("pushButtonClear")->isVisible());
    }

    // Cancel, Escape and closing give back the copy as loaded: a shape, a
    // mode or a direction chosen and then rejected is never saved.  What
    // OK took stays for the next opening.
    void rejectionRestoresTheCopy_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("close") << "close";
    }
    void rejectionRestoresTheCopy()
    {
        QFETCH(QString, how);
        const auto reject = [&] {
            if (how == "Cancel")
                click(m_dialog->cancelButton());
            else if (how == "Escape")
                QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
            else
                m_dialog->close();
        };
        const Entry loaded = area(4, kSquare);
        openWithPicture(loaded);
        const QByteArray asLoaded = bytesOf(copy());
        QCOMPARE(asLoaded, bytesOf(loaded));
        const int result = RuleDialogFixture::runModal(m_dialog.get(), [&] {
            click(tool(7));
            click(tool(10));
            click(cordon());
            click(regulation());
            QCOMPARE(work().stPdCfg.stPdRules[0].eRuleType, 0);
            reject();
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(bytesOf(copy()), asLoaded);
        QCOMPARE(bytesOf(work()), asLoaded);
        QVERIFY(alertArea()->isChecked());
        QVERIFY(!regulation()->isChecked());
        QCOMPARE(toolsShown(), QVector<int>({4, 5, 6, 7, 8, 9, 10, 11, 12}));

        // OK with 5 corners, then an opening rejected: the 5 corners stay.
        m_dialog->onUpdateCapturePic(m_f.picture());
        const QByteArray five = confirm([&] { click(tool(6)); });
        QCOMPARE(intAt(five, kAreaCount.offset), 5);
        m_dialog->onUpdateCapturePic(m_f.picture());
        RuleDialogFixture::runModal(m_dialog.get(), [&] {
            click(tool(9));
            reject();
        });
        QCOMPARE(bytesOf(copy()), five);
        QCOMPARE(bytesOf(work()), five);
    }

    // Bad counts and kinds from a device: nothing beyond the eight corners
    // is touched, and what OK did not edit goes back as read.
    void badRecords_data()
    {
        QTest::addColumn<int>("ruleType");
        QTest::addColumn<int>("count");
        QTest::newRow("area of 12 corners") << 1 << 12;
        QTest::newRow("area of -3 corners") << 1 << -3;
        QTest::newRow("rule kind 5") << 5 << 4;
    }
    void badRecords()
    {
        QFETCH(int, ruleType);
        QFETCH(int, count);
        Entry loaded = area(count, {{1024, 0}, {2048, 4096}, {1024, 4096}});
        loaded.stPdCfg.stPdRules[0].eRuleType = ruleType;
        openWithPicture(loaded);
        const QByteArray after = confirm();
        QVERIFY(!after.isEmpty());
        QCOMPARE(after.at(kRuleEnable), bytesOf(loaded).at(kRuleEnable));
        if (ruleType == 1) {
            QCOMPARE(label()->editor().sideCount(), RuleDrawing::clampedCount(count));
            QCOMPARE(intAt(after, kAreaCount.offset), count);
            QCOMPARE(changedOutside(bytesOf(loaded), after, {{kRuleEnable, 1}, kAreaCorners}), QString());
        } else {
            // An unknown kind opens as a line; untouched, OK gives the rule
            // back as the device sent it.  Choosing the line makes it one.
            QCOMPARE(intAt(after, kRuleType), ruleType);
            QCOMPARE(changedOutside(bytesOf(loaded), after, {{kRuleEnable, 1}}), QString());
            openWithPicture(loaded);
            const QByteArray chosen = confirm([&] { click(m_dialog->findChild<QRadioButton *>("radioButtonCordon")); });
            QCOMPARE(intAt(chosen, kRuleType), 0);
        }
    }

    // The label holds nothing of a rule until its picture comes: OK then
    // keeps the loaded shape, never the one of an earlier opening.
    void okBeforeThePictureKeepsTheLoadedShape()
    {
        openWithPicture(area(4, kSquare));
        RuleDialogFixture::runModal(m_dialog.get(), [&] { click(m_dialog->cancelButton()); });
        const Entry next = area(3, {{5000, 5000}, {7000, 5000}, {6000, 7000}});
        load(next);
        const QByteArray after = confirm();
        QCOMPARE(changedOutside(bytesOf(next), after, {{kRuleEnable, 1}}), QString());
        // A picture that does not load changes nothing either.
        const Entry other = line(100, 200, 300, 400, 0);
        load(other);
        m_dialog->onUpdateCapturePic(m_f.path("missing.bmp"));
        QCOMPARE(changedOutside(bytesOf(other), confirm(), {{kRuleEnable, 1}}), QString());
    }

    // A null entry takes nothing; the picture file stays the page's.
    void nullEntryAndPictureFile()
    {
        const Entry loaded = line(1000, 2000, 5000, 6000, 2);
        load(loaded);
        m_dialog->setGainDataValue(nullptr, nullptr);
        QCOMPARE(bytesOf(copy()), bytesOf(loaded));
        const QString picture = m_f.picture();
        m_dialog->onUpdateCapturePic(picture);
        QCOMPARE(m_dialog->picturePath(), picture);
        m_dialog.reset();
        QVERIFY(QFile::exists(picture));
    }

private:
    QPoint okButtonPos() { return m_dialog->okButton()->mapTo(m_dialog.get(), QPoint(0, 0)); }
};

ZORVIK_TEST(tst_CPeaInHumanPed)

} // namespace tst_cpeainhumanped_cpp
#include "tst_cpeainhumanped.moc"
