/*
 * Draws one channel tile and turns a click on its small button into a signal carrying the tile's
 * id. The click and setDAStatus change just the toggle state; the next paint picks the icon that
 * matches it. Hiding the frame hides the button and also stops the icon lookup.
 */
#include "cchndamodewnd.h"
#include "ui_cchndamodewnd.h"

#include "devconfig/system/cconfigpagebase.h"
#include "shell/cstylemanager.h"

#include <QIcon>
#include <QPainter>
#include <QStyleOption>

CChnDAModeWnd::CChnDAModeWnd(QWidget *parent, int id) : QWidget(parent), m_nId(id), ui(new Ui::CChnDAModeWnd)
{
    ui->setupUi(this);
    ui->label->clear();
    ui->frame->hide();
    ui->btnDAChange->setStyleSheet(QStringLiteral("QToolButton{background:rgba(0,0,0,0);}"));
    const auto s = &CConfigPageBase::scaled;
    ui->frame->setFixedHeight(s(18));
    ui->btnDAChange->setFixedSize(s(40), s(16));
    ui->btnDAChange->setIconSize(QSize(s(40), s(16)));
    ui->horizontalLayout->setContentsMargins(0, 0, s(5), s(2));
}

CChnDAModeWnd::~CChnDAModeWnd()
{
    delete ui;
}

void CChnDAModeWnd::setBtnVisible(bool visible)
{
    ui->frame->setVisible(visible);
}

bool CChnDAModeWnd::btnVisible() const
{
    // Asks for the explicit hidden flag, so the answer is right even while the tile or its page is
    // not on screen.
    return !ui->frame->isHidden();
}

void CChnDAModeWnd::setChannelText(const QString &text)
{
    ui->label->setText(text);
}

QString CChnDAModeWnd::channelText() const
{
    return ui->label->text();
}

// Connected through its name by setupUi, so renaming the slot or the button breaks the link. The
// state flips before the signal: a tile at 1 already reports type 0 to the receiver. nModule is
// left to the page.
void CChnDAModeWnd::on_btnDAChange_clicked()
{
    m_nType = m_nType == 0 ? 1 : 0;
    emit updateChannelMode(m_nId);
}

void CChnDAModeWnd::setDAStatus(bool nType)
{
    m_nType = nType ? 1 : 0;
}

void CChnDAModeWnd::paintEvent(QPaintEvent *event)
{
    if (!ui->frame->isHidden()) {
        const QString path = CStyleManager::styleDir()
            + (m_nType == 1 ? QStringLiteral("/icons/toD.png") : QStringLiteral("/icons/toA.png"));
        // The icon follows the toggle state at every paint; the file is read
        // again only when the state or the skin changed.
        if (path != m_iconPath) {
            m_iconPath = path;
            ui->btnDAChange->setIcon(QIcon(path));
        }
    }
    // A plain QWidget draws no style sheet border of its own.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
