// The user's decoder schemes and their file "DecoderXml.xml".
//
// A scheme (pre-program) is a named layout of decoder windows on the video
// wall.  The store owns every scheme and every window; the wall's items point
// at the windows and change their rectangles in place, and the file is
// written only when the page asks (saveFile) or a scheme is deleted.
//
// Texts in the file are local 8-bit although the declaration says UTF-8, so
// the file is parsed as legacy text.  Results: 0 on success, -101 nothing to
// work on, -102 the XML could not be read or written, -201 no root element,
// -401 a number attribute missing, -402 a text attribute missing.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QRect>
#include <QString>

class TiXmlDocument;

// One decoder window of a scheme.  Right and bottom are inclusive, in wall
// coordinates (0..2000 x 0..1000); a new window is empty (0, 0, -1, -1).
struct DECODER_WND
{
    int nWndNo = 0;
    long lDeviceID = 0;
    QRect rtWnd;
    QString strName;
};

// One scheme; it owns its windows.
struct PREPROGRAM
{
    PREPROGRAM() = default;
    PREPROGRAM(const PREPROGRAM &) = delete;
    PREPROGRAM &operator=(const PREPROGRAM &) = delete;
    ~PREPROGRAM() { qDeleteAll(wnd); }

    int nID = 0;
    bool bUse = false;
    QString chName;
    QList<DECODER_WND *> wnd;
};

class CXmlDecoderPreProgramManager
{
public:
    enum Result {
        Ok = 0,
        InvalidParam = -101,
        XmlFailed = -102,
        NoRoot = -201,
        NumberMissing = -401,
        TextMissing = -402,
    };

    CXmlDecoderPreProgramManager() = default;
    CXmlDecoderPreProgramManager(const CXmlDecoderPreProgramManager &) = delete;
    CXmlDecoderPreProgramManager &operator=(const CXmlDecoderPreProgramManager &) = delete;
    virtual ~CXmlDecoderPreProgramManager();

    // Forgets every scheme, remembers `path` (local 8-bit, any length) and
    // reads the file.  A missing file gives -102 with the store empty, so the
    // next save creates it.  A file that exists but cannot be read whole is
    // moved aside ("<name>.damaged-<time>"), every whole scheme it still
    // holds is kept and written in its place, and the operator is told.  A
    // file that cannot be moved aside is never written over.
    int loadFile(const char *path);
    // Replaces the remembered file atomically (0600); -102 leaves it whole.
    int saveFile();
    // The same from and to memory; failures leave their text in errorMsg().
    int formStream(const char *xml);
    int toStream(char *buffer, int size, int compact);

    int parseXmlInside(TiXmlDocument &doc);
    int packetXmlInside(TiXmlDocument &doc);

    void clear();
    const QMap<int, PREPROGRAM *> &GetPreProgramMap() const { return m_PreProgramMap; }
    PREPROGRAM *GetPreProgram(const QString &name);
    PREPROGRAM *GetPreProgram(int id);
    bool IsNameExist(const QString &name);
    // A new, empty scheme named `name`, or "name 1", "name 2", ... when taken.
    // Null, with a notice, when the next id is one a scheme holds (the
    // largest id is in use).
    PREPROGRAM *AddPreProgram(const QString &name);
    // Destroys the scheme and writes the file; false when there is none.
    bool DelPreProgram(int id);

    QByteArray filePath() const { return _szFile; }
    int nextId() const { return m_nMaxId; }
    QByteArray errorMsg() const { return _errorMsg; }

private:
    void insertScheme(PREPROGRAM *scheme);
    // Reads every whole scheme of a file that does not parse.
    void salvage(const QString &name);

    QMutex m_Mutex;
    QByteArray _szFile;
    QMap<int, PREPROGRAM *> m_PreProgramMap;
    int m_nMaxId = 1;
    QByteArray _errorMsg;
    // The file could not be read whole nor moved aside: it is not written.
    bool m_keepFile = false;
};
