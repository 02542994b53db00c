/*
 * Builds a frameless dialog from a generated form, styles its title bar and list, and connects the
 * controls once their starting values are set. Most slots have empty bodies, so the controls keep
 * their state only in the widgets themselves. Two paths do more: a drop on the list is caught by
 * eventFilter and handed to onDropEvent, and the close button ends in reject.
 */
#include "cdigichannelcfgpanel.h"

#include "decoderdelegates.h"
#include "shell/cstylemanager.h"
#include "shell/ownedwindow.h"

#include <QDropEvent>
#include <QHeaderView>

CDigiChannelCfgPanel::CDigiChannelCfgPanel(QWidget *parent) : QDialog(parent)
{
    // Must come first: it creates the widgets that all later lines use.
    setupUi(this);
    m_nCurrentChannelId = 0;

    m_titlebar->initUI(CStyleManager::styleDir());
    m_titlebar->setTextColor(CStyleManager::titleTextColor());
    m_titlebar->hideMaxNormal();

    // The view does not own its delegate; the parent given here deletes it.
    m_channelList->setItemDelegate(new CTreeGridDelegate(m_channelList));
    // Drops on a scrolling view are delivered to its viewport, so a filter on the tree itself
    // would not see them.
    m_channelList->viewport()->installEventFilter(this);
    m_channelList->header()->setDefaultAlignment(Qt::AlignCenter);
    m_channelList->setColumnWidth(0, 40);
    m_channelList->setColumnWidth(1, 140);

    m_cmbLinkMode->addItem(tr("Single"));
    m_cmbLinkMode->addItem(tr("Multiple"));
    // The connections are made further down, so filling the box reaches no slot and the starting
    // mode is passed by hand.
    onLinkModeChanged(0);

    // A dialog to the window system: a window manager keeps it above the
    // window of the page that opened it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    OwnedWindow::keepAboveOwner(this);
    translations();
    // The class selector keeps the border on the panel; a bare rule would pass it on to the child
    // widgets.
    setStyleSheet(QStringLiteral("CDigiChannelCfgPanel{border:1px solid black;}"));
    // Hidden but still connected, translated and switched by updateUIEnable, so showing it again
    // takes only this line.
    m_ckbTimeSyn->hide();

    connect(m_cmbChannel, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CDigiChannelCfgPanel::onCurrentChannelChanged);
    connect(m_cmbLinkMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CDigiChannelCfgPanel::onLinkModeChanged);
    connect(m_channelList, &QTreeWidget::itemClicked, this, &CDigiChannelCfgPanel::onTreeItemClicked);
    connect(m_channelList, &QTreeWidget::itemDoubleClicked, this, &CDigiChannelCfgPanel::onTreeItemDoubleClicked);
    // clicked reports only the user's action, so setChecked from code does not call the slot. The
    // combo boxes' currentIndexChanged also fires on changes made by code.
    connect(m_ckbEnable, &QCheckBox::clicked, this, &CDigiChannelCfgPanel::onEnableChanged);
    connect(m_ckbTimeSyn, &QCheckBox::clicked, this, &CDigiChannelCfgPanel::onTimeCheckChanged);
    // onStayTimeChanged has two overloads, so the one taking the text has to be named.
    connect(m_sbTourTime, &QSpinBox::textChanged, this, qOverload<const QString &>(&CDigiChannelCfgPanel::onStayTimeChanged));
    connect(m_btnUpdate, &QToolButton::clicked, this, &CDigiChannelCfgPanel::onBtnUpdate);
    connect(m_btnSave, &QToolButton::clicked, this, &CDigiChannelCfgPanel::onBtnSave);
    connect(m_btnClose, &QToolButton::clicked, this, &CDigiChannelCfgPanel::onBtnCancel);
    connect(m_btnDelete, &QToolButton::clicked, this, &CDigiChannelCfgPanel::onBtnDelete);
    connect(m_btnInsert, &QToolButton::clicked, this, &CDigiChannelCfgPanel::onBtnInsert);
}

void CDigiChannelCfgPanel::setDecoder(long)
{
    // The panel is bound to no record yet: nothing to keep.
}

// Sets the texts anew on each call, except the two link mode entries, which are added in the
// constructor.
void CDigiChannelCfgPanel::translations()
{
    setWindowTitle(tr("CDigiChannelCfgPanel"));
    m_lbChannel->setText(tr("Channel"));
    m_ckbEnable->setText(tr("Enable"));
    m_ckbTimeSyn->setText(tr("TimeSyn"));
    m_lbLinkMode->setText(tr("LinkMode"));
    m_lbStayTime->setText(tr("StayTime"));
    m_lbSecond->setText(tr("Second"));
    m_lbCfgList->setText(tr("ConfigureList"));
    m_channelList->setHeaderLabels({tr("No"), tr("ConfigureName"), tr("RemoteChannel")});
    m_btnDelete->setText(tr("Delete"));
    m_btnInsert->setText(tr("Insert"));
    m_btnUpdate->setText(tr("Update"));
    m_btnSave->setText(tr("save"));
    m_btnClose->setText(tr("Close"));
}

// The channel box, the enable box and the buttons are left out, so they stay usable while the rest
// is off.
void CDigiChannelCfgPanel::updateUIEnable(bool enable)
{
    m_ckbTimeSyn->setEnabled(enable);
    m_cmbLinkMode->setEnabled(enable);
    m_sbTourTime->setEnabled(enable);
    m_channelList->setEnabled(enable);
}

bool CDigiChannelCfgPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_channelList->viewport() && event->type() == QEvent::Drop) {
        onDropEvent(static_cast<QDropEvent *>(event));
        // Returning true ends the event here, so the tree does not insert the dropped items
        // itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CDigiChannelCfgPanel::onUpdateConfig() {}
void CDigiChannelCfgPanel::onBtnUpdate() {}
void CDigiChannelCfgPanel::onBtnSave()
{
    // Calls the overload without arguments, not the one connected to the spin box.
    onStayTimeChanged();
}
void CDigiChannelCfgPanel::onBtnDelete() {}
void CDigiChannelCfgPanel::onBtnInsert() {}
void CDigiChannelCfgPanel::onBtnCancel()
{
    reject();
}
void CDigiChannelCfgPanel::onEnableChanged(bool) {}
void CDigiChannelCfgPanel::onTimeCheckChanged(bool) {}
void CDigiChannelCfgPanel::onSingleCfgNumChanged(const QString &) {}
void CDigiChannelCfgPanel::onStayTimeChanged(const QString &) {}
void CDigiChannelCfgPanel::onStayTimeChanged() {}
void CDigiChannelCfgPanel::onCurrentChannelChanged(int) {}
void CDigiChannelCfgPanel::onDropEvent(QDropEvent *event)
{
    event->accept();
}
void CDigiChannelCfgPanel::onLinkModeChanged(int) {}
void CDigiChannelCfgPanel::onTreeItemClicked(QTreeWidgetItem *, int) {}
void CDigiChannelCfgPanel::onTreeItemDoubleClicked(QTreeWidgetItem *, int) {}
