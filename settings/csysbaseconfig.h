// The "Basic Config" tab of the system settings page: log retention, the
// size of the alarm list, language, fluency, recording and download formats,
// zoom, timed snapshots, login and start-up behaviour, starting with the
// desktop session and the folders for snapshots, downloads and exported logs.
//
// Every showing reloads the stored values (unsaved edits are dropped); the
// dependent check boxes act while loading as they do under the mouse.
// "Apply" stores the form and offers a restart when a value that only takes
// effect at start-up changed; "Default" fills the form with the defaults and
// stores four of them at once.
#pragma once

#include <QStringList>
#include <QWidget>

namespace Ui { class CSysBaseConfig; }

class CSysBaseConfig : public QWidget
{
    Q_OBJECT
public:
    explicit CSysBaseConfig(QWidget *parent = nullptr);
    ~CSysBaseConfig() override;

    // The longest download or plate folder a device library accepts.
    static constexpr int kMaxFolderChars = 170;
    // The longest folder the client library keeps whole: 512 bytes of local
    // 8-bit text with its terminator.
    static constexpr int kMaxLibraryFolderBytes = 511;

    // Language names offered for the translation files of a folder: one per
    // "<language>.qm", the Qt library's own files left out.
    static QStringList languagesIn(const QString &translationsDir);

signals:
    void sig_autoCapture(bool enable, int seconds);

public slots:
    void onApply();
    void onSettingDefault();
    void onOpenFilePath();
    void onOpenLogFilePath();
    void onOpenDownloadFilePath();
    void onAlarmRecordFilePath();
    void onOpenPlateFilePath();
    void onShowWizard();

    void onCheckRememberPswStateChanged(int state);
    void onCheckAutoLoginStateChanged(int state);
    void onCheckAutoConnectStateChanged(int state);
    void onCheckResumeLastPreviewStatusStateChanged(int state);
    void onCheckAutoStartAppStateChanged(int state);
    void onAutoCaptureStateChanged(int state);
    void onCustomZoomStateChanged(int state);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applySizes();
    void fillLists();
    void loadSettings();
    // Asks for a folder starting at the field's text; empty when cancelled.
    QString chooseFolder(const QString &current);
    void chooseLimitedFolder(class QLineEdit *field, const QString &tooLong);
    void passAlarmInfoNum(int count);

    Ui::CSysBaseConfig *ui;
};
