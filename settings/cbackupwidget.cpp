/*
 * Builds the backup page and runs its three jobs. A backup checks its folder on the GUI thread,
 * then a worker thread copies the files, and its list of failures comes back through a queued call
 * that ends the thread and reports. Recovery copies nothing itself: it starts another program with
 * the paths it needs and leaves the event loop. Conversion derives the target name and passes the
 * request to CGlobalLogic, whose signal later brings the success message. m_backupThread ties a
 * backup together: while it is set no second one starts, and the destructor waits for it.
 */
#include "cbackupwidget.h"
#include "core/threadjoin.h"
#include "core/debuglog.h"

#include "core/cappversioninfo.h"
#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/privatefile.h"
#include "core/testseam.h"
#include "settings/settingsscale.h"
#include "shell/cmessagebox.h"
#include "shell/fancymessagebox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include <cstdio>

using SettingsScale::gui;

namespace {

constexpr int kYes = 0;
constexpr int kFieldHeightPx = 25;
constexpr int kButtonWidthPx = 75;
constexpr int kConvertWidthPx = 150; // its caption whole in every skin
constexpr int kUserFileKind = 0; // a file the user chose: the converter leaves it alone
constexpr qint64 kCopyChunkBytes = 1 << 20;
const QString kQuote = QStringLiteral("'");
const QString kMaps = QStringLiteral("maps");

const QStringList kDataPatterns{QStringLiteral("*.db"), QStringLiteral("*.ini"), QStringLiteral("*.xml")};
const QStringList kPicturePatterns{QStringLiteral("*.bmp"), QStringLiteral("*.png"), QStringLiteral("*.jpg")};
// Matched at the end of a name, so ".h265" does not catch "a.h265x" and the order of the three
// does not matter.
const QStringList kRecordKinds{QStringLiteral(".h264"), QStringLiteral(".h265"), QStringLiteral(".h265x")};

// Lists bare names without descending into subfolders; a folder that does not exist gives an empty
// list, so a user without maps is no error.
QStringList plainFiles(const QString &folder, const QStringList &patterns)
{
    QDir dir(folder);
    dir.setNameFilters(patterns);
    // Without QDir::CaseSensitive the patterns match in any case; without
    // QDir::Hidden hidden files stay out.
    dir.setFilter(QDir::Files | QDir::NoSymLinks);
    dir.setSorting(QDir::Name);
    return dir.entryList();
}

// Replaces `target` by `temporary` in one step.
bool replaceWith(const QString &temporary, const QString &target)
{
    // On POSIX, rename() swaps in the new file atomically when both names are on one file system,
    // so the temporary has to lie beside its target. QFile::rename() would refuse an existing
    // target.
    return std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0;
}

// Copies a file's bytes; the target is replaced only once the copy is whole.
bool copyFile(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Writes go to a temporary file until commit(); each early return below destroys `out`
    // uncommitted, which leaves an older target as it was. An empty source skips the loop and
    // still commits an empty file.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kCopyChunkBytes);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        if (out.write(chunk) != chunk.size())
            return false;
    }
    // Set before commit() so that the file is owner-only from the moment it appears under its
    // final name.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return out.commit();
}

