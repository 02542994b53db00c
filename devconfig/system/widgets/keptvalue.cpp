/*
 * Keeps a device's value intact when the control that shows it cannot represent it: a number
 * outside a slider's range, an index not in a list, a flag byte other than 0 and 1. A setter fills
 * the control, then stores two dynamic properties on it, the value read and what the control
 * showed. The matching getter returns the read value as long as the control still shows the same,
 * else it goes by the control. settle makes the edited state the new starting point, and forget
 * drops what was stored.
 */
#include "keptvalue.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVariant>
#include <cstring>

namespace {

// The value the device sent, and what the control showed for it.
constexpr const char *kRead = "keptValueRead";
constexpr const char *kShown = "keptValueShown";
// How a list gives its value back (a list's read value alone does not say).
constexpr const char *kListKind = "keptValueListKind";
enum class ListKind { Flag, Index, Data };

QVariant shownNow(const QObject *control)
{
    if (const auto *s = qobject_cast<const QAbstractSlider *>(control))
        return s->value();
    if (const auto *s = qobject_cast<const QSpinBox *>(control))
        return s->value();
    if (const auto *e = qobject_cast<const QLineEdit *>(control))
        return e->text();
    if (const auto *b = qobject_cast<const QAbstractButton *>(control))
        return b->isChecked();
    if (const auto *c = qobject_cast<const QComboBox *>(control))
        return c->currentIndex();
    return {};
}

void remember(QObject *control, const QVariant &read)
{
    control->setProperty(kRead, read);
    // Read back from the control, which may have clamped the value; so the control must be filled
    // before this call.
    control->setProperty(kShown, shownNow(control));
}

void remember(QComboBox *box, const QVariant &read, ListKind kind)
{
    box->setProperty(kListKind, int(kind));
    remember(box, read);
}

// What an edited control gives now, in the terms of its read value: the
// value the page wrote with it.  Invalid for a control whose page reads it
// otherwise.
QVariant givenNow(const QObject *control, const QVariant &read)
{
    if (const auto *s = qobject_cast<const QAbstractSlider *>(control))
        return s->value();
    if (const auto *s = qobject_cast<const QSpinBox *>(control))
        return s->value();
    if (const auto *e = qobject_cast<const QLineEdit *>(control))
        return e->text().trimmed().toLongLong();
    // setChecked stores a bool and setFlag an int, and the new value keeps that type.
    if (const auto *b = qobject_cast<const QAbstractButton *>(control))
        return read.typeId() == QMetaType::Bool ? QVariant(b->isChecked()) : QVariant(int(b->isChecked()));
    if (const auto *c = qobject_cast<const QComboBox *>(control)) {
        if (c->currentIndex() < 0)
            return read; // nothing chosen: written as read
        switch (ListKind(c->property(kListKind).toInt())) {
        case ListKind::Flag:
            return int(c->currentIndex() != 0);
        case ListKind::Index:
            return c->currentIndex();
        case ListKind::Data:
            return c->currentData(Qt::UserRole).toInt();
        }
    }
    return {};
}

// The read value while the control shows what it was filled with.
bool keptRead(const QObject *control, QVariant *read)
{
    if (!control || KeptValue::edited(control))
        return false;
    const QVariant value = control->property(kRead);
    if (!value.isValid())
        return false;
    *read = value;
    return true;
}

// Copies the raw byte, because reading a bool that holds neither 0 nor 1 is undefined and could
// lose a value such as 2.
unsigned char byteOf(const bool &field)
{
    unsigned char byte = 0;
    std::memcpy(&byte, &field, 1);
    return byte;
}

void writeByte(bool &field, unsigned char byte)
{
    std::memcpy(&field, &byte, 1);
}

// A slider or spin box: the value within its range shown, the read one
// kept.
template <typename Control>
void setRanged(Control *control, int value)
{
    if (!control)
        return;
    // With a range of 0 to 100 and a read value of 150, the control shows 100 and ranged still
    // returns 150 until it is moved.
    control->setValue(value);
    remember(control, value);
}

template <typename Control>
int ranged(const Control *control)
{
    if (!control)
        return 0;
    QVariant read;
    return keptRead(control, &read) ? read.toInt() : control->value();
}

} // namespace

