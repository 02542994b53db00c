// A value read from a device and shown as a shape in pixels over a picture
// (a corner, a rectangle): it goes back exactly as read while the shape
// stays where it was placed, whatever the size of the picture or label it
// lies on and however often it is read; once the operator moved or resized
// the shape, its value is converted from the pixels it now covers.
#pragma once

template <typename Value, typename Pixels>
class KeptUnlessMoved
{
public:
    // The shape of `value` now stands at `at`.
    void place(const Value &value, const Pixels &at)
    {
        m_value = value;
        m_at = at;
        m_held = true;
    }
    // Nothing is held: every reading converts.
    void forget() { m_held = false; }
    bool held() const { return m_held; }
    bool movedFrom(const Pixels &now) const { return !m_held || !(now == m_at); }
    const Value &value() const { return m_value; }
    const Pixels &placedAt() const { return m_at; }

    // The value of the shape standing at `now`: as read while it has not
    // moved, else convert(now).
    template <typename Convert>
    Value valueAt(const Pixels &now, Convert convert) const
    {
        return movedFrom(now) ? Value(convert(now)) : m_value;
    }

private:
    Value m_value{};
    Pixels m_at{};
    bool m_held = false;
};
