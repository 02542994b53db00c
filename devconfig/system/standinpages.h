// Pages of the configuration window that are not built yet.  Each stands in
// for its page under the page's own class name, with the signals and slots
// the window connects, so the window, its button table and its connections
// are final: a real page replaces its class here and nothing else changes.
// A stand-in asks the device for nothing; it opens enabled and its Cancel
// button goes back to the function panel.
#pragma once

#include "cconfigpagebase.h"

class QToolButton;

class CStandInPage : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CStandInPage(QWidget *parent = nullptr);

    QToolButton *cancelButton() const { return m_cancel; }

protected:
    // Names the page after its class; called by every stand-in's constructor.
    void finish();
    void showEvent(QShowEvent *event) override;

private:
    QToolButton *m_cancel = nullptr;
};

// --- storage, recording and AI box --------------------------------------------------

