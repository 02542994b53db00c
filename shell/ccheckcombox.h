// A combo box whose items carry a checked state, shown as a check or uncheck
// icon in front of the text, so one box serves as a compact multiple choice.
//
// Each item's state lives in its data (user role) as "id:channel:flag", flag
// 1 checked and 0 unchecked, and in its icon; the two are kept in step.  An
// item whose id and channel are both -100 is an all-item: toggling it sets
// every other item to its new state.  A press on the icon strip (as wide as
// the icon size) toggles an item without opening or closing the list.
#pragma once

#include <QComboBox>

class CCheckCombox : public QComboBox
{
    Q_OBJECT
public:
    static constexpr int kAllItemId = -100;

    explicit CCheckCombox(QWidget *parent = nullptr);

    void appendItem(const QString &text, bool checked, int id, int channel);
    // Toggles one item; an index outside the box is ignored.
    void updateIndexStatus(int index);

    // The full path of the icon of a state below the skin folder.
    static QString stateIconPath(bool checked);
    // Whether the item is checked, read from its data.
    bool isItemChecked(int index) const;

signals:
    void checkedStateChange(int index, bool bChecked);

public slots:
    // Sets one item without any signal; an index outside the box is ignored.
    void onSetCheckedState(int index, bool bChecked);
    // Sets every item that is not an all-item; the index is not used.
    void onCheckedStateChange(int index, bool bChecked);

public:
    void hidePopup() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    struct ItemState
    {
        QString id;
        QString channel;
        bool checked = false;
        bool isAll() const;
    };
    ItemState itemState(int index) const;
    void applyState(int index, const ItemState &state, bool checked);
};
