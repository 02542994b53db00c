/*
 * Shows the crash report, takes an optional description and can start the client again.
 * setReportInfo supplies the path and text that onRestartApp and close use, so it comes before the
 * user can press a button. Both buttons end in close, which writes out the report when the box is
 * ticked.
 */
#include "crashvane.h"

#include "ui_crashvane.h"

#include <QDebug>
#include <QPixmap>
#include <QProcess>

namespace {
constexpr int kCryPictureSize = 40;
}

Crashvane::Crashvane(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(std::make_unique<Ui::CrashvaneClass>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->textEditDescription->hide();

    ui->labelCry->setPixmap(QPixmap(QStringLiteral(":/Resources/cry.png")));
    ui->labelCry->resize(kCryPictureSize, kCryPictureSize);
    ui->labelCry->setFixedSize(kCryPictureSize, kCryPictureSize);

    m_starter = [](const QString &program) { return QProcess::startDetached(program, {}); };

    connect(ui->checkBoxSendReport, &QCheckBox::stateChanged, this, &Crashvane::onCheckSendReportStateChanged);
    connect(ui->pushButtonCancel, &QPushButton::clicked, this, &Crashvane::close);
    connect(ui->pushButtonRestartApp, &QPushButton::clicked, this, &Crashvane::onRestartApp);
}

// Defined here, where Ui::CrashvaneClass is complete; the header only declares it, and unique_ptr
// could not delete it there.
Crashvane::~Crashvane() = default;

void Crashvane::setReportInfo(const QString &appPath, const QString &reportText)
{
    m_appPath = appPath;
    m_reportText = reportText;
    ui->textEditErrorCode->setPlainText(reportText);
}

void Crashvane::setStarter(Starter starter)
{
    m_starter = std::move(starter);
}

void Crashvane::onCheckSendReportStateChanged(int state)
{
    ui->textEditDescription->setVisible(state == Qt::Checked);
}

void Crashvane::close()
{
    if (ui->checkBoxSendReport->isChecked()) {
        const QString report = m_reportText + QLatin1Char('\n') + ui->textEditDescription->toPlainText();
        // Only written out, nowhere sent.
        qInfo().noquote() << report;
        emit sig_reportWritten(report);
    }
    // Qualified, since a bare close() would call this method again without end.
    QDialog::close();
}

void Crashvane::onRestartApp()
{
    qDebug("restart app :%s", qPrintable(m_appPath));
    // Without a path nothing is started, but the window still goes through close.
    if (!m_appPath.isEmpty())
        m_starter(m_appPath);
    close();
}
