/*
 * Joins four octet edits into one address field. Each part reports its changes and boundary arrow
 * keys by signal; the editor turns the former into signals carrying the whole address and answers
 * the latter by moving focus to the part whose index it is given. Text set from code goes through
 * the address pattern first, while typed text is checked by the parts themselves. Geometry is
 * worked out by hand on each resize, as there is no layout.
 */
#include "cmyipaddredit.h"
#include "cmyippartlineedit.h"

#include <QLabel>
#include <QRegularExpression>

namespace {
constexpr int kDotWidthPx = 6;
constexpr int kParts = 4;
} // namespace

CMyIpAddrEdit::CMyIpAddrEdit(QWidget *parent)
    : QWidget(parent),
      ip_part1_(new CMyIpPartLineEdit(this, 0)),
      ip_part2_(new CMyIpPartLineEdit(this, 1)),
      ip_part3_(new CMyIpPartLineEdit(this, 2)),
      ip_part4_(new CMyIpPartLineEdit(this, 3)),
      labeldot1_(new QLabel(this)),
      labeldot2_(new QLabel(this)),
      labeldot3_(new QLabel(this))
{
    for (QLabel *dot : {labeldot1_, labeldot2_, labeldot3_}) {
        dot->setText(QStringLiteral(" ."));
        dot->setAlignment(Qt::AlignCenter);
    }
    QWidget::setTabOrder(ip_part1_, ip_part2_);
    QWidget::setTabOrder(ip_part2_, ip_part3_);
    QWidget::setTabOrder(ip_part3_, ip_part4_);

    // These links drive the parts' own focus moves on a period, Backspace or a full octet; arrow
    // keys go through onKeyPressLeftOrRight instead.
    ip_part1_->setNeighbours(nullptr, ip_part2_);
    ip_part2_->setNeighbours(ip_part1_, ip_part3_);
    ip_part3_->setNeighbours(ip_part2_, ip_part4_);
    ip_part4_->setNeighbours(ip_part3_, nullptr);

    for (CMyIpPartLineEdit *edit : {ip_part1_, ip_part2_, ip_part3_, ip_part4_}) {
        connect(edit, &QLineEdit::textChanged, this, &CMyIpAddrEdit::textchangedslot);
        connect(edit, &QLineEdit::textEdited, this, &CMyIpAddrEdit::texteditedslot);
        connect(edit, &CMyIpPartLineEdit::keyPressLeftOrRight, this, &CMyIpAddrEdit::onKeyPressLeftOrRight);
    }
}

CMyIpPartLineEdit *CMyIpAddrEdit::part(int index) const
{
    switch (index) {
    case 0: return ip_part1_;
    case 1: return ip_part2_;
    case 2: return ip_part3_;
    case 3: return ip_part4_;
    default: return nullptr;
    }
}

void CMyIpAddrEdit::setText(const QString &ip)
{
    static const QRegularExpression address(QRegularExpression::anchoredPattern(
        QStringLiteral("((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)")));
    // Starts as four empty strings, so a failed match clears the parts.
    QStringList octets(kParts);
    if (address.match(ip).hasMatch())
        octets = ip.split(QLatin1Char('.'));
    for (int i = 0; i < kParts; ++i)
        part(i)->setText(octets.at(i));
}

QString CMyIpAddrEdit::text() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(ip_part1_->text(), ip_part2_->text(), ip_part3_->text(),
                                             ip_part4_->text());
}

void CMyIpAddrEdit::setEnabled(bool enabled)
{
    for (int i = 0; i < kParts; ++i)
        part(i)->setEnabled(enabled);
    for (QLabel *dot : {labeldot1_, labeldot2_, labeldot3_})
        dot->setEnabled(enabled);
}

void CMyIpAddrEdit::setStyleSheet(const QString &styleSheet)
{
    // Replaces the sheet each part got in its constructor, including the rules that hide its inner
    // borders.
    for (int i = 0; i < kParts; ++i)
        part(i)->setStyleSheet(styleSheet);
}

void CMyIpAddrEdit::onKeyPressLeftOrRight(int key, int index)
{
    CMyIpPartLineEdit *target = part(index);
    if (!target)
        return;
    target->setFocus();
    // Must follow setFocus, since gaining focus selects all the text and this drops that
    // selection. Left enters at the end of the octet, Right at its start.
    target->setCursorPosition(key == Qt::Key_Left ? target->text().size() : 0);
}

void CMyIpAddrEdit::resizeEvent(QResizeEvent *)
{
    // The dots take their own room between the parts, wide enough for
    // their text; the parts share the rest, the last one the remainder.
    const int w = width();
    const int h = height();
    QLabel *const dots[] = {labeldot1_, labeldot2_, labeldot3_};
    int dotWidth = kDotWidthPx;
    for (QLabel *dot : dots) {
        dot->ensurePolished(); // the style sheet's font decides the width
        dotWidth = qMax(dotWidth, dot->sizeHint().width());
    }
    // With w = 220 and dots 6 wide, q = (220 - 18) / 4 = 50: the parts start at 0, 56, 112 and
    // 168, and the last takes the remaining 52. The clamp keeps widths from going negative in a
    // very narrow editor.
    const int q = qMax(0, w - (kParts - 1) * dotWidth) / kParts;
    for (int i = 0; i < kParts; ++i) {
        const int x = i * (q + dotWidth);
        part(i)->setGeometry(x, 0, i == kParts - 1 ? qMax(0, w - x) : q, h);
        if (i < kParts - 1)
            dots[i]->setGeometry(x + q, 0, dotWidth, h);
    }
}

void CMyIpAddrEdit::textchangedslot(const QString &)
{
    emit textchanged(text());
}

void CMyIpAddrEdit::texteditedslot(const QString &)
{
    emit textedited(text());
}
