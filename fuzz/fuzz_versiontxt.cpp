// version.txt beside the program: the program's and the record-plan program's
// versions.  Outcomes: "read" (a version text with five numbers), "defaults"
// (the numbers stay 0).
#include "fuzztarget.h"

#include "core/cappversioninfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::freshDir() + QLatin1String("/version.txt");
    Fuzz::writeFile(path, data, size);
    const AppVersion::VersionFile file = AppVersion::readVersionFile(path);
    FUZZ_CHECK(file.exists);
    const VersionInfo &v = file.current;
    const QByteArray request = AppVersion::updateRequestVersion(v);
    FUZZ_CHECK(!request.isEmpty());
    const bool numbers = v.nOEMValue || v.nProductType || v.nPrimaryVer || v.nSecondaryVer || v.nSVNVerNo;
    Fuzz::setOutcome(numbers ? "read" : "defaults");
    return 0;
}
