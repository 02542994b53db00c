// What every page of the network window shares, so each page says only
// what is its own:
//
//   - limitUi: the page grid's margins (40, 40, 20, 20) and spacing (10) at
//     the GUI scale, and fixed control sizes at that scale;
//   - takeAnswer: the order in which a page takes an answer it accepted:
//     all controls enabled (good answer) or disabled (failed one), the form
//     filled from the page's own record with the change handlers running
//     (interlocks and clamps rely on them), the page's enable rule (so the
//     controls of a switched-off service stay disabled after a good
//     answer), then the base step that ends the loading;
//   - address fields (Kestrin_IPAddress, first octet in the first byte) to
//     and from the address editor;
//   - text fields: shown within their width, typed up to width - 1 bytes,
//     written back only when the text was changed, so an untouched field
//     goes back to the device byte for byte;
//   - number editors: an untouched one gives back what was read, an edited
//     one is refused, with a notice naming it, outside its range;
//   - switches: a flag goes back as read unless the operator changed it;
//   - port editors: a strict validator and the clamp into 1..65535;
//   - the device's capability bytes.
#pragma once

#include "devconfig/system/cconfigpagebase.h"
#include "devconfig/system/widgets/keptvalue.h"

#include "core/recordflag.h"

#include <QAbstractButton>
#include <QString>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>
#include <type_traits>

class CMyIpAddrEdit;
class QGridLayout;
class QLineEdit;
union Kestrin_IPAddress;

namespace NetPage {

constexpr int kRowHeight = 22;
constexpr int kMinPort = 1;
constexpr int kMaxPort = 65535;

// Margins and spacing of a network page's grid, at the GUI scale.
void limitUi(QGridLayout *grid);
// A fixed size, or a fixed height, at the GUI scale.
void fixSize(QWidget *widget, int width, int height = kRowHeight);
void fixHeight(QWidget *widget, int height = kRowHeight);

// Takes an answer the page has accepted (acceptsReply and any test of its
// own): enable-all by the result, fill, enable rule, base step.
template <typename Fill, typename Rule>
void takeAnswer(CConfigPageBase *page, int nType, long lDeviceID, int nChannel, char *pConfig, int nResult,
                Fill &&fill, Rule &&enableRule)
{
    page->onEnableAllControl(nResult != 0);
    fill();
    enableRule();
    page->CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}
template <typename Fill>
void takeAnswer(CConfigPageBase *page, int nType, long lDeviceID, int nChannel, char *pConfig, int nResult,
                Fill &&fill)
{
    takeAnswer(page, nType, lDeviceID, nChannel, pConfig, nResult, fill, [] {});
}

// A service switch's new state to the controls it rules: unchecked
// disables them, checked enables them, partly checked changes nothing.
template <typename Enable>
void followSwitch(int state, Enable &&enable)
{
    if (state == Qt::Unchecked)
        enable(false);
    else if (state == Qt::Checked)
        enable(true);
}

// --- addresses ------------------------------------------------------------
// The dotted text of an address field ("192.168.1.10" for C0 A8 01 0A).
QString addressText(const Kestrin_IPAddress &field);
// The field of a dotted text: four decimal numbers 0-255, nothing else
// ("010" is ten, as the operator reads it; an editor with an empty part is
// no address).  Every page and dialog turns typed text into an address
// here.
std::optional<Kestrin_IPAddress> parseAddress(const QString &text);
// The address as one number, first octet most significant: for mask and
// subnet arithmetic.
quint32 addressValue(const Kestrin_IPAddress &field);
void showAddress(CMyIpAddrEdit *edit, const Kestrin_IPAddress &field);
std::optional<Kestrin_IPAddress> addressOf(const CMyIpAddrEdit *edit);
// An address text into a record's address field; an emptied field is
// 0.0.0.0, the address of none.  A text that is no address (a partly typed
// one) writes nothing, tells the operator "IP address error" and gives
// false.  (A field shown by addressText reads back to the same bytes.)
bool storeAddress(const QString &text, Kestrin_IPAddress &field);
bool storeAddress(const CMyIpAddrEdit *edit, Kestrin_IPAddress &field);

// --- texts ------------------------------------------------------------------
void showText(QLineEdit *edit, const char *field, qsizetype fieldSize);
void storeText(const QLineEdit *edit, char *field, qsizetype fieldSize);
template <std::size_t N>
void showText(QLineEdit *edit, const char (&field)[N])
{
    showText(edit, field, qsizetype(N));
}
template <std::size_t N>
void storeText(const QLineEdit *edit, char (&field)[N])
{
    storeText(edit, field, qsizetype(N));
}

// --- ports ------------------------------------------------------------------
// A strict validator bottom..65535 on each editor: keys that would leave
// the range are refused.
void limitPorts(std::initializer_list<QLineEdit *> edits, int bottom);
// Brings an edited or cleared editor into 1..65535: below 1 becomes "1",
// above 65535 "65535"; the number the device sent (showNumber) is left as
// it is, in range or not.
void clampPortText(QLineEdit *edit);

// --- numbers ----------------------------------------------------------------
// Shows a record's number in decimal; the editor remembers the text shown.
void showNumber(QLineEdit *edit, qint64 value);
// What the operator made of a number editor.
enum class NumberEdit {
    Untouched, // it still shows what was read
    Taken,     // an edited number within the editor's range
    Refused,   // an edited text outside it: the operator was told
};
// The editor's number: an edited text must be a whole number within the
// range of the editor's validator and of `low`..`high` (an empty text, or one
// that is no number, reads as 0); one outside it tells the operator "<name>
// must be between <a> and <b>".
NumberEdit editedNumber(const QLineEdit *edit, const QString &name, qint64 low, qint64 high, qint64 *value);
// Writes an edited number into `field`; an untouched editor leaves the field
// as the device sent it, in range or not.  False, writing nothing, when the
// operator's number was refused.
template <typename T>
bool storeNumber(const QLineEdit *edit, T &field, const QString &name)
{
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
    qint64 value = 0;
    switch (editedNumber(edit, name, qint64(std::numeric_limits<T>::min()), qint64(std::numeric_limits<T>::max()),
                         &value)) {
    case NumberEdit::Untouched:
        return true;
    case NumberEdit::Refused:
        return false;
    case NumberEdit::Taken:
        break;
    }
    field = T(value);
    return true;
}

// Whether the operator changed an editor filled by showNumber or showText
// (one filled otherwise counts as changed).
bool isEdited(const QLineEdit *edit);

// --- flags ------------------------------------------------------------------
// Writes a switch into a record flag only when the operator changed it: a
// device's flag byte other than 0 and 1 goes back as read while the box
// shows it unchanged.
template <typename F>
void storeFlag(const QAbstractButton *box, F &field)
{
    KeptValue::storeSwitch(box, field);
}

// --- capabilities -------------------------------------------------------------
// Whether the bound device's capability record sets `byte` (false before
// the record is there).
bool deviceSupports(int byte);

} // namespace NetPage
