#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/smartalarm/clprconfig.h"
#include "records/platedetect.h"
#include "ui_clprconfig.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstring>

namespace tst_clprconfig_cpp {

namespace {

const QString kWidthError = QStringLiteral("MaxWidth or MinWidth error.");

// A record whose every byte is set, so that a byte written by mistake shows.
tagKestrin_PlateDetectCfg patterned()
{
    tagKestrin_PlateDetectCfg c;
    auto *bytes = reinterpret_cast<unsigned char *>(&c);
    for (size_t i = 0; i < sizeof c; ++i)
        bytes[i] = static_cast<unsigned char>(0x30 + i % 61);
    c.iDefaultL = 2; // C
    c.iDefaultP = 13; // "鲁"
    c.iMaxWidth = 200;
    c.iMinWidth = 80;
    c.astLpRect[0] = {1024, 2048, 4096, 2048};
    return c;
}

} // namespace

// The plate area dialog: the province and city lists, the widths, what OK
// writes into the plate parameters and what it leaves as the device had it.
class tst_CLPRConfig : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_picture;
    CLPRConfig *m_dialog = nullptr;

    Ui::CLPRConfig *f() const { return m_dialog->form(); }
    tagKestrin_PlateDetectCfg stored() const
    {
        tagKestrin_PlateDetectCfg c;
        std::memset(&c, 0, sizeof c);
        m_dialog->getPlateInfo(&c);
        return c;
    }
    void pickProvince(const QString &shortName)
    {
        QComboBox *box = f()->comboBoxProvinceName;
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i).endsWith(QLatin1Char('_') + shortName)) {
                box->setCurrentIndex(i);
                return;
            }
        QFAIL("no such province");
    }
    void clickOK()
    {
        TestSeam::clearQueues();
        TestSeam::recordNotices(true);
        m_dialog->show();
        QTest::mouseClick(f()->toolButtonOK, Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_picture = m_dir.filePath("capture.bmp");
        QImage image(640, 360, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 40));
        QVERIFY(image.save(m_picture, "BMP"));
    }
    void init() { m_dialog = new CLPRConfig; }
    void cleanup()
    {
        delete m_dialog;
        m_dialog = nullptr;
        TestSeam::recordNotices(false);
    }

    // Before any record: 160, 100, the first province and city, "京A"; the
    // lists offer provinces 0-30 and each province's cities by letter.
    void firstOpening()
    {
        QCOMPARE(m_dialog->windowTitle(), QString("Plate Area and Config"));
        QVERIFY(m_dialog->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(f()->labelPicture->width(), 540);
        QCOMPARE(f()->lineEditMaxWidth->text(), QString("160"));
        QCOMPARE(f()->lineEditMinWidth->text(), QString("100"));
        QCOMPARE(f()->comboBoxProvinceName->currentText(), QString::fromUtf8("北京市_京"));
        QCOMPARE(f()->comboBoxCityName->currentText(), QString::fromUtf8("北京市_A"));
        QCOMPARE(f()->labellabelLicensePlatePrefixShow->text(), QString::fromUtf8("京A"));
        QCOMPARE(f()->comboBoxProvinceName->count(), 31);
        QVERIFY(f()->comboBoxProvinceName->findText(QString::fromUtf8("大使馆_使")) < 0);
        const struct {
            const char *shortName;
            int cities;
        } offered[] = {{"新", 16}, {"藏", 7}, {"青", 8}, {"宁", 4}};
        for (const auto &o : offered) {
            pickProvince(QString::fromUtf8(o.shortName));
            QCOMPARE(f()->comboBoxCityName->count(), o.cities);
        }
        pickProvince(QString::fromUtf8("黑"));
        QCOMPARE(f()->comboBoxCityName->itemText(12), QString::fromUtf8("黑河地区行 _N"));
    }

    // "京", its fourth city (E) and OK store province 0 and letter 4.
    void okStoresItemData()
    {
        pickProvince(QString::fromUtf8("京"));
        f()->comboBoxCityName->setCurrentIndex(3);
        QCOMPARE(f()->labellabelLicensePlatePrefixShow->text(), QString::fromUtf8("京E"));
        clickOK();
        const tagKestrin_PlateDetectCfg c = stored();
        QCOMPARE(c.iDefaultP, 0);
        QCOMPARE(c.iDefaultL, 4);
        QCOMPARE(c.iMaxWidth, 160);
        QCOMPARE(c.iMinWidth, 100);
        QVERIFY(!m_dialog->isVisible());
    }

    // A record loaded and OK without edits: every byte as the device sent it.
    void okWithoutEditsKeepsRecord()
    {
        const tagKestrin_PlateDetectCfg in = patterned();
        m_dialog->initPlateInfo(&in, QString());
        QCOMPARE(f()->lineEditMaxWidth->text(), QString("200"));
        QCOMPARE(f()->lineEditMinWidth->text(), QString("80"));
        QCOMPARE(f()->labellabelLicensePlatePrefixShow->text(), QString::fromUtf8("鲁C"));
        clickOK();
        const tagKestrin_PlateDetectCfg out = stored();
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&out), sizeof out),
                 QByteArray(reinterpret_cast<const char *>(&in), sizeof in));
    }

    // A province or letter no item carries stays unless the operator picks
    // one; widths no device takes show as empty fields and go back as read,
    // at every OK, with no refusal; a width typed then is written.
    void unknownValuesKept_data()
    {
        QTest::addColumn<int>("province");
        QTest::addColumn<int>("letter");
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<int>("minWidth");
        QTest::newRow("army province") << 40 << 0 << 0 << 9999;
        QTest::newRow("letter past Z") << 0 << 30 << 9999 << 0;
        QTest::newRow("negative") << -1 << -5 << -3 << 251;
    }
    void unknownValuesKept()
    {
        QFETCH(int, province);
        QFETCH(int, letter);
        QFETCH(int, maxWidth);
        QFETCH(int, minWidth);
        tagKestrin_PlateDetectCfg in = patterned();
        in.iDefaultP = province;
        in.iDefaultL = letter;
        in.iMaxWidth = maxWidth;
        in.iMinWidth = minWidth;
        m_dialog->initPlateInfo(&in, QString());
        QCOMPARE(f()->lineEditMaxWidth->text(), QString());
        QCOMPARE(f()->lineEditMinWidth->text(), QString());
        clickOK();
        QVERIFY(!TestSeam::recordedNotices().contains(kWidthError));
        tagKestrin_PlateDetectCfg out = stored();
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&out), sizeof out),
                 QByteArray(reinterpret_cast<const char *>(&in), sizeof in));
        // The page hands the parameters back at the next opening: OK again.
        m_dialog->initPlateInfo(&out, QString());
        clickOK();
        QVERIFY(!TestSeam::recordedNotices().contains(kWidthError));
        out = stored();
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&out), sizeof out),
                 QByteArray(reinterpret_cast<const char *>(&in), sizeof in));

        // A width typed is checked and written; the other stays as read.
        m_dialog->initPlateInfo(&in, QString());
        f()->lineEditMaxWidth->setText(QStringLiteral("170"));
        clickOK();
        QVERIFY(!TestSeam::recordedNotices().contains(kWidthError));
        out = stored();
        QCOMPARE(out.iMaxWidth, 170);
        QCOMPARE(out.iMinWidth, minWidth);
        m_dialog->initPlateInfo(&in, QString());
        f()->lineEditMinWidth->setText(QStringLiteral("251"));
        clickOK();
        QVERIFY(TestSeam::recordedNotices().contains(kWidthError));

        // Now the operator picks: "粤" and its second city (B).
        m_dialog->initPlateInfo(&in, QString());
        pickProvince(QString::fromUtf8("粤"));
        f()->comboBoxCityName->setCurrentIndex(1);
        clickOK();
        out = stored();
        QCOMPARE(out.iDefaultP, 6);
        QCOMPARE(out.iDefaultL, 1);
    }

    // Widths outside 50-250, a smallest above the largest or an empty field
    // are refused: the message, nothing written, the dialog closes.
    void widths_data()
    {
        QTest::addColumn<QString>("maxText");
        QTest::addColumn<QString>("minText");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("250/250") << "250" << "250" << true;
        QTest::newRow("50/50") << "50" << "50" << true;
        QTest::newRow("max 251") << "251" << "100" << false;
        QTest::newRow("min 49") << "160" << "49" << false;
        QTest::newRow("min above max") << "110" << "120" << false;
        QTest::newRow("empty") << "" << "100" << false;
        QTest::newRow("not a number") << "16O" << "100" << false;
    }
    void widths()
    {
        QFETCH(QString, maxText);
        QFETCH(QString, minText);
        QFETCH(bool, accepted);
        const tagKestrin_PlateDetectCfg in = patterned();
        m_dialog->initPlateInfo(&in, QString());
        pickProvince(QString::fromUtf8("京"));
        f()->lineEditMaxWidth->setText(maxText);
        f()->lineEditMinWidth->setText(minText);
        clickOK();
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(TestSeam::recordedNotices().contains(kWidthError), !accepted);
        const tagKestrin_PlateDetectCfg out = stored();
        if (accepted) {
            QCOMPARE(out.iMaxWidth, maxText.toInt());
            QCOMPARE(out.iMinWidth, minText.toInt());
            QCOMPARE(out.iDefaultP, 0);
        } else {
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(&out), sizeof out),
                     QByteArray(reinterpret_cast<const char *>(&in), sizeof in));
        }
    }

    // A dragged rectangle reaches the parameters (entry 0 only); Cancel
    // brings back the loaded one and writes no width.
    void rectangleAndCancel()
    {
        const tagKestrin_PlateDetectCfg in = patterned();
        m_dialog->initPlateInfo(&in, m_picture);
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
        QLabel *label = f()->labelPicture;
        QCOMPARE(label->width(), 540);
        QCOMPARE(label->height(), 540 * 360 / 640);
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(270, 150));
        QTest::mouseMove(label, QPoint(54, 30));
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(54, 30));
        tagKestrin_PlateDetectCfg out = stored();
        QCOMPARE(out.astLpRect[0].leftX, int(54 * 8192.0 / 540));
        QCOMPARE(out.astLpRect[0].topY, int(30 * 8192.0 / label->height()));
        QCOMPARE(out.astLpRect[0].width, int((270 - 54) * 8192.0 / 540));
        QVERIFY(std::memcmp(&out.astLpRect[1], &in.astLpRect[1], sizeof in.astLpRect[1] * 6) == 0);

        f()->lineEditMaxWidth->setText("222");
        QTest::mouseClick(f()->toolButtonCancel, Qt::LeftButton);
        QVERIFY(!m_dialog->isVisible());
        out = stored();
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&out), sizeof out),
                 QByteArray(reinterpret_cast<const char *>(&in), sizeof in));
    }
};

ZORVIK_TEST(tst_CLPRConfig)

} // namespace tst_clprconfig_cpp
#include "tst_clprconfig.moc"
