/*
 * Builds a row of play and split buttons and turns clicks into two signals, wndBtnClicked with a
 * button type and changePageNum with a pane count. The private struct creates the buttons and
 * actions, and the bar lays them out, styles them and connects them. The pane count travels as the
 * data of each split action, so one slot serves all the splits. State set from outside comes in
 * through setWndBtnState and SetShowWndNo, which change check marks without emitting either
 * signal.
 */
#include "cmonitortoolbar.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

namespace {
const char kBarSheet[] =
    "QWidget{border-bottom:1px solid #cccccc;background:qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, "
    "stop:0 rgba(249, 249, 249, 255),stop:1 rgba(221, 218, 217, 255));}"
    "QToolButton{border-top:0px;border-left:1px outset #dddddd;border-right:1px outset #cccccc}"
    "QToolButton:checked{border-left:1px inset #dddddd;border-right:1px inset #cccccc}";

// A single arg call fills both %1 places, so picture 5 gives "button5 normal.png" unchecked and
// "button5 press.png" checked.
QString splitSheet(int picture)
{
    return QStringLiteral("QToolButton{background-image:url(:/resources/images/button%1 normal.png)}"
                          "QToolButton:checked{background-image:url(:/resources/images/button%1 press.png)}")
        .arg(picture);
}
} // namespace

// The fixed size overrides the one QMenu would work out from its entries; none are added here.
CVoiceControl::CVoiceControl(QWidget *parent)
    : QMenu(parent)
{
    setFixedSize(30, 70);
}

// Runs in the bar's initializer list, after the QFrame base is built, so the bar can already be
// the parent. The buttons are owned by that parent, not by this struct.
CMonitorToolBarPrivate::CMonitorToolBarPrivate(QWidget *owner)
{
    for (QToolButton **button : {&btnStop, &btnCapture, &btnRecord, &btnAudio, &btnVoice, &btnOneFrame, &btnFourFrame,
                                 &btnSixFrame, &btnEightFrame, &btnNineFrame, &btnSixteenFrame, &btmMoreFrame})
        *button = new QToolButton(owner);

    // With InstantPopup a press opens the menu straight away, and the button itself triggers no
    // action.
    btmMoreFrame->setPopupMode(QToolButton::InstantPopup);
    auto *more = new QMenu(owner);
    actionTwoFiveFrame = more->addAction(QStringLiteral("25"));
    actionThreeSixFrame = more->addAction(QStringLiteral("36"));
    btmMoreFrame->setMenu(more);

    btnVoice->setPopupMode(QToolButton::InstantPopup);
    btnVoice->setMenu(new CVoiceControl(owner));
}

// Needs the buttons and the two menu entries from the constructor, so it can't run before them. A
// QActionGroup is exclusive by default, which makes the menu entries and the button actions switch
// each other off.
void CMonitorToolBarPrivate::createActions(QObject *parent)
{
    ag = new QActionGroup(parent);
    const std::pair<QAction **, int> splits[] = {{&actionOneFrame, 1},   {&actionFourFrame, 4},
                                                 {&actionSixFrame, 6},   {&actionEightFrame, 8},
                                                 {&actionNineFrame, 9},  {&actionSixteenFrame, 16}};
    for (const auto &[action, count] : splits) {
        *action = new QAction(parent);
        (*action)->setData(count);
        ag->addAction(*action);
    }
    actionTwoFiveFrame->setData(25);
    actionThreeSixFrame->setData(36);
    ag->addAction(actionTwoFiveFrame);
    ag->addAction(actionThreeSixFrame);

    // With a default action the button takes its check state from the action and a click triggers
    // it, so a click reaches the group's triggered signal.
    btnOneFrame->setDefaultAction(actionOneFrame);
    btnFourFrame->setDefaultAction(actionFourFrame);
    btnSixFrame->setDefaultAction(actionSixFrame);
    btnEightFrame->setDefaultAction(actionEightFrame);
    btnNineFrame->setDefaultAction(actionNineFrame);
    btnSixteenFrame->setDefaultAction(actionSixteenFrame);
}

// The order counts: initUI creates the action group through createActions, and initSignals
// connects to that group.
CMonitorToolBar::CMonitorToolBar(QWidget *parent)
    : QFrame(parent)
    , d(std::make_unique<CMonitorToolBarPrivate>(this))
{
    initUI();
    initStyleSheet();
    translations();
    initSignals();
}

CMonitorToolBar::~CMonitorToolBar() = default;

void CMonitorToolBar::initUI()
{
    setFixedHeight(25);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton *button : {d->btnStop, d->btnCapture, d->btnRecord, d->btnAudio, d->btnVoice})
        layout->addWidget(button);
    // The stretch takes up the spare width, which holds the play buttons at the left and the
    // splits at the right.
    layout->addStretch();
    for (QToolButton *button : {d->btnOneFrame, d->btnFourFrame, d->btnSixFrame, d->btnEightFrame, d->btnNineFrame,
                                d->btnSixteenFrame, d->btmMoreFrame})
        layout->addWidget(button);

    d->createActions(this);
    // The group can only keep one action checked if its actions are checkable; the split buttons
    // pick this up from their default actions.
    for (QAction *action : {d->actionOneFrame, d->actionFourFrame, d->actionSixFrame, d->actionEightFrame,
                            d->actionNineFrame, d->actionSixteenFrame, d->actionTwoFiveFrame, d->actionThreeSixFrame})
        action->setCheckable(true);
    d->btnRecord->setCheckable(true);
    d->btnAudio->setCheckable(true);
}

