// What the PTZ and serial port pages share: the line settings of one port
// shown in four lists and written back.
#pragma once

class QComboBox;
struct tagKestrin_COMAttr;

namespace SerialLines {

// The items of the baud rate list, in order.
inline constexpr int kBaudRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr int kFirstDataBits = 5;
constexpr int kFirstStopBits = 1;

// Fills the fixed lists: baud rates, data bits 5..8, stop bits 1 and 2, each
// item carrying its record value.  The parity items, which the page has
// added (None, Odd, Even, Mark, Space), carry their position.
void fillLineLists(QComboBox *baud, QComboBox *dataBits, QComboBox *stopBits, QComboBox *parity);

// Selects the record's values; a value a list does not hold selects nothing.
void showLine(const tagKestrin_COMAttr &line, QComboBox *baud, QComboBox *dataBits, QComboBox *stopBits,
              QComboBox *parity);
// Writes the selected values; a list without a current item gives back the
// value that was read.
void saveLine(tagKestrin_COMAttr &line, QComboBox *baud, QComboBox *dataBits, QComboBox *stopBits,
              QComboBox *parity);

} // namespace SerialLines
