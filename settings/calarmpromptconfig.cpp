/*
 * Edits the current user's alarm prompt settings: the stream of linked video, looping and one
 * sound file per alarm kind. The constructor builds the form and then fills it from the user's ini
 * file; after that the controls hold the working values until Apply writes them back. A kind
 * number ties everything together, since it indexes the table of texts and keys, the line edits,
 * the slots and the grid rows, so all of these have to keep the same order.
 */
#include "settings/calarmpromptconfig.h"

#include "core/alarmsound.h"
#include "core/ini/cinifile.h"
#include "core/testseam.h"
#include "settings/settingsuser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>

namespace {

// Plain pixels: this page is not scaled.
constexpr QSize kLabelSize(150, 25);
constexpr QSize kComboSize(100, 35);
constexpr QSize kButtonSize(80, 35);

// Both the loading and the storing code use these keys; changing one orphans the values already in
// users' files.
const char kKeyLinkVideoType[] = "AlarmSoundPath/AlarmLinkVideoType";
const char kKeyLoop[] = "AlarmSoundPath/isLoop";

// The label and filter hold untranslated source text and go through tr() where they are used; the
// key is used as it stands.
struct KindInfo
{
    const char *label;
    const char *key;
    const char *filter;
};

// Indexed by Kind, so a row may not be moved on its own. QT_TRANSLATE_NOOP marks the literals for
// the translation tools, which cannot see them in a tr() call that takes a variable.
const KindInfo kKinds[] = {
    {QT_TRANSLATE_NOOP("CAlarmPromptConfig", "Camera Masking:"), "AlarmSoundPath/CameraMaskingPath",
     QT_TRANSLATE_NOOP("CAlarmPromptConfig", "Camera Masking File")},
    {QT_TRANSLATE_NOOP("CAlarmPromptConfig", "Motion Detect:"), "AlarmSoundPath/MotionDetectPath",
     QT_TRANSLATE_NOOP("CAlarmPromptConfig", "Motion Detect File")},
    {QT_TRANSLATE_NOOP("CAlarmPromptConfig", "Video Loss:"), "AlarmSoundPath/VideoLossPath",
     QT_TRANSLATE_NOOP("CAlarmPromptConfig", "Video Loss File")},
    {QT_TRANSLATE_NOOP("CAlarmPromptConfig", "Disk Full:"), "AlarmSoundPath/DiskFullPath",
     QT_TRANSLATE_NOOP("CAlarmPromptConfig", "Disk Full File")},
    {QT_TRANSLATE_NOOP("CAlarmPromptConfig", "Disk Error:"), "AlarmSoundPath/DiskErrorPath",
     QT_TRANSLATE_NOOP("CAlarmPromptConfig", "Disk Error File")},
    {QT_TRANSLATE_NOOP("CAlarmPromptConfig", "External:"), "AlarmSoundPath/ExternalPath",
     QT_TRANSLATE_NOOP("CAlarmPromptConfig", "External File")},
};

// One size for the whole label column keeps the fields beside it aligned.
QLabel *fixedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFixedSize(kLabelSize);
    return label;
}

} // namespace

CAlarmPromptConfig::CAlarmPromptConfig(QWidget *parent)
    : QWidget(parent)
{
    // The form has to exist first, because load() writes straight into its widgets.
    buildForm();
    load();
}

CAlarmPromptConfig::~CAlarmPromptConfig() = default;

