// The two group dialogs of the device manager page: one that creates groups
// and one that asks which group the devices being added go into.  Names are
// measured in bytes of their local 8-bit form: the library keeps them in
// 64-byte fields, so a name must stay below 64 bytes.
#pragma once

#include "shell/framelesswidget.h"

#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

class CAddGroupDlg : public CBoxDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxNameBytes = 64; // a name must stay below it

    explicit CAddGroupDlg(QWidget *parent = nullptr);
    ~CAddGroupDlg() override;

    // "Group name Maximum character limit is 64", translated.
    static QString lengthNotice();

public slots:
    void onSave();
    void onSaveAndContinue();
    void onCancel();
    void onEditGroupName(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Checks shared by both saves; false after its notice.
    bool refuseName(const QString &name, bool checkLength);

    QLabel *_lableName = nullptr;
    QLineEdit *_lineEditName = nullptr;
    QString m_strGroupName;
};

class CChoiceGroupdlg : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CChoiceGroupdlg(QWidget *parent = nullptr);
    ~CChoiceGroupdlg() override;

    // Refills the list from the library's groups (at most 128).
    void updateGroupInfo();

signals:
    void choiceGroupInfo(long groupId);

public slots:
    void onSave();

private:
    QLabel *_lableName = nullptr;
    QComboBox *_comboBoxGroupName = nullptr;
};
