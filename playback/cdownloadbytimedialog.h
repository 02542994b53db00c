// The two small dialogs of a download by time range: choosing the range of a
// record, and what to do with a row whose range download has finished.
#pragma once

#include "kestrinclient.h"

#include <QDateTime>
#include <QDialog>

class QDateTimeEdit;
class QToolButton;

class CDownloadByTimeDialog : public QDialog
{
    Q_OBJECT
public:
    // record is the caller's and must outlive the dialog.
    explicit CDownloadByTimeDialog(tagKestrin_RecordInfo *record, QWidget *parent = nullptr);

    QDateTime GetBeginTime() const;
    QDateTime GetEndTime() const;

    QDateTimeEdit *beginEdit() const { return m_pEditBeginTime; }
    QDateTimeEdit *endEdit() const { return m_pEditEndTime; }
    QToolButton *downloadButton() const { return m_btnDownload; }
    QToolButton *cancelButton() const { return m_btnCancel; }

public slots:
    void onOK();
    void onCancel();

private:
    QDateTimeEdit *m_pEditBeginTime;
    QDateTimeEdit *m_pEditEndTime;
    tagKestrin_RecordInfo *m_pRecord;
    QToolButton *m_btnDownload;
    QToolButton *m_btnCancel;
};

enum DownloadByTime_Finished_Dlg_Click_Type {
    DownloadByTime_Finished_Dlg_Click_Type_Unknown = 0,
    DownloadByTime_Finished_Dlg_Click_Type_Open_File = 1,
    DownloadByTime_Finished_Dlg_Click_Type_Continue_Download = 2,
    DownloadByTime_Finished_Dlg_Click_Type_Cancel = 3,
};

class CDownloadByTimeFinishedDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CDownloadByTimeFinishedDialog(QWidget *parent = nullptr);

    int GetClickType() const { return m_nType; }
    // The three buttons in their order: open, continue, cancel.
    QToolButton *button(int clickType) const;

public slots:
    void onOpenFileBtnClick();
    void onContinueDownloadBtnClick();
    void onCancel();

private:
    void choose(int type);

    int m_nType = DownloadByTime_Finished_Dlg_Click_Type_Unknown;
    QToolButton *m_buttons[3] = {};
};
