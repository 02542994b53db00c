#include "cusermanageraddgroup.h"
#include "ui_cusermanageraddgroup.h"

#include "devconfig/system/cconfigpagebase.h"
#include "core/cgloballogic.h"
#include "shell/fancymessagebox.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kTypeAdd = DeviceConfig_UserManagerAddGroup;
constexpr int kTypeModify = DeviceConfig_UserManagerModifyGroup;
constexpr int kNameChars = 15;
constexpr int kMemoChars = 25;
constexpr int kLabelWidthPx = 120;
constexpr int kLabelHeightPx = 25;
constexpr int kFieldWidthPx = 120;
constexpr int kMemoWidthPx = 170;
constexpr int kRowHeightPx = 22;
constexpr int kButtonWidthPx = 75;
constexpr int kButtonHeightPx = 25;
constexpr int kDialogWidthPx = 400;
constexpr int kDialogHeightPx = 450;
constexpr int kMarginSidePx = 40;
constexpr int kMarginTopPx = 60;
constexpr int kSpacingPx = 10;
constexpr int kInnerSpacingPx = 6;
constexpr int kNoColumnWidthPx = 70;
constexpr int kRightColumnWidthPx = 300;

using UserManagerCommon::readText;
using UserManagerCommon::writeText;

} // namespace

CUserManagerAddGroup::CUserManagerAddGroup(QWidget *parent)
    : CBoxDialog(parent), ui(std::make_unique<Ui::CUserManagerAddGroup>())
{
    setObjectName(QStringLiteral("BoxDialog_CUserManagerAddGroup"));
    ui->setupUi(this);
    limitUi();
    BoxDialog::centreOnScreen(this);
    ui->checkBoxSelectAll->setChecked(false);

    m_RightModel = new QStandardItemModel(this);
    m_RightModel->setHorizontalHeaderLabels({tr("No."), tr("Authority")});
    QTableView *table = ui->tableViewRight;
    table->setModel(m_RightModel);
    table->setColumnWidth(0, CConfigPageBase::scaled(kNoColumnWidthPx));
    table->setColumnWidth(1, CConfigPageBase::scaled(kRightColumnWidthPx));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSortIndicatorShown(true);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    table->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));
    ui->lineEditGroup->setMaxLength(kNameChars);

    ui->toolButtonOK->setObjectName(QStringLiteral("CommonToolButton"));
    ui->toolButtonCancel->setObjectName(QStringLiteral("CommonToolButton"));
    connect(ui->toolButtonOK, &QToolButton::clicked, this, &CUserManagerAddGroup::onbtnOK);
    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &CUserManagerAddGroup::onbtnCancel);
    connect(ui->checkBoxSelectAll, &QCheckBox::stateChanged, this, &CUserManagerAddGroup::onIsSelectAll);
    connect(ui->comboBoxGroupName, &QComboBox::currentIndexChanged, this, &CUserManagerAddGroup::onGroupNameChanged);
}

CUserManagerAddGroup::~CUserManagerAddGroup() = default;

void CUserManagerAddGroup::limitUi()
{
    const auto s = &CConfigPageBase::scaled;
    ui->gridLayout_3->setContentsMargins(s(kMarginSidePx), s(kMarginTopPx), s(kMarginSidePx), s(kMarginSidePx));
    ui->gridLayout_3->setHorizontalSpacing(s(kSpacingPx));
    ui->gridLayout_3->setVerticalSpacing(s(kSpacingPx));
    ui->gridLayout->setSpacing(s(kInnerSpacingPx));
    ui->gridLayout_2->setSpacing(s(kInnerSpacingPx));
    ui->labelGroup->setFixedSize(s(kLabelWidthPx), s(kRowHeightPx));
    ui->comboBoxGroupName->setFixedSize(s(kFieldWidthPx), s(kRowHeightPx));
    ui->labelGroupName->setMinimumSize(s(kLabelWidthPx), s(kLabelHeightPx));
    ui->lineEditGroup->setFixedSize(s(kFieldWidthPx), s(kRowHeightPx));
    ui->labelDescribe->setMinimumSize(s(kLabelWidthPx), s(kLabelHeightPx));
    ui->lineEditDescribe->setFixedSize(s(kMemoWidthPx), s(kRowHeightPx));
    ui->lineEditDescribe->setMaxLength(kMemoChars);
    ui->checkBoxSelectAll->setFixedSize(s(kLabelWidthPx), s(kRowHeightPx));
    ui->toolButtonOK->setFixedSize(s(kButtonWidthPx), s(kButtonHeightPx));
    ui->toolButtonCancel->setFixedSize(s(kButtonWidthPx), s(kButtonHeightPx));
    setFixedSize(s(kDialogWidthPx), s(kDialogHeightPx));
}

