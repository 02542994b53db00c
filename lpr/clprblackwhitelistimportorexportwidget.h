// Moves a plate camera's white and black lists to and from files on this
// computer through the list channel (function 7): the camera's library reads
// the chosen file on import and writes "WhiteList.csv" or "BlackList.csv"
// into the chosen folder on export.  Also copies the model list files
// shipped under "PlateModel" into the export folder.  Each import or export
// is told by its own answer (CAnswerWait): answers of other pages' requests,
// and the late answer of a transfer told failed at the time limit, tell
// nothing here.
#pragma once

#include "core/answerwait.h"

#include <QWidget>
#include <memory>

namespace Ui {
class CLPRBlackWhiteListImportOrExportWidget;
}

class CLPRBlackWhiteListImportOrExportWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CLPRBlackWhiteListImportOrExportWidget(QWidget *parent = nullptr);
    ~CLPRBlackWhiteListImportOrExportWidget() override;

    void initData(long lDeviceID, int nChannel);

    Ui::CLPRBlackWhiteListImportOrExportWidget *form() const { return ui.get(); }
    // The notice an answer of the list channel gets; empty for a sub-type
    // that names no list.
    static QString answerNotice(int nSubType, int nResult);

public slots:
    void onBtnImportBrowseWhite();
    void onBtnExportBrowseWhite();
    void onBtnImportBrowseBlack();
    void onBtnExportBrowseBlack();
    void onBtnImportWhite();
    void onBtnExportWhite();
    void onBtnImportBlack();
    void onBtnExportBlack();
    void onBtnExportModelWhite();
    void onBtnExportModelBlack();
    void onBtnApply();
    void onUpdateBlackWhiteImportExportConfig(long lDeviceID, int nSubType, int nType, int nResult);

private:
    void browseFile(int list);
    void browseFolder(int list);
    void importList(int list);
    void exportList(int list);
    void exportModel(int list);
    // Sends an import or export of the list sub-type with the file's path.
    void send(int subType, const QString &path);

    std::unique_ptr<Ui::CLPRBlackWhiteListImportOrExportWidget> ui;
    // The imports and exports under way; one with no answer within the
    // configuration window's time limit is announced as failed.
    CAnswerWait *m_wait = nullptr;
    long _lDeviceID = 0;
    int _nChannelNo = 0;
};