// Copies a database through SQLite on a connection of its own, so rows the
// log writer is adding at the moment are either in the copy or not, never
// half.  False when the file is not a database SQLite can read.
bool copyDatabase(const QString &source, const QString &target)
{
    // VACUUM INTO refuses a target that already holds data, so SQLite writes to a fresh name. The
    // file lies in the target's folder, which keeps the later rename on one file system.
    const QString temporary = target + QStringLiteral(".part-") + QUuid::createUuid().toString(QUuid::Id128);
    // Qt keeps connections by name and ties each to the thread that opened it, so every copy opens
    // its own under a unique name.
    const QString name = QStringLiteral("backup_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        // This block ends the life of `db` before removeDatabase(), which requires that no
        // QSqlDatabase or QSqlQuery still uses the connection; `vacuum` goes even earlier, before
        // close().
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Waits up to 30000 ms, half a minute, for a lock held by another connection before the
        // statement fails as busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        db.setDatabaseName(source);
        if (db.open()) {
            QSqlQuery vacuum(db);
            vacuum.prepare(QStringLiteral("VACUUM INTO ?"));
            vacuum.addBindValue(temporary);
            ok = vacuum.exec();
            if (!ok)
                qWarning() << "CBackupWidget: cannot copy" << source << vacuum.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (ok) {
        QFile::setPermissions(temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ok = replaceWith(temporary, target);
    }
    // Covers a failed VACUUM and a failed rename alike; after a successful rename the temporary
    // name no longer exists.
    if (!ok)
        QFile::remove(temporary);
    return ok;
}

// Judges by content, not by suffix, so a "*.db" file that is no database takes the byte copy. A
// file that cannot be opened gives false too; copyFile() then fails on it as well and the name is
// reported.
bool isSqliteDatabase(const QString &path)
{
    // The length is given because the header ends in a zero byte: 15 characters plus that byte
    // make 16, and without it the array would stop at 15.
    static const QByteArray kHeader("SQLite format 3\0", 16);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(kHeader.size()) == kHeader;
}

} // namespace

CBackupWidget::CBackupWidget(QWidget *parent) : CDropWidget(parent)
{
    setObjectName(QStringLiteral("MainWidget_CBackupWidget"));
    buildForm();
    // The signal belongs to the shared logic object, not to one request, so the page shows its
    // message whenever it is emitted, without checking who asked.
    connect(CGlobalLogic::Instance(), &CGlobalLogic::emitConverSuccess, this, &CBackupWidget::onShowConverFinish);
}

// The worker's last step uses `this`, so the page has to outlive it; a result call still queued is
// dropped by Qt along with the object.
CBackupWidget::~CBackupWidget()
{
    // A backup under way finishes its copies first.
    if (m_backupThread)
        ThreadJoin::wait(m_backupThread.get());
}

void CBackupWidget::buildForm()
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(gui(20), gui(20), gui(20), gui(4));

    const auto label = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setFixedHeight(gui(kFieldHeightPx));
        return l;
    };
    // Disabled, so a path gets in only through takeChosenPath() and the quote check there.
    const auto field = [this] {
        auto *f = new QLineEdit(this);
        f->setFixedHeight(gui(kFieldHeightPx));
        f->setEnabled(false);
        return f;
    };
    const auto button = [this](const QString &text, int widthPx) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setObjectName(QStringLiteral("CommonToolButton"));
        b->setFixedSize(gui(widthPx), gui(kFieldHeightPx));
        return b;
    };
    const auto filler = [this](QSizePolicy::Policy h, QSizePolicy::Policy v) {
        auto *w = new QWidget(this);
        w->setSizePolicy(h, v);
        return w;
    };
    const auto group = [&](const QString &title) {
        auto *box = new QGroupBox(title, this);
        box->setObjectName(QStringLiteral("ButtonPanelGroup"));
        auto *inner = new QVBoxLayout(box);
        inner->setContentsMargins(gui(20), gui(30), gui(20), gui(30));
        auto *container = new QWidget(box);
        inner->addWidget(container);
        auto *grid = new QGridLayout(container);
        grid->setVerticalSpacing(10);
        page->addWidget(box);
        return grid;
    };

    QGridLayout *data = group(tr("Database Backup"));
    m_leDevicesExportPath = field();
    m_leDevicesImportPath = field();
    QToolButton *exportBrowse = button(tr("Browse"), kButtonWidthPx);
    QToolButton *backup = button(tr("Backup"), kButtonWidthPx);
    m_btnBackup = backup;
    QToolButton *importBrowse = button(tr("Browse"), kButtonWidthPx);
    QToolButton *recovery = button(tr("Recovery"), kButtonWidthPx);
    data->addWidget(label(tr("Backup data path:")), 0, 0);
    data->addWidget(m_leDevicesExportPath, 0, 1);
    data->addWidget(exportBrowse, 0, 2);
    data->addWidget(backup, 0, 3);
    // Takes a share of the spare width to the right of the buttons; the filler in row 2 takes
    // spare height, which keeps the rows together at the top.
    data->addWidget(filler(QSizePolicy::Expanding, QSizePolicy::Preferred), 0, 4);
    data->addWidget(label(tr("Recovery data path:")), 1, 0);
    data->addWidget(m_leDevicesImportPath, 1, 1);
    data->addWidget(importBrowse, 1, 2);
    data->addWidget(recovery, 1, 3);
    data->addWidget(filler(QSizePolicy::Preferred, QSizePolicy::Expanding), 2, 0);

    QGridLayout *record = group(tr("Record Backup"));
    m_leH264FilePath = field();
    m_leAviFilePath = field();
    m_leAviFilePath->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QToolButton *fileBrowse = button(tr("Browse"), kButtonWidthPx);
    QToolButton *aviBrowse = button(tr("Browse"), kButtonWidthPx);
    QToolButton *convert = button(tr("H26x to avi Convert"), kConvertWidthPx);
    record->addWidget(label(tr("Record file:")), 0, 0);
    record->addWidget(m_leH264FilePath, 0, 1);
    record->addWidget(fileBrowse, 0, 2);
    record->addWidget(filler(QSizePolicy::Expanding, QSizePolicy::Preferred), 0, 4);
    record->addWidget(label(tr("Save avi File path:")), 1, 0);
    record->addWidget(m_leAviFilePath, 1, 1);
    record->addWidget(aviBrowse, 1, 2);
    record->addWidget(convert, 1, 3);
    record->addWidget(filler(QSizePolicy::Preferred, QSizePolicy::Expanding), 2, 0);

    connect(exportBrowse, &QToolButton::clicked, this, &CBackupWidget::onDevicesExportPathBtnClicked);
    connect(backup, &QToolButton::clicked, this, &CBackupWidget::onDevicesExportClicked);
    connect(importBrowse, &QToolButton::clicked, this, &CBackupWidget::onDevicesImportPathBtnClicked);
    connect(recovery, &QToolButton::clicked, this, &CBackupWidget::onDevicesImportClicked);
    connect(fileBrowse, &QToolButton::clicked, this, &CBackupWidget::onbtnH264BackClicked);
    connect(aviBrowse, &QToolButton::clicked, this, &CBackupWidget::onbtnAviBrowseClicked);
    connect(convert, &QToolButton::clicked, this, &CBackupWidget::onbtnConvertClicked);
}

