// One channel position of the custom channel split: a framed tile with the
// position's label (A1, D3, ...) and, where the channel mode page lets the
// position switch between analog and digital, a small toggle button at its
// bottom right.  The tile only shows: the page decides what may switch, keeps
// the position's kind and refreshes the tiles after a switch.
#pragma once

#include <QWidget>

namespace Ui {
class CChnDAModeWnd;
}

class CChnDAModeWnd : public QWidget
{
    Q_OBJECT
public:
    CChnDAModeWnd(QWidget *parent, int id);
    ~CChnDAModeWnd() override;

    Ui::CChnDAModeWnd *form() const { return ui; }
    int id() const { return m_nId; }
    int type() const { return m_nType; }
    // The file the toggle button's icon was last taken from (empty before).
    QString iconPath() const { return m_iconPath; }

    void setBtnVisible(bool visible);
    bool btnVisible() const;
    void setChannelText(const QString &text);
    QString channelText() const;

    // The position's kind as the page keeps it: 1 analog, 0 digital.
    int nModule = 0;

public slots:
    void on_btnDAChange_clicked();
    void setDAStatus(bool nType);

signals:
    void updateChannelMode(int id);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The toggle state: 1 shows "toD" (analog, the button makes it digital),
    // anything else "toA".
    int m_nType = 0;
    int m_nId = 0;
    Ui::CChnDAModeWnd *ui = nullptr;
    QString m_iconPath;
};
