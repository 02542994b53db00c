// The program's short, non-blocking notice: one frameless window shared by the
// whole program that fades a line of text in and out by itself.
//
// showMessage is safe from any thread: off the GUI thread it forwards to
// showMessageQueued, which hands the text to the GUI thread through a queued
// signal, so the notice is only ever touched where it lives.
#pragma once

#include <QLabel>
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
    static void showMessageQueued(const QString &text);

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

private:
    void placeOverWindow();
    void init();
    QFont noticeFont() const;

    QGraphicsOpacityEffect *m_effect = nullptr;
    QPropertyAnimation *m_anim = nullptr;

    static std::atomic<FancyMessageBox *> s_this;
};
