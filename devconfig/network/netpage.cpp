#include "netpage.h"

#include "kestrinclient.h"
#include "core/localtext.h"
#include "shell/cmyipaddredit.h"
#include "shell/strictvalidators.h"

#include <QGridLayout>
#include <QHostAddress>
#include <QLineEdit>
#include <QStringList>

namespace NetPage {

namespace {

constexpr int kMarginLeft = 40;
constexpr int kMarginTop = 40;
constexpr int kMarginRight = 20;
constexpr int kMarginBottom = 20;
constexpr int kSpacing = 10;
constexpr int kOctets = 4;
constexpr int kMaxOctet = 255;
constexpr int kMaxOctetDigits = 3;
// What a text editor showed when its field was read.
const char *const kShownTextProperty = "zorvikShownText";

} // namespace

void limitUi(QGridLayout *grid)
{
    if (!grid)
        return;
    using Base = CConfigPageBase;
    grid->setContentsMargins(Base::scaled(kMarginLeft), Base::scaled(kMarginTop), Base::scaled(kMarginRight),
                             Base::scaled(kMarginBottom));
    grid->setHorizontalSpacing(Base::scaled(kSpacing));
    grid->setVerticalSpacing(Base::scaled(kSpacing));
}

void fixSize(QWidget *widget, int width, int height)
{
    if (widget)
        widget->setFixedSize(CConfigPageBase::scaled(width), CConfigPageBase::scaled(height));
}

void fixHeight(QWidget *widget, int height)
{
    if (widget)
        widget->setFixedHeight(CConfigPageBase::scaled(height));
}

QString addressText(const Kestrin_IPAddress &field)
{
    return QHostAddress(addressValue(field)).toString();
}

std::optional<Kestrin_IPAddress> parseAddress(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != kOctets)
        return std::nullopt;
    for (const QString &part : parts) {
        if (part.isEmpty() || part.size() > kMaxOctetDigits)
            return std::nullopt;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        if (part.toInt() > kMaxOctet)
            return std::nullopt;
    }
    Kestrin_IPAddress field{};
    field.l = Local2Net(QHostAddress(text).toIPv4Address());
    return field;
}

quint32 addressValue(const Kestrin_IPAddress &field)
{
    return Local2Net(quint32(field.l));
}

void showAddress(CMyIpAddrEdit *edit, const Kestrin_IPAddress &field)
{
    if (edit)
        edit->setText(addressText(field));
}

std::optional<Kestrin_IPAddress> addressOf(const CMyIpAddrEdit *edit)
{
    return edit ? parseAddress(edit->text()) : std::nullopt;
}

void showText(QLineEdit *edit, const char *field, qsizetype fieldSize)
{
    if (!edit || !field || fieldSize <= 0)
        return;
    const QString text = LocalText::readField(field, fieldSize);
    // Typing stops at width - 1 bytes; a device's text that fills the
    // whole field (no terminator) still shows whole.
    edit->setMaxLength(qMax(int(fieldSize - 1), int(text.size())));
    edit->setText(text);
    edit->setProperty(kShownTextProperty, text);
}

void storeText(const QLineEdit *edit, char *field, qsizetype fieldSize)
{
    if (!edit || !field || fieldSize <= 0)
        return;
    const QVariant shown = edit->property(kShownTextProperty);
    if (shown.isValid() && shown.toString() == edit->text())
        return;
    LocalText::writeField(field, fieldSize, edit->text());
}

void limitPorts(std::initializer_list<QLineEdit *> edits, int bottom)
{
    for (QLineEdit *edit : edits)
        if (edit)
            edit->setValidator(new CStrictIntValidator(bottom, kMaxPort, edit));
}

int portOf(const QLineEdit *edit)
{
    return edit ? edit->text().toInt() : 0;
}

void clampPortText(QLineEdit *edit)
{
    if (!edit)
        return;
    // toInt gives 0 for an empty text and for one out of int's range.
    bool ok = false;
    const qlonglong value = edit->text().toLongLong(&ok);
    if (!ok || value < kMinPort)
        edit->setText(QString::number(kMinPort));
    else if (value > kMaxPort)
        edit->setText(QString::number(kMaxPort));
}

bool deviceSupports(int byte)
{
    const auto *flags = reinterpret_cast<const unsigned char *>(CConfigPageBase::_commonInfo.deviceFunction);
    return flags && byte >= 0 && byte < SystemFunctionByte::Size && flags[byte] != 0;
}

} // namespace NetPage
