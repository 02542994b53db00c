// Asks for the name under which a live page saves its pane layout as a view.
// The dialog only checks the name and hands it over with viewSaved(name),
// once, exactly as typed; storing the view and telling the operator how that
// went belong to the page, which connects viewSaved before exec() and
// creates a new dialog for every use.
//
// A name is checked in bytes of its local 8-bit form: it must not be empty,
// must leave room for the terminator in the library's 64-byte name field
// (63 bytes at most) and must not hold the ASCII single quote.  A refusal is
// a notice; the dialog stays open with the text in place.
#pragma once

#include "shell/framelesswidget.h"

class QLabel;
class QLineEdit;
class QToolButton;

class CAddViewProjectDlg : public CBoxDialog
{
    Q_OBJECT

public:
    // The library's view name field, terminator included.
    static constexpr int kNameFieldBytes = 64;
    static constexpr int kWidth = 350;
    static constexpr int kHeight = 200;

    explicit CAddViewProjectDlg(QWidget *parent = nullptr);

    QLineEdit *nameEdit() const { return _lineEditName; }
    QToolButton *saveButton() const { return m_btnSave; }
    QToolButton *cancelButton() const { return m_btnCancel; }

    // The notice that refuses a name, or an empty text when it may be saved.
    static QString checkName(const QString &name);

signals:
    void viewSaved(QString name);

public slots:
    void onSave();
    void onCancel();

protected:
    // The base would place the dialog on every show; it is centred on its
    // screen the first time only.
    void showEvent(QShowEvent *event) override;

private:
    QLabel *_lableName = nullptr;
    QLineEdit *_lineEditName = nullptr;
    QToolButton *m_btnSave = nullptr;
    QToolButton *m_btnCancel = nullptr;
    bool m_bSaved = false;
    bool m_bPlaced = false;
};
