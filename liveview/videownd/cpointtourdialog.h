// The cruise (tour) dialog of the PTZ panel, reduced to what the panel uses:
// it is prepared for one cruise number and reports its edits as
// cruiseControl(command, tour, preset, stay time).  The full dialog with its
// preset list replaces this one.
#pragma once

#include <QDialog>

class CPointTourDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CPointTourDialog(QWidget *parent);

    void initDlg(int tour);
    int tour() const { return m_nTour; }

signals:
    void cruiseControl(int command, int tour, int preset, int time);

private:
    int m_nTour = 0;
};
