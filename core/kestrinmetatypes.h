// The client library's records travel inside the program as signal
// arguments; queued connections need them declared as meta-types.
#pragma once

#include "kestrinclient.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Kestrin_DeviceInfo)
Q_DECLARE_METATYPE(Kestrin_LanDeviceInfo)
Q_DECLARE_METATYPE(Kestrin_DeviceGroupInfo)
Q_DECLARE_METATYPE(Kestrin_LogInfo)
Q_DECLARE_METATYPE(Kestrin_RecordInfo)
Q_DECLARE_METATYPE(Kestrin_UserInfo)
Q_DECLARE_METATYPE(Kestrin_TourGroupInfo)
Q_DECLARE_METATYPE(Kestrin_ProjectInfo)
Q_DECLARE_METATYPE(Kestrin_AIFaceInfo_CV_Face *)

namespace KestrinMetaTypes {
// Registers every record under the name the signals use; idempotent.
void registerAll();
}
