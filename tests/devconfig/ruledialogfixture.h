// What the rule dialog tests share: the program at GUI scale 1 on a
// 1440 × 900 screen, captured pictures as files, and a modal run in which
// the test acts as the user.
#pragma once

#include "core/ini/cmainini.h"
#include "core/platform/platformmetrics.h"
#include "shell/cstylemanager.h"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVector>
#include <functional>
#include <memory>

namespace ZorvikTest {

class RuleDialogFixture
{
public:
    static inline const QColor kPictureGrey{128, 128, 128};
    static inline const QColor kBlue{0, 0, 255};
    static inline const QColor kYellow{255, 255, 0};

    void setUp()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        CMainIni::resetForTest();
        CMainIni::setProgramDirOverride(m_dir->path());
        PlatformMetrics::setPrimaryScreenSizeOverride(QSize(1440, 900));
        CStyleManager::resetForTest();
    }
    void tearDown()
    {
        CStyleManager::resetForTest();
        CMainIni::setProgramDirOverride({});
        CMainIni::resetForTest();
        PlatformMetrics::setPrimaryScreenSizeOverride({});
        m_dir.reset();
    }

    // A new picture file, as each capture makes one.
    QString picture(const QColor &colour = kPictureGrey)
    {
        QImage image(320, 180, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_dir->filePath(QStringLiteral("capture%1.bmp").arg(++m_pictures));
        return image.save(path, "BMP") ? path : QString();
    }
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Shapes a device may send that an 800 x 450 label cannot show to the
    // pixel, for the tests of untouched OK: columns "isLine" and "points"
    // (the corners of an area, or a line's two ends).
    static void addShapesOffThePixels()
    {
        QTest::addColumn<bool>("isLine");
        QTest::addColumn<QVector<QPoint>>("points");
        QTest::newRow("area, off-pixel corners")
            << false << QVector<QPoint>{{100, 100}, {4001, 4001}, {7168, 4096}, {1024, 4096}};
        QTest::newRow("area, off the picture")
            << false << QVector<QPoint>{{-100, -100}, {9000, 0}, {32767, 32767}, {0, 9000}};
        QTest::newRow("line, off-pixel ends") << true << QVector<QPoint>{{100, 4001}, {4001, 100}};
        QTest::newRow("line, off the picture") << true << QVector<QPoint>{{-100, 9000}, {32767, -100}};
    }

    // Runs the dialog modally; `user` acts inside the run.  A dialog the
    // user left open is rejected, so a failed check never hangs the test.
    static int runModal(QDialog *dialog, const std::function<void()> &user)
    {
        QTimer::singleShot(0, dialog, [dialog, user] {
            user();
            if (dialog->isVisible())
                dialog->reject();
        });
        return dialog->exec();
    }

    // Presses OK (the first common action button) in a modal run, after
    // `user`; true when the dialog was accepted and said `done` once.
    template <typename Dialog, typename Signal>
    static bool confirm(Dialog *dialog, Signal done, const std::function<void()> &user)
    {
        QSignalSpy said(dialog, done);
        const int result = runModal(dialog, [&] {
            if (user)
                user();
            QTest::mouseClick(dialog->template findChildren<QPushButton *>("CommonToolButton").at(0), Qt::LeftButton);
        });
        return result == QDialog::Accepted && said.count() == 1;
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    int m_pictures = 0;
};

// The colour of a widget's pixel as painted.
inline QColor pixelOf(QWidget *widget, QPoint at)
{
    return widget->grab().toImage().pixelColor(at);
}

} // namespace ZorvikTest
