/*
 * Fills four combo boxes with line settings and moves values between them and a port's record.
 * Each item carries its record value, so showing and saving go by value, and fillLineLists must
 * run before the other two functions.
 */
#include "seriallines.h"

#include "devconfig/system/cconfigpagebase.h"
#include "kestrinclient.h"

#include <QComboBox>

namespace SerialLines {

void fillLineLists(QComboBox *baud, QComboBox *dataBits, QComboBox *stopBits, QComboBox *parity)
{
    // The item at position 3 reads "9600" and carries 9600, not 3.
    for (int rate : kBaudRates)
        baud->addItem(QString::number(rate), rate);
    for (int bits = kFirstDataBits; bits <= 8; ++bits)
        dataBits->addItem(QString::number(bits), bits);
    for (int bits = kFirstStopBits; bits <= 2; ++bits)
        stopBits->addItem(QString::number(bits), bits);
    // An empty parity list stays empty: this loop numbers items but adds none.
    for (int i = 0; i < parity->count(); ++i)
        parity->setItemData(i, i);
}

void showLine(const tagKestrin_COMAttr &line, QComboBox *baud, QComboBox *dataBits, QComboBox *stopBits,
              QComboBox *parity)
{
    CConfigPageBase::setComboValue(baud, line.iBaudRate);
    CConfigPageBase::setComboValue(dataBits, line.iDataBits);
    CConfigPageBase::setComboValue(stopBits, line.iStopBits);
    CConfigPageBase::setComboValue(parity, line.iParity);
}

void saveLine(tagKestrin_COMAttr &line, QComboBox *baud, QComboBox *dataBits, QComboBox *stopBits,
              QComboBox *parity)
{
    line.iBaudRate = CConfigPageBase::comboValue(baud);
    line.iDataBits = CConfigPageBase::comboValue(dataBits);
    line.iStopBits = CConfigPageBase::comboValue(stopBits);
    line.iParity = CConfigPageBase::comboValue(parity);
}

} // namespace SerialLines
