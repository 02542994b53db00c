// Helpers of the tests of the network service tabs (NTP, IP filter, UPnP,
// PPPoE, mobile port, IPv6, 3G/4G): a tab opened on a seeded record, and
// records whose every byte is recognisable.
#pragma once

#include "networkpages.h"

#include "records/netservices.h"

#include <QLineEdit>

namespace ZorvikTest::NetServices {

constexpr int net(int function)
{
    return SystemFunctionByte::kNetServer + function;
}

// A record of type T whose byte i is i * 11 + 5, with `fix` applied.
template <typename T, typename Fix>
T patterned(Fix &&fix)
{
    T r;
    auto *bytes = reinterpret_cast<unsigned char *>(&r);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<unsigned char>(i * 11 + 5);
    fix(r);
    return r;
}

// Seeds `record` as the device's type `type`, opens the network window with
// the capability bytes `capabilities` and selects the tab `title`.
template <typename T>
bool openTab(const PageHarness &h, int type, const T &record, const char *title,
             std::initializer_list<int> capabilities)
{
    return h.seed(type, -1, record) && Network::open(h, capabilities) && Network::selectTab(title);
}

// Types a text into an editor as keys, so validators and length limits
// apply as they do to an operator.
inline void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

} // namespace ZorvikTest::NetServices
