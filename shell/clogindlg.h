// The login dialog.
#pragma once

#include <QDialog>

class CLoginDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CLoginDlg(QWidget *parent = nullptr);

    // Logs in with what the dialog holds; true on success.
    bool onAccept();

    int exec() override;
};
