/*
 * Shows how a camera uses its black and white lists and writes the operator's changes back.
 * Showing the page starts a read through m_exchange, which works on m_lprBlackWhiteListModeAll;
 * the answer is spread over the controls by loadEntry, which also keeps a snapshot of them in
 * m_shown. Apply compares the controls with that snapshot, patches the differences into the same
 * record and sends it. Clicks on the option controls pass through one signal mapper to
 * onRadioBtnWorkMode, which keeps the combinations valid. Apply stays disabled until a record of
 * the current target is held.
 */
#include "clprblackwhitelistconfigwidget.h"

#include "core/cgloballogic.h"
#include "shell/fancymessagebox.h"

#include <QButtonGroup>
#include <QShowEvent>
#include <QSignalMapper>

#include "ui_clprblackwhitelistconfigwidget.h"

namespace {

// Index into m_shown and the tens digit of a mapper number. Black comes first here, the other way
// round from the name tables of the import and export page.
enum { kBlack = 0, kWhite = 1 };
// Mapper numbers within a list; the white list's are 10 higher.
enum {
    kOffline = 0,
    kAlways = 1,
    kClose = 2,
    kLength1 = 3,
    kLength3 = 5,
    kExact = 6,
    kIgnoreChinese = 7,
    kSimilar = 8,
    kPlain = 9,
    kPerList = 10,
};
constexpr int kRecordBytes = int(sizeof(tagKestrin_LprBlackWhiteListModeAll));

} // namespace

// m_exchange is given the address of the record member. The header declares the record before the
// exchange, so it is built earlier and destroyed later; that order has to stay.
CLprBlackWhiteListConfigWidget::CLprBlackWhiteListConfigWidget(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::CLprBlackWhiteListConfigWidget>()),
      m_exchange(DeviceConfigByFunction_LPRBlackWhiteListMode, &m_lprBlackWhiteListModeAll, kRecordBytes)
{
    ui->setupUi(this);
    m_exchange.onExpiredNotice(this, tr("Get Black White List Mode Config Failed"), tr("Set Black White List Mode Config Failed"));
    m_exchange.onSettled(this, [this](long device, int channel, int result) { savedResult(device, channel, result); });
    setObjectName(QStringLiteral("CLprBlackWhiteListConfigWidget"));
    using W = CLprBlackWhiteListConfigWidget;
    connect(ui->toolButtonApply, &QToolButton::clicked, this, &W::onBtnApply);
    m_mapper = new QSignalMapper(this);
    connect(m_mapper, &QSignalMapper::mappedInt, this, &W::onRadioBtnWorkMode);
    for (int list : {kBlack, kWhite}) {
        const ListControls c = controlsOf(list);
        // Work modes and lengths need separate groups for each list: ungrouped radio buttons under
        // one parent exclude one another, so choosing a length could untick a work mode. The four
        // match boxes (6-9) join no group.
        auto *modes = new QButtonGroup(this);
        auto *lengths = new QButtonGroup(this);
        for (int i = 0; i < kPerList; ++i) {
            if (i <= kClose)
                modes->addButton(c.option[i]);
            else if (i <= kLength3)
                lengths->addButton(c.option[i]);
            // `clicked` follows the operator's clicks and not setChecked, so loadEntry and the
            // corrections in onRadioBtnWorkMode do not call that slot again.
            connect(c.option[i], &QAbstractButton::clicked, m_mapper, qOverload<>(&QSignalMapper::map));
            m_mapper->setMapping(c.option[i], list * kPerList + i);
        }
    }
    connect(ui->checkBoxPlainCharBlack, &QCheckBox::stateChanged, this, &W::onStateChangedPlainCharBlack);
    connect(ui->checkBoxPlainCharWhite, &QCheckBox::stateChanged, this, &W::onStateChangedPlainCharWhite);
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    connect(gateway, &CGlobalLogic::updateGetDeviceConfigByFunction_LPRBlackWhiteListMode, this,
            &W::onUpdateGetLPRBlackWhiteListMode);
    connect(gateway, &CGlobalLogic::updateSetDeviceConfigByFunction_LPRBlackWhiteListMode, this,
            &W::onUpdateSetLPRBlackWhiteListMode);
    ui->checkBoxPlainCharBlack->setChecked(false);
    ui->checkBoxPlainCharWhite->setChecked(false);
    // Unticking a box that is already unticked sends no signal, so the slots are called directly
    // to grey out the lengths.
    onStateChangedPlainCharBlack(0);
    onStateChangedPlainCharWhite(0);
    // The style sheet dresses the pages' buttons by this name.
    ui->toolButtonApply->setObjectName(QStringLiteral("CommonToolButton"));
    updateApply();
}

