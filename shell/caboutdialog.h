// The about box: the program's name, logo, version, release date, e-mail
// address and home page from the version record.  The tab bar runs it
// modally on the stack.
#pragma once

#include "shell/framelesswidget.h"

#include <memory>

struct VersionInfo;
class QToolButton;
namespace Ui {
class CAboutDialog;
}

class CAboutDialog : public CBoxDialog
{
    Q_OBJECT
public:
    // Shows the current record of CAppVersionInfo.
    explicit CAboutDialog(QWidget *parent = nullptr);
    // Shows the given record.
    CAboutDialog(const VersionInfo &info, QWidget *parent);
    ~CAboutDialog() override;

    void limitUi();
    QToolButton *closeButton() const { return m_close; }

public slots:
    void onBtnClose();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build(const VersionInfo &info);

    std::unique_ptr<Ui::CAboutDialog> ui;
    QToolButton *m_close = nullptr;
};
