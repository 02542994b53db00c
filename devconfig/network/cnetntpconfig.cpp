/*
 * Edits the type 16 record: the time server, its port, the update interval and the switch. The
 * record has no separate field here for the custom or automatic server choice; the page reads it
 * from TimeZone and writes it there through a hidden combo box. onUpdateConfig fills the form and
 * remembers the server text it showed in m_shownServer, onSaveConfig hands that text to the
 * ServerEntries helpers along with the current one, and saveTaken renews it.
 */
#include "cnetntpconfig.h"

#include "ui_cnetntpconfig.h"

#include "netpage.h"
#include "serverentries.h"

#include "core/localtext.h"
#include "kestrinclient.h"
#include "shell/strictvalidators.h"

#include <QButtonGroup>
#include <iterator>

namespace {

constexpr int kTypeNtp = 16;
constexpr int kCustom = 0; // button ids of the server choice
constexpr int kAuto = 1;
// Both are also positions in kTimeZones: 13 is GMT+08:00 and 14 is GMT+09:00. Inserting a zone
// before them would shift what they stand for in the list.
constexpr int kZoneCustom = 13; // the time zone values the choice writes
constexpr int kZoneAuto = 14;
constexpr int kNarrow = 120;
constexpr int kWide = 170;
constexpr int kMaxInterval = 99999;

// The time zones in record order: the list index is the record's value.
constexpr const char *kTimeZones[] = {
    QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT+00:00"), QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT+01:00"),
    QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT+02:00"), QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT+03:00"),
    QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT+03:30"), QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT+04:00"),
    QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT+04:30"), QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT+05:00"),
    QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT+05:30"), QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT+05:45"),
    QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT+06:00"), QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT+06:30"),
    QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT+07:00"), QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT+08:00"),
    QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT+09:00"), QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT+09:30"),
    QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT+10:00"), QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT+11:00"),
    QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT+12:00"), QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT+13:00"),
    QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT-01:00"), QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT-02:00"),
    QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT-03:00"), QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT-03:30"),
    QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT-04:00"), QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT-05:00"),
    QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT-06:00"), QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT-07:00"),
    QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT-08:00"), QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT-09:00"),
    QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT-10:00"), QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT-11:00"),
    QT_TRANSLATE_NOOP("CNetNTPConfig", "GMT-12:00"),
};
// Catches an entry added or dropped, but not two entries swapped; the order has to be kept by
// hand. The zones west of Greenwich start at 20 with GMT-01:00.
static_assert(std::size(kTimeZones) == 33);

} // namespace

CNetNTPConfig::CNetNTPConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CNetNTPConfig)
{
    ui->setupUi(this);
    applyStyleNames({});
    limitUi();
    init(kTypeNtp, &_config);
    fillTimeZones();
    // Hidden but still in use: the combo box holds the zone value between onUpdateConfig, a click
    // on the server choice and onSaveConfig.
    ui->labelTimeZone->hide();
    ui->comboBoxTimeZone->hide();
    NetPage::limitPorts({ui->lineEditHostPort}, NetPage::kMinPort);
    // The edit is the validator's parent and deletes it.
    ui->lineEditUpdateInterval->setValidator(new CStrictIntValidator(1, kMaxInterval, ui->lineEditUpdateInterval));
    connect(ui->checkBoxEnableNtp, &QCheckBox::stateChanged, this, &CNetNTPConfig::onstateChanged);
    m_radioGroup = new QButtonGroup(this);
    m_radioGroup->setExclusive(true);
    m_radioGroup->addButton(ui->radioButtonCustom, kCustom);
    m_radioGroup->addButton(ui->radioButtonAuto, kAuto);
    // idClicked fires for the operator's clicks and not for setChecked, so showing an answer does
    // not overwrite the zone it brought.
    connect(m_radioGroup, &QButtonGroup::idClicked, this, &CNetNTPConfig::on_radioButton_clicked);
}

CNetNTPConfig::~CNetNTPConfig()
{
    delete ui;
}

void CNetNTPConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixSize(ui->checkBoxEnableNtp, kNarrow);
    NetPage::fixSize(ui->radioButtonCustom, kNarrow);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->radioButtonAuto, ui->lineEditHostIP, ui->lineEditHostPort,
                                                       ui->comboBoxTimeZone, ui->lineEditUpdateInterval})
        NetPage::fixSize(w, kWide);
}

