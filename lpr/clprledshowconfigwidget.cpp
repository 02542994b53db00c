#include "clprledshowconfigwidget.h"

#include "clprledscreenlabel.h"
#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "shell/fancymessagebox.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalMapper>
#include <cstring>

#include "ui_clprledshowconfigwidget.h"

namespace {

constexpr int kItems = Kestrin_LPR_LED_SHOW_MODE_MAX;
constexpr int kCustom = Kestrin_LPR_LED_MODE_CUSTOM;
// Indexed by the item number, which is also the value kept in a slot's chMode, so the order must
// follow the mode constants. The texts are only marked here; buildState translates them.
const char *const kItemNames[kItems] = {
    QT_TRANSLATE_NOOP("CLPRLedShowConfigWidget", "Time"),     QT_TRANSLATE_NOOP("CLPRLedShowConfigWidget", "Veh Left"),
    QT_TRANSLATE_NOOP("CLPRLedShowConfigWidget", "Plate Code"), QT_TRANSLATE_NOOP("CLPRLedShowConfigWidget", "Welcome"),
    QT_TRANSLATE_NOOP("CLPRLedShowConfigWidget", "Veh Pay"),  QT_TRANSLATE_NOOP("CLPRLedShowConfigWidget", "Veh Time"),
    QT_TRANSLATE_NOOP("CLPRLedShowConfigWidget", "Veh Period"), QT_TRANSLATE_NOOP("CLPRLedShowConfigWidget", "Custom"),
};

} // namespace

CLPRLedShowConfigWidget::CLPRLedShowConfigWidget(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::CLPRLedShowConfigWidget>()),
      _lprLedSetConfig(std::make_unique<tagKestrin_LprLedSet>()),
      m_exchange(DeviceConfigByFunction_LPRLedSetConfig, _lprLedSetConfig.get(), int(sizeof(tagKestrin_LprLedSet)))
{
    ui->setupUi(this);
    m_exchange.onExpiredNotice(this, tr("Get Led Set Config Failed"), tr("Set Led Set Config Failed"));
    m_exchange.onSettled(this, [this](long device, int channel, int result) { savedResult(device, channel, result); });
    setObjectName(QStringLiteral("CLPRLedShowConfigWidget"));
    setMaximumSize(720, 480);
    // Has to exist before buildState, which connects the check boxes to it.
    m_mapper = new QSignalMapper(this);
    buildState(StateIdle);
    buildState(StateBusy);
    using W = CLPRLedShowConfigWidget;
    connect(m_mapper, &QSignalMapper::mappedInt, this, &W::onCheckClicked);
    connect(ui->toolButtonApply, &QToolButton::clicked, this, &W::onBtnApply);
    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &W::onBtnCancel);
    connect(ui->radioButtonIn, &QRadioButton::clicked, this, &W::onBtnRadioIn);
    connect(ui->radioButtonOut, &QRadioButton::clicked, this, &W::onBtnRadioOut);
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    connect(gateway, &CGlobalLogic::updateGetDeviceConfigByFunction_LPRLedSetConfig, this, &W::onUpdateGetLedSetConfig);
    connect(gateway, &CGlobalLogic::updateSetDeviceConfigByFunction_LPRLedSetConfig, this, &W::onUpdateSetLedSetConfig);
    // setChecked does not emit clicked, so the radio slots do not run and the screen number and
    // visible boxes are set by hand. setCheckShow needs the boxes that buildState made.
    ui->radioButtonIn->setChecked(true);
    _nCurTypeInorOut = 0;
    setCheckShow(0);
    ui->toolButtonCancel->hide();
    for (QToolButton *b : {ui->toolButtonApply, ui->toolButtonCancel})
        b->setObjectName(QStringLiteral("CommonToolButton"));
    ui->toolButtonApply->setEnabled(false);
}

CLPRLedShowConfigWidget::~CLPRLedShowConfigWidget() = default;

