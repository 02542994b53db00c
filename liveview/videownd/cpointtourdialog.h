// Edits a tour (cruise) that a PTZ camera keeps itself: adds a preset with a
// stay time to a numbered tour, removes a preset from it or clears the whole
// tour.  The dialog stores nothing and hears no answer: every action is one
// cruiseControl(command, tour, preset, stay seconds) with a PTZCommand of
// PTZ_TOUR_ADD, PTZ_TOUR_DEL or PTZ_TOUR_CLEAR, which the PTZ panel passes on
// through the pane grid to the live page.  Whether the camera took it is
// told with its answer (or its absence), never as done when only sent.
//
// The PTZ panel makes one dialog, calls initDlg with the tour chosen in its
// "Cruise:" list before each exec(), and keeps it between uses: the preset
// and stay time of the last use stay.
#pragma once

#include "shell/framelesswidget.h"

#include <memory>

class QToolButton;

namespace Ui {
class CPointTourDialog;
}

class CPointTourDialog : public CBoxDialog
{
    Q_OBJECT

public:
    static constexpr int kPresetCount = 255;
    static constexpr int kMinStaySeconds = 5;
    static constexpr int kCloseButtonPx = 20;
    static constexpr int kCloseRightPx = 25;

    explicit CPointTourDialog(QWidget *parent);
    ~CPointTourDialog() override;

    // Shows the tour the next actions apply to.
    void initDlg(int tour);
    // The tour number the field shows (0 when it holds no number).
    int tour() const;

    QToolButton *closeButton() const { return m_btnClose; }

signals:
    void cruiseControl(int command, int tour, int preset, int time);

public slots:
    void onAddPreset();
    void onRemovePreset();
    void onClearPreset();
    void onBtnClose();

private:
    int preset() const;
    int stayTime() const;

    std::unique_ptr<Ui::CPointTourDialog> ui;
    QToolButton *m_btnClose = nullptr;
};
