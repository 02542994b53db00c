// The texts of a device log entry: its category ("Type" column), the event
// within the category, and the Remark built from the event and the entry's
// content.  A pure mapping; every text is translated in the context
// "CLogInfoDevice", every comparison with the content uses the untranslated key.
#pragma once

#include <QString>

struct DeviceLogTexts {
    QString type;   // category text, empty for an unknown category
    QString event;  // event text, empty for an unknown event
    QString remark; // what the Remark column shows
};

// subType: the log category (1-7); descrType: the event within it; content:
// the entry's DescrInfo, decoded.  An unknown category or event gives an
// empty event text and the content alone as the Remark.
DeviceLogTexts deviceLogText(int subType, int descrType, const QString &content);
