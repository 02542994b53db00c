/*
 * Builds one text field for each line of a channel and afterwards copies the edited ones back into
 * the record. The owner calls initData, runs the dialog and calls getOsdInfo once it was accepted;
 * the buttons themselves write nothing. Each field remembers the text it first showed in a
 * property, which is how getOsdInfo tells an edited line from an untouched one.
 */
#include "cosdinfodlg.h"

#include "cosdinfolineedit.h"
#include "ui_cosdinfodlg.h"

#include "core/localtext.h"
#include "devconfig/system/cconfigpagebase.h"
#include "records/overlay.h"

namespace {

constexpr int kFieldWidth = 100;
constexpr int kFieldHeight = 22;

} // namespace

COsdInfoDlg::COsdInfoDlg(QWidget *parent) : CBoxDialog(parent), ui(new Ui::COsdInfoDlg)
{
    // Connects the two button slots by object name, so the buttons may be renamed only after it.
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setObjectName(QStringLiteral("BoxDialog_COsdInfoDlg"));
    for (QToolButton *button : {ui->btnOK, ui->btnCancel})
        button->setObjectName(QStringLiteral("CommonToolButton"));
    limitUi();
}

COsdInfoDlg::~COsdInfoDlg()
{
    delete ui;
}

void COsdInfoDlg::limitUi()
{
    ui->verticalLayout->setContentsMargins(CConfigPageBase::scaled(10), CConfigPageBase::scaled(40),
                                           CConfigPageBase::scaled(10), CConfigPageBase::scaled(10));
    ui->verticalLayout->setSpacing(CConfigPageBase::scaled(10));
    ui->gridLayout->setHorizontalSpacing(CConfigPageBase::scaled(10));
    ui->gridLayout->setVerticalSpacing(CConfigPageBase::scaled(10));
    ui->btnOK->setFixedSize(CConfigPageBase::scaled(75), CConfigPageBase::scaled(25));
    ui->btnCancel->setFixedSize(CConfigPageBase::scaled(75), CConfigPageBase::scaled(25));
    adjustSize();
}

// Without a record, or with a channel outside its slots, the fields are still made but stay empty.
void COsdInfoDlg::initData(int lines, int channel, const tagKestrin_OSDInfoConfigAll *info)
{
    m_nOsdNum = qBound(0, lines, kKestrinOsdLines);
    m_nChannel = channel;
    const bool inRecord = info && channel >= 0 && channel < kKestrinOverlayChannels;
    for (int p = 0; p < m_nOsdNum; ++p) {
        // The dialog owns the field as its parent. A device line of 40 Latin letters shows in
        // full, and the first edit then cuts it to 32 units.
        auto *field = new COSDInfoLineEdit(this, kLineUnits);
        field->setFixedSize(CConfigPageBase::scaled(kFieldWidth), CConfigPageBase::scaled(kFieldHeight));
        field->setObjectName(QStringLiteral("lineEditOsd%1").arg(p));
        if (inRecord) {
            // The device's line is shown whole: the width budget cuts what
            // is typed, not what the device holds.
            const QSignalBlocker unfiltered(field);
            field->setText(LocalText::readField(info->vOSDInfoAll[channel].ppInfo[p]));
        }
        // Read back from the field, so that getOsdInfo compares two texts that went through the
        // same widget.
        field->setProperty("shownLine", field->text());
        ui->gridLayout->addWidget(field, p / 2, p % 2);
        m_osdLineMap.insert(p, field);
    }
    adjustSize();
}

void COsdInfoDlg::getOsdInfo(tagKestrin_OSDInfoConfigAll *info) const
{
    if (!info || m_nChannel < 0 || m_nChannel >= kKestrinOverlayChannels)
        return;
    // A line left as it showed keeps the device's bytes: one the field
    // cannot show whole (no terminator, bytes after a zero, bytes of no
    // character) goes back as it came.
    for (int p = 0; p < m_nOsdNum; ++p)
        if (const COSDInfoLineEdit *field = m_osdLineMap.value(p);
            field && field->text() != field->property("shownLine").toString())
            LocalText::writeField(info->vOSDInfoAll[m_nChannel].ppInfo[p], field->text());
}

void COsdInfoDlg::on_btnOK_clicked()
{
    accept();
}

void COsdInfoDlg::on_btnCancel_clicked()
{
    reject();
}