CLprBlackWhiteListConfigWidget::~CLprBlackWhiteListConfigWidget() = default;

// The order in the braces has to match the mapper numbers, since callers pick controls by index.
// Any list other than kBlack gets the white controls.
CLprBlackWhiteListConfigWidget::ListControls CLprBlackWhiteListConfigWidget::controlsOf(int list) const
{
    if (list == kBlack)
        return {{ui->radioButtonOfflineWorkBlack, ui->radioButtonAlwaysWorkBlack, ui->radioButtonCloseBlack,
                 ui->radioButtonMisunderstandingLength1Black, ui->radioButtonMisunderstandingLength2Black,
                 ui->radioButtonMisunderstandingLength3Black, ui->checkBoxExactBlack, ui->checkBoxIgnoreChineseBlack,
                 ui->checkBoxSimilarCharBlack, ui->checkBoxPlainCharBlack}};
    return {{ui->radioButtonOfflineWorkWhite, ui->radioButtonAlwaysWorkWhite, ui->radioButtonCloseWhite,
             ui->radioButtonMisunderstandingLength1White, ui->radioButtonMisunderstandingLength2White,
             ui->radioButtonMisunderstandingLength3White, ui->checkBoxExactWhite, ui->checkBoxIgnoreChineseWhite,
             ui->checkBoxSimilarCharWhite, ui->checkBoxPlainCharWhite}};
}

// The tens digit picks the list and the units digit the control: 16 gives list 1 (white) and
// option 6, the "Exact" box.
QAbstractButton *CLprBlackWhiteListConfigWidget::optionControl(int number) const
{
    if (number < 0 || number >= 2 * kPerList)
        return nullptr;
    return controlsOf(number / kPerList).option[number % kPerList];
}

void CLprBlackWhiteListConfigWidget::initData(long lDeviceID, int nChannel)
{
    _lDeviceID = lDeviceID;
    _nChannelNo = nChannel;
    // A new target can make the held record a stranger's, so Apply is worked out again right after
    // this.
    m_exchange.setTarget(lDeviceID, nChannel);
    updateApply();
}

void CLprBlackWhiteListConfigWidget::updateApply()
{
    // Without the camera's own record a write would switch both lists off.
    ui->toolButtonApply->setEnabled(m_exchange.holdsRecordOfTarget());
}

// Reads afresh on each showing. A read refused at once is told here; one that fails later is told
// by the answer slot or the expiry notice.
void CLprBlackWhiteListConfigWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->type() == QEvent::Show && !m_exchange.read())
        FancyMessageBox::showMessage(tr("Get Black White List Mode Config Failed"));
}

// Runs after the clicked control has already changed its state, and repairs the rest of its set:
// one work mode, one length, and either "Exact" or at least one tolerant rule.
void CLprBlackWhiteListConfigWidget::onRadioBtnWorkMode(int number)
{
    if (number < 0 || number >= 2 * kPerList)
        return;
    const ListControls c = controlsOf(number / kPerList);
    const int item = number % kPerList;
    auto checkOnly = [&](int first, int last) {
        for (int i = first; i <= last; ++i)
            c.option[i]->setChecked(i == item);
    };
    if (item <= kClose) {
        checkOnly(kOffline, kClose);
    } else if (item <= kLength3) {
        checkOnly(kLength1, kLength3);
    } else if (item == kExact) {
        // "Exact" stands alone, and a click never leaves it unticked.
        c.option[kExact]->setChecked(true);
        for (int i = kIgnoreChinese; i <= kPlain; ++i)
            c.option[i]->setChecked(false);
    } else {
        // With "Exact" ticked, a click on "Similar" leaves "Similar" alone. A click that unticks
        // the last tolerant box finds none ticked and ticks that box again.
        c.option[kExact]->setChecked(false);
        bool anyTolerant = false;
        for (int i = kIgnoreChinese; i <= kPlain; ++i)
            anyTolerant = anyTolerant || c.option[i]->isChecked();
        // Unticking the last tolerant rule would leave no rule at all.
        if (!anyTolerant)
            c.option[item]->setChecked(true);
    }
}

