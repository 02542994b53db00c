// The "Backup" page (function 46): copies the logged-in user's data folder
// (its settings, databases and XML files, and the map pictures) into a
// chosen folder outside it, on a thread of its own, hands such a copy to the restore program "Vormask" and
// quits, and converts a recorded file to AVI through the gateway.
#pragma once

#include "shell/cdropwidget.h"

#include <QString>
#include <QStringList>
#include <memory>

class QLineEdit;
class QThread;
class QToolButton;

class CBackupWidget : public CDropWidget
{
    Q_OBJECT

public:
    explicit CBackupWidget(QWidget *parent = nullptr);
    ~CBackupWidget() override;

    // The AVI file a record file converts to in `folder`: the file's name
    // with its ".h264", ".h265" or ".h265x" replaced by ".avi"; empty for
    // any other name (the kinds are matched case-sensitively).
    static QString aviTarget(const QString &recordFile, const QString &folder);

    // Copies the data of `userFolder` into `backupFolder`: its *.db, *.ini
    // and *.xml files (any case) and maps/ *.bmp, *.png and *.jpg; maps/ is
    // made even when empty.  Databases are copied through SQLite only, so a
    // file being written is copied whole or reported; other files byte for
    // byte.  Returns the names that could not be copied.
    static QStringList backupUserData(const QString &userFolder, const QString &backupFolder);

    // Whether `path` is `folder` or lies inside it (symbolic links followed);
    // false when either does not exist.
    static bool isInside(const QString &path, const QString &folder);

    // The restore program in the program folder.
    static QString restoreProgramPath();

public slots:
    void onDevicesExportPathBtnClicked();
    void onDevicesExportClicked();
    void onDevicesImportPathBtnClicked();
    void onDevicesImportClicked();
    void onbtnH264BackClicked();
    void onbtnAviBrowseClicked();
    void onbtnConvertClicked();
    void onShowConverFinish();

private:
    void buildForm();
    // Writes a chosen path into the field unless it holds a single quote.
    void takeChosenPath(QLineEdit *field, const QString &path);
    QString chooseFolder();
    QString currentUserFolder() const;
    void onBackupFinished(const QStringList &failed);

    QLineEdit *m_leDevicesExportPath = nullptr;
    QLineEdit *m_leDevicesImportPath = nullptr;
    QLineEdit *m_leH264FilePath = nullptr;
    QLineEdit *m_leAviFilePath = nullptr;
    QToolButton *m_btnBackup = nullptr;
    std::unique_ptr<QThread> m_backupThread; // the backup under way
};