namespace KeptValue {

// Compares states rather than counting changes: a control moved away and back to what it showed
// counts as unedited, and its read value is returned again.
bool edited(const QObject *control)
{
    if (!control)
        return false;
    const QVariant shown = control->property(kShown);
    return shown.isValid() && shown != shownNow(control);
}

bool filled(const QObject *control)
{
    return control && control->property(kShown).isValid();
}

void forget(QObject *control)
{
    if (!control)
        return;
    control->setProperty(kRead, QVariant());
    control->setProperty(kShown, QVariant());
}

void settle(QObject *root)
{
    if (!root)
        return;
    // findChildren leaves out root itself, which may be a control too.
    QList<QObject *> controls = root->findChildren<QObject *>();
    controls.prepend(root);
    for (QObject *control : std::as_const(controls)) {
        if (filled(control) && edited(control)) {
            // Both properties have to move together: with only the shown state renewed, the
            // getters would return the old read value as unedited.
            const QVariant given = givenNow(control, control->property(kRead));
            if (given.isValid())
                control->setProperty(kRead, given);
            control->setProperty(kShown, shownNow(control));
        }
        // Line edits can carry two more remembered texts; those already set are brought up to the
        // current text.
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            for (const char *property : {kShownTextProperty, kShownNumberProperty})
                if (edit->property(property).isValid())
                    edit->setProperty(property, edit->text());
    }
}

void setChecked(QAbstractButton *box, bool checked)
{
    if (!box)
        return;
    box->setChecked(checked);
    remember(box, checked);
}

void setSlider(QAbstractSlider *slider, int value)
{
    setRanged(slider, value);
}

int slider(const QAbstractSlider *slider)
{
    return ranged(slider);
}

void setSpin(QSpinBox *spin, int value)
{
    setRanged(spin, value);
}

int spin(const QSpinBox *spin)
{
    return ranged(spin);
}

void setNumber(QLineEdit *edit, qint64 value)
{
    setText(edit, QString::number(value), value);
}

// The text may take any form, since an unedited field answers with `value` and is not parsed.
void setText(QLineEdit *edit, const QString &text, qint64 value)
{
    if (!edit)
        return;
    edit->setText(text);
    remember(edit, value);
}

// A kept value reports ok without parsing. Typed text that is no number gives 0 with ok false, and
// so does a null edit.
qint64 number(const QLineEdit *edit, bool *ok)
{
    if (ok)
        *ok = edit != nullptr;
    if (!edit)
        return 0;
    QVariant read;
    if (keptRead(edit, &read))
        return read.toLongLong();
    return edit->text().trimmed().toLongLong(ok);
}

void setFlag(QAbstractButton *box, const bool &field)
{
    if (!box)
        return;
    box->setChecked(byteOf(field) != 0);
    remember(box, int(byteOf(field)));
}

void storeFlag(const QAbstractButton *box, bool &field)
{
    if (!box)
        return;
    QVariant read;
    if (keptRead(box, &read))
        writeByte(field, static_cast<unsigned char>(read.toInt()));
    else
        writeByte(field, box->isChecked() ? 1 : 0);
}

void setFlag(QComboBox *box, const bool &field)
{
    if (!box)
        return;
    box->setCurrentIndex(byteOf(field) != 0 ? 1 : 0);
    remember(box, int(byteOf(field)), ListKind::Flag);
}

// A list left with nothing chosen after an edit leaves the field as the caller had it.
void storeFlag(const QComboBox *box, bool &field)
{
    if (!box)
        return;
    QVariant read;
    if (keptRead(box, &read))
        writeByte(field, static_cast<unsigned char>(read.toInt()));
    else if (box->currentIndex() >= 0)
        writeByte(field, box->currentIndex() != 0 ? 1 : 0);
}

void setIndex(QComboBox *box, int value)
{
    if (!box)
        return;
    // In a list of three, 7 selects nothing, yet index returns 7 until an entry is chosen.
    box->setCurrentIndex(value >= 0 && value < box->count() ? value : -1);
    remember(box, value, ListKind::Index);
}

int index(const QComboBox *box)
{
    if (!box)
        return 0;
    QVariant read;
    if (keptRead(box, &read))
        return read.toInt();
    // If the choice was cleared after filling, the last read value is used; 0 when there is none.
    return box->currentIndex() >= 0 ? box->currentIndex() : box->property(kRead).toInt();
}

void setData(QComboBox *box, int value)
{
    if (!box)
        return;
    // findData gives -1 for a value without an entry, which clears the selection while data still
    // returns the value.
    box->setCurrentIndex(box->findData(value, Qt::UserRole));
    remember(box, value, ListKind::Data);
}

int data(const QComboBox *box)
{
    if (!box)
        return 0;
    QVariant read;
    if (keptRead(box, &read))
        return read.toInt();
    return box->currentIndex() >= 0 ? box->currentData(Qt::UserRole).toInt() : box->property(kRead).toInt();
}

} // namespace KeptValue