// Makes the two rows and the preview label of one state. The row number 2 * state + line picks the
// lists and edits to fill, so busy, second line gives 2 * 1 + 1 = 3; the idle state has to be 0
// and the busy one 1.
void CLPRLedShowConfigWidget::buildState(int state)
{
    QGroupBox *group = state == StateIdle ? ui->groupBoxIdle : ui->groupBoxBusy;
    auto *grid = new QGridLayout(group);
    grid->setSpacing(10);
    for (int line = 0; line < 2; ++line) {
        const int row = 2 * state + line;
        auto *rowLayout = new QHBoxLayout;
        auto *label = new QLabel(line == 0 ? tr("First Line") : tr("Second Line"), group);
        label->setFixedSize(90, 25);
        rowLayout->addWidget(label);
        QList<QCheckBox *> &boxes = row == 0   ? m_checkBoxIdleFirstLineList
                                    : row == 1 ? m_checkBoxIdleSecondLineList
                                    : row == 2 ? m_checkBoxBusyFirstLineList
                                               : m_checkBoxBusySecondLineList;
        for (int item = 0; item < kItems; ++item) {
            auto *box = new QCheckBox(tr(kItemNames[item]), group);
            // 80 wide at least, and as wide as its text with the indicator.
            box->setFixedSize(qMax(80, box->sizeHint().width()), 25);
            box->setChecked(false);
            boxes << box;
            rowLayout->addWidget(box);
            // clicked comes from the operator alone, not from setChecked, so filling the form from
            // a record does not count as an edit.
            connect(box, &QCheckBox::clicked, m_mapper, qOverload<>(&QSignalMapper::map));
            // Row and item packed into one id, which onCheckClicked takes apart again. With eight
            // items, item 2 of row 3 gets 8 * 3 + 2 = 26.
            m_mapper->setMapping(box, kItems * row + item);
        }
        auto *edit = new QLineEdit(group);
        edit->setFixedSize(90, 25);
        // textEdited stays silent on setText, so loading a text leaves the state unedited.
        connect(edit, &QLineEdit::textEdited, this, [this, state] { m_stateEdited[state] = true; });
        rowLayout->addWidget(edit);
        rowLayout->addItem(new QSpacerItem(0, 25, QSizePolicy::Expanding, QSizePolicy::Fixed));
        (row == 0   ? m_lineEidtIdleFirstLine
         : row == 1 ? m_lineEidtIdleSecondLine
         : row == 2 ? m_lineEidtBusyFirstLine
                    : m_lineEidtBusySecondLine) = edit;
        grid->addLayout(rowLayout, line, 0);
    }
    auto *screen = new CLprLedScreenLabel(group);
    // Fixed before any text arrives, because setData takes the line areas from the label's size.
    screen->setFixedSize(150, 80);
    grid->addWidget(screen, 0, 1, 2, 1);
    (state == StateIdle ? _labelLedIdle : _labelLedBusy) = screen;
}

QCheckBox *CLPRLedShowConfigWidget::checkBox(int row, int item) const
{
    const QList<QCheckBox *> *lists[4] = {&m_checkBoxIdleFirstLineList, &m_checkBoxIdleSecondLineList,
                                          &m_checkBoxBusyFirstLineList, &m_checkBoxBusySecondLineList};
    if (row < 0 || row > 3 || item < 0 || item >= kItems)
        return nullptr;
    return lists[row]->at(item);
}

QLineEdit *CLPRLedShowConfigWidget::lineEdit(int row) const
{
    QLineEdit *const edits[4] = {m_lineEidtIdleFirstLine, m_lineEidtIdleSecondLine, m_lineEidtBusyFirstLine,
                                 m_lineEidtBusySecondLine};
    return row >= 0 && row < 4 ? edits[row] : nullptr;
}

// Returns a pointer into the record itself, not a copy: saveState writes through it. Screen 0 is
// the one of the "In" button, any other value the "Out" one.
tagKestrin_LprLedShowSet *CLPRLedShowConfigWidget::slotsOf(int screen, int state) const
{
    tagKestrin_LprLedSet &r = *_lprLedSetConfig;
    if (screen == 0)
        return state == StateIdle ? r.stLedInIdle : r.stLedInBusy;
    return state == StateIdle ? r.stLedOutIdle : r.stLedOutBusy;
}

void CLPRLedShowConfigWidget::initData(long lDeviceID, int nChannel)
{
    _lDeviceID = lDeviceID;
    _nChannelNo = nChannel;
    // Changes the target only; the ticks and texts stay as they are until an answer for it is
    // loaded.
    m_exchange.setTarget(lDeviceID, nChannel);
    ui->toolButtonApply->setEnabled(m_exchange.holdsRecordOfTarget());
}

