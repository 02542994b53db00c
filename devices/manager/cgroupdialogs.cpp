/*
 * Builds two small dialogs in code: one adds device groups by name, the other picks the group that
 * devices go into. In the add dialog the edit slot keeps the field trimmed and below the byte
 * limit while the user types; saving then checks the name, compares it with the groups from
 * readDeviceGroups and adds it through CGlobalLogic. The choice dialog has to be filled by
 * updateGroupInfo before it is shown, since its constructor leaves the list empty; saving sends
 * the picked id out as a signal.
 */
#include "cgroupdialogs.h"
#include "devicemanagerhelpers.h"

#include "devicegroups.h"

#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "shell/fancymessagebox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using DeviceManagerHelpers::scaled;

namespace {

// Sizes before scaling: each one passes through scaled() where it is used, and a new one must too.
constexpr int kWidthPx = 400;
constexpr int kHeightPx = 200;
constexpr int kFieldHeightPx = 30;
constexpr int kButtonHeightPx = 35;
constexpr int kAddButtonWidthPx = 80;
constexpr int kChoiceButtonWidthPx = 100;
constexpr int kChoiceLabelWidthPx = 80;
constexpr int kChoiceComboWidthPx = 150;
constexpr int kChoiceRowMarginPx = 30;

// The parent owns the button. All buttons made here share one object name, so a lookup by name
// cannot tell Save from Cancel; the constructors use the returned pointers instead.
QToolButton *toolButton(const QString &text, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(QStringLiteral("CommonToolButton"));
    return b;
}

} // namespace

// ===========================================================================
// CAddGroupDlg
// ===========================================================================
CAddGroupDlg::CAddGroupDlg(QWidget *parent) : CBoxDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("BoxDialog_CAddGroupDlg"));
    // Reads back the flags set above, so it has to follow that call, which replaces the whole set.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(scaled(kWidthPx), scaled(kHeightPx));
    setWindowTitle(tr("Add Group"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(scaled(20), scaled(30), scaled(20), scaled(10));
    outer->setSpacing(scaled(10));

    auto *nameRow = new QHBoxLayout;
    _lableName = new QLabel(tr("Name:"), this);
    _lableName->setFixedHeight(scaled(kFieldHeightPx));
    _lineEditName = new QLineEdit(this);
    _lineEditName->setObjectName(QStringLiteral("lineEditGroupName"));
    _lineEditName->setFixedHeight(scaled(kFieldHeightPx));
    _lineEditName->setPlaceholderText(tr("Input group name please"));
    nameRow->addWidget(_lableName);
    nameRow->addWidget(_lineEditName);
    outer->addLayout(nameRow);

    auto *buttons = new QHBoxLayout;
    QToolButton *save = toolButton(tr("Save"), this);
    QToolButton *saveContinue = toolButton(tr("Save and Continue"), this);
    QToolButton *cancel = toolButton(tr("Cancel"), this);
    save->setFixedSize(scaled(kAddButtonWidthPx), scaled(kButtonHeightPx));
    saveContinue->setFixedHeight(scaled(kButtonHeightPx));
    cancel->setFixedSize(scaled(kAddButtonWidthPx), scaled(kButtonHeightPx));
    buttons->addWidget(save);
    buttons->addWidget(saveContinue);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);

    connect(save, &QToolButton::clicked, this, &CAddGroupDlg::onSave);
    connect(saveContinue, &QToolButton::clicked, this, &CAddGroupDlg::onSaveAndContinue);
    connect(cancel, &QToolButton::clicked, this, &CAddGroupDlg::onCancel);
    connect(_lineEditName, &QLineEdit::textChanged, this, &CAddGroupDlg::onEditGroupName);
}

CAddGroupDlg::~CAddGroupDlg() = default;

QString CAddGroupDlg::lengthNotice()
{
    // The first arg() fills %1 and %2 in one pass, the second puts the number into %3.
    return QStringLiteral("%1 %2 %3").arg(tr("Group name"), tr("Maximum character limit is")).arg(kMaxNameBytes);
}

void CAddGroupDlg::showEvent(QShowEvent *)
{
    // Left where the caller placed it.
}

// Runs on each change of the field and keeps the last accepted text in m_strGroupName. An ASCII
// name of 63 characters passes; a 64th brings the notice and the field falls back to the 63.
// Characters that take two bytes locally reach the limit at the 32nd. An accepted text is written
// back trimmed, so a blank typed at the end vanishes at once.
void CAddGroupDlg::onEditGroupName(const QString &text)
{
    if (LocalText::toLocal8(text).size() >= kMaxNameBytes)
        FancyMessageBox::showMessage(lengthNotice());
    else
        m_strGroupName = text.trimmed();
    // Setting the same text again changes nothing, so this settles at once.
    _lineEditName->setText(m_strGroupName);
}

