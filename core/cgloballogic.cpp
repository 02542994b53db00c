#include "cgloballogic.h"

CGlobalLogic *CGlobalLogic::s_instance = nullptr;

CGlobalLogic *CGlobalLogic::Instance()
{
    if (!s_instance)
        s_instance = new CGlobalLogic;
    return s_instance;
}

void CGlobalLogic::Uninstance()
{
    delete s_instance;
    s_instance = nullptr;
}

CGlobalLogic::CGlobalLogic() = default;
CGlobalLogic::~CGlobalLogic() = default;

int CGlobalLogic::updateDeviceList() { return 1; }
int CGlobalLogic::updateViewProjectList() { return 1; }
void CGlobalLogic::enableAutoModDeviceIP(bool enable) { m_autoModDeviceIP = enable; }
