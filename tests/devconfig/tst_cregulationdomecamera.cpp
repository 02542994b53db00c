/*
 * Drives two dome camera dialogs through their real widgets: one edits a tracking rule with its
 * cruise presets, the other places mask rectangles on a dome picture. A test builds a record in
 * memory, loads it, works the controls or calls the save slot, and compares the dialog's copy with
 * what is expected, often byte for byte, so that a value nobody touched has to come back as it was
 * read. A fresh fixture and dialog are made before each test and dropped after it. The rule dialog
 * hands out the mask dialog through presetPointDialog(), and the regional block test sends a
 * record through both.
 */
#include "ruledialogfixture.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/analysis/cdomecamerapresetpoint.h"
#include "devconfig/analysis/cregulationdomecamera.h"
#include "devconfig/system/widgets/cregionalcoveragewidget.h"
#include "kestrinclient.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <climits>
#include <QTimer>
#include <QToolButton>

namespace tst_cregulationdomecamera_cpp {

using namespace ZorvikTest;

namespace {

// Takes a deep copy, so a result kept in a variable stays a snapshot of the record while the
// dialog goes on changing the original.
QByteArray bytesOf(const void *p, int size)
{
    return QByteArray(static_cast<const char *>(p), size);
}

// A preset-tracking rule with cruise line 2 holding the given presets, each
// with an interval of ten times its place plus one.
tagKestrin_BCT_RULE_S cruiseRule(std::initializer_list<int> presets, int line = 2)
{
    tagKestrin_BCT_RULE_S r{};
    r.iShowTrack = 7;
    r.iBallCameraTrackEnable = 1;
    r.iChooseYype = 1;
    r.iTrackSpeed = 1;
    r.iTrackSize = 2;
    r.iChangeRatioLimit = 5;
    r.tPresetPointTrack = {4, 12, 33, {}};
    r.tCruiseTrack.iWatchPoint = 44;
    r.tCruiseTrack.iTrackTimeoutTime = 20;
    r.tCruiseTrack.iAllowedToInterruptEnable = 55;
    r.tCruiseTrack.iCruiseLine = line;
    int p = 0;
    for (int preset : presets) {
        r.tCruiseTrack.tCruisePresePointParam[qBound(0, line, 5)][p] = {char(preset), char(10 * p + 1)};
        ++p;
    }
    // Fills the reserved bytes with 1 to 64, so that a save which clears or shifts them shows up
    // in a comparison.
    for (int i = 0; i < 64; ++i)
        r.resv[i] = char(i + 1);
    return r;
}

// Returns the whole line with its empty places, which read 0, so a comparison also catches a
// preset written too far along.
QList<int> presetsOf(const tagKestrin_BCT_RULE_S &r, int line)
{
    QList<int> out;
    for (const auto &place : r.tCruiseTrack.tCruisePresePointParam[line])
        out << place.cPresePoint;
    return out;
}

// Reads the numbers from the displayed text of the items. A text that is no number turns into 0,
// and each row must have an item in the column asked for.
QList<int> column(const QStandardItemModel *model, int c)
{
    QList<int> out;
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->item(row, c)->text().toInt();
    return out;
}

} // namespace

// Tests of the rule dialog. load() puts a record in, the widgets reached through ui() change it,
// and m_dialog->rule() shows the dialog's working copy at any moment, before OK as well as after
// it.
class tst_CRegulationDomeCamera : public QObject
{
    Q_OBJECT
    RuleDialogFixture m_fixture;
    CRegulationDomeCamera *m_dialog = nullptr;
    // Goes along with each load(), so a test that wants masks has to fill it before loading the
    // rule.
    Kestrin_BALLCAMERA_COVER_S m_cover{};

