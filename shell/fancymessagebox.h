// The program's short, non-blocking notice: one frameless window shared by the
// whole program that fades a line of text in and out by itself.
//
// showMessage is safe from any thread: off the GUI thread it forwards to
// showMessageQueued, which hands the text to the GUI thread through a queued
// signal, so the notice is only ever touched where it lives.
//
// A notice about a page (the caller names it) belongs to that page: it goes
// at once when the page is hidden (the operator moved to another page or
// closed its window) or destroyed, rather than fading out over whatever came
// next.  Other notices run their fade as before.
#pragma once

#include <QLabel>
#include <QPointer>
#include <atomic>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

class FancyMessageBox : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)

public:
    static constexpr int kFadeMs = 3000;

    explicit FancyMessageBox(QWidget *parent = nullptr);
    FancyMessageBox(const QString &text, QWidget *parent = nullptr);
    ~FancyMessageBox() override;

    // Creates the notice on first use.  Call it on the GUI thread (start-up
    // does) before any library thread may raise a notice.
    static FancyMessageBox *Instance();
    static void UnInstance();

    static void showMessage(const QString &text);
    // The same for a notice about `page` (a configuration page's save result,
    // say), on the GUI thread; elsewhere it is a plain showMessage.
    static void showMessage(const QString &text, QWidget *page);
    static void showMessageQueued(const QString &text);

    // Takes the notice away at once (no fade).
    void dismiss();

    // While one lives, notices raised on the GUI thread are dropped: a page
    // works out what its untouched form would write without telling the
    // operator of input they have not given yet.
    class Quiet
    {
    public:
        Quiet();
        ~Quiet();
        Quiet(const Quiet &) = delete;
        Quiet &operator=(const Quiet &) = delete;
    };

    double opacity() const;
    void setOpacity(double opacity);

    // Restarts the whole fade from transparent; hides QWidget::show.
    void show();

    void emit_message(const QString &text);

signals:
    void signal_message(QString text);

public slots:
    void slot_message(QString text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showText(const QString &text, QWidget *page);
    void placeOverWindow(QWidget *page);
    void follow(QWidget *page);
    void unfollow();
    void init();
    QFont noticeFont() const;

    QGraphicsOpacityEffect *m_effect = nullptr;
    QPropertyAnimation *m_anim = nullptr;
    QPointer<QWidget> m_page; // the page the notice reports on, when named

    static std::atomic<FancyMessageBox *> s_this;
    static int s_quiet; // GUI thread only
};
