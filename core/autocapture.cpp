#include "autocapture.h"

CAutoCapture *CAutoCapture::s_instance = nullptr;

CAutoCapture *CAutoCapture::Instance()
{
    if (!s_instance)
        s_instance = new CAutoCapture;
    return s_instance;
}

void CAutoCapture::UnInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void CAutoCapture::onAutoCapture(bool enable, int intervalSeconds)
{
    m_enabled = enable;
    m_intervalSeconds = intervalSeconds;
}
