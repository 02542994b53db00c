/*
 * Keeps the program's settings in static members, filled from config.ini in the program folder by
 * one load and written back key by key or in bulk. Getters made by the ZV_CACHED macros go through
 * ensureLoaded, which runs initData until a load has finished; their setters write the file first
 * and the member second. A second family of getters opens the file again on each call, and several
 * of those use the config.ini of the current user, whose folder follows from _currentUser. Sizes
 * depend on a zoom scale, so the load reads the zoom keys, then works out the scale, then the
 * sizes. Start values are set during static initialization, so the order of definitions here
 * matters.
 */
#include "cmainini.h"

#include "cinifile.h"
#include "localtext.h"
#include "platform/platformmetrics.h"
#include "privatefile.h"
#include "userpath.h"
#include "shell/startupnotices.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// A process that found the program running already reads the settings to
// say so, and changes no file of the running program.
bool g_leaveFilesAlone = false;

// A size from the file (scaled) as an int: a number no screen could use
// stops at the ends of the range instead of overflowing; not a number is 0.
int clampedInt(double value)
{
    // This test has to come before the clamp: comparisons with NaN are false, so std::clamp would
    // hand NaN through, and converting NaN to int is undefined.
    if (std::isnan(value))
        return 0;
    // The limits are compared as double, which holds both ends of int exactly; as float the upper
    // end would round up to 2147483648 and the conversion would overflow. So 3e9 gives 2147483647,
    // while 43.75 is cut to 43.
    return int(std::clamp(value, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// Defaults of absent keys.
constexpr bool kDefShowTheme = true;
// A base size: initData adjusts it for the height of the window caption and multiplies it by the
// zoom scale, so the size in use may differ from 10.
constexpr int kDefFontSize = 10;
constexpr int kDefTabButtonSize = 100;
constexpr int kDefTabButtonIconSize = 40;
// The two corner radii are used as stored; unlike the button sizes and the title height they are
// not multiplied by the zoom scale.
constexpr int kDefMainArcR = 10;
constexpr int kDefBoxArcR = 10;
constexpr int kDefBoxTitleHeight = 35;
constexpr int kDefBoxTitleFontSize = 11;
constexpr int kDefMinimizeWidth = 1080;
constexpr int kDefMinimizeHeight = 720;
constexpr int kDefWizardSeconds = 10;
constexpr int kDefAutoCaptureSeconds = 60;
// The longest interval the settings page offers; a longer stored one would
// overflow the timer's milliseconds.
constexpr int kMaxAutoCaptureSeconds = 6000;
constexpr int kDefOneWndTourSeconds = 5;
// Serves twice: as the default of an absent key and as the replacement for a stored time outside 3
// to 10, so it must itself lie in that range.
constexpr int kDefSearchDeviceSeconds = 6;
constexpr int kDefFluencyLevel = 4;
// Used for an absent key in the program file and in the user's file, and also in place of a stored
// count of zero or less.
constexpr int kDefAlarmInfoNum = 30000;
constexpr int kDefModifyStartIp = 101;
constexpr int kDefModifyEndIp = 255;
constexpr int kDefDiskReserveSpaceGb = 5;
constexpr int kDefFilePacketMinutes = 60;
constexpr int kDefAlarmRecordDelaySeconds = 10;
// The screen on which both ratios are 1.0. They are floats so that the division in loadGuiScale
// keeps its fraction: a width of 1920 gives 1.33, not 1.
constexpr float kReferenceScreenWidth = 1440.0f;
constexpr float kReferenceScreenHeight = 900.0f;
// The top step stands for 1 + 0.25 * 4 = 2.0, the same ceiling autoZoomStep has; change both
// together.
constexpr int kMaxZoomStep = 4;
constexpr int kMaxFontFamilyBytes = 255;

// These texts are built at run time during static initialization, in the order they are defined.
// They must stay above g_startValues, whose constructor copies some of them into the members.
const QString kDefTheme = QStringLiteral("default");
const QString kDefFont = QStringLiteral("Microsoft YaHei");
// Holds until the first load; after that an absent language key falls back to the name of the
// system locale instead.
const QString kStartLanguage = QStringLiteral("en_us");
const QString kDefVendor = QStringLiteral("Qelt");
const QString kDefPort = QStringLiteral("34567");
// The fallback for two separate keys, the login name of this program and the default user name for
// devices, so a change here alters both.
const QString kDefUser = QStringLiteral("admin");
const QString kDefCloudRegisterUrl = QStringLiteral("https://cloud.zorvik.net/login.do?method=register");
const QString kDefCloudUrl = QStringLiteral("cloud.zorvik.net");

QString key(const char *k) { return QString::fromLatin1(k); }
// A settings file is text: control bytes other than tabs and line ends are
// written by no editor (lines the reader does not understand are kept, as
// hand-kept files have them).  A file that cannot be read whole is damaged
// too.
bool isDamagedIni(const QString &path)
{
    QFile file(path);
    // No file is the normal state of a fresh installation, not damage: the load then takes the
    // defaults and no notice is posted.
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray bytes = file.readAll();
    // A read can stop early without an error being set, so the number of bytes is also compared
    // with the size of the file.
    if (file.error() != QFileDevice::NoError || bytes.size() != file.size())
        return true;
    // The cast is needed because plain char may be signed: byte 0xC4 would then be negative, fall
    // below 0x20 and condemn a file holding names in a legacy code page. Bytes from 0x80 up pass
    // here. A zero byte counts as damage, so a file saved as UTF-16 is caught, and an empty file
    // passes because there is nothing to find.
    return std::any_of(bytes.cbegin(), bytes.cend(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7F;
    });
}

} // namespace

// ---------------------------------------------------------------------------
// Members
// ---------------------------------------------------------------------------
bool CMainIni::_bInit = false;
// Empty means the folder of the executable. resetForTest leaves it alone, so a test may set the
// folder and reset the store in either order.
QString CMainIni::_programDirOverride;

// The zeros here and below are placeholders. The cached getters load the file before they return a
// member, so callers get the stored value or its default instead.
int CMainIni::_guiFontSize = 0;
int CMainIni::_guiMainTabBarFunctionButtonSize = 0;
int CMainIni::_guiMainTabBarFunctionButtonIconSize = 0;
int CMainIni::_guiZorvikMainWidgetArcR = 0;
int CMainIni::_guiBoxDialogTitleArcR = 0;
int CMainIni::_guiBoxDialogTitleHeight = 0;
int CMainIni::_guiBoxDialogTitleTextFontSize = 0;
int CMainIni::_nAlarmInfoNum = 0;
bool CMainIni::_bShowZorvikHelp = false;
int CMainIni::_nOneWndTourTime = 0;
int CMainIni::_nSearchDeviceTime = 0;
QString CMainIni::_LoginLicence;
QString CMainIni::_CloudName;

bool CMainIni::_bShowTheme = false;
QString CMainIni::_currentTheme;
QString CMainIni::_guiFont;
bool CMainIni::_bCustomZoom = false;
int CMainIni::_nZoomMultiple = 0;
// The four scales start at 1.0 because sizes are multiplied by the scale on load and divided by it
// on save; a zero would spoil both.
float CMainIni::_guiWidthScale = 1.0f;
float CMainIni::_guiHeightScale = 1.0f;
float CMainIni::_guiScale = 1.0f;
float CMainIni::_styleScale = 1.0f;
QSize CMainIni::_lastSize;
QSize CMainIni::_minimizeSize;
bool CMainIni::_bFrame = false;
int CMainIni::_windowShowStatus = 0;
bool CMainIni::_bShowWizard = false;
int CMainIni::_nWizardShownTime = 0;
QString CMainIni::_MainLicence;
// Atomic, so one thread can read the flag while another sets it. The type does not convert to a
// QVariant by itself, which is why saveData calls load().
std::atomic<bool> CMainIni::_bShowBitRate = false;
bool CMainIni::_bForbidChange = false;
bool CMainIni::_bAutoCapture = false;
int CMainIni::_nAutoCaptureTime = 0;

sUserinfo CMainIni::_currentUser;
bool CMainIni::_bAutoLogin = false;
bool CMainIni::_bSavePassword = false;

QString CMainIni::_language;
QLocale CMainIni::_locale;
bool CMainIni::_bAutoRealPlay = false;
bool CMainIni::_bAutoConnectDevice = false;
// Not filled by initData: the getter reads the file on each call and leaves its latest result
// here. The two formats and the time synchronisation flag below work the same way.
int CMainIni::_nFluencyLevel = 0;
int CMainIni::_nPlaybackDownFormat = 0;
int CMainIni::_nRecordFormat = 0;
bool CMainIni::_bAutoSyncSystemTime = false;

bool CMainIni::_bShowAlarmTips = false;
int CMainIni::_LogsNumType = 0;
bool CMainIni::_bAlarmRecord = false;
int CMainIni::_nPreRecordTime = 0;
QString CMainIni::_AlarmID;
QString CMainIni::_AlarmAddress;
QString CMainIni::_AlarmSet;
bool CMainIni::_bMotionDetect = false, CMainIni::_bSoundMD = false, CMainIni::_bVideoLoss = false,
     CMainIni::_bSoundVL = false, CMainIni::_bBlindDetect = false, CMainIni::_bSoundBD = false;
bool CMainIni::_bIOAlarm = false, CMainIni::_bSoundIOAlarm = false, CMainIni::_bVideoAnalyse = false,
     CMainIni::_bSoundVAalarm = false;
bool CMainIni::_bDiskFull = false, CMainIni::_bSoundDF = false, CMainIni::_bFaceDetect = false,
     CMainIni::_bSoundFD = false, CMainIni::_bDiskError = false, CMainIni::_bSoundDE = false;
bool CMainIni::_bHumanDetect = false, CMainIni::_bSoundHumanDetect = false;
QString CMainIni::_SoundFileMD, CMainIni::_SoundFileVL, CMainIni::_SoundFileBD,
    CMainIni::_SoundFileIOAlarm, CMainIni::_SoundFileVAalarm;

int CMainIni::_nModifyStartIp = 0;
int CMainIni::_nModifyEndIp = 0;
QString CMainIni::_CloudRegisterUrl;
QString CMainIni::_CloudUrl;
QString CMainIni::_DeviceVendor;
QString CMainIni::_DeviceDefaultPort;
QString CMainIni::_DeviceDefaultUser;
QString CMainIni::_DeviceDefaultPwd;

// The record plan belongs to the current user, not to the program. Its getters read the user's
// file each time, so these members hold just the last value read or set.
int CMainIni::_RecordPlan_nDiskReserveSpace = 0;
int CMainIni::_RecordPlan_nFilePacketTime = 0;
bool CMainIni::_RecordPlan_bOverWrite = false;
int CMainIni::_RecordPlan_nAlarmRecordDelayTime = 0;
QString CMainIni::_RecordPlan_strDiskNo;

namespace {
// Sets the values the store holds before its first load, once at program start.
struct StartValues
{
    // Runs before main, and relies on standing below the members and the default texts: objects in
    // one source file are constructed in the order of their definition. Moved above them, it would
    // assign to strings not yet constructed.
    StartValues() { CMainIni::resetForTest(); }
} g_startValues;
} // namespace

// Puts the store back to its state before the first load without touching any file. Besides tests,
// static initialization uses it. Clearing _bInit makes the next cached getter read the file again,
// so numbers and flags not listed here are renewed by that load. The folder override and the
// leave-files-alone flag keep their values.
void CMainIni::resetForTest()
{
    _bInit = false;
    _language = kStartLanguage;
    // Agrees with what setLocal would give for the start language: languageOf does not list
    // "en_us" and answers English.
    _locale = QLocale(QLocale::English, QLocale::AnyTerritory);
    _currentTheme = kDefTheme;
    _guiFont = kDefFont;
    _lastSize = QSize(kDefMinimizeWidth, kDefMinimizeHeight);
    _minimizeSize = QSize(kDefMinimizeWidth, kDefMinimizeHeight);
    _currentUser = sUserinfo();
    // Needed as well as the size resets: setLastSize and saveData divide by the scale, and a scale
    // left from an earlier load would change the numbers they store.
    _guiWidthScale = _guiHeightScale = _guiScale = _styleScale = 1.0f;
    _nZoomMultiple = 0;
    _bCustomZoom = false;
    // every other text of the store starts empty
    _LoginLicence.clear();
    _CloudName.clear();
    _MainLicence.clear();
    _AlarmID.clear();
    _AlarmAddress.clear();
    _AlarmSet.clear();
    _SoundFileMD.clear();
    _SoundFileVL.clear();
    _SoundFileBD.clear();
    _SoundFileIOAlarm.clear();
    _SoundFileVAalarm.clear();
    _CloudRegisterUrl.clear();
    _CloudUrl.clear();
    _DeviceVendor.clear();
    _DeviceDefaultPort.clear();
    _DeviceDefaultUser.clear();
    _DeviceDefaultPwd.clear();
    _RecordPlan_strDiskNo.clear();
}

// ---------------------------------------------------------------------------
// Files and folders
// ---------------------------------------------------------------------------
void CMainIni::setProgramDirOverride(const QString &dir)
{
    // Set this before the first load. The paths follow the new folder at once, but values already
    // cached stay until resetForTest clears the loaded flag.
    _programDirOverride = dir;
}

QString CMainIni::programDir()
{
    // The override is tested first, so code that sets it can work without an application object;
    // Qt needs a QCoreApplication to tell the folder of the executable.
    if (!_programDirOverride.isEmpty())
        return _programDirOverride;
    return QCoreApplication::applicationDirPath();
}

QString CMainIni::programIniPath()
{
    return programDir() + QLatin1String("/config.ini");
}

QString CMainIni::userDir(const QString &user)
{
    return UserPath::userFolder(programDir(), user);
}

QString CMainIni::userDir()
{
    // Follows the cached user, so after setUser the next call already points to the new user's
    // folder. Paths kept by callers from before do not move.
    return userDir(_currentUser.username);
}

QString CMainIni::userIniPath()
{
    return userDir() + QLatin1String("/config.ini");
}

QString CMainIni::GetINCConfigPath()
{
    const QString path = userDir() + QLatin1String("/incConfig");
    // Done on each call, so the folder is asked for again if it was removed while the program ran
    // or if the user has changed.
    PrivateFile::makeFolder(path);
    return path;
}

void CMainIni::leaveFilesAlone()
{
    // Nothing here turns this off again. Call it before the first getter, because the load itself
    // may move a damaged settings file aside.
    g_leaveFilesAlone = true;
}

void CMainIni::setProgramValue(const QString &k, const QVariant &value)
{
    // The write is dropped without a message. The macro setters still assign their member
    // afterwards, so this process sees the new value although the file does not change.
    if (g_leaveFilesAlone)
        return;
    // The new value is only queued by setValue; the destructor of this object writes it on return.
    // Each call is therefore a full rewrite of the file, and saveData is the cheaper way to store
    // many values.
    CIniFile ini(programIniPath());
    ini.setValue(k, value);
}

void CMainIni::setUserValue(const QString &k, const QVariant &value)
{
    // Must stay ahead of makeFolder, or a process meant to change nothing would still create the
    // user's folder.
    if (g_leaveFilesAlone)
        return;
    // Writing creates the user's folder when it is not there yet.
    PrivateFile::makeFolder(userDir());
    CIniFile ini(userIniPath());
    ini.setValue(k, value);
}

// ---------------------------------------------------------------------------
// Pure rules
// ---------------------------------------------------------------------------
int CMainIni::normalizeFluencyLevel(int level)
{
    // Out-of-range levels move to the nearest end: -3 and 0 become 1, 9 becomes 7, and 4 stays 4.
    if (level <= 0)
        return 1;
    if (level >= 7)
        return 7;
    return level;
}

int CMainIni::normalizeSearchDeviceTime(int seconds)
{
    // Unlike the fluency level, a time out of range goes to the default and not to the nearest
    // end: 2 and 11 both give 6, while 3 and 10 are kept.
    return (seconds < 3 || seconds > 10) ? kDefSearchDeviceSeconds : seconds;
}

int CMainIni::normalizeAlarmInfoNum(int count)
{
    return count <= 0 ? kDefAlarmInfoNum : count;
}

int CMainIni::clampZoomStep(int step)
{
    return qBound(0, step, kMaxZoomStep);
}

void CMainIni::autoZoomStep(float s, float &factor, int &step)
{
    // Rounds the screen ratio down to a quarter step, so the interface does not grow beyond what
    // the screen offers: 1.2 gives factor 1.0 and step 0, 1.3 gives 1.25 and step 1. In each
    // branch the factor equals 1 + 0.25 * step, the formula loadGuiScale uses for a custom zoom,
    // so a step means the same size either way.
    if (s < 1.25f) {
        factor = 1.0f;
        step = 0;
    } else if (s < 1.5f) {
        factor = 1.25f;
        step = 1;
    } else if (s < 1.75f) {
        factor = 1.5f;
        step = 2;
    } else if (s < 2.0f) {
        factor = 1.75f;
        step = 3;
    } else {
        // Larger screens stop here: 3840 by 2160 has ratios of about 2.67 and 2.4 and still gets
        // 2.0.
        factor = 2.0f;
        step = 4;
    }
}

QLocale::Language CMainIni::languageOf(const QString &name)
{
    // Maps the program's own language names, which differ from locale names in places, such as
    // "Poland" or "Suomi". Both Chinese entries give the same language, so the locale alone cannot
    // tell simplified from traditional; use the language name for that.
    struct Entry { const char *name; QLocale::Language language; };
    static const Entry table[] = {
        {"English", QLocale::English},       {"SimpChinese", QLocale::Chinese},
        {"TradChinese", QLocale::Chinese},   {"Italian", QLocale::Italian},
        {"Spanish", QLocale::Spanish},       {"Japanese", QLocale::Japanese},
        {"Russian", QLocale::Russian},       {"French", QLocale::French},
        {"German", QLocale::German},         {"Portugal", QLocale::Portuguese},
        {"Turkey", QLocale::Turkish},        {"Poland", QLocale::Polish},
        {"Romanian", QLocale::Romanian},     {"Hungarian", QLocale::Hungarian},
        {"Korean", QLocale::Korean},         {"Thai", QLocale::Thai},
        {"Greek", QLocale::Greek},           {"Brazilian", QLocale::English},
        {"Portugues(Br)", QLocale::English}, {"Arabic", QLocale::Arabic},
        {"Czech", QLocale::Czech},           {"Bulgarian", QLocale::Bulgarian},
        {"Suomi", QLocale::English},         {"Farsi", QLocale::English},
        {"Hebrew", QLocale::Hebrew},
    };
    // The comparison is exact, including case: "english" is not found in the table and reaches the
    // fallback.
    for (const Entry &e : table)
        if (name == QLatin1String(e.name))
            return e.language;
    // Also the answer for locale names such as "en_us" or "de_DE", which have no entry in the
    // table.
    return QLocale::English;
}

// ---------------------------------------------------------------------------
// Load
// ---------------------------------------------------------------------------
void CMainIni::ensureLoaded()
{
    // The flag is set on the last line of initData, so nothing called during the load may use a
    // cached getter: it would find the flag still false and start the load again without end.
    if (!_bInit)
        initData();
}

namespace {
// A damaged program settings file is kept aside (the settings then start
// from their defaults) and the operator is told.
void keepDamagedIniAside(const QString &path)
{
    // The flag is tested first, so a second process neither scans the file nor moves it away from
    // the running program.
    if (g_leaveFilesAlone || !isDamagedIni(path))
        return;
    // Read as it is, its lines would give settings nobody chose, and the
    // next save would write into it: it is kept aside whole and the settings
    // start from their defaults.
    const QString aside = PrivateFile::keepAside(path);
    // An empty name means that the file could not be kept aside, and it selects the first of the
    // two messages below. In both cases the load goes on and opens the same path.
    qWarning() << "program settings file damaged:" << path << "kept as" << aside;
    const QString text =
        aside.isEmpty()
            ? QCoreApplication::translate("CMainIni",
                                          "The program settings file %1 could not be read and could not be kept "
                                          "aside; it is left as it is.")
                  .arg(QDir::toNativeSeparators(path))
            : QCoreApplication::translate("CMainIni",
                                          "The program settings file %1 could not be read; it was kept as %2, and "
                                          "the settings returned to their defaults.")
                  .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(aside));
    // This is read before any window exists: the notice waits for the main
    // window and stays there until the operator acknowledges it.
    StartupNotices::post(text);
}
} // namespace

// Takes the family twice: as the settings layer decoded it and as the bytes stand in the file. If
// the key is absent there are no bytes, and the text passed in, then the default, is returned.
QString CMainIni::decodeFontFamily(const QString &stored, const QByteArray &raw)
{
    // The file's own bytes decide.  Valid UTF-8 (ASCII names, names with
    // accents, any name this program wrote) was read right by the settings
    // layer.  Anything else was written in the local code page by an older
    // tool (a Chinese family name, say) and is decoded from that, once, here;
    // the cached family is then final, as decoding it again would mangle it.
    if (raw.isEmpty())
        return stored;
    // Stateless makes a character cut off at the end of the bytes count as an error. Otherwise the
    // decoder would wait for the rest, and a legacy name ending in a lead byte could pass as
    // UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work when the result is turned into a QString, so this must run before
    // hasError is asked, though the text itself is not used. For example, bytes C4 E3 fail: C4
    // opens a two-byte character, and E3 cannot be its second byte.
    const QString asUtf8 = utf8(raw);
    Q_UNUSED(asUtf8)
    if (!utf8.hasError())
        return stored;
    // The limit counts bytes and not characters, and is applied before decoding.
    return LocalText::fromLocal8(raw.left(kMaxFontFamilyBytes));
}

// Needs _bCustomZoom and _nZoomMultiple from the file, and must run before any size is scaled. The
// width and height scales stay the plain screen ratios, while _guiScale and _styleScale end up
// equal, as one of the five factors from 1.0 to 2.0.
void CMainIni::loadGuiScale(float screenW, float screenH)
{
    _guiWidthScale = screenW / kReferenceScreenWidth;
    _guiHeightScale = screenH / kReferenceScreenHeight;
    if (_bCustomZoom) {
        // An out-of-range step would give a zero or absurd scale and divide
        // by zero further on.
        _nZoomMultiple = clampZoomStep(_nZoomMultiple);
        // Step 3 gives 1.75. With the step held to 0 to 4, the scale cannot fall below 1.0.
        _guiScale = 1.0f + 0.25f * float(_nZoomMultiple);
        _styleScale = _guiScale;
    } else {
        // The smaller ratio decides, so that the interface fits in both directions: 1920 by 1080
        // gives 1.33 and 1.2, and 1.2 leads to factor 1.0.
        const float s = qMin(_guiWidthScale, _guiHeightScale);
        // The stored step is overwritten with the automatic one, so GetZoomMultiple reports the
        // step in use; a later saveData also writes that step.
        autoZoomStep(s, _styleScale, _nZoomMultiple);
        _guiScale = _styleScale;
    }
}

// Fills the cache in one pass from a single parse of the file. Nothing is set on the CIniFile, so
// its destructor has no changes to write and a load leaves the settings file as it found it.
void CMainIni::initData()
{
    keepDamagedIniAside(programIniPath());
    // Must come after the damage check, because the constructor parses the file at once and would
    // otherwise hold the lines of the damaged one.
    CIniFile ini(programIniPath());
    const QSize screen = PlatformMetrics::primaryScreenSize();
    const int W = screen.width();
    const int H = screen.height();
    // The caption height is a divisor further down; the reference height stands in when the
    // platform reports none, which avoids a division by zero and leaves font sizes unadjusted.
    const int Hc = PlatformMetrics::captionHeight() > 0 ? PlatformMetrics::captionHeight()
                                                        : PlatformMetrics::kReferenceCaptionHeight;

    // GUI keys
    _bShowTheme = ini.boolValue(key("Gui/showtheme"), kDefShowTheme);
    _currentTheme = ini.stringValue(key("GUI/theme"), kDefTheme);
    // An absent key gives no raw bytes, so the default family passes through unchanged.
    _guiFont = decodeFontFamily(ini.stringValue(key("GUI/Font"), kDefFont), ini.rawBytes(key("GUI/Font")));
    const int fontSizeBase = ini.intValue(key("GUI/FontSize"), kDefFontSize);
    _bCustomZoom = ini.boolValue(key("GUI/CustomZoom"), false);
    // This and the custom zoom flag have to be read before loadGuiScale, which limits the step or
    // replaces it.
    _nZoomMultiple = ini.intValue(key("GUI/ZoomMultiple"), 0);
    const int tabButton = ini.intValue(key("GUI/MainTabBarFunctionButtonSize"), kDefTabButtonSize);
    const int tabIcon = ini.intValue(key("GUI/MainTabBarFunctionButtonIconSize"), kDefTabButtonIconSize);
    _guiZorvikMainWidgetArcR = ini.intValue(key("GUI/ZorvikMainWidgetArcR"), kDefMainArcR);
    _guiBoxDialogTitleArcR = ini.intValue(key("GUI/BoxDialogTitleArcR"), kDefBoxArcR);
    const int titleHeight = ini.intValue(key("GUI/BoxDialogTitleHeight"), kDefBoxTitleHeight);
    const int titleFontBase = ini.intValue(key("GUI/BoxDialogTitleTextFontSize"), kDefBoxTitleFontSize);

    // Scale, then the sizes that follow it.
    loadGuiScale(float(W), float(H));
    // The product is taken in 64 bits, so a huge stored size cannot overflow it, and clampedInt
    // limits the result. The division by the caption height is whole-number division, done before
    // scaling. With a caption of the reference height and a scale of 1.25, size 10 becomes 12.5
    // and is cut to 12.
    _guiFontSize = clampedInt(float(qint64(fontSizeBase) * PlatformMetrics::kReferenceCaptionHeight / Hc) * _guiScale);
    _guiBoxDialogTitleTextFontSize =
        clampedInt(float(qint64(titleFontBase) * PlatformMetrics::kReferenceCaptionHeight / Hc) * _guiScale);
    _guiMainTabBarFunctionButtonSize = clampedInt(float(tabButton) * _guiScale);
    _guiMainTabBarFunctionButtonIconSize = clampedInt(float(tabIcon) * _guiScale);
    _guiBoxDialogTitleHeight = clampedInt(float(titleHeight) * _guiScale);

    // Window sizes.  The width and height are stored as real numbers (the
    // unscaled size); read them as such so 1.25 and 1.75 scales survive.
    const int storedW = clampedInt(ini.realValue(key("GUI/width"), 0.0));
    const int storedH = clampedInt(ini.realValue(key("GUI/height"), 0.0));
    // The file holds the size at scale 1.0, so it is multiplied here, the reverse of the division
    // in saveData: 1024 stored at scale 1.25 gives 1280. Absent keys give a size of 0 by 0, which
    // also passes the test below.
    _lastSize = QSize(clampedInt(float(storedW) * _guiScale), clampedInt(float(storedH) * _guiScale));
    // If one side is too large, both are replaced: 2000 by 500 on a 1920 by 1080 screen becomes
    // the full 1920 by 1080.
    if (_lastSize.height() > H || _lastSize.width() > W)
        _lastSize = QSize(W, H);
    const int minH = ini.intValue(key("GUI/minimizeheight"), kDefMinimizeHeight);
    const int minW = ini.intValue(key("GUI/minimizewidth"), kDefMinimizeWidth);
    _minimizeSize = QSize(clampedInt(float(minW) * _guiScale), clampedInt(float(minH) * _guiScale));
    // A minimum larger than the screen could not be met, so three quarters of the screen is used:
    // the default 1080 by 720 on a 1024 by 768 screen becomes 768 by 576.
    if (_minimizeSize.height() > H || _minimizeSize.width() > W)
        _minimizeSize = QSize(int(W * 0.75), int(H * 0.75));

    _bFrame = ini.boolValue(key("GUI/hasframe"), false);
    _windowShowStatus = ini.intValue(key("GUI/windowstatus"), 0);
    _bShowWizard = ini.boolValue(key("GUI/showwizard"), true);
    _nWizardShownTime = ini.intValue(key("GUI/wizardwaittime"), kDefWizardSeconds);
    _MainLicence = ini.stringValue(key("GUI/mainlicence"));
    _LoginLicence = ini.stringValue(key("GUI/loginlicence"));
    _bShowBitRate = ini.boolValue(key("GUI/ShowBitRate"), false);
    _bForbidChange = ini.boolValue(key("GUI/ForbidChange"), false);
    _bAutoCapture = ini.boolValue(key("GUI/AutoCapture"), false);
    _nAutoCaptureTime = ini.intValue(key("GUI/AutoCaptureTime"), kDefAutoCaptureSeconds);
    // Zero and negative intervals, and text that is no number, which intValue reads as 0, get the
    // default of 60. The next line brings longer ones down to 6000, so the result lies between 1
    // and 6000.
    if (_nAutoCaptureTime <= 0)
        _nAutoCaptureTime = kDefAutoCaptureSeconds;
    _nAutoCaptureTime = qMin(_nAutoCaptureTime, kMaxAutoCaptureSeconds);
    _bShowZorvikHelp = ini.boolValue(key("GUI/ShowZorvikHelp"), true);
    _nModifyStartIp = ini.intValue(key("ModifyIp/StartIp"), kDefModifyStartIp);
    _nModifyEndIp = ini.intValue(key("ModifyIp/EndIp"), kDefModifyEndIp);
    // This name also selects the per-user folder, so userDir and the getters that read the user's
    // file depend on it.
    _currentUser.username = ini.stringValue(key("Login/username"), kDefUser);
    _currentUser.password = ini.stringValue(key("Login/password"));
    _currentUser.accountType = ini.intValue(key("Login/type"), 0);
    _bAutoLogin = ini.boolValue(key("Login/autologin"), false);
    _bSavePassword = ini.boolValue(key("Login/savepassword"), false);

    _language = ini.stringValue(key("Local/language"), QLocale::system().name());
    // The locale is not stored in the file; it is derived from the language name, so this has to
    // follow the line that reads it.
    setLocal(_language);

    _bShowAlarmTips = ini.boolValue(key("AlarmGlobal/showAlarmTips"), true);
    _bAutoRealPlay = ini.boolValue(key("Local/autoRealPlay"), false);
    _bAutoConnectDevice = ini.boolValue(key("Local/autoConnectDevice"), true);
    _LogsNumType = ini.intValue(key("AlarmGlobal/LogsNumType"), 0);
    _bMotionDetect = ini.boolValue(key("AlarmGlobal/MotionDetect"), false);
    _bSoundMD = ini.boolValue(key("AlarmGlobal/SoundMD"), false);
    _bVideoLoss = ini.boolValue(key("AlarmGlobal/VideoLoss"), false);
    _bSoundVL = ini.boolValue(key("AlarmGlobal/SoundVL"), false);
    _bBlindDetect = ini.boolValue(key("AlarmGlobal/BlindDetect"), false);
    _bSoundBD = ini.boolValue(key("AlarmGlobal/SoundBD"), false);
    _bIOAlarm = ini.boolValue(key("AlarmGlobal/IOAlarm"), false);
    _bSoundIOAlarm = ini.boolValue(key("AlarmGlobal/SoundIOAlarm"), false);
    _SoundFileMD = ini.stringValue(key("AlarmGlobal/SoundFileMD"));
    _bAlarmRecord = ini.boolValue(key("AlarmGlobal/AlarmRecord"), false);
    _nPreRecordTime = ini.intValue(key("AlarmGlobal/PreRecordTime"), 0);
    // The key is VAalarm although the member is called _bVideoAnalyse, and the sound key is
    // SoundVA. The load, saveData and the macro setter must agree on these spellings, or a saved
    // value would not be found again.
    _bVideoAnalyse = ini.boolValue(key("AlarmGlobal/VAalarm"), false);
    _bSoundVAalarm = ini.boolValue(key("AlarmGlobal/SoundVA"), false);
    _bDiskFull = ini.boolValue(key("AlarmGlobal/DiskFull"), false);
    _bFaceDetect = ini.boolValue(key("AlarmGlobal/FaceDetect"), false);
    _bSoundDF = ini.boolValue(key("AlarmGlobal/SoundDF"), false);
    _bSoundFD = ini.boolValue(key("AlarmGlobal/SoundFD"), false);
    _bDiskError = ini.boolValue(key("AlarmGlobal/DiskError"), false);
    _bSoundDE = ini.boolValue(key("AlarmGlobal/SoundDE"), false);
    _bHumanDetect = ini.boolValue(key("AlarmGlobal/HumanDetect"), false);
    _bSoundHumanDetect = ini.boolValue(key("AlarmGlobal/SoundHumanDetect"), false);

    _CloudRegisterUrl = ini.stringValue(key("Cloud/RegisterUrl"), kDefCloudRegisterUrl);
    _CloudUrl = ini.stringValue(key("Cloud/Url"), kDefCloudUrl);

    // A configured alarm sound whose file is gone is dropped.
    const auto existingFile = [](const QString &path) {
        // A folder is refused as well as a missing file. The path is dropped from the cache, not
        // from the file, but saveData writes the cached texts and so stores the empty one.
        return (!path.isEmpty() && QFileInfo(path).isFile()) ? path : QString();
    };
    _SoundFileMD = existingFile(_SoundFileMD);
    _SoundFileVL = existingFile(ini.stringValue(key("AlarmGlobal/SoundFileVL")));
    _SoundFileBD = existingFile(ini.stringValue(key("AlarmGlobal/SoundFileBD")));
    _SoundFileIOAlarm = existingFile(ini.stringValue(key("AlarmGlobal/SoundFileIOAlarm")));
    _SoundFileVAalarm = existingFile(ini.stringValue(key("AlarmGlobal/SoundFileVAalarm")));

    // The default is translated once, with the translators installed at the time of the load; a
    // later change of language does not alter the cached text.
    _CloudName = ini.stringValue(key("DefaultDeviceInfo/CloudName"),
                                 QCoreApplication::translate("CMainIni", "CloudID"));
    _DeviceVendor = ini.stringValue(key("DefaultDeviceInfo/Vendor"), kDefVendor);
    _DeviceDefaultPort = ini.stringValue(key("DefaultDeviceInfo/DefaultPort"), kDefPort);
    _DeviceDefaultUser = ini.stringValue(key("DefaultDeviceInfo/DefaultUser"), kDefUser);
    _DeviceDefaultPwd = ini.stringValue(key("DefaultDeviceInfo/DefaultPwd"));

    // Taken from the program file and as it stands. GetAlarmInfoNum replaces it with the count
    // from the user's file, where zero and negative counts get the default.
    _nAlarmInfoNum = ini.intValue(key("System/MaxAlarmInfoNum"), kDefAlarmInfoNum);
    _nOneWndTourTime = ini.intValue(key("Local/OneWndTourTime"), kDefOneWndTourSeconds);
    _nSearchDeviceTime = normalizeSearchDeviceTime(ini.intValue(key("Local/SearchDeviceTime"), kDefSearchDeviceSeconds));

    // Set last, so the store counts as loaded when all members above have their values.
    _bInit = true;
}

// ---------------------------------------------------------------------------
// Save
// ---------------------------------------------------------------------------
void CMainIni::saveData()
{
    // The cache is written as it stands, without a load first, so the settings must already be
    // loaded; otherwise start values would replace the stored ones. Login data, the minimum window
    // size and the per-user values are not part of this and have setters of their own.
    if (g_leaveFilesAlone)
        return;
    // One object collects the values below, so the file is rewritten once for the whole set and
    // not once for each key.
    CIniFile ini(programIniPath());
    const float scale = _guiScale > 0.0f ? _guiScale : 1.0f;
    ini.setValue(key("Gui/showtheme"), _bShowTheme);
    ini.setValue(key("GUI/theme"), _currentTheme);
    // Stored at scale 1.0, so the window keeps its proportion when the zoom changes: 1350 at scale
    // 1.25 is stored as 1080, and a later start at 1.5 makes it 1620.
    ini.setValue(key("GUI/width"), double(_lastSize.width()) / scale);
    ini.setValue(key("GUI/height"), double(_lastSize.height()) / scale);
    ini.setValue(key("GUI/hasframe"), _bFrame);
    ini.setValue(key("GUI/windowstatus"), _windowShowStatus);
    ini.setValue(key("Local/language"), _language);
    ini.setValue(key("GUI/showwizard"), _bShowWizard);
    ini.setValue(key("GUI/wizardwaittime"), _nWizardShownTime);
    ini.setValue(key("GUI/ShowBitRate"), _bShowBitRate.load());
    ini.setValue(key("GUI/ForbidChange"), _bForbidChange);
    ini.setValue(key("GUI/AutoCapture"), _bAutoCapture);
    ini.setValue(key("GUI/AutoCaptureTime"), _nAutoCaptureTime);
    ini.setValue(key("GUI/CustomZoom"), _bCustomZoom);
    ini.setValue(key("GUI/ZoomMultiple"), _nZoomMultiple);
    ini.setValue(key("AlarmGlobal/MotionDetect"), _bMotionDetect);
    ini.setValue(key("AlarmGlobal/SoundMD"), _bSoundMD);
    ini.setValue(key("AlarmGlobal/VideoLoss"), _bVideoLoss);
    ini.setValue(key("AlarmGlobal/SoundVL"), _bSoundVL);
    ini.setValue(key("AlarmGlobal/BlindDetect"), _bBlindDetect);
    ini.setValue(key("AlarmGlobal/SoundBD"), _bSoundBD);
    ini.setValue(key("AlarmGlobal/IOAlarm"), _bIOAlarm);
    ini.setValue(key("AlarmGlobal/SoundIOAlarm"), _bSoundIOAlarm);
    ini.setValue(key("AlarmGlobal/VAalarm"), _bVideoAnalyse);
    ini.setValue(key("AlarmGlobal/SoundVA"), _bSoundVAalarm);
    ini.setValue(key("AlarmGlobal/DiskFull"), _bDiskFull);
    ini.setValue(key("AlarmGlobal/FaceDetect"), _bFaceDetect);
    ini.setValue(key("AlarmGlobal/SoundDF"), _bSoundDF);
    ini.setValue(key("AlarmGlobal/SoundFD"), _bSoundFD);
    ini.setValue(key("AlarmGlobal/SoundDE"), _bSoundDE);
    ini.setValue(key("AlarmGlobal/DiskError"), _bDiskError);
    ini.setValue(key("AlarmGlobal/HumanDetect"), _bHumanDetect);
    ini.setValue(key("AlarmGlobal/SoundHumanDetect"), _bSoundHumanDetect);
    ini.setValue(key("AlarmGlobal/SoundFileMD"), _SoundFileMD);
    ini.setValue(key("AlarmGlobal/SoundFileVL"), _SoundFileVL);
    ini.setValue(key("AlarmGlobal/SoundFileBD"), _SoundFileBD);
    ini.setValue(key("AlarmGlobal/SoundFileIOAlarm"), _SoundFileIOAlarm);
    ini.setValue(key("AlarmGlobal/SoundFileVAalarm"), _SoundFileVAalarm);
    ini.setValue(key("AlarmGlobal/AlarmRecord"), _bAlarmRecord);
    ini.setValue(key("AlarmGlobal/PreRecordTime"), _nPreRecordTime);
    // Writes the collected values now. They leave the queue whether or not the write succeeds, so
    // the destructor that follows has nothing to repeat.
    ini.sync();
}

// ---------------------------------------------------------------------------
// Accessors over cached values
// ---------------------------------------------------------------------------
#define ZV_CACHED_GET(Type, getter, member)                                                  \
    Type CMainIni::getter()                                                                  \
    {                                                                                        \
        ensureLoaded();                                                                      \
        return member;                                                                       \
    }
// The setter does not load the cache first. Called before the first load, it puts the value into
// the file, and for a key that initData reads the load then picks it up from there. No range is
// checked: the value goes to the file and the member as given.
#define ZV_CACHED_SET(Type, setter, member, iniKey)                                          \
    void CMainIni::setter(Type value)                                                        \
    {                                                                                        \
        setProgramValue(key(iniKey), value);                                                 \
        member = value;                                                                      \
    }
// For types that are returned and passed in the same form. Texts use the two parts separately, as
// their getter returns a copy and their setter takes a const reference.
#define ZV_CACHED(Type, getter, setter, member, iniKey)                                      \
    ZV_CACHED_GET(Type, getter, member)                                                      \
    ZV_CACHED_SET(Type, setter, member, iniKey)

// This flag has a getter alone; saveData writes it back. The key texts in this list must match
// those in initData, though letter case does not matter to CIniFile.
ZV_CACHED_GET(bool, isShowTheme, _bShowTheme)
ZV_CACHED_GET(QString, currentThemeName, _currentTheme)
ZV_CACHED_SET(const QString &, setThemeName, _currentTheme, "GUI/theme")
ZV_CACHED_GET(int, currentGUIFontSize, _guiFontSize)
ZV_CACHED(bool, isCustomZoom, EnableCustomZoom, _bCustomZoom, "GUI/CustomZoom")
ZV_CACHED(int, GetZoomMultiple, SetCustomZoom, _nZoomMultiple, "GUI/ZoomMultiple")
ZV_CACHED_GET(int, currentMainTabBarFunctionButtonSize, _guiMainTabBarFunctionButtonSize)
ZV_CACHED_GET(int, currentMainTabBarFunctionButtonIconSize, _guiMainTabBarFunctionButtonIconSize)
ZV_CACHED_GET(int, currentZorvikMainWidgetArcR, _guiZorvikMainWidgetArcR)
ZV_CACHED_GET(int, currentBoxDialogTitleArcR, _guiBoxDialogTitleArcR)
ZV_CACHED_GET(int, currentBoxDialogTitleHeight, _guiBoxDialogTitleHeight)
ZV_CACHED_GET(int, currentBoxDialogTitleTextFontSize, _guiBoxDialogTitleTextFontSize)
ZV_CACHED_GET(float, GetGuiScale, _guiScale)
ZV_CACHED_GET(float, GetStyleScale, _styleScale)
ZV_CACHED_GET(float, GetGuiWidthScale, _guiWidthScale)
ZV_CACHED_GET(float, GetGuiHeightScale, _guiHeightScale)
ZV_CACHED_GET(QSize, lastSize, _lastSize)
ZV_CACHED_GET(QSize, minimizeSize, _minimizeSize)
ZV_CACHED(bool, isHasFrame, setFrame, _bFrame, "GUI/hasframe")
ZV_CACHED(int, windowStatus, setWindowStatus, _windowShowStatus, "GUI/windowstatus")
ZV_CACHED(bool, isShowWizard, setShowWizard, _bShowWizard, "GUI/showwizard")
ZV_CACHED(int, wizardShownTime, setWizardShownTime, _nWizardShownTime, "GUI/wizardwaittime")
ZV_CACHED_GET(QString, LoginLicence, _LoginLicence)
ZV_CACHED(bool, isShowBitRate, SetShowBitRate, _bShowBitRate, "GUI/ShowBitRate")
ZV_CACHED(bool, isForbidChange, SetForbidChange, _bForbidChange, "GUI/ForbidChange")
ZV_CACHED(bool, isAutoCapture, EnableAutoCapture, _bAutoCapture, "GUI/AutoCapture")
ZV_CACHED(int, GetAutoCaptureTime, SetAutoCaptureTime, _nAutoCaptureTime, "GUI/AutoCaptureTime")

ZV_CACHED(bool, isAutoLogin, setAutoLogin, _bAutoLogin, "Login/autologin")
ZV_CACHED(bool, isSavePassword, setSavePassword, _bSavePassword, "Login/savepassword")

ZV_CACHED_GET(QString, currentLanguage, _language)
ZV_CACHED_SET(const QString &, setLanguage, _language, "Local/language")
ZV_CACHED_GET(QLocale, currentLocal, _locale)
ZV_CACHED(bool, isAutoRealPlay, setAutoRealPlay, _bAutoRealPlay, "Local/autoRealPlay")
ZV_CACHED(bool, isAutoConnectDevice, setAutoConnectDevice, _bAutoConnectDevice, "Local/autoConnectDevice")
ZV_CACHED_SET(int, SetFluencyLevel, _nFluencyLevel, "Local/FluencyLevel")
ZV_CACHED_SET(int, SetPlaybackDownloadFormat, _nPlaybackDownFormat, "Local/PlaybackDownFormat")
ZV_CACHED_SET(int, SetRecordFormat, _nRecordFormat, "Local/RecordFormat")
ZV_CACHED_SET(bool, SetAutoSyncSystemTime, _bAutoSyncSystemTime, "Local/AutoSyncSystemTime")

ZV_CACHED(bool, isShowAlarmTips, setShowAlarmTips, _bShowAlarmTips, "AlarmGlobal/showAlarmTips")
ZV_CACHED(int, GetLogsNumType, SetLogsNumType, _LogsNumType, "AlarmGlobal/LogsNumType")
ZV_CACHED(bool, isEnableAlarmRecord, EnableAlarmRecord, _bAlarmRecord, "AlarmGlobal/AlarmRecord")
ZV_CACHED(int, GetPreRecordTime, SetPreRecordTime, _nPreRecordTime, "AlarmGlobal/PreRecordTime")
ZV_CACHED_GET(QString, GetAlarmID, _AlarmID)
ZV_CACHED_SET(const QString &, SetAlarmID, _AlarmID, "AlarmGlobal/AlarmID")
ZV_CACHED_GET(QString, GetAlarmAddress, _AlarmAddress)
ZV_CACHED_SET(const QString &, SetAlarmAddress, _AlarmAddress, "AlarmGlobal/AlarmAddress")

ZV_CACHED(bool, isEnableMotionDetect, EnableMotionDetect, _bMotionDetect, "AlarmGlobal/MotionDetect")
ZV_CACHED(bool, isEnableSoundMD, EnableSoundMD, _bSoundMD, "AlarmGlobal/SoundMD")
ZV_CACHED(bool, isEnableVideoLoss, EnableVideoLoss, _bVideoLoss, "AlarmGlobal/VideoLoss")
ZV_CACHED(bool, isEnableSoundVL, EnableSoundVL, _bSoundVL, "AlarmGlobal/SoundVL")
ZV_CACHED(bool, isEnableBlindDetect, EnableBlindDetect, _bBlindDetect, "AlarmGlobal/BlindDetect")
ZV_CACHED(bool, isEnableSoundBD, EnableSoundBD, _bSoundBD, "AlarmGlobal/SoundBD")
ZV_CACHED(bool, isEnableIOAlarm, EnableIOAlarm, _bIOAlarm, "AlarmGlobal/IOAlarm")
ZV_CACHED(bool, isEnableSoundIOAlarm, EnableSoundIOAlarm, _bSoundIOAlarm, "AlarmGlobal/SoundIOAlarm")
ZV_CACHED(bool, isEnableVAalarm, EnableVAalarm, _bVideoAnalyse, "AlarmGlobal/VAalarm")
ZV_CACHED(bool, isEnableSoundVAalarm, EnableSoundVAalarm, _bSoundVAalarm, "AlarmGlobal/SoundVA")
ZV_CACHED(bool, isEnableDFalarm, EnableDFalarm, _bDiskFull, "AlarmGlobal/DiskFull")
ZV_CACHED(bool, isEnableSoundDF, EnableSoundDF, _bSoundDF, "AlarmGlobal/SoundDF")
ZV_CACHED(bool, isEnableFDalarm, EnableFDalarm, _bFaceDetect, "AlarmGlobal/FaceDetect")
ZV_CACHED(bool, isEnableSoundFD, EnableSoundFD, _bSoundFD, "AlarmGlobal/SoundFD")
ZV_CACHED(bool, isEnableDEalarm, EnableDEalarm, _bDiskError, "AlarmGlobal/DiskError")
ZV_CACHED(bool, isEnableSoundDE, EnableSoundDE, _bSoundDE, "AlarmGlobal/SoundDE")
ZV_CACHED(bool, isEnableHumanDetect, EnableHumanDetect, _bHumanDetect, "AlarmGlobal/HumanDetect")
ZV_CACHED(bool, isEnableSoundHumanDetect, EnableSoundHumanDetect, _bSoundHumanDetect, "AlarmGlobal/SoundHumanDetect")

ZV_CACHED_GET(QString, GetSoundFileMD, _SoundFileMD)
ZV_CACHED_SET(const QString &, SetSoundFileMD, _SoundFileMD, "AlarmGlobal/SoundFileMD")
ZV_CACHED_GET(QString, GetSoundFileVL, _SoundFileVL)
ZV_CACHED_SET(const QString &, SetSoundFileVL, _SoundFileVL, "AlarmGlobal/SoundFileVL")
ZV_CACHED_GET(QString, GetSoundFileBD, _SoundFileBD)
ZV_CACHED_SET(const QString &, SetSoundFileBD, _SoundFileBD, "AlarmGlobal/SoundFileBD")
ZV_CACHED_GET(QString, GetSoundFileIOAlarm, _SoundFileIOAlarm)
ZV_CACHED_SET(const QString &, SetSoundFileIOAlarm, _SoundFileIOAlarm, "AlarmGlobal/SoundFileIOAlarm")
ZV_CACHED_GET(QString, GetSoundFileVAalarm, _SoundFileVAalarm)
ZV_CACHED_SET(const QString &, SetSoundFileVAalarm, _SoundFileVAalarm, "AlarmGlobal/SoundFileVAalarm")

ZV_CACHED(int, GetModifyStartIp, SetModifyStartIp, _nModifyStartIp, "ModifyIp/StartIp")
ZV_CACHED(int, GetModifyEndIp, SetModifyEndIp, _nModifyEndIp, "ModifyIp/EndIp")
ZV_CACHED_GET(QString, CloudRegisterUrl, _CloudRegisterUrl)
ZV_CACHED_GET(QString, CloudUrl, _CloudUrl)
ZV_CACHED_GET(QString, DeviceDefaultVendor, _DeviceVendor)
ZV_CACHED_GET(QString, DeviceDefaultPort, _DeviceDefaultPort)
ZV_CACHED_GET(QString, DeviceDefaultUser, _DeviceDefaultUser)
ZV_CACHED_GET(QString, DeviceDefaultPwd, _DeviceDefaultPwd)

#undef ZV_CACHED
#undef ZV_CACHED_SET
#undef ZV_CACHED_GET

// ---------------------------------------------------------------------------
// Accessors with rules of their own
// ---------------------------------------------------------------------------
QString CMainIni::currentGUIFont()
{
    // Decoded once at load; see decodeFontFamily.
    ensureLoaded();
    return _guiFont;
}

void CMainIni::currentUser(sUserinfo &user)
{
    ensureLoaded();
    user = _currentUser;
}

void CMainIni::setUser(const QString &user, const QString &password, int accountType)
{
    {
        // The inner block ends the life of this object, and its destructor writes the three login
        // keys in one rewrite before the cached user changes.
        CIniFile ini(programIniPath());
        ini.setValue(key("Login/username"), user);
        ini.setValue(key("Login/password"), password);
        ini.setValue(key("Login/type"), accountType);
    }
    // From here on userDir and the per-user getters work in the new user's folder.
    _currentUser = sUserinfo(user, password, accountType);
}

void CMainIni::setLocal(const QString &language)
{
    // Changes the cached locale alone and writes nothing. setLanguage in turn stores the name
    // without touching the locale, so a change of language takes both calls. The territory is left
    // open because the names in the table carry none.
    _locale = QLocale(languageOf(language), QLocale::AnyTerritory);
}

void CMainIni::setLastSize(const QSize &size)
{
    // Guards the divisions below against a scale of zero, as in saveData.
    const float scale = _guiScale > 0.0f ? _guiScale : 1.0f;
    {
        // The block makes width and height go to the file in one rewrite when it closes.
        CIniFile ini(programIniPath());
        ini.setValue(key("GUI/width"), double(size.width()) / scale);
        ini.setValue(key("GUI/height"), double(size.height()) / scale);
    }
    _lastSize = size;
}

void CMainIni::setMinimizeSize(const QSize &size)
{
    {
        CIniFile ini(programIniPath());
        ini.setValue(key("GUI/minimizewidth"), size.width());
        ini.setValue(key("GUI/minimizeheight"), size.height());
    }
    _minimizeSize = size;
}

// ---------------------------------------------------------------------------
// Re-read getters: the file is read on every call
// ---------------------------------------------------------------------------
int CMainIni::GetFluencyLevel()
{
    // A fresh parse on each call, so an edit made outside this class is seen at the next call. An
    // absent key gives 4, while a stored 0 is corrected to 1 in the answer and left as it is in
    // the file.
    _nFluencyLevel = normalizeFluencyLevel(CIniFile(programIniPath()).intValue(key("Local/FluencyLevel"), kDefFluencyLevel));
    return _nFluencyLevel;
}

int CMainIni::GetPlaybackDownloadFormat()
{
    _nPlaybackDownFormat = CIniFile(programIniPath()).intValue(key("Local/PlaybackDownFormat"), 0);
    return _nPlaybackDownFormat;
}

int CMainIni::GetRecordFormat()
{
    _nRecordFormat = CIniFile(programIniPath()).intValue(key("Local/RecordFormat"), 0);
    return _nRecordFormat;
}

bool CMainIni::GetAutoSyncSystemTime()
{
    // Absent means on; the false this member starts with is not what callers get.
    _bAutoSyncSystemTime = CIniFile(programIniPath()).boolValue(key("Local/AutoSyncSystemTime"), true);
    return _bAutoSyncSystemTime;
}

QString CMainIni::GetAlarmSet()
{
    _AlarmSet = CIniFile(programIniPath()).stringValue(key("AlarmGlobal/AlarmSet"));
    return _AlarmSet;
}

// Per-user file.  Reading never creates the user's folder; writing does.
int CMainIni::GetAlarmInfoNum()
{
    // intValue reads text that is no integer, or one too large for int, as 0, and the rule then
    // turns 0 into 30000, so a spoiled entry acts like an absent one.
    _nAlarmInfoNum = normalizeAlarmInfoNum(CIniFile(userIniPath()).intValue(key("System/MaxAlarmInfoNum"), kDefAlarmInfoNum));
    return _nAlarmInfoNum;
}

void CMainIni::SetMaxAlarmInfoNum(int count)
{
    // The count is stored as given; the lower limit is applied when GetAlarmInfoNum reads it back.
    setUserValue(key("System/MaxAlarmInfoNum"), count);
    _nAlarmInfoNum = count;
}

QString CMainIni::userPathWithDefault(const QString &iniKey, const QString &subFolder)
{
    // An empty stored path counts the same as an absent key. The default folder is worked out on
    // each call and not written to the file, so it follows the current user.
    QString path = CIniFile(userIniPath()).stringValue(iniKey);
    if (path.isEmpty()) {
        // Our own folder inside the user's: the user's alone.
        path = userDir() + QLatin1Char('/') + subFolder;
        if (!QFileInfo(path).isDir())
            PrivateFile::makeFolder(path);
        return path;
    }
    // A configured folder may lie anywhere, also where others work, so it is created with ordinary
    // permissions and not as a private folder. The path is returned even when it could not be
    // created; callers have to expect a failure when they write there.
    if (!QFileInfo(path).isDir())
        QDir().mkpath(path);
    return path;
}

QString CMainIni::GetLogExportPath()
{
    return userPathWithDefault(key("Local/LogExportPath"), QStringLiteral("log"));
}

void CMainIni::SetLogExportPath(const QString &path)
{
    // Storing an empty path goes back to the default folder, since the getter treats empty as
    // absent.
    setUserValue(key("Local/LogExportPath"), path);
}

QString CMainIni::GetPlatePicturePath()
{
    return userPathWithDefault(key("Local/PlatePicturePath"), QStringLiteral("platePicture"));
}

void CMainIni::SetPlatePicturePath(const QString &path)
{
    setUserValue(key("Local/PlatePicturePath"), path);
}

// Here readAs is the name of the CIniFile method that fits the type, such as intValue, and def is
// its fallback. The getter reads the user's file each time and creates nothing; the setter goes
// through setUserValue, which makes the user's folder when needed.
#define ZV_USER_REREAD(Type, getter, setter, member, iniKey, def, readAs)                    \
    Type CMainIni::getter()                                                                  \
    {                                                                                        \
        member = CIniFile(userIniPath()).readAs(key(iniKey), def);                           \
        return member;                                                                       \
    }                                                                                        \
    void CMainIni::setter(Type value)                                                        \
    {                                                                                        \
        setUserValue(key(iniKey), value);                                                    \
        member = value;                                                                      \
    }

// These values have no range check. An absent key gives the default, such as 5 for the disk
// reserve, while a stored 0 stays 0.
ZV_USER_REREAD(int, GetRecordPlanDiskReserveSpace, SetRecordPlanDiskReserveSpace,
               _RecordPlan_nDiskReserveSpace, "RecordPlan/DiskReserveSpace", kDefDiskReserveSpaceGb, intValue)
ZV_USER_REREAD(int, GetRecordPlanFilePacketTime, SetRecordPlanFilePacketTime,
               _RecordPlan_nFilePacketTime, "RecordPlan/FilePacketTime", kDefFilePacketMinutes, intValue)
ZV_USER_REREAD(bool, GetRecordPlanOverWrite, SetRecordPlanOverWrite,
               _RecordPlan_bOverWrite, "RecordPlan/OverWrite", true, boolValue)
ZV_USER_REREAD(int, GetRecordPlanAlarmRecordDelayTime, SetRecordPlanAlarmRecordDelayTime,
               _RecordPlan_nAlarmRecordDelayTime, "RecordPlan/AlarmRecordDelayTime", kDefAlarmRecordDelaySeconds, intValue)
#undef ZV_USER_REREAD

QString CMainIni::GetRecordPlanDiskNo()
{
    // A list written by hand as 0,1,2 is split at its commas by QSettings, and stringValue joins
    // it again, so the caller gets the text 0,1,2. One stored by the setter is quoted in the file
    // and comes back as a single text.
    _RecordPlan_strDiskNo = CIniFile(userIniPath()).stringValue(key("RecordPlan/DiskNo"));
    return _RecordPlan_strDiskNo;
}

void CMainIni::SetRecordPlanDiskNo(const QString &disks)
{
    setUserValue(key("RecordPlan/DiskNo"), disks);
    _RecordPlan_strDiskNo = disks;
}
