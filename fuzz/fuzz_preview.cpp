// preview.xml: the live view carried from one run to the next.  The input is
// the file; it is restored into the global data, then the view is saved over
// it.  Outcomes: "read" (windows queued), "empty" (read, nothing to reopen),
// "refused" (not restored, with a warning), "keptaside" (refused, and the save
// moved the unreadable file aside byte for byte instead of writing over it).
#include "fuzztarget.h"

#include "core/globaldata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString dir = Fuzz::freshDir();
    const QString path = dir + QLatin1String("/preview.xml");
    Fuzz::writeFile(path, data, size);
    const QByteArray original = Fuzz::readFile(path);

    CGlobalData *global = CGlobalData::Instance();
    parse_resume_preview(dir, nullptr);
    const QList<REAL_PLAY_INFO> queued = global->NeedResumePreviewList();
    for (const REAL_PLAY_INFO &w : queued)
        FUZZ_CHECK(w.nWndNo >= 0 && w.nWndNo < CGlobalData::kLivePages * CGlobalData::kWindowsPerPage);
    const bool refused = Fuzz::warned("not restored");
    if (refused)
        FUZZ_CHECK(queued.isEmpty());

    FUZZ_CHECK(save_resume_preview(dir));
    const QStringList aside = Fuzz::filesStartingWith(dir, QStringLiteral("preview.xml.damaged-"));
    if (!aside.isEmpty())
        FUZZ_CHECK(Fuzz::readFile(dir + QLatin1Char('/') + aside.first()) == original);
    if (!aside.isEmpty())
        Fuzz::setOutcome("keptaside");
    else if (refused)
        Fuzz::setOutcome("refused");
    else
        Fuzz::setOutcome(queued.isEmpty() ? "empty" : "read");
    CGlobalData::UnInstance();
    return 0;
}
