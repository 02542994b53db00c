/*
 * Adds the event interval and the picture-based area dialog to the common smart-alarm steps.
 * setUpArea has to run first, since the other methods use the widgets it stores. A read record
 * goes to the controls and to the hidden dialog; saving takes the same path back and hands over to
 * the base class last, once the record is filled. The Setting button only emits catchPicture, and
 * the dialog opens when the picture arrives.
 */
#include "csmartareaalarmpage.h"

#include "shell/strictvalidators.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

namespace {

constexpr int kIntervalMax = 600;

} // namespace

void CSmartAreaAlarmPage::setUpArea(const AreaForm &form)
{
    m_area = form;
    m_area.sensitivity->addItems({tr("Lowest"), tr("Lower"), tr("Middle"), tr("Higher"), tr("Very High"),
                                  tr("Highest")});
    m_area.dialog->hide();
    m_area.interval->setValidator(new CStrictIntValidator(0, kIntervalMax, m_area.interval));
    connect(m_area.setting, &QAbstractButton::clicked, this, &CSmartAreaAlarmPage::onBtnLprInfoSetting);
    m_area.setting->setObjectName(QStringLiteral("CommonToolButton"));
}

void CSmartAreaAlarmPage::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    onEnableAllControl(nResult != 0);
    const AreaFields fields = areaFields();
    loadSmartAlarm(flagOf(*fields.enable));
    m_area.interval->setText(QString::number(*fields.eventLatch));
    loadArea(QString());
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

void CSmartAreaAlarmPage::onSaveConfig()
{
    // A record not read for the bound channel is neither filled nor sent.
    if (!canSave())
        return;
    const AreaFields fields = areaFields();
    *fields.enable = m_link.enable->isChecked();
    *fields.eventLatch = m_area.interval->text().toInt();
    // A delay out of range stops the save here, before the area is stored and before the base
    // class is reached.
    if (!saveSmartAlarm())
        return;
    storeArea();
    CConfigPageBase::onSaveConfig();
}

void CSmartAreaAlarmPage::onBtnLprInfoSetting()
{
    emit catchPicture();
}

void CSmartAreaAlarmPage::onUpdateCapturePic(const QString &path)
{
    // exec runs its own event loop, so another picture can arrive while the dialog is open; it is
    // dropped rather than opening the dialog again.
    if (!isVisible() || m_area.dialog->isVisible())
        return;
    loadArea(path);
    // A modal dialog that is disabled could not be closed.
    m_area.dialog->setEnabled(true);
    m_area.dialog->exec();
}
