// The "Device" tab of the playback page: a check-box device tree, main or
// extra stream, video or picture records, a record type and a span.  A search
// is checked, announced to the page (which stops every pane and clears the
// record views), then sent as a batch marker and one query per channel, all
// carrying the same search number.
#pragma once

#include <QDateTime>
#include <QWidget>

class CDeviceTreeWidget;
class QButtonGroup;
class QComboBox;
class QDateTimeEdit;
class QRadioButton;
class QToolButton;

class CPlaybackSearchDevice : public QWidget
{
    Q_OBJECT
public:
    explicit CPlaybackSearchDevice(QWidget *parent = nullptr);

    CDeviceTreeWidget *tree() const { return treeWidget; }
    QComboBox *recordTypeCombo() const { return _cmbRecordType; }
    QDateTimeEdit *beginEdit() const { return _dateTimeEditBegin; }
    QDateTimeEdit *endEdit() const { return _dateTimeEditEnd; }
    QRadioButton *mainStream() const { return _mainStream; }
    QRadioButton *extraStream() const { return _extraStream; }
    QRadioButton *videoRadio() const { return _radioVideo; }
    QRadioButton *pictureRadio() const { return _radioPicture; }
    QToolButton *searchButton() const { return m_searchButton; }
    int searchNumber() const { return nSearchNum; }

    // The picture code of a video code: + 7, except 6 ("Video Analyse"),
    // which is 14.
    static int pictureCode(int videoCode);
    static constexpr int kFaceCode = 16;
    static constexpr long kBatchMark = -101;

signals:
    void isDownloading(bool &downloading);
    void isSearching(bool &searching);
    void recordTypeSearch(int type);
    void preSearchRecord();
    void queryRecord(long lDevID, int nChannel, const QDateTime &begin, const QDateTime &end, int type,
                     int nSearchNum, int nStreamType);
    void noticeHasSelectedChannels(bool has);
    void getSelectedChannels();

public slots:
    void onSearch();
    void onGetedSearchedChannel(long lDevID, int nChannel);
    void onChangeRecordPannelType(int type);
    void onRadioVideoClicked();
    void onRadioPictureClicked();

private:
    CDeviceTreeWidget *treeWidget = nullptr;
    QComboBox *_cmbRecordType = nullptr;
    QDateTimeEdit *_dateTimeEditBegin = nullptr;
    QDateTimeEdit *_dateTimeEditEnd = nullptr;
    QButtonGroup *_streamTypeGroup = nullptr;
    QRadioButton *_mainStream = nullptr;
    QRadioButton *_extraStream = nullptr;
    QButtonGroup *_searchTypeGroup = nullptr;
    QRadioButton *_radioVideo = nullptr;
    QRadioButton *_radioPicture = nullptr;
    int nSearchNum = -1;
    int _recordPannelType = 0;
    QToolButton *m_searchButton = nullptr;
};
