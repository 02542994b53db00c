/*
 * Keeps the schemes in a map sorted by id and carries them between memory, the scheme file and
 * text buffers. Loading from a file or from memory ends in parseXmlInside, and both ways of
 * writing start with packetXmlInside, so those two have to agree on the format. When a file does
 * not parse, salvage cuts whole elements out of its text and sends each through the same parser.
 * m_nMaxId is the id the next new scheme gets and has to stay above the stored ids until the int
 * range ends; m_keepFile blocks saving.
 */
#include "cxmldecoderpreprogrammanager.h"

#include "core/localtext.h"
#include "core/privatefile.h"
#include "core/xmlfile.h"
#include "shell/fancymessagebox.h"
#include "shell/startupnotices.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <tinyxml.h>

namespace {

constexpr const char *kRoot = "PPRPROGRAM";
constexpr const char *kProgram = "PROGRAM";
constexpr const char *kWindow = "WND";
constexpr const char *kGlobal = "GLOBAL";

// A decimal number from the start of the text (blanks and a sign allowed,
// reading stops at the first other character); anything else reads as 0.
int numberOf(const char *text)
{
    // Out-of-range numbers end at the int limits: "12abc" gives 12 and "99999999999" gives
    // INT_MAX.
    const long value = std::strtol(text, nullptr, 10);
    return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// False when the attribute is missing.
bool readNumber(const TiXmlElement *e, const char *name, int *out)
{
    // A missing attribute leaves *out as the caller set it; one that is present but not a number
    // stores 0 and still returns true.
    const char *text = e->Attribute(name);
    if (!text)
        return false;
    *out = numberOf(text);
    return true;
}

// Counterpart of setText: the bytes are converted here and not by the XML parser, so both have to
// keep using the same local 8-bit encoding.
bool readText(const TiXmlElement *e, const char *name, QString *out)
{
    const char *text = e->Attribute(name);
    if (!text)
        return false;
    *out = LocalText::fromLocal8(QByteArray(text));
    return true;
}

void setText(TiXmlElement *e, const char *name, const QString &text)
{
    e->SetAttribute(name, LocalText::toLocal8(text).constData());
}

// True only when width and height are both exactly 0, as for a new window: -1 - 0 + 1 = 0 each
// way. A rectangle with just one side of 0 does not count as empty.
bool emptyRect(const QRect &r)
{
    // Worked out in 64 bits: the file may hold any int in the corners.
    return qint64(r.right()) - r.left() + 1 == 0 && qint64(r.bottom()) - r.top() + 1 == 0;
}

// Every whole element `name` of a text that does not parse as a document,
// in order, each as its own text: what a cut or damaged file still holds.
// Reading stops at the first element that does not end.
QList<QByteArray> wholeElements(const QByteArray &text, const QByteArray &name)
{
    // With two schemes of which the second is cut off before its closing tag, the list holds just
    // the first.
    QList<QByteArray> out;
    const QByteArray open = '<' + name;
    const QByteArray close = "</" + name + '>';
    qsizetype at = text.indexOf(open);
    while (at >= 0) {
        const qsizetype after = at + open.size();
        if (after >= text.size())
            break;
        // The byte after the name has to end it, or "<PROGRAMS" would pass for "<PROGRAM". The
        // root tag "<PPRPROGRAM" is no match either, since the search text begins with '<'.
        const char next = text.at(after);
        if (next != ' ' && next != '\t' && next != '\n' && next != '\r' && next != '>' && next != '/') {
            at = text.indexOf(open, after);
            continue; // a longer name
        }
        // Attribute values never hold '>': the writer escapes it.
        const qsizetype tagEnd = text.indexOf('>', after);
        if (tagEnd < 0)
            break;
        qsizetype end = tagEnd + 1;
        // A self-closing element ends at its own '>'. Looking for a closing tag there would run on
        // into the next element and swallow it.
        if (text.at(tagEnd - 1) != '/') {
            const qsizetype closeAt = text.indexOf(close, tagEnd);
            if (closeAt < 0)
                break;
            end = closeAt + close.size();
        }
        out.append(text.mid(at, end - at));
        at = text.indexOf(open, end);
    }
    return out;
}

// Compact output has no indentation or line breaks. The result is a copy, because the printer's
// buffer goes away with this function.
QByteArray printed(TiXmlDocument &doc, bool compact)
{
    TiXmlPrinter printer;
    if (compact)
        printer.SetStreamPrinting();
    doc.Accept(&printer);
    return QByteArray(printer.CStr(), qsizetype(printer.Size()));
}

} // namespace

CXmlDecoderPreProgramManager::~CXmlDecoderPreProgramManager()
{
    clear();
}

// Deletes the schemes and, through their destructors, their windows, so pointers handed out
// earlier are dead afterwards. m_nMaxId is not reset here.
void CXmlDecoderPreProgramManager::clear()
{
    qDeleteAll(m_PreProgramMap);
    m_PreProgramMap.clear();
}

// --- the file --------------------------------------------------------------------

int CXmlDecoderPreProgramManager::loadFile(const char *path)
{
    // Refused before clear(), so a bad path leaves the present schemes and the remembered file as
    // they were.
    if (!path || !*path)
        return InvalidParam;
    clear();
    _szFile = QByteArray(path);
    m_keepFile = false;
    const QString name = QFile::decodeName(_szFile);
    // Noted before reading, to tell a file that is merely missing from a damaged one.
    const bool exists = QFileInfo::exists(name);
    TiXmlDocument doc;
    int result = Ok;
    if (!XmlFile::load(doc, QByteArray(path), TIXML_ENCODING_LEGACY)) {
        result = XmlFailed;
        // Needed only when the text is not valid XML. If it parses but a scheme lacks an
        // attribute, parseXmlInside has already stored the schemes before that one.
        if (exists)
            salvage(name);
    } else {
        result = parseXmlInside(doc);
    }
    // A missing file takes neither branch: it returns XmlFailed, but there is nothing to keep
    // aside and nothing to tell the operator.
    if (result != Ok && exists) {
        // Schemes the file still holds would be lost by the next save: it is
        // kept aside, and what could be read of it is written in its place.
        const QString aside = PrivateFile::keepAside(name);
        qWarning() << "decoder scheme file not read whole:" << name << "result" << result << "kept as" << aside;
        const QString file = QDir::toNativeSeparators(name);
        const QString kept = QString::number(m_PreProgramMap.size());
        if (aside.isEmpty()) {
            m_keepFile = true;
            StartupNotices::post(
                QCoreApplication::translate("CXmlDecoderPreProgramManager",
                                            "The decoder scheme file %1 could not be read whole and could not be "
                                            "kept aside; it is left as it is and no scheme is saved over it. %2 "
                                            "scheme(s) could still be read.")
                    .arg(file, kept));
        } else {
            // Has to follow keepAside, as it writes to the original name. With no scheme read, no
            // file is written.
            if (!m_PreProgramMap.isEmpty())
                saveFile();
            StartupNotices::post(
                QCoreApplication::translate("CXmlDecoderPreProgramManager",
                                            "The decoder scheme file %1 could not be read whole; it was kept as %2. "
                                            "%3 scheme(s) could still be read and were kept.")
                    .arg(file, QDir::toNativeSeparators(aside), kept));
        }
    } else if (result == Ok) {
        PrivateFile::restrict(name);
    }
    return result;
}

void CXmlDecoderPreProgramManager::salvage(const QString &name)
{
    QFile file(name);
    // Nothing is salvaged from such a file, but loadFile still tries to keep it aside.
    if (!file.open(QIODevice::ReadOnly) || file.size() > XmlFile::kMaxBytes)
        return;
    const QByteArray text = file.readAll();
    // Each scheme is read on its own, so one damaged scheme costs only itself.
    for (const QByteArray &scheme : wholeElements(text, kProgram)) {
        // The element is wrapped in a root because parseXmlInside starts from one. The wrapped
        // text has no GLOBAL, so each pass puts m_nMaxId back to 1 and then lifts it above the
        // largest stored id: with id 7 stored it ends at 8.
        TiXmlDocument one;
        if (XmlFile::parse(one, QByteArray("<") + kRoot + '>' + scheme + "</" + kRoot + '>', TIXML_ENCODING_LEGACY))
            parseXmlInside(one);
    }
    // Read after the schemes, since their passes overwrite m_nMaxId. Taking the larger value lets
    // the saved index raise the counter but never lower it to an id in use.
    const QList<QByteArray> globals = wholeElements(text, kGlobal);
    TiXmlDocument global;
    int index = 0;
    if (!globals.isEmpty() && XmlFile::parse(global, globals.first(), TIXML_ENCODING_LEGACY)
        && global.RootElement() && readNumber(global.RootElement(), "index", &index))
        m_nMaxId = std::max(m_nMaxId, index);
}

int CXmlDecoderPreProgramManager::saveFile()
{
    // No path is known until loadFile has been called with one.
    if (_szFile.isEmpty())
        return InvalidParam;
    if (m_keepFile) {
        qWarning() << "decoder scheme file not written over, it could not be read:" << QFile::decodeName(_szFile);
        return XmlFailed;
    }
    // The whole document is built in memory first, so a failure there leaves the file untouched.
    TiXmlDocument doc;
    if (const int built = packetXmlInside(doc))
        return built;
    if (!PrivateFile::write(QFile::decodeName(_szFile), printed(doc, false))) {
        qWarning() << "decoder scheme file not written:" << QFile::decodeName(_szFile);
        return XmlFailed;
    }
    return Ok;
}

// Does not clear the store: schemes from the text join those present, and one with the same id
// replaces the stored one.
int CXmlDecoderPreProgramManager::formStream(const char *xml)
{
    if (!xml) {
        _errorMsg = "Invalid Param";
        return InvalidParam;
    }
    TiXmlDocument doc;
    if (!XmlFile::parse(doc, QByteArray(xml), TIXML_ENCODING_LEGACY)) {
        _errorMsg = "Document Parse Data Failed, Maybe Invalid XML Format";
        return XmlFailed;
    }
    return parseXmlInside(doc);
}

int CXmlDecoderPreProgramManager::toStream(char *buffer, int size, int compact)
{
    if (!buffer) {
        _errorMsg = "Invalid Param";
        return InvalidParam;
    }
    TiXmlDocument doc;
    if (const int built = packetXmlInside(doc)) {
        _errorMsg = "Packet XML Failed";
        return built;
    }
    const QByteArray text = printed(doc, compact != 0);
    // The size has to cover the closing zero byte too: a text of 99 bytes needs a size of 100. On
    // failure the buffer is not touched.
    if (size <= 0 || text.size() >= size) {
        _errorMsg = "Document to String Failed";
        return XmlFailed;
    }
    std::memcpy(buffer, text.constData(), size_t(text.size()));
    buffer[text.size()] = '\0';
    return Ok;
}

// --- reading and building --------------------------------------------------------

void CXmlDecoderPreProgramManager::insertScheme(PREPROGRAM *scheme)
{
    // A later scheme with the same id takes the place of the earlier one,
    // which nothing else holds any more.
    const auto it = m_PreProgramMap.constFind(scheme->nID);
    // The second test keeps a scheme that is inserted again under its own id from being deleted
    // while the map still uses it.
    if (it != m_PreProgramMap.constEnd() && it.value() != scheme)
        delete it.value();
    m_PreProgramMap.insert(scheme->nID, scheme);
}

// Stores schemes one at a time in document order. When an attribute is missing, reading stops with
// its code and the schemes already stored stay.
int CXmlDecoderPreProgramManager::parseXmlInside(TiXmlDocument &doc)
{
    const TiXmlElement *root = doc.FirstChildElement(kRoot);
    if (!root)
        return NoRoot;
    int result = Ok;
    for (const TiXmlElement *p = root->FirstChildElement(kProgram); p; p = p->NextSiblingElement(kProgram)) {
        // Held by a smart pointer until it is complete, so leaving the loop early frees a
        // half-read scheme with its windows and it never enters the map.
        auto scheme = std::make_unique<PREPROGRAM>();
        int used = 0;
        QString name;
        if (!readNumber(p, "id", &scheme->nID)) {
            result = NumberMissing;
            break;
        }
        if (!readText(p, "name", &name)) {
            result = TextMissing;
            break;
        }
        if (!readNumber(p, "used", &used)) {
            result = NumberMissing;
            break;
        }
        if (name.isEmpty())
            break; // an unnamed scheme ends the reading: what came before stays
        scheme->bUse = used != 0;
        scheme->chName = name;
        for (const TiXmlElement *w = p->FirstChildElement(kWindow); w && result == Ok;
             w = w->NextSiblingElement(kWindow)) {
            auto window = std::make_unique<DECODER_WND>();
            int device = 0;
            int left = 0, top = 0, right = 0, bottom = 0;
            // devID is checked here along with the name, so its absence gives TextMissing although
            // it holds a number.
            if (!w->Attribute("devID") || !readText(w, "name", &window->strName)) {
                result = TextMissing;
                break;
            }
            readNumber(w, "devID", &device);
            window->lDeviceID = device;
            if (!readNumber(w, "left", &left) || !readNumber(w, "top", &top) || !readNumber(w, "right", &right)
                || !readNumber(w, "bottom", &bottom)) {
                result = NumberMissing;
                break;
            }
            // The four edges are set one by one because right and bottom are stored as inclusive
            // coordinates, not as width and height.
            window->rtWnd.setLeft(left);
            window->rtWnd.setTop(top);
            window->rtWnd.setRight(right);
            window->rtWnd.setBottom(bottom);
            // From here the scheme owns the window and deletes it in its destructor.
            scheme->wnd.append(window.release());
        }
        if (result != Ok)
            break;
        insertScheme(scheme.release());
        // Reached only after a scheme was stored, so a document without schemes leaves the counter
        // alone. Without GLOBAL it restarts at 1, and the step after the loop lifts it: with 5 as
        // the largest id it becomes 6.
        const TiXmlElement *global = root->FirstChildElement(kGlobal);
        if (!global) {
            m_nMaxId = 1;
        } else if (!readNumber(global, "index", &m_nMaxId)) {
            result = NumberMissing;
            break;
        }
    }
    // An index at or below a stored id (or none at all) would hand a used id
    // to the next new scheme.
    if (!m_PreProgramMap.isEmpty())
        m_nMaxId = std::max(m_nMaxId, m_PreProgramMap.lastKey() < INT_MAX ? m_PreProgramMap.lastKey() + 1 : INT_MAX);
    return result;
}

// Nodes linked with LinkEndChild belong to the document, which frees them, so nothing is deleted
// here.
int CXmlDecoderPreProgramManager::packetXmlInside(TiXmlDocument &doc)
{
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto *root = new TiXmlElement(kRoot);
    for (const PREPROGRAM *scheme : std::as_const(m_PreProgramMap)) {
        auto *p = new TiXmlElement(kProgram);
        p->SetAttribute("id", scheme->nID);
        setText(p, "name", scheme->chName);
        p->SetAttribute("used", scheme->bUse ? 1 : 0);
        for (const DECODER_WND *w : scheme->wnd) {
            // Windows without a place or with a negative device id stay in memory but are not
            // written, so they are gone after the next load. Their scheme is written even if no
            // window is left.
            if (emptyRect(w->rtWnd) || w->lDeviceID < 0)
                continue;
            auto *e = new TiXmlElement(kWindow);
            // Passed as text because lDeviceID is a long and the numeric setter takes an int.
            e->SetAttribute("devID", QByteArray::number(qlonglong(w->lDeviceID)).constData());
            setText(e, "name", w->strName);
            e->SetAttribute("left", w->rtWnd.left());
            e->SetAttribute("top", w->rtWnd.top());
            e->SetAttribute("right", w->rtWnd.right());
            e->SetAttribute("bottom", w->rtWnd.bottom());
            p->LinkEndChild(e);
        }
        root->LinkEndChild(p);
    }
    auto *global = new TiXmlElement(kGlobal);
    global->SetAttribute("index", m_nMaxId);
    root->LinkEndChild(global);
    doc.LinkEndChild(root);
    return Ok;
}

// --- lookups and changes ---------------------------------------------------------

PREPROGRAM *CXmlDecoderPreProgramManager::GetPreProgram(const QString &name)
{
    QMutexLocker lock(&m_Mutex);
    // Goes through the schemes in id order and compares exactly, case included; the lowest id
    // wins. The store keeps ownership of the result.
    for (PREPROGRAM *scheme : std::as_const(m_PreProgramMap))
        if (scheme->chName == name)
            return scheme;
    return nullptr;
}

PREPROGRAM *CXmlDecoderPreProgramManager::GetPreProgram(int id)
{
    QMutexLocker lock(&m_Mutex);
    return m_PreProgramMap.value(id, nullptr);
}

bool CXmlDecoderPreProgramManager::IsNameExist(const QString &name)
{
    // Takes m_Mutex through GetPreProgram, so it must not be called with the mutex held.
    return GetPreProgram(name) != nullptr;
}

PREPROGRAM *CXmlDecoderPreProgramManager::AddPreProgram(const QString &name)
{
    QString candidate = name;
    // Runs before the lock below, since IsNameExist locks the same non-recursive mutex. With
    // "Wall" and "Wall 1" taken, the result is "Wall 2".
    for (int n = 1; IsNameExist(candidate); ++n)
        candidate = QStringLiteral("%1 %2").arg(name).arg(n);
    QMutexLocker lock(&m_Mutex);
    // Ids only grow; at the last one the store is full, and a scheme never
    // takes an id another holds.
    if (m_PreProgramMap.contains(m_nMaxId)) {
        // Released first, so the store is not locked while the notice is shown.
        lock.unlock();
        FancyMessageBox::showMessage(
            QCoreApplication::translate("CXmlDecoderPreProgramManager", "No free scheme id is left!"));
        return nullptr;
    }
    auto *scheme = new PREPROGRAM;
    scheme->nID = m_nMaxId;
    // At INT_MAX the counter stays put: that id is given out once, and the next call finds it in
    // the map and stops above.
    if (m_nMaxId < INT_MAX)
        ++m_nMaxId;
    scheme->chName = candidate;
    insertScheme(scheme);
    return scheme;
}

bool CXmlDecoderPreProgramManager::DelPreProgram(int id)
{
    QMutexLocker lock(&m_Mutex);
    PREPROGRAM *scheme = m_PreProgramMap.take(id);
    if (!scheme)
        return false;
    delete scheme;
    // Runs with m_Mutex held, so saveFile and what it calls must not lock it. The return value
    // reports the removal, not the outcome of the save.
    saveFile();
    return true;
}
