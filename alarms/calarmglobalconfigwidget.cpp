/*
 * Lets the user switch alarm types and their sounds on or off and try the sounds out. Two parallel
 * lists drive it: kRowSettings holds a row's CMainIni accessors and sound file name, and row()
 * returns the form's controls for the same index. showEvent fills the controls from the settings
 * and onApply writes them back, so ticks that were not applied are lost at the next show. The
 * slots for playing and browsing only pass a RowIndex value to play() or browse(), which work on
 * that row's file field.
 */
#include "calarmglobalconfigwidget.h"

#include "core/alarmsound.h"
#include "core/globaldata.h"
#include "core/ini/cmainini.h"
#include "core/testseam.h"
#include "shell/fancymessagebox.h"
#include "devconfig/system/cconfigpagebase.h"
#include "shell/strictvalidators.h"

#include <QFileDialog>
#include <QShowEvent>

namespace {

// The rows in the order the form lists them: the settings behind each row's
// two boxes and the fixed name of its sound in the language's sound folder.
struct RowSettings
{
    // Plain function pointers are enough because the CMainIni accessors are static; showEvent
    // calls the two getters and onApply the two setters.
    bool (*received)();
    void (*setReceived)(bool);
    bool (*sounds)();
    void (*setSounds)(bool);
    const char *file;
};

// The order has to match RowIndex, because one index picks both the entry here and the controls in
// row(). An extra entry does not compile; a missing one leaves null function pointers at the end,
// which showEvent would call.
const RowSettings kRowSettings[CAlarmGlobalConfigWidget::kRows] = {
    {&CMainIni::isEnableMotionDetect, &CMainIni::EnableMotionDetect, &CMainIni::isEnableSoundMD,
     &CMainIni::EnableSoundMD, "motion.wav"},
    {&CMainIni::isEnableBlindDetect, &CMainIni::EnableBlindDetect, &CMainIni::isEnableSoundBD,
     &CMainIni::EnableSoundBD, "cover.wav"},
    {&CMainIni::isEnableVideoLoss, &CMainIni::EnableVideoLoss, &CMainIni::isEnableSoundVL,
     &CMainIni::EnableSoundVL, "lost.wav"},
    {&CMainIni::isEnableIOAlarm, &CMainIni::EnableIOAlarm, &CMainIni::isEnableSoundIOAlarm,
     &CMainIni::EnableSoundIOAlarm, "outAlarm.wav"},
    {&CMainIni::isEnableVAalarm, &CMainIni::EnableVAalarm, &CMainIni::isEnableSoundVAalarm,
     &CMainIni::EnableSoundVAalarm, "analyze.wav"},
    {&CMainIni::isEnableHumanDetect, &CMainIni::EnableHumanDetect, &CMainIni::isEnableSoundHumanDetect,
     &CMainIni::EnableSoundHumanDetect, "humanDetect.wav"},
    {&CMainIni::isEnableFDalarm, &CMainIni::EnableFDalarm, &CMainIni::isEnableSoundFD, &CMainIni::EnableSoundFD,
     "facedetect.wav"},
    {&CMainIni::isEnableDFalarm, &CMainIni::EnableDFalarm, &CMainIni::isEnableSoundDF, &CMainIni::EnableSoundDF,
     "diskfull.wav"},
    {&CMainIni::isEnableDEalarm, &CMainIni::EnableDEalarm, &CMainIni::isEnableSoundDE, &CMainIni::EnableSoundDE,
     "diskerror.wav"},
};

// Values run from 0 for MD to 8 for DE and index kRowSettings, row() and m_sounds alike. A new
// type needs a value here, a table entry, a case in row() and a larger kRows.
enum RowIndex { MD, BD, VL, IOA, VA, HD, FD, DF, DE };

// Design sizes at the program's GUI scale.
const auto scaled = &CConfigPageBase::scaled;

} // namespace

