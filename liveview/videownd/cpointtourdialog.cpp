#include "cpointtourdialog.h"

CPointTourDialog::CPointTourDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PointTourDialog"));
}

void CPointTourDialog::initDlg(int tour)
{
    m_nTour = tour;
    setWindowTitle(tr("Cruise %1").arg(tour));
}
