// Asks for the name and the description of a tour plan.  The dialog keeps
// what was typed in its form; a caller reads the form's two fields after
// exec() returns Accepted.  Any text, even none, is accepted.
#pragma once

#include <QDialog>

namespace Ui {
class CTourSchemeDlg;
}

class CTourSchemeDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CTourSchemeDlg(QWidget *parent = nullptr);
    ~CTourSchemeDlg() override;

    Ui::CTourSchemeDlg *form() const { return ui; }

public slots:
    void onOKBtnClicked();

private:
    Ui::CTourSchemeDlg *ui;
};
