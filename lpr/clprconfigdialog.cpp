/*
 * Builds a frameless window of five setting tabs and passes one device and channel on to the pages
 * in them. The constructor makes the pages and the close button. initData then gives the pages
 * their target, and has to run before the window is shown, since a page reads for that target as
 * its tab appears.
 */
#include "clprconfigdialog.h"

#include "clprautoconrolgatewidget.h"
#include "clprblackwhitelistconfigwidget.h"
#include "clprblackwhitelistimportorexportwidget.h"
#include "clprentryexitsetwidget.h"
#include "clprledshowconfigwidget.h"
#include "shell/cstylemanager.h"

#include <QToolButton>

#include "ui_clprconfigdialog.h"

CLprConfigDialog::CLprConfigDialog(QWidget *parent)
    : CBoxDialog(parent), ui(std::make_unique<Ui::CLprConfigDialog>())
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    ui->setupUi(this);
    setWindowTitle(tr("Plate Config"));
    setObjectName(QStringLiteral("BoxDialog_CLprConfigDialog"));
    setMaximumSize(750, 520);
    // clear() takes the pages out of the tab widget without deleting them, so the two placeholders
    // are deleted by hand.
    ui->tabWidgetLPRConfig->clear();
    // The form's placeholder tabs go with the form.
    delete ui->tab;
    delete ui->tab_2;
    // Nulled so that nobody reaching the form through form() finds a pointer to a deleted page.
    ui->tab = ui->tab_2 = nullptr;
    _lprEntryExitSetWidget = new CLPREntryExitSetWidget(this);
    _lprAutoControlGateWidget = new CLPRAutoConrolGateWidget(this);
    _lprLedShowConfigWidget = new CLPRLedShowConfigWidget(this);
    _lprBlackWhiteConfigWidget = new CLprBlackWhiteListConfigWidget(this);
    _lprBlackWhiteListImportOrExportWidget = new CLPRBlackWhiteListImportOrExportWidget(this);
    QTabWidget *tabs = ui->tabWidgetLPRConfig;
    // addTab moves the page under the tab widget, which deletes it with the window; the member
    // pointers own nothing.
    tabs->addTab(_lprEntryExitSetWidget, tr("Entry Exit Set"));
    tabs->addTab(_lprAutoControlGateWidget, tr("Auto Control Gate"));
    tabs->addTab(_lprLedShowConfigWidget, tr("Led Config"));
    tabs->addTab(_lprBlackWhiteConfigWidget, tr("Black and White List Mode"));
    tabs->addTab(_lprBlackWhiteListImportOrExportWidget, tr("Import and Export"));
    tabs->setCurrentIndex(0);

    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("SysClose"));
    m_close->setFixedSize(25, 25);
    m_close->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_close->setToolTip(tr("Close"));
    m_close->setIcon(QIcon(CStyleManager::styleDir() + QLatin1String("/buttons/sys_cls.png")));
    // In no layout: 725 is the maximum width of 750 less the button's own 25.
    m_close->move(725, 0);
    connect(m_close, &QToolButton::clicked, this, &QDialog::close);
}

CLprConfigDialog::~CLprConfigDialog() = default;

void CLprConfigDialog::initData(long lDeviceID, int nChannel)
{
    _lprEntryExitSetWidget->initData(lDeviceID, nChannel);
    _lprAutoControlGateWidget->initData(lDeviceID, nChannel);
    _lprLedShowConfigWidget->initData(lDeviceID, nChannel);
    _lprBlackWhiteConfigWidget->initData(lDeviceID, nChannel);
    _lprBlackWhiteListImportOrExportWidget->initData(lDeviceID, nChannel);
}
