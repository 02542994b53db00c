// Tool buttons that show their action's icon with a drop shadow and fade a
// highlight in under the pointer, and the horizontal bar that holds them.
#pragma once

#include <QToolButton>

class QAction;
class QHBoxLayout;

class FancyToolButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(float fader READ fader WRITE setFader)

public:
    static constexpr int kFadeMs = 125;

    explicit FancyToolButton(QWidget *parent = nullptr);

    float fader() const { return m_fader; }
    void setFader(float value)
    {
        m_fader = value;
        update();
    }
    // From now on the action's visibility no longer drives the button.
    void forceVisible(bool visible);

    bool event(QEvent *e) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

public slots:
    // Follows the default action's visibility unless forced.
    void actionChanged();

private:
    float m_fader = 0;
    bool m_hasForceVisible = false;
};

class FancyActionBar : public QWidget
{
    Q_OBJECT
public:
    explicit FancyActionBar(QWidget *parent = nullptr);

    void addProjectSelector(QAction *action);
    void insertAction(int index, QAction *action);
    QLayout *actionsLayout() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FancyToolButton *makeButton(QAction *action);

    QHBoxLayout *m_actionsLayout;
};
