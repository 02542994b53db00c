/*
 * Edits the settings of one lighting channel in a private copy of its record. initLightSet copies
 * the record in, fills the editors and remembers what each one showed; setBtnClicked compares the
 * editors with that memory, puts the result into the copy and accepts. Values the dialog cannot
 * show therefore go back as they were read unless the operator changes them. m_systemTime must be
 * set before initLightSet, which derives the clock offset from it. While m_loading is set, the
 * handlers that could change the record or the mode ignore the signals the load itself causes.
 */
#include "clightcontroldialog.h"

#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "lightingrules.h"
#include "shell/cstylemanager.h"
#include "shell/strictvalidators.h"

#include <QCalendarWidget>
#include <QIcon>
#include <algorithm>
#include <cstring>
#include <limits>

using namespace LightingRules;

namespace {
// What a switch-time editor shows for a time the device holds but no clock
// has.
const QString kUnsetTime = QStringLiteral("--:--");
} // namespace

CLightControlDialog::CLightControlDialog(int index, QWidget *parent)
    : CBoxDialog(parent), m_index(index), m_lightSet(std::make_unique<Kestrin_EBM_Cfg>())
{
    ui.setupUi(this);
    setWindowTitle(tr("Light Control Config"));
    setWindowIcon(QIcon(CStyleManager::styleDir() + QStringLiteral("/icons/zorvik.png")));

    ui.dateTimeEdit_system->setCalendarPopup(true);
    if (QCalendarWidget *calendar = ui.dateTimeEdit_system->calendarWidget())
        calendar->setLocale(CMainIni::currentLocal());
    ui.dateTimeEdit_system->setDateTime(QDateTime::currentDateTime());

    // The style sheet below finds the label by this object name, so the two strings must stay the
    // same.
    ui.label_channelNum->setObjectName(QStringLiteral("CHANNELNUM"));
    setStyleSheet(QStringLiteral("#cLightControlDialog{border:1px solid rgb(255,255,255);color:rgb(255,255,255);"
                                 "background-color:rgb(50,68,65);}#CHANNELNUM{font-size:18px;}"));

    for (QLineEdit *gear : {ui.lineEdit_A, ui.lineEdit_B, ui.lineEdit_C, ui.lineEdit_D})
        gear->setValidator(new CStrictIntValidator(0, 100, gear));
    setPower();

    // clicked comes from the operator only, not from setChecked, so the handlers and the load can
    // set the boxes without calling each other again.
    connect(ui.checkBox_remote, &QCheckBox::clicked, this, &CLightControlDialog::checkBtnRemoteClicked);
    connect(ui.checkBox_time, &QCheckBox::clicked, this, &CLightControlDialog::checkBtnTimeClicked);
    connect(ui.checkBox_temp, &QCheckBox::clicked, this, &CLightControlDialog::checkBtnTempClicked);
    connect(ui.checkBox_lllumination, &QCheckBox::clicked, this, &CLightControlDialog::checkBtnLlluminationClicked);
    connect(ui.lineEdit_CName, &QLineEdit::textChanged, this, &CLightControlDialog::OnControlNameChange);
    connect(ui.BtnSet, &QPushButton::clicked, this, &CLightControlDialog::setBtnClicked);
    connect(ui.cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    ui.comboBox_temp->addItems({tr("Celsius"), tr("Fahrenheit")});
    // Connected after the items are added: the first item put into an empty combo box changes its
    // index from -1 to 0, which would already run the handler.
    connect(ui.comboBox_temp, &QComboBox::currentIndexChanged, this, &CLightControlDialog::tempModeChanged);

    for (QWidget *editor : {static_cast<QWidget *>(ui.dateTimeEdit_system), static_cast<QWidget *>(ui.timeEdit_Open),
                            static_cast<QWidget *>(ui.timeEdit_Close)})
        editor->setObjectName(QStringLiteral("TIMEEDIT"));
    ui.timeEdit_Open->setTime(QTime(18, 0));
    ui.timeEdit_Close->setTime(QTime(6, 0));
    for (QTimeEdit *editor : {ui.timeEdit_Open, ui.timeEdit_Close})
        connect(editor, &QTimeEdit::timeChanged, this, [this, editor] { onSwitchTimeEdited(editor); });

    // textEdited fires for typing but not for setText, so these two flags tell an operator's input
    // from values the dialog filled in.
    connect(ui.lineEdit_temp, &QLineEdit::textEdited, this, [this] { m_tempEdited = true; });
    connect(ui.lineEdit_lllumination, &QLineEdit::textEdited, this, [this] { m_lightEdited = true; });
    ui.lineEdit_temp->setText(QStringLiteral("55"));
    // A validator restrains typing, not setText, so a loaded value above 1000 is still shown as it
    // is.
    ui.lineEdit_temp->setValidator(new CStrictIntValidator(0, 1000, ui.lineEdit_temp));
    ui.lineEdit_lllumination->setValidator(new CStrictIntValidator(0, 65535, ui.lineEdit_lllumination));
    ui.lineEdit_lllumination->setText(QStringLiteral("1000"));

    ui.comboBox_tempSet->addItems(protectionActions());
    ui.comboBox_llluminationSet->addItems(protectionActions());
    // Connected only after both lists are filled, otherwise filling them would write action 0 into
    // the record.
    connect(ui.comboBox_tempSet, &QComboBox::currentIndexChanged, this, &CLightControlDialog::tempControlModelChange);
    connect(ui.comboBox_llluminationSet, &QComboBox::currentIndexChanged, this,
            &CLightControlDialog::lightControlModelChange);

    // The index counts from 0: index 0 is shown as channel 1.
    ui.label_channelNum->setText(QStringLiteral("%1%2").arg(tr("CH")).arg(index + 1));
    QPalette palette = ui.label_channelNum->palette();
    palette.setColor(QPalette::WindowText, QColor(20, 220, 220));
    ui.label_channelNum->setPalette(palette);
}

CLightControlDialog::~CLightControlDialog() = default;

// Can be called again for another record: each "shown" value and edit flag is set anew here. The
// copy into m_lightSet comes first because setPower takes the channel name from there.
void CLightControlDialog::initLightSet(Kestrin_EBM_Cfg cfg)
{
    m_loading = true;
    *m_lightSet = cfg;
    A = cfg.PowerA;
    B = cfg.PowerB;
    C = cfg.PowerC;
    D = cfg.PowerD;
    setPower();
    // For a record without a name this is the substitute setPower showed, so leaving it untouched
    // does not write it into the record.
    m_nameShown = ui.lineEdit_CName->text();

    showModeOf(cfg.RunMode);

    ui.dateTimeEdit_system->setDateTime(m_systemTime);
    // Read back from the editor rather than taken from m_systemTime, since the editor may adjust
    // what it is given; the later comparison then finds a difference only if the clock was
    // changed.
    m_clockShown = ui.dateTimeEdit_system->dateTime();
    // Seconds the controller's clock is ahead of this computer's, negative when behind: 12:05:00
    // there against 12:00:00 here gives 300. The 64-bit difference is clamped before it is
    // narrowed to int.
    m_timeSec = int(std::clamp<qint64>(QDateTime::currentDateTime().secsTo(m_systemTime),
                                       std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    m_loadedTimeSec = m_timeSec;

    m_openShown = showSwitchTime(ui.timeEdit_Open, cfg.OpenTime);
    m_closeShown = showSwitchTime(ui.timeEdit_Close, cfg.CloseTime);
    ui.lineEdit_lllumination->setText(QStringLiteral("%1").arg(cfg.LightControl));
    m_lightEdited = false;

    // The value is converted once: the unit switch below only follows it.
    const bool fahrenheit = cfg.RunMode >= kFahrenheit;
    ui.comboBox_temp->setCurrentIndex(fahrenheit ? 1 : 0);
    // Called directly because setCurrentIndex emits nothing when the index stays the same, and the
    // unit label and tempType must be right in that case too.
    tempModeChanged(ui.comboBox_temp->currentIndex());
    m_tempEdited = false;
    ui.lineEdit_temp->setText(
        QStringLiteral("%1 ").arg(fahrenheit ? toFahrenheit(cfg.TempControl) : qint64(cfg.TempControl)));

    // An action out of range is shown with no item chosen and stays as read.
    ui.comboBox_tempSet->setCurrentIndex(cfg.ProTempMode >= 0 && cfg.ProTempMode < ui.comboBox_tempSet->count()
                                             ? cfg.ProTempMode
                                             : -1);
    ui.comboBox_llluminationSet->setCurrentIndex(
        cfg.ProLightMode >= 0 && cfg.ProLightMode < ui.comboBox_llluminationSet->count() ? cfg.ProLightMode : -1);
    // Cleared last: the setters above fire the same change signals as an operator would.
    m_loading = false;
}

// A word the dialog cannot express leaves all four boxes partly checked. For any other word
// exactly one of remote and time is checked, and at most one of temperature and illumination.
void CLightControlDialog::showModeOf(uint32_t word)
{
    m_modeUnknown = !isDialogWord(word);
    QCheckBox *boxes[] = {ui.checkBox_remote, ui.checkBox_time, ui.checkBox_temp, ui.checkBox_lllumination};
    for (QCheckBox *box : boxes) {
        box->setTristate(m_modeUnknown);
        if (m_modeUnknown)
            box->setCheckState(Qt::PartiallyChecked);
    }
    if (m_modeUnknown)
        return;
    const bool remote = isRemote(word);
    ui.checkBox_remote->setChecked(remote);
    ui.checkBox_time->setChecked(!remote);
    const Control control = controlOf(word);
    ui.checkBox_temp->setChecked(control == Control::Temperature);
    ui.checkBox_lllumination->setChecked(control == Control::Illumination);
}

// Turns an unknown mode into a definite one at the operator's first change to it; from then on
// setBtnClicked builds a new word. Null means the unit was switched, so all four boxes are taken
// from the word.
void CLightControlDialog::resolveMode(QCheckBox *clicked)
{
    if (m_loading || !m_modeUnknown)
        return;
    // The word as the reading rules take it, but for the box just clicked
    // (which a click takes from partly checked to checked).
    m_modeUnknown = false;
    const uint32_t word = m_lightSet->RunMode;
    for (QCheckBox *box : {ui.checkBox_remote, ui.checkBox_time, ui.checkBox_temp, ui.checkBox_lllumination})
        box->setTristate(false);
    // When remote or time was clicked, the calling handler sets the other one of the pair to its
    // opposite.
    if (clicked != ui.checkBox_remote && clicked != ui.checkBox_time) {
        ui.checkBox_remote->setChecked(isRemote(word));
        ui.checkBox_time->setChecked(!isRemote(word));
    }
    if (clicked == ui.checkBox_temp) {
        // Switched off whatever the word says, because the two controls exclude each other.
        ui.checkBox_lllumination->setChecked(false);
    } else if (clicked == ui.checkBox_lllumination) {
        ui.checkBox_temp->setChecked(false);
    } else {
        ui.checkBox_temp->setChecked(controlOf(word) == Control::Temperature);
        ui.checkBox_lllumination->setChecked(controlOf(word) == Control::Illumination);
    }
}

// Untranslated, time control with temperature reads "TimeC+ TempC"; with no control only the first
// part remains.
QString CLightControlDialog::modeText(bool timeControl, Control control) const
{
    QString text = timeControl ? tr("TimeC") : tr("RemoteC");
    if (control == Control::Temperature)
        text += tr("+ TempC");
    else if (control == Control::Illumination)
        text += tr("+ illC");
    return text;
}

void CLightControlDialog::setBtnClicked()
{
    getPower();
    Kestrin_EBM_Cfg &r = *m_lightSet;
    // Also right while the mode is unknown: a unit switch would have resolved it, so the box still
    // shows the unit of the word as read.
    const bool fahrenheit = ui.comboBox_temp->currentIndex() == 1;
    if (m_modeUnknown) {
        // Nothing of the mode was touched: the word goes back as read.
        const bool timeControl = !isRemote(r.RunMode);
        const Control control = controlOf(r.RunMode);
        m_controlModel = modeText(timeControl, control);
        mType = timeControl ? 1 : 0;
        // cType is 0 for temperature and 1 for illumination. With neither it keeps its previous
        // value, so it does not tell by itself whether a control is on.
        if (control != Control::None)
            cType = control == Control::Illumination ? 1 : 0;
    } else {
        const bool timeControl = ui.checkBox_time->isChecked();
        mType = timeControl ? 1 : 0;
        Control control = Control::None;
        if (ui.checkBox_temp->isChecked()) {
            control = Control::Temperature;
            cType = 0;
        } else if (ui.checkBox_lllumination->isChecked()) {
            control = Control::Illumination;
            cType = 1;
        }
        m_controlModel = modeText(timeControl, control);
        // Built from these three choices alone; nothing of the previous word is carried over.
        r.RunMode = makeWord(timeControl, control, fahrenheit);
    }
    m_stemp = ui.lineEdit_temp->text();
    if (m_tempEdited) {
        const qint64 shown = m_stemp.trimmed().toLongLong();
        // The record holds Celsius, so a value typed in Fahrenheit is converted back, in 64 bits,
        // and clamped before narrowing. Text that is no number counts as 0 before the conversion.
        r.TempControl = int(std::clamp<qint64>(fahrenheit ? toCelsius(shown) : shown,
                                               std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    m_stemp = ui.lineEdit_lllumination->text();
    if (m_lightEdited)
        r.LightControl = m_stemp.trimmed().toInt();
    r.PowerA = A;
    r.PowerB = B;
    r.PowerC = C;
    r.PowerD = D;

    m_controlName = ui.lineEdit_CName->text();
    if (m_controlName != m_nameShown) {
        // The whole field is cleared first, so a shorter name leaves no bytes of a longer one
        // behind.
        std::memset(r.ChannelName, 0, sizeof r.ChannelName);
        setChannelName(r, m_controlName);
    }

    // An unchanged editor leaves the bytes as loaded (the same bytes for
    // every time it can show); an unset one was never changed.
    if (ui.timeEdit_Close->time() != m_closeShown) {
        // Hour first, then minute: 18:30 is stored as the bytes 18 and 30.
        r.CloseTime[0] = char(ui.timeEdit_Close->time().hour());
        r.CloseTime[1] = char(ui.timeEdit_Close->time().minute());
    }
    if (ui.timeEdit_Open->time() != m_openShown) {
        r.OpenTime[0] = char(ui.timeEdit_Open->time().hour());
        r.OpenTime[1] = char(ui.timeEdit_Open->time().minute());
    }

    // An untouched clock keeps the controller's offset, however long the
    // dialog was open.
    m_systemTime = ui.dateTimeEdit_system->dateTime();
    // A changed clock is measured against the computer's time at this moment, not at loading:
    // 12:10 entered when it is 12:00 gives 600.
    if (m_systemTime != m_clockShown)
        m_timeSec = int(std::clamp<qint64>(QDateTime::currentDateTime().secsTo(m_systemTime),
                                           std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    else
        m_timeSec = m_loadedTimeSec;
    accept();
}

// Returns the time setBtnClicked later compares with. For an unset time that is the editor's
// minimum, so an untouched editor compares equal and the bytes stay.
QTime CLightControlDialog::showSwitchTime(QTimeEdit *editor, const char *bytes)
{
    const QTime time(hourOf(bytes), minuteOf(bytes));
    if (time.isValid()) {
        // Qt shows the special text whenever the editor stands at its minimum, so a "--:--" left
        // from an earlier record would hide a real time of that value.
        editor->setSpecialValueText(QString());
        editor->setTime(time);
        return time;
    }
    // A time the editors cannot show (hour 25, minute 75, -1) is shown as
    // unset, never as the time of the record loaded before; its bytes go
    // back as read unless the operator sets a time.
    editor->setSpecialValueText(kUnsetTime);
    editor->setTime(editor->minimumTime());
    return editor->time();
}

// The remembered time becomes an invalid QTime, which equals no time an editor can hold. Even if
// the operator steps away from the minimum and back to it, that time is written.
void CLightControlDialog::onSwitchTimeEdited(QTimeEdit *editor)
{
    if (m_loading || editor->specialValueText().isEmpty())
        return;
    // The operator set a time: from now on the editor shows it as any other,
    // and it is written.
    editor->setSpecialValueText(QString());
    (editor == ui.timeEdit_Open ? m_openShown : m_closeShown) = QTime();
}

// Unchecking remote selects time control, so one of the two is on after every click. The mode is
// resolved first, as the boxes may still be partly checked.
void CLightControlDialog::checkBtnRemoteClicked()
{
    resolveMode(ui.checkBox_remote);
    ui.checkBox_time->setChecked(!ui.checkBox_remote->isChecked());
}

void CLightControlDialog::checkBtnTimeClicked()
{
    resolveMode(ui.checkBox_time);
    ui.checkBox_remote->setChecked(!ui.checkBox_time->isChecked());
}

// Both controls may be off; checking one only clears the other.
void CLightControlDialog::checkBtnTempClicked()
{
    resolveMode(ui.checkBox_temp);
    if (ui.checkBox_temp->isChecked() && ui.checkBox_lllumination->isChecked())
        ui.checkBox_lllumination->setChecked(false);
}

void CLightControlDialog::checkBtnLlluminationClicked()
{
    resolveMode(ui.checkBox_lllumination);
    if (ui.checkBox_temp->isChecked() && ui.checkBox_lllumination->isChecked())
        ui.checkBox_temp->setChecked(false);
}

void CLightControlDialog::tempModeChanged(int index)
{
    const bool fahrenheit = index != 0;
    tempType = fahrenheit ? 1 : 0;
    ui.label_temp->setText(fahrenheit ? tr("F") : tr("C"));
    // A load needs just the label and tempType; it fills in the temperature itself, and its unit
    // is no change by the operator.
    if (m_loading)
        return;
    // The unit is part of the mode word.
    resolveMode(nullptr);
    showTemperature(fahrenheit);
}

// Call it only when the unit has really changed: typed text is taken to be in the other unit, and
// a second call would convert it twice. An untouched value is derived from the record each time,
// so switching back and forth adds up no rounding.
void CLightControlDialog::showTemperature(bool fahrenheit)
{
    // A value the operator typed is converted; otherwise the record's own,
    // which a unit switch does not change.
    if (!m_tempEdited) {
        const qint64 celsius = m_lightSet->TempControl;
        ui.lineEdit_temp->setText(QStringLiteral("%1").arg(fahrenheit ? toFahrenheit(celsius) : celsius));
        return;
    }
    const qint64 value = ui.lineEdit_temp->text().trimmed().toLongLong();
    ui.lineEdit_temp->setText(QStringLiteral("%1").arg(fahrenheit ? toFahrenheit(value) : toCelsius(value)));
}

// The item's position is the stored value, and it goes into the copy at once rather than on Set.
// Index -1, shown for an action out of range, writes nothing.
void CLightControlDialog::tempControlModelChange(int index)
{
    if (m_loading || index < 0)
        return;
    m_lightSet->ProTempMode = index;
}

void CLightControlDialog::lightControlModelChange(int index)
{
    if (m_loading || index < 0)
        return;
    m_lightSet->ProLightMode = index;
}

// textChanged also fires for setText, so the heading follows a loaded name as well as a typed one.
void CLightControlDialog::OnControlNameChange()
{
    ui.label_Set->setText(ui.lineEdit_CName->text() + tr("parameter settings"));
}

// Needs the current record in m_lightSet; if its channel name is empty, m_controlName is shown
// instead.
void CLightControlDialog::setPower()
{
    ui.lineEdit_A->setText(QStringLiteral("%1").arg(A));
    ui.lineEdit_B->setText(QStringLiteral("%1").arg(B));
    ui.lineEdit_C->setText(QStringLiteral("%1").arg(C));
    ui.lineEdit_D->setText(QStringLiteral("%1").arg(D));
    const QString name = channelName(*m_lightSet);
    ui.lineEdit_CName->setText(name.isEmpty() ? m_controlName : name);
}

// Reads back the four numbers only; setBtnClicked handles the name itself. An empty field counts
// as 0.
void CLightControlDialog::getPower()
{
    A = ui.lineEdit_A->text().toInt();
    B = ui.lineEdit_B->text().toInt();
    C = ui.lineEdit_C->text().toInt();
    D = ui.lineEdit_D->text().toInt();
}

// m_clockShown stays as it was, so Set treats this as a changed clock and arrives at an offset
// near 0.
void CLightControlDialog::updateTime()
{
    ui.dateTimeEdit_system->setDateTime(QDateTime::currentDateTime());
}

// Goes straight to QWidget, so whatever CBoxDialog and QDialog do on showing is skipped; calling
// the direct base class instead would bring back QDialog's own placement.
void CLightControlDialog::showEvent(QShowEvent *event)
{
    // The dialog keeps where it was put; nothing is placed on showing.
    QWidget::showEvent(event);
}
