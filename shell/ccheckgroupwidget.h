// A grid of small checkable buttons, one per channel numbered from 1, in rows
// of 32, with an "All" button.  Pages hand in a 128-byte channel mask (one
// byte per channel, non-zero = selected) and read it back with getPower when
// they save; the widget emits nothing itself.
#pragma once

#include <QMap>
#include <QWidget>

class QGridLayout;
class QToolButton;

class CCheckGroupWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxChannels = 128;  // size of every channel mask
    static constexpr int kColumns = 32;
    static constexpr int kButtonPx = 20;       // design pixels

    explicit CCheckGroupWidget(QWidget *parent = nullptr);

    // Shows count buttons checked from mask, which must hold kMaxChannels
    // bytes: entries of buttons made by an earlier, larger count are read
    // too.  Counts above kMaxChannels are cut to it, below 0 taken as 0.
    void initData(int count, const char *mask);
    // Shows count buttons, all unchecked, each enabled where enabled[i] is
    // non-zero (the channels that may be chosen).
    void initDataEnabled(int count, const char *enabled);
    // Clears out[0..127], sets out[i] = 1 for every checked channel below the
    // count; true when at least one is set.
    bool getPower(char *out) const;

    int channelCount() const { return m_nChannel; }
    QToolButton *channelButton(int index) const { return m_checkMap.value(index); }
    QToolButton *allButton() const { return _checkBoxAll; }
    QGridLayout *gridLayout() const { return m_mainLayout; }

private slots:
    void on_checkAll_stateChanged(bool state);
    void on_check_stateChanged(bool state);

private:
    enum class Mode { Checks, Enables };
    void rebuild(int count, const char *bytes, Mode mode);
    QToolButton *makeButton(const QString &text);
    void newGrid();

    QMap<int, QToolButton *> m_checkMap;
    int m_nChannel = 0;
    QGridLayout *m_mainLayout = nullptr;
    QWidget *spacer = nullptr;
    QToolButton *_checkBoxAll = nullptr;
};
