/*
 * Lets a user narrow a record's time span before a download, and afterwards tells which of three
 * follow-up actions was clicked. The range dialog takes its start values and outer limits from the
 * record; its two time getters give the answer once it has been accepted. The finished dialog
 * notes the click type and then closes, so the type is read after it has gone from the screen.
 * Both dialogs build their controls with the same helpers for scaled sizes and buttons.
 */
#include "cdownloadbytimedialog.h"

#include "core/ini/cmainini.h"
#include "shell/fancymessagebox.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The product is cut to a whole pixel, not rounded: 25 at a scale of 1.5 gives 37.
int scaled(int design)
{
    return int(design * CMainIni::GetGuiScale());
}

QToolButton *commonButton(const QString &text, int w, int h, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(QStringLiteral("CommonToolButton"));
    b->setFixedSize(scaled(w), scaled(h));
    return b;
}

// Takes seconds since the epoch and shows them as local time, to the second.
QDateTimeEdit *timeEdit(qint64 seconds, QWidget *parent)
{
    auto *e = new QDateTimeEdit(parent);
    e->setFixedHeight(scaled(25));
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    e->setDateTime(QDateTime::fromSecsSinceEpoch(seconds));
    return e;
}
} // namespace

CDownloadByTimeDialog::CDownloadByTimeDialog(tagKestrin_RecordInfo *record, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint), m_pRecord(record)
{
    setObjectName(QStringLiteral("CDownloadByTimeDialog"));
    // Without a record both times fall back to 0, so the edits start at the epoch.
    const qint64 begin = record ? record->stBeginTime : 0;
    const qint64 end = record ? record->stEndTime : 0;
    m_pEditBeginTime = timeEdit(begin, this);
    m_pEditEndTime = timeEdit(end, this);
    // Just the outer sides are limited: the begin cannot go before the record's start, nor the end
    // past its end. The two edits may still cross, which onOK checks.
    m_pEditBeginTime->setMinimumDateTime(QDateTime::fromSecsSinceEpoch(begin));
    m_pEditEndTime->setMaximumDateTime(QDateTime::fromSecsSinceEpoch(end));

    auto *grid = new QGridLayout(this);
    grid->setSpacing(scaled(4));
    grid->setContentsMargins(scaled(10), scaled(25), scaled(10), scaled(10));
    grid->addWidget(new QLabel(tr("begin time:"), this), 0, 0);
    grid->addWidget(m_pEditBeginTime, 0, 1);
    grid->addWidget(new QLabel(tr("end time:"), this), 1, 0);
    grid->addWidget(m_pEditEndTime, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(scaled(4));
    m_btnDownload = commonButton(tr("Download"), 85, 25, this);
    m_btnCancel = commonButton(tr("Cancel"), 85, 25, this);
    buttons->addWidget(m_btnDownload);
    buttons->addWidget(m_btnCancel);
    grid->addLayout(buttons, 2, 1);
    connect(m_btnDownload, &QToolButton::clicked, this, &CDownloadByTimeDialog::onOK);
    connect(m_btnCancel, &QToolButton::clicked, this, &CDownloadByTimeDialog::onCancel);
}

QDateTime CDownloadByTimeDialog::GetBeginTime() const { return m_pEditBeginTime->dateTime(); }
QDateTime CDownloadByTimeDialog::GetEndTime() const { return m_pEditEndTime->dateTime(); }

void CDownloadByTimeDialog::onOK()
{
    // Moving the focus makes an edit take over a value still being typed.
    if (m_pEditBeginTime->hasFocus())
        m_pEditEndTime->setFocus();
    else
        m_pEditBeginTime->setFocus();
    // Equal times are refused too, as the range would be empty. The dialog then stays open with
    // the values as entered.
    if (GetBeginTime() >= GetEndTime()) {
        FancyMessageBox::showMessage(tr("Begin time must be earlier end time."));
        return;
    }
    accept();
}

void CDownloadByTimeDialog::onCancel() { reject(); }

CDownloadByTimeFinishedDialog::CDownloadByTimeFinishedDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(scaled(5));
    layout->setContentsMargins(scaled(15), scaled(15), scaled(15), scaled(15));
    m_buttons[0] = commonButton(tr("Open file path"), 155, 30, this);
    m_buttons[1] = commonButton(tr("Continue download"), 155, 30, this);
    m_buttons[2] = commonButton(tr("Cancel"), 155, 30, this);
    for (QToolButton *b : m_buttons)
        layout->addWidget(b);
    setFixedSize(scaled(170), scaled(120));
    connect(m_buttons[0], &QToolButton::clicked, this, &CDownloadByTimeFinishedDialog::onOpenFileBtnClick);
    connect(m_buttons[1], &QToolButton::clicked, this, &CDownloadByTimeFinishedDialog::onContinueDownloadBtnClick);
    connect(m_buttons[2], &QToolButton::clicked, this, &CDownloadByTimeFinishedDialog::onCancel);
}

QToolButton *CDownloadByTimeFinishedDialog::button(int clickType) const
{
    // Click types 1 to 3 map to array places 0 to 2; 0 (Unknown) or any other number gives null.
    return clickType >= 1 && clickType <= 3 ? m_buttons[clickType - 1] : nullptr;
}

void CDownloadByTimeFinishedDialog::choose(int type)
{
    // The type is set before closing. close() ends a QDialog as rejected whichever button was
    // clicked, so the result code cannot tell the choices apart and GetClickType must be asked.
    // Closing by the window frame leaves the type as it was, Unknown at first.
    m_nType = type;
    close();
}

void CDownloadByTimeFinishedDialog::onOpenFileBtnClick() { choose(DownloadByTime_Finished_Dlg_Click_Type_Open_File); }
void CDownloadByTimeFinishedDialog::onContinueDownloadBtnClick()
{
    choose(DownloadByTime_Finished_Dlg_Click_Type_Continue_Download);
}
void CDownloadByTimeFinishedDialog::onCancel() { choose(DownloadByTime_Finished_Dlg_Click_Type_Cancel); }
