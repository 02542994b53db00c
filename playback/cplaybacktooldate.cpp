/*
 * Builds the field; the editor is a child, so Qt deletes it.
 */
#include "cplaybacktooldate.h"

#include <QDateEdit>
#include <QHBoxLayout>

CPlaybacktoolDate::CPlaybacktoolDate(QWidget *parent) : QWidget(parent), m_edit(new QDateEdit(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_edit);
}