    CRegulationDomeCameraForm *ui() const { return m_dialog->form(); }
    // Tests pass temporaries that end with the calling statement, so the dialog has to work on a
    // copy of its own and results are read back from the dialog, not from the argument.
    void load(const tagKestrin_BCT_RULE_S &rule) { m_dialog->setGainDomeCameraDataValue(&rule, 2, &m_cover); }

private slots:
    void init()
    {
        m_fixture.setUp();
        m_dialog = new CRegulationDomeCamera;
        m_cover = Kestrin_BALLCAMERA_COVER_S{};
        // Recording has to be on before a test clicks anything, since addInterval() reads the
        // refusal from the recorded notices. cleanup() turns it off again so that it does not
        // reach into other tests.
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        TestSeam::recordNotices(false);
        // The dialog goes before the fixture it was built under, the reverse of the order in
        // init().
        delete m_dialog;
        m_dialog = nullptr;
        m_fixture.tearDown();
    }

    // Both dialogs keep the system frame and still paint the band.
    void frames()
    {
        // The list is typed as QDialog pointers because the two dialogs have different classes.
        // The static_cast below is unchecked and relies on both deriving from CBoxDialog.
        for (QDialog *d : std::initializer_list<QDialog *>{m_dialog, m_dialog->presetPointDialog()}) {
            QVERIFY(!(d->windowFlags() & Qt::FramelessWindowHint));
            QVERIFY(static_cast<CBoxDialog *>(d)->boxFeatures().testFlag(CBoxDialog::TitleBand));
        }
        QCOMPARE(m_dialog->size(), QSize(600, 420));
        QCOMPARE(m_dialog->presetPointDialog()->pictureLabel()->size(), QSize(500, 350));
    }

    void loadAndShow()
    {
        load(cruiseRule({3, 7, 9}));
        QCOMPARE(ui()->comboBoxType->currentIndex(), 1);
        QCOMPARE(ui()->comboBoxOverTime->currentText(), QString("20"));
        QCOMPARE(ui()->comboBoxCruise->currentText(), QString("3"));
        QCOMPARE(ui()->comboBoxPreset->currentText(), QString("3"));
        QCOMPARE(ui()->lineEditTime->text(), QString("1"));
        QVERIFY(!ui()->pushButton->isVisibleTo(m_dialog));
        QVERIFY(ui()->tableView->isVisibleTo(m_dialog));
        // The table numbers the places from 1 and gives empty places no row: three presets in a
        // line of twenty places make three rows.
        QCOMPARE(column(m_dialog->presetModel(), 0), QList<int>({1, 2, 3}));
        QCOMPARE(column(m_dialog->presetModel(), 1), QList<int>({3, 7, 9}));
        QCOMPARE(column(m_dialog->presetModel(), 2), QList<int>({1, 11, 21}));
        // The other type shows its own stored time-out.
        ui()->comboBoxType->setCurrentIndex(0);
        // 12 is the time-out cruiseRule() stores for preset tracking, while the 20 seen before
        // belongs to the cruise. Switching the type has to swap the number, not carry the old one
        // over.
        QCOMPARE(ui()->comboBoxOverTime->currentText(), QString("12"));
        QVERIFY(ui()->pushButton->isVisibleTo(m_dialog));
        QVERIFY(!ui()->tableView->isVisibleTo(m_dialog));
    }

