/*
 * Switches a small window between two looks, driven by the count passed to
 * onUpdateUnprocessedInfoNum. The constructor measures the picture once, and both looks derive
 * their fixed size from that m_movieSize. A positive count shows the label, runs the movie and
 * widens the window; zero or less goes through showIdle, which undoes each of these. No separate
 * flag is kept: the label's hidden state tells which look is on.
 */
#include "cdesktopinfotipwidget.h"
#include "ui_cdesktopinfotipwidget.h"

#include "core/ini/cmainini.h"
#include "shell/cstylemanager.h"

#include <QMouseEvent>
#include <QMovie>

namespace {
constexpr qreal kOpacity = 0.85;
constexpr int kInnerSpacingPx = 10;
constexpr int kFramePx = 10;
constexpr int kPillRightPx = 15;
constexpr int kPillExtraPx = 25;
constexpr int kTextStepPx = 8;

// The id selector in each style sheet must match the group box's object name, so name and sheet
// are changed together, the name first.
const QString kIdleName = QStringLiteral("NoColorGroup");
const QString kIdleSheet = QStringLiteral("#NoColorGroup{background-color:rgba(0,0,0,0);border:0px;}");
const QString kAlertName = QStringLiteral("ColorGroup");

float scale()
{
    return CMainIni::GetGuiScale();
}
} // namespace

CDesktopInfoTipWidget::CDesktopInfoTipWidget(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::CDesktopInfoTipWidget>())
{
    ui->setupUi(this);
    setWindowModality(Qt::NonModal);
    setWindowOpacity(kOpacity);

    ui->groupBox->setObjectName(kIdleName);
    ui->groupBox->setStyleSheet(kIdleSheet);
    ui->horizontalLayout->setSpacing(int(float(kInnerSpacingPx) * scale()));
    ui->horizontalLayout->setContentsMargins(0, 0, 0, 0);

    m_movie = new QMovie(CStyleManager::picturePath(QStringLiteral("/image/alarmtip.gif")), QByteArray(), this);
    // The movie has no current frame until it is started. A brief start loads the first one, so
    // its size can be read and the label has a still picture to show.
    m_movie->start();
    m_movieSize = m_movie->currentPixmap().size();
    m_movie->stop();

    const int h = m_movieSize.height();
    ui->groupBox->setFixedHeight(h);
    ui->groupBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Double clicks must reach the tip itself.
    ui->groupBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(h + kFramePx, h + kFramePx);

    ui->labelMovie->setMovie(m_movie);
    ui->labelMovie->setObjectName(QStringLiteral("DesktopInfoForwordMovie"));
    ui->labelMovie->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui->labelInfo->hide();
    ui->labelInfo->setObjectName(QStringLiteral("BtnAbout"));
    setToolTip(tr("Double click to see the messages"));
}

// Defined here, where the generated Ui class is complete, because the unique_ptr needs the full
// type to delete it.
CDesktopInfoTipWidget::~CDesktopInfoTipWidget() = default;

bool CDesktopInfoTipWidget::isAlerting() const
{
    // Tests the label's own hidden flag, so the answer also holds while the tip itself is not on
    // screen.
    return !ui->labelInfo->isHidden();
}

void CDesktopInfoTipWidget::showIdle()
{
    ui->labelInfo->hide();
    m_movie->stop();
    ui->horizontalLayout->setContentsMargins(0, 0, 0, 0);
    ui->groupBox->setObjectName(kIdleName);
    ui->groupBox->setStyleSheet(kIdleSheet);
    const int h = m_movieSize.height();
    setFixedSize(h + kFramePx, h + kFramePx);
}

void CDesktopInfoTipWidget::onUpdateUnprocessedInfoNum(int, int unprocessed)
{
    if (unprocessed <= 0) {
        showIdle();
        return;
    }
    const QString count = QString::number(unprocessed);
    ui->labelInfo->setText(count);
    ui->labelInfo->show();
    m_movie->start();
    const int textWidth = ui->labelInfo->fontMetrics().horizontalAdvance(count);
    // Steps the width up to the next multiple of 8 above the text, so small differences between
    // digits do not resize the tip: 14 gives 16, and 16 gives 24.
    const int w = (textWidth / kTextStepPx) * kTextStepPx + kTextStepPx;
    const float s = scale();
    ui->horizontalLayout->setContentsMargins(0, 0, int(float(kPillRightPx) * s), 0);
    const int h = m_movieSize.height();
    ui->groupBox->setObjectName(kAlertName);
    ui->groupBox->setStyleSheet(
        QStringLiteral("#ColorGroup{background-color:rgb(150,150,150);border:0px;border-radius:%1px}").arg(h / 2));
    // At scale 1 with a picture 40 high and w = 16, this is 25 + 40 + 16 + 10 = 91 wide and 50
    // high.
    setFixedSize(int(float(kPillExtraPx) * s + float(h + w + kFramePx)), h + kFramePx);
}

void CDesktopInfoTipWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        emit showFunction(kAlarmInfoFunctionId);
}
