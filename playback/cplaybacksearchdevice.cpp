/*
 * Builds the playback search form and turns one press of its button into a batch of queryRecord
 * signals. onSearch first asks its listeners whether a download or another search is running, then
 * checks the time span, has the views cleared, and finally counts the ticked channels. Each
 * channel then goes through onGetedSearchedChannel, which reads the controls at that moment and
 * emits one query. _recordPannelType, set by onChangeRecordPannelType, changes both the visible
 * controls and the query: type 2 is face mode with a single channel, type 1 offers video only.
 */
#include "cplaybacksearchdevice.h"

#include "devices/cdevicetreewidget.h"
#include "playbacksearchform.h"
#include "shell/fancymessagebox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

using namespace PlaybackSearchForm;

namespace {

// An index into the combo box that has to match the place of Key in kTypes; reordering the table
// would make the radio handlers rename the wrong entry.
constexpr int kKeyItem = 5;
constexpr int kVideoAnalyse = 6;
constexpr int kPictureAnalyse = 14;
constexpr int kPictureOffset = 7;
// Searches outside face mode number 0 to 9 in a cycle.
constexpr int kSearchNumbers = 10;

// QT_TRANSLATE_NOOP only marks the texts for translation, since a static table is built before a
// translator can be installed. For types 1 to 5 the last number equals what
// CPlaybackRecordTime::colourIdOf returns, so the two should change together.
const RecordTypeItem kTypes[] = {
    {QT_TRANSLATE_NOOP("PlaybackSearch", "All"), 0, 0},          {QT_TRANSLATE_NOOP("PlaybackSearch", "IOAlarm"), 1, 18}, {QT_TRANSLATE_NOOP("PlaybackSearch", "MotionAlarm"), 2, 17},
    {QT_TRANSLATE_NOOP("PlaybackSearch", "Regular"), 3, 16},     {QT_TRANSLATE_NOOP("PlaybackSearch", "Manual"), 4, 15},  {QT_TRANSLATE_NOOP("PlaybackSearch", "Key"), 5, 19},
    {QT_TRANSLATE_NOOP("PlaybackSearch", "Video Analyse"), 6, 20},
};

} // namespace

// Picture codes are the video codes moved up by 7, so All goes from 0 to 7 and Key from 5 to 12.
// Video Analyse breaks the pattern: 6 becomes 14, not 13.
int CPlaybackSearchDevice::pictureCode(int videoCode)
{
    return videoCode == kVideoAnalyse ? kPictureAnalyse : videoCode + kPictureOffset;
}

CPlaybackSearchDevice::CPlaybackSearchDevice(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlaybackSearchDevice"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    treeWidget = makeTree(this, DeviceTreeType_PlaybackDevice);
    grid->addWidget(treeWidget, 0, 0, 1, 3);

    _mainStream = new QRadioButton(tr("Main"), this);
    _extraStream = new QRadioButton(tr("Extra"), this);
    _mainStream->setChecked(true);
    // Radio buttons with the same parent exclude one another by default. Separate groups let the
    // stream choice and the video or picture choice stand side by side.
    _streamTypeGroup = new QButtonGroup(this);
    _streamTypeGroup->addButton(_mainStream, 0);
    _streamTypeGroup->addButton(_extraStream, 1);
    grid->addWidget(_mainStream, 1, 1);
    grid->addWidget(_extraStream, 1, 2);

    _radioVideo = new QRadioButton(tr("Video"), this);
    _radioPicture = new QRadioButton(tr("Picture"), this);
    _radioVideo->setChecked(true);
    _searchTypeGroup = new QButtonGroup(this);
    _searchTypeGroup->addButton(_radioVideo, 0);
    _searchTypeGroup->addButton(_radioPicture, 1);
    grid->addWidget(_radioVideo, 2, 1);
    grid->addWidget(_radioPicture, 2, 2);

    grid->addWidget(makeRowLabel(tr("Type"), this), 3, 0);
    _cmbRecordType = makeRecordTypeCombo(this, kTypes, int(std::size(kTypes)));
    _cmbRecordType->setCurrentIndex(0);
    grid->addWidget(_cmbRecordType, 3, 1, 1, 2);

    grid->addWidget(makeRowLabel(tr("Begin"), this), 4, 0);
    _dateTimeEditBegin = makeSpanEdit(this, QTime(0, 0, 0));
    grid->addWidget(_dateTimeEditBegin, 4, 1, 1, 2);
    grid->addWidget(makeRowLabel(tr("End"), this), 5, 0);
    _dateTimeEditEnd = makeSpanEdit(this, QTime(23, 59, 59));
    grid->addWidget(_dateTimeEditEnd, 5, 1, 1, 2);

    m_searchButton = makeSearchButton(this);
    grid->addWidget(m_searchButton, 6, 0, 1, 3);

    // The clicked signal comes from the user's click and not from setChecked, so changing the
    // choice in code does not run these handlers.
    connect(_radioVideo, &QRadioButton::clicked, this, &CPlaybackSearchDevice::onRadioVideoClicked);
    connect(_radioPicture, &QRadioButton::clicked, this, &CPlaybackSearchDevice::onRadioPictureClicked);
    connect(m_searchButton, &QToolButton::clicked, this, &CPlaybackSearchDevice::onSearch);
    // This pair of connections is a second way to a query: the signal asks the tree for its
    // selection, and the tree answers channel by channel through channelSelected.
    connect(this, &CPlaybackSearchDevice::getSelectedChannels, treeWidget, &CDeviceTreeWidget::onGetSelectedChannels);
    connect(treeWidget, &CDeviceTreeWidget::channelSelected, this, &CPlaybackSearchDevice::onGetedSearchedChannel);
    connect(treeWidget, &CDeviceTreeWidget::noticeHasSelectedChannels, this,
            &CPlaybackSearchDevice::noticeHasSelectedChannels);
}

