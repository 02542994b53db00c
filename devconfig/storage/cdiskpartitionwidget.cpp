/*
 * Splits one disk's capacity between a record and a picture part, where typing in one field sets
 * the other to the remainder. A show loads the sizes from the public members; an edit then runs
 * from textChanged through follow, which updates m_nRecord and m_nSnap, to writeFields, which
 * rewrites the fields. The two m_bChanged flags keep those writes from coming back as edits. OK
 * checks the members, not the texts.
 */
#include "cdiskpartitionwidget.h"

#include "devconfig/system/cconfigpagebase.h"
#include "shell/fancymessagebox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSpacerItem>
#include <QToolButton>

namespace {

// Both parts are held to this, so a total below 2048 can never be accepted.
constexpr int kMinPartMB = 1024;

} // namespace

CDiskPartitionWidget::CDiskPartitionWidget(QWidget *parent) : CBoxDialog(parent)
{
    setObjectName(QStringLiteral("BoxDialog_CDiskPartitionWidget"));
    auto *outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_3"));
    outer->setSpacing(10);
    auto *fields = new QGridLayout;
    fields->setObjectName(QStringLiteral("gridLayout"));
    fields->setContentsMargins(10, 10, 10, 10);
    labelRecordPartition = new QLabel(tr("Record Partition"), this);
    labelRecordPartition->setObjectName(QStringLiteral("labelRecordPartition"));
    lineEditRecordPartition = new QLineEdit(this);
    lineEditRecordPartition->setObjectName(QStringLiteral("lineEditRecordPartition"));
    auto *recordUnit = new QLabel(tr("M"), this);
    recordUnit->setObjectName(QStringLiteral("label_3"));
    labelPicturePartition = new QLabel(tr("Picture Partition"), this);
    labelPicturePartition->setObjectName(QStringLiteral("labelPicturePartition"));
    lineEditPicturePartition = new QLineEdit(this);
    lineEditPicturePartition->setObjectName(QStringLiteral("lineEditPicturePartition"));
    auto *pictureUnit = new QLabel(tr("M"), this);
    pictureUnit->setObjectName(QStringLiteral("label_4"));
    fields->addWidget(labelRecordPartition, 0, 0);
    fields->addWidget(lineEditRecordPartition, 0, 1);
    fields->addWidget(recordUnit, 0, 2);
    fields->addWidget(labelPicturePartition, 1, 0);
    fields->addWidget(lineEditPicturePartition, 1, 1);
    fields->addWidget(pictureUnit, 1, 2);
    outer->addLayout(fields, 0, 0);

    auto *buttons = new QGridLayout;
    buttons->setObjectName(QStringLiteral("gridLayout_2"));
    buttons->setSpacing(6);
    toolButtonOK = new QToolButton(this);
    toolButtonOK->setText(tr("OK"));
    toolButtonCancel = new QToolButton(this);
    toolButtonCancel->setText(tr("Cancel"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    buttons->addWidget(toolButtonOK, 0, 1);
    buttons->addWidget(toolButtonCancel, 0, 2);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    outer->addLayout(buttons, 1, 0);

    limitUi();
    setWindowTitle(tr("Partiton"));
    connect(lineEditPicturePartition, &QLineEdit::textChanged, this, &CDiskPartitionWidget::onPicPartitionChanged);
    connect(lineEditRecordPartition, &QLineEdit::textChanged, this, &CDiskPartitionWidget::onRecPartitionChanged);
    connect(toolButtonOK, &QToolButton::clicked, this, &CDiskPartitionWidget::onBtnOK);
    connect(toolButtonCancel, &QToolButton::clicked, this, &CDiskPartitionWidget::onBtnCancel);
    toolButtonOK->setObjectName(QStringLiteral("CommonToolButton"));
    toolButtonCancel->setObjectName(QStringLiteral("CommonToolButton"));
}

// The casts rely on what the constructor built: the dialog's layout is a grid with the fields'
// grid in cell 0,0. Changing that arrangement means changing this too.
void CDiskPartitionWidget::limitUi()
{
    setFixedSize(CConfigPageBase::scaled(380), CConfigPageBase::scaled(200));
    auto *outer = static_cast<QGridLayout *>(layout());
    const int margin = CConfigPageBase::scaled(40);
    outer->setContentsMargins(margin, margin, margin, margin);
    auto *fields = static_cast<QGridLayout *>(outer->itemAtPosition(0, 0)->layout());
    fields->setHorizontalSpacing(CConfigPageBase::scaled(15));
    fields->setVerticalSpacing(CConfigPageBase::scaled(15));
    const QSize field(CConfigPageBase::scaled(140), CConfigPageBase::scaled(22));
    labelRecordPartition->setFixedSize(field);
    lineEditRecordPartition->setFixedSize(field);
    lineEditPicturePartition->setFixedSize(field);
    const QSize button(CConfigPageBase::scaled(75), CConfigPageBase::scaled(25));
    toolButtonOK->setFixedSize(button);
    toolButtonCancel->setFixedSize(button);
}

// A spontaneous show comes from the window system, for instance after being minimized, and must
// not overwrite what the user has typed.
void CDiskPartitionWidget::showEvent(QShowEvent *event)
{
    CBoxDialog::showEvent(event);
    if (!event->spontaneous())
        iniDlg();
}

// Both flags are on, so the first setText counts as an edit when it changes the field: with
// 800000, 100000 and a total of 900000, follow sets m_nSnap to 900000 - 800000 and fills the
// picture field. The second setText then finds the same text and emits nothing.
void CDiskPartitionWidget::iniDlg()
{
    m_bChangedRecord = true;
    m_bChangedSnap = true;
    lineEditRecordPartition->setText(QString::number(m_nRecord));
    lineEditPicturePartition->setText(QString::number(m_nSnap));
}

// setText emits textChanged at once, so the flags must be off before it and back only after it.
// Their earlier values are put back instead of a fixed true.
void CDiskPartitionWidget::writeFields(bool record, bool picture)
{
    const bool followRecord = m_bChangedRecord;
    const bool followSnap = m_bChangedSnap;
    m_bChangedRecord = m_bChangedSnap = false;
    if (record)
        lineEditRecordPartition->setText(QString::number(m_nRecord));
    if (picture)
        lineEditPicturePartition->setText(QString::number(m_nSnap));
    m_bChangedRecord = followRecord;
    m_bChangedSnap = followSnap;
}

// With a total of 10000, -5 gives 0 and 10000, 12000 gives 10000 and 0, and 4000 gives 4000 and
// 6000. The members are set before writeFields because it takes its numbers from them.
void CDiskPartitionWidget::follow(int value, int *edited, int *other, bool editedIsRecord)
{
    if (value < 0) {
        *edited = 0;
        *other = m_nTotal;
        writeFields(true, true);
    } else if (value > m_nTotal) {
        *edited = m_nTotal;
        *other = 0;
        writeFields(true, true);
    } else {
        // The edited field keeps what the user typed.
        *edited = value;
        *other = m_nTotal - value;
        writeFields(!editedIsRecord, editedIsRecord);
    }
}

void CDiskPartitionWidget::onPicPartitionChanged(const QString &text)
{
    if (!m_bChangedSnap)
        return;
    // toInt gives 0 for empty text or text that is no number, so clearing the field hands the
    // whole total to the record part.
    follow(text.toInt(), &m_nSnap, &m_nRecord, false);
}

void CDiskPartitionWidget::onRecPartitionChanged(const QString &text)
{
    if (!m_bChangedRecord)
        return;
    follow(text.toInt(), &m_nRecord, &m_nSnap, true);
}

// 1024 passes and 1023 does not. A refusal leaves the dialog open for another try, while accept
// ends the caller's exec.
void CDiskPartitionWidget::onBtnOK()
{
    if (m_nRecord < kMinPartMB) {
        FancyMessageBox::showMessage(tr("Record partition size can not be less than 1G"));
        return;
    }
    if (m_nSnap < kMinPartMB) {
        FancyMessageBox::showMessage(tr("Snap partition size can not be less than 1G"));
        return;
    }
    accept();
}

void CDiskPartitionWidget::onBtnCancel()
{
    reject();
}
