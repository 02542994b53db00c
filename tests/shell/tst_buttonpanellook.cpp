/*
 * Lays out CButtonPanel under the shipped skins and measures the result in window coordinates. One
 * test grabs the window for every theme and checks where each caption lies, that it is not cut and
 * that it stands out from its background. The other fills the panel with tiles of two sizes at
 * several window widths and checks that they wrap without overlapping or leaving the panel. Both
 * apply a skin from the temporary folder that initTestCase links, so that link must exist before
 * either runs.
 */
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
#include <QVBoxLayout>

namespace tst_buttonpanellook_cpp {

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
        // The skin is dropped before the program folder override is cleared, so later tests see
        // neither.
        ZorvikTest::dropShippedSkin();
        CMainIni::setProgramDirOverride({});
    }

    void captionsOnTheirButtons_data() { ZorvikTest::addThemeRows(); }
    void captionsOnTheirButtons()
    {
        QFETCH(QString, theme);
        // The skin goes on before the panel is built, so the buttons are created and measured
        // under the theme of this row.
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
        // With ZORVIK_LOOK_SHOTS naming a folder, the grab is also saved there, one picture per
        // theme, before any check can end the test.
        if (!qEnvironmentVariableIsEmpty("ZORVIK_LOOK_SHOTS"))
            picture.save(qEnvironmentVariable("ZORVIK_LOOK_SHOTS") + "/buttonpanel-" + theme + ".png");
        for (QAbstractButton *b : panel->buttons()->buttons()) {
            auto *button = qobject_cast<CFunToolButton *>(b);
            QVERIFY(button);
            QLabel *caption = button->captionLabel();
            // Button and label are both mapped to the window, so their rectangles compare directly
            // with each other and with positions in the grabbed picture.
            const QRect face(button->mapTo(&window, QPoint(0, 0)), button->size());
            const QRect label(caption->mapTo(&window, QPoint(0, 0)), caption->size());
            // Where the label's text lies, as the label aligns it.
            const QRect text = caption->fontMetrics()
                                   .boundingRect(label, int(caption->alignment()), caption->text())
                                   .intersected(label);
            // The text rectangle was clipped to the label, so this check finds a misplaced caption
            // but cannot notice one that is too long.
            QVERIFY2(face.contains(text), qPrintable(QStringLiteral("\"%1\" at %2,%3 %4x%5 outside %6,%7 %8x%9")
                                                         .arg(caption->text())
                                                         .arg(text.x()).arg(text.y()).arg(text.width()).arg(text.height())
                                                         .arg(face.x()).arg(face.y()).arg(face.width()).arg(face.height())));
            // Measured again in a rectangle far larger than any button, the caption gets its
            // natural width, where a two-line caption counts with its wider line. If that exceeds
            // the label, part of the text is cut.
            QVERIFY2(caption->fontMetrics().boundingRect(QRect(0, 0, 10000, 1000), int(caption->alignment()),
                                                         caption->text()).width() <= label.width(),
                     qPrintable(caption->text() + " cut"));
            // The background sample comes from two pixels left of the text, at its middle height.
            // With the button starting at 0 and the text at 10 that is column 8; with the text at
            // 1, column -1 would lie off the button, so column 1 is used.
            const double c = PixelMeasure::textIn(picture, text.adjusted(-1, -1, 1, 1),
                                                  picture.pixel(text.left() - 2 >= face.left() ? text.left() - 2 : text.left(),
                                                                text.center().y()))
                                 .contrast;
            QVERIFY2(c >= 3.0, qPrintable(QStringLiteral("\"%1\" %2:1").arg(caption->text()).arg(c)));
        }
    }

    // A group whose row is wider than the panel (the configuration window
    // at its smallest: two tiles with the home page's 140x100 pictures among
    // 96x80 ones) goes on below: no tile over another, every caption on its
    // own tile, every tile inside the panel, at any width the tiles fit.
    void rowWiderThanThePanelGoesOnBelow_data()
    {
        // The tile widths passed below add up to 2 x 140 + 7 x 96 = 952 before any gaps. A width
        // of 1400 leaves room for one row, while 860 and 420 force the tiles onto further rows.
        QTest::addColumn<int>("width");
        QTest::newRow("wide enough for one row") << 1400;
        QTest::newRow("configuration window at 1080") << 860;
        QTest::newRow("narrow") << 420;
    }
    void rowWiderThanThePanelGoesOnBelow()
    {
        QFETCH(int, width);
        QVERIFY(!ZorvikTest::applyShippedSkin(m_dir.path(), QStringLiteral("default")).isEmpty());
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *panel = new CButtonPanel(&window);
        panel->setTitle(QStringLiteral("General Config"));
        layout->addWidget(panel);
        // The stretch can take the spare height. Without it the layout could hand the panel all
        // 600 pixels, and a panel that asks for too little height for its rows would go unnoticed.
        layout->addStretch();
        const std::pair<const char *, QSize> tiles[] = {
            {"System Config", QSize(140, 100)}, {"Network", QSize(96, 80)},     {"Encode Config", QSize(96, 80)},
            {"Camera Param", QSize(96, 80)},    {"Overlay", QSize(96, 80)},     {"PTZ Config", QSize(96, 80)},
            {"UART Config", QSize(96, 80)},     {"Record Config", QSize(140, 100)}, {"Version Info", QSize(96, 80)}};
        // The tiles share one picture because this test looks at geometry alone.
        for (const auto &[text, size] : tiles)
            panel->appendButton(QString::fromLatin1(text), QString::fromLatin1(text), QIcon(), -1, size,
                                QStringLiteral("Network"));
        window.resize(width, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Lets pending layout events run, so the positions read below are the final ones.
        QCoreApplication::processEvents();
        const QList<QAbstractButton *> buttons = panel->buttons()->buttons();
        // A tile that never reached the group would escape the loops below, so the count is
        // checked first.
        QCOMPARE(buttons.size(), int(std::size(tiles)));
        const QRect inside(panel->mapTo(&window, QPoint(0, 0)), panel->size());
        for (int i = 0; i < buttons.size(); ++i) {
            auto *button = qobject_cast<CFunToolButton *>(buttons.at(i));
            const QRect face(button->mapTo(&window, QPoint(0, 0)), button->size());
            QVERIFY2(inside.contains(face), qPrintable(button->captionLabel()->text() + " outside the panel"));
            const QRect caption(button->captionLabel()->mapTo(&window, QPoint(0, 0)),
                                button->captionLabel()->size());
            // Stricter than the theme test: the whole label must lie on the tile, not just its
            // text.
            QVERIFY2(face.contains(caption), qPrintable(button->captionLabel()->text() + " off its tile"));
            // Starting at i + 1 compares each pair once. Tiles that merely touch pass: one at x 0
            // with width 96 covers columns 0 to 95, so a neighbour starting at 96 does not
            // intersect it.
            for (int j = i + 1; j < buttons.size(); ++j) {
                const QRect other(buttons.at(j)->mapTo(&window, QPoint(0, 0)), buttons.at(j)->size());
                QVERIFY2(!face.intersects(other),
                         qPrintable(QStringLiteral("\"%1\" over \"%2\"")
                                        .arg(button->captionLabel()->text(),
                                             qobject_cast<CFunToolButton *>(buttons.at(j))->captionLabel()->text())));
            }
        }
    }
};

ZORVIK_XTEST(tst_ButtonPanelLook)

} // namespace tst_buttonpanellook_cpp
#include "tst_buttonpanellook.moc"
