// The world of a look test of configuration pages and dialogs: a simulated
// library without devices, the built skins in the program folder, and on
// leaving the configuration window the pages attached to and the skin.
#pragma once

#include "shippedskin.h"
#include "simworld.h"

#include "core/cappversioninfo.h"
#include "core/cfuncwidgetmanager.h"
#include "kestrinsim.h"

namespace ZorvikTest {

class PageLookWorld
{
public:
    bool setUp() { return m_world.setUp(SimWorld::NoCatalogue) && linkBuiltSkin(m_world.path()); }
    void tearDown()
    {
        // Pages shown outside the window attach to the program's own.
        KestrinSim_WaitIdle(5000);
        if (CFuncWidgetManager *manager = CFuncWidgetManager::existing())
            delete manager->existingFuncWidget(Widget_DeviceConfig);
        CFuncWidgetManager::Uninstance();
        CAppVersionInfo::Uninstance();
        m_world.tearDown();
        dropShippedSkin();
    }
    // The shipped skin of `theme` in the world's program folder.
    bool applySkin(const QString &theme) { return !applyShippedSkin(m_world.path(), theme).isEmpty(); }
    QString path() const { return m_world.path(); }

private:
    SimWorld m_world;
};

} // namespace ZorvikTest