// Grid rows: 0 holds the stream, 1 the check boxes, 2 to 7 the alarm kinds, 8 and 9 stretch, and
// 10 the buttons. The row numbers are fixed, so a further kind would land on row 8 and everything
// below would have to move down.
void CAlarmPromptConfig::buildForm()
{
    auto *grid = new QGridLayout(this);

    grid->addWidget(fixedLabel(tr("Link video type:"), this), 0, 0);
    _linkvideotypeComboBox = new QComboBox(this);
    _linkvideotypeComboBox->setFixedSize(kComboSize);
    _linkvideotypeComboBox->addItems({tr("Main Stream"), tr("Sub Stream")});
    grid->addWidget(_linkvideotypeComboBox, 0, 1);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Preferred), 0, 2, 1, 3);

    // An empty widget of label size fills the label column, so the check boxes start in line with
    // the fields.
    auto *indent = new QWidget(this);
    indent->setFixedSize(kLabelSize);
    indent->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    grid->addWidget(indent, 1, 0);
    _openvideoCheckBox = new QCheckBox(tr("Open Video"), this);
    grid->addWidget(_openvideoCheckBox, 1, 1);
    _loopplayCheckBox = new QCheckBox(tr("Loop Play"), this);
    grid->addWidget(_loopplayCheckBox, 1, 2);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 1, 3, 1, 3);

    // Holds the addresses of the member pointers, so the loop below can create each edit and store
    // it in its own member.
    QLineEdit **fields[KindCount] = {&_CameraMaskingLineEdit, &_MotionDetectLineEdit, &_VideoLossLineEdit,
                                     &_DiskFullLineEdit,      &_DiskErrorLineEdit,    &_ExternalLineEdit};
    using Slot = void (CAlarmPromptConfig::*)();
    // The clicked signal does not say which kind was meant, so each button is connected to a slot
    // that names its kind.
    const Slot choosers[KindCount] = {
        &CAlarmPromptConfig::onOpenCameraMaskingFilePath, &CAlarmPromptConfig::onOpenMotionDetectFilePath,
        &CAlarmPromptConfig::onOpenVideoLossFilePath,     &CAlarmPromptConfig::onOpenDiskFullFilePath,
        &CAlarmPromptConfig::onOpenDiskErrorFilePath,     &CAlarmPromptConfig::onOpenExternalFilePath};
    const Slot players[KindCount] = {
        &CAlarmPromptConfig::onListenSoundCameraMasking, &CAlarmPromptConfig::onListenSoundMotionDetect,
        &CAlarmPromptConfig::onListenSoundVideoLoss,     &CAlarmPromptConfig::onListenSoundDiskFull,
        &CAlarmPromptConfig::onListenSoundDiskError,     &CAlarmPromptConfig::onListenSoundExternal};
    for (int kind = 0; kind < KindCount; ++kind) {
        // Kind 0 goes to row 2 and kind 5 to row 7, below the stream and check box rows.
        const int row = 2 + kind;
        grid->addWidget(fixedLabel(tr(kKinds[kind].label), this), row, 0);
        *fields[kind] = new QLineEdit(this);
        grid->addWidget(*fields[kind], row, 1, 1, 2);
        auto *browse = new QPushButton(tr("Browse"), this);
        browse->setFixedSize(kButtonSize);
        connect(browse, &QPushButton::clicked, this, choosers[kind]);
        grid->addWidget(browse, row, 3);
        auto *listenButton = new QToolButton(this);
        listenButton->setText(tr("Listen"));
        listenButton->setFixedSize(kButtonSize);
        connect(listenButton, &QToolButton::clicked, this, players[kind]);
        grid->addWidget(listenButton, row, 4);
    }
    // These two rows take up spare height, so the buttons stay below the fields when the page
    // grows.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 8, 0, 1, 3);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), 9, 0, 1, 3);

    auto *buttons = new QHBoxLayout;
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Preferred));
    auto *apply = new QToolButton(this);
    apply->setText(tr("Apply"));
    apply->setObjectName(QStringLiteral("CommonToolButton"));
    apply->setFixedSize(kButtonSize);
    connect(apply, &QToolButton::clicked, this, &CAlarmPromptConfig::onApply);
    buttons->addWidget(apply);
    auto *defaults = new QToolButton(this);
    defaults->setText(tr("Default"));
    defaults->setObjectName(QStringLiteral("CommonToolButton"));
    defaults->setFixedSize(kButtonSize);
    connect(defaults, &QToolButton::clicked, this, &CAlarmPromptConfig::onsettingDefault);
    buttons->addWidget(defaults);
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Preferred));
    grid->addLayout(buttons, 10, 0, 1, 4);
}

// Maps a kind to its edit. Usable only after buildForm() has set the members, and the kind has to
// be below KindCount because the index is not checked.
QLineEdit *CAlarmPromptConfig::field(Kind kind) const
{
    QLineEdit *const fields[KindCount] = {_CameraMaskingLineEdit, _MotionDetectLineEdit, _VideoLossLineEdit,
                                          _DiskFullLineEdit,      _DiskErrorLineEdit,    _ExternalLineEdit};
    return fields[kind];
}

