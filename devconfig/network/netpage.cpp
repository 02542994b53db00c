#include "netpage.h"

#include "kestrinclient.h"
#include "core/localtext.h"
#include "shell/cmyipaddredit.h"
#include "shell/fancymessagebox.h"
#include "shell/strictvalidators.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHostAddress>
#include <QIntValidator>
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
// What a text editor, and a number editor, showed when its field was read
// (or last saved).
using KeptValue::kShownNumberProperty;
using KeptValue::kShownTextProperty;
// The length a number editor's form allows typing.
const char *const kTypedLengthProperty = "zorvikTypedLength";

// A field's caption as a notice names it: without its closing colon.
QString fieldName(const QString &caption)
{
    QString name = caption.trimmed();
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QChar(0xff1a)))
        name.chop(1);
    return name.trimmed();
}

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
    // Each part is read as the decimal number the operator sees: "010" is
    // ten, never an octal eight.
    Kestrin_IPAddress field{};
    for (int i = 0; i < kOctets; ++i) {
        const QString &part = parts.at(i);
        if (part.isEmpty() || part.size() > kMaxOctetDigits)
            return std::nullopt;
        int octet = 0;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            octet = octet * 10 + (c.unicode() - '0');
        }
        if (octet > kMaxOctet)
            return std::nullopt;
        field.c[i] = static_cast<unsigned char>(octet);
    }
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

bool storeAddress(const QString &text, Kestrin_IPAddress &field)
{
    if (QString(text).remove(QLatin1Char('.')).trimmed().isEmpty()) {
        field = Kestrin_IPAddress{};
        return true;
    }
    const std::optional<Kestrin_IPAddress> address = parseAddress(text);
    if (!address) {
        FancyMessageBox::showMessage(QCoreApplication::translate("NetPage", "IP address error"));
        return false;
    }
    field = *address;
    return true;
}

bool storeAddress(const CMyIpAddrEdit *edit, Kestrin_IPAddress &field)
{
    return edit && storeAddress(edit->text(), field);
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

void clampPortText(QLineEdit *edit)
{
    // A device's port stays as read, in range or not, until the operator
    // edits it.
    if (!edit)
        return;
    const QVariant shown = edit->property(kShownNumberProperty);
    if (shown.isValid() && shown.toString() == edit->text())
        return;
    // toInt gives 0 for an empty text and for one out of int's range.
    bool ok = false;
    const qlonglong value = edit->text().toLongLong(&ok);
    if (!ok || value < kMinPort)
        edit->setText(QString::number(kMinPort));
    else if (value > kMaxPort)
        edit->setText(QString::number(kMaxPort));
}

void showNumber(QLineEdit *edit, qint64 value)
{
    if (!edit)
        return;
    // Known before the text changes: the editor's own change handlers see
    // a number read, not one typed.
    const QString text = QString::number(value);
    edit->setProperty(kShownNumberProperty, text);
    // Typing keeps the form's length; a device's number longer than that
    // still shows whole, and so goes back as it came.
    QVariant typed = edit->property(kTypedLengthProperty);
    if (!typed.isValid()) {
        typed = edit->maxLength();
        edit->setProperty(kTypedLengthProperty, typed);
    }
    edit->setMaxLength(qMax(typed.toInt(), int(text.size())));
    edit->setText(text);
}

bool isEdited(const QLineEdit *edit)
{
    if (!edit)
        return false;
    QVariant shown = edit->property(kShownNumberProperty);
    if (!shown.isValid())
        shown = edit->property(kShownTextProperty);
    return !shown.isValid() || shown.toString() != edit->text();
}

NumberEdit editedNumber(const QLineEdit *edit, const QString &name, qint64 low, qint64 high, qint64 *value)
{
    if (!edit)
        return NumberEdit::Untouched;
    const QString text = edit->text();
    const QVariant shown = edit->property(kShownNumberProperty);
    if (shown.isValid() && shown.toString() == text)
        return NumberEdit::Untouched;
    if (const auto *strict = qobject_cast<const CStrictIntValidator *>(edit->validator())) {
        low = qMax<qint64>(low, strict->bottom());
        high = qMin<qint64>(high, strict->top());
    } else if (const auto *plain = qobject_cast<const QIntValidator *>(edit->validator())) {
        low = qMax<qint64>(low, plain->bottom());
        high = qMin<qint64>(high, plain->top());
    }
    // A text that is no number reads as 0, as an empty one does: a field
    // whose range holds 0 takes it, one with a minimum refuses it.
    bool ok = true;
    qint64 number = text.isEmpty() ? 0 : text.toLongLong(&ok);
    if (!ok)
        number = 0;
    if (number < low || number > high) {
        FancyMessageBox::showMessage(QCoreApplication::translate("NetPage", "%1 must be between %2 and %3")
                                         .arg(fieldName(name))
                                         .arg(low)
                                         .arg(high));
        return NumberEdit::Refused;
    }
    if (value)
        *value = number;
    return NumberEdit::Taken;
}

bool deviceSupports(int byte)
{
    const auto *flags = reinterpret_cast<const unsigned char *>(CConfigPageBase::_commonInfo.deviceFunction);
    return flags && byte >= 0 && byte < SystemFunctionByte::Size && flags[byte] != 0;
}

} // namespace NetPage
