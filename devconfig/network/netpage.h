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
//   - port editors: a strict validator and the clamp into 1..65535;
//   - the device's capability bytes.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

#include <QString>
#include <cstddef>
#include <initializer_list>
#include <optional>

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
// The field of a dotted text: four numbers 0-255, nothing else (an editor
// with an empty part is no address).
std::optional<Kestrin_IPAddress> parseAddress(const QString &text);
// The address as one number, first octet most significant: for mask and
// subnet arithmetic.
quint32 addressValue(const Kestrin_IPAddress &field);
void showAddress(CMyIpAddrEdit *edit, const Kestrin_IPAddress &field);
std::optional<Kestrin_IPAddress> addressOf(const CMyIpAddrEdit *edit);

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
// The editor's number (0 for an empty or invalid text).
int portOf(const QLineEdit *edit);
// Brings a filled or cleared editor into 1..65535: below 1 becomes "1",
// above 65535 "65535".
void clampPortText(QLineEdit *edit);

// --- capabilities -------------------------------------------------------------
// Whether the bound device's capability record sets `byte` (false before
// the record is there).
bool deviceSupports(int byte);

} // namespace NetPage
