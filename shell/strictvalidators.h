// Validators that refuse what cannot become valid, where Qt's own leave it
// as "intermediate" (Qt 6's QIntValidator keeps 70000 in a 0-65535 field).
#pragma once

#include <QValidator>

// Whole numbers bottom..top, digits only.  A number above top, or longer
// than top allows, is refused; one below bottom may still grow and is kept
// as intermediate.
class CStrictIntValidator : public QValidator
{
    Q_OBJECT
public:
    CStrictIntValidator(int bottom, int top, QObject *parent = nullptr);

    void setRange(int bottom, int top);
    int bottom() const { return m_bottom; }
    int top() const { return m_top; }

    State validate(QString &input, int &pos) const override;

private:
    int m_bottom;
    int m_top;
};

// A dotted IPv4 address: four numbers 0 to 255.  Blanks (the free places of
// an input mask such as "000.000.000.000") are ignored.
class CDottedAddressValidator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// An IPv6 address in any standard text form: eight groups of one to four
// hexadecimal digits, "::" for one or more zero groups, the last 32 bits as
// a dotted IPv4 address, optionally "%" and a non-empty zone, with blanks
// allowed before and after.
class CIPv6Validator : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;

    // True when text (without surrounding blanks) is a complete address.
    static bool isValidAddress(const QString &text);
};
