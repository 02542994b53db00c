// The "Regional Settings" dialog of the parking page: the captured picture
// of the channel with up to three parking regions drawn over it as
// rectangles, a selector for their number, OK and Cancel.  It keeps its own
// copy of one channel's plate and region parameters: the page hands them in
// (initPlateInfo) and takes them back (getPlateInfo); OK writes the shown
// rectangles into the copy in the record's 0..8192 space: a rectangle the
// operator did not move or resize goes back as it was read, whatever the
// size of the picture; one that was moved is read from its pixels.
#pragma once

#include "devconfig/analysis/keptunlessmoved.h"
#include "records/parking.h"
#include "shell/framelesswidget.h"

#include <QRect>
#include <array>

class CCoverArea;
namespace Ui {
class CDistrictSetDisplay;
}

class CDistrictSetDisplay : public CBoxDialog
{
    Q_OBJECT
public:
    static constexpr int kRegions = 7;

    explicit CDistrictSetDisplay(QWidget *parent = nullptr);
    ~CDistrictSetDisplay() override;

    Ui::CDistrictSetDisplay *form() const { return ui; }
    // Rectangle i, null until it was first needed.
    CCoverArea *region(int i) const { return i >= 0 && i < kRegions ? _regionalCoverageWidget[size_t(i)] : nullptr; }
    QString fileName() const { return m_strFileName; }

public slots:
    int initPlateInfo(Kestrin_PgsDetectParam *config, const QString &strImage);
    int getPlateInfo(Kestrin_PgsDetectParam *config);
    void onUpdateCapturePic(const QString &pic);
    void onShowNumChange(int index);
    QRect getVideoArea();
    void onOK();

private:
    void limitUi();
    CCoverArea *regionAt(int i, const QString &text = QString());
    // Shows region i as `value` over the picture area `area`.
    void placeRegion(int i, const tagKestrin_RECT_S &value, const QRect &area);
    // Region i as it stands now over `area`, the picture area it was placed on.
    tagKestrin_RECT_S regionValue(int i, const QRect &area) const;

    Ui::CDistrictSetDisplay *ui = nullptr;
    tagKestrin_PgsDetectParam *m_pgsDetectConfig = nullptr;
    QString m_strFileName;
    std::array<CCoverArea *, kRegions> _regionalCoverageWidget{};
    std::array<KeptUnlessMoved<tagKestrin_RECT_S, QRect>, kRegions> m_placed{};
};
