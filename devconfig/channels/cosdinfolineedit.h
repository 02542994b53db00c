// The field of one extra text line: its text is cut to a width budget in
// units, where a Chinese character (U+4E00..U+9FA5) counts two and any
// other UTF-16 unit one, so that the line fits the device's overlay.
#pragma once

#include <QLineEdit>

class COSDInfoLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    COSDInfoLineEdit(QWidget *parent, int units);

    int budget() const { return m_uiLen; }
    // The longest prefix of `text` within `units`.
    static QString fitted(const QString &text, int units);

private slots:
    void slotFilter(const QString &text);

private:
    int m_uiLen = 0;
};
