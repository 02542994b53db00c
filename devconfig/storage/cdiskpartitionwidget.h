// Divides one disk into a record part and a picture (snapshot) part.  The
// caller sets the three sizes (megabytes) before showing the dialog and
// reads m_nRecord and m_nSnap back after it was accepted; the two parts
// always add up to the total, and each must be at least 1024 MB.
#pragma once

#include "shell/framelesswidget.h"

class QLabel;
class QLineEdit;
class QToolButton;

class CDiskPartitionWidget : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CDiskPartitionWidget(QWidget *parent = nullptr);

    QLineEdit *recordField() const { return lineEditRecordPartition; }
    QLineEdit *pictureField() const { return lineEditPicturePartition; }
    QToolButton *okButton() const { return toolButtonOK; }
    QToolButton *cancelButton() const { return toolButtonCancel; }

    int m_nRecord = 0;
    int m_nSnap = 0;
    int m_nTotal = 0;

public slots:
    void onPicPartitionChanged(const QString &text);
    void onRecPartitionChanged(const QString &text);
    void onBtnOK();
    void onBtnCancel();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void limitUi();
    // Puts the sizes into the fields.
    void iniDlg();
    // Writes the record field and, with `both`, the picture field, without
    // following those writes as edits.
    void writeFields(bool record, bool picture);
    // The part edited became `value` MB; the other part takes the rest.
    void follow(int value, int *edited, int *other, bool editedIsRecord);

    bool m_bChangedRecord = true;
    bool m_bChangedSnap = true;
    QLabel *labelRecordPartition = nullptr;
    QLabel *labelPicturePartition = nullptr;
    QLineEdit *lineEditRecordPartition = nullptr;
    QLineEdit *lineEditPicturePartition = nullptr;
    QToolButton *toolButtonOK = nullptr;
    QToolButton *toolButtonCancel = nullptr;
};
