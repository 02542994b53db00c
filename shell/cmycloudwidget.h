// The cloud account page: server address, port, user name and password with
// an OK button.  A form only: it reads, stores and sends nothing.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class CMyCloudWidget;
}

class CMyCloudWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CMyCloudWidget(QWidget *parent = nullptr);
    ~CMyCloudWidget() override;

private:
    std::unique_ptr<Ui::CMyCloudWidget> ui;
};
