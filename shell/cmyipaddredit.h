// The program's IPv4 address field: four octet edits and three dots laid
// side by side so they read as one box.  Dialogs exchange the address as
// dotted text and listen to textchanged / textedited.
#pragma once

#include <QWidget>

class CMyIpPartLineEdit;
class QLabel;

class CMyIpAddrEdit : public QWidget
{
    Q_OBJECT
public:
    explicit CMyIpAddrEdit(QWidget *parent = nullptr);

    // Anything but a complete dotted address clears all four parts.
    void setText(const QString &ip);
    // The four parts joined by dots, unchecked: an empty editor gives "...".
    QString text() const;

    // Stand in for the QWidget methods of the same name: they reach the parts
    // (and, for setEnabled, the dots) while the editor itself keeps its state.
    void setEnabled(bool enabled);
    void setStyleSheet(const QString &styleSheet);

    CMyIpPartLineEdit *part(int index) const;

signals:
    void textchanged(QString text);
    void textedited(QString text);

public slots:
    void onKeyPressLeftOrRight(int key, int part);

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void textchangedslot(const QString &text);
    void texteditedslot(const QString &text);

private:
    CMyIpPartLineEdit *ip_part1_;
    CMyIpPartLineEdit *ip_part2_;
    CMyIpPartLineEdit *ip_part3_;
    CMyIpPartLineEdit *ip_part4_;
    QLabel *labeldot1_;
    QLabel *labeldot2_;
    QLabel *labeldot3_;
};
