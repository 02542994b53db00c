/*
 * Puts the client library's record types and two raw pointer types into Qt's run-time type
 * registry, where string-based queued connections look up argument types by name.
 */
#include "kestrinmetatypes.h"

namespace KestrinMetaTypes {

void registerAll()
{
    qRegisterMetaType<Kestrin_LanDeviceInfo>("Kestrin_LanDeviceInfo");
    qRegisterMetaType<Kestrin_DeviceInfo>("Kestrin_DeviceInfo");
    qRegisterMetaType<Kestrin_DeviceGroupInfo>("Kestrin_DeviceGroupInfo");
    // Queuing copies only the pointer, here and for the bytes below, so the data must outlive
    // delivery.
    qRegisterMetaType<Kestrin_AIFaceInfo_CV_Face *>("Kestrin_AIFaceInfo_CV_Face*");
    qRegisterMetaType<unsigned char *>("unsigned char*");
    qRegisterMetaType<Kestrin_LogInfo>("Kestrin_LogInfo");
    qRegisterMetaType<Kestrin_RecordInfo>("Kestrin_RecordInfo");
    qRegisterMetaType<Kestrin_UserInfo>("Kestrin_UserInfo");
    qRegisterMetaType<Kestrin_TourGroupInfo>("Kestrin_TourGroupInfo");
    qRegisterMetaType<Kestrin_ProjectInfo>("Kestrin_ProjectInfo");
}

} // namespace KestrinMetaTypes