CAlarmGlobalConfigWidget::CAlarmGlobalConfigWidget(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    ui.gridLayout->setSpacing(15);

    ui.toolButtonApply->setObjectName(QStringLiteral("CommonToolButton"));
    for (int i = 0; i < kRows; ++i) {
        const Row r = row(i);
        r.play->setObjectName(QStringLiteral("CommonToolButton"));
        r.browse->setObjectName(QStringLiteral("CommonToolButton"));
    }
    fixSizes();

    // Limits the entry to 0 to 10; the field is the validator's parent and deletes it.
    ui.lineEditPreRecord->setValidator(new CStrictIntValidator(0, 10, ui.lineEditPreRecord));
    ui.lineEditPreRecord->setEnabled(false);

    // Alarm recording, pre-recording and own sound files are not offered.
    ui.checkBoxAlarmRecord->hide();
    // Hidden controls still carry values: showEvent loads them and onApply stores them again, so a
    // pre-record time of 5 is still 5 after Apply. Taking them off the form would need a change in
    // both methods.
    ui.label->hide();
    ui.lineEditPreRecord->hide();
    ui.label_2->hide();
    for (int i = 0; i < kRows; ++i)
        row(i).browse->hide();

    connect(ui.toolButtonApply, &QToolButton::clicked, this, &CAlarmGlobalConfigWidget::onApply);
    connect(ui.toolButtonPlayMDSound, &QToolButton::clicked, this, &CAlarmGlobalConfigWidget::onPlaySoundMD);
    connect(ui.toolButtonPlayBDSound, &QToolButton::clicked, this, &CAlarmGlobalConfigWidget::onPlaySoundBD);
    connect(ui.toolButtonPlayVLSound, &QToolButton::clicked, this, &CAlarmGlobalConfigWidget::onPlaySoundVL);
    connect(ui.toolButtonPlayIOASound, &QToolButton::clicked, this, &CAlarmGlobalConfigWidget::onPlaySoundIOAlarm);
    connect(ui.toolButtonPlayVASound, &QToolButton::clicked, this, &CAlarmGlobalConfigWidget::onPlaySoundVA);
    connect(ui.toolButtonPlayHumanDetectSound, &QToolButton::clicked, this,
            &CAlarmGlobalConfigWidget::onPlaySoundHumanDetect);
    connect(ui.toolButtonPlayFDSound, &QToolButton::clicked, this, &CAlarmGlobalConfigWidget::onPlaySoundFD);
    connect(ui.toolButtonPlayDFSound, &QToolButton::clicked, this, &CAlarmGlobalConfigWidget::onPlaySoundDF);
    connect(ui.toolButtonPlayDESound, &QToolButton::clicked, this, &CAlarmGlobalConfigWidget::onPlaySoundDE);
    connect(ui.toolButtonBrowseMotion, &QToolButton::clicked, this, &CAlarmGlobalConfigWidget::onBrowseSoundMD);
    connect(ui.toolButtonBrowseMasking, &QToolButton::clicked, this, &CAlarmGlobalConfigWidget::onBrowseSoundBD);
    connect(ui.toolButtonBrowseVideoLoss, &QToolButton::clicked, this, &CAlarmGlobalConfigWidget::onBrowseSoundVL);
    connect(ui.toolButtonBrowseIOAlarm, &QToolButton::clicked, this, &CAlarmGlobalConfigWidget::onBrowseSoundIOAlarm);
    connect(ui.toolButtonBrowseHumanDetect, &QToolButton::clicked, this,
            &CAlarmGlobalConfigWidget::onBrowseSoundHumanDetect);
    connect(ui.toolButtonBrowseFDAlarm, &QToolButton::clicked, this, &CAlarmGlobalConfigWidget::onBrowseSoundFD);
    connect(ui.toolButtonBrowseDFAlarm, &QToolButton::clicked, this, &CAlarmGlobalConfigWidget::onBrowseSoundDF);
    connect(ui.toolButtonBrowseDEAlarm, &QToolButton::clicked, this, &CAlarmGlobalConfigWidget::onBrowseSoundDE);
    // Connected before the first show, so that the setChecked in showEvent already enables or
    // disables the pre-record field.
    connect(ui.checkBoxAlarmRecord, &QCheckBox::stateChanged, this,
            &CAlarmGlobalConfigWidget::onAlarmRecordStateChanged);
}

