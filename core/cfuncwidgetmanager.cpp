#include "cfuncwidgetmanager.h"

CFuncWidgetManager *CFuncWidgetManager::s_instance = nullptr;

CFuncWidgetManager *CFuncWidgetManager::Instance()
{
    if (!s_instance)
        s_instance = new CFuncWidgetManager;
    return s_instance;
}

void CFuncWidgetManager::Uninstance()
{
    delete s_instance;
    s_instance = nullptr;
}

CFuncWidgetManager::CFuncWidgetManager() = default;
CFuncWidgetManager::~CFuncWidgetManager() = default;
