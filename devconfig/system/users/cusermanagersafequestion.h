// The password recovery window of a device (type 75): the two security
// questions chosen from the device's own list with their answers, and where
// the device supports it the administrator's reserved contact and how a
// verification code reaches them.  Answers leave the program only as
// 8-character digests.
//
// A configuration page shown as a window of its own: it asks for its record
// each time it is shown and saves through the configuration window, so it
// works on the device and channel the window is bound to.
#pragma once

#include "devconfig/system/cconfigpagebase.h"
#include "usermanagercommon.h"

#include <memory>

class QButtonGroup;
struct tagKestrin_SafeQustion;

namespace Ui {
class CUserManagerSafeQustion;
}

class CUserManagerSafeQuestion : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CUserManagerSafeQuestion(QWidget *parent = nullptr);
    ~CUserManagerSafeQuestion() override;

    void limitUi();
    // 630 x 600 with the contact and verification boxes, 630 x 380 without;
    // centred on its screen.
    void ShowContactInfoContent(bool show);
    // True when the text is not a phone number's digits.
    static bool CheckPhoneNum(const QString &text);
    // True when the text is not an e-mail address.
    static bool CheckEmail(const QString &text);

    const tagKestrin_SafeQustion *record() const { return _config; }
    // Saves sent whose results have not arrived.
    const AccountRequests &requests() const { return m_requests; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onNotifyUpdateResult(int nType, int nResult) override;
    void onNotifySavedResult(int nType, int nResult) override;
    void on_btnOK_clicked();
    void on_btnCancel_clicked();
    void on_comboBoxContact_currentIndexChanged(int index);
    void on_comboBoxQuestion1_currentIndexChanged(int index);
    void on_comboBoxQuestion2_currentIndexChanged(int index);
    void onRadioButtonClicked(int nIndex);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // A question box changed: the answer fields of its pair.
    void questionChanged(int pair, int index);
    // The contact the field holds when item `index` of the contact box is
    // chosen.
    QString storedContact(int index) const;
    bool phoneChosen() const;

    long _lDeviceID = -1;
    int _nChannel = -1;
    std::unique_ptr<Ui::CUserManagerSafeQustion> ui;
    tagKestrin_SafeQustion *_config = nullptr;
    bool m_bShowContactInfo = false;
    bool m_bSimpChinese = false;
    QButtonGroup *m_btnGroup = nullptr;
    // The contact item and the verification button the latest reply
    // showed (-1: none).
    int m_shownContactItem = -1;
    int m_shownVerify = -1;
    AccountRequests m_requests;
};