int CUserManagerAddGroup::rightCount() const
{
    return _userManagerInfo ? std::clamp(_userManagerInfo->rigthNum, 0, kKestrinMaxRights) : 0;
}

int CUserManagerAddGroup::setAddGroupInfo(long lDeviceID, int nChannel, int nConfigType,
                                          const tagKestrin_UserManageInfo *info, const STR_RIGHT_LANGUAGE *language)
{
    if (!info)
        return 0;
    _lDeviceID = lDeviceID;
    _nChannel = nChannel;
    _nConfigType = nConfigType;
    const bool modify = nConfigType == kTypeModify;
    if (modify) {
        ui->toolButtonOK->setText(tr("Modify"));
        _modifyGroupInfo = std::make_unique<tagKestrin_ConfigModifyGroup>();
        std::memset(_modifyGroupInfo.get(), 0, sizeof(tagKestrin_ConfigModifyGroup));
    } else {
        ui->toolButtonOK->setText(tr("Add"));
        _groupInfo = std::make_unique<tagKestrin_UserGroupInfo>();
        std::memset(_groupInfo.get(), 0, sizeof(tagKestrin_UserGroupInfo));
    }
    _userManagerInfo = std::make_unique<tagKestrin_UserManageInfo>();
    std::memcpy(_userManagerInfo.get(), info, sizeof(tagKestrin_UserManageInfo));

    _strRight_Language.strRightList.clear();
    _strRight_Language.strRight_tr_List.clear();
    if (language) {
        _strRight_Language.strRightList = language->strRightList;
        _strRight_Language.strRight_tr_List = language->strRight_tr_List;
    }

    {
        const QSignalBlocker blockAll(ui->checkBoxSelectAll);
        ui->checkBoxSelectAll->setChecked(false);
    }
    {
        const QSignalBlocker blockBox(ui->comboBoxGroupName);
        ui->comboBoxGroupName->clear();
        ui->labelGroup->setVisible(modify);
        ui->comboBoxGroupName->setVisible(modify);
        if (modify) {
            const int groups = std::clamp(_userManagerInfo->groupNum, 0, kKestrinMaxGroups);
            for (int j = 0; j < groups; ++j) {
                const QString name = readText(_userManagerInfo->groupList[j].name);
                ui->comboBoxGroupName->addItem(name, name);
            }
            ui->comboBoxGroupName->setCurrentIndex(groups > 0 ? 0 : -1);
        }
    }

    m_RightModel->removeRows(0, m_RightModel->rowCount());
    for (int k = 0; k < rightCount(); ++k) {
        auto *number = new QStandardItem(QString::number(k + 1));
        number->setTextAlignment(Qt::AlignCenter);
        number->setCheckable(true);
        const QString name = readText(_userManagerInfo->rightList[k].name);
        const int p = getNumByRightLanguage(name);
        auto *label = new QStandardItem(p >= 0 && p < _strRight_Language.strRight_tr_List.size()
                                            ? _strRight_Language.strRight_tr_List.at(p)
                                            : name);
        label->setTextAlignment(Qt::AlignCenter);
        m_RightModel->insertRow(k, {number, label});
    }
    ui->lineEditGroup->clear();
    ui->lineEditDescribe->clear();
    addGroupInfo(0);
    // Modifying with no group to modify: nothing can be sent.
    ui->toolButtonOK->setEnabled(!modify || ui->comboBoxGroupName->count() > 0);
    return 1;
}

void CUserManagerAddGroup::addGroupInfo(int index)
{
    if (index < 0 || !_userManagerInfo)
        return;
    if (_nConfigType != kTypeModify) {
        ui->lineEditGroup->clear();
        ui->lineEditDescribe->clear();
        for (int row = 0; row < m_RightModel->rowCount(); ++row)
            m_RightModel->item(row, 0)->setCheckState(Qt::Checked);
        return;
    }
    if (index >= std::clamp(_userManagerInfo->groupNum, 0, kKestrinMaxGroups))
        return;
    const tagKestrin_UserGroupInfo &g = _userManagerInfo->groupList[index];
    ui->lineEditGroup->setText(readText(g.name));
    ui->lineEditDescribe->setText(readText(g.memo));
    const QStringList held = UserManagerCommon::readRights(g.rigthNum, g.rights);
    for (int row = 0; row < m_RightModel->rowCount(); ++row) {
        const bool has = held.contains(readText(_userManagerInfo->rightList[row].name));
        m_RightModel->item(row, 0)->setCheckState(has ? Qt::Checked : Qt::Unchecked);
    }
}

