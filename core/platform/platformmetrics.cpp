/*
 * Supplies caption height and screen size, each from a test override when set and from a default
 * or the live screen otherwise. The overrides are plain globals without a lock.
 */
#include "platformmetrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace PlatformMetrics {

namespace {
int g_captionOverride = 0;
QSize g_screenOverride;
} // namespace

int captionHeight()
{
    return g_captionOverride > 0 ? g_captionOverride : kReferenceCaptionHeight;
}

void setCaptionHeightOverride(int height)
{
    g_captionOverride = height > 0 ? height : 0;
}

QSize primaryScreenSize()
{
    // A size counts as empty when either side is 0 or less.
    if (!g_screenOverride.isEmpty())
        return g_screenOverride;
    // The cast also rules out a console application, which has no screens.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QSize s = screen->geometry().size();
            if (!s.isEmpty())
                return s;
        }
    }
    return QSize(1440, 900);
}

void setPrimaryScreenSizeOverride(const QSize &size)
{
    g_screenOverride = size;
}

} // namespace PlatformMetrics
