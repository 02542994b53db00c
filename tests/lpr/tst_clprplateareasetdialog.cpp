/*
 * Exercises the plate area dialog on a simulated camera: what it shows after reading a record and
 * what OK writes back. Showing the dialog starts the read, the answer fills a working copy and the
 * controls, and OK merges the controls into that copy and sends it. Values the controls cannot
 * represent must therefore survive in the copy, which is why many cases compare the stored record
 * byte for byte. OK sends nothing until the record of the current device and channel has been
 * read. The dialog closes after a successful write and stays open after a failed one.
 */
#include "testregistry.h"

#include "lprworld.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "lpr/clprplateareasetdialog.h"
#include "shell/ccheckcombox.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <limits>

#include "ui_clprplateareasetdialog.h"

namespace tst_clprplateareasetdialog_cpp {

using namespace LprTest;

class tst_CLPRPlateAreaSetDialog : public QObject
{
    Q_OBJECT

    World m_world;
    // ui() dereferences this, so it can be used only between init() and cleanup().
    std::unique_ptr<CLPRPlateAreaSetDialog> m_dialog;

    Ui::CLPRPlateAreaSetDialog *ui() const { return m_dialog->form(); }

    static QByteArray bytes(const tagKestrin_PlateDetectConfig &r)
    {
        return QByteArray(reinterpret_cast<const char *>(&r), int(sizeof r));
    }

    // A record as a device holds it: every byte set, widths 200/60, province
    // 6 (粤) letter 1 (B), a slanted gate line.
    static tagKestrin_PlateDetectConfig deviceRecord()
    {
        tagKestrin_PlateDetectConfig r;
        auto *raw = reinterpret_cast<unsigned char *>(&r);
        // A running pattern (3, 10, 17 and so on, cut to one byte) makes a lost, zeroed or shifted
        // byte visible in the final comparison, even in fields no test names.
        for (size_t i = 0; i < sizeof r; ++i)
            raw[i] = static_cast<unsigned char>(i * 7 + 3);
        tagKestrin_PlateDetectCfg &p = r.stPlateDetectConfig.stPlateParam;
        p.iDefaultP = 6;
        p.iDefaultL = 1;
        // Bits stand for list rows: 0x05 ticks rows 0 and 2 of the plate types, and 0x00800001
        // below ticks rows 0 and 23 of the brands.
        p.chPlateType = 0x05;
        p.chVehicleColor = 0x03;
        p.chVehicleSize = 0x01;
        p.iVehicleBrond = 0x00800001;
        p.astLpRect[0] = tagKestrin_RECT_S{1000, 1500, 5000, 4000};
        // The heights 4200 and 4700 make the line slanted, and its ends 900 and 6100 differ from
        // the area's edges 1000 and 1000 + 5000 = 6000. A write taken from the levelled line on
        // screen would change all of these.
        p.stGateSplitLine = tagKestrin_LprGateSplitLine{900, 4200, 6100, 4700};
        p.iMaxWidth = 200;
        p.iMinWidth = 60;
        return r;
    }

    // Callers that open the dialog a second time clear the notices first, because a success left
    // from the earlier opening would end the wait at once. A timeout returns from this helper
    // only; the case is marked failed but its caller goes on.
    void showAndRead()
    {
        m_dialog->initData(m_world.camera, 0);
        m_dialog->show();
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(QStringLiteral("Get Area Set Config Success")),
                                 kWaitMs);
    }

private slots:
    void init()
    {
        QVERIFY(m_world.setUp());
        m_dialog = std::make_unique<CLPRPlateAreaSetDialog>();
    }
    void cleanup()
    {
        m_dialog.reset();
        // The time limit is static and outlives the dialog. A failed check leaves a case before
        // its own reset, so the limit is put back here too.
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        m_world.tearDown();
    }