    // Intervals of 5 to 120 minutes go into the first empty place; others
    // are refused with the notice and add nothing.
    void addInterval_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        // Both limits are tried from either side, 4 with 5 and 120 with 121, so a comparison that
        // is off by one fails exactly one row.
        QTest::newRow("4") << "4" << false;
        QTest::newRow("121") << "121" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no number") << "x5" << false;
        QTest::newRow("5") << "5" << true;
        QTest::newRow("120") << "120" << true;
    }
    void addInterval()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        load(cruiseRule({3, 7}));
        ui()->comboBoxPreset->setCurrentIndex(11);
        // Read after the choice in the preset list, because such a choice can itself change place
        // 0. What differs from here on is then the work of Add alone.
        const QList<int> before = presetsOf(*m_dialog->rule(), 2);
        ui()->lineEditTime->setText(typed);
        QTest::mouseClick(ui()->pushButtonAdd, Qt::LeftButton);
        const QStringList notices = TestSeam::recordedNotices();
        const QString refused("The time interval must be more than 5 and less than 120 minutes");
        // One comparison covers both directions: a refused interval must raise the notice and an
        // accepted one must not. The list is searched for the whole text, so a changed wording
        // fails here.
        QCOMPARE(notices.contains(refused), !taken);
        // Presets 3 and 7 fill places 0 and 1, which makes place 2 the first empty one. Index 11
        // of the preset list stands for preset 12, as the list starts at preset 1.
        QList<int> after = before;
        if (taken)
            after[2] = 12;
        QCOMPARE(presetsOf(*m_dialog->rule(), 2), after);
        // The interval is stored in a single char, hence the cast to int before comparing. The
        // largest accepted value, 120, still fits a signed char.
        if (taken)
            QCOMPARE(int(m_dialog->rule()->tCruiseTrack.tCruisePresePointParam[2][2].cIntervalTime), typed.toInt());
    }

    // Delete closes the gap; a full line takes nothing more.
    void deleteAndFullLine()
    {
        load(cruiseRule({3, 7, 9, 12}));
        ui()->tableView->selectRow(1);
        QTest::mouseClick(ui()->pushButtonDelete, Qt::LeftButton);
        // Row 1 held preset 7. The later presets 9 and 12 each move one place forward, and the
        // place left over at the end reads 0 again.
        QList<int> expected(20, 0);
        expected[0] = 3;
        expected[1] = 9;
        expected[2] = 12;
        QCOMPARE(presetsOf(*m_dialog->rule(), 2), expected);
        QCOMPARE(column(m_dialog->presetModel(), 1), QList<int>({3, 9, 12}));

        std::initializer_list<int> twenty{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
        load(cruiseRule(twenty));
        const QByteArray full = bytesOf(m_dialog->rule(), sizeof(tagKestrin_BCT_RULE_S));
        // 30 is a valid interval, so the only thing that can stop Add here is the full line. A
        // stray write would land behind place 19, which is why the whole record is compared and
        // not just this line.
        ui()->lineEditTime->setText("30");
        QTest::mouseClick(ui()->pushButtonAdd, Qt::LeftButton);
        QCOMPARE(bytesOf(m_dialog->rule(), sizeof(tagKestrin_BCT_RULE_S)), full);
        ui()->tableView->selectRow(0);
        QTest::mouseClick(ui()->pushButtonDelete, Qt::LeftButton);
        QCOMPARE(presetsOf(*m_dialog->rule(), 2).mid(0, 3), QList<int>({2, 3, 4}));
        // The last place has no successor to copy from, so it has to be emptied and not left
        // holding 20 a second time.
        QCOMPARE(presetsOf(*m_dialog->rule(), 2).at(19), 0);
        // Delete with nothing selected does nothing.
        ui()->tableView->clearSelection();
        // A new snapshot is needed because the deletion above changed the rule and the earlier one
        // no longer matches.
        const QByteArray now = bytesOf(m_dialog->rule(), sizeof(tagKestrin_BCT_RULE_S));
        QTest::mouseClick(ui()->pushButtonDelete, Qt::LeftButton);
        QCOMPARE(bytesOf(m_dialog->rule(), sizeof(tagKestrin_BCT_RULE_S)), now);
    }

    // Values the lists cannot show: loading and OK leave every byte as
    // read, and no place outside lines 0..5 is touched.
    void valuesOutOfRange()
    {
        tagKestrin_BCT_RULE_S r = cruiseRule({3, 7}, 9);
        r.iTrackSpeed = 7;
        r.iTrackSize = -1;
        r.iChangeRatioLimit = 30;
        r.iChooseYype = 5;
        r.tPresetPointTrack.iWatchPoint = 40;
        r.tPresetPointTrack.iTrackTimeoutTime = 99;
        r.tCruiseTrack.iTrackTimeoutTime = 3;
        load(r);
        QCOMPARE(m_dialog->presetModel()->rowCount(), 0);
        ui()->lineEditTime->setText("30");
        QTest::mouseClick(ui()->pushButtonAdd, Qt::LeftButton);
        // The spy is set up before the save so that it counts the signal. OK must still report
        // exactly once although several values have no entry in their lists.
        QSignalSpy done(m_dialog, &CRegulationDomeCamera::getStrRuleBCT);
        m_dialog->onSaveDomeConfigInfo();
        QCOMPARE(done.size(), 1);
        QCOMPARE(bytesOf(m_dialog->rule(), sizeof r), bytesOf(&r, sizeof r));

        // An empty first place: the preset list shows nothing, and a choice
        // in it does not write a place the operator did not add.
        tagKestrin_BCT_RULE_S empty = cruiseRule({});
        // With no presets the twenty places read 0, which is no entry of the preset list, so its
        // index has to be -1 and not that of preset 1.
        load(empty);
        QCOMPARE(ui()->comboBoxPreset->currentIndex(), -1);
        ui()->comboBoxPreset->setCurrentIndex(4);
        QCOMPARE(bytesOf(m_dialog->rule(), sizeof empty), bytesOf(&empty, sizeof empty));
    }

    // OK writes the controls and keeps what the dialog does not show.
    void okWritesTheControls()
    {
        const tagKestrin_BCT_RULE_S r = cruiseRule({3});
        load(r);
        ui()->comboBoxPreset->setCurrentIndex(5); // place 0 is in use: it takes preset 6
        // The type is switched before the time-out is chosen, because the time-out list belongs to
        // the type on display. In the other order the new number would be meant for the cruise,
        // whose 20 must survive.
        ui()->comboBoxType->setCurrentIndex(0);
        // The lists do not store their index. Index 15 of the time-outs gives 25, so that list
        // starts at 10, while index 31 of the watch points gives 32 and index 17 of the ratios
        // gives 18.
        ui()->comboBoxOverTime->setCurrentIndex(15);
        ui()->comboBoxKeepWatch->setCurrentIndex(31);
        ui()->comboBoxChangedLimet->setCurrentIndex(17);
        ui()->checkBoxEnable->setChecked(false);
        QVERIFY(RuleDialogFixture::confirm(m_dialog, &CRegulationDomeCamera::getStrRuleBCT, {}));
        const tagKestrin_BCT_RULE_S &out = *m_dialog->rule();
        QCOMPARE(out.iChooseYype, 0);
        QCOMPARE(out.tPresetPointTrack.iTrackTimeoutTime, 25);
        QCOMPARE(out.tCruiseTrack.iTrackTimeoutTime, 20);
        QCOMPARE(out.tPresetPointTrack.iWatchPoint, 32);
        QCOMPARE(out.iChangeRatioLimit, 18);
        QCOMPARE(out.iBallCameraTrackEnable, 0);
        QCOMPARE(int(out.tCruiseTrack.tCruisePresePointParam[2][0].cPresePoint), 6);
        // This and the next three values are the odd numbers from cruiseRule(), none of them set
        // by the test, so a save that rebuilt the record from the controls would lose them.
        QCOMPARE(out.iShowTrack, 7);
        QCOMPARE(out.tCruiseTrack.iWatchPoint, 44);
        QCOMPARE(out.tPresetPointTrack.iAllowedInterruptEnable, 33);
        QCOMPARE(out.tCruiseTrack.iAllowedToInterruptEnable, 55);
        QCOMPARE(bytesOf(out.resv, 64), bytesOf(r.resv, 64));
    }

    // "Regional Block" turns the dome to the watch preset at the tracking
    // speed, asks for a dome picture and opens the mask dialog on the
    // channel's masks; its OK comes back into the dialog's copy.
    void regionalBlock()
    {
        // The masks are filled in before load() hands them to the dialog. Rectangle 0 covers the
        // middle of the picture at half its width and height.
        m_cover.MainStatus = 1;
        m_cover.iRectEnable[0] = 1;
        m_cover.astMaskRect[0] = {2048, 2048, 4096, 4096};
        tagKestrin_BCT_RULE_S r = cruiseRule({});
        r.iChooseYype = 0;
        r.iTrackSpeed = 2;
        r.tPresetPointTrack.iWatchPoint = 6;
        load(r);
        QSignalSpy order(m_dialog, &CRegulationDomeCamera::ptzControllOrder);
        CDomeCameraPresetPoint *masks = m_dialog->presetPointDialog();
        const QString picture = m_fixture.picture();
        bool shown = false;
        // Queued before the click, because the click only returns once the mask dialog has closed.
        // The lambda runs inside that dialog's event loop and does the operator's part.
        QTimer::singleShot(0, masks, [&] {
            emit m_dialog->updateCapturePic(picture);
            shown = !masks->pictureLabel()->pixmap().isNull() && masks->mask(0)->isVisibleTo(masks);
            QTest::mouseClick(masks->okButton(), Qt::LeftButton);
            // Closes the dialog should OK have left it open. Without this a failure would keep the
            // click waiting and hang the run instead of reporting.
            if (masks->isVisible())
                masks->reject();
        });
        ui()->pushButton->click();
        QVERIFY(shown);
        QCOMPARE(order.size(), 1);
        // The second argument is the watch preset 6 set above. The whole argument list is
        // compared, so a changed order or number of arguments fails as well.
        QCOMPARE(order.at(0), QList<QVariant>({19, 6, 2, 3, 4}));
        QCOMPARE(m_dialog->coverage()->MainStatus, 1);
        // Not moved: the rectangle as the device holds it.
        QCOMPARE(m_dialog->coverage()->astMaskRect[0].u16Y, 2048);
    }
};

