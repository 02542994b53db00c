// The live page as the road walks meet it: a camera playing in its first
// pane, and the PTZ panel opened from that pane's title strip.
#pragma once

#include "simworld.h"

#include "core/cgloballogic.h"
#include "liveview/cdisplaywidget.h"
#include "liveview/crealplaywidget.h"
#include "liveview/videownd/cmonitorwidget.h"
#include "liveview/videownd/cptzctrlpanel.h"
#include "liveview/videownd/cvideownd.h"

#include <QTest>
#include <QToolButton>
#include <memory>

namespace LivePage {

// The live page, shown, with the camera at `address` (added unless the
// gateway has it) playing in its first pane; the camera's id, or 0.
inline long playFirstPane(std::unique_ptr<CRealPlayWidget> &page, const char *address)
{
    const long device = ZorvikTest::SimWorld::deviceAt(0, address);
    if (device <= 0)
        return 0;
    page = std::make_unique<CRealPlayWidget>(nullptr, 0);
    page->resize(1280, 800);
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()) || CGlobalLogic::Instance()->startRealPlay(device, 0, 0, 0) <= 0)
        return 0;
    return device;
}

// The PTZ panel opened with the first pane's PTZ button; null when it did
// not open within `waitMs`.
inline CPtzCtrlPanel *openPtzPanel(CRealPlayWidget *page, int waitMs)
{
    CMonitorWidget *pane = nullptr;
    for (CMonitorWidget *w : page->displayWidget()->findChildren<CMonitorWidget *>())
        if (w->GetWinIndex() == 0)
            pane = w;
    auto *ptzButton = pane ? pane->findChild<QToolButton *>(QStringLiteral("PTZ_Btn")) : nullptr;
    if (!ptzButton || !QTest::qWaitFor([ptzButton] { return ptzButton->isVisible(); }, waitMs))
        return nullptr;
    QTest::mouseClick(ptzButton, Qt::LeftButton);
    CPtzCtrlPanel *panel = page->displayWidget()->videoWindow()->ptzPanel();
    return QTest::qWaitFor([panel] { return panel->isVisible(); }, waitMs) ? panel : nullptr;
}

} // namespace LivePage
