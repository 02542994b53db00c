#include "seriallines.h"

#include "kestrinclient.h"

#include <QComboBox>
#include <algorithm>
#include <iterator>

namespace SerialLines {

void fillLineLists(QComboBox *baud, QComboBox *dataBits, QComboBox *stopBits)
{
    for (int rate : kBaudRates)
        baud->addItem(QString::number(rate));
    for (int bits = kFirstDataBits; bits <= 8; ++bits)
        dataBits->addItem(QString::number(bits));
    stopBits->addItem(QStringLiteral("1"));
    stopBits->addItem(QStringLiteral("2"));
}

int nameCount(const tagKestrin_COMProtocls &list)
{
    return std::clamp(int(list.nProNum), 0, kKestrinMaxComProtocols);
}

QString nameText(const char *field)
{
    return QString::fromLatin1(field, qsizetype(qstrnlen(field, kKestrinComNameBytes)));
}

int fillNames(QComboBox *box, const tagKestrin_COMProtocls &list, const QString &current)
{
    box->clear();
    int found = -1;
    const int n = nameCount(list);
    for (int i = 0; i < n; ++i) {
        const QString name = nameText(list.vCommProtocol[i]);
        box->addItem(name);
        if (name == current)
            found = i;
    }
    return found;
}

namespace {
// An index outside the list selects nothing.
void selectIndex(QComboBox *box, int index)
{
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}
} // namespace

void showLine(const tagKestrin_COMAttr &line, QComboBox *baud, QComboBox *dataBits, QComboBox *stopBits,
              QComboBox *parity)
{
    const auto *rate = std::find(std::begin(kBaudRates), std::end(kBaudRates), line.iBaudRate);
    selectIndex(baud, rate == std::end(kBaudRates) ? -1 : int(rate - std::begin(kBaudRates)));
    selectIndex(dataBits, line.iDataBits - kFirstDataBits);
    selectIndex(stopBits, line.iStopBits - kFirstStopBits);
    selectIndex(parity, line.iParity);
}

void saveLine(tagKestrin_COMAttr &line, QComboBox *baud, QComboBox *dataBits, QComboBox *stopBits,
              QComboBox *parity)
{
    if (baud->currentIndex() >= 0)
        line.iBaudRate = baud->currentText().toInt();
    if (dataBits->currentIndex() >= 0)
        line.iDataBits = dataBits->currentIndex() + kFirstDataBits;
    if (stopBits->currentIndex() >= 0)
        line.iStopBits = stopBits->currentIndex() + kFirstStopBits;
    if (parity->currentIndex() >= 0)
        line.iParity = parity->currentIndex();
}

} // namespace SerialLines