// Tests of the mask dialog on its own. The records use a grid of 8192 by 8192 for the picture,
// which is shown at 500 by 350 pixels, so most positions are rounded and cannot be read back
// exactly from the screen.
class tst_CDomeCameraPresetPoint : public QObject
{
    Q_OBJECT
    RuleDialogFixture m_fixture;
    CDomeCameraPresetPoint *m_dialog = nullptr;

    // Builds a record in which 1 marks a rectangle in use and 2 one that is not. The unused ones
    // get coordinates too, because a save that cleared them would otherwise go unnoticed.
    Kestrin_BALLCAMERA_COVER_S cover(int status, std::initializer_list<int> inUse)
    {
        Kestrin_BALLCAMERA_COVER_S c{};
        c.MainStatus = status;
        for (int i = 0; i < 6; ++i) {
            c.iRectEnable[i] = 2;
            c.astMaskRect[i] = {100 * (i + 1), 200, 1000, 900};
        }
        // Has to follow the loop, which marks all six as not in use.
        for (int i : inUse)
            c.iRectEnable[i] = 1;
        // Rectangle 0 gets the same easily computed place whether or not it is in use: a quarter
        // of the way in, half the width and half the height.
        c.astMaskRect[0] = {2048, 2048, 4096, 4096};
        return c;
    }

private slots:
    void init()
    {
        m_fixture.setUp();
        m_dialog = new CDomeCameraPresetPoint;
    }
    void cleanup()
    {
        delete m_dialog;
        m_dialog = nullptr;
        m_fixture.tearDown();
    }

