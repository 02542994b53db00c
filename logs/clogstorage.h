// Where a device keeps its own log: in memory, and also in flash.  A boxed
// dialog of the device log tab; "Save" sends the record (type 340) and
// closes once the device has taken it (a refused or unanswered save leaves
// it open), "Cancel" closes without sending.  Flash can only be chosen
// while Memory is.
#pragma once

#include "core/kestrinmetatypes.h"
#include "shell/framelesswidget.h"

#include <memory>

class QCheckBox;
class QToolButton;

class CLogStorage : public CBoxDialog
{
    Q_OBJECT

public:
    static constexpr int kWidthPx = 340;
    static constexpr int kHeightPx = 200;

    explicit CLogStorage(QWidget *parent = nullptr);
    ~CLogStorage() override;

    // Shows the record of the device.
    void initLogStorageSet(long deviceId, const Kestrin_LogStorage *storage);
    long deviceId() const { return m_lDeviceID; }

public slots:
    void onSave();
    void onCheckBoxMemoryClicked();

signals:
    // A save ended: the device's result, -4 when it did not answer.
    void saveEnded(long deviceId, int channel, int type, int result);

private:
    QCheckBox *_checkBoxMemory = nullptr;
    QCheckBox *_checkBoxFlash = nullptr;
    QToolButton *m_btnSave = nullptr;
    QToolButton *m_btnCancel = nullptr;
    // The record a save sends; the library copies it when called.
    std::unique_ptr<Kestrin_LogStorage> logStorage;
    long m_lDeviceID = -1;
    // Counts the fillings: a save's end closes only the filling it saved.
    quint64 m_filling = 0;
};
