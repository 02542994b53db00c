#include "standinpages.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kNoType = -1; // takes no answer of any type
}

CStandInPage::CStandInPage(QWidget *parent) : CConfigPageBase(parent)
{
    _type = kNoType;
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    m_cancel = new QToolButton(this);
    m_cancel->setText(tr("Cancel"));
    row->addWidget(m_cancel);
    layout->addLayout(row);
    connectButtons(nullptr, nullptr, m_cancel);
}

void CStandInPage::finish()
{
    applyStyleNames({m_cancel});
}

void CStandInPage::showEvent(QShowEvent *event)
{
    // Nothing to ask for: the loading widget's own handling only.  The
    // page is enabled from the start, so no change of state takes the
    // loading overlay away: it goes here, or it would hide Cancel.
    CLoadingWidget::showEvent(event);
    setEnabled(true);
    emit hideLoading();
}
