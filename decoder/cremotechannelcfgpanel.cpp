/*
 * Builds a frameless dialog from its generated form, fills the combo boxes, limits the number
 * fields and connects the two buttons. Cancel ends in reject(), while the Ok button and the Enter
 * keys share onOk.
 */
#include "cremotechannelcfgpanel.h"

#include "shell/cstylemanager.h"
#include "shell/ownedwindow.h"

#include "shell/strictvalidators.h"
#include <QKeyEvent>

CRemoteChannelCfgPanel::CRemoteChannelCfgPanel(QWidget *parent) : QDialog(parent)
{
    // Creates the controls, so it has to run before the lines below that use them.
    setupUi(this);

    m_titlebar->initUI(CStyleManager::styleDir());
    m_titlebar->setTextColor(CStyleManager::titleTextColor());
    m_titlebar->hideMaxNormal();

    m_cmbDevType->addItems({QStringLiteral("IPC"), QStringLiteral("DVR"), QStringLiteral("HVR")});
    m_cmbProtocol->addItems({QStringLiteral("KORVA"), QStringLiteral("ONVIF")});
    // Filled but hidden: the user cannot change the protocol, and the first entry stays current
    // unless code picks another.
    m_lbProtocal->hide();
    m_cmbProtocol->hide();
    m_cmbStreamType->addItems({tr("Main Stream"), tr("Extern Stream")});

    m_leChannel->setValidator(new CStrictIntValidator(1, 32, this)); // 33 is refused as typed
    m_lePort->setValidator(new CStrictIntValidator(0, 65535, this));

    translations();
    // A dialog to the window system: a window manager keeps it above the
    // window of its host.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    OwnedWindow::keepAboveOwner(this);
    setStyleSheet(QStringLiteral("QDialog{border:1px solid black;}"));

    connect(m_btnOk, &QToolButton::clicked, this, &CRemoteChannelCfgPanel::onOk);
    connect(m_btnCancel, &QToolButton::clicked, this, &CRemoteChannelCfgPanel::onCancel);
}

// Sets texts only, so it can run again at any time after setupUi.
void CRemoteChannelCfgPanel::translations()
{
    setWindowTitle(tr("CRemoteChannelCfgPanel"));
    m_lbCfgName->setText(tr("CofigureName"));
    m_lbDevType->setText(tr("DeviceType"));
    m_lbProtocal->setText(tr("Protocal"));
    m_lbChannel->setText(tr("RemoteChannel"));
    m_lbStream->setText(tr("Stream"));
    m_lbIP->setText(tr("IP"));
    m_lbPort->setText(tr("Port"));
    m_lbUserName->setText(tr("UserName"));
    m_lbPassWord->setText(tr("PassWord"));
    m_btnOk->setText(tr("Ok"));
    m_btnCancel->setText(tr("Cancel"));
}

void CRemoteChannelCfgPanel::onOk()
{
    // Bound to no record: nothing to take over yet.
}

void CRemoteChannelCfgPanel::onCancel()
{
    reject();
}

void CRemoteChannelCfgPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return)
        onOk();
    // The base class still gets the key, so Escape keeps closing the dialog.
    QDialog::keyPressEvent(event);
}
