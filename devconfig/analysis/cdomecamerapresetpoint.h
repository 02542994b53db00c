// The dome camera's mask dialog ("Regional Block"): up to six rectangles
// marked over a picture of the dome at its watch preset.  The owner hands in
// the channel's mask record (updataPresetPointInfo), runs the dialog and
// reads the record back on savePresetPointInfo().  Rectangles are kept in
// the normalised 0..8192 space of the picture: one the operator did not move
// or resize goes back as it was read, one that was moved is read from its
// pixels.
#pragma once

#include "keptunlessmoved.h"
#include "kestrinclient.h"
#include "shell/framelesswidget.h"

#include <array>
#include <memory>

class CRegionalCoverageWidget;
class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

class CDomeCameraPresetPoint : public CBoxDialog
{
    Q_OBJECT
public:
    static constexpr int kMasks = kKestrinDomeMaskRects;

    explicit CDomeCameraPresetPoint(QWidget *parent = nullptr);
    ~CDomeCameraPresetPoint() override;

    void updataPresetPointInfo(const Kestrin_BALLCAMERA_COVER_S *cover);
    const Kestrin_BALLCAMERA_COVER_S *coverage() const { return m_BallCameraTrackParam.get(); }
    // The picture area in the dialog's coordinates.
    QRect getVideoArea();
    void onShowRegionMask(bool on);

    QLabel *pictureLabel() const { return m_labelPic; }
    QCheckBox *enableBox() const { return m_checkBoxEnable; }
    QToolButton *addButton() const { return m_toolButtonAddReginMask; }
    QPushButton *okButton() const { return m_pushButtonOK; }
    QPushButton *cancelButton() const { return m_pushButtonCancel; }
    // Rectangle i, null before it was first needed.
    CRegionalCoverageWidget *mask(int i) const { return i >= 0 && i < kMasks ? m_masks[i] : nullptr; }

signals:
    void updateCapturePic(QString path);
    void savePresetPointInfo();

public slots:
    void getCapturePictureInfo(QString path);
    void onEnableCheckStatusChanged(int state);
    void onAddReginMask();
    void onSaveRegionMask();

private:
    std::unique_ptr<Kestrin_BALLCAMERA_COVER_S> m_BallCameraTrackParam;
    std::array<CRegionalCoverageWidget *, kMasks> m_masks{};
    // In use in the record but with nothing inside the picture: not shown,
    // and kept as read unless Add takes its rectangle.
    std::array<bool, kMasks> m_unshown{};
    // Where each shown rectangle of the record was placed.
    std::array<KeptUnlessMoved<Kestrin_hiIVE_RECT_S, QRect>, kMasks> m_placed{};
    QGridLayout *m_grid = nullptr;
    QLabel *m_labelPic = nullptr;
    QCheckBox *m_checkBoxEnable = nullptr;
    QToolButton *m_toolButtonAddReginMask = nullptr;
    QPushButton *m_pushButtonOK = nullptr;
    QPushButton *m_pushButtonCancel = nullptr;
};
