// The program's settings store: static accessors over the program settings
// file (<program folder>/config.ini) and the per-user file
// (<program folder>/data/users/<user>/config.ini).
//
// Cached getters load the program file once on first use; setters write one
// key through at once; re-read getters open their file on every call; the
// shutdown save writes back a fixed set of cached values.  Group and key
// names match without regard to case (see CIniFile).
//
// No lock: everything runs on the GUI thread, except that library callback
// threads read the cached alarm pass-on flags and the bit-rate flag after the
// start-up load.
#pragma once

#include <QLocale>
#include <QSize>
#include <QString>
#include <atomic>

struct sUserinfo
{
    QString username;
    QString password;   // enciphered hex text as the login dialog stores it, or empty
    int accountType;    // 0 local account, 1 cloud account

    sUserinfo() : username(QStringLiteral("admin")), accountType(0) {}
    sUserinfo(const QString &user, const QString &pwd, int type)
        : username(user), password(pwd), accountType(type) {}
};

class CMainIni
{
public:
    CMainIni() = delete;

    // --- files and folders ------------------------------------------------
    static QString programDir();                 // the program's folder
    static QString programIniPath();             // programDir() + "/config.ini"
    static QString userDir();                    // folder of the saved login's user
    static QString userDir(const QString &user); // programDir() + "/data/users/" + safe name
    static QString userIniPath();                // userDir() + "/config.ini"
    static QString GetINCConfigPath();           // userDir() + "/incConfig", created

    // --- load and save -------------------------------------------------------
    static void initData();
    static void saveData();
    // From now on this process reads the settings only: a damaged file is
    // left where it is and nothing is written (a second start that found
    // the program running).
    static void leaveFilesAlone();

    // --- GUI -----------------------------------------------------------------
    static bool isShowTheme();
    static QString currentThemeName();
    static void setThemeName(const QString &theme);
    static QString currentGUIFont();
    static int currentGUIFontSize();
    static bool isCustomZoom();
    static void EnableCustomZoom(bool enable);
    static int GetZoomMultiple();
    static void SetCustomZoom(int step);
    static int currentMainTabBarFunctionButtonSize();
    static int currentMainTabBarFunctionButtonIconSize();
    static int currentZorvikMainWidgetArcR();
    static int currentBoxDialogTitleArcR();
    static int currentBoxDialogTitleHeight();
    static int currentBoxDialogTitleTextFontSize();
    static float GetGuiScale();
    static float GetStyleScale();
    static float GetGuiWidthScale();
    static float GetGuiHeightScale();
    static QSize lastSize();
    static void setLastSize(const QSize &size);
    static QSize minimizeSize();
    static void setMinimizeSize(const QSize &size);
    static bool isHasFrame();
    static void setFrame(bool frame);
    static int windowStatus();
    static void setWindowStatus(int status);
    static bool isShowWizard();
    static void setShowWizard(bool show);
    static int wizardShownTime();
    static void setWizardShownTime(int seconds);
    static QString LoginLicence();
    static bool isShowBitRate();
    static void SetShowBitRate(bool show);
    static bool isForbidChange();
    static void SetForbidChange(bool forbid);
    static bool isAutoCapture();
    static void EnableAutoCapture(bool enable);
    static int GetAutoCaptureTime();
    static void SetAutoCaptureTime(int seconds);

    // --- login ---------------------------------------------------------------
    static void currentUser(sUserinfo &user);
    static void setUser(const QString &user, const QString &password, int accountType);
    static bool isAutoLogin();
    static void setAutoLogin(bool autoLogin);
    static bool isSavePassword();
    static void setSavePassword(bool save);

    // --- local ---------------------------------------------------------------
    static QString currentLanguage();
    static void setLanguage(const QString &language);
    static void setLocal(const QString &language);
    static QLocale currentLocal();
    static bool isAutoRealPlay();
    static void setAutoRealPlay(bool autoPlay);
    static bool isAutoConnectDevice();
    static void setAutoConnectDevice(bool autoConnect);
    static int GetFluencyLevel();                  // re-read
    static void SetFluencyLevel(int level);
    static int GetPlaybackDownloadFormat();        // re-read
    static void SetPlaybackDownloadFormat(int format);
    static int GetRecordFormat();                  // re-read
    static void SetRecordFormat(int format);
    static bool GetAutoSyncSystemTime();           // re-read
    static void SetAutoSyncSystemTime(bool sync);

