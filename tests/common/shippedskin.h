// The shipped look in a test's program folder: a settings file choosing the
// skin's theme, the skin loaded from the folder's "skin" and its style sheet
// applied to the application, as start-up does.
#pragma once

#include "core/ini/cmainini.h"
#include "core/platform/platformmetrics.h"
#include "shell/cstylemanager.h"

#include <QApplication>
#include <QFile>
#include <QSize>
#include <QString>

namespace ZorvikTest {

// The style sheet applied; empty when it could not be made.
inline QString applyShippedSkin(const QString &programDir, const QString &theme)
{
    QFile config(programDir + QStringLiteral("/config.ini"));
    if (!config.open(QIODevice::WriteOnly))
        return {};
    config.write("[GUI]\ntheme=" + theme.toLatin1() + "\n[Local]\nlanguage=English\n");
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

} // namespace ZorvikTest
