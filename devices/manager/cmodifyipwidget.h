// The small editor that changes the address, port, net mask and gateway of a
// device found on the local network, without the device being in the device
// list.  The change is sent at once with a device user and password typed
// here; the outcome is the call's return value.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class CModifyIPWidget;
}

class CModifyIPWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidthPx = 170;
    static constexpr int kHeightPx = 160;

    explicit CModifyIPWidget(QWidget *parent = nullptr);
    ~CModifyIPWidget() override;

    void setIndex(int index) { _nIndex = index; }
    void setIP(const QString &ip);
    void setPort(int port);
    void setID(const QString &id) { _sID = id; }
    void setGateway(const QString &gateway);
    void setSubmask(const QString &mask);

    int getIndex() const { return _nIndex; }
    QString getIP() const;
    int getPort() const;
    QString getID() const { return _sID; }
    QString getGateway() const;
    QString getSubmask() const;

public slots:
    void onSave();

signals:
    void ipSaved(int row, QString ip, int port, QString mask, QString gateway);

private:
    std::unique_ptr<Ui::CModifyIPWidget> ui;
    QString _sID;
    int _nIndex = -1;
};