int CUserManagerAddGroup::getNumByRightLanguage(const QString &name) const
{
    return _strRight_Language.getNumByRightLanguage(name);
}

bool CUserManagerAddGroup::isTrueName(const QString &name) const
{
    return UserManagerCommon::isTrueName(name, UserManagerCommon::NameKind::Group);
}

void CUserManagerAddGroup::onIsSelectAll(int state)
{
    const Qt::CheckState check = state == Qt::Checked ? Qt::Checked : Qt::Unchecked;
    for (int row = 0; row < m_RightModel->rowCount(); ++row)
        m_RightModel->item(row, 0)->setCheckState(check);
}

void CUserManagerAddGroup::onGroupNameChanged(int index)
{
    addGroupInfo(index);
}

QStringList CUserManagerAddGroup::checkedRights() const
{
    QStringList names;
    for (int row = 0; row < m_RightModel->rowCount() && row < rightCount(); ++row)
        if (m_RightModel->item(row, 0)->checkState() == Qt::Checked)
            names << readText(_userManagerInfo->rightList[row].name);
    return names;
}

void CUserManagerAddGroup::onbtnOK()
{
    if (!_userManagerInfo || !isTrueName(ui->lineEditGroup->text()))
        return;
    const bool modify = _nConfigType == kTypeModify;
    tagKestrin_UserGroupInfo *group = nullptr;
    if (modify) {
        // The group to change, by the name the device knows it by; with no
        // group chosen there is nothing to send.
        const int index = ui->comboBoxGroupName->currentIndex();
        if (!_modifyGroupInfo || index < 0)
            return;
        std::memset(_modifyGroupInfo.get(), 0, sizeof(tagKestrin_ConfigModifyGroup));
        writeText(_modifyGroupInfo->GroupName, ui->comboBoxGroupName->itemData(index).toString());
        group = &_modifyGroupInfo->Group;
    } else {
        if (!_groupInfo)
            return;
        std::memset(_groupInfo.get(), 0, sizeof(tagKestrin_UserGroupInfo));
        group = _groupInfo.get();
    }
    writeText(group->memo, ui->lineEditDescribe->text());
    writeText(group->name, ui->lineEditGroup->text());
    const QStringList rights = checkedRights();
    UserManagerCommon::writeRights(group->rigthNum, group->rights, rights);
    if (rights.isEmpty()) {
        FancyMessageBox::showMessage(tr("Empty Authority"));
        return;
    }
    // Each request keeps a record of its own until its result: a second OK
    // or a new opening never rewrites a record the library may still read.
    const int type = modify ? kTypeModify : kTypeAdd;
    const int size = modify ? int(sizeof(tagKestrin_ConfigModifyGroup)) : int(sizeof(tagKestrin_UserGroupInfo));
    char *record = m_requests.keep(type, modify ? static_cast<const void *>(_modifyGroupInfo.get())
                                                : static_cast<const void *>(_groupInfo.get()),
                                   size);
    CGlobalLogic::Instance()->saveDeviceConfig(_lDeviceID, _nChannel, type, record, size);
}

void CUserManagerAddGroup::onbtnCancel()
{
    _userManagerInfo.reset();
    _groupInfo.reset();
    _modifyGroupInfo.reset();
    reject();
}

void CUserManagerAddGroup::onUpdateAddGroupResult(int nResult)
{
    takeResult(kTypeAdd, nResult, tr("Add Group Success!"), tr("Add Group Failed!"));
}

void CUserManagerAddGroup::onUpdateModifyGroupResult(int nResult)
{
    takeResult(kTypeModify, nResult, tr("Modify Group Success!"), tr("Modify Group Failed!"));
}

void CUserManagerAddGroup::takeResult(int type, int nResult, const QString &success, const QString &failure)
{
    m_requests.release(type);
    FancyMessageBox::showMessage(UserManagerCommon::resultNotice(nResult, success, failure));
    if (nResult <= 0)
        return;
    _userManagerInfo.reset();
    _groupInfo.reset();
    _modifyGroupInfo.reset();
    accept();
}
