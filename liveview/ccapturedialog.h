// Shows a snapshot the client library has just written, with its facts, and
// lets the operator keep it (Save, exec() returns QDialog::Accepted) or
// discard it.  The dialog never touches the file: whoever runs it deletes a
// discarded picture.
#pragma once

#include "shell/framelesswidget.h"

#include <QImage>
#include <QString>
#include <memory>

namespace Ui {
class CCaptureDialog;
}

class CCaptureDialog : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CCaptureDialog(QWidget *parent = nullptr);
    ~CCaptureDialog() override;

    // Fills the dialog for one picture: 0 when it loaded, -1 when it did
    // not (the dialog then keeps what it showed before).  The pane number is
    // accepted for the capture report's sake and not used.
    int setImage(long deviceId, int channel, int paneNumber, const QString &path);

    // With ZORVIK_TEST_AUTOANSWER=1 the dialog is not shown and answers as
    // Save does, so an unattended run keeps every picture.
    int exec() override;

    static constexpr int kWidth = 750;
    static constexpr int kHeight = 450;
    static constexpr int kButtonWidth = 75;
    static constexpr int kButtonHeight = 25;

public slots:
    void onSavePicure();
    void onBrowseSavePath();
    void onCancel();

protected:
    // Replaces QDialog's, which would centre the dialog on every show.
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::CCaptureDialog> ui;
    QString _picName;
    bool _bLoadedImg = false;
    QImage _image;
    bool m_placed = false;
};
