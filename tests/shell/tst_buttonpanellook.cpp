#include "shippedskin.h"
#include "tests/look/pixelmeasure.h"
#include "xtest.h"

#include "shell/cbuttonpanel.h"
#include "shell/cfuntoolbutton.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

// The picture buttons of the configuration window as the operator sees
// them: every caption, one line or two, on its own button, readable.
class tst_ButtonPanelLook : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(ZorvikTest::linkBuiltSkin(m_dir.path()));
    }
    void cleanupTestCase()
    {
        ZorvikTest::dropShippedSkin();
        CMainIni::setProgramDirOverride({});
    }

    void captionsOnTheirButtons_data() { ZorvikTest::addThemeRows(); }
    void captionsOnTheirButtons()
    {
        QFETCH(QString, theme);
        QVERIFY(!ZorvikTest::applyShippedSkin(m_dir.path(), theme).isEmpty());
        QWidget window;
        auto *panel = new CButtonPanel(&window);
        const QSize size(96, 80);
        const std::pair<const char *, const char *> buttons[] = {
            {"Video Analysis", "AlarmInfoVideoAnalyse"}, {"License Plate Detect", "LicensePlateDetect"},
            {"Encode Config", "EncodeConfig"}, {"Alarm Input", "AlarmIn"}};
        for (const auto &[text, picture] : buttons)
            panel->appendButton(QString::fromLatin1(text), QString::fromLatin1(text), QIcon(), -1, size,
                                QString::fromLatin1(picture));
        panel->setGeometry(0, 0, 900, 220);
        window.resize(900, 220);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage picture = window.grab().toImage();
        if (!qEnvironmentVariableIsEmpty("ZORVIK_LOOK_SHOTS"))
            picture.save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/buttonpanel-" + theme + ".png");
        for (QAbstractButton *b : panel->buttons()->buttons()) {
            auto *button = qobject_cast<CFunToolButton *>(b);
            QVERIFY(button);
            QLabel *caption = button->captionLabel();
            const QRect face(button->mapTo(&window, QPoint(0, 0)), button->size());
            const QRect label(caption->mapTo(&window, QPoint(0, 0)), caption->size());
            // Where the label's text lies, as the label aligns it.
            const QRect text = caption->fontMetrics()
                                   .boundingRect(label, int(caption->alignment()), caption->text())
                                   .intersected(label);
            QVERIFY2(face.contains(text), qPrintable(QStringLiteral("\"%1\" at %2,%3 %4x%5 outside %6,%7 %8x%9")
                                                         .arg(caption->text())
                                                         .arg(text.x()).arg(text.y()).arg(text.width()).arg(text.height())
                                                         .arg(face.x()).arg(face.y()).arg(face.width()).arg(face.height())));
            QVERIFY2(caption->fontMetrics().boundingRect(QRect(0, 0, 10000, 1000), int(caption->alignment()),
                                                         caption->text()).width() <= label.width(),
                     qPrintable(caption->text() + " cut"));
            const double c = PixelMeasure::textIn(picture, text.adjusted(-1, -1, 1, 1),
                                                  picture.pixel(text.left() - 2 >= face.left() ? text.left() - 2 : text.left(),
                                                                text.center().y()))
                                 .contrast;
            QVERIFY2(c >= 3.0, qPrintable(QStringLiteral("\"%1\" %2:1").arg(caption->text()).arg(c)));
        }
    }
};

ZORVIK_XTEST(tst_ButtonPanelLook)
#include "tst_buttonpanellook.moc"
