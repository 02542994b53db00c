/*
 * Builds the strip from its form and gives the four labels, two tags and two values, one common
 * font and colour.
 */
#include "cbottomwidget.h"
#include "ui_cbottomwidget.h"

CBottomWidget::CBottomWidget(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::CBottomWidget>())
{
    ui->setupUi(this);
    const QString look = QStringLiteral("color:rgb(92,101,118);font-family:Arial Black;font-size:16px;");
    for (QLabel *label : {ui->labelUserTag, ui->labelUser, ui->labelTimeTag, ui->labelTime})
        label->setStyleSheet(look);
}

CBottomWidget::~CBottomWidget() = default;
