#include "cmessagebox.h"

#include "core/testseam.h"

#include <QMessageBox>
#include <QPushButton>

int CMessageBox::information(QWidget *parent, const QString &title, const QString &text,
                             const QString &button0, const QString &button1, const QString &button2)
{
    if (TestSeam::autoAnswerModals()) {
        TestSeam::reportModal("information", title, text);
        return 0;
    }
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::NoButton, parent);
    QList<QAbstractButton *> buttons;
    for (const QString &label : {button0, button1, button2})
        if (!label.isEmpty())
            buttons << box.addButton(label, QMessageBox::AcceptRole);
    if (buttons.isEmpty())
        buttons << box.addButton(QMessageBox::Ok);
    box.exec();
    const int index = int(buttons.indexOf(box.clickedButton()));
    return index < 0 ? 0 : index;
}