void CPlaybackSearchDevice::onSearch()
{
    bool downloading = false;
    // The listener answers by writing into the bool, so it has to be connected directly and finish
    // before emit returns. With no listener the value stays false and the search goes on.
    emit isDownloading(downloading);
    if (downloading) {
        FancyMessageBox::showMessage(tr("Some record is downloading, please wait"));
        return;
    }
    const bool picture = _radioPicture->isChecked();
    bool searching = false;
    emit isSearching(searching);
    if (searching) {
        FancyMessageBox::showMessage(tr("Some record is searching, please wait"));
        return;
    }
    // An empty text means that the span is accepted.
    const QString refusal = checkSpan(_dateTimeEditBegin, _dateTimeEditEnd, _recordPannelType, picture);
    if (!refusal.isEmpty()) {
        FancyMessageBox::showMessage(refusal);
        return;
    }
    // Stepped once for each search and not for each channel, so the queries of a batch carry the
    // same number.
    ++nSearchNum;
    int code = _cmbRecordType->currentData().toInt();
    if (picture)
        code = pictureCode(code);
    emit recordTypeSearch(code);
    // The page stops every pane and clears the views before the channels
    // are even counted.
    emit preSearchRecord();

    // A refusal from here on leaves the views already cleared and the panes stopped.
    const QList<SELECT_CHANNEL> channels = treeWidget->getSelectedChannels();
    if (channels.size() > kMaxChannels) {
        FancyMessageBox::showMessage(
            QStringLiteral("%1 %2")
                .arg(tr("the selected channel is too much, the selected channel cann't more the"))
                .arg(kMaxChannels));
        return;
    }
    if (channels.isEmpty()) {
        FancyMessageBox::showMessage(tr("Select Some Channels Please!"));
        return;
    }
    if (_recordPannelType == 2 && channels.size() > 1) {
        FancyMessageBox::showMessage(tr("Select One Channel Please!"));
        return;
    }
    // The mark travels in place of a device id and goes first, so a receiver sees the start of the
    // batch before any real channel. It passes through the same method and therefore carries the
    // same span, code and number as the queries after it.
    onGetedSearchedChannel(kBatchMark, 0);
    for (const SELECT_CHANNEL &channel : channels)
        onGetedSearchedChannel(channel.lDeviceID, channel.nChannel);
    emit noticeHasSelectedChannels(true);
}

void CPlaybackSearchDevice::onGetedSearchedChannel(long lDevID, int nChannel)
{
    int stream = _extraStream->isChecked() ? 1 : 0;
    int code = _cmbRecordType->currentData().toInt();
    // Face mode ignores the type chosen in the combo box, which is disabled then.
    if (_recordPannelType == 2) {
        code = kFaceCode;
    } else {
        if (_radioPicture->isChecked()) {
            code = pictureCode(code);
            // Pictures are queried with stream 0 whatever the stream buttons say.
            stream = 0;
        }
        if (nSearchNum == kSearchNumbers)
            nSearchNum = 0;
    }
    emit queryRecord(lDevID, nChannel, _dateTimeEditBegin->dateTime(), _dateTimeEditEnd->dateTime(), code,
                     nSearchNum, stream);
}

void CPlaybackSearchDevice::onChangeRecordPannelType(int type)
{
    _recordPannelType = type;
    if (type == 1)
        endOnBeginDate(_dateTimeEditBegin, _dateTimeEditEnd);
    const bool face = type == 2;
    // Type 1 hides the picture button again further down, so this loop has to run first; the other
    // way round it would bring the button back.
    for (QRadioButton *radio : {_extraStream, _mainStream, _radioVideo, _radioPicture})
        radio->setVisible(!face);
    _cmbRecordType->setEnabled(!face);
    if (type == 1) {
        _radioPicture->hide();
        // In an exclusive group it is checking one button that releases the other, so this call is
        // what moves the choice from picture to video.
        _radioVideo->setChecked(true);
        _radioPicture->setChecked(false);
    }
}

void CPlaybackSearchDevice::onRadioVideoClicked()
{
    // Only the text of the entry changes. Its code stays 5, and pictureCode turns it into 12 when
    // pictures are searched.
    _cmbRecordType->setItemText(kKeyItem, tr("Key"));
    _extraStream->show();
    _mainStream->show();
}

void CPlaybackSearchDevice::onRadioPictureClicked()
{
    _cmbRecordType->setItemText(kKeyItem, tr("IdximgPic"));
    _mainStream->hide();
    _extraStream->hide();
    _extraStream->setChecked(false);
    // The stream falls back to Main while its buttons are hidden, so a return to video starts from
    // Main even if Extra was chosen before.
    _mainStream->setChecked(true);
}
