#include "testregistry.h"

#include "ui_cmultichannelconfig.h"

#include "devconfig/channels/cmultichannelconfig.h"
#include "kestrinclient.h"
#include "pageharness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QToolButton>

namespace tst_cmultichannelconfig_cpp {

using namespace ZorvikTest;

namespace {

constexpr uint32_t kAllCodes = 0xFFFFFFFFu;

struct Case {
    int compression;
    int resolution;
    int quality;
    int gop;
    int fps;
};

} // namespace

class tst_CMultiChannelConfig : public QObject
{
    Q_OBJECT

    // Opens the dialog on a format with every resolution and both H.264 and
    // H.265 offered and no power limit.
    static void open(CMultiChannelConfig &dialog, const Case &c, int videoFormat = 0, bool low = false,
                     bool fisheye = false, uint32_t power = 0)
    {
        tagKestrin_VIDEO_FORMAT &f = dialog.encode()->vfFormat;
        f.iCompression = c.compression;
        f.iResolution = c.resolution;
        f.iQuality = c.quality;
        f.iGOP = c.gop;
        f.nFPS = c.fps;
        dialog.ability()->Compression = (1u << Kestrin_CAPTURE_COMP_H264) | (1u << Kestrin_CAPTURE_COMP_H265);
        dialog.ability()->uiExImageSize = kAllCodes;
        dialog.ability()->uiMaxEncodePower = power;
        dialog.InitResolutoinData(videoFormat, low, fisheye, false);
        dialog.show();
    }

private slots:
    // Opened, the dialog shows the rate the stream has and keeps it; a
    // change of a setting recommends (iGOP x fps + 9) x v / (iGOP x F + 9)
    // from the table the device asks for; at F frames it is the table's own
    // value.
    void recommendedBitRate_data()
    {
        QTest::addColumn<int>("compression");
        QTest::addColumn<int>("resolution");
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("gop");
        QTest::addColumn<int>("fps");
        QTest::addColumn<bool>("fisheye");
        QTest::addColumn<QString>("shown");
        QTest::newRow("D1 best, 12 of 25") << 7 << 0 << 6 << 2 << 12 << false << "1431";
        QTest::newRow("H.265 WSVGA worst") << 8 << 26 << 1 << 1 << 25 << false << "582";
        QTest::newRow("H.265 4K_N general") << 8 << 31 << 3 << 1 << 25 << false << "2665";
        QTest::newRow("H.265 D1 best") << 8 << 0 << 6 << 1 << 25 << false << "1664";
        QTest::newRow("fisheye 720P best") << 7 << 11 << 6 << 1 << 25 << true << "6096";
        QTest::newRow("fisheye 4K, no row") << 7 << 24 << 6 << 1 << 25 << true << "0";
    }
    void recommendedBitRate()
    {
        QFETCH(int, compression);
        QFETCH(int, resolution);
        QFETCH(int, quality);
        QFETCH(int, gop);
        QFETCH(int, fps);
        QFETCH(bool, fisheye);
        QFETCH(QString, shown);
        CMultiChannelConfig dialog;
        dialog.encode()->vfFormat.nBitRate = 777;
        open(dialog, {compression, resolution, quality, gop, fps}, 0, false, fisheye);
        QCOMPARE(comboTexts(dialog.form()->comboBoxBitRate), QStringList({"777"}));
        QCOMPARE(dialog.encode()->vfFormat.nBitRate, 777);
        QVERIFY(!dialog.form()->comboBoxBitRate->isEnabled());
        // Another quality and back: the rate recommended for the settings.
        QComboBox *qualities = dialog.form()->comboBoxQuality;
        qualities->setCurrentIndex(quality == 1 ? 1 : 0);
        qualities->setCurrentIndex(quality - 1);
        QCOMPARE(comboTexts(dialog.form()->comboBoxBitRate), QStringList({shown}));
        QCOMPARE(dialog.encode()->vfFormat.nBitRate, shown.toInt());
    }