// The lengths can be chosen just while "Plain Char" is ticked. Greying them out leaves the checked
// one checked, which saveEntry relies on.
void CLprBlackWhiteListConfigWidget::onStateChangedPlainCharBlack(int state)
{
    const ListControls c = controlsOf(kBlack);
    for (int i = kLength1; i <= kLength3; ++i)
        c.option[i]->setEnabled(state != 0);
}

void CLprBlackWhiteListConfigWidget::onStateChangedPlainCharWhite(int state)
{
    const ListControls c = controlsOf(kWhite);
    for (int i = kLength1; i <= kLength3; ++i)
        c.option[i]->setEnabled(state != 0);
}

// Unlike a click, this can leave a whole set unchecked (`which` -1), so the group's exclusivity is
// lifted and then restored. The buttons first to last have to share one group, as it is taken from
// the first.
void CLprBlackWhiteListConfigWidget::checkOne(int list, int first, int last, int which)
{
    const ListControls c = controlsOf(list);
    // An exclusive group keeps one button checked: it lets go while none is.
    QButtonGroup *group = c.option[first]->group();
    const bool exclusive = group && group->exclusive();
    if (group)
        group->setExclusive(false);
    for (int i = first; i <= last; ++i)
        c.option[i]->setChecked(i == which);
    if (group)
        group->setExclusive(exclusive);
}

CLprBlackWhiteListConfigWidget::Shown CLprBlackWhiteListConfigWidget::shownOf(int list) const
{
    const ListControls c = controlsOf(list);
    Shown shown;
    for (int i = kOffline; i <= kClose; ++i)
        if (c.option[i]->isChecked())
            shown.workButton = i;
    for (int i = kLength1; i <= kLength3; ++i)
        if (c.option[i]->isChecked())
            shown.lengthButton = i;
    // Ignore Chinese plus Plain gives 2 | 8 = 10. saveEntry puts this number straight into the low
    // four bits of the match byte, so the weights have to agree with the shifts in loadEntry.
    shown.rules = (c.option[kExact]->isChecked() ? 1 : 0) | (c.option[kIgnoreChinese]->isChecked() ? 2 : 0)
                  | (c.option[kSimilar]->isChecked() ? 4 : 0) | (c.option[kPlain]->isChecked() ? 8 : 0);
    return shown;
}

void CLprBlackWhiteListConfigWidget::loadEntry(int list, const tagKestrin_LprBlackWhiteListMode *entry)
{
    const ListControls c = controlsOf(list);
    // Work mode 0 Close, 1 OffLine Work, 2 Always Work; a mode, a length or
    // an entry (null: its marker is not its own) the controls have no
    // button for is shown with none checked, and goes back as read.
    static const int kModeButton[KESTRIN_LPR_LIST_WORK_MODE_ALL] = {kClose, kOffline, kAlways};
    // The range is checked before the table is indexed. Mode 2 gives kAlways, button 1; this table
    // and kModeOf in saveEntry have to stay each other's inverse.
    checkOne(list, kOffline, kClose,
             entry && entry->chWorkMode < KESTRIN_LPR_LIST_WORK_MODE_ALL ? kModeButton[entry->chWorkMode] : -1);
    const int bits = entry ? entry->stFuzzyMatchMode.chFuzzyMatchMode : 0;
    c.option[kExact]->setChecked(bits & (1 << KESTRIN_LPR_LIST_MATCH_MODE_EXACT));
    c.option[kIgnoreChinese]->setChecked(bits & (1 << KESTRIN_LPR_LIST_MATCH_MODE_IGNORE_CHINESE));
    c.option[kSimilar]->setChecked(bits & (1 << KESTRIN_LPR_LIST_MATCH_MODE_SIMILAR_CHAR));
    c.option[kPlain]->setChecked(bits & (1 << KESTRIN_LPR_LIST_MATCH_MODE_PLAIN_CHAR));
    const int value = entry ? entry->stFuzzyMatchMode.chValue : 0;
    // Length 2 gives 3 + 2 - 1 = 4, the middle button; 0 or 7 gives -1 and checks none.
    checkOne(list, kLength1, kLength3, value >= 1 && value <= 3 ? kLength1 + value - 1 : -1);
    // Taken from the controls and not from the record, so a value the controls cannot show does
    // not look like a change when it is saved. Has to come after the controls are set.
    m_shown[list] = shownOf(list);
}

