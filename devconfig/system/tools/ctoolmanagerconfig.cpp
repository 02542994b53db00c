#include "ctoolmanagerconfig.h"

#include "devconfig/system/cothertoolfunctionconfig.h"
#include "devconfig/system/cresumedefaultconfig.h"
#include "devconfig/system/users/cusermanagerconfig.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The button row keeps its design size at every GUI scale.
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 35;

} // namespace

CToolManagerConfig::CToolManagerConfig(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CToolManagerConfig"));
    auto *grid = new QGridLayout(this);

    m_resumeDefaultConfig = new CResumeDefaultConfig(this);
    m_userManagerConfig = new CUserManagerConfig(this);
    m_otherToolFunctionConfig = new COtherToolFunctionConfig(this);
    connect(this, &CToolManagerConfig::updateUserManagerResult, m_userManagerConfig,
            &CUserManagerConfig::onUpdateUserManagerResult);
    connect(this, &CToolManagerConfig::updateUserManagerInfo, m_userManagerConfig,
            &CUserManagerConfig::onUpdateUserManagerInfo);
    connect(this, &CToolManagerConfig::updateDeviceExportConfig, m_otherToolFunctionConfig,
            &COtherToolFunctionConfig::onUpdateExportDeviceConfig);
    connect(this, &CToolManagerConfig::updateDeviceImportConfigResult, m_otherToolFunctionConfig,
            &COtherToolFunctionConfig::onUpdateDeviceImportConfigResult);
    connect(m_otherToolFunctionConfig, &COtherToolFunctionConfig::startUpgrade, this,
            &CToolManagerConfig::startUpgrade);
    connect(m_otherToolFunctionConfig, &CConfigPageBase::returnToMainPanel, this,
            &CToolManagerConfig::returnToMainPanel);

    _configTabView = new QTabWidget(this);
    _configTabView->setStyleSheet(QStringLiteral("QTabWidget{background:transparent;}"));
    _configTabView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grid->addWidget(_configTabView, 0, 0, 1, 4);
    _configTabView->clear();
    _configTabView->addTab(m_resumeDefaultConfig, tr("Resume Default"));
    _configTabView->addTab(m_userManagerConfig, tr("User Manager"));
    _configTabView->addTab(m_otherToolFunctionConfig, tr("Other Function"));

    auto *spacer = new QFrame(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    grid->addWidget(spacer, 1, 0);
    const auto makeButton = [this, grid](const QString &text, int column) {
        auto *button = new QToolButton(this);
        button->setText(text);
        button->setFixedSize(kButtonWidth, kButtonHeight);
        button->setObjectName(QStringLiteral("CommonToolButton"));
        grid->addWidget(button, 1, column);
        return button;
    };
    QToolButton *apply = makeButton(tr("Apply"), 1);
    QToolButton *ok = makeButton(tr("OK"), 2);
    QToolButton *cancel = makeButton(tr("Cancel"), 3);

    connect(apply, &QToolButton::clicked, this, &CToolManagerConfig::onApply);
    connect(ok, &QToolButton::clicked, this, &CToolManagerConfig::onOk);
    connect(cancel, &QToolButton::clicked, this, &CToolManagerConfig::onCancel);
    connect(cancel, &QToolButton::clicked, this, &CToolManagerConfig::returnToMainPanel);
    connect(_configTabView, &QTabWidget::currentChanged, this, &CToolManagerConfig::onTabChanged);
}

CToolManagerConfig::~CToolManagerConfig() = default;

void CToolManagerConfig::onOk()
{
    onApply();
    emit returnToMainPanel();
}

void CToolManagerConfig::onApply()
{
    if (auto *page = qobject_cast<CConfigPageBase *>(_configTabView->currentWidget()))
        page->onSaveConfig();
}

void CToolManagerConfig::onCancel() {}

void CToolManagerConfig::onTabChanged(int) {}

void CToolManagerConfig::showEvent(QShowEvent *event)
{
    if (event->type() == QEvent::Show)
        _configTabView->setCurrentIndex(0);
}
