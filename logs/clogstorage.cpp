/*
 * Fills a two-box form from a device's log storage record and sends the edited record back. A
 * filling sets the boxes, remembers the device and raises a counter; a save keeps its own copy of
 * both, and its answer touches the form only if the counter has not moved since. The end of the
 * save is signalled in either case. initLogStorageSet has to come before onSave, as the device id
 * is -1 until then.
 */
#include "clogstorage.h"

#include "core/cgloballogic.h"
#include "core/recordflag.h"
#include "logform.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QToolButton>

using LogForm::scaled;

namespace {
constexpr int kConfigChannel = -1;
}

CLogStorage::CLogStorage(QWidget *parent) : CBoxDialog(parent), logStorage(std::make_unique<Kestrin_LogStorage>())
{
    *logStorage = Kestrin_LogStorage{};
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setObjectName(QStringLiteral("BoxDialog_LogStorageDlg"));
    setWindowTitle(tr("Log Storage Ctrl"));
    setFixedSize(scaled(kWidthPx), scaled(kHeightPx));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(scaled(20), scaled(40), scaled(20), scaled(10));
    _checkBoxMemory = new QCheckBox(tr("Memory"), this);
    _checkBoxMemory->setFixedHeight(scaled(30));
    _checkBoxFlash = new QCheckBox(tr("Flash"), this);
    const auto button = [this](const QString &text) {
        auto *b = new QToolButton(this);
        b->setText(text);
        b->setObjectName(QStringLiteral("CommonToolButton"));
        b->setFixedSize(scaled(100), scaled(30));
        return b;
    };
    m_btnSave = button(tr("Save"));
    m_btnCancel = button(tr("Cancel"));
    auto *gap = new QFrame(this);
    gap->setFixedHeight(scaled(30));
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    grid->addWidget(_checkBoxMemory, 0, 0);
    grid->addWidget(_checkBoxFlash, 1, 0);
    grid->addWidget(m_btnSave, 2, 0);
    grid->addWidget(gap, 2, 1);
    grid->addWidget(m_btnCancel, 2, 2);

    connect(m_btnSave, &QToolButton::clicked, this, &CLogStorage::onSave);
    connect(m_btnCancel, &QToolButton::clicked, this, &CLogStorage::close);
    // clicked, unlike toggled, is not emitted by setChecked, so filling the form does not run the
    // handler and a recorded flash flag stays ticked even when memory is off.
    connect(_checkBoxMemory, &QCheckBox::clicked, this, &CLogStorage::onCheckBoxMemoryClicked);
}

CLogStorage::~CLogStorage() = default;

void CLogStorage::initLogStorageSet(long deviceId, const Kestrin_LogStorage *storage)
{
    // A null storage fills the form from a default record instead of being dereferenced.
    const Kestrin_LogStorage record = storage ? *storage : Kestrin_LogStorage{};
    _checkBoxMemory->setChecked(recordFlag(record.bStorageMemory));
    _checkBoxFlash->setEnabled(recordFlag(record.bStorageMemory));
    _checkBoxFlash->setChecked(recordFlag(record.bStorageFlash));
    m_lDeviceID = deviceId;
    ++m_filling;
    // An earlier save may have left the button disabled, and its answer no longer enables it once
    // the counter has moved.
    m_btnSave->setEnabled(true);
}

void CLogStorage::onCheckBoxMemoryClicked()
{
    const bool memory = _checkBoxMemory->isChecked();
    _checkBoxFlash->setEnabled(memory);
    if (!memory)
        _checkBoxFlash->setChecked(false);
}

void CLogStorage::onSave()
{
    *logStorage = Kestrin_LogStorage{};
    logStorage->bStorageMemory = _checkBoxMemory->isChecked();
    // A flash box left checked while disabled still counts.
    logStorage->bStorageFlash = _checkBoxFlash->isChecked();
    // Save waits for its end; the dialog closes only when the device took it.
    m_btnSave->setEnabled(false);
    const long device = m_lDeviceID;
    CGlobalLogic::Instance()->saveLogStorage(
        device, *logStorage, this, [this, device, filling = m_filling](const CRequestEnd &end) {
            // If a save is sent at filling 1 and the dialog is refilled before the answer,
            // m_filling is 2: the answer neither enables Save nor closes the newer filling.
            if (filling == m_filling) {
                m_btnSave->setEnabled(true);
                if (end.taken())
                    accept();
            }
            emit saveEnded(device, kConfigChannel, DeviceConfig_LOG_STORAGE, end.result);
        });
}