void CLprBlackWhiteListConfigWidget::saveEntry(int list, tagKestrin_LprBlackWhiteListMode &entry) const
{
    // Only what the operator changed is written; the rest stays as read.
    const Shown now = shownOf(list);
    const Shown &was = m_shown[list];
    bool changed = false;
    static const int kModeOf[] = {KESTRIN_LPR_LIST_WORK_MODE_OFFLINE_WORK, KESTRIN_LPR_LIST_WORK_MODE_ALWAYS_WORK,
                                  KESTRIN_LPR_LIST_WORK_MODE_CLOSE};
    if (now.workButton >= 0 && now.workButton != was.workButton) {
        entry.chWorkMode = uint8_t(kModeOf[now.workButton - kOffline]);
        changed = true;
    }
    // Bits 4-7 are not the page's: they stay.
    if (now.rules != was.rules) {
        // With 0xA1 in the record and rules 10, (0xA1 & 0xF0) | 0x0A gives 0xAA.
        entry.stFuzzyMatchMode.chFuzzyMatchMode = uint8_t((entry.stFuzzyMatchMode.chFuzzyMatchMode & 0xF0) | now.rules);
        changed = true;
    }
    // Greyed-out lengths count too: the camera keeps the last one chosen.
    if (now.lengthButton >= 0 && now.lengthButton != was.lengthButton) {
        entry.stFuzzyMatchMode.chValue = uint8_t(now.lengthButton - kLength1 + 1);
        changed = true;
    }
    // An entry written for the list it is marked for; a marker that is its
    // own already stays as read.
    const bool ownMarker = list == kBlack ? entry.chListType == 0 : entry.chListType > 0;
    // A white entry marked 2 keeps its 2, as any value above 0 counts as white; a black entry
    // marked 2 becomes 0, but just when something in it changed.
    if (changed && !ownMarker)
        entry.chListType = list == kBlack ? 0 : 1;
}

// Changes the record in memory and sends nothing; it has to run before m_exchange.write().
void CLprBlackWhiteListConfigWidget::saveBlackWhiteListConfig()
{
    saveEntry(kBlack, m_lprBlackWhiteListModeAll.stLprBlackListWorkMode);
    saveEntry(kWhite, m_lprBlackWhiteListModeAll.stLprWhiteListWorkMode);
}

void CLprBlackWhiteListConfigWidget::onBtnApply()
{
    // Without the camera's own record a write would switch both lists off.
    if (!m_exchange.holdsRecordOfTarget())
        return;
    saveBlackWhiteListConfig();
    if (!m_exchange.write())
        FancyMessageBox::showMessage(tr("Set Black White List Mode Config Failed"));
}

// On Loaded the record member holds the camera's answer. The other two results return early and
// leave the controls and the snapshot as they were.
void CLprBlackWhiteListConfigWidget::onUpdateGetLPRBlackWhiteListMode(long lDeviceID, int nChannel, int nType, int nResult)
{
    switch (m_exchange.takeReadAnswer(lDeviceID, nChannel, nType, nResult)) {
    case LprFunctionExchange::Answer::NotOurs:
        return;
    case LprFunctionExchange::Answer::Failed:
        FancyMessageBox::showMessage(tr("Get Black White List Mode Config Failed"));
        return;
    case LprFunctionExchange::Answer::Loaded:
        break;
    }
    FancyMessageBox::showMessage(tr("Get Black White List Mode Config Success"));
    // An entry whose marker is not its own is not shown.
    const tagKestrin_LprBlackWhiteListMode &black = m_lprBlackWhiteListModeAll.stLprBlackListWorkMode;
    const tagKestrin_LprBlackWhiteListMode &white = m_lprBlackWhiteListModeAll.stLprWhiteListWorkMode;
    loadEntry(kBlack, black.chListType == 0 ? &black : nullptr);
    loadEntry(kWhite, white.chListType > 0 ? &white : nullptr);
    updateApply();
}

void CLprBlackWhiteListConfigWidget::onUpdateSetLPRBlackWhiteListMode(long lDeviceID, int nChannel, int nType, int nResult)
{
    if (!m_exchange.takeWriteAnswer(lDeviceID, nChannel, nType, &nResult))
        return;
    // nResult went in by address, so the value told is the one the exchange left there.
    savedResult(lDeviceID, nChannel, nResult);
}

void CLprBlackWhiteListConfigWidget::savedResult(long, int, int nResult)
{
    FancyMessageBox::showMessage(nResult > 0 ? tr("Set Black White List Mode Config Success")
                                             : tr("Set Black White List Mode Config Failed"));
}
