/*
 * Stores the view's first window number for derived views to use.
 */
#include "cplaybackrecordbase.h"

CPlaybackRecordBase::CPlaybackRecordBase(int nWndBaseIndex, QWidget *parent)
    : QWidget(parent), m_nWndBaseIndex(nWndBaseIndex)
{
}
