#include "cosdinfolineedit.h"

namespace {

bool isWide(QChar c)
{
    return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5;
}

} // namespace

COSDInfoLineEdit::COSDInfoLineEdit(QWidget *parent, int units) : QLineEdit(parent), m_uiLen(units)
{
    connect(this, &QLineEdit::textChanged, this, &COSDInfoLineEdit::slotFilter);
}

QString COSDInfoLineEdit::fitted(const QString &text, int units)
{
    int used = 0;
    qsizetype kept = 0;
    for (; kept < text.size(); ++kept) {
        const bool wide = isWide(text.at(kept));
        if (used >= (wide ? units - 1 : units))
            break;
        used += wide ? 2 : 1;
    }
    return text.left(kept);
}

void COSDInfoLineEdit::slotFilter(const QString &text)
{
    // Only a cut text is set again: setting it moves the cursor to the end.
    const QString kept = fitted(text, m_uiLen);
    if (kept.size() != text.size())
        setText(kept);
}
