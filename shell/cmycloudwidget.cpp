/*
 * Builds the form by having the Ui class create its child widgets.
 */
#include "cmycloudwidget.h"
#include "ui_cmycloudwidget.h"

CMyCloudWidget::CMyCloudWidget(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::CMyCloudWidget>())
{
    ui->setupUi(this);
}

// Needs the complete Ui type for unique_ptr's deleter, hence not inline.
CMyCloudWidget::~CMyCloudWidget() = default;
