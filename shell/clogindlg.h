// The login dialog, shown before the main window is built.  Start-up either
// calls onAccept() directly (automatic login with the remembered values) or
// runs the dialog modally.
#pragma once

#include <QDialog>
#include <QToolButton>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPropertyAnimation;
namespace Ui {
class CLoginDlg;
}

class CLoginDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CLoginDlg(QWidget *parent = nullptr);
    ~CLoginDlg() override;

    void setAcceptBtnName(const QString &name);
    void setDialogTitle(const QString &title);

    // Account types by position; the position is the number the library takes.
    static const QStringList &accountTypeNames();

    // The line under the form that says why no login happened yet (a
    // damaged user list, a refused automatic login); empty hides it.
    QString noticeText() const;

public slots:
    bool onAccept();
    void onCancel();
    void onAccountTypeChanged(int index);
    void onClickedShowPassword(bool show);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Keeps the place the window system gives; QDialog would centre it.
    void showEvent(QShowEvent *event) override;

private:
    void setNotice(const QString &text);

    std::unique_ptr<Ui::CLoginDlg> ui;
    QLabel *m_notice = nullptr;
};

// The steps both login dialogs share: filling the remembered login, the
// login itself with storing what is to be remembered, and the fade-in.
namespace LoginFlow {

struct Fields
{
    QLineEdit *user = nullptr;
    QLineEdit *password = nullptr;
    QCheckBox *savePassword = nullptr;
};

// The user field takes every name the user card can store (one limit for
// both); the remembered name goes in whole.
void limitFields(const Fields &fields);

// Puts the remembered user name into the form, ticks "Remember Password" as
// stored and, when it is on, the deciphered password; returns the remembered
// account type.
int fillRemembered(const Fields &fields);

// Logs in with the form's texts.  An empty user name is refused with
// emptyUserNotice (each dialog words it in its own translation context), a
// refusal of the library with its reason, after what is known of a damaged
// user list.  Both answer false; the text goes into `reason` when given (the
// dialog shows it where it stays), else it is shown as a fading notice.  On
// success, and only while the dialog is shown (automatic login never shows
// it), the login is remembered as the check box says and the dialog is
// accepted.
bool login(QDialog *dialog, const Fields &fields, int accountType, const QString &cloudAddress,
           const QString &emptyUserNotice, QString *reason = nullptr);

// What the library told of a user list that is damaged, gone or without
// administrator, worded for the operator with the place of the damaged copy
// (only when one was made) or of the list; empty when the list is sound.
QString userListNotice();

// Fades the dialog in from 0.7 to full opacity over 500 ms.
void startFadeIn(QDialog *dialog);

} // namespace LoginFlow

// A picture button laid into a line edit, with an optional checkable button
// at the edit's right end.
class QPngLineEdit : public QToolButton
{
    Q_OBJECT
public:
    QPngLineEdit(QLineEdit *edit, const QString &iconName, bool rightButton = false,
                 const QString &rightIconName = QString());

signals:
    void clickedRightBtn(bool checked);
};