    void prefixAndCityLists()
    {
        // Nothing has been shown or read yet, so these are the values the constructor sets.
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Plate Area and Config"));
        QCOMPARE(ui()->labellabelLicensePlatePrefixShow->text(), QString::fromUtf8("京A"));
        QCOMPARE(ui()->comboBoxCityName->count(), 6);
        QCOMPARE(ui()->comboBoxProvinceName->count(), 31);
        QCOMPARE(ui()->lineEditMaxWidth->text(), QStringLiteral("160"));
        QCOMPARE(ui()->lineEditMinWidth->text(), QStringLiteral("100"));

        ui()->comboBoxProvinceName->setCurrentIndex(2);
        QStringList letters;
        for (int i = 0; i < ui()->comboBoxCityName->count(); ++i)
            letters << ui()->comboBoxCityName->itemText(i).section(QLatin1Char('_'), -1);
        QCOMPARE(letters, QStringList({"A", "B", "C", "D", "S"}));
        QCOMPARE(ui()->labellabelLicensePlatePrefixShow->text(), QString::fromUtf8("沪A"));

        // One table with the smart-alarm dialog: 新 and 藏 carry their own cities.
        ui()->comboBoxProvinceName->setCurrentIndex(ui()->comboBoxProvinceName->findText(QString::fromUtf8("新"), Qt::MatchEndsWith));
        QCOMPARE(ui()->comboBoxCityName->count(), 16);
        QCOMPARE(ui()->comboBoxCityName->itemText(0), QString::fromUtf8("乌鲁木齐市_A"));
        ui()->comboBoxProvinceName->setCurrentIndex(ui()->comboBoxProvinceName->findText(QString::fromUtf8("藏"), Qt::MatchEndsWith));
        QCOMPARE(ui()->comboBoxCityName->count(), 7);
    }

    void widthRule_data()
    {
        QTest::addColumn<QString>("maxText");
        QTest::addColumn<QString>("minText");
        QTest::addColumn<bool>("accepted");
        // Equal widths pass, and 50 and 250 themselves are allowed. 40/20 fails for being too
        // small, while 110/120 fails only because the minimum exceeds the maximum.
        QTest::newRow("50/50") << "50" << "50" << true;
        QTest::newRow("250/249") << "250" << "249" << true;
        QTest::newRow("40/20") << "40" << "20" << false;
        QTest::newRow("110/120") << "110" << "120" << false;
        QTest::newRow("empty") << "" << "100" << false;
    }
    void widthRule()
    {
        QFETCH(QString, maxText);
        QFETCH(QString, minText);
        QFETCH(bool, accepted);
        ui()->lineEditMaxWidth->setText(maxText);
        ui()->lineEditMinWidth->setText(minText);
        World::clearNotices();
        // Called without a device or a read: the result, the notice and the working copy are all
        // that is checked.
        QCOMPARE(m_dialog->onSaveConfig(), accepted ? 1 : 0);
        QCOMPARE(TestSeam::recordedNotices().contains(QStringLiteral("MaxWidth or MinWidth error.")), !accepted);
        if (accepted) {
            QCOMPARE(m_dialog->workingCopy()->iMaxWidth, maxText.toInt());
            QCOMPARE(m_dialog->workingCopy()->iMinWidth, minText.toInt());
        } else {
            // The copy of a fresh dialog holds 0, so a refused save must not have stored the width
            // before finding the error.
            QCOMPARE(m_dialog->workingCopy()->iMaxWidth, 0);
        }
    }

    void widthAbove250CannotBeTyped()
    {
        m_dialog->show();
        ui()->lineEditMaxWidth->clear();
        QTest::keyClicks(ui()->lineEditMaxWidth, QStringLiteral("251"));
        // The last key would make 251, above 250, and is refused. The 25 that stays is below the
        // 50 a save asks for; the lower bound cannot be enforced while typing, as 250 itself
        // passes through 2 and 25.
        QCOMPARE(ui()->lineEditMaxWidth->text(), QStringLiteral("25"));
    }

