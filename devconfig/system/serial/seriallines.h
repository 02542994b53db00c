// What the PTZ and serial port pages share: the line settings of one port
// shown in four lists and written back, and the name lists a device offers.
#pragma once

#include <QString>

class QComboBox;
struct tagKestrin_COMAttr;
struct tagKestrin_COMProtocls;

namespace SerialLines {

// The items of the baud rate list, in order.
inline constexpr int kBaudRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr int kFirstDataBits = 5;
constexpr int kFirstStopBits = 1;

// Fills the fixed lists: baud rates, data bits 5..8, stop bits 1 and 2.
void fillLineLists(QComboBox *baud, QComboBox *dataBits, QComboBox *stopBits);

// The number of names of a list in use: nProNum within 0..100.
int nameCount(const tagKestrin_COMProtocls &list);
// A 32-byte name, byte for byte, up to its first zero or the field's end.
QString nameText(const char *field);
// Refills the list with the device's names; the index of the last name equal
// to `current`, or -1 when none is.
int fillNames(QComboBox *box, const tagKestrin_COMProtocls &list, const QString &current);

// Selects the record's values; a value a list does not hold selects nothing.
void showLine(const tagKestrin_COMAttr &line, QComboBox *baud, QComboBox *dataBits, QComboBox *stopBits,
              QComboBox *parity);
// Writes the selected values; a list without a current item leaves the value
// that was read.
void saveLine(tagKestrin_COMAttr &line, QComboBox *baud, QComboBox *dataBits, QComboBox *stopBits,
              QComboBox *parity);

} // namespace SerialLines
