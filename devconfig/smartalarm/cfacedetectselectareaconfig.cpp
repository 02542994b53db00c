/*
 * Converts between a record's face rectangle and the normalised area the base dialog edits.
 * Closing with either button leaves the record alone; it changes only when getFaceInfo is called.
 */
#include "cfacedetectselectareaconfig.h"

#include "ui_cfacedetectselectareaconfig.h"

#include "records/smartalarm.h"

CFaceDetectSelectAreaConfig::CFaceDetectSelectAreaConfig(QWidget *parent)
    : CRectAreaDialog(parent), ui(std::make_unique<Ui::CFaceDetectSelectAreaConfig>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("BoxDialog_CFaceDetectSelectAreaConfig"));
    ui->toolButtonOK->setObjectName(QStringLiteral("CommonToolButton"));
    ui->toolButtonCancel->setObjectName(QStringLiteral("CommonToolButton"));
    setUpArea(ui->labelArea);
    connect(ui->toolButtonOK, &QAbstractButton::clicked, this, &CFaceDetectSelectAreaConfig::onOK);
    connect(ui->toolButtonCancel, &QAbstractButton::clicked, this, &CFaceDetectSelectAreaConfig::onCancel);
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
CFaceDetectSelectAreaConfig::~CFaceDetectSelectAreaConfig() = default;

void CFaceDetectSelectAreaConfig::initFaceInfo(const tagKestrin_FaceRect *rect, const QString &picture)
{
    if (!rect) {
        loadArea(nullptr, picture);
        return;
    }
    const RectArea::Normalised area{rect->s32X, rect->s32Y, rect->u32Width, rect->u32Height};
    loadArea(&area, picture);
}

void CFaceDetectSelectAreaConfig::getFaceInfo(tagKestrin_FaceRect *rect) const
{
    if (!rect)
        return;
    // The values are matched by position, so their order must follow the members of
    // tagKestrin_FaceRect: x, y, width, height.
    const RectArea::Normalised a = area();
    *rect = tagKestrin_FaceRect{a.x, a.y, a.width, a.height};
}

void CFaceDetectSelectAreaConfig::onOK()
{
    accept();
}

void CFaceDetectSelectAreaConfig::onCancel()
{
    reject();
}
