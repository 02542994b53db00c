/*
 * Edits one octet and decides when focus should leave it. The validator refuses input that is not
 * a number up to 255, so the key and edit handlers work on short digit strings. Period and
 * Backspace move focus straight to a linked neighbour, arrow keys only emit a signal with the
 * target index, and typing moves on through text_edited. Key events still reach QLineEdit
 * afterwards.
 */
#include "cmyippartlineedit.h"

#include <QKeyEvent>
#include <QValidator>

namespace {

constexpr int kOctetMax = 255;
constexpr int kOctetDigits = 3;
// Above this a two-digit octet cannot take a third digit.
constexpr int kLargestTwoDigitPrefix = 25;
constexpr int kLastPart = 3;

// Qt 6's QIntValidator leaves "256" as Intermediate, so the edit would keep
// it; an octet must refuse anything above 255 outright.
class OctetValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // Intermediate lets the user empty the field while editing.
        if (input.isEmpty())
            return Intermediate;
        if (input.size() > kOctetDigits)
            return Invalid;
        // isDigit also accepts digits of other scripts; the bound at '9' leaves only ASCII ones.
        for (const QChar c : input)
            if (!c.isDigit() || c.unicode() > '9')
                return Invalid;
        return input.toInt() <= kOctetMax ? Acceptable : Invalid;
    }
};

// The first part keeps its left border and the last its right one, so the row has a single
// outline. The selector relies on the object name set in the constructor.
QString styleSheetFor(int index)
{
    if (index == 0)
        return QStringLiteral("#IPLineEdit{border-right:0px;border-radius:0px;}");
    if (index == kLastPart)
        return QStringLiteral("#IPLineEdit{border-left:0px;border-radius:0px;}");
    return QStringLiteral("#IPLineEdit{border-left:0px;border-right:0px;border-radius:0px;}");
}

void focusAndSelect(QLineEdit *edit)
{
    edit->setFocus();
    edit->selectAll();
}

} // namespace

CMyIpPartLineEdit::CMyIpPartLineEdit(QWidget *parent, int index) : QLineEdit(parent), m_nType(index)
{
    setMaxLength(kOctetDigits);
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setObjectName(QStringLiteral("IPLineEdit"));
    setValidator(new OctetValidator(this));
    setStyleSheet(styleSheetFor(index));
    connect(this, &QLineEdit::textEdited, this, &CMyIpPartLineEdit::text_edited);
}

void CMyIpPartLineEdit::setNeighbours(QLineEdit *prev, QLineEdit *next)
{
    prev_tab_ = prev;
    next_tab_ = next;
}

void CMyIpPartLineEdit::focusInEvent(QFocusEvent *event)
{
    selectAll();
    QLineEdit::focusInEvent(event);
}

void CMyIpPartLineEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Period) {
        // An empty octet keeps the focus. The period itself is never inserted, because the
        // validator refuses it when the base class handles the key.
        if (next_tab_ && !text().isEmpty())
            focusAndSelect(next_tab_);
    } else if (key == Qt::Key_Left) {
        if (cursorPosition() == 0 && m_nType > 0)
            emit keyPressLeftOrRight(Qt::Key_Left, m_nType - 1);
    } else if (key == Qt::Key_Right) {
        if (cursorPosition() == text().size() && m_nType < kLastPart)
            emit keyPressLeftOrRight(Qt::Key_Right, m_nType + 1);
    } else if (key == Qt::Key_Backspace) {
        // Tested before the base class deletes anything, so erasing the last digit stays here and
        // only the next Backspace steps back.
        if (prev_tab_ && text().isEmpty())
            focusAndSelect(prev_tab_);
    }
    QLineEdit::keyPressEvent(event);
}

void CMyIpPartLineEdit::text_edited(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // A single digit always waits, even though "3" to "9" could take just one more.
    if (!ok || value < 0 || value > kOctetMax || text.size() < 2)
        return;
    // A filled neighbour is left alone, so correcting one octet of a complete address does not
    // move the focus.
    if (!next_tab_ || !next_tab_->text().isEmpty())
        return;
    // "25" waits because 250 to 255 are possible; "26" moves on, as 260 is already too large.
    // Three digits always move on.
    if (text.size() == kOctetDigits || value > kLargestTwoDigitPrefix)
        focusAndSelect(next_tab_);
}
