// skin.xml, the colour table of the chosen skin.  Outcomes: "read" (colours
// taken from the file), "defaults" (the file gave no colours: every colour
// id falls back to the base colour).
#include "fuzztarget.h"

#include "core/ini/cmainini.h"
#include "shell/cstylemanager.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString dir = Fuzz::freshDir();
    CMainIni::resetForTest();
    CMainIni::setProgramDirOverride(dir);
    const QString skinDir = dir + QLatin1String("/skin/") + CMainIni::currentThemeName();
    QDir().mkpath(skinDir);
    Fuzz::writeFile(skinDir + QLatin1String("/skin.xml"), data, size);

    CStyleManager::resetForTest();
    CStyleManager::loadStyles();
    bool any = false;
    for (const auto &key : CStyleManager::kColorKeys) {
        const QColor c = CStyleManager::color(key.id);
        FUZZ_CHECK(c.isValid());
        any = any || c != CStyleManager::color(-1);
    }
    QString sheet = QStringLiteral("QWidget { color: @skinpath; }");
    CStyleManager::transStyles(sheet);
    Fuzz::setOutcome(any ? "read" : "defaults");
    CStyleManager::resetForTest();
    CMainIni::resetForTest();
    CMainIni::setProgramDirOverride(QString());
    return 0;
}