// ===========================================================================
// Choosers
// ===========================================================================
void CBackupWidget::takeChosenPath(QLineEdit *field, const QString &path)
{
    // A refused path leaves the field's former text in place.
    if (path.contains(kQuote)) {
        FancyMessageBox::showMessage(tr("path name can't contains American single quotes!"));
        return;
    }
    field->setText(path); // a cancelled dialog empties the field
}

// Asks the test seam first: a prepared choice is returned as it is, and in auto-answer mode the
// call is reported and returns empty, so no dialog blocks a test run. The callers treat that empty
// path like a cancelled dialog.
QString CBackupWidget::chooseFolder()
{
    if (const std::optional<QString> choice = TestSeam::takeFileChoice())
        return *choice;
    if (TestSeam::autoAnswerModals()) {
        TestSeam::reportModal("folder", tr("browse folder"), QString());
        return QString();
    }
    return QFileDialog::getExistingDirectory(this, tr("browse folder"), QStringLiteral("/"),
                                             QFileDialog::ShowDirsOnly);
}

void CBackupWidget::onDevicesExportPathBtnClicked()
{
    takeChosenPath(m_leDevicesExportPath, chooseFolder());
}

void CBackupWidget::onDevicesImportPathBtnClicked()
{
    takeChosenPath(m_leDevicesImportPath, chooseFolder());
}

void CBackupWidget::onbtnAviBrowseClicked()
{
    takeChosenPath(m_leAviFilePath, chooseFolder());
}

void CBackupWidget::onbtnH264BackClicked()
{
    QString path;
    if (const std::optional<QString> choice = TestSeam::takeFileChoice()) {
        path = *choice;
    } else if (TestSeam::autoAnswerModals()) {
        TestSeam::reportModal("file", tr("Look up File"), QString());
    } else {
        path = QFileDialog::getOpenFileName(this, tr("Look up File"), QStringLiteral("/"),
                                            tr("Record File") + QStringLiteral("(*.h264 *.h265 *.h265x)"));
    }
    takeChosenPath(m_leH264FilePath, path);
}

// ===========================================================================
// Backup and recovery
// ===========================================================================
QString CBackupWidget::currentUserFolder() const
{
    // Looked up at each call, so the path follows the user logged in at that moment.
    Kestrin_UserInfo user{};
    CGlobalLogic::Instance()->getCurrentUser(&user);
    return CMainIni::userDir(LocalText::readField(user.name));
}

