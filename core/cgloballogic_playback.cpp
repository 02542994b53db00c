// Record search, playback and downloads.
#include "cgloballogic.h"

#include "core/localtext.h"

#include <cstring>

void CGlobalLogic::setDownloadPos(long id, int a, int b, const char *name1, const char *name2, long value)
{
    // The names live in the library's buffers only for this call; the
    // listener reads them later on the GUI thread, so they travel in copies
    // that stay until it has.
    constexpr int kNameBytes = 256;
    const auto bounded = [](const char *name) {
        QByteArray b(kNameBytes, '\0');
        if (name)
            std::strncpy(b.data(), name, kNameBytes - 1);
        return QByteArray(b.constData());
    };
    char *first = const_cast<char *>(holdUntilDelivered(bounded(name1)));
    char *second = const_cast<char *>(holdUntilDelivered(bounded(name2)));
    emit updateDownloadFilesPos(id, a, b, first, second, value);
}

void CGlobalLogic::setDownloadByTimePos(long id, int a, int b, const char *name1, const char *name2, long value)
{
    emit downloadByTimePosChanged(id, a, b, LocalText::fromLocal8(name1), LocalText::fromLocal8(name2), value);
}