    // --- alarms --------------------------------------------------------------
    static bool isShowAlarmTips();
    static void setShowAlarmTips(bool show);
    static int GetLogsNumType();
    static void SetLogsNumType(int type);
    static bool isEnableAlarmRecord();
    static void EnableAlarmRecord(bool enable);
    static int GetPreRecordTime();
    static void SetPreRecordTime(int seconds);
    static QString GetAlarmID();
    static void SetAlarmID(const QString &id);
    static QString GetAlarmAddress();
    static void SetAlarmAddress(const QString &address);
    static QString GetAlarmSet();                  // re-read

    static bool isEnableMotionDetect();
    static void EnableMotionDetect(bool enable);
    static bool isEnableSoundMD();
    static void EnableSoundMD(bool enable);
    static bool isEnableVideoLoss();
    static void EnableVideoLoss(bool enable);
    static bool isEnableSoundVL();
    static void EnableSoundVL(bool enable);
    static bool isEnableBlindDetect();
    static void EnableBlindDetect(bool enable);
    static bool isEnableSoundBD();
    static void EnableSoundBD(bool enable);
    static bool isEnableIOAlarm();
    static void EnableIOAlarm(bool enable);
    static bool isEnableSoundIOAlarm();
    static void EnableSoundIOAlarm(bool enable);
    static bool isEnableVAalarm();
    static void EnableVAalarm(bool enable);
    static bool isEnableSoundVAalarm();
    static void EnableSoundVAalarm(bool enable);
    static bool isEnableDFalarm();
    static void EnableDFalarm(bool enable);
    static bool isEnableSoundDF();
    static void EnableSoundDF(bool enable);
    static bool isEnableFDalarm();
    static void EnableFDalarm(bool enable);
    static bool isEnableSoundFD();
    static void EnableSoundFD(bool enable);
    static bool isEnableDEalarm();
    static void EnableDEalarm(bool enable);
    static bool isEnableSoundDE();
    static void EnableSoundDE(bool enable);
    static bool isEnableHumanDetect();
    static void EnableHumanDetect(bool enable);
    static bool isEnableSoundHumanDetect();
    static void EnableSoundHumanDetect(bool enable);

    static QString GetSoundFileMD();
    static void SetSoundFileMD(const QString &path);
    static QString GetSoundFileVL();
    static void SetSoundFileVL(const QString &path);
    static QString GetSoundFileBD();
    static void SetSoundFileBD(const QString &path);
    static QString GetSoundFileIOAlarm();
    static void SetSoundFileIOAlarm(const QString &path);
    static QString GetSoundFileVAalarm();
    static void SetSoundFileVAalarm(const QString &path);

    // --- address change, cloud, device defaults ------------------------------
    static int GetModifyStartIp();
    static void SetModifyStartIp(int host);
    static int GetModifyEndIp();
    static void SetModifyEndIp(int host);
    static QString CloudRegisterUrl();
    static QString CloudUrl();
    static QString DeviceDefaultVendor();
    static QString DeviceDefaultPort();
    static QString DeviceDefaultUser();
    static QString DeviceDefaultPwd();

    // --- per-user file (all re-read) -----------------------------------------
    static int GetAlarmInfoNum();
    static void SetMaxAlarmInfoNum(int count);
    static QString GetLogExportPath();
    static void SetLogExportPath(const QString &path);
    static QString GetPlatePicturePath();
    static void SetPlatePicturePath(const QString &path);
    static int GetRecordPlanDiskReserveSpace();
    static void SetRecordPlanDiskReserveSpace(int gb);
    static int GetRecordPlanFilePacketTime();
    static void SetRecordPlanFilePacketTime(int minutes);
    static bool GetRecordPlanOverWrite();
    static void SetRecordPlanOverWrite(bool overwrite);
    static int GetRecordPlanAlarmRecordDelayTime();
    static void SetRecordPlanAlarmRecordDelayTime(int seconds);
    static QString GetRecordPlanDiskNo();
    static void SetRecordPlanDiskNo(const QString &disks);

