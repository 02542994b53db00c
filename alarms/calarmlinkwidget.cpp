/*
 * Edits how one alarm type reacts: its sound, recording, snapshots, active hours and PTZ action.
 * _alarmUnit is the working copy: setData fills it from the settings slot chosen by setType,
 * showDataToWidget puts it on the form, and onBtnApply checks the form and writes it back. Only
 * then does saveAlarmUnit go out, and a listener can fetch the unit with getData. setType has to
 * come before setData and before the first show, since showEvent hides rows by type and does not
 * bring them back.
 */
#include "calarmlinkwidget.h"

#include "core/localtext.h"
#include "core/testseam.h"
#include "shell/fancymessagebox.h"
#include "shell/strictvalidators.h"

#include <QFileDialog>
#include <QTime>
#include <cstring>

namespace {

// Index of "None" in comboBoxPTZ, which the constructor adds first; the index itself is stored as
// _nPTZType.
constexpr int kPtzNone = 0;
constexpr int kPtzMin = 1;
constexpr int kPtzMax = 255;

// Splits seconds since midnight: 45296 gives 12:34:56. From 86400 on the hour reaches 24 and the
// QTime is invalid.
QTime timeOfDay(int seconds)
{
    return QTime(seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

int secondsOfDay(const QTime &t)
{
    return t.hour() * 3600 + t.minute() * 60 + t.second();
}

// Text that is empty, not a number or too large for an int becomes 0.
int decimal(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

CAlarmLinkWidget::CAlarmLinkWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CAlarmLinkWidget)
{
    ui->setupUi(this);
    // Zero bytes, not the unit's defaults, until a record is loaded.
    std::memset(static_cast<void *>(&_alarmUnit), 0, sizeof _alarmUnit);

    connect(ui->toolButtonBrowse, &QToolButton::clicked, this, &CAlarmLinkWidget::onBtnBrowse);
    connect(ui->toolButtonApply, &QToolButton::clicked, this, &CAlarmLinkWidget::onBtnApply);
    connect(ui->toolButtonDefault, &QToolButton::clicked, this, &CAlarmLinkWidget::onDefault);
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CAlarmLinkWidget::onAlarmEnableChanged);

    ui->comboBoxPTZ->addItem(tr("None"));
    ui->comboBoxPTZ->addItem(tr("Preset"));
    ui->comboBoxPTZ->addItem(tr("Cruise"));
    connect(ui->comboBoxPTZ, &QComboBox::currentIndexChanged, this, &CAlarmLinkWidget::onPTZTypeChanged);

    ui->lineEditPTZ->setValidator(new CStrictIntValidator(kPtzMin, kPtzMax, ui->lineEditPTZ));

    ui->toolButtonApply->setObjectName(QStringLiteral("CommonToolButton"));
    ui->toolButtonDefault->setObjectName(QStringLiteral("CommonToolButton"));
    ui->toolButtonBrowse->setObjectName(QStringLiteral("CommonToolButton"));
}

CAlarmLinkWidget::~CAlarmLinkWidget()
{
    delete ui;
}

// The type indexes _alarm in setData and getData, so a value outside 0 to AlarmTypeNum - 1 is
// refused and the old type stays.
bool CAlarmLinkWidget::setType(tagKestrin_AlarmType type)
{
    if (int(type) < 0 || int(type) >= AlarmTypeNum)
        return false;
    m_nType = type;
    return true;
}

void CAlarmLinkWidget::setData(const AlarmSettings *settings)
{
    if (!settings)
        return;
    std::memset(static_cast<void *>(&_alarmUnit), 0, sizeof _alarmUnit);
    std::memcpy(static_cast<void *>(&_alarmUnit), &settings->_alarm[m_nType], sizeof _alarmUnit);
    showDataToWidget();
}

// Copies the last loaded or applied unit, not edits still in the form, and leaves the slots of
// other types alone.
void CAlarmLinkWidget::getData(AlarmSettings *settings) const
{
    if (!settings)
        return;
    std::memcpy(static_cast<void *>(&settings->_alarm[m_nType]), &_alarmUnit, sizeof _alarmUnit);
}

void CAlarmLinkWidget::showDataToWidget()
{
    ui->checkBoxEnable->setChecked(_alarmUnit._bEnabled);
    ui->checkBoxAlamSound->setChecked(_alarmUnit._bSound);
    ui->checkBoxRecord->setChecked(_alarmUnit._bRecord);
    ui->checkBoxShow->setChecked(_alarmUnit._bShowVideo);
    ui->checkBoxCatchPic->setChecked(_alarmUnit._bCatchPicEnable);
    ui->checkBoxMaxWindow->setChecked(_alarmUnit._bMaxWnd);
    ui->checkBoxWindowAlarmTip->setChecked(_alarmUnit._bWndAlarmTip);

    ui->lineEditShowTime->setText(QString::number(_alarmUnit._nShowTime));
    ui->lineEditRecordTime->setText(QString::number(_alarmUnit._nRecordTime));
    ui->lineEditCatchPicNum->setText(QString::number(_alarmUnit._nCatchPicNum));
    ui->lineEditIgnoredSecond->setText(QString::number(_alarmUnit._nIgnoredSecond));
    ui->lineEditSoundPath->setText(LocalText::readField(_alarmUnit._soundFile));

    ui->timeEditAlarmTimeBegin->setTime(timeOfDay(_alarmUnit._nBeginTime));
    ui->timeEditAlarmTimeEnd->setTime(timeOfDay(_alarmUnit._nEndTime));

    // This can call onPTZTypeChanged, which writes "1" into the parameter box for None, so the
    // stored number has to be set after it.
    ui->comboBoxPTZ->setCurrentIndex(_alarmUnit._nPTZType);
    // A type without the PTZ row keeps its parameter box hidden too.
    ui->lineEditPTZ->setVisible(_alarmUnit._nPTZType != kPtzNone && !ui->comboBoxPTZ->isHidden());
    ui->lineEditPTZ->setText(QString::number(_alarmUnit._nPTZParam));
}

void CAlarmLinkWidget::onBtnApply()
{
    // The path and the PTZ number are checked first so that a refused Apply
    // keeps the whole unit.
    const QByteArray sound = LocalText::toLocal8(ui->lineEditSoundPath->text());
    // Counts bytes after conversion to the local encoding, as those go into _soundFile; a path can
    // have more bytes than characters.
    if (sound.size() > kMaxSoundPathBytes) {
        FancyMessageBox::showMessage(tr("The sound file path is too long"));
        return;
    }
    // The validator lets "0" or "300" stand while typing; a preset or
    // cruise number outside 1-255 is never stored.
    if (ui->comboBoxPTZ->currentIndex() != kPtzNone && !ui->comboBoxPTZ->isHidden()) {
        // validate() takes the text and the cursor position by reference, hence the local copies.
        QString ptz = ui->lineEditPTZ->text();
        int at = 0;
        if (ui->lineEditPTZ->validator()->validate(ptz, at) != QValidator::Acceptable) {
            FancyMessageBox::showMessage(tr("The PTZ number must be from %1 to %2").arg(kPtzMin).arg(kPtzMax));
            ui->lineEditPTZ->setFocus();
            return;
        }
    }

    _alarmUnit._bEnabled = ui->checkBoxEnable->isChecked();
    _alarmUnit._bSound = ui->checkBoxAlamSound->isChecked();
    _alarmUnit._bRecord = ui->checkBoxRecord->isChecked();
    _alarmUnit._bShowVideo = ui->checkBoxShow->isChecked();
    _alarmUnit._bCatchPicEnable = ui->checkBoxCatchPic->isChecked();
    _alarmUnit._bMaxWnd = ui->checkBoxMaxWindow->isChecked();
    _alarmUnit._bWndAlarmTip = ui->checkBoxWindowAlarmTip->isChecked();

    _alarmUnit._nShowTime = decimal(ui->lineEditShowTime->text());
    _alarmUnit._nRecordTime = decimal(ui->lineEditRecordTime->text());
    _alarmUnit._nCatchPicNum = decimal(ui->lineEditCatchPicNum->text());
    _alarmUnit._nIgnoredSecond = decimal(ui->lineEditIgnoredSecond->text());
    _alarmUnit._nPTZParam = decimal(ui->lineEditPTZ->text());
    _alarmUnit._nPTZType = ui->comboBoxPTZ->currentIndex();

    _alarmUnit._nBeginTime = secondsOfDay(ui->timeEditAlarmTimeBegin->time());
    _alarmUnit._nEndTime = secondsOfDay(ui->timeEditAlarmTimeEnd->time());

    // Clearing first removes the tail of a longer old path: "a.wav" copied over "alarm.wav" would
    // otherwise read "a.wav.wav".
    std::memset(_alarmUnit._soundFile, 0, sizeof _alarmUnit._soundFile);
    std::memcpy(_alarmUnit._soundFile, sound.constData(), size_t(sound.size()));

    emit saveAlarmUnit(int(m_nType));
}

// Fills only the form; _alarmUnit and the settings stay as they are until Apply.
void CAlarmLinkWidget::onDefault()
{
    ui->checkBoxEnable->setChecked(true);
    ui->checkBoxAlamSound->setChecked(true);
    ui->checkBoxMaxWindow->setChecked(false);
    ui->checkBoxWindowAlarmTip->setChecked(true);
    ui->checkBoxShow->setChecked(false);
    ui->checkBoxCatchPic->setChecked(false);
    ui->checkBoxRecord->setChecked(false);

    ui->lineEditShowTime->setText(QString::number(kDefaultShowTime));
    ui->lineEditRecordTime->setText(QString::number(kDefaultRecordTime));
    ui->lineEditCatchPicNum->setText(QStringLiteral("0"));
    ui->lineEditIgnoredSecond->setText(QStringLiteral("0"));
    // There is no default sound: the current unit's file comes back, dropping a path typed or
    // browsed since.
    ui->lineEditSoundPath->setText(LocalText::readField(_alarmUnit._soundFile));

    ui->timeEditAlarmTimeBegin->setTime(timeOfDay(0));
    ui->timeEditAlarmTimeEnd->setTime(timeOfDay(kLastSecondOfDay));

    // If the index changes, onPTZTypeChanged runs and writes "1"; if it is already None, no signal
    // comes. The two lines below give a hidden box with "0" in both cases.
    ui->comboBoxPTZ->setCurrentIndex(kPtzNone);
    ui->lineEditPTZ->hide();
    ui->lineEditPTZ->setText(QStringLiteral("0"));
}

void CAlarmLinkWidget::onAlarmEnableChanged(int state)
{
    const bool on = state > 0;
    // Direct children are enough, because Qt disables nested widgets along with their parent. The
    // three exceptions below stay usable so that a disabled alarm can be switched on again and
    // saved.
    const QList<QWidget *> children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *w : children) {
        if (w == ui->checkBoxEnable || w == ui->toolButtonApply || w == ui->toolButtonDefault)
            continue;
        w->setEnabled(on);
    }
}

void CAlarmLinkWidget::onPTZTypeChanged(int nIndex)
{
    if (nIndex != kPtzNone) {
        // isHidden() is true after an explicit hide, such as the one in showEvent, but not merely
        // because the page is off screen; isVisible() could not tell the two apart.
        if (!ui->comboBoxPTZ->isHidden())
            ui->lineEditPTZ->show();
        return;
    }
    // 1 is the lowest number the validator accepts, so a later switch to Preset or Cruise starts
    // from a valid entry.
    ui->lineEditPTZ->setText(QStringLiteral("1"));
    ui->lineEditPTZ->hide();
}

void CAlarmLinkWidget::onBtnBrowse()
{
    const QString filter = tr("Sound File") + QLatin1String("(*.wav)");
    QString path;
    if (const std::optional<QString> choice = TestSeam::takeFileChoice())
        path = *choice;
    else if (TestSeam::autoAnswerModals())
        TestSeam::reportModal("file", tr("Select Sound File"), filter);
    else
        path = QFileDialog::getOpenFileName(this, tr("Select Sound File"), QString(), filter);
    // An empty path, as after a cancelled dialog, keeps the old one. A new path reaches _alarmUnit
    // only with Apply.
    if (!path.isEmpty())
        ui->lineEditSoundPath->setText(path);
}

void CAlarmLinkWidget::hideRows(const QList<QWidget *> &widgets)
{
    for (QWidget *w : widgets)
        w->hide();
}

void CAlarmLinkWidget::showEvent(QShowEvent *)
{
    const QList<QWidget *> maxWindow{ui->labelMaxWindow, ui->checkBoxMaxWindow};
    switch (m_nType) {
    // Loss drops the snapshot row and then, by falling through, the same rows as Blind and the
    // disk types.
    case AlarmType_Loss:
        hideRows({ui->labelCatchPic, ui->checkBoxCatchPic, ui->lineEditCatchPicNum, ui->labelCatchPicNumTip});
        [[fallthrough]];
    case AlarmType_Blind:
    case AlarmType_DiskFull:
    case AlarmType_DiskError:
        hideRows({ui->labelIgnoredSecond, ui->lineEditIgnoredSecond, ui->labelIgnoredSecondTip, ui->line});
        hideRows(maxWindow);
        hideRows({ui->labelWindowAlarmTip, ui->checkBoxWindowAlarmTip});
        hideRows({ui->labelShow, ui->checkBoxShow, ui->lineEditShowTime, ui->labelShowTime});
        hideRows({ui->labelRecord, ui->checkBoxRecord, ui->lineEditRecordTime, ui->labelRecordTime});
        // Hiding the combo box also makes onBtnApply, showDataToWidget and onPTZTypeChanged treat
        // PTZ as not offered.
        hideRows({ui->labelPTZLink, ui->comboBoxPTZ, ui->lineEditPTZ});
        break;
    case AlarmType_Sensor:
    case AlarmType_Motion:
    case AlarmType_VideoAnalyse:
    case AlarmType_BlurCheckAlarm:
    case AlarmType_HumanDetect:
    case AlarmType_FaceDetectAlarm:
        hideRows({ui->line});
        hideRows(maxWindow);
        break;
    // Types not listed keep all their rows.
    default:
        break;
    }
}
