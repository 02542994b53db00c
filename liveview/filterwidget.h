// The search line above the device tree: a line edit with a clear button that
// fades in while there is text.  Edits by the user, the clear button and every
// show announce the text through filterChanged; setText does not.
#pragma once

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

class HintLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit HintLineEdit(QWidget *parent = nullptr);

    bool refuseFocus() const { return m_refuseFocus; }
    void setRefuseFocus(bool refuse);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    const Qt::FocusPolicy m_defaultFocusPolicy;
    bool m_refuseFocus = false;
};

// Paints only its icon, at the opacity "fader"; no frame.
class IconButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(float fader READ fader WRITE setFader)
public:
    static constexpr int kFadeMs = 160;
    static constexpr int kIconPx = 16;

    explicit IconButton(QWidget *parent = nullptr);

    float fader() const { return m_fader; }
    void setFader(float value);
    void animateShow(bool visible);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float m_fader = 0.0f;
};

class FilterWidget : public QWidget
{
    Q_OBJECT
public:
    enum LayoutMode { LayoutAlignRight = 0, LayoutAlignNone = 1 };

    explicit FilterWidget(QWidget *parent = nullptr, LayoutMode lm = LayoutAlignRight);

    QString text() const;
    void setText(const QString &text);
    bool refuseFocus() const;
    void setRefuseFocus(bool refuse);
    void setFixedHeight(int h);

    HintLineEdit *editor() const { return m_editor; }
    IconButton *clearButton() const { return m_button; }

signals:
    void filterChanged(QString text);

public slots:
    void reset();

private slots:
    void checkButton(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    HintLineEdit *m_editor = nullptr;
    IconButton *m_button = nullptr;
    QString m_oldText;
};
