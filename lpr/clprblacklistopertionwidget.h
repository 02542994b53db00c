// Seeks the entries of a plate camera's white or black list, by plate or by
// a range of dates, through the list channel (function 7), lists what the
// camera found and tells the seek's outcome; a seek with no answer within
// the time limit is told failed.
// Add, Delete and Update are in place but do nothing yet.
#pragma once

#include "core/answerwait.h"

#include <QWidget>
#include <memory>

class QStandardItemModel;
struct tagKestrin_LprBlackWhiteListAll;
namespace Ui {
class CLPRBlackListOpertionWidget;
}

class CLPRBlackListOpertionWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CLPRBlackListOpertionWidget(QWidget *parent = nullptr);
    ~CLPRBlackListOpertionWidget() override;

    void initData(long lDeviceID, int nChannel);

    Ui::CLPRBlackListOpertionWidget *form() const { return ui.get(); }
    QStandardItemModel *listModel() const { return m_listShowModel; }

    // The answers a seek can get: the entries of a list record up to the
    // first empty plate, each field read within its size.
    struct Row {
        QString plate;
        QString begin;
        QString end;
    };
    static QList<Row> rowsOf(const tagKestrin_LprBlackWhiteListAll &list, int count = -1);

public slots:
    void onStateChangedBlackWhiteList(int index);
    void onStateChangedSeekMode(int index);
    void onBtnSeek();
    void onBtnAdd();
    void onBtnDelete();
    void onBtnUpdate();
    void onUpdateSeekAnswer(long lDeviceID, int nSubType, int nType, int nResult);

private:
    std::unique_ptr<Ui::CLPRBlackListOpertionWidget> ui;
    QStandardItemModel *m_listShowModel = nullptr;
    // The seek under way: the library writes its answer into a list record
    // of the seek's own, kept until that answer is in (or the time limit).
    CAnswerWait *m_seek = nullptr;
    long _lDeviceID = 0;
    int _nChannelNo = 0;
};
