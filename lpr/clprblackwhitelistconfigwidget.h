// The work mode of a plate camera's white and black lists (function 5): for
// each list whether it is used ("Close", "OffLine Work", "Always Work") and
// by which rules a recognised plate matches an entry: "Exact" alone, or any
// of the three tolerant rules, "Plain Char" with a misunderstanding length.
// Reads the camera's record each time it is shown; Apply writes it back, and
// only once a read for the camera and channel it stands for has succeeded.
#pragma once

#include "lprfunctionexchange.h"
#include "records/lprconfig.h"

#include <QWidget>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QSignalMapper;

namespace Ui {
class CLprBlackWhiteListConfigWidget;
}

class CLprBlackWhiteListConfigWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CLprBlackWhiteListConfigWidget(QWidget *parent = nullptr);
    ~CLprBlackWhiteListConfigWidget() override;

    void initData(long lDeviceID, int nChannel);
    void saveBlackWhiteListConfig();

    Ui::CLprBlackWhiteListConfigWidget *form() const { return ui.get(); }
    const tagKestrin_LprBlackWhiteListModeAll &record() const { return m_lprBlackWhiteListModeAll; }
    // The option control a mapper number stands for (0-19), or null.
    QAbstractButton *optionControl(int number) const;

public slots:
    void onBtnApply();
    void onRadioBtnWorkMode(int number);
    void onStateChangedPlainCharBlack(int state);
    void onStateChangedPlainCharWhite(int state);
    void onUpdateGetLPRBlackWhiteListMode(long lDeviceID, int nChannel, int nType, int nResult);
    void onUpdateSetLPRBlackWhiteListMode(long lDeviceID, int nChannel, int nType, int nResult);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Tells a save's outcome: its answer, or what reading its record back showed.
    void savedResult(long lDeviceID, int nChannel, int nResult);
    // The controls of one list, in mapper order 0-9.
    struct ListControls {
        QAbstractButton *option[10];
    };
    ListControls controlsOf(int list) const; // 0 black, 1 white
    // What a list's controls show: the checked work-mode and length
    // buttons (-1: none) and the rule bits of the four match boxes.
    struct Shown {
        int workButton = -1;
        int lengthButton = -1;
        int rules = 0;
    };
    Shown shownOf(int list) const;
    // Checks button `which` of first-last (none for -1).
    void checkOne(int list, int first, int last, int which);
    void loadEntry(int list, const tagKestrin_LprBlackWhiteListMode *entry);
    void saveEntry(int list, tagKestrin_LprBlackWhiteListMode &entry) const;
    void updateApply();

    std::unique_ptr<Ui::CLprBlackWhiteListConfigWidget> ui;
    tagKestrin_LprBlackWhiteListModeAll m_lprBlackWhiteListModeAll{};
    long _lDeviceID = 0;
    int _nChannelNo = 0;
    QSignalMapper *m_mapper = nullptr;
    // What each list's controls showed after the last read.
    Shown m_shown[2];
    LprFunctionExchange m_exchange;
};
