// "Plate Config": the settings pages of one plate camera channel as tabs
// (entry/exit, gate, LED screens, list work mode, list import and export).
// Holds no record of its own: each page reads its record when its tab is
// shown and writes it with its own Apply.  Closing saves nothing.
#pragma once

#include "shell/framelesswidget.h"

#include <memory>

class CLPREntryExitSetWidget;
class CLPRAutoConrolGateWidget;
class CLPRLedShowConfigWidget;
class CLprBlackWhiteListConfigWidget;
class CLPRBlackWhiteListImportOrExportWidget;
class QToolButton;

namespace Ui {
class CLprConfigDialog;
}

class CLprConfigDialog : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CLprConfigDialog(QWidget *parent = nullptr);
    ~CLprConfigDialog() override;

    void initData(long lDeviceID, int nChannel);

    Ui::CLprConfigDialog *form() const { return ui.get(); }
    CLPREntryExitSetWidget *entryExitPage() const { return _lprEntryExitSetWidget; }
    CLPRAutoConrolGateWidget *gatePage() const { return _lprAutoControlGateWidget; }
    CLPRLedShowConfigWidget *ledPage() const { return _lprLedShowConfigWidget; }
    CLprBlackWhiteListConfigWidget *workModePage() const { return _lprBlackWhiteConfigWidget; }
    CLPRBlackWhiteListImportOrExportWidget *importExportPage() const { return _lprBlackWhiteListImportOrExportWidget; }
    QToolButton *closeButton() const { return m_close; }

private:
    std::unique_ptr<Ui::CLprConfigDialog> ui;
    CLPREntryExitSetWidget *_lprEntryExitSetWidget = nullptr;
    CLPRLedShowConfigWidget *_lprLedShowConfigWidget = nullptr;
    CLprBlackWhiteListConfigWidget *_lprBlackWhiteConfigWidget = nullptr;
    CLPRBlackWhiteListImportOrExportWidget *_lprBlackWhiteListImportOrExportWidget = nullptr;
    CLPRAutoConrolGateWidget *_lprAutoControlGateWidget = nullptr;
    QToolButton *m_close = nullptr;
};
