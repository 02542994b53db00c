#include "cdistrictsetdisplay.h"

#include "ui_cdistrictsetdisplay.h"

#include "ccoverarea.h"
#include "parkingregion.h"

#include "devconfig/system/cconfigpagebase.h"
#include "core/localtext.h"
#include "shell/picturefit.h"
#include "records/parking.h"

#include <QImage>
#include <QPixmap>
#include <cstring>

namespace {

// Design sizes at the program's GUI scale.
const auto scaled = &CConfigPageBase::scaled;

constexpr int kShownChoices = 3;
// The picture's room in the form.
constexpr int kPictureWidth = 630;
constexpr int kPictureHeight = 360;

// The labels of the first three regions (left, middle, right), as GB18030
// bytes: 左, 中, 右.
const char *const kRegionLabels[] = {"\xD7\xF3", "\xD6\xD0", "\xD3\xD2"};

} // namespace

CDistrictSetDisplay::CDistrictSetDisplay(QWidget *parent)
    : CBoxDialog(parent, CBoxDialog::TitleBand), ui(new Ui::CDistrictSetDisplay)
{
    ui->setupUi(this);
    limitUi();
    setWindowTitle(tr("Regional Settings"));
    m_pgsDetectConfig = new tagKestrin_PgsDetectParam{};
    for (int i = 0; i < kShownChoices; ++i)
        ui->comboBox->addItem(QString::number(i + 1));
    ui->comboBox->setCurrentIndex(0);
    connect(ui->comboBox, &QComboBox::currentIndexChanged, this, &CDistrictSetDisplay::onShowNumChange);
    ui->btnOK->setObjectName(QStringLiteral("CommonToolButton"));
    ui->btnCancel->setObjectName(QStringLiteral("CommonToolButton"));
    BoxDialog::centreOnScreen(this);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnOK, &QPushButton::clicked, this, &CDistrictSetDisplay::onOK);
}

CDistrictSetDisplay::~CDistrictSetDisplay()
{
    delete m_pgsDetectConfig;
    delete ui;
}

void CDistrictSetDisplay::limitUi()
{
    setFixedSize(scaled(660), scaled(470));
    ui->gridLayout->setContentsMargins(scaled(10), scaled(40), scaled(10), scaled(10));
    ui->gridLayout->setHorizontalSpacing(scaled(10));
    ui->gridLayout->setVerticalSpacing(scaled(10));
    ui->labelPicture->setFixedSize(scaled(kPictureWidth), scaled(kPictureHeight));
    ui->comboBox->setFixedSize(scaled(80), scaled(22));
    ui->btnOK->setFixedSize(scaled(75), scaled(25));
    ui->btnCancel->setFixedSize(scaled(75), scaled(25));
}

QRect CDistrictSetDisplay::getVideoArea()
{
    // The picture's place is the layout's: settle it even before the first
    // show, and after a picture changed the label's size.
    ui->gridLayout->activate();
    const QRect label = ui->labelPicture->geometry();
    // A layout that has not run yet: where it will put the label.
    if (label.x() == 0)
        return QRect(QPoint(scaled(10), scaled(40)), ui->labelPicture->size());
    return label;
}

CCoverArea *CDistrictSetDisplay::regionAt(int i, const QString &text)
{
    CCoverArea *&area = _regionalCoverageWidget[size_t(i)];
    if (!area)
        area = new CCoverArea(getVideoArea(), this, text);
    return area;
}

void CDistrictSetDisplay::placeRegion(int i, const tagKestrin_RECT_S &value, const QRect &area)
{
    CCoverArea *region = regionAt(i);
    region->setArea(ParkingRegion::toPixels(value, area));
    m_placed[size_t(i)].place(value, region->geometry());
}

tagKestrin_RECT_S CDistrictSetDisplay::regionValue(int i, const QRect &area) const
{
    const KeptUnlessMoved<tagKestrin_RECT_S, QRect> &placed = m_placed[size_t(i)];
    return placed.valueAt(_regionalCoverageWidget[size_t(i)]->geometry(), [&](const QRect &now) {
        tagKestrin_RECT_S value = placed.value();
        ParkingRegion::fromPixels(now, area, &value);
        return value;
    });
}

int CDistrictSetDisplay::initPlateInfo(Kestrin_PgsDetectParam *config, const QString &strImage)
{
    if (config)
        std::memcpy(m_pgsDetectConfig, config, sizeof(tagKestrin_PgsDetectParam));
    const QRect area = getVideoArea();
    for (int i = 0; i < kRegions; ++i) {
        const QString text = i < int(std::size(kRegionLabels)) ? LocalText::fromLocal8(kRegionLabels[i]) : QString();
        regionAt(i, text);
        placeRegion(i, m_pgsDetectConfig->stPgsRect[i], area);
    }
    // The device's count is bounded before it is counted down (INT_MIN).
    const int index = qBound(0, m_pgsDetectConfig->iParkingLotNum, kRegions) - 1;
    {
        // The selector shows the count where it has an item for it, none
        // otherwise; the rectangles follow the count either way.
        const QSignalBlocker blocker(ui->comboBox);
        ui->comboBox->setCurrentIndex(index >= 0 && index < ui->comboBox->count() ? index : -1);
    }
    onShowNumChange(index);
    m_strFileName = strImage;
    if (!m_strFileName.isEmpty())
        onUpdateCapturePic(m_strFileName);
    return 1;
}

int CDistrictSetDisplay::getPlateInfo(Kestrin_PgsDetectParam *config)
{
    std::memcpy(config, m_pgsDetectConfig, sizeof(tagKestrin_PgsDetectParam));
    return 1;
}

void CDistrictSetDisplay::onShowNumChange(int index)
{
    for (int i = 0; i < kRegions; ++i)
        regionAt(i)->setVisible(i <= index);
}

void CDistrictSetDisplay::onUpdateCapturePic(const QString &pic)
{
    const QImage image(pic);
    // Any picture fits the room the form gives the picture, at its own
    // proportions: full width where that leaves it low enough, otherwise
    // full height; the dialog's controls stay in place.
    const QSize size = PictureFit::fitted(image.size(), QSize(scaled(kPictureWidth), scaled(kPictureHeight)));
    // A picture that cannot be read keeps the label as it is.
    if (size.isEmpty())
        return;
    const QRect before = getVideoArea();
    ui->labelPicture->setFixedSize(size);
    ui->labelPicture->setPixmap(QPixmap::fromImage(image).scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // The regions follow the picture: each stands for the same value over
    // the new area as over the old one.
    const QRect after = getVideoArea();
    if (after == before)
        return;
    for (int i = 0; i < kRegions; ++i)
        if (_regionalCoverageWidget[size_t(i)])
            placeRegion(i, regionValue(i, before), after);
}

void CDistrictSetDisplay::onOK()
{
    const QRect area = getVideoArea();
    tagKestrin_PgsDetectParam &p = *m_pgsDetectConfig;
    // Without a selector item (a count of 0 or of 4 to 7 as the device sent
    // it) the count stays as it is.
    if (ui->comboBox->currentIndex() >= 0)
        p.iParkingLotNum = ui->comboBox->currentIndex() + 1;
    const int shown = qBound(0, p.iParkingLotNum, kRegions);
    for (int i = 0; i < shown; ++i) {
        regionAt(i);
        p.stPgsRect[i] = regionValue(i, area);
    }
    accept();
}
