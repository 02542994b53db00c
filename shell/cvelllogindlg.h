// A second login dialog with its own fixed colours and layout; it logs in
// like CLoginDlg, without account types, registration or licence text, and
// leaves the operator name of the log rows alone.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class CVellLoginDlg;
}

class CVellLoginDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kSidePx = 500;      // unscaled on purpose
    static constexpr int kMinHeightPx = 350;

    explicit CVellLoginDlg(QWidget *parent = nullptr);
    ~CVellLoginDlg() override;

    void setDialogTitle(const QString &title);

public slots:
    bool onAccept();
    void onCancel();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Keeps the place the window system gives; QDialog would centre it.
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::CVellLoginDlg> ui;
};
