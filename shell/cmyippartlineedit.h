// One octet of the IPv4 address editor: a frameless three-digit edit that
// hands the focus to its neighbours on ".", the arrow keys at its ends,
// Backspace when empty, and by itself once no further digit could follow.
#pragma once

#include <QLineEdit>

class CMyIpPartLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    CMyIpPartLineEdit(QWidget *parent, int index);

    // Neighbours are set by the editor; null at the two ends.
    void setNeighbours(QLineEdit *prev, QLineEdit *next);
    int partIndex() const { return m_nType; }

signals:
    void keyPressLeftOrRight(int key, int part);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void text_edited(const QString &text);

private:
    QLineEdit *next_tab_ = nullptr;
    QLineEdit *prev_tab_ = nullptr;
    int m_nType = 0;
};
