// What the device and the local record search panels share: scaled sizes,
// the coloured record-type items, the span edits and the checks of a search
// request before anything is stopped or sent.
#pragma once

#include "devices/cdevicetree.h"

#include <QColor>
#include <QDateTime>
#include <QIcon>
#include <QString>

class CDeviceTreeWidget;
class QComboBox;
class QDateTimeEdit;
class QGridLayout;
class QLabel;
class QToolButton;
class QWidget;

namespace PlaybackSearchForm {

// A panel searches at most this many channels at once (one per pane).
constexpr int kMaxChannels = 16;

// A design size in pixels times the GUI scale, truncated.
int scaled(int design);

// A record-type combo item: its text, its record code and its skin colour id
// (0: transparent).
struct RecordTypeItem
{
    const char *text;
    int code;
    int colourId;
};

// The record-type combo with the items; each icon is a pixmap of the size
// of the skin's "/buttons/skin.png" filled with the item's colour.
QComboBox *makeRecordTypeCombo(QWidget *parent, const RecordTypeItem *items, int count);
// The check-box device tree of a panel.
CDeviceTreeWidget *makeTree(QWidget *parent, DeviceTreeType type);

// A begin or end edit: "yyyy-MM-dd hh:mm:ss", the day as current section,
// a calendar in the program's language, today at `time`.
QDateTimeEdit *makeSpanEdit(QWidget *parent, const QTime &time);
// A row label ("Type", "Begin", "End") of fixed width.
QLabel *makeRowLabel(const QString &text, QWidget *parent);
QToolButton *makeSearchButton(QWidget *parent);

// The common request checks, in order: begin before end; in by-time mode
// (record panel type 1) no picture search, and one day only, moving the end
// edit's date to the begin's.  Returns the refusal text, empty when the
// request is fine.
QString checkSpan(QDateTimeEdit *begin, QDateTimeEdit *end, int recordPanelType, bool picture = false);
// The end edit's date becomes the begin edit's, its time of day kept.
void endOnBeginDate(QDateTimeEdit *begin, QDateTimeEdit *end);

} // namespace PlaybackSearchForm