// Shows the items a screen offers, from one table per state that serves both of its lines. Hiding
// has an effect beyond looks: saveState passes over hidden boxes, and showable treats their slots
// as ones the form cannot edit.
void CLPRLedShowConfigWidget::setCheckShow(int screen)
{
    const int *idle = screen == 0 ? m_nInIdleLineEnable : m_nOutIdleLineEnable;
    const int *busy = screen == 0 ? m_nInBusyLineEnable : m_nOutBusyLineEnable;
    for (int row = 0; row < 4; ++row) {
        const int *table = row < 2 ? idle : busy;
        for (int item = 0; item < kItems; ++item)
            checkBox(row, item)->setVisible(table[item] > 0);
        lineEdit(row)->setVisible(table[kCustom] != 0);
    }
}

void CLPRLedShowConfigWidget::onCheckClicked(int id)
{
    // Undoes the packing of buildState: with eight items, id 26 is row 26 / 8 = 3 and item 26 % 8
    // = 2, and row 3 / 2 = 1 is the busy state.
    const int row = id / kItems;
    const int item = id % kItems;
    QCheckBox *box = checkBox(row, item);
    if (!box)
        return;
    m_stateEdited[row / 2] = true;
    if (!box->isChecked() || item == kCustom)
        return;
    // An item other than Custom stands on one line of a state only.
    checkBox(row ^ 1, item)->setChecked(false);
}

// Appends one item's sample to the preview text of a line, after a space if the line already has
// some. Calls therefore have to come in the order the items are to appear, after the texts were
// cleared. The figures are samples for the preview and do not go into the record.
void CLPRLedShowConfigWidget::addLedText(int item, int line, int state, const QString &text)
{
    QString piece;
    switch (item) {
    case Kestrin_LPR_LED_MODE_TIME: {
        const QDateTime now = QDateTime::currentDateTime();
        // Numbers are not padded: 5 March 2024, 9:07 gives 2024, 3, 5, 9 and 7, each followed by
        // its word. The time is taken when the text is composed and does not advance on the
        // preview.
        piece = QStringLiteral("%1%2%3%4%5%6%7%8%9%10")
                    .arg(QString::number(now.date().year()), tr("Year"), QString::number(now.date().month()),
                         tr("Month"), QString::number(now.date().day()), tr("Day"), QString::number(now.time().hour()),
                         tr("Hour"), QString::number(now.time().minute()), tr("Minute"));
        break;
    }
    case Kestrin_LPR_LED_MODE_VEH_LEFT:
        piece = QStringLiteral("%1:%2").arg(tr("Free parking "), QStringLiteral("999"));
        break;
    case Kestrin_LPR_LED_MODE_PLATE_CODE:
        piece = tr("Show Plate Code");
        break;
    case Kestrin_LPR_LED_MODE_WELCOME:
        piece = tr("Welcome to Morlane");
        break;
    case Kestrin_LPR_LED_MODE_VEH_PAY:
        piece = tr("Please Pay ") + QStringLiteral("10") + tr(" yuan");
        break;
    case Kestrin_LPR_LED_MODE_VEH_TIME:
        piece = tr("Stop Car for") + QStringLiteral("2") + tr(" hours");
        break;
    case Kestrin_LPR_LED_MODE_VEH_PERIOD:
        piece = tr("Valid for ") + QStringLiteral("30") + tr(" days");
        break;
    case Kestrin_LPR_LED_MODE_CUSTOM:
        piece = text;
        break;
    default:
        break;
    }
    QString &target = state == StateIdle ? (line == 1 ? _strIdleFirstLineText : _strIdleSecondLineText)
                                         : (line == 1 ? _strBusyFirstLineText : _strBusySecondLineText);
    if (!target.isEmpty())
        target += QLatin1Char(' ');
    target += piece;
}

// Drives both previews: 0 empties the composed texts, 1 hands them to the labels and starts
// scrolling, 2 starts scrolling without new texts, 3 stops it. Texts are composed between a 0 and
// a 1.
void CLPRLedShowConfigWidget::ledScreenOpertion(int operation)
{
    switch (operation) {
    case 0:
        _strIdleFirstLineText.clear();
        _strIdleSecondLineText.clear();
        _strBusyFirstLineText.clear();
        _strBusySecondLineText.clear();
        break;
    case 1:
        _labelLedIdle->stopTimerEvent();
        _labelLedIdle->setData(_strIdleFirstLineText, _strIdleSecondLineText);
        _labelLedBusy->stopTimerEvent();
        _labelLedBusy->setData(_strBusyFirstLineText, _strBusySecondLineText);
        Q_FALLTHROUGH();
    case 2:
        // A running label ignores startTimerEvent, so both are stopped first and then start their
        // intervals together.
        _labelLedIdle->stopTimerEvent();
        _labelLedBusy->stopTimerEvent();
        _labelLedIdle->startTimerEvent();
        _labelLedBusy->startTimerEvent();
        break;
    case 3:
        _labelLedIdle->stopTimerEvent();
        _labelLedBusy->stopTimerEvent();
        break;
    default:
        break;
    }
}

