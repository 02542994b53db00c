/*
 * Collects a picture path and a map name, checks them and passes them on through addMap. The
 * opener's answer comes back through m_nAddMapResult while that signal is being handled, and
 * decides whether the dialog closes. browsePicture is static, so the picture can also be chosen
 * before a dialog exists.
 */
#include "ceditmapsources.h"
#include "ui_ceditmapsources.h"

#include "core/ini/cmainini.h"
#include "core/testseam.h"
#include "shell/fancymessagebox.h"

#include <QDir>
#include <QFileDialog>

namespace {

int scaled(int designPx)
{
    return int(float(designPx) * CMainIni::GetGuiScale());
}

const char *const kPictureFilter = "*.png *.xpm *.jpg *.bmp";

} // namespace

CEditMapSources::CEditMapSources(QWidget *parent)
    : CBoxDialog(parent)
    , ui(new Ui::CEditMapSources)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->setupUi(this);
    setWindowTitle(tr("Add Map"));
    ui->mapName->setMaxLength(kNameMaxChars);
    // The names change after setupUi, which connects the on_..._clicked slots by object name;
    // renaming the buttons earlier would leave them unconnected.
    setObjectName(QStringLiteral("BoxDialog_CEditMapSources"));
    ui->browse->setObjectName(QStringLiteral("CommonToolButton"));
    ui->btnOK->setObjectName(QStringLiteral("CommonToolButton"));
    ui->btnCancel->setObjectName(QStringLiteral("CommonToolButton"));

    setFixedSize(scaled(kWidth), scaled(kHeight));
    ui->gridLayout->setContentsMargins(scaled(40), scaled(60), scaled(40), scaled(20));
    ui->filepath->setFixedSize(scaled(250), scaled(25));
    ui->browse->setFixedSize(scaled(75), scaled(25));
    ui->mapName->setFixedSize(scaled(150), scaled(25));
    ui->btnOK->setMinimumSize(scaled(75), scaled(25));
    ui->btnCancel->setMinimumSize(scaled(75), scaled(25));
    m_nAddMapResult = 1;
}

CEditMapSources::~CEditMapSources()
{
    delete ui;
}

void CEditMapSources::setFile(const QString &path)
{
    ui->filepath->setText(path);
}

// A queued choice wins over the automatic answer, which reports the dialog and returns an empty
// path; the real chooser opens when neither applies.
QString CEditMapSources::browsePicture(QWidget *parent)
{
    if (const std::optional<QString> choice = TestSeam::takeFileChoice())
        return *choice;
    if (TestSeam::autoAnswerModals()) {
        TestSeam::reportModal("file", tr("Browse"), QString());
        return QString();
    }
    return QFileDialog::getOpenFileName(parent, tr("Browse"), QDir::currentPath(), QLatin1String(kPictureFilter));
}

const QString &CEditMapSources::forbiddenNameCharacters()
{
    static const QString characters = QStringLiteral("<>.[]%\"\\/|:*'?");
    return characters;
}

// Takes in a failure alone: a later non-zero result during the same signal cannot cover up an
// earlier 0.
void CEditMapSources::onSetAddMapResult(int result)
{
    if (result == 0)
        m_nAddMapResult = 0;
}

void CEditMapSources::on_btnOK_clicked()
{
    fileName = ui->filepath->text();
    mapName = ui->mapName->text();
    if (fileName.isEmpty()) {
        FancyMessageBox::showMessage(tr("The path of picture is empty!"));
        return;
    }
    if (mapName.isEmpty()) {
        FancyMessageBox::showMessage(tr("The name of picture is empty!"));
        return;
    }
    for (const QChar c : forbiddenNameCharacters()) {
        if (mapName.contains(c)) {
            FancyMessageBox::showMessage(tr("The name can not contain <>.[]%\"\\/|:*'?!"));
            return;
        }
    }
    // The result is read right after this line, so the opener has to be connected directly; a
    // queued slot would answer too late.
    emit addMap(fileName, mapName);
    // A failure keeps the dialog open and is reset to 1, so the next OK is judged afresh.
    if (m_nAddMapResult != 0)
        accept();
    else
        m_nAddMapResult = 1;
}

void CEditMapSources::on_btnCancel_clicked()
{
    reject();
}

void CEditMapSources::on_browse_clicked()
{
    ui->filepath->setText(browsePicture(this));
}
