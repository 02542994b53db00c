// The scheme-name dialog: a boxed modal dialog that asks for a name, refuses
// an empty one and one a scheme already has (it asks the page that opened it,
// through ISchemeNameCheck), and swallows the characters a file name cannot
// hold while they are typed.
#pragma once

#include "shell/framelesswidget.h"

#include <QLineEdit>
#include <memory>

namespace Ui {
class CInputDialog;
}

class CInputDialog : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CInputDialog(QWidget *parent = nullptr);
    ~CInputDialog() override;

    // Runs the dialog modally over `parent`; `ok` tells whether it was
    // accepted.  The text is returned also when it was cancelled.
    static QString getText(QWidget *parent, const QString &title, const QString &label,
                           QLineEdit::EchoMode mode = QLineEdit::Normal, const QString &text = QString(),
                           bool *ok = nullptr);

    // Key codes of the characters typed into the name field that are dropped.
    static bool isSwallowedKey(int key);

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::CInputDialog> ui;
    QWidget *m_parent = nullptr;
};
