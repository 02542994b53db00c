// Controls that keep what the device sent.  A record may hold a number a
// slider or spin box cannot reach, a number a text field's check would
// refuse, or a flag byte other than 0 and 1.  Filled through these
// functions, a control remembers the value it was filled with and what it
// showed for it; read back, it gives the value as the device sent it for as
// long as it still shows that, and the operator's value once they changed
// it.  So saving an untouched form writes every such field as it was read,
// and a check of the operator's input can ask whether a field was edited at
// all (a value the operator never touched is never refused).
#pragma once

#include "core/recordflag.h"

#include <QAbstractButton>
#include <QString>
#include <QtGlobal>
#include <type_traits>
#include <utility>

class QAbstractSlider;
class QComboBox;
class QLineEdit;
class QObject;
class QSpinBox;

namespace KeptValue {

// Whether the control shows something other than what it was filled with
// (false for a control never filled through these functions).
bool edited(const QObject *control);
// Whether the control was filled through these functions.
bool filled(const QObject *control);
// Forgets the filling: the control is read as it shows.
void forget(QObject *control);

// Fillers of their own that give a text field's value back as read while
// it shows the text it was filled with keep that text in one of these
// properties, so that settle moves it on with the rest.
inline constexpr const char *kShownTextProperty = "zorvikShownText";
inline constexpr const char *kShownNumberProperty = "zorvikShownNumber";

// After a save the device took: each control under `root` (and `root`
// itself) that was filled as above takes what it gave to the save as its
// value as read and what it shows now as shown.  A later edit back to what
// it showed at the read is then an edit, and goes out as typed.
void settle(QObject *root);

// Shows a state the page worked out from the record (an inverted flag,
// say), remembered as filled: edited() then tells whether the operator
// changed it.
void setChecked(QAbstractButton *box, bool checked);

// Sliders and spin boxes show the value within their range (the nearest
// end for one outside it) and give back the read value until moved.
void setSlider(QAbstractSlider *slider, int value);
int slider(const QAbstractSlider *slider);
void setSpin(QSpinBox *spin, int value);
int spin(const QSpinBox *spin);

// A text field showing a number: the number as text, given back as read
// while the text is the one shown; else the text's value (`ok` false when
// the text is no number).
void setNumber(QLineEdit *edit, qint64 value);
void setText(QLineEdit *edit, const QString &text, qint64 value);
qint64 number(const QLineEdit *edit, bool *ok = nullptr);
// The same into a record field: as read while untouched; typed, the text's
// value when the field holds it, else 0 (a number past the field is no
// number for it, as a text that is none), never cut to the field's bytes.
template <typename F>
void storeNumber(const QLineEdit *edit, F &field)
{
    static_assert(std::is_integral_v<F>);
    if (!edit)
        return;
    bool ok = false;
    const qint64 value = number(edit, &ok);
    field = ok && std::in_range<F>(value) ? F(value) : F(0);
}

// A flag byte on a check box, or on a list whose items 0 and 1 are "off"
// and "on": shown set for any byte but 0, written back byte for byte until
// the operator changes it, then 0 or 1.
void setFlag(QAbstractButton *box, const bool &field);
void storeFlag(const QAbstractButton *box, bool &field);
void setFlag(QComboBox *box, const bool &field);
void storeFlag(const QComboBox *box, bool &field);

// A number on a list whose item `i` stands for the value `i`: a value
// without its item shows no item; read back as read until an item is
// chosen.
void setIndex(QComboBox *box, int value);
int index(const QComboBox *box);
// The same for a list whose items carry their values as user-role data.
void setData(QComboBox *box, int value);
int data(const QComboBox *box);

// A switch field against a check box filled with "any value but 0 is on":
// written, as 0 or 1, only when the box now shows the other state; a box
// left as it showed keeps the device's value, whatever it holds.
template <typename F>
void storeSwitch(const QAbstractButton *box, F &field)
{
    if (!box)
        return;
    const bool on = box->isChecked();
    if constexpr (std::is_same_v<F, bool>) {
        if (recordFlag(field) != on)
            field = on;
    } else {
        static_assert(std::is_integral_v<F>);
        if ((field != 0) != on)
            field = on ? 1 : 0;
    }
}

} // namespace KeptValue
