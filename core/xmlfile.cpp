#include "xmlfile.h"

#include <cstdio>

namespace XmlFile {

namespace {
// More than the longest character the parser may step over.
constexpr int kSpareBytes = 8;

// "\r\n" and a lone "\r" become "\n", as the parser's own file reading does.
QByteArray unixLineEnds(const QByteArray &in)
{
    if (!in.contains('\r'))
        return in;
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '\r') {
            out.append(in[i]);
            continue;
        }
        out.append('\n');
        if (i + 1 < in.size() && in[i + 1] == '\n')
            ++i;
    }
    return out;
}
} // namespace

bool load(TiXmlDocument &doc, const QByteArray &localPath, TiXmlEncoding encoding)
{
    // The path's bytes as they are, as the parser's own file reading takes them.
    std::FILE *file = std::fopen(localPath.constData(), "rb");
    if (!file)
        return doc.LoadFile(localPath.constData(), encoding); // sets the error
    QByteArray bytes;
    char chunk[65536];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, qsizetype(n));
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return doc.LoadFile(localPath.constData(), encoding);
    doc.SetValue(localPath.constData());
    return parse(doc, unixLineEnds(bytes), encoding);
}

bool parse(TiXmlDocument &doc, QByteArray text, TiXmlEncoding encoding)
{
    text.append(QByteArray(kSpareBytes, '\0'));
    doc.Clear();
    doc.Parse(text.constData(), nullptr, encoding);
    return !doc.Error();
}

} // namespace XmlFile
