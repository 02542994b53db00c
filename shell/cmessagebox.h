// The program's modal message box: a question, warning or information with
// up to three buttons, drawn in the skin's colours.  It is two windows: a
// half-transparent modal layer that shades the parent, and on top of it the
// box proper (icon, text, buttons), centred on the screen.
//
// question/warning/information return the number of the button pressed (0 to
// 2).  Closing the box any other way (Escape, the window's close) returns the
// escape button's number when it names a button, else -1; a box that got no
// answer at all (its loop ended from outside, as a shutdown signal ends every
// loop, or it could not run one) returns -1 whatever the escape button.
// Callers go on only on 0, so such a box never confirms anything.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QDialogButtonBox>
#include <QList>

class QAbstractButton;
class QFrame;
class QLabel;
class QPushButton;
class QWindow;

class CMessageBox : public QDialog
{
    Q_OBJECT
public:
    enum Icon { NoIcon = 0, Information = 1, Warning = 2, Critical = 3, Question = 4 };

    enum ButtonRole {
        InvalidRole = -1,
        AcceptRole = 0,
        RejectRole = 1,
        DestructiveRole = 2,
        ActionRole = 3,
        HelpRole = 4,
        YesRole = 5,
        NoRole = 6,
        ResetRole = 7,
        ApplyRole = 8,
        NRoles = 9,
    };

    enum StandardButton {
        NoButton = QDialogButtonBox::NoButton,
        Ok = QDialogButtonBox::Ok,
        Save = QDialogButtonBox::Save,
        SaveAll = QDialogButtonBox::SaveAll,
        Open = QDialogButtonBox::Open,
        Yes = QDialogButtonBox::Yes,
        YesToAll = QDialogButtonBox::YesToAll,
        No = QDialogButtonBox::No,
        NoToAll = QDialogButtonBox::NoToAll,
        Abort = QDialogButtonBox::Abort,
        Retry = QDialogButtonBox::Retry,
        Ignore = QDialogButtonBox::Ignore,
        Close = QDialogButtonBox::Close,
        Cancel = QDialogButtonBox::Cancel,
        Discard = QDialogButtonBox::Discard,
        Help = QDialogButtonBox::Help,
        Apply = QDialogButtonBox::Apply,
        Reset = QDialogButtonBox::Reset,
        RestoreDefaults = QDialogButtonBox::RestoreDefaults,
    };
    Q_DECLARE_FLAGS(StandardButtons, StandardButton)

    // The number a box returns when it is closed without a button and no
    // escape button was named, or when it got no answer at all.
    static constexpr int kDismissed = -1;

    CMessageBox(Icon icon, const QString &title, const QString &text, StandardButtons buttons,
                QWidget *parent = nullptr, bool center = false);
    // Takes the parent's geometry; the parent must not be null.
    explicit CMessageBox(QWidget *parent);

    static int question(QWidget *parent, const QString &title, const QString &text,
                        const QString &button0Text = QString(), const QString &button1Text = QString(),
                        const QString &button2Text = QString(), int defaultButtonNumber = 0,
                        int escapeButtonNumber = kDismissed, bool center = false);
    static int warning(QWidget *parent, const QString &title, const QString &text,
                       const QString &button0Text = QString(), const QString &button1Text = QString(),
                       const QString &button2Text = QString(), int defaultButtonNumber = 0,
                       int escapeButtonNumber = kDismissed, bool center = false);
    static int information(QWidget *parent, const QString &title, const QString &text,
                           const QString &button0Text = QString(), const QString &button1Text = QString(),
                           const QString &button2Text = QString(), int defaultButtonNumber = 0,
                           int escapeButtonNumber = kDismissed, bool center = false);
    static int showOldMessageBox(QWidget *parent, Icon icon, const QString &title, const QString &text,
                                 const QString &button0Text, const QString &button1Text,
                                 const QString &button2Text, int defaultButtonNumber, int escapeButtonNumber,
                                 bool center);

    void setText(const QString &text);
    QString text() const;
    void setIcon(Icon icon);
    Icon iconType() const { return icon; }
    void setIconPixmap(const QPixmap &pixmap);

    QPushButton *addButton(const QString &text, ButtonRole role);
    void addButton(QAbstractButton *button, ButtonRole role);
    void removeButton(QAbstractButton *button);
    QList<QAbstractButton *> buttons() const { return customButtonList; }
    QAbstractButton *clickedButton() const { return m_clickedButton; }
    int execReturnCode(QAbstractButton *button) const;

    // What a close without a button returns; kDismissed unless set.
    void setEscapeButtonNumber(int number);

    // The box proper (object name "CMessageBox"), a window of its own.
    QFrame *box() const { return m_box; }

    // Sizes the box proper for its text, icon and buttons and, when it
    // shows, centres it again; setting the text, the picture or a button
    // calls it.
    void updateSize();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

protected slots:
    void _q_buttonClicked(QAbstractButton *button);

private:
    void init(const QString &title, const QString &text);
    void placeLayer(QWidget *parent, bool center);
    void centreBoxOnScreen();
    // The label's text and wrapping for the box's widest, and the box's size.
    void fitText();
    void fitBox();
    // The free area of the screen the box shows on.
    QRect screenArea() const;
    // Shows the box proper above the layer, or raises it when it shows.
    void showBox();

    QFrame *m_box = nullptr;
    // The layer's window, watched for being mapped and uncovered.
    QPointer<QWindow> m_watchedLayer;
    // What the parent showed when the layer covered it: the layer draws it
    // dimmed, so the window stays painted where nothing blends windows.
    QPixmap m_backdrop;
    // The text as given (the label may show it with soft breaks in long words).
    QString m_text;
    QLabel *label = nullptr;
    QLabel *iconLabel = nullptr;
    Icon icon = NoIcon;
    QDialogButtonBox *buttonBox = nullptr;
    QList<QAbstractButton *> customButtonList;
    QAbstractButton *m_clickedButton = nullptr;
    int m_escapeNumber = kDismissed;
    // A button or the operator's dismissal ended the box; anything else that
    // ends its loop is no answer.
    bool m_answered = false;
    // Kind of box as a test that waits for it names it; set by the static calls.
    const char *m_kindName = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CMessageBox::StandardButtons)
