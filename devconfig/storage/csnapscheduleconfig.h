// When a device takes snapshots on its own, per channel (configuration type
// 252): at a fixed interval per target (e-mail, FTP, picture storage), at up
// to 256 times of day each with its own targets, or not at all; and the
// device-wide breviary switch.  The record holds the schedules of 64
// channels; the page shows and saves the one of the channel chosen in its
// channel list (a choice rebinds the window to that channel, which reads the
// page again).
#pragma once

#include "devconfig/system/cconfigpagebase.h"

#include <QMutex>
#include <QTime>

struct tagKestrin_SnapScheduleConfig;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QRadioButton;
class QSpinBox;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class QTimeEdit;
class QTimer;
class QToolButton;

class CSnapScheduleConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CSnapScheduleConfig(QWidget *parent = nullptr);

    // Most times a channel lists, and the least seconds between two of them.
    static constexpr int kMaxTimes = 256;
    static constexpr int kMinGapSeconds = 5;

    QComboBox *channelList() const { return comboBoxCho; }
    QCheckBox *breviaryBox() const { return checkBoxBreviary; }
    QRadioButton *intervalButton() const { return radioButtonInterval; }
    QRadioButton *timesButton() const { return radioButtonUploading; }
    QRadioButton *closeButton() const { return radioButtonClose; }
    QFrame *intervalFrame() const { return IntervalFrame; }
    QFrame *uploadFrame() const { return UploadFrame; }
    QCheckBox *intervalCheck(int target) const;
    QSpinBox *intervalBox(int target) const;
    QCheckBox *uploadCheck(int target) const;
    QTimeEdit *timeEdit() const { return m_timeEdit; }
    QToolButton *addButton() const { return btnAdd; }
    QToolButton *deleteButton() const { return btnDelete; }
    QTableView *table() const { return tableView; }
    QStandardItemModel *model() const { return m_model; }
    QToolButton *applyButton() const { return btnApply; }
    QToolButton *okButton() const { return btnOK; }
    QToolButton *cancelButton() const { return btnCancel; }

    // Targets in the order of the interval rows and the upload checks.
    enum Target { Email = 0, Ftp = 1, Storage = 2 };

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void on_groupButton_clicked(int id);
    void on_checkBoxInEmail_stateChanged(int state);
    void on_checkBoxInFtp_stateChanged(int state);
    void on_checkBoxInStorage_stateChanged(int state);
    void onUpdateDateTime();
    void onChannelNoChanged(int nIndex);
    void on_btnAdd_clicked();
    void on_btnDelete_clicked();

signals:
    void updateConfigByChannelChanged(long lDeviceID, int nChannel);

private:
    void buildForm();
    void limitUi();
    void sortPointTime();
    static QTime getTimeFromString(const QString &text);
    // Appends a row; `read` is the device's time as sent, kept with a time
    // outside the day so that it goes back as read.
    QStandardItem *appendTimeRow(int number, const QString &time, bool email, bool ftp, bool storage);

    tagKestrin_SnapScheduleConfig *_config = nullptr;
    QStandardItemModel *m_model = nullptr;
    QButtonGroup *m_radioGroup = nullptr;
    int m_snapType = 2;
    // Whether the operator added or deleted a snapshot time since the read.
    bool m_triggersEdited = false;
    QTimer *m_timer = nullptr;
    QMutex m_timeMutex;
    long m_lDeviceID = -1;
    int m_nChannel = -1;

    QLabel *labelChannel = nullptr;
    QComboBox *comboBoxCho = nullptr;
    QCheckBox *checkBoxBreviary = nullptr;
    QRadioButton *radioButtonInterval = nullptr;
    QFrame *IntervalFrame = nullptr;
    QCheckBox *checkBoxInEmail = nullptr;
    QCheckBox *checkBoxInFtp = nullptr;
    QCheckBox *checkBoxInStorage = nullptr;
    QSpinBox *lineEditEmail = nullptr;
    QSpinBox *lineEditFtp = nullptr;
    QSpinBox *lineEditStorage = nullptr;
    QLabel *secLabels[3] = {};
    QRadioButton *radioButtonUploading = nullptr;
    QFrame *UploadFrame = nullptr;
    QCheckBox *checkBoxUpEmail = nullptr;
    QCheckBox *checkBoxUpFtp = nullptr;
    QCheckBox *checkBoxUpStorage = nullptr;
    QLabel *label_2 = nullptr;
    QTimeEdit *m_timeEdit = nullptr;
    QToolButton *btnAdd = nullptr;
    QToolButton *btnDelete = nullptr;
    QTableView *tableView = nullptr;
    QRadioButton *radioButtonClose = nullptr;
    QToolButton *btnApply = nullptr;
    QToolButton *btnOK = nullptr;
    QToolButton *btnCancel = nullptr;
};
