/*
 * Fills a grid of label and edit field pairs from a private copy of a names block and gives the
 * edited copy back on request. setDataInfo comes first: it takes the copy and builds the fields
 * through iniDlg. The buttons only end the dialog, so the caller fetches the result with
 * getDataInfo, which moves changed texts into the copy and then the copy to the caller. The field
 * list and the channelTitle array share one index, the channel number less one.
 */
#include "cchannelnameset.h"

#include "core/localtext.h"
#include "devconfig/system/cconfigpagebase.h"
#include "records/overlay.h"
#include "shell/fancymessagebox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <cstring>

CChannelNameSet::CChannelNameSet(QWidget *parent) : CBoxDialog(parent)
{
    setObjectName(QStringLiteral("BoxDialog_CChannelNameSet"));
    setWindowTitle(tr("ChannelName Setting"));
    setMaskRadius(kCornerRadius);
}

// Defaulted here and not in the header, because the unique_ptr needs the complete names struct to
// delete it and the header only declares that struct.
CChannelNameSet::~CChannelNameSet() = default;

int CChannelNameSet::setDataInfo(const tagKestrin_ChannelNameConfigAll *names, int all, int, int)
{
    if (!m_channelNameConfig)
        m_channelNameConfig = std::make_unique<tagKestrin_ChannelNameConfigAll>();
    // The whole struct is copied, so the pointer must name a full block. A null pointer gives a
    // zeroed block instead.
    if (names)
        std::memcpy(m_channelNameConfig.get(), names, sizeof *m_channelNameConfig);
    else
        std::memset(m_channelNameConfig.get(), 0, sizeof *m_channelNameConfig);
    m_nAllChannelNum = qBound(0, all, kKestrinOverlayChannels);
    iniDlg();
    return 1;
}

void CChannelNameSet::iniDlg()
{
    if (m_grid)
        return; // built once per dialog
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(CConfigPageBase::scaled(40), CConfigPageBase::scaled(60),
                               CConfigPageBase::scaled(40), CConfigPageBase::scaled(20));
    m_grid->setSpacing(CConfigPageBase::scaled(10));
    for (int i = 0; i < m_nAllChannelNum; ++i) {
        auto *label = new QLabel(tr("ChannelName") + QString::number(i + 1), this);
        // As wide as the skin's font needs for the number, 80 at least: the
        // dialog grows with its labels rather than cut the channel number.
        label->ensurePolished();
        label->setFixedSize(qMax(CConfigPageBase::scaled(80), label->sizeHint().width()), CConfigPageBase::scaled(25));
        auto *field = new QLineEdit(this);
        field->setFixedSize(CConfigPageBase::scaled(120), CConfigPageBase::scaled(25));
        // Filled before textChanged is connected below, so a name loaded from the block raises no
        // length message.
        field->setText(LocalText::readField(m_channelNameConfig->channelTitle[i]));
        // The baseline for getDataInfo, read back from the field so that both sides of the later
        // comparison come from the same widget.
        field->setProperty("shownName", field->text());
        m_lineEditChannelNameList.append(field);
        connect(field, &QLineEdit::textChanged, this, &CChannelNameSet::onChannelNameChanged);
        if (i % 2 == 0) {
            m_grid->addWidget(label, i / 2, 0);
            m_grid->addWidget(field, i / 2, 1);
            auto *blank = new QWidget(this);
            blank->setFixedSize(CConfigPageBase::scaled(30), CConfigPageBase::scaled(25));
            m_grid->addWidget(blank, i / 2, 2);
        } else {
            m_grid->addWidget(label, i / 2, 3);
            m_grid->addWidget(field, i / 2, 4);
        }
    }
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(CConfigPageBase::scaled(10));
    auto *left = new QWidget(this);
    left->setFixedHeight(CConfigPageBase::scaled(30));
    left->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_ok = new QToolButton(this);
    m_ok->setText(tr("OK"));
    m_cancel = new QToolButton(this);
    m_cancel->setText(tr("Cancel"));
    for (QToolButton *b : {m_ok, m_cancel}) {
        b->setObjectName(QStringLiteral("CommonToolButton"));
        b->setFixedSize(CConfigPageBase::scaled(75), CConfigPageBase::scaled(25));
    }
    auto *right = new QWidget(this);
    right->setFixedHeight(CConfigPageBase::scaled(25));
    right->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttons->addWidget(left);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(right);
    // The row after the last channel row, rounded up for an odd count: 5 channels fill rows 0 to 2
    // and the buttons take row 3. They span all five columns.
    m_grid->addLayout(buttons, (m_nAllChannelNum + 1) / 2, 0, 1, 5);
    connect(m_ok, &QToolButton::clicked, this, &CChannelNameSet::onBtnOk);
    connect(m_cancel, &QToolButton::clicked, this, &CChannelNameSet::onBtnCancel);
}

// Without an earlier setDataInfo this returns 1 and leaves the caller's block untouched.
int CChannelNameSet::getDataInfo(tagKestrin_ChannelNameConfigAll *names)
{
    if (!m_channelNameConfig)
        return 1;
    // A name left as it showed keeps the device's bytes: a name the field
    // cannot show whole (bytes of no character, no terminator) goes back as
    // it came.
    for (int i = 0; i < m_lineEditChannelNameList.size() && i < kKestrinOverlayChannels; ++i) {
        const QLineEdit *field = m_lineEditChannelNameList.at(i);
        if (field->text() != field->property("shownName").toString())
            LocalText::writeField(m_channelNameConfig->channelTitle[i], field->text());
    }
    if (names)
        std::memcpy(names, m_channelNameConfig.get(), sizeof *names);
    return 1;
}

// Only announces the length; the typed text stays in the field. The limit itself is already too
// long, since one byte of the name is needed for the terminator.
void CChannelNameSet::onChannelNameChanged(const QString &text)
{
    if (LocalText::toLocal8(text).size() >= kKestrinOverlayNameBytes)
        FancyMessageBox::showMessage(tr("The channel name is too long!"));
}

void CChannelNameSet::onBtnOk()
{
    accept();
}

void CChannelNameSet::onBtnCancel()
{
    close();
}

// Calls QWidget's handler directly and so passes over the one of the base dialog.
void CChannelNameSet::showEvent(QShowEvent *event)
{
    // Where the page sized it; no placing of its own.
    QWidget::showEvent(event);
}