// Without a current user the controls stay as built: first stream, loop unchecked, empty paths.
void CAlarmPromptConfig::load()
{
    const std::optional<SettingsUser::Info> user = SettingsUser::current();
    if (!user)
        return;
    const CIniFile ini(user->iniPath());
    // With the two streams offered, a stored 2 fails the test 2 < 2 and falls back to 0.
    const int stream = ini.intValue(QLatin1String(kKeyLinkVideoType), 0);
    // Out of range would leave no stream chosen, and Apply would store -1.
    _linkvideotypeComboBox->setCurrentIndex(stream >= 0 && stream < _linkvideotypeComboBox->count() ? stream : 0);
    // Any non-zero number counts as on, while onApply() writes just 1 or 0.
    _loopplayCheckBox->setChecked(ini.intValue(QLatin1String(kKeyLoop), 0) != 0);
    for (int kind = 0; kind < KindCount; ++kind)
        field(Kind(kind))->setText(ini.stringValue(QLatin1String(kKinds[kind].key)));
}

// The path comes from one of three sources, tried in order: a choice supplied through the test
// seam, the automatic-answer mode, which reports the dialog and leaves the path empty, or the real
// file dialog.
void CAlarmPromptConfig::choose(Kind kind)
{
    // File dialogs take the pattern from the parentheses, as in "Disk Full File(*.wav)".
    const QString filter = tr(kKinds[kind].filter) + QLatin1String("(*.wav)");
    QString path;
    if (const std::optional<QString> choice = TestSeam::takeFileChoice()) {
        path = *choice;
    } else if (TestSeam::autoAnswerModals()) {
        TestSeam::reportModal("file", tr("Open File"), filter);
    } else {
        path = QFileDialog::getOpenFileName(this, tr("Open File"), QString(), filter);
    }
    // A cancelled dialog returns an empty string, and the field then keeps its former text.
    if (!path.isEmpty())
        field(kind)->setText(path);
}

// Plays whatever the edit holds now, so a file can be heard before Apply stores it; an empty field
// does nothing.
void CAlarmPromptConfig::listen(Kind kind)
{
    const QString path = field(kind)->text();
    if (path.isEmpty())
        return;
    // Held in a member so that the sound object outlasts this call; the next Listen for any kind
    // replaces it.
    m_sound = CAlarmSound::create(path);
    m_sound->play();
}

void CAlarmPromptConfig::onOpenCameraMaskingFilePath() { choose(CameraMasking); }
void CAlarmPromptConfig::onOpenMotionDetectFilePath() { choose(MotionDetect); }
void CAlarmPromptConfig::onOpenVideoLossFilePath() { choose(VideoLoss); }
void CAlarmPromptConfig::onOpenDiskFullFilePath() { choose(DiskFull); }
void CAlarmPromptConfig::onOpenDiskErrorFilePath() { choose(DiskError); }
void CAlarmPromptConfig::onOpenExternalFilePath() { choose(External); }
void CAlarmPromptConfig::onListenSoundCameraMasking() { listen(CameraMasking); }
void CAlarmPromptConfig::onListenSoundMotionDetect() { listen(MotionDetect); }
void CAlarmPromptConfig::onListenSoundVideoLoss() { listen(VideoLoss); }
void CAlarmPromptConfig::onListenSoundDiskFull() { listen(DiskFull); }
void CAlarmPromptConfig::onListenSoundDiskError() { listen(DiskError); }
void CAlarmPromptConfig::onListenSoundExternal() { listen(External); }

// Asks for the user again instead of reusing the one from load(), so the values go to whoever is
// current at this moment. Without a user nothing is written.
void CAlarmPromptConfig::onApply()
{
    const std::optional<SettingsUser::Info> user = SettingsUser::current();
    if (!user)
        return;
    CIniFile ini(user->iniPath());
    // Stored as the position in the combo box, 0 for the main and 1 for the sub stream, so
    // reordering the items would change the meaning of existing files.
    ini.setValue(QLatin1String(kKeyLinkVideoType), _linkvideotypeComboBox->currentIndex());
    ini.setValue(QLatin1String(kKeyLoop), _loopplayCheckBox->isChecked() ? 1 : 0);
    for (int kind = 0; kind < KindCount; ++kind)
        ini.setValue(QLatin1String(kKinds[kind].key), field(Kind(kind))->text());
}

// The values a user without any alarm prompt settings sees; "Apply" stores them.
void CAlarmPromptConfig::onsettingDefault()
{
    // Index 0 and an unchecked loop equal the fallback values load() passes when reading the ini
    // file.
    _linkvideotypeComboBox->setCurrentIndex(0);
    _loopplayCheckBox->setChecked(false);
    for (int kind = 0; kind < KindCount; ++kind)
        field(Kind(kind))->clear();
}
