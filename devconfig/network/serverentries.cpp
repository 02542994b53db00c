/*
 * Lists the used entries of a record in a combo box and edits a server's name field as a dotted
 * address. Passing addressShown's result back as `shown` protects a host name: it shows as empty
 * text, and storeAddress writes nothing while that text is unchanged.
 */
#include "serverentries.h"

#include "netpage.h"

#include "core/localtext.h"
#include "kestrinclient.h"
#include "shell/fancymessagebox.h"

#include <QComboBox>
#include <QCoreApplication>

namespace ServerEntries {

namespace {

constexpr int kKeyBytes = 64;

} // namespace

void fillList(QComboBox *box, int count, const std::function<const char *(int)> &keyAt, const char *freeKey,
              const std::function<QString(const QString &)> &nameOf)
{
    box->clear();
    const QByteArray free(freeKey);
    for (int i = 0; i < count; ++i) {
        const char *key = keyAt(i);
        if (LocalText::readFieldBytes(key, kKeyBytes) == free)
            continue;
        // Skipped entries shift the rows, so each item carries its record index: with only entries
        // 0 and 2 in use, row 1 holds 2.
        box->addItem(nameOf(LocalText::readField(key, kKeyBytes)), i);
    }
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

int entryAt(const QComboBox *box, int index, int count)
{
    if (index < 0 || index >= box->count())
        return 0;
    const int entry = box->itemData(index).toInt();
    // Data outside 0..count - 1 also falls back to 0, which is a valid index only when count is
    // above 0.
    return entry >= 0 && entry < count ? entry : 0;
}

QString addressShown(const char *serverName, int fieldSize)
{
    const QString name = LocalText::readField(serverName, fieldSize);
    return NetPage::parseAddress(name) ? name : QString();
}

bool partialAddress(const QString &text, const QString &shown)
{
    if (text == shown || NetPage::parseAddress(text))
        return false;
    // Dots alone count as empty: "..." is not partial, while "192.168.." leaves "192168" and is.
    return !QString(text).remove(QLatin1Char('.')).trimmed().isEmpty();
}

bool refusePartialAddress(const QString &text, const QString &shown)
{
    if (!partialAddress(text, shown))
        return false;
    FancyMessageBox::showMessage(QCoreApplication::translate("ServerEntries", "IP address error"));
    return true;
}

void storeAddress(const QString &text, const QString &shown, char *serverName, int fieldSize)
{
    if (text == shown)
        return;
    // The address goes out in its plain dotted form: "010" as typed is
    // written "10", which no reader can take for octal.
    if (const auto address = NetPage::parseAddress(text))
        LocalText::writeField(serverName, fieldSize, NetPage::addressText(*address));
}

} // namespace ServerEntries
