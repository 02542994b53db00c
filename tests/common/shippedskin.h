// The shipped look in a test's program folder: a settings file choosing the
// skin's theme, the skin loaded from the folder's "skin" and its style sheet
// applied to the application, as start-up does.
#pragma once

#include "core/ini/cmainini.h"
#include "core/platform/platformmetrics.h"
#include "shell/cstylemanager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QFile>
#include <QSize>
#include <QString>

namespace ZorvikTest {

// The style sheet applied; empty when it could not be made.  A zoom step
// of 0 or more is the operator's own GUI zoom (scale 1 + step / 4); without
// one the scale follows the screen.
inline QString applyShippedSkin(const QString &programDir, const QString &theme, int zoomStep = -1)
{
    QFile config(programDir + QStringLiteral("/config.ini"));
    if (!config.open(QIODevice::WriteOnly))
        return {};
    QByteArray gui = "[GUI]\ntheme=" + theme.toLatin1() + "\n";
    if (zoomStep >= 0)
        gui += "CustomZoom=true\nZoomMultiple=" + QByteArray::number(zoomStep) + "\n";
    config.write(gui + "[Local]\nlanguage=English\n");
    config.close();
    CMainIni::resetForTest();
    CMainIni::setProgramDirOverride(programDir);
    PlatformMetrics::setPrimaryScreenSizeOverride(QSize(1440, 900));
    CStyleManager::resetForTest();
    CStyleManager::loadStyles();
    const QString sheet = CStyleManager::applicationStyleSheet();
    qApp->setStyleSheet(sheet);
    return sheet;
}

// Makes the skins of the build visible in a test's program folder.
inline bool linkBuiltSkin(const QString &programDir)
{
    return QFile::link(QCoreApplication::applicationDirPath() + QStringLiteral("/skin"),
                       programDir + QStringLiteral("/skin"));
}

// Back to the bare look after a test of the shipped one.
inline void dropShippedSkin()
{
    qApp->setStyleSheet(QString());
    CStyleManager::resetForTest();
    CMainIni::resetForTest();
    PlatformMetrics::setPrimaryScreenSizeOverride({});
}

// Every shipped theme, as the rows of a data-driven test (column "theme").
inline void addThemeRows()
{
    QTest::addColumn<QString>("theme");
    for (const char *theme : {"default", "blue", "light"})
        QTest::newRow(theme) << QString::fromLatin1(theme);
}

} // namespace ZorvikTest
