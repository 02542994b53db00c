/*
 * Puts translated captions on the generated form and ties its buttons to the dialog result: OK
 * reaches accept() through onOKBtnClicked(), Cancel goes straight to reject(), and the destructor
 * frees the form object.
 */
#include "ctourschemedlg.h"
#include "ui_ctourschemedlg.h"

#include <QPushButton>

CTourSchemeDlg::CTourSchemeDlg(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CTourSchemeDlg)
{
    ui->setupUi(this);
    ui->lbPlanName->setText(tr("Plan name:"));
    ui->lbDescription->setText(tr("Description:"));
    ui->btnOK->setText(tr("OK"));
    ui->btnCancel->setText(tr("Cancel"));
    connect(ui->btnOK, &QPushButton::clicked, this, &CTourSchemeDlg::onOKBtnClicked);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CTourSchemeDlg::~CTourSchemeDlg()
{
    delete ui;
}

void CTourSchemeDlg::onOKBtnClicked()
{
    accept();
}
