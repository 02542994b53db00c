// XML documents read from files or memory.  The XML parser can step a few
// bytes past the end of a text that stops inside a multi-byte character, so
// the text it is given always ends in spare zero bytes.
#pragma once

#include <QByteArray>
#include <tinyxml.h>

namespace XmlFile {

// Reads the file (a local 8-bit path) whole and parses it as
// TiXmlDocument::LoadFile does, line ends made "\n".  False, with the
// document's error set, when the file cannot be read or does not parse.
bool load(TiXmlDocument &doc, const QByteArray &localPath, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// Parses `text` (up to its first zero byte); false on a parse error.
bool parse(TiXmlDocument &doc, QByteArray text, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

} // namespace XmlFile