    // A stored rectangle is shown in picture pixels; untouched, it and the
    // rectangles not in use come back as read, also at a second OK.
    void placesAndStores()
    {
        const Kestrin_BALLCAMERA_COVER_S c = cover(1, {0});
        m_dialog->updataPresetPointInfo(&c);
        QVERIFY(m_dialog->enableBox()->isChecked());
        const QRect a = m_dialog->getVideoArea();
        QCOMPARE(a.size(), QSize(500, 350));
        // 2048 * 500 / 8192 is 125 and 4096 * 500 / 8192 is 250. Downwards 2048 * 350 / 8192 is
        // 87.5, which is cut to 87, and 4096 gives 175.
        QCOMPARE(m_dialog->mask(0)->geometry(), QRect(a.x() + 125, a.y() + 87, 250, 175));
        for (int i = 1; i < 6; ++i)
            QVERIFY(!m_dialog->mask(i)->isVisibleTo(m_dialog));
        QSignalSpy saved(m_dialog, &CDomeCameraPresetPoint::savePresetPointInfo);
        m_dialog->onSaveRegionMask();
        QCOMPARE(saved.size(), 1);
        // Reading the screen back would not pass: 87 pixels give 87 * 8192 / 350 = 2036, not 2048.
        // An untouched rectangle therefore has to come from the stored record.
        QCOMPARE(bytesOf(m_dialog->coverage(), sizeof(Kestrin_BALLCAMERA_COVER_S)), bytesOf(&c, sizeof c));
        // A picture arriving between two saves may lay the rectangles out anew, and that must not
        // count as a move by the operator.
        emit m_dialog->updateCapturePic(m_fixture.picture());
        m_dialog->onSaveRegionMask();
        QCOMPARE(bytesOf(m_dialog->coverage(), sizeof(Kestrin_BALLCAMERA_COVER_S)), bytesOf(&c, sizeof c));
    }

