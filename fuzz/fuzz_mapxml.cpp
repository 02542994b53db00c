// map.xml, the user's e-map document.  The tree is walked as the map pages
// walk it.  Outcomes: "read" (saved and read back), "unsaved" (read, but
// what it would save does not read back, so the file is kept), "nomaps"
// (read, but no maps list), "refused" (not read, with a warning; the file is left as it
// was and the document refuses to save).
#include "fuzztarget.h"

#include "e-map/cmapdocument.h"

#include <tinyxml.h>

namespace {
void walk(const TiXmlElement *e, int depth)
{
    if (!e || depth > 64)
        return;
    for (const TiXmlElement *c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
        (void)CMapDocument::readPos(c);
        (void)CMapDocument::attribute(c, "id");
        (void)CMapDocument::attribute(c, "name");
        (void)CMapDocument::mapIdsBelow(c);
        walk(c, depth + 1);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString dir = Fuzz::freshDir();
    const QString path = dir + QLatin1String("/map.xml");
    Fuzz::writeFile(path, data, size);
    const QByteArray original = Fuzz::readFile(path);

    CMapDocument document;
    if (!document.load(path)) {
        FUZZ_CHECK(Fuzz::warned("not read"));
        FUZZ_CHECK(!document.save());
        FUZZ_CHECK(Fuzz::readFile(path) == original);
        Fuzz::setOutcome("refused");
        return 0;
    }
    walk(document.mapsElement(), 0);
    (void)document.nextMapElement();
    (void)document.findMap(QStringLiteral("1"));
    if (!document.mapsElement()) {
        // Nothing the pages can show or change, so nothing is ever saved.
        Fuzz::setOutcome("nomaps");
        return 0;
    }
    // What the pages save reads back; a tree that would not read back is
    // not saved, and the file stays as it was.
    if (!document.save()) {
        FUZZ_CHECK(Fuzz::warned("not saved"));
        FUZZ_CHECK(Fuzz::readFile(path) == original);
        Fuzz::setOutcome("unsaved");
        return 0;
    }
    CMapDocument again;
    FUZZ_CHECK(again.load(path));
    FUZZ_CHECK(again.mapsElement() != nullptr);
    Fuzz::setOutcome("read");
    return 0;
}
