// A titled row of picture buttons with a one-line tip under the row; each
// button reports its id.  A row wider than the panel goes on in a second
// line (and further), so no button ever lies over another.  Used by the home page and the device configuration
// window.
#pragma once

#include <QIcon>
#include <QWidget>

class QButtonGroup;
class QFrame;
class QGroupBox;
class FlowLayout;
class QLabel;

enum PanelType {
    PanelGeneral = 0,
    PanelConfigManager = 1,
    PanelExtensions = 2,
    PanelDevice_General = 3,
    PanelDevice_Alarm = 4,
    PanelDevice_Storage = 5,
    PanelDevice_SystemTools = 6,
    PanelNum = 7,
};

class CButtonPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CButtonPanel(QWidget *parent = nullptr);

    int appendButton(const QString &text, const QString &whatsThis, QIcon icon, int id, QSize size, QString name);
    void setButtonHiden(int id, bool hidden);
    void setTitle(const QString &title);
    void checkButton();

    QButtonGroup *buttons() const { return _buttons; }
    QLabel *tipLabel() const { return _labelTip; }

    // A caption longer than 12 characters breaks once, before its first
    // whitespace at position 5 or later.
    static QString wrapCaption(const QString &text);

signals:
    void btnClicked(int id);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static int _index;
    QButtonGroup *_buttons = nullptr;
    FlowLayout *_hBtnLayout = nullptr;
    QGroupBox *_groupBox = nullptr;
    QLabel *_labelTip = nullptr;
    QFrame *_spacer = nullptr;
};