// Defined here because the header only declares CAlarmSound, and destroying the pointers in
// m_sounds needs the complete type.
CAlarmGlobalConfigWidget::~CAlarmGlobalConfigWidget() = default;

// Collects one row's controls by value; the pointers stay owned by the form's widget tree. The
// initialisers follow the field order of Row: type, sound, file, browse, play. Two boxes or two
// buttons swapped would still compile.
CAlarmGlobalConfigWidget::Row CAlarmGlobalConfigWidget::row(int index) const
{
    switch (index) {
    case MD:
        return {ui.checkBoxEnableMotionDetect, ui.checkBoxEnableMDSound, ui.lineEditSoundFileMD,
                ui.toolButtonBrowseMotion, ui.toolButtonPlayMDSound};
    case BD:
        return {ui.checkBoxBlindDetect, ui.checkBoxBDSound, ui.lineEditSoundFileBD, ui.toolButtonBrowseMasking,
                ui.toolButtonPlayBDSound};
    case VL:
        return {ui.checkBoxEnableVideoLoss, ui.checkBoxEnableVLSound, ui.lineEditSoundFileVL,
                ui.toolButtonBrowseVideoLoss, ui.toolButtonPlayVLSound};
    case IOA:
        return {ui.checkBoxEnableIOAlarm, ui.checkBoxEnableIOASound, ui.lineEditSoundFileIOA,
                ui.toolButtonBrowseIOAlarm, ui.toolButtonPlayIOASound};
    case VA:
        return {ui.checkBoxEnableVideoAnalyse, ui.checkBoxEnableVASound, ui.lineEditSoundFileVA,
                ui.toolButtonBrowseVAAlarm, ui.toolButtonPlayVASound};
    case HD:
        return {ui.checkBoxEnableHumanDetect, ui.checkBoxEnableHumanDetectSound, ui.lineEditSoundFileHumanDetect,
                ui.toolButtonBrowseHumanDetect, ui.toolButtonPlayHumanDetectSound};
    case FD:
        return {ui.checkBoxEnableFaceDetect, ui.checkBoxEnableFDSound, ui.lineEditSoundFileFD,
                ui.toolButtonBrowseFDAlarm, ui.toolButtonPlayFDSound};
    case DF:
        return {ui.checkBoxEnableDiskFull, ui.checkBoxEnableDFSound, ui.lineEditSoundFileDF,
                ui.toolButtonBrowseDFAlarm, ui.toolButtonPlayDFSound};
    // DE, the last row, is handled here, so an index without a case of its own also yields the
    // disk error controls. Callers keep to 0 to kRows - 1.
    default:
        return {ui.checkBoxEnableDiskError, ui.checkBoxEnableDESound, ui.lineEditSoundFileDE,
                ui.toolButtonBrowseDEAlarm, ui.toolButtonPlayDESound};
    }
}

void CAlarmGlobalConfigWidget::fixSizes()
{
    ui.toolButtonApply->setFixedSize(scaled(80), scaled(30));
    for (int i = 0; i < kRows; ++i) {
        const Row r = row(i);
        r.play->setFixedSize(scaled(80), scaled(25));
        r.browse->setFixedSize(scaled(80), scaled(25));
        r.file->setFixedSize(scaled(400), scaled(25));
    }
}

void CAlarmGlobalConfigWidget::showEvent(QShowEvent *event)
{
    if (event->type() != QEvent::Show)
        return;
    // The style sheet's button minimum replaces ours when it is applied.
    fixSizes();
    for (int i = 0; i < kRows; ++i) {
        const Row r = row(i);
        r.type->setChecked(kRowSettings[i].received());
        r.sound->setChecked(kRowSettings[i].sounds());
    }
    ui.checkBoxAlarmRecord->setChecked(CMainIni::isEnableAlarmRecord());
    ui.lineEditPreRecord->setText(QString::number(CMainIni::GetPreRecordTime()));

    ui.LinkFrame->hide();
    ui.lineEditAlarmID->hide();
    ui.lineEditAlarmAddress->hide();
    ui.label_AlarmAdd->hide();
    ui.label_AlarmID->hide();

    // The sound files are fixed: every show puts their names back.
    const QString folder = CGlobalData::Instance()->GetSoundPath();
    // Folder and name are joined without a separator, so GetSoundPath() has to end with one. A
    // file picked through browse() is replaced here.
    for (int i = 0; i < kRows; ++i)
        row(i).file->setText(folder + QLatin1String(kRowSettings[i].file));
}

