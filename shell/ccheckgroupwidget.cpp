/*
 * Builds one toggle button per channel and carries the choice in and out as bytes. Both init
 * methods go through rebuild, which makes missing buttons, lays them all out in a new grid and
 * sets their states; getPower later reads the buttons below m_nChannel. When the count falls,
 * surplus buttons are hidden and kept in m_checkMap for reuse. The two slots keep "All" and the
 * channels in step; they do not set each other off because setChecked does not emit clicked.
 */
#include "ccheckgroupwidget.h"

#include "core/ini/cmainini.h"

#include <QGridLayout>
#include <QToolButton>

namespace {
constexpr int kSpacerHeightPx = 20;

int scaled(int px)
{
    return int(float(px) * CMainIni::GetGuiScale());
}
} // namespace

CCheckGroupWidget::CCheckGroupWidget(QWidget *parent) : QWidget(parent)
{
    newGrid();
    _checkBoxAll = makeButton(tr("All"));
    connect(_checkBoxAll, &QToolButton::clicked, this, &CCheckGroupWidget::on_checkAll_stateChanged);
    spacer = new QWidget(this);
    spacer->setFixedHeight(scaled(kSpacerHeightPx));
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // As tall as its rows of buttons, whatever room the page has.
    setFixedHeight(scaled(kButtonPx));
}

QToolButton *CCheckGroupWidget::makeButton(const QString &text)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("CheckButton"));
    button->setFixedSize(scaled(kButtonPx), scaled(kButtonPx));
    button->setText(text);
    button->setCheckable(true);
    return button;
}

void CCheckGroupWidget::newGrid()
{
    // A widget takes only one layout, so the old one must go before the next is installed.
    // Deleting a layout leaves its widgets alive as children of this widget; they only need adding
    // again.
    delete m_mainLayout;
    m_mainLayout = new QGridLayout(this);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
}

void CCheckGroupWidget::initData(int count, const char *mask)
{
    rebuild(count, mask, Mode::Checks);
}

void CCheckGroupWidget::initDataEnabled(int count, const char *enabled)
{
    rebuild(count, enabled, Mode::Enables);
}

void CCheckGroupWidget::rebuild(int count, const char *bytes, Mode mode)
{
    if (count > kMaxChannels) {
        // The masks have room for 128 channels; more would read and write
        // past their end.
        qWarning("CCheckGroupWidget: %d channels, showing the first %d", count, kMaxChannels);
        count = kMaxChannels;
    }
    count = qMax(0, count);
    if (!bytes && count > 0) {
        qWarning("CCheckGroupWidget: no channel mask given");
        // Leaving before m_nChannel changes keeps the previous buttons and count as they were.
        return;
    }
    m_nChannel = count;
    // Keys run from 0 without gaps, so the map's size is the next free index, and a repeated count
    // adds nothing.
    while (m_checkMap.size() < count) {
        const int index = int(m_checkMap.size());
        QToolButton *button = makeButton(QStringLiteral("%1").arg(index + 1));
        connect(button, &QToolButton::clicked, this, &CCheckGroupWidget::on_check_stateChanged);
        m_checkMap.insert(index, button);
    }

    // A fresh grid drops the old cells, so "All" and the spacer can move.
    newGrid();
    bool allChecked = true;
    for (auto it = m_checkMap.cbegin(); it != m_checkMap.cend(); ++it) {
        const int i = it.key();
        QToolButton *button = it.value();
        if (mode == Mode::Checks) {
            const bool on = bytes[i] != 0;
            button->setChecked(on);
            allChecked = allChecked && on;
        } else {
            button->setEnabled(bytes[i] != 0);
            button->setChecked(false);
        }
        button->setVisible(i < count);
        m_mainLayout->addWidget(button, i / kColumns, i % kColumns);
    }

    // Up to 32 channels, "All" follows directly in row 0. With 40 channels, 41 / 32 and 41 % 32
    // put it in row 1, column 9, while channel 40 sits in column 7.
    if (count <= kColumns) {
        m_mainLayout->addWidget(_checkBoxAll, 0, count);
        m_mainLayout->addWidget(spacer, 0, count + 1);
    } else {
        // One empty cell is left between the last channel and "All".
        m_mainLayout->addWidget(_checkBoxAll, (count + 1) / kColumns, (count + 1) % kColumns);
        m_mainLayout->addWidget(spacer, 0, kColumns);
    }
    if (mode == Mode::Checks)
        _checkBoxAll->setChecked(allChecked);
    _checkBoxAll->setVisible(count > 1);
    // The grid is as tall as its rows: a page with less room does not
    // squeeze one row over the next, one with more does not spread them.
    const int rows = count <= kColumns ? 1 : (count + 1) / kColumns + 1;
    // Scaling one button first and multiplying afterwards keeps the height an exact multiple of
    // the button height.
    setFixedHeight(rows * scaled(kButtonPx));
}

bool CCheckGroupWidget::getPower(char *out) const
{
    if (!out)
        return false;
    std::fill_n(out, kMaxChannels, char(0));
    bool any = false;
    for (int i = 0; i < m_nChannel && i < kMaxChannels; ++i) {
        const QToolButton *button = m_checkMap.value(i);
        if (button && button->isChecked()) {
            out[i] = 1;
            any = true;
        }
    }
    return any;
}

void CCheckGroupWidget::on_checkAll_stateChanged(bool state)
{
    for (int i = 0; i < m_nChannel; ++i) {
        QToolButton *button = m_checkMap.value(i);
        // isHidden is true only after an explicit hide; isVisible would also be false while the
        // page itself is not shown. Disabled channels keep their state.
        if (button && !button->isHidden() && button->isEnabled())
            button->setChecked(state);
    }
}

void CCheckGroupWidget::on_check_stateChanged(bool)
{
    bool all = true;
    for (int i = 0; i < m_nChannel; ++i) {
        const QToolButton *button = m_checkMap.value(i);
        if (button && !button->isHidden() && !button->isChecked())
            all = false;
    }
    _checkBoxAll->setChecked(all);
}
