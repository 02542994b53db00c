/*
 * Shows the pane being edited and passes on the video number typed for it. setWndNum stores the
 * pane and fills the field; Return then emits updateVideoNum with the text and that stored pane.
 */
#include "calarmlinkchannelsetwidget.h"

#include "shell/strictvalidators.h"

#include <QRegularExpression>
#include <limits>

CAlarmLinkChannelSetWidget::CAlarmLinkChannelSetWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::alarmlinkchannelset>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("DeviceTreeWidget"));
    ui->VideoNumSet->setEnabled(false);
    setStyleSheet(QStringLiteral("QGroupBox{border:1px solid gray}"));
    ui->VideoNumText->setText(QStringLiteral("1"));
    // A video number is one or more decimal digits, nothing else: it is
    // stored between "-" separators.
    ui->lineEdit->setValidator(new CStrictIntValidator(0, std::numeric_limits<int>::max(), ui->lineEdit));
    m_wNum = 0;
    // With a validator set, Qt emits returnPressed only while the text is acceptable.
    connect(ui->lineEdit, &QLineEdit::returnPressed, this, &CAlarmLinkChannelSetWidget::getVideoNum);
}

CAlarmLinkChannelSetWidget::~CAlarmLinkChannelSetWidget() = default;

// num counts from 0 but is shown from 1: pane 0 reads "1".
void CAlarmLinkChannelSetWidget::setWndNum(QString vNum, int num)
{
    m_wNum = num;
    ui->VideoNumText->setText(QStringLiteral("%1").arg(num + 1));
    ui->lineEdit->setText(vNum);
}

void CAlarmLinkChannelSetWidget::getVideoNum()
{
    emit updateVideoNum(ui->lineEdit->text(), m_wNum);
}
