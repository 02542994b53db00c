// The AI box page: the box's channels with the camera each one takes and
// that camera's connection state, a search of the box's local network for
// cameras, and adding a found camera to an empty channel, editing or
// clearing a channel.  Everything but the ONVIF search (a recorder's network
// search record) travels as JSON by name; the page asks the gateway itself
// and listens to its answers, for the device the window has bound.
#pragma once

#include "cjsonconfigchannel.h"

#include <QWidget>

class QComboBox;
class QPushButton;
class QTableWidget;
class QAbstractItemModel;
class CAIBoxConfigDlg;
class CAnswerWait;

namespace Json {
class Value;
}

class CAIBox : public QWidget
{
    Q_OBJECT
public:
    // Search and channel rows a reply may give at most.
    static constexpr int kMaxRows = 256;
    static constexpr int kStatusPollMs = 5000;
    // The ONVIF search: a recorder's network search record, and the sub type
    // (and answer size) that selects it.
    static constexpr int kTypeNetSearch = 65;
    static constexpr int kOnvifSearch = 65534;
    // Roles of the hidden values of column 1.
    static constexpr int kRoleSerial = Qt::UserRole;       // 32
    static constexpr int kRoleProtocol = Qt::UserRole + 1;  // 33, search table
    static constexpr int kRoleMac = Qt::UserRole + 1;       // 33, channel table
    static constexpr int kRoleChannel = Qt::UserRole + 2;   // 34
    static constexpr int kRoleUser = Qt::UserRole + 3;      // 35
    static constexpr int kRolePassword = Qt::UserRole + 4;  // 36

    explicit CAIBox(QWidget *parent = nullptr);
    ~CAIBox() override;

    QTableWidget *sourceTable() const { return tableWidget_Source; }
    QTableWidget *destTable() const { return tableWidget_Dest; }
    QComboBox *protocolList() const { return comboBox_Protocol; }
    QPushButton *filterButton() const { return pushButton_Filter; }
    QPushButton *addButton() const { return pushButton_Add; }
    QPushButton *editButton() const { return pushButton_EditDevice; }
    QPushButton *deleteButton() const { return pushButton_Delete; }
    QPushButton *cancelButton() const { return pushButton_Cancel; }
    int statusTimerId() const { return m_nTimerID; }
    // Requests whose outcome has not come yet.
    int outstanding() const;

    // Asks whether the device offers the AI box (answered by sigIsAIBoxEnable).
    void getSystemFunction();

public slots:
    void Filter();
    void Add();
    void EditDevice();
    void Delete();
    void SourceCellDoubleClick(int row, int column);
    void slotGetResult(long lDeviceID, int nChannel, int nConfigType, const char *config, int size, int result);
    void slotSetResult(long lDeviceID, int nChannel, int nConfigType, const char *config, int size, int result);

signals:
    void returnToMainPanel();
    void sigIsAIBoxEnable(bool enable);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initUi();
    void getJsonConfig(int nOutLen, const QString &name, int nCmdId = CJsonConfigChannel::kCmdGetConfig);
    void setJsonConfig(const QByteArray &text, const QString &name);
    void addDevice(int sourceRow);
    // No channel row but `skipRow` holds the address and port.
    bool isDeviceNotExist(const QString &address, int port, int skipRow = -1) const;
    // The dialog's values and the row's own as the fifteen members.
    void writeChannel(int row, const CAIBoxConfigDlg &dlg, const QString &name, const QString &serial,
                      const QString &mac);
    void searchDone();
    // A request that had no answer within the window's time limit, told as
    // a failed answer is.
    void noAnswer(const CJsonConfigChannel::Outcome &request);
    void showOnvifSearch(const char *buffer);
    void showLocalSearch(int ret, const Json::Value &root);
    void showChannelCount(int ret, const Json::Value &root);
    void showChannel(int ret, const QByteArray &name, const Json::Value &root);
    void showStatus(const Json::Value &root);
    QString cellText(QTableWidget *table, int row, int column) const;
    void setCell(QTableWidget *table, int row, int column, const QVariant &shown);

    QTableWidget *tableWidget_Source = nullptr;
    QTableWidget *tableWidget_Dest = nullptr;
    QComboBox *comboBox_Protocol = nullptr;
    QPushButton *pushButton_Filter = nullptr;
    QPushButton *pushButton_Add = nullptr;
    QPushButton *pushButton_EditDevice = nullptr;
    QPushButton *pushButton_Delete = nullptr;
    QPushButton *pushButton_Cancel = nullptr;
    QAbstractItemModel *m_pSourceModel = nullptr;
    QAbstractItemModel *m_pDestModel = nullptr;
    int m_nTimerID = -1;
    bool m_searching = false;

    CJsonConfigChannel m_channel;
    // ONVIF searches on their way.
    CAnswerWait *m_onvifSearch = nullptr;
};