    void showReadsOkWritesBackWhole()
    {
        const tagKestrin_PlateDetectConfig seeded = deviceRecord();
        QVERIFY(World::seed(m_world.camera, 0, seeded));
        showAndRead();
        const Request read = lastRequest(m_world.camera);
        QCOMPARE(read.type, int(DeviceConfigByFunction_LPRPlateAreaSet));
        QCOMPARE(read.write, 0);
        QCOMPARE(ui()->lineEditMaxWidth->text(), QStringLiteral("200"));
        QCOMPARE(ui()->lineEditMinWidth->text(), QStringLiteral("60"));
        QCOMPARE(ui()->labellabelLicensePlatePrefixShow->text(), QString::fromUtf8("粤B"));
        QVERIFY(ui()->comboBoxPlateType->isItemChecked(0));
        QVERIFY(!ui()->comboBoxPlateType->isItemChecked(1));
        QVERIFY(ui()->comboBoxPlateType->isItemChecked(2));
        QVERIFY(ui()->comboBoxVehicleBrondType->isItemChecked(23));
        // The slanted line is shown level across the area; the copy keeps
        // the device's line.
        const CLabelPlateArea *picture = ui()->labelPicture;
        QCOMPARE(picture->lineStart(), QPoint(picture->areaStart().x(), picture->lineEnd().y()));
        QCOMPARE(picture->lineEnd().x(), picture->areaEnd().x());
        const tagKestrin_PlateDetectCfg *copy = m_dialog->workingCopy();
        QCOMPARE(copy->stGateSplitLine.iLeftX, 900);
        QCOMPARE(copy->stGateSplitLine.iLeftY, 4200);

        World::clearNotices();
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        // The click returns before the camera has answered, so both the notice and the closing are
        // waited for.
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(QStringLiteral("Set Area Set Config Success")),
                                 kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->isVisible(), kWaitMs);
        // Byte for byte what the device held.
        QCOMPARE(bytes(World::areaRecord(m_world.camera, 0)), bytes(seeded));
    }

    // Widths the fields cannot show (empty then) and bits of no item go
    // back as read, at every OK, with no refusal.
    void valuesTheFormCannotShowGoBack_data()
    {
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<int>("minWidth");
        QTest::newRow("9999 / 20") << 9999 << 20;
        QTest::newRow("-1 / 251") << -1 << 251;
        QTest::newRow("in range") << 200 << 60;
    }
    void valuesTheFormCannotShowGoBack()
    {
        QFETCH(int, maxWidth);
        QFETCH(int, minWidth);
        tagKestrin_PlateDetectConfig seeded = deviceRecord();
        tagKestrin_PlateDetectCfg &p = seeded.stPlateDetectConfig.stPlateParam;
        p.iMaxWidth = maxWidth;
        p.iMinWidth = minWidth;
        // Adds bits 24 to 31 to the two brand bits of deviceRecord(); they must be carried through
        // beside the ticked rows.
        p.iVehicleBrond = int(0xFF800001u);
        p.chVehicleSize = int8_t(0x7D);
        p.chVehicleColor = int8_t(0xE3);
        QVERIFY(World::seed(m_world.camera, 0, seeded));
        // The second opening reads what the first OK wrote, so a value lost or altered by one
        // round trip shows up here.
        for (int opening = 0; opening < 2; ++opening) {
            World::clearNotices();
            showAndRead();
            // Only the "in range" row can be displayed. An empty field here means a width kept as
            // read and must not be refused, whereas the empty row of widthRule(), with no record
            // read, is.
            QCOMPARE(ui()->lineEditMaxWidth->text(), maxWidth == 200 ? QStringLiteral("200") : QString());
            QVERIFY(ui()->comboBoxVehicleBrondType->isItemChecked(23));
            QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->isVisible(), kWaitMs);
            QVERIFY(!TestSeam::recordedNotices().contains(QStringLiteral("MaxWidth or MinWidth error.")));
            QCOMPARE(bytes(World::areaRecord(m_world.camera, 0)), bytes(seeded));
        }
    }

    // A gate line the operator moves is written where it now stands, level;
    // its ends, not moved, keep the device's values.
    void movedGateLineIsWrittenLevel()
    {
        const tagKestrin_PlateDetectConfig seeded = deviceRecord();
        QVERIFY(World::seed(m_world.camera, 0, seeded));
        showAndRead();
        CLabelPlateArea *picture = ui()->labelPicture;
        // The line is taken at its middle, away from both ends, so the drag shifts its height
        // only.
        const QPoint on((picture->lineStart().x() + picture->lineEnd().x()) / 2, picture->lineStart().y());
        QTest::mouseMove(picture, on);
        QTest::mousePress(picture, Qt::LeftButton, {}, on);
        // Moves one pixel at a time, as a hand would, rather than jumping to the final point.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(picture, on - QPoint(0, step));
        QTest::mouseRelease(picture, Qt::LeftButton, {}, on - QPoint(0, 10));
        QCOMPARE(picture->lineStart().y(), on.y() - 10);
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->isVisible(), kWaitMs);
        // Turns the pixel height into the record's scale of 8192, dropping the fraction. On a
        // picture 400 pixels high, a line at 190 gives 190 * 8192 / 400 = 3891.2, stored as 3891.
        const int y = int((on.y() - 10) * 8192.0 / picture->height());
        tagKestrin_PlateDetectConfig expected = seeded;
        // Both heights become the new one, while 900 and 6100 come from the device and not from
        // the area edges where the line is drawn.
        expected.stPlateDetectConfig.stPlateParam.stGateSplitLine = tagKestrin_LprGateSplitLine{900, y, 6100, y};
        QCOMPARE(bytes(World::areaRecord(m_world.camera, 0)), bytes(expected));
    }

    // A province row or city letter the lists do not carry goes back as the
    // device holds it when OK is pressed untouched.
    void prefixTheListsCannotShowGoesBack_data()
    {
        QTest::addColumn<int>("province");
        QTest::addColumn<int>("city");
        // The province list has 31 rows, 0 to 30, so 35 and 99 lie past its end. "letter 30" pairs
        // a known province with an unknown letter, so each half must be kept on its own.
        QTest::newRow("army province 35") << 35 << 0;
        QTest::newRow("province 99") << 99 << 1;
        QTest::newRow("letter 30") << 6 << 30;
        QTest::newRow("both unknown") << -1 << 99;
    }
    void prefixTheListsCannotShowGoesBack()
    {
        QFETCH(int, province);
        QFETCH(int, city);
        tagKestrin_PlateDetectConfig seeded = deviceRecord();
        seeded.stPlateDetectConfig.stPlateParam.iDefaultP = province;
        seeded.stPlateDetectConfig.stPlateParam.iDefaultL = city;
        QVERIFY(World::seed(m_world.camera, 0, seeded));
        showAndRead();
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->isVisible(), kWaitMs);
        const tagKestrin_PlateDetectCfg stored = World::areaRecord(m_world.camera, 0).stPlateDetectConfig.stPlateParam;
        QCOMPARE(stored.iDefaultP, province);
        QCOMPARE(stored.iDefaultL, city);

        // Picking a province writes it with the city it brings.
        World::clearNotices();
        showAndRead();
        ui()->comboBoxProvinceName->setCurrentIndex(2);
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->isVisible(), kWaitMs);
        const tagKestrin_PlateDetectCfg picked = World::areaRecord(m_world.camera, 0).stPlateDetectConfig.stPlateParam;
        QCOMPARE(picked.iDefaultP, 2);
        // The city list restarts at its first letter, A, so 0 replaces even a letter that had been
        // kept as unknown.
        QCOMPARE(picked.iDefaultL, 0);
    }

    // An area reaching past the largest number: the level gate line is
    // shown ending at the largest number rather than wrapping round; the
    // copy keeps the device's line.
    void areaPastTheLargestNumber()
    {
        tagKestrin_PlateDetectConfig seeded = deviceRecord();
        // Left edge plus width is 4000000000, above the 32-bit maximum 2147483647; wrapped, it
        // would be -294967296 and put the end of the line far to the left.
        seeded.stPlateDetectConfig.stPlateParam.astLpRect[0] = tagKestrin_RECT_S{2000000000, 10, 2000000000, 10};
        QVERIFY(World::seed(m_world.camera, 0, seeded));
        showAndRead();
        const CLabelPlateArea *picture = ui()->labelPicture;
        // The limit is scaled in double, as width times 2147483647 would overflow an int before
        // the division by 8192.
        QCOMPARE(picture->lineEnd().x(),
                 int(picture->width() * double(std::numeric_limits<int32_t>::max()) / 8192.0));
        QCOMPARE(m_dialog->workingCopy()->stGateSplitLine.iRightX, 6100);
    }

    void editedValuesReachTheDevice()
    {
        QVERIFY(World::seed(m_world.camera, 0, deviceRecord()));
        showAndRead();
        ui()->lineEditMaxWidth->setText(QStringLiteral("180"));
        ui()->lineEditMinWidth->setText(QStringLiteral("180"));
        ui()->comboBoxProvinceName->setCurrentIndex(0);
        ui()->comboBoxCityName->setCurrentIndex(3); // 北京市_E: letter 4
        ui()->comboBoxPlateType->onSetCheckedState(1, true);
        // The army types have no bit: a tick does not stay.
        ui()->comboBoxPlateType->updateIndexStatus(8);
        QTRY_VERIFY_WITH_TIMEOUT(!ui()->comboBoxPlateType->isItemChecked(8), kWaitMs);
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->isVisible(), kWaitMs);
        const tagKestrin_PlateDetectCfg stored = World::areaRecord(m_world.camera, 0).stPlateDetectConfig.stPlateParam;
        QCOMPARE(stored.iMaxWidth, 180);
        QCOMPARE(stored.iMinWidth, 180);
        QCOMPARE(stored.iDefaultP, 0);
        // The record holds the letter counted from A, not the row: E is 4 although it stands in
        // row 3.
        QCOMPARE(stored.iDefaultL, 4);
        // The seeded 0x05 plus bit 1 for the ticked row gives 0x07; row 8 has added nothing.
        QCOMPARE(int(quint8(stored.chPlateType)), 0x07);
    }

    void failedWriteKeepsTheDialogOpen()
    {
        QVERIFY(World::seed(m_world.camera, 0, deviceRecord()));
        showAndRead();
        // The device answers the write with result 0.
        KestrinSim_DropAnswers("SetDeviceConfigByFunction", 1);
        World::clearNotices();
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        // The write must already be on its way, or the injected answer would have no request to
        // belong to.
        QCOMPARE(lastRequest(m_world.camera).write, 1);
        QVERIFY(KestrinSim_InjectMessage(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfigByFunction,
                                         int(m_world.camera), 0, DeviceConfigByFunction_LPRPlateAreaSet, nullptr, 0, 0, 0)
                > 0);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(QStringLiteral("Set Area Set Config Failed")),
                                 kWaitMs);
        QVERIFY(m_dialog->isVisible());
    }

    void noWriteWithoutTheRecordOfThisChannel()
    {
        const tagKestrin_PlateDetectConfig seeded = deviceRecord();
        QVERIFY(World::seed(m_world.camera, 0, seeded));
        // Never read: OK sends nothing.
        m_dialog->initData(m_world.camera, 0);
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        QVERIFY(TestSeam::recordedNotices().contains(QStringLiteral("Get Area Set Config Failed")));
        // No request at all has gone out: initData() alone does not read, and OK without a record
        // does not write.
        QCOMPARE(lastRequest(m_world.camera).sent, -1);

        // Read on channel 0, then moved to channel 1: still nothing.
        showAndRead();
        // The copy still holds channel 0's record; sending it now would overwrite channel 1 with
        // another channel's settings.
        m_dialog->initData(m_world.camera, 1);
        World::clearNotices();
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        QVERIFY(TestSeam::recordedNotices().contains(QStringLiteral("Get Area Set Config Failed")));
        // The latest request is still the read made on channel 0.
        QCOMPARE(lastRequest(m_world.camera).write, 0);
        QCOMPARE(bytes(World::areaRecord(m_world.camera, 0)), bytes(seeded));
    }

    // A read or a write that gets no answer ends with its failure notice
    // after the configuration window's time limit; nothing stays waiting.
    void unansweredRequestsFailAfterTheTimeLimit()
    {
        CDeviceConfigWidget::setAnswerTimeoutMs(300);
        QVERIFY(World::seed(m_world.camera, 0, deviceRecord()));
        KestrinSim_DropAnswers("GetDeviceConfigByFunction", 1);
        m_dialog->initData(m_world.camera, 0);
        m_dialog->show();
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(QStringLiteral("Get Area Set Config Failed")),
                                 kWaitMs);
        QVERIFY(!TestSeam::recordedNotices().contains(QStringLiteral("Get Area Set Config Success")));

        // The dialog must be hidden for the next show() to start a new read. That read is
        // answered, as only one answer was dropped, so the write can be tried.
        m_dialog->hide();
        showAndRead();
        KestrinSim_DropAnswers("SetDeviceConfigByFunction", 1);
        World::clearNotices();
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        // Proves the write was sent, so the failure notice comes from the missing answer and not
        // from a refusal beforehand.
        QCOMPARE(lastRequest(m_world.camera).write, 1);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(QStringLiteral("Set Area Set Config Failed")),
                                 kWaitMs);
        QVERIFY(m_dialog->isVisible());
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
    }

    void failedReadLeavesTheControls()
    {
        KestrinSim_ForceResult("GetDeviceConfigByFunction", -3, 1);
        m_dialog->initData(m_world.camera, 0);
        m_dialog->show();
        // A read refused by the call itself is reported during show(), so no waiting is needed.
        QVERIFY(TestSeam::recordedNotices().contains(QStringLiteral("Get Area Set Config Failed")));
        QCOMPARE(ui()->lineEditMaxWidth->text(), QStringLiteral("160"));
        QTest::mouseClick(ui()->toolButtonOK, Qt::LeftButton);
        // The refused read is not counted as a request, and OK adds none, since there is still no
        // record to write.
        QCOMPARE(lastRequest(m_world.camera).sent, -1);
    }
};

ZORVIK_TEST(tst_CLPRPlateAreaSetDialog)

} // namespace tst_clprplateareasetdialog_cpp
#include "tst_clprplateareasetdialog.moc"
