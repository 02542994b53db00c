#include "ccapturedialog.h"
#include "ui_ccapturedialog.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/testseam.h"
#include "shell/ownedwindow.h"

#include <QDateTime>
#include <QDebug>
#include <QFileDialog>
#include <QImageReader>
#include <QScreen>
#include <QShowEvent>

namespace {

int scaled(int designPx)
{
    return int(float(designPx) * CMainIni::GetGuiScale());
}

// The format the picture really has, whatever its name says.
QString formatText(const QByteArray &readerFormat)
{
    const QByteArray format = readerFormat.toLower();
    if (format == "jpeg" || format == "jpg")
        return QStringLiteral("JPG");
    return QString::fromLatin1(format.toUpper());
}

// Everything after the last "/", or the whole path without one.
QString fileNamePart(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Everything before the last "/", or the whole path without one.
QString folderPart(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.left(slash);
}

} // namespace

CCaptureDialog::CCaptureDialog(QWidget *parent)
    : CBoxDialog(parent, Standard | ScaledGradient), ui(std::make_unique<Ui::CCaptureDialog>())
{
    setObjectName(QStringLiteral("BoxDialog_CCaptureDlg"));
    ui->setupUi(this);
    setWindowTitle(tr("Capture Infomation"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Room above the grid for the painted title band.
    ui->gridLayout->setContentsMargins(scaled(10), scaled(50), scaled(10), scaled(10));
    ui->Picture->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    ui->textEditReason->setText(tr("Daily maintenance"));
    ui->textEditReason->selectAll();
    ui->textEditReason->hide();
    ui->labelReson->hide();

    for (QToolButton *button : {ui->toolButtonSave, ui->toolButtonCancel}) {
        button->setObjectName(QStringLiteral("CommonToolButton"));
        button->setFixedSize(scaled(kButtonWidth), scaled(kButtonHeight));
    }
    connect(ui->toolButtonSave, &QToolButton::clicked, this, &CCaptureDialog::onSavePicure);
    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &CCaptureDialog::onCancel);

    setFixedSize(scaled(kWidth), scaled(kHeight));
}

CCaptureDialog::~CCaptureDialog() = default;

int CCaptureDialog::setImage(long deviceId, int channel, int, const QString &path)
{
    // Loaded before anything is filled in: a picture that cannot be read
    // leaves the dialog describing the one it showed before.
    QImageReader reader(path);
    // Asked before reading: the reader forgets it once the file is read.
    const QByteArray format = path.isEmpty() ? QByteArray() : reader.format();
    const QImage image = path.isEmpty() ? QImage() : reader.read();
    if (image.isNull()) {
        qWarning() << "CCaptureDialog: cannot load the snapshot" << path << ":"
                   << (path.isEmpty() ? QStringLiteral("no file name") : reader.errorString());
        _bLoadedImg = false;
        return -1;
    }
    _picName = path;
    _image = image;
    _bLoadedImg = true;

    Kestrin_DeviceInfo device;
    // An unknown device leaves the record's empty name: the dialog still shows.
    CGlobalLogic::Instance()->getDeviceInfo(deviceId, &device);
    ui->labelDeviceName->setText(LocalText::readField(device.name));
    // Operators count channels from 1.
    ui->labelChannel->setText(QString::number(channel + 1));
    ui->groupBoxPic->setTitle(fileNamePart(path));
    ui->labelDateTime->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd,hh:mm:ss")));
    ui->labelFormat->setText(formatText(format));
    ui->labelSize->setText(QStringLiteral("%1*%2").arg(_image.width()).arg(_image.height()));
    ui->lineEditSavePath->setText(folderPart(path));
    return 0;
}

int CCaptureDialog::exec()
{
    if (TestSeam::autoAnswerModals()) {
        TestSeam::reportModal("capture", windowTitle(), _picName);
        setResult(QDialog::Accepted);
        return QDialog::Accepted;
    }
    // The dialog belongs to no window; while a grid is at full screen it
    // stands over the full-screen window, where the operator sees the
    // picture, and gives the keyboard back to it.
    OwnedWindow::keepAboveOwner(this, OwnedWindow::fullScreenWindow());
    return CBoxDialog::exec();
}

void CCaptureDialog::onSavePicure()
{
    accept();
}

void CCaptureDialog::onCancel()
{
    close();
}

void CCaptureDialog::onBrowseSavePath()
{
    const QString caption = tr("Open Directory");
    if (TestSeam::autoAnswerModals()) {
        TestSeam::reportModal("folder", caption, ui->lineEditSavePath->text());
        return;
    }
    const QString folder = QFileDialog::getExistingDirectory(this, caption, ui->lineEditSavePath->text(),
                                                             QFileDialog::ShowDirsOnly |
                                                                 QFileDialog::DontResolveSymlinks);
    if (!folder.isEmpty())
        ui->lineEditSavePath->setText(folder);
}

void CCaptureDialog::showEvent(QShowEvent *event)
{
    // Centred the first time only; later snapshots open where the operator
    // last left the dialog.
    if (!m_placed) {
        m_placed = true;
        if (const QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
    if (event->type() == QEvent::Show && !_image.isNull() && _bLoadedImg) {
        int width = ui->Picture->width();
        int height = int(double(_image.height()) / double(_image.width()) * width);
        // Never taller than the room its frame has: a picture taller than the
        // width allows keeps its proportions at that height, whole.
        const int room = ui->groupBoxPic->layout() ? ui->groupBoxPic->layout()->contentsRect().height() : 0;
        if (room > 0 && height > room) {
            width = int(double(_image.width()) / double(_image.height()) * room);
            height = room;
        }
        // Fixed from here on: later pictures keep this width.
        ui->Picture->setFixedSize(width, height);
        ui->Picture->setPixmap(
            QPixmap::fromImage(_image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    }
    QWidget::showEvent(event);
}
