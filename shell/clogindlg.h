// The login dialog, shown before the main window is built.  Start-up either
// calls onAccept() directly (automatic login with the remembered values) or
// runs the dialog modally.
#pragma once

#include <QDialog>
#include <QToolButton>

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
    std::unique_ptr<Ui::CLoginDlg> ui;
};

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
