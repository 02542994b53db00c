// A date field: one QDateEdit in a horizontal layout.
#pragma once

#include <QWidget>

class QDateEdit;

class CPlaybacktoolDate : public QWidget
{
    Q_OBJECT
public:
    explicit CPlaybacktoolDate(QWidget *parent = nullptr);

    QDateEdit *dateEdit() const { return m_edit; }

private:
    QDateEdit *m_edit;
};