QString CBackupWidget::restoreProgramPath()
{
    return CMainIni::programDir() + QStringLiteral("/Vormask");
}

// Touches no widget, so the worker thread can run it. One failed file does not stop the rest; an
// empty list means full success. Same-named files in the backup folder are replaced and others
// there stay untouched.
QStringList CBackupWidget::backupUserData(const QString &userFolder, const QString &backupFolder)
{
    QStringList failed;
    const auto copyInto = [&failed](const QString &from, const QString &to, const QString &name) {
        const QString source = from + QLatin1Char('/') + name;
        const QString target = to + QLatin1Char('/') + name;
        // A database is copied through SQLite only: a byte copy of a file
        // being written may be torn, so a failed copy is reported instead.
        const bool copied = isSqliteDatabase(source) ? copyDatabase(source, target) : copyFile(source, target);
        if (!copied)
            failed << name;
    };
    for (const QString &name : plainFiles(userFolder, kDataPatterns))
        copyInto(userFolder, backupFolder, name);

    const QString mapsFrom = userFolder + QLatin1Char('/') + kMaps;
    const QString mapsTo = backupFolder + QLatin1Char('/') + kMaps;
    // An existing maps folder is reused, so a second backup into the same place works. When it
    // cannot be made, the list gets "maps" once instead of each picture, and no picture is tried.
    if (!QFileInfo(mapsTo).isDir() && !PrivateFile::makeFolder(mapsTo)) {
        failed << kMaps;
        return failed;
    }
    for (const QString &name : plainFiles(mapsFrom, kPicturePatterns))
        copyInto(mapsFrom, mapsTo, name);
    return failed;
}

void CBackupWidget::onDevicesExportClicked()
{
    const QString target = m_leDevicesExportPath->text();
    if (target.contains(kQuote)) {
        FancyMessageBox::showMessage(tr("path name can't contains American single quotes!"));
        return;
    }
    if (target.isEmpty() || !QFileInfo::exists(target)) {
        FancyMessageBox::showMessage(tr("please select file path"));
        return;
    }
    // Resolved here on the GUI thread, so the worker gets a fixed path and does not ask the shared
    // logic object for it.
    const QString userFolder = currentUserFolder();
    // Ends without a message when there is no folder to copy from or a backup is still held;
    // replacing a running QThread would destroy it, which Qt forbids.
    if (!QFileInfo(userFolder).isDir() || m_backupThread)
        return;
    if (isInside(target, userFolder)) {
        // The copies would replace the user's own files, the live log
        // database among them, while they are open.
        FancyMessageBox::showMessage(tr("The backup folder can not be the user data folder or a folder in it!"));
        return;
    }
    // The copy runs on a thread of its own; the page waits for it without
    // holding up the window.
    m_btnBackup->setEnabled(false);
    m_backupThread.reset(QThread::create([this, userFolder, target] {
        const QStringList failed = backupUserData(userFolder, target);
        // Queued to the page's thread, because widgets and message boxes may be used only on the
        // GUI thread.
        QMetaObject::invokeMethod(this, [this, failed] { onBackupFinished(failed); }, Qt::QueuedConnection);
    }));
    ThreadJoin::announceEnd(m_backupThread.get());
    m_backupThread->start();
}

void CBackupWidget::onBackupFinished(const QStringList &failed)
{
    // The queued call can arrive while the worker function is still returning, so the thread is
    // waited for before it is destroyed. The reset is what lets the next backup past the check in
    // onDevicesExportClicked().
    if (m_backupThread) {
        ThreadJoin::wait(m_backupThread.get());
        m_backupThread.reset();
    }
    m_btnBackup->setEnabled(true);
    if (failed.isEmpty())
        FancyMessageBox::showMessage(tr("Backup data succeed"));
    else
        FancyMessageBox::showMessage(tr("Backup data failed: %1").arg(failed.join(QStringLiteral(", "))));
}

