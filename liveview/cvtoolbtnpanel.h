// The strip of buttons under a video grid.  It offers one button per split
// layout and, unless the owner leaves them out, the function buttons
// (maximise, save view, tour with its tour-group selector), plus a volume
// control for the channel of the active pane.  The groups stand in one row
// while the strip is wide enough and wrap into a second row when it is not,
// so the strip's least width is that of its widest group.  The panel does no work
// itself: it keeps the active channel's volume record and reports what the
// operator does through its signals.
//
// Used by the live-view page (everything shown) and, with the function
// buttons left out, by the tour and link-project editors and the decoder
// display box.
//
// What an owner does with it:
//   - connect changeWindowMode(int) to the grid's window mode (the mode is
//     the number of panes; a click is refused with a notice while the
//     program setting "GUI/ForbidChange" is on);
//   - connect triggerFunction(int) (kFunctionMaximize, kFunctionSaveView,
//     kFunctionTour) to its own handlers;
//   - emit updateTourStatus(bool) whenever a tour starts or stops, and call
//     updateTourTask() when it is shown so the tour-group list is fresh;
//     getTourGroupID() is the chosen group (-1 for all);
//   - hand the active channel's volume answer to UpdateDevVolume() (a zeroed
//     record hides the volume control) and send getVolumeConfig() when
//     saveValumeData() says the operator let go of the slider.
#pragma once

#include "kestrinclient.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QSlider;
class QToolButton;

class CVToolBtnPanel : public QWidget
{
    Q_OBJECT

public:
    enum Function {
        kFunctionMaximize = 0,
        kFunctionSaveView = 1,
        kFunctionTour = 2,
    };
    static constexpr int kAllTourGroups = -1;
    static constexpr int kVolumeMax = 100;

    // modes: the split layouts to offer, in order (the number of panes each);
    // any non-zero hideFunctions leaves the function buttons and the tour
    // group selector out.
    CVToolBtnPanel(const int *modes, int count, QWidget *parent, int hideFunctions);
    ~CVToolBtnPanel() override;

    // The chosen tour group's id; -1 for "ALL".
    int getTourGroupID() const;
    // The panel's copy of the active channel's volume record; valid as long
    // as the panel lives.
    tagKestrin_ALL_Volume *getVolumeConfig();
    // Takes a copy of a volume answer (null: as a zeroed record) and shows it.
    void UpdateDevVolume(const tagKestrin_ALL_Volume *volume);
    void setDevVolume();

    QComboBox *tourTaskBox() const { return _cmbTourTask; }
    QToolButton *tourButton() const { return _btnTour; }
    QGroupBox *volumeGroup() const { return _groupBoxVolume; }
    QSlider *volumeSlider() const { return _volumeSlider; }
    QLabel *volumeLabel() const { return _volumeLabel; }
    QButtonGroup *splitButtons() const { return m_splitGroup; }
    // Null when the function buttons were left out.
    QButtonGroup *functionButtons() const { return m_functionGroup; }

signals:
    void changeWindowMode(int mode);
    void triggerFunction(int function);
    void updateTourStatus(bool touring);
    void saveValumeData();
    void updateRecordStatus(bool recording);

public slots:
    void onVolumeValueChange(int nValue);
    void onVolumeValueSave();
    void onUpdateTourStatus(bool touring);
    void updateTourTask();
    void onGroupBtnClicked(int mode);
    void onUpdateRecordStatus(bool bRecording);

private:
    QToolButton *makeButton(const QString &iconPath, const QString &toolTip);

    QComboBox *_cmbTourTask = nullptr;
    QToolButton *_btnTour = nullptr;
    QToolButton *_btnRecordAll = nullptr;
    QGroupBox *_groupBoxVolume = nullptr;
    QSlider *_volumeSlider = nullptr;
    QLabel *_volumeLabel = nullptr;
    tagKestrin_ALL_Volume m_volume;
    QButtonGroup *m_splitGroup = nullptr;
    QButtonGroup *m_functionGroup = nullptr;
};
