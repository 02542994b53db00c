// A status strip with the current user and the time.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class CBottomWidget;
}

class CBottomWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CBottomWidget(QWidget *parent = nullptr);
    ~CBottomWidget() override;

private:
    std::unique_ptr<Ui::CBottomWidget> ui;
};
