/*
 * Turns the tab's choices into one query for each checked channel. onSearch runs its checks first,
 * so a refused search leaves the page untouched. It then emits preSearchRecord and asks the tree
 * for its channels; each comes back through onGetedSearchedChannel and leaves as queryRecord. Span
 * and record type are read from the editors at that moment, so only the panel type is kept as
 * state.
 */
#include "cplaybacksearchlocal.h"

#include "devices/cdevicetreewidget.h"
#include "playbacksearchform.h"
#include "shell/fancymessagebox.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

using namespace PlaybackSearchForm;

namespace {

// QT_TRANSLATE_NOOP only marks the texts for translation; the table itself holds the untranslated
// source strings.
const RecordTypeItem kTypes[] = {
    {QT_TRANSLATE_NOOP("PlaybackSearch", "All"), 0, 0},
    {QT_TRANSLATE_NOOP("PlaybackSearch", "IOAlarm"), 1, 18},
    {QT_TRANSLATE_NOOP("PlaybackSearch", "Smart alert"), 2, 17},
    {QT_TRANSLATE_NOOP("PlaybackSearch", "Regular"), 3, 16},
    {QT_TRANSLATE_NOOP("PlaybackSearch", "Manual"), 4, 15},
};

} // namespace

CPlaybackSearchLocal::CPlaybackSearchLocal(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlaybackSearchLocal"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    treeWidget = makeTree(this, DeviceTreeType_PlaybackLocal);
    grid->addWidget(treeWidget, 0, 0, 1, 2);

    grid->addWidget(makeRowLabel(tr("Type"), this), 2, 0);
    _cmbRecordType = makeRecordTypeCombo(this, kTypes, int(std::size(kTypes)));
    setCurrentRecordType(0);
    grid->addWidget(_cmbRecordType, 2, 1);

    grid->addWidget(makeRowLabel(tr("Begin"), this), 3, 0);
    _dateTimeEditBegin = makeSpanEdit(this, QTime(0, 0, 0));
    grid->addWidget(_dateTimeEditBegin, 3, 1);
    grid->addWidget(makeRowLabel(tr("End"), this), 4, 0);
    _dateTimeEditEnd = makeSpanEdit(this, QTime(23, 59, 59));
    grid->addWidget(_dateTimeEditEnd, 4, 1);

    m_searchButton = makeSearchButton(this);
    grid->addWidget(m_searchButton, 5, 0, 1, 2);

    connect(this, &CPlaybackSearchLocal::getSelectedChannels, treeWidget, &CDeviceTreeWidget::onGetSelectedChannels);
    connect(treeWidget, &CDeviceTreeWidget::channelSelected, this, &CPlaybackSearchLocal::onGetedSearchedChannel);
    connect(treeWidget, &CDeviceTreeWidget::noticeHasSelectedChannels, this,
            &CPlaybackSearchLocal::noticeHasSelectedChannels);
    connect(m_searchButton, &QToolButton::clicked, this, &CPlaybackSearchLocal::onSearch);
}

void CPlaybackSearchLocal::setCurrentRecordType(int type)
{
    int found = 0;
    for (int i = 0; i < _cmbRecordType->count(); ++i)
        if (_cmbRecordType->itemData(i).toInt() == type)
            found = i;
    _cmbRecordType->setCurrentIndex(found);
}

void CPlaybackSearchLocal::onSearch()
{
    // The answer comes back through the reference, so the slot must run before emit returns, as a
    // direct connection does. With no listener the answer stays false.
    bool downloading = false;
    emit isDownloading(downloading);
    if (downloading) {
        FancyMessageBox::showMessage(tr("Some record is downloading, please wait"));
        return;
    }
    // The rules for a valid span depend on the record panel in use, hence the panel type; an empty
    // text means the span is accepted.
    const QString refusal = checkSpan(_dateTimeEditBegin, _dateTimeEditEnd, _recordPannelType);
    if (!refusal.isEmpty()) {
        FancyMessageBox::showMessage(refusal);
        return;
    }
    const QList<SELECT_CHANNEL> channels = treeWidget->getSelectedChannels();
    if (channels.size() > kMaxChannels) {
        FancyMessageBox::showMessage(QStringLiteral("%1 %2 %3")
                                         .arg(tr("Maximum"))
                                         .arg(kMaxChannels)
                                         .arg(tr("channels playback is supported")));
        return;
    }
    if (channels.isEmpty()) {
        FancyMessageBox::showMessage(tr("Select Some Channels Please!"));
        return;
    }
    // The order matters: the page stops its panes and clears the old records before the tree hands
    // out the first channel, otherwise the clearing would wipe new results.
    emit preSearchRecord();
    emit getSelectedChannels();
}

void CPlaybackSearchLocal::onGetedSearchedChannel(long lDevID, int nChannel)
{
    emit queryRecord(lDevID, nChannel, _dateTimeEditBegin->dateTime(), _dateTimeEditEnd->dateTime(),
                     _cmbRecordType->currentData().toInt());
}

// The type is kept for checkSpan in the next search; type 1 also passes both editors to
// endOnBeginDate at once.
void CPlaybackSearchLocal::onChangeRecordPannelType(int type)
{
    _recordPannelType = type;
    if (type == 1)
        endOnBeginDate(_dateTimeEditBegin, _dateTimeEditEnd);
}