bool CBackupWidget::isInside(const QString &path, const QString &folder)
{
    const QString inner = QFileInfo(path).canonicalFilePath();
    const QString outer = QFileInfo(folder).canonicalFilePath();
    if (inner.isEmpty() || outer.isEmpty())
        return false;
    // The added slash keeps siblings apart: for the folder /data/u1, /data/u1/maps is inside,
    // while /data/u10 shares the letters but not "/data/u1/".
    return inner == outer || inner.startsWith(outer + QLatin1Char('/'));
}

// Checks the path, asks, then looks for the program, and quits only after it has started; each
// earlier exit keeps the client running.
void CBackupWidget::onDevicesImportClicked()
{
    const QString source = m_leDevicesImportPath->text();
    if (source.contains(kQuote)) {
        FancyMessageBox::showMessage(tr("path name can't contains American single quotes!"));
        return;
    }
    if (source.isEmpty() || !QFileInfo(source).isDir()) {
        FancyMessageBox::showMessage(tr("please select file path"));
        return;
    }
    if (CMessageBox::question(QApplication::activeWindow(), tr("Prompt"),
                              tr("Recovery data need reboot the application, do you reboot application now?"),
                              tr("Yes"), tr("No"), QString(), 0, -1)
        != kYes)
        return;

    const QString program = restoreProgramPath();
    qCDebug(lcSettings) << "CBackupWidget: restore program" << program;
    const QString programName = QFileInfo(program).fileName();
    // Without the restore program the client keeps running: quitting would
    // only leave the user without a client and without a restore.
    if (!QFileInfo(program).isExecutable()) {
        FancyMessageBox::showMessage(tr("The restore program %1 is not in the program folder.").arg(programName));
        return;
    }
    // Handed over by position: the folder to restore from, the folder of the logged-in user, then
    // the application's name.
    const QStringList arguments{source, currentUserFolder(),
                                CAppVersionInfo::Instance()->versionInfo().strAppName};
    // Detached, so the new process outlives this one, which quits right after.
    if (!QProcess::startDetached(program, arguments)) {
        FancyMessageBox::showMessage(tr("The restore program %1 could not be started.").arg(programName));
        return;
    }
    // exit() only tells the event loop to end; this slot still returns normally first.
    QCoreApplication::exit(0);
}

// ===========================================================================
// Conversion
// ===========================================================================
QString CBackupWidget::aviTarget(const QString &recordFile, const QString &folder)
{
    // Without a slash lastIndexOf() gives -1, so mid(0) keeps the whole name. "/rec/cam1.h265x"
    // with the folder "/out" becomes "cam1.h265x", loses the 6 characters of its kind and gives
    // "/out/cam1.avi".
    const QString name = recordFile.mid(recordFile.lastIndexOf(QLatin1Char('/')) + 1);
    for (const QString &kind : kRecordKinds) {
        if (name.endsWith(kind, Qt::CaseSensitive))
            return folder + QLatin1Char('/') + name.left(name.size() - kind.size()) + QStringLiteral(".avi");
    }
    return {};
}

void CBackupWidget::onbtnConvertClicked()
{
    const QString source = m_leH264FilePath->text();
    const QString folder = m_leAviFilePath->text();
    // Worked out before the folder is checked: with an empty folder it is still "/name.avi", not
    // empty, so an empty target here means a wrong record name and the folder has its own test
    // below.
    const QString target = aviTarget(source, folder);
    if (source.isEmpty() || target.isEmpty()) {
        FancyMessageBox::showMessage(tr("Please select record file format in h264 or h265"));
        return;
    }
    if (folder.isEmpty()) {
        FancyMessageBox::showMessage(tr("please select file path"));
        return;
    }
    if (!QFileInfo(folder).isDir()) {
        FancyMessageBox::showMessage(tr("Directory does not exist"));
        return;
    }
    qCDebug(lcSettings) << "CBackupWidget: convert" << QFileInfo(source).fileName() << "to" << QFileInfo(target).fileName();
    // Its success shows as every conversion's does; a failure is told here.
    CGlobalLogic::Instance()->ChangedRecordFormH264ToAVI(source, target, kUserFileKind, this,
                                                         [](const CRequestEnd &end) {
                                                             if (!end.taken())
                                                                 FancyMessageBox::showMessage(
                                                                     CGlobalLogic::parseError(end.result));
                                                         });
}

void CBackupWidget::onShowConverFinish()
{
    FancyMessageBox::showMessage(tr("Convert finish"));
}