// Position and item value are the same number, so on_radioButton_clicked may select by index while
// the record is read and written by value.
void CNetNTPConfig::fillTimeZones()
{
    for (int zone = 0; zone < int(std::size(kTimeZones)); ++zone)
        ui->comboBoxTimeZone->addItem(tr(kTimeZones[zone]), zone);
}

// Hiding does not clear the edits: their texts stay, and onSaveConfig reads them under either
// choice.
void CNetNTPConfig::showServerFields(bool visible)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ui->labelHostIP, ui->lineEditHostIP, ui->labelHostPort,
                                                       ui->lineEditHostPort})
        w->setVisible(visible);
}

// Changes only whether the editors respond, not whether they are seen, so server fields hidden by
// the automatic choice stay hidden when the service is switched on.
void CNetNTPConfig::enableEditors(bool enable)
{
    ui->lineEditHostIP->setEnabled(enable);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->lineEditHostPort, ui->comboBoxTimeZone,
                                                       ui->lineEditUpdateInterval, ui->radioButtonCustom,
                                                       ui->radioButtonAuto})
        w->setEnabled(enable);
}

void CNetNTPConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    const tagKestrin_NetNTPConfig &r = *_config;
    NetPage::takeAnswer(
        this, nType, lDeviceID, nChannel, pConfig, nResult,
        [&] {
            // With any other zone neither branch runs, and the buttons and server fields stay as
            // they were. A zone of 5, for example, is still selected in the hidden combo box and
            // goes back as 5 unless a button is clicked.
            if (r.TimeZone == kZoneCustom) {
                ui->radioButtonCustom->setChecked(true);
                showServerFields(true);
            } else if (r.TimeZone == kZoneAuto) {
                ui->radioButtonAuto->setChecked(true);
                showServerFields(false);
            }
            ui->checkBoxEnableNtp->setChecked(flagOf(r.Enable));
            // A host name is no address: the field stays empty and the name
            // stays in the record.
            const QString server = LocalText::readField(r.Server.ServerName);
            ui->lineEditHostIP->setText(NetPage::parseAddress(server) ? server : QString());
            // Read back from the edit after it is filled, so it is empty when the record holds a
            // host name. An edit that is still empty at save time then equals it, which marks the
            // server as untouched.
            m_shownServer = ui->lineEditHostIP->text();
            NetPage::showNumber(ui->lineEditHostPort, r.Server.Port);
            setComboValue(ui->comboBoxTimeZone, r.TimeZone);
            NetPage::showNumber(ui->lineEditUpdateInterval, r.UpdatePeriod);
        },
        [&] { enableEditors(flagOf(r.Enable)); });
}

// The check state is left to followSwitch to interpret; enableEditors gets a plain on or off.
void CNetNTPConfig::onstateChanged(int state)
{
    NetPage::followSwitch(state, [this](bool on) { enableEditors(on); });
}

// Touches only the form; the record changes in onSaveConfig. A click on the custom button shows
// the server fields and selects 13, one on the automatic button hides them and selects 14, in both
// cases replacing the zone the device sent.
void CNetNTPConfig::on_radioButton_clicked(int id)
{
    showServerFields(id == kCustom);
    ui->comboBoxTimeZone->setCurrentIndex(id == kCustom ? kZoneCustom : kZoneAuto);
}

void CNetNTPConfig::onSaveConfig()
{
    tagKestrin_NetNTPConfig &r = *_config;
    const QString server = ui->lineEditHostIP->text();
    // Comes first, so a refused address returns before the record is touched.
    if (ServerEntries::refusePartialAddress(server, m_shownServer))
        return;
    // The interval is not tried once the port is refused. Server name, switch and zone are written
    // only after both numbers pass.
    if (!NetPage::storeNumber(ui->lineEditHostPort, r.Server.Port, ui->labelHostPort->text())
        || !NetPage::storeNumber(ui->lineEditUpdateInterval, r.UpdatePeriod, ui->labelUpdateInterval->text()))
        return;
    ServerEntries::storeAddress(server, m_shownServer, r.Server.ServerName, sizeof r.Server.ServerName);
    NetPage::storeFlag(ui->checkBoxEnableNtp, r.Enable);
    r.TimeZone = comboValue(ui->comboBoxTimeZone);
    CConfigPageBase::onSaveConfig();
}

// Makes the text now in the edit the one that later saves compare with, in place of the text from
// the last answer. onSaveConfig does not do this itself.
void CNetNTPConfig::saveTaken()
{
    m_shownServer = ui->lineEditHostIP->text();
}
