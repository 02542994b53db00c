// DecoderXml.xml, the user's decoder schemes.  Outcomes: "read", "refused"
// (an error result, nothing saved over the file), "keptaside" (unreadable
// XML moved aside byte for byte).
#include "fuzztarget.h"

#include "decoder/cxmldecoderpreprogrammanager.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString dir = Fuzz::freshDir();
    const QString path = dir + QLatin1String("/DecoderXml.xml");
    Fuzz::writeFile(path, data, size);
    const QByteArray original = Fuzz::readFile(path);

    CXmlDecoderPreProgramManager store;
    const int result = store.loadFile(QFile::encodeName(path).constData());
    const QStringList aside = Fuzz::filesStartingWith(dir, QStringLiteral("DecoderXml.xml.damaged-"));
    if (!aside.isEmpty())
        FUZZ_CHECK(Fuzz::readFile(dir + QLatin1Char('/') + aside.first()) == original);
    if (result == CXmlDecoderPreProgramManager::Ok) {
        // What was read writes back and reads again to the same schemes.
        FUZZ_CHECK(store.saveFile() == CXmlDecoderPreProgramManager::Ok);
        CXmlDecoderPreProgramManager again;
        FUZZ_CHECK(again.loadFile(QFile::encodeName(path).constData()) == CXmlDecoderPreProgramManager::Ok);
        FUZZ_CHECK(again.GetPreProgramMap().size() == store.GetPreProgramMap().size());
        Fuzz::setOutcome("read");
    } else {
        Fuzz::setOutcome(aside.isEmpty() ? "refused" : "keptaside");
    }
    return 0;
}