    // --- pure rules, shared with the tests -----------------------------------
    static int normalizeFluencyLevel(int level);
    static int normalizeSearchDeviceTime(int seconds);
    static int normalizeAlarmInfoNum(int count);
    static int clampZoomStep(int step);
    // Screen factor s -> (factor, step) of the automatic zoom table.
    static void autoZoomStep(float s, float &factor, int &step);
    static QLocale::Language languageOf(const QString &languageName);

    // --- test seams ----------------------------------------------------------
    // Overrides the program folder (empty: the folder of the program file).
    static void setProgramDirOverride(const QString &dir);
    // Puts every member back to its value before the first load.
    static void resetForTest();

    // --- members other classes read directly (after the start-up load) --------
    static int _guiFontSize;
    static int _guiMainTabBarFunctionButtonSize;
    static int _guiMainTabBarFunctionButtonIconSize;
    static int _guiZorvikMainWidgetArcR;
    static int _guiBoxDialogTitleArcR;
    static int _guiBoxDialogTitleHeight;
    static int _guiBoxDialogTitleTextFontSize;
    static int _nAlarmInfoNum;
    static bool _bShowZorvikHelp;
    static int _nOneWndTourTime;
    static int _nSearchDeviceTime;
    static QString _LoginLicence;
    static QString _CloudName;

private:
    static void ensureLoaded();
    static void setProgramValue(const QString &key, const QVariant &value);
    static void setUserValue(const QString &key, const QVariant &value);
    static QString userPathWithDefault(const QString &key, const QString &subFolder);
    static void loadGuiScale(float screenW, float screenH);
    static QString decodeFontFamily(const QString &stored, const QByteArray &raw);

    static bool _bInit;
    static QString _programDirOverride;

    static bool _bShowTheme;
    static QString _currentTheme;
    static QString _guiFont;
    static bool _bCustomZoom;
    static int _nZoomMultiple;
    static float _guiWidthScale;
    static float _guiHeightScale;
    static float _guiScale;
    static float _styleScale;
    static QSize _lastSize;
    static QSize _minimizeSize;
    static bool _bFrame;
    static int _windowShowStatus;
    static bool _bShowWizard;
    static int _nWizardShownTime;
    static QString _MainLicence;
    // Read by the video grids' draw callback on the library's render threads.
    static std::atomic<bool> _bShowBitRate;
    static bool _bForbidChange;
    static bool _bAutoCapture;
    static int _nAutoCaptureTime;

    static sUserinfo _currentUser;
    static bool _bAutoLogin;
    static bool _bSavePassword;

    static QString _language;
    static QLocale _locale;
    static bool _bAutoRealPlay;
    static bool _bAutoConnectDevice;
    static int _nFluencyLevel;
    static int _nPlaybackDownFormat;
    static int _nRecordFormat;
    static bool _bAutoSyncSystemTime;

    static bool _bShowAlarmTips;
    static int _LogsNumType;
    static bool _bAlarmRecord;
    static int _nPreRecordTime;
    static QString _AlarmID;
    static QString _AlarmAddress;
    static QString _AlarmSet;
    static bool _bMotionDetect, _bSoundMD, _bVideoLoss, _bSoundVL, _bBlindDetect, _bSoundBD;
    static bool _bIOAlarm, _bSoundIOAlarm, _bVideoAnalyse, _bSoundVAalarm;
    static bool _bDiskFull, _bSoundDF, _bFaceDetect, _bSoundFD, _bDiskError, _bSoundDE;
    static bool _bHumanDetect, _bSoundHumanDetect;
    static QString _SoundFileMD, _SoundFileVL, _SoundFileBD, _SoundFileIOAlarm, _SoundFileVAalarm;

    static int _nModifyStartIp;
    static int _nModifyEndIp;
    static QString _CloudRegisterUrl;
    static QString _CloudUrl;
    static QString _DeviceVendor;
    static QString _DeviceDefaultPort;
    static QString _DeviceDefaultUser;
    static QString _DeviceDefaultPwd;

    static int _RecordPlan_nDiskReserveSpace;
    static int _RecordPlan_nFilePacketTime;
    static bool _RecordPlan_bOverWrite;
    static int _RecordPlan_nAlarmRecordDelayTime;
    static QString _RecordPlan_strDiskNo;
};