    // Every change replaces the one recommended rate; OK stores the enable
    // flag and accepts.
    void changesRecommendAgain()
    {
        CMultiChannelConfig dialog;
        open(dialog, {7, 0, 6, 2, 12});
        dialog.form()->comboBoxQuality->setCurrentIndex(0); // worst: 512
        QCOMPARE(dialog.encode()->vfFormat.iQuality, 1);
        QCOMPARE(dialog.form()->comboBoxBitRate->currentText(), QString::number(33 * 512 / 59));
        dialog.form()->comboBoxCompression->setCurrentIndex(1); // H.265: 332
        QCOMPARE(dialog.encode()->vfFormat.iCompression, 8);
        QCOMPARE(dialog.form()->comboBoxBitRate->currentText(), QString::number(33 * 332 / 59));
        dialog.form()->comboBoxFrameRate->setCurrentIndex(24);
        QCOMPARE(dialog.encode()->vfFormat.nFPS, 25);
        QCOMPARE(dialog.form()->comboBoxBitRate->currentText(), QString("332"));
        dialog.form()->checkBoxEnable->setChecked(true);
        QVERIFY(dialog.form()->comboBoxResolution->isEnabled());
        dialog.form()->checkBoxEnable->setChecked(false);
        QVERIFY(!dialog.form()->comboBoxResolution->isEnabled());
        QVERIFY(dialog.form()->btnOK->isEnabled());
        dialog.form()->checkBoxEnable->setChecked(true);
        QTest::mouseClick(dialog.form()->btnOK, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(int(dialog.encode()->bVideoEnable), 1);
    }

    // A choice stores the resolution its item shows, whatever was chosen
    // before it: the list stays as it was filled.
    void choiceStoresWhatItShows()
    {
        CMultiChannelConfig dialog;
        open(dialog, {7, 11, 4, 2, 12}); // 720P, no power limit: the list ends at 720P
        QComboBox *box = dialog.form()->comboBoxResolution;
        QCOMPARE(box->currentText(), QString("720P"));
        const QStringList listed = comboTexts(box);
        const QList<std::pair<QString, int>> choices{{"CIF", 3}, {"720P", 11}, {"D1", 0}, {"HD1", 1}};
        for (const auto &[text, code] : choices) {
            box->setCurrentIndex(box->findText(text));
            QCOMPARE(dialog.encode()->vfFormat.iResolution, code);
            QCOMPARE(comboTexts(box), listed);
        }
    }

    // The power decides the frame rates and the top of the resolution list;
    // a power below the current frame keeps it as the top at 25 or 30.
    void powerLimits_data()
    {
        QTest::addColumn<int>("videoFormat");
        QTest::addColumn<uint>("power");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("resolutions");
        // Up to D1: codes 0 to 9 and NHD; up to 4M: 26 codes.
        QTest::newRow("PAL, none") << 0 << 0u << 25 << 11;
        QTest::newRow("NTSC, none") << 1 << 0u << 30 << 11;
        QTest::newRow("10 D1 frames") << 0 << 4055040u << 10 << 26;
        QTest::newRow("below the frame") << 0 << 1000u << 25 << 11;
    }
    void powerLimits()
    {
        QFETCH(int, videoFormat);
        QFETCH(uint, power);
        QFETCH(int, frames);
        QFETCH(int, resolutions);
        CMultiChannelConfig dialog;
        open(dialog, {7, 0, 4, 2, 12}, videoFormat, false, false, power);
        QCOMPARE(dialog.form()->comboBoxFrameRate->count(), frames);
        QCOMPARE(dialog.form()->comboBoxResolution->count(), resolutions);
        QCOMPARE(dialog.form()->comboBoxResolution->currentText(), QString("D1"));
    }

    // Codes outside the tables recommend 0 and read nothing.
    void codesOutsideTheTables()
    {
        CMultiChannelConfig dialog;
        open(dialog, {7, 40, 9, 2, 12}, 0, false, false, 51840000);
        QCOMPARE(dialog.form()->comboBoxBitRate->currentText(), QString("0"));
        QCOMPARE(dialog.form()->comboBoxResolution->count(), 0);
        dialog.encode()->vfFormat.iResolution = -3;
        dialog.encode()->vfFormat.iQuality = 3;
        dialog.show();
        QCOMPARE(dialog.recommendedBitRate(), 0);
    }
};

ZORVIK_TEST(tst_CMultiChannelConfig)

} // namespace tst_cmultichannelconfig_cpp
#include "tst_cmultichannelconfig.moc"