    // Rectangles and a switch as a device may send them: untouched, OK
    // gives back every byte, at the first and at a second opening.
    void untouchedMasksGoBack_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<int>>("rect");
        QTest::newRow("2048") << 1 << QList<int>{2048, 2048, 2048, 2048};
        // Multiplying INT_MAX by the picture size does not fit 32 bits, so the scaling must cope
        // with it and the save must still return the number as sent.
        QTest::newRow("largest size") << 1 << QList<int>{0, 0, INT_MAX, INT_MAX};
        QTest::newRow("off-pixel") << 1 << QList<int>{4001, 100, 1000, 999};
        // The switch is 1 for on and 2 for off. A 0 is neither, and OK must not turn it into one
        // of them while the box is untouched.
        QTest::newRow("switch neither on nor off") << 0 << QList<int>{2048, 2048, 2048, 2048};
    }
    void untouchedMasksGoBack()
    {
        QFETCH(int, status);
        QFETCH(QList<int>, rect);
        Kestrin_BALLCAMERA_COVER_S c = cover(status, {0, 1});
        c.astMaskRect[1] = {rect[0], rect[1], rect[2], rect[3]};
        // The same dialog is opened twice with the same record, so anything remembered from the
        // first save would show in the second round.
        for (int opening = 0; opening < 2; ++opening) {
            m_dialog->updataPresetPointInfo(&c);
            emit m_dialog->updateCapturePic(m_fixture.picture());
            QTest::mouseClick(m_dialog->okButton(), Qt::LeftButton);
            QCOMPARE(bytesOf(m_dialog->coverage(), sizeof(Kestrin_BALLCAMERA_COVER_S)), bytesOf(&c, sizeof c));
        }
    }

    // A moved rectangle is read from where it now stands; the others go
    // back as read.
    void movedMaskIsReadFromThePicture()
    {
        Kestrin_BALLCAMERA_COVER_S c = cover(1, {0, 1});
        c.astMaskRect[1] = {4001, 100, 1000, 999};
        m_dialog->updataPresetPointInfo(&c);
        const QRect a = m_dialog->getVideoArea();
        // Moves the widget directly, without mouse events. The target is 250 and 175 pixels in,
        // which converts without a remainder: 250 * 8192 / 500 and 175 * 8192 / 350 are both 4096.
        m_dialog->mask(0)->move(a.topLeft() + QPoint(250, 175));
        m_dialog->onSaveRegionMask();
        // Starts from the record as sent, so the off-pixel rectangle 1 is expected back unrounded
        // although its neighbour was converted.
        Kestrin_BALLCAMERA_COVER_S expected = c;
        expected.astMaskRect[0] = {4096, 4096, 4096, 4096};
        QCOMPARE(bytesOf(m_dialog->coverage(), sizeof(Kestrin_BALLCAMERA_COVER_S)), bytesOf(&expected, sizeof expected));
    }

    // A device's rectangle is shown only where it lies on the picture,
    // never over the buttons; one with nothing on the picture is not shown;
    // untouched, OK keeps each as read, until Add takes an unshown one's
    // place.
    void rectanglesOffThePicture_data()
    {
        QTest::addColumn<QList<int>>("rect");
        QTest::addColumn<bool>("shown");
        // INT_MIN plus INT_MAX is -1, so this rectangle ends just before the picture starts and
        // nothing of it can be shown. Adding or scaling in 32 bits could overflow and make it
        // appear.
        QTest::newRow("extremes") << QList<int>{INT_MIN, INT_MIN, INT_MAX, INT_MAX} << false;
        QTest::newRow("whole from 0") << QList<int>{0, 0, INT_MAX, INT_MAX} << true;
        // Runs from -4096 to 4096, so the left half of the picture is covered and the rest is cut
        // off. Only the display is cut; the save must return -4096 and 8192.
        QTest::newRow("past the left") << QList<int>{-4096, 4096, 8192, 2048} << true;
        QTest::newRow("right of it") << QList<int>{9000, 0, 4096, 4096} << false;
        QTest::newRow("no size") << QList<int>{2048, 2048, 0, 0} << false;
    }
    void rectanglesOffThePicture()
    {
        QFETCH(QList<int>, rect);
        QFETCH(bool, shown);
        Kestrin_BALLCAMERA_COVER_S c = cover(1, {0, 1});
        c.astMaskRect[1] = {rect[0], rect[1], rect[2], rect[3]};
        m_dialog->updataPresetPointInfo(&c);
        const QRect a = m_dialog->getVideoArea();
        QCOMPARE(m_dialog->mask(1)->isVisibleTo(m_dialog), shown);
        if (shown) {
            QVERIFY2(a.contains(m_dialog->mask(1)->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                        .arg(m_dialog->mask(1)->x())
                                                                        .arg(m_dialog->mask(1)->y())
                                                                        .arg(m_dialog->mask(1)->width())
                                                                        .arg(m_dialog->mask(1)->height())));
            QVERIFY(!m_dialog->mask(1)->geometry().intersects(m_dialog->okButton()->geometry()));
        }
        m_dialog->onSaveRegionMask();
        // A reference into the dialog's own record, so the check after the second save further
        // down sees the new values without fetching them again.
        const Kestrin_hiIVE_RECT_S &r = m_dialog->coverage()->astMaskRect[1];
        QCOMPARE(QList<int>({r.u16X, r.u16Y, r.u16Width, r.u16Hight}), rect);
        // Hidden because it lies off the picture, yet still in use. This differs from a rectangle
        // the operator closed, which is saved as not in use.
        QCOMPARE(m_dialog->coverage()->iRectEnable[1], 1);

        // Add takes the first hidden rectangle: an unshown one is then the
        // operator's.
        if (!shown) {
            QTest::mouseClick(m_dialog->addButton(), Qt::LeftButton);
            QCOMPARE(m_dialog->mask(1)->geometry(), QRect(a.x(), a.y(), 60, 80));
            m_dialog->onSaveRegionMask();
            // The new rectangle is converted from its pixels with the fraction cut: 60 * 8192 /
            // 500 = 983.04 gives 983 and 80 * 8192 / 350 = 1872.46 gives 1872. Nothing of the
            // device's old numbers may remain.
            QCOMPARE(QList<int>({r.u16X, r.u16Y, r.u16Width, r.u16Hight}), QList<int>({0, 0, 983, 1872}));
        }
    }

    // Add takes the first hidden rectangle to the picture's corner at
    // 60 x 80; with six shown it does nothing.
    void addRectangles()
    {
        const Kestrin_BALLCAMERA_COVER_S c = cover(1, {0, 1});
        m_dialog->updataPresetPointInfo(&c);
        const QRect a = m_dialog->getVideoArea();
        QTest::mouseClick(m_dialog->addButton(), Qt::LeftButton);
        QCOMPARE(m_dialog->mask(2)->geometry(), QRect(a.x(), a.y(), 60, 80));
        QVERIFY(m_dialog->mask(2)->isVisibleTo(m_dialog));
        // Rectangles 0 and 1 came with the record and 2 was just added, so three more clicks bring
        // up 3, 4 and 5 and use up the six.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(m_dialog->addButton(), Qt::LeftButton);
        QVERIFY(m_dialog->mask(5)->isVisibleTo(m_dialog));
        const QRect last = m_dialog->mask(5)->geometry();
        // Moved off the corner on purpose: if a further Add took this rectangle again, it would
        // jump back to the corner and the position check would fail.
        m_dialog->mask(5)->move(a.x() + 50, a.y() + 50);
        QTest::mouseClick(m_dialog->addButton(), Qt::LeftButton);
        QCOMPARE(m_dialog->mask(5)->pos(), QPoint(a.x() + 50, a.y() + 50));
        QCOMPARE(last.size(), QSize(60, 80));
    }

    // Masking off: only the switch is written; the rectangles hide and Add
    // is unavailable; on again they come back from the record.
    void maskingOff()
    {
        const Kestrin_BALLCAMERA_COVER_S c = cover(1, {0});
        m_dialog->updataPresetPointInfo(&c);
        // This move is meant to be lost. Switching masking off and on lays the rectangle out from
        // the record again, at 125 and 87, instead of keeping the corner.
        m_dialog->mask(0)->move(m_dialog->getVideoArea().topLeft());
        m_dialog->enableBox()->setChecked(false);
        QVERIFY(!m_dialog->mask(0)->isVisibleTo(m_dialog));
        QVERIFY(!m_dialog->addButton()->isEnabled());
        m_dialog->enableBox()->setChecked(true);
        QCOMPARE(m_dialog->mask(0)->geometry().topLeft() - m_dialog->getVideoArea().topLeft(), QPoint(125, 87));
        m_dialog->enableBox()->setChecked(false);
        m_dialog->onSaveRegionMask();
        Kestrin_BALLCAMERA_COVER_S expected = c;
        // The switch goes to 2, while rectangle 0 keeps its in-use mark of 1 although it is
        // hidden. Hiding through the switch must not be taken for closing the rectangle.
        expected.MainStatus = 2;
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(m_dialog->coverage()), 124),
                 QByteArray(reinterpret_cast<const char *>(&expected), 124));

        // The same state reached from a record that is already off, without anyone touching the
        // box.
        const Kestrin_BALLCAMERA_COVER_S off = cover(2, {0});
        m_dialog->updataPresetPointInfo(&off);
        QVERIFY(!m_dialog->enableBox()->isChecked());
        QVERIFY(!m_dialog->mask(0)->isVisibleTo(m_dialog));
    }

    // A closed rectangle is saved as not in use; an unreadable picture
    // leaves the picture and the rectangles alone.
    void closedAndUnreadable()
    {
        const Kestrin_BALLCAMERA_COVER_S c = cover(1, {0, 4});
        m_dialog->updataPresetPointInfo(&c);
        // Hiding the widget is how a closed rectangle looks to the save, so no other call is
        // needed to mark it.
        m_dialog->mask(4)->hide();
        emit m_dialog->updateCapturePic(m_fixture.path("missing.bmp"));
        QVERIFY(m_dialog->pictureLabel()->pixmap().isNull());
        // The failed picture must not trigger a fresh layout from the record, which would bring
        // the closed rectangle back.
        QVERIFY(!m_dialog->mask(4)->isVisibleTo(m_dialog));
        m_dialog->onSaveRegionMask();
        QCOMPARE(m_dialog->coverage()->iRectEnable[4], 2);
        // The record came with a width of 1000 here, so the 0 shows that closing clears the
        // rectangle as well as its mark.
        QCOMPARE(m_dialog->coverage()->astMaskRect[4].u16Width, 0);
        QCOMPARE(m_dialog->coverage()->iRectEnable[0], 1);
    }
};

ZORVIK_TEST(tst_CRegulationDomeCamera)
ZORVIK_TEST(tst_CDomeCameraPresetPoint)

} // namespace tst_cregulationdomecamera_cpp
#include "tst_cregulationdomecamera.moc"
