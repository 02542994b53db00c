#include "xmlfile.h"

#include <cstdio>
#include <cstring>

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

bool startsWith(const char *p, const char *end, const char *prefix)
{
    const size_t n = std::strlen(prefix);
    return size_t(end - p) >= n && std::memcmp(p, prefix, n) == 0;
}

// Past the first `marker` at or after p, or end.
const char *skipPast(const char *p, const char *end, const char *marker)
{
    const size_t n = std::strlen(marker);
    for (; p + n <= end; ++p) {
        if (std::memcmp(p, marker, n) == 0)
            return p + n;
    }
    return end;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Past the '>' that ends a tag starting at p; a value in quotes after '='
// may hold '>'.  `selfClosing` tells whether the tag ended in "/>".
const char *skipTag(const char *p, const char *end, bool *selfClosing)
{
    bool afterEquals = false;
    char previous = 0;
    for (; p < end; ++p) {
        const char c = *p;
        if (c == '>') {
            if (selfClosing)
                *selfClosing = previous == '/';
            return p + 1;
        }
        if (afterEquals && (c == '"' || c == '\'')) {
            const char *close = static_cast<const char *>(std::memchr(p + 1, c, size_t(end - p - 1)));
            if (!close)
                return end;
            p = close;
            afterEquals = false;
            previous = c;
            continue;
        }
        if (c == '=')
            afterEquals = true;
        else if (!isSpace(c))
            afterEquals = false;
        previous = c;
    }
    return end;
}

// The parser takes '<' followed by one of these for the start of an element
// (any byte above 127 counts as a letter outside UTF-8).
bool startsElement(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

bool refuse(TiXmlDocument &doc, TiXmlEncoding encoding)
{
    doc.Clear();
    doc.ClearError();
    doc.SetError(TiXmlBase::TIXML_ERROR, nullptr, nullptr, encoding);
    return false;
}
} // namespace

int nestingDepth(const QByteArray &text, int limit)
{
    const char *p = text.constData();
    const char *end = p + qstrnlen(p, size_t(text.size()));
    int depth = 0;
    int deepest = 0;
    while (p < end) {
        p = static_cast<const char *>(std::memchr(p, '<', size_t(end - p)));
        if (!p)
            break;
        if (startsWith(p, end, "<!--")) {
            p = skipPast(p + 4, end, "-->");
        } else if (startsWith(p, end, "<![CDATA[")) {
            p = skipPast(p + 9, end, "]]>");
        } else if (startsWith(p, end, "</")) {
            depth = depth > 0 ? depth - 1 : 0;
            p = skipTag(p + 2, end, nullptr);
        } else if (p + 1 < end && startsElement(static_cast<unsigned char>(p[1]))) {
            bool selfClosing = false;
            p = skipTag(p + 1, end, &selfClosing);
            if (!selfClosing && ++depth > deepest) {
                deepest = depth;
                if (deepest > limit)
                    return limit + 1;
            }
        } else {
            // Declarations and the parser's "unknown" tags do not nest.
            p = skipTag(p + 1, end, nullptr);
        }
    }
    return deepest;
}

bool load(TiXmlDocument &doc, const QByteArray &localPath, TiXmlEncoding encoding)
{
    // The path's bytes as they are, as the parser's own file reading takes them.
    std::FILE *file = std::fopen(localPath.constData(), "rb");
    if (!file)
        return doc.LoadFile(localPath.constData(), encoding); // sets the error
    QByteArray bytes;
    char chunk[65536];
    size_t n = 0;
    bool tooLarge = false;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (bytes.size() + qsizetype(n) > kMaxBytes) {
            tooLarge = true;
            break;
        }
        bytes.append(chunk, qsizetype(n));
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return doc.LoadFile(localPath.constData(), encoding);
    if (tooLarge)
        return refuse(doc, encoding);
    doc.SetValue(localPath.constData());
    return parse(doc, unixLineEnds(bytes), encoding);
}

bool parse(TiXmlDocument &doc, QByteArray text, TiXmlEncoding encoding)
{
    if (text.size() > kMaxBytes || nestingDepth(text) > kMaxDepth)
        return refuse(doc, encoding);
    text.append(QByteArray(kSpareBytes, '\0'));
    doc.Clear();
    doc.Parse(text.constData(), nullptr, encoding);
    return !doc.Error();
}

} // namespace XmlFile