// Writes all rows, changed or not. The sound file fields are not saved.
void CAlarmGlobalConfigWidget::onApply()
{
    for (int i = 0; i < kRows; ++i) {
        const Row r = row(i);
        kRowSettings[i].setReceived(r.type->isChecked());
        kRowSettings[i].setSounds(r.sound->isChecked());
    }
    CMainIni::EnableAlarmRecord(ui.checkBoxAlarmRecord->isChecked());
    bool ok = false;
    // Empty or non-numeric text clears ok and stores 0, while "7" stores 7.
    const int seconds = ui.lineEditPreRecord->text().toInt(&ok);
    CMainIni::SetPreRecordTime(ok ? seconds : 0);
    FancyMessageBox::showMessage(tr("Success!"));
}

void CAlarmGlobalConfigWidget::play(int index)
{
    const QString path = row(index).file->text();
    if (path.isEmpty())
        return;
    // A reference to the row's slot, so the assignment below replaces the stored sound and
    // destroys the old one, which is stopped first.
    std::unique_ptr<CAlarmSound> &sound = m_sounds[size_t(index)];
    if (sound)
        sound->stop();
    sound = CAlarmSound::create(path);
    sound->play();
}

// A file choice waiting in TestSeam wins. Without one, automatic answers only report the dialog
// and leave the path empty; otherwise the real dialog opens.
void CAlarmGlobalConfigWidget::browse(int index)
{
    const QString filter = tr("Sound File") + QLatin1String("(*.wav)");
    QString path;
    if (const std::optional<QString> choice = TestSeam::takeFileChoice())
        path = *choice;
    else if (TestSeam::autoAnswerModals())
        TestSeam::reportModal("file", tr("Select Sound File"), filter);
    else
        path = QFileDialog::getOpenFileName(this, tr("Select Sound File"), QString(), filter);
    // A cancelled dialog returns an empty string, which keeps the old text.
    if (!path.isEmpty())
        row(index).file->setText(path);
}

void CAlarmGlobalConfigWidget::onPlaySoundMD() { play(MD); }
void CAlarmGlobalConfigWidget::onPlaySoundVL() { play(VL); }
void CAlarmGlobalConfigWidget::onPlaySoundBD() { play(BD); }
void CAlarmGlobalConfigWidget::onPlaySoundIOAlarm() { play(IOA); }
void CAlarmGlobalConfigWidget::onPlaySoundVA() { play(VA); }
void CAlarmGlobalConfigWidget::onPlaySoundDE() { play(DE); }
void CAlarmGlobalConfigWidget::onPlaySoundDF() { play(DF); }
void CAlarmGlobalConfigWidget::onPlaySoundFD() { play(FD); }
void CAlarmGlobalConfigWidget::onPlaySoundHumanDetect() { play(HD); }
void CAlarmGlobalConfigWidget::onBrowseSoundMD() { browse(MD); }
void CAlarmGlobalConfigWidget::onBrowseSoundVL() { browse(VL); }
void CAlarmGlobalConfigWidget::onBrowseSoundBD() { browse(BD); }
void CAlarmGlobalConfigWidget::onBrowseSoundIOAlarm() { browse(IOA); }
void CAlarmGlobalConfigWidget::onBrowseSoundDF() { browse(DF); }
void CAlarmGlobalConfigWidget::onBrowseSoundFD() { browse(FD); }
void CAlarmGlobalConfigWidget::onBrowseSoundDE() { browse(DE); }
void CAlarmGlobalConfigWidget::onBrowseSoundHumanDetect() { browse(HD); }

// Only a full tick counts; a partly checked state (1) disables the field just as an empty box (0)
// does.
void CAlarmGlobalConfigWidget::onAlarmRecordStateChanged(int state)
{
    ui.lineEditPreRecord->setEnabled(state == Qt::Checked);
}