// Fills the form from the record for the chosen screen and composes the preview texts, which
// appear only with ledScreenOpertion(1). Everything is cleared first, as the loop below only sets
// ticks and never removes one.
void CLPRLedShowConfigWidget::setCheckConfigInfo()
{
    for (int row = 0; row < 4; ++row) {
        for (int item = 0; item < kItems; ++item)
            checkBox(row, item)->setChecked(false);
        lineEdit(row)->clear();
        m_customShown[row].clear();
    }
    ledScreenOpertion(0);
    // The form now equals the record, so an Apply without further edits leaves both lists as they
    // are.
    m_stateEdited[StateIdle] = m_stateEdited[StateBusy] = false;
    for (int j = 0; j < kKestrinLprLedSlots; ++j) {
        for (int state : {StateIdle, StateBusy}) {
            const tagKestrin_LprLedShowSet &slot = slotsOf(_nCurTypeInorOut, state)[j];
            // A slot not in use, or naming an item or line the screen has not, is skipped.
            if (slot.chEnable == 0 || slot.chMode < 0 || slot.chMode >= kItems
                || (slot.chLedLine != 1 && slot.chLedLine != 2))
                continue;
            const int row = 2 * state + slot.chLedLine - 1;
            checkBox(row, slot.chMode)->setChecked(true);
            QString text;
            if (slot.chMode == kCustom) {
                // Read within the field, terminated or not.
                text = LocalText::readField(slot.pContent);
                lineEdit(row)->setText(text);
                m_customShown[row] = text;
            }
            addLedText(slot.chMode, slot.chLedLine, state, text);
        }
    }
}

// Tells whether a slot has a box on the current screen that the operator can see. The range tests
// come first because checkBox returns null outside its ranges.
bool CLPRLedShowConfigWidget::showable(int state, const tagKestrin_LprLedShowSet &slot) const
{
    if (slot.chEnable == 0 || slot.chMode < 0 || slot.chMode >= kItems || (slot.chLedLine != 1 && slot.chLedLine != 2))
        return false;
    // isHidden reports the box's own setting; isVisible would also be false whenever the page
    // itself is out of view.
    return !checkBox(2 * state + slot.chLedLine - 1, slot.chMode)->isHidden();
}

void CLPRLedShowConfigWidget::saveState(int state)
{
    tagKestrin_LprLedShowSet *held = slotsOf(_nCurTypeInorOut, state);
    // Zeroed, so places left over at the end are slots not in use.
    tagKestrin_LprLedShowSet built[kKestrinLprLedSlots] = {};
    bool taken[kKestrinLprLedSlots] = {};
    int count = 0;
    for (int item = 0; item < kItems; ++item) {
        for (int line = 1; line <= 2; ++line) {
            const int row = 2 * state + line - 1;
            QCheckBox *box = checkBox(row, item);
            // Once all slots are filled, further ticked boxes are left out of both the list and
            // the preview.
            if (box->isHidden() || !box->isChecked() || count >= kKestrinLprLedSlots)
                continue;
            QString text;
            if (item == kCustom)
                text = lineEdit(row)->text();
            // The slot the device gave for this item and line keeps its
            // bytes (its interval, an unchanged text as it came).
            int from = -1;
            for (int j = 0; j < kKestrinLprLedSlots && from < 0; ++j)
                if (!taken[j] && showable(state, held[j]) && held[j].chMode == item && held[j].chLedLine == line)
                    from = j;
            tagKestrin_LprLedShowSet &slot = built[count++];
            if (from >= 0) {
                // Claimed, so that no held slot is copied for two boxes.
                taken[from] = true;
                slot = held[from];
            } else {
                slot.chEnable = 1;
                slot.chInterVal = 0;
                slot.chLedLine = int8_t(line);
                slot.chMode = int8_t(item);
            }
            if (item == kCustom) {
                if (from < 0 || text != m_customShown[row]) {
                    // At most 119 bytes and the terminator, never inside a character.
                    std::memset(slot.pContent, 0, sizeof slot.pContent);
                    LocalText::writeField(slot.pContent, text);
                }
                // Read back from the field, so the preview shows a text that was cut as it was
                // cut.
                text = LocalText::readField(slot.pContent);
            }
            addLedText(item, line, state, text);
        }
    }
    // Slots in use that no box can show go on as read, after the shown ones.
    for (int j = 0; j < kKestrinLprLedSlots && count < kKestrinLprLedSlots; ++j)
        if (held[j].chEnable != 0 && !showable(state, held[j]))
            built[count++] = held[j];
    // The list is written only when the operator changed it.
    if (m_stateEdited[state])
        std::memcpy(held, built, sizeof built);
}

