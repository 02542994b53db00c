// The motion region dialogs: the operator marks cells over a picture of
// the channel, and the owner exchanges the selection as 32 row masks in the
// layout of the motion record's region (bit c of mask r: row r, column c;
// columns from 32 on use bit c - 32).  Showing a dialog reloads its grid
// from the masks, OK packs the grid into them (bits of columns the grid does
// not have stay as they were), Cancel leaves them as they were.  Neither
// dialog talks to a device.
//
// CAreaSelect edits free cells (CMotionDetectArea); CVellAreaSelect one
// rectangle (CVellMotionDetectArea).  CAreaSelectBase holds what they share.
#pragma once

#include "shell/framelesswidget.h"

#include <QString>

class CMotionAreaGrid;
class CMotionDetectArea;
class CVellMotionDetectArea;
class QLabel;
class QToolButton;

namespace Ui {
class CAreaSelect;
class CVellAreaSelect;
} // namespace Ui

class CAreaSelectBase : public CBoxDialog
{
    Q_OBJECT
public:
    static constexpr int kMaskRows = 32;

    // With a region: SetRowCol.  Without: the counts are kept as given and
    // every mask is cleared.
    void setAreaSelectInfo(short row, short col, const unsigned int *region);
    // Ignored for a null region or a row count outside 1..32; otherwise the
    // first `row` masks are taken and the others cleared.
    void SetRowCol(const unsigned int *region, short row, short col);
    // Copies the 32 masks.
    void getAreaSelectInfo(unsigned int *region) const;
    void setBackImg(QString path);
    void iniDlg();
    // Loads the masks into the grid and redraws it.
    void ShowInformation();

    CMotionAreaGrid *grid() const { return _motionDetectArea; }
    QToolButton *selectAllButton() const { return m_selectAll; }
    QToolButton *okButton() const { return m_ok; }
    QToolButton *cancelButton() const { return m_cancel; }
    QLabel *colorSample() const { return m_colorSample; }
    int rowCount() const { return m_nRow; }
    int colCount() const { return m_nCol; }

public slots:
    void onbtnOK();
    void onbtnCancel();
    void onSelectAll();

protected:
    explicit CAreaSelectBase(QWidget *parent);

    // Called by the derived constructor once its form is built and sized:
    // puts the grid in the place of the placeholder, read before any layout
    // ran, and wires the buttons.
    void placeGrid(QLabel *placeholder, CMotionAreaGrid *(*make)(QWidget *, int, int), QToolButton *selectAll,
                   QToolButton *ok, QToolButton *cancel, QLabel *colorSample);

    void showEvent(QShowEvent *event) override;

    int m_nRow = 0;
    int m_nCol = 0;
    unsigned int m_mRegion[kMaskRows] = {};
    int nWidth = 0;
    int nHeigth = 0;
    int nLabelAreaX = 0;
    int nLabelAreaY = 0;
    CMotionAreaGrid *_motionDetectArea = nullptr;

private:
    // The cells a loop over the dialog's counts can reach.
    int rowsToVisit() const;
    int colsToVisit() const;

    QToolButton *m_selectAll = nullptr;
    QToolButton *m_ok = nullptr;
    QToolButton *m_cancel = nullptr;
    QLabel *m_colorSample = nullptr;
};

class CAreaSelect : public CAreaSelectBase
{
    Q_OBJECT
public:
    explicit CAreaSelect(QWidget *parent = nullptr);
    ~CAreaSelect() override;

    CMotionDetectArea *area() const;
    void limitUi();

private:
    Ui::CAreaSelect *ui = nullptr;
};

class CVellAreaSelect : public CAreaSelectBase
{
    Q_OBJECT
public:
    explicit CVellAreaSelect(QWidget *parent = nullptr);
    ~CVellAreaSelect() override;

    CVellMotionDetectArea *area() const;
    void limitUi();

private:
    Ui::CVellAreaSelect *ui = nullptr;
};
