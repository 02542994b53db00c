// While one lives, the library writes the device list once, when it ends,
// instead of once a change: for work that changes many devices one call at a
// time (the device list import).  Calls, answers and device events are the
// same as outside it.
#pragma once

#include "kestrinbatch.h"

class DeviceListBatch
{
public:
    DeviceListBatch() : m_open(Kestrin_Client_BeginDeviceBatch() == 1) {}
    ~DeviceListBatch()
    {
        if (m_open)
            Kestrin_Client_EndDeviceBatch();
    }
    DeviceListBatch(const DeviceListBatch &) = delete;
    DeviceListBatch &operator=(const DeviceListBatch &) = delete;

private:
    bool m_open;
};