void CLPRLedShowConfigWidget::saveChekcConfigInfo()
{
    // Both saveState calls append to the preview texts, which would otherwise still hold the
    // previous ones.
    ledScreenOpertion(0);
    saveState(StateIdle);
    saveState(StateBusy);
}

void CLPRLedShowConfigWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_exchange.read())
        FancyMessageBox::showMessage(tr("Get Led Set Config Failed"));
}

void CLPRLedShowConfigWidget::hideEvent(QHideEvent *event)
{
    // Stops the timers while nothing is visible; the next loaded answer starts them again.
    ledScreenOpertion(3);
    QWidget::hideEvent(event);
}

// Shows the other screen's lists out of the record already held, without asking the camera. Edits
// not yet applied on the screen being left are dropped, since the form is refilled from the
// record.
void CLPRLedShowConfigWidget::switchScreen(int screen)
{
    (screen == 0 ? ui->radioButtonIn : ui->radioButtonOut)->setChecked(true);
    if (screen == _nCurTypeInorOut)
        return;
    // Set before the refill, because setCheckConfigInfo picks its slots by this number.
    _nCurTypeInorOut = screen;
    setCheckShow(screen);
    setCheckConfigInfo();
    ledScreenOpertion(1);
}

void CLPRLedShowConfigWidget::onBtnRadioIn() { switchScreen(0); }
void CLPRLedShowConfigWidget::onBtnRadioOut() { switchScreen(1); }
void CLPRLedShowConfigWidget::onBtnCancel() { close(); }

void CLPRLedShowConfigWidget::onBtnApply()
{
    // Without the camera's own record a write would blank every screen.
    if (!m_exchange.holdsRecordOfTarget())
        return;
    // Any non-zero byte is on: it goes back as read unless turned the other way.
    if (ui->checkBoxAudio->isChecked() != (_lprLedSetConfig->chAudioEnable != 0))
        _lprLedSetConfig->chAudioEnable = ui->checkBoxAudio->isChecked() ? 1 : 0;
    // Must come before the write. It rebuilds the lists of the screen on show, while those of the
    // other screen go out as the record holds them.
    saveChekcConfigInfo();
    if (!m_exchange.write())
        FancyMessageBox::showMessage(tr("Set Led Set Config Failed"));
}

void CLPRLedShowConfigWidget::onUpdateGetLedSetConfig(long lDeviceID, int nChannel, int nType, int nResult)
{
    switch (m_exchange.takeReadAnswer(lDeviceID, nChannel, nType, nResult)) {
    case LprFunctionExchange::Answer::NotOurs:
        return;
    case LprFunctionExchange::Answer::Failed:
        FancyMessageBox::showMessage(tr("Get Led Set Config Failed"));
        return;
    case LprFunctionExchange::Answer::Loaded:
        break;
    }
    FancyMessageBox::showMessage(tr("Get Led Set Config Success"));
    ui->checkBoxAudio->setChecked(_lprLedSetConfig->chAudioEnable != 0);
    // Refills for whichever screen is chosen at the moment, so a new read does not switch the
    // operator's view. The texts have to be composed before the next call displays them.
    setCheckConfigInfo();
    ledScreenOpertion(1);
    ui->toolButtonApply->setEnabled(m_exchange.holdsRecordOfTarget());
}

void CLPRLedShowConfigWidget::onUpdateSetLedSetConfig(long lDeviceID, int nChannel, int nType, int nResult)
{
    // False means there is nothing to tell here; otherwise the result used below is what the
    // exchange left in nResult.
    if (!m_exchange.takeWriteAnswer(lDeviceID, nChannel, nType, &nResult))
        return;
    savedResult(lDeviceID, nChannel, nResult);
}

void CLPRLedShowConfigWidget::savedResult(long, int, int nResult)
{
    if (nResult <= 0) {
        FancyMessageBox::showMessage(tr("Set Led Set Config Failed"));
        return;
    }
    FancyMessageBox::showMessage(tr("Set Led Set Config Success"));
    // Only now do the labels get the texts Apply composed; after a failed save they go on showing
    // the earlier ones.
    ledScreenOpertion(1);
}
