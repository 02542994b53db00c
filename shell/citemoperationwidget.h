// A row that hosts the operation buttons put into a table cell.
#pragma once

#include <QWidget>

class QHBoxLayout;

class CItemOperationWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CItemOperationWidget(QWidget *parent = nullptr);

    // Adopts w, centred in the row, and remembers id; a null w is ignored.
    void appendSubWidget(QWidget *w, int id);
    int id() const { return _nID; }

private:
    QHBoxLayout *_layout;
    int _nID = 0;
};
