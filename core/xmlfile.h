// XML documents read from files or memory.  The XML parser can step a few
// bytes past the end of a text that stops inside a multi-byte character, so
// the text it is given always ends in spare zero bytes.
//
// The parser descends one call per nesting level and the tree is freed and
// printed the same way, so a text nested deeper than kMaxDepth, or larger
// than kMaxBytes, is refused before it is parsed: every caller then takes
// its "not read" path.
#pragma once

#include <QByteArray>
#include <tinyxml.h>

namespace XmlFile {

// Far deeper than any document the program writes, far shallower than
// what the parser's recursion can take on a thread's stack.
constexpr int kMaxDepth = 256;
// Far larger than any document the program writes.
constexpr qsizetype kMaxBytes = 32 * 1024 * 1024;

// Reads the file (a local 8-bit path) whole and parses it as
// TiXmlDocument::LoadFile does, line ends made "\n".  False, with the
// document's error set, when the file cannot be read, is too large or too
// deep, or does not parse.
bool load(TiXmlDocument &doc, const QByteArray &localPath, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// Parses `text` (up to its first zero byte); false on a parse error or a
// text too large or too deep.
bool parse(TiXmlDocument &doc, QByteArray text, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// The deepest element nesting of `text`, counted as the parser meets
// elements (comments, CDATA, declarations and quoted attribute values do
// not nest).  Stops counting once `limit` is passed and returns limit + 1.
int nestingDepth(const QByteArray &text, int limit = kMaxDepth);

} // namespace XmlFile