// Returns true when the name is refused and its notice is out, false when the save may go on. The
// first failing check ends it, so one notice appears at a time.
bool CAddGroupDlg::refuseName(const QString &name, bool checkLength)
{
    const QByteArray bytes = LocalText::toLocal8(name);
    if (bytes.isEmpty()) {
        FancyMessageBox::showMessage(tr("Input group name!"));
        return true;
    }
    if (checkLength && bytes.size() >= kMaxNameBytes) {
        FancyMessageBox::showMessage(lengthNotice());
        return true;
    }
    if (name.contains(QLatin1Char('\''))) {
        FancyMessageBox::showMessage(tr("Group name can't contains American single quotes!"));
        return true;
    }
    return false;
}

void CAddGroupDlg::onSave()
{
    if (refuseName(_lineEditName->text(), true))
        return;
    onSaveAndContinue();
    close();
}

void CAddGroupDlg::onSaveAndContinue()
{
    const QString name = _lineEditName->text();
    if (refuseName(name, false))
        return;
    // The comparison is exact and case-sensitive: with "Lab" stored, "lab" still goes on to the
    // library.
    for (const DeviceGroupEntry &g : readDeviceGroups(QString())) {
        if (g.storedName == name) {
            FancyMessageBox::showMessage(tr("Group name exist!"));
            return;
        }
    }
    const int result = CGlobalLogic::Instance()->addGroup(name);
    if (result <= 0) {
        // Kept for correction: the library said why it refused.
        FancyMessageBox::showMessage(CGlobalLogic::parseError(result));
        return;
    }
    FancyMessageBox::showMessage(tr("Added Success!"));
    // Clearing fires textChanged, so onEditGroupName empties m_strGroupName as well; otherwise an
    // overlong paste for the next group would bring the previous name back.
    _lineEditName->clear();
}

void CAddGroupDlg::onCancel()
{
    close();
}

// ===========================================================================
// CChoiceGroupdlg
// ===========================================================================
CChoiceGroupdlg::CChoiceGroupdlg(QWidget *parent) : CBoxDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("BoxDialog_CChoiceGroupDlg"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(scaled(kWidthPx), scaled(kHeightPx));
    setWindowTitle(tr("Choice Group"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(scaled(20), scaled(30), scaled(20), scaled(10));

    auto *row = new QHBoxLayout;
    row->setContentsMargins(scaled(kChoiceRowMarginPx), scaled(kChoiceRowMarginPx), scaled(kChoiceRowMarginPx),
                            scaled(kChoiceRowMarginPx));
    _lableName = new QLabel(tr("GroupName:"), this);
    _lableName->setFixedSize(scaled(kChoiceLabelWidthPx), scaled(kFieldHeightPx));
    _comboBoxGroupName = new QComboBox(this);
    _comboBoxGroupName->setObjectName(QStringLiteral("comboBoxGroupName"));
    _comboBoxGroupName->setFixedSize(scaled(kChoiceComboWidthPx), scaled(kFieldHeightPx));
    row->addWidget(_lableName);
    row->addWidget(_comboBoxGroupName);
    outer->addLayout(row);

    auto *buttons = new QHBoxLayout;
    QToolButton *save = toolButton(tr("Save"), this);
    QToolButton *cancel = toolButton(tr("Cancel"), this);
    for (QToolButton *b : {save, cancel}) {
        b->setFixedSize(scaled(kChoiceButtonWidthPx), scaled(kButtonHeightPx));
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    connect(save, &QToolButton::clicked, this, &CChoiceGroupdlg::onSave);
    connect(cancel, &QToolButton::clicked, this, &QWidget::close);
}

CChoiceGroupdlg::~CChoiceGroupdlg() = default;

void CChoiceGroupdlg::updateGroupInfo()
{
    // Emptying the list first lets this be called again without doubling entries. Each id travels
    // as the item's user data, narrowed to int, and onSave reads it back from that role.
    _comboBoxGroupName->clear();
    for (const DeviceGroupEntry &g : readDeviceGroups(tr("Default Group")))
        _comboBoxGroupName->addItem(g.name, int(g.id));
}

// With no current item, currentData() is an invalid QVariant whose toInt() gives 0, and that is
// the id sent.
void CChoiceGroupdlg::onSave()
{
    // An empty list offers the default group.
    emit choiceGroupInfo(long(_comboBoxGroupName->currentData(Qt::UserRole).toInt()));
    // Comes after the signal, so directly connected slots have the group before the dialog ends.
    // Cancel closes without sending one.
    accept();
}
