// What a plate camera's entry ("In") and exit ("Out") LED screens show when
// idle and when busy (function 3): which items stand on each of the two
// lines, a free text per idle line, and whether the camera speaks.  Two
// simulated screens preview the composed lines.  Reads the record each time
// it is shown; Apply writes it, once a read for the camera and channel it
// stands for succeeded.
#pragma once

#include "lprfunctionexchange.h"
#include "records/lprconfig.h"

#include <QList>
#include <QWidget>
#include <memory>

class CLprLedScreenLabel;
class QCheckBox;
class QLineEdit;
class QSignalMapper;

namespace Ui {
class CLPRLedShowConfigWidget;
}

class CLPRLedShowConfigWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CLPRLedShowConfigWidget(QWidget *parent = nullptr);
    ~CLPRLedShowConfigWidget() override;

    void initData(long lDeviceID, int nChannel);
    void setCheckShow(int screen);
    void setCheckConfigInfo();
    void saveChekcConfigInfo();
    void addLedText(int item, int line, int state, const QString &text);
    void ledScreenOpertion(int operation);

    Ui::CLPRLedShowConfigWidget *form() const { return ui.get(); }
    // Check box `item` of row 0 idle first line, 1 idle second, 2 busy first, 3 busy second.
    QCheckBox *checkBox(int row, int item) const;
    QLineEdit *lineEdit(int row) const;
    CLprLedScreenLabel *idleScreen() const { return _labelLedIdle; }
    CLprLedScreenLabel *busyScreen() const { return _labelLedBusy; }
    const tagKestrin_LprLedSet &record() const { return *_lprLedSetConfig; }

    enum { StateIdle = 0, StateBusy = 1 };

public slots:
    void onBtnApply();
    void onBtnCancel();
    void onBtnRadioIn();
    void onBtnRadioOut();
    void onCheckClicked(int id);
    void onUpdateGetLedSetConfig(long lDeviceID, int nChannel, int nType, int nResult);
    void onUpdateSetLedSetConfig(long lDeviceID, int nChannel, int nType, int nResult);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Tells a save's outcome: its answer, or what reading its record back showed.
    void savedResult(long lDeviceID, int nChannel, int nResult);
    void buildState(int state);
    void switchScreen(int screen);
    tagKestrin_LprLedShowSet *slotsOf(int screen, int state) const;
    // A slot in use whose item and line a visible box stands for.
    bool showable(int state, const tagKestrin_LprLedShowSet &slot) const;
    // Composes the preview of a state's lines and, once the operator changed
    // that state's boxes or texts, rebuilds its slots from them.
    void saveState(int state);

    std::unique_ptr<Ui::CLPRLedShowConfigWidget> ui;
    int _nCurTypeInorOut = 0;
    QLineEdit *m_lineEidtIdleFirstLine = nullptr;
    QLineEdit *m_lineEidtIdleSecondLine = nullptr;
    QLineEdit *m_lineEidtBusyFirstLine = nullptr;
    QLineEdit *m_lineEidtBusySecondLine = nullptr;
    QList<QCheckBox *> m_checkBoxIdleFirstLineList;
    QList<QCheckBox *> m_checkBoxIdleSecondLineList;
    QList<QCheckBox *> m_checkBoxBusyFirstLineList;
    QList<QCheckBox *> m_checkBoxBusySecondLineList;
    CLprLedScreenLabel *_labelLedIdle = nullptr;
    CLprLedScreenLabel *_labelLedBusy = nullptr;
    QSignalMapper *m_mapper = nullptr;
    const int m_nInIdleLineEnable[Kestrin_LPR_LED_SHOW_MODE_MAX] = {1, 1, 0, 0, 0, 0, 0, 1};
    const int m_nInBusyLineEnable[Kestrin_LPR_LED_SHOW_MODE_MAX] = {0, 0, 1, 1, 0, 0, 0, 0};
    const int m_nOutIdleLineEnable[Kestrin_LPR_LED_SHOW_MODE_MAX] = {1, 0, 0, 0, 0, 0, 0, 1};
    const int m_nOutBusyLineEnable[Kestrin_LPR_LED_SHOW_MODE_MAX] = {0, 0, 1, 0, 1, 1, 1, 0};
    std::unique_ptr<tagKestrin_LprLedSet> _lprLedSetConfig;
    LprFunctionExchange m_exchange;
    long _lDeviceID = 0;
    int _nChannelNo = 0;
    // Per state, whether the operator changed its boxes or texts since the
    // last load; per row, the custom text shown after it.
    bool m_stateEdited[2] = {false, false};
    QString m_customShown[4];
    QString _strIdleFirstLineText;
    QString _strIdleSecondLineText;
    QString _strBusyFirstLineText;
    QString _strBusySecondLineText;
};