void CMonitorToolBar::initStyleSheet()
{
    const std::pair<QToolButton *, const char *> icons[] = {{d->btnStop, "stop"},
                                                            {d->btnCapture, "snapshot"},
                                                            {d->btnRecord, "unrecord"},
                                                            {d->btnAudio, "audio"}};
    for (const auto &[button, name] : icons) {
        button->setIcon(QIcon(QStringLiteral(":/resources/images/%1.png").arg(QLatin1String(name))));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
    }
    // With no spacing or margins the fixed widths add up: 320 for the play buttons and 296 for the
    // splits (6 * 41 + 50), so the row needs 616 pixels.
    d->btnStop->setFixedSize(75, 25);
    d->btnCapture->setFixedSize(80, 25);
    d->btnRecord->setFixedSize(75, 25);
    d->btnAudio->setFixedSize(75, 25);
    d->btnVoice->setFixedSize(15, 25);

    QToolButton *const splits[] = {d->btnOneFrame,   d->btnFourFrame, d->btnSixFrame,
                                   d->btnEightFrame, d->btnNineFrame, d->btnSixteenFrame};
    for (int i = 0; i < 6; ++i) {
        splits[i]->setFixedSize(41, 25);
        // The pictures are numbered by position, not by pane count: the 9-pane button is at index
        // 4 and uses picture 5.
        splits[i]->setStyleSheet(splitSheet(i + 1));
    }
    d->btmMoreFrame->setFixedSize(50, 25);
    // Hides the small arrow Qt draws on a button that has a menu.
    d->btmMoreFrame->setStyleSheet(QStringLiteral("QToolButton::menu-indicator {image: None;}"));
    setStyleSheet(QLatin1String(kBarSheet));
}

void CMonitorToolBar::translations()
{
    d->btnStop->setText(QStringLiteral("Stop"));
    d->btnCapture->setText(QStringLiteral("Capture"));
    d->btnRecord->setText(QStringLiteral("Record"));
    d->btnAudio->setText(QStringLiteral("Audio"));
    d->btmMoreFrame->setText(QStringLiteral("More"));
}

void CMonitorToolBar::initSignals()
{
    // The group emits triggered when the user picks an action, not on setChecked, so SetShowWndNo
    // can mark a split without sending changePageNum back.
    connect(d->ag, &QActionGroup::triggered, this, &CMonitorToolBar::onFrameButtonClick);
    for (QToolButton *button : {d->btnStop, d->btnCapture, d->btnRecord})
        connect(button, &QToolButton::clicked, this, &CMonitorToolBar::OnWndBtnClicked);
}

void CMonitorToolBar::onFrameButtonClick(QAction *action)
{
    emit changePageNum(action->data().toInt());
}

void CMonitorToolBar::OnWndBtnClicked()
{
    // One slot serves several buttons and tells them apart by sender(), so it is meant to be
    // reached through a signal. The stop button matches no branch and keeps the initial type.
    const QObject *button = sender();
    Btn_Type_EX type = Btn_Stop_EX;
    if (button == d->btnCapture)
        type = Btn_Capture_EX;
    else if (button == d->btnRecord)
        type = Btn_Record_EX;
    else if (button == d->btnAudio)
        type = Btn_Audio_EX;
    emit wndBtnClicked(type);
}

void CMonitorToolBar::setWndBtnState(Btn_Type_EX btnType, int nState)
{
    // setChecked emits no clicked signal, so correcting a button here doesn't issue the command
    // again.
    if (btnType == Btn_Record_EX)
        d->btnRecord->setChecked(nState != 0);
    else if (btnType == Btn_Audio_EX)
        d->btnAudio->setChecked(nState != 0);
}

// The old button is cleared first and the new one is then found by its action's pane count. For
// example, 9 skips the actions holding 1, 4, 6 and 8, then checks btnNineFrame and remembers it in
// m_checkedBtn.
void CMonitorToolBar::SetShowWndNo(int nNum)
{
    if (m_checkedBtn)
        m_checkedBtn->setChecked(false);
    const std::pair<QToolButton *, QAction *> splits[] = {
        {d->btnOneFrame, d->actionOneFrame},   {d->btnFourFrame, d->actionFourFrame},
        {d->btnSixFrame, d->actionSixFrame},   {d->btnEightFrame, d->actionEightFrame},
        {d->btnNineFrame, d->actionNineFrame}, {d->btnSixteenFrame, d->actionSixteenFrame}};
    for (const auto &[button, action] : splits) {
        if (action->data().toInt() == nNum) {
            // The button is set as well as the action: when the same count is marked twice, the
            // action is already checked and its setChecked does nothing, so this line brings back
            // the mark cleared above.
            button->setChecked(true);
            action->setChecked(true);
            m_checkedBtn = button;
            return;
        }
    }
    // These two have no button of their own, so only the menu entry is checked; the group then
    // unchecks the previous split action.
    if (nNum == 25)
        d->actionTwoFiveFrame->setChecked(true);
    else if (nNum == 36)
        d->actionThreeSixFrame->setChecked(true);
}

void CMonitorToolBar::setWndToolBtnEnable(bool enable)
{
    // The split buttons are left out, so the layout can still be changed while the play commands
    // are disabled.
    for (QToolButton *button : {d->btnStop, d->btnCapture, d->btnRecord, d->btnAudio, d->btnVoice})
        button->setEnabled(enable);
}
