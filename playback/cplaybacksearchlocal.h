// The "Local" tab of the playback page: searches the recordings this client
// stored itself.  A check-box device tree, a record type and a span; the tree
// hands out the checked channels one by one and each becomes one query,
// which the page answers synchronously.
#pragma once

#include <QDateTime>
#include <QWidget>

class CDeviceTreeWidget;
class QComboBox;
class QDateTimeEdit;
class QToolButton;

class CPlaybackSearchLocal : public QWidget
{
    Q_OBJECT
public:
    explicit CPlaybackSearchLocal(QWidget *parent = nullptr);

    // Makes current the last item whose code is `type`; item 0 when none.
    void setCurrentRecordType(int type);

    CDeviceTreeWidget *tree() const { return treeWidget; }
    QComboBox *recordTypeCombo() const { return _cmbRecordType; }
    QDateTimeEdit *beginEdit() const { return _dateTimeEditBegin; }
    QDateTimeEdit *endEdit() const { return _dateTimeEditEnd; }
    QToolButton *searchButton() const { return m_searchButton; }

signals:
    // Asked before a search: a search clears the record list, which must
    // not happen under a running download.
    void isDownloading(bool &downloading);
    void preSearchRecord();
    void getSelectedChannels();
    void queryRecord(long lDevID, int nChannel, const QDateTime &begin, const QDateTime &end, int type);
    void noticeHasSelectedChannels(bool has);

public slots:
    void onSearch();
    void onGetedSearchedChannel(long lDevID, int nChannel);
    void onChangeRecordPannelType(int type);

private:
    CDeviceTreeWidget *treeWidget = nullptr;
    QDateTimeEdit *_dateTimeEditBegin = nullptr;
    QDateTimeEdit *_dateTimeEditEnd = nullptr;
    QComboBox *_cmbRecordType = nullptr;
    int _recordPannelType = 0;
    QToolButton *m_searchButton = nullptr;
};
