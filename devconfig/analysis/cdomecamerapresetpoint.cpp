/*
 * Shows a mask record as movable rectangles over a captured picture and turns them back into the
 * record on OK. The owner's record is copied in first; the rectangles are placed when the picture
 * arrives or the enable switch changes. From then on each rectangle carries two pieces of state,
 * whether it is held back as unshown and where it was placed, and saving uses them to decide
 * between the value read and the pixels. The edited copy stays in the dialog for the owner to
 * fetch after the save signal.
 */
#include "cdomecamerapresetpoint.h"

#include "devconfig/system/widgets/cregionalcoveragewidget.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kPictureWidth = 500;
constexpr int kPictureHeight = 350;
constexpr int kAddedWidth = 60;
constexpr int kAddedHeight = 80;
constexpr int kOn = 1;
// Off is stored as 2, not 0; a switch value other than 1 is shown as off.
constexpr int kOff = 2;

// A normalised length of a picture extent, and back (truncating).
int toPixels(int extent, int value)
{
    // Truncation loses units on a round trip: at 500 pixels the value 100 becomes 6 pixels, and 6
    // pixels become 98. Rectangles that were not moved are therefore given back from the record
    // instead of being converted.
    return int(qint64(extent) * value / kKestrinNormalisedExtent);
}
int toNormalised(int extent, int pixels)
{
    // An extent of 0 gives 0, which avoids a division by zero.
    return extent > 0 ? int(qint64(pixels) * kKestrinNormalisedExtent / extent) : 0;
}
} // namespace

CDomeCameraPresetPoint::CDomeCameraPresetPoint(QWidget *parent)
    : CBoxDialog(parent, CBoxDialog::TitleBand | CBoxDialog::RoundedMask | CBoxDialog::SystemFrame),
      m_BallCameraTrackParam(std::make_unique<Kestrin_BALLCAMERA_COVER_S>())
{
    setObjectName(QStringLiteral("CDomeCameraPresetPoint"));
    resize(661, 457);
    setWindowTitle(tr("CDomeCameraPresetPoint"));
    m_grid = new QGridLayout(this);
    m_grid->setObjectName(QStringLiteral("gridLayout"));
    m_grid->setSpacing(10);
    m_grid->setContentsMargins(20, 45, 20, 20);
    m_labelPic = new QLabel(this);
    m_labelPic->setObjectName(QStringLiteral("labelPic"));
    m_labelPic->setFixedSize(kPictureWidth, kPictureHeight);
    m_labelPic->setFrameShape(QFrame::Box);
    m_labelPic->setFrameShadow(QFrame::Raised);
    m_grid->addWidget(m_labelPic, 0, 0);
    auto *column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(6);
    column->addItem(new QSpacerItem(20, 28, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_checkBoxEnable = new QCheckBox(tr("Enable"), this);
    m_checkBoxEnable->setObjectName(QStringLiteral("checkBoxEnable"));
    column->addWidget(m_checkBoxEnable);
    m_toolButtonAddReginMask = new QToolButton(this);
    // An action button: the style sheet gives it the common look.
    m_toolButtonAddReginMask->setObjectName(QStringLiteral("CommonToolButton"));
    m_toolButtonAddReginMask->setText(tr("AddShelterArea"));
    m_toolButtonAddReginMask->setMinimumHeight(30);
    column->addWidget(m_toolButtonAddReginMask);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_pushButtonOK = new QPushButton(tr("OK"), this);
    m_pushButtonCancel = new QPushButton(tr("Cancel"), this);
    for (QPushButton *b : {m_pushButtonOK, m_pushButtonCancel}) {
        b->setMinimumHeight(30);
        b->setObjectName(QStringLiteral("CommonToolButton"));
        column->addWidget(b);
    }
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_grid->addLayout(column, 0, 1);

    // The dialog listens to its own signal, so an owner hands in a picture by emitting or
    // connecting to updateCapturePic.
    connect(this, &CDomeCameraPresetPoint::updateCapturePic, this, &CDomeCameraPresetPoint::getCapturePictureInfo);
    connect(m_toolButtonAddReginMask, &QToolButton::clicked, this, &CDomeCameraPresetPoint::onAddReginMask);
    connect(m_checkBoxEnable, &QCheckBox::stateChanged, this, &CDomeCameraPresetPoint::onEnableCheckStatusChanged);
    connect(m_pushButtonCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(m_pushButtonOK, &QPushButton::clicked, this, &CDomeCameraPresetPoint::onSaveRegionMask);
}

CDomeCameraPresetPoint::~CDomeCameraPresetPoint() = default;

QRect CDomeCameraPresetPoint::getVideoArea()
{
    // The picture's place is the layout's: settle it even before the first show.
    m_grid->activate();
    return m_labelPic->geometry();
}

void CDomeCameraPresetPoint::updataPresetPointInfo(const Kestrin_BALLCAMERA_COVER_S *cover)
{
    // Without a record, the one handed in earlier stays in place.
    if (!cover)
        return;
    *m_BallCameraTrackParam = *cover;
    // The rectangles of an earlier opening are none of this record's: until
    // the picture shows this one's, each goes back as read.
    for (int i = 0; i < kMasks; ++i) {
        if (m_masks[size_t(i)])
            m_masks[size_t(i)]->hide();
        m_unshown[size_t(i)] = true;
        m_placed[size_t(i)].forget();
    }
    // When this changes the box, stateChanged runs onShowRegionMask at once, so the record and the
    // flags above must already be set. When the box keeps its state no signal comes, and the
    // rectangles wait for the picture.
    m_checkBoxEnable->setChecked(m_BallCameraTrackParam->MainStatus == kOn);
}

// An empty path or a file that does not load leaves the picture and rectangles as they are. After
// a good load the switch and rectangles are set again from the record, not from the present state
// of the box.
void CDomeCameraPresetPoint::getCapturePictureInfo(QString path)
{
    if (path.isEmpty())
        return;
    QPixmap picture;
    if (!picture.load(path))
        return;
    m_labelPic->setPixmap(picture.scaled(m_labelPic->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    onShowRegionMask(m_BallCameraTrackParam->MainStatus == kOn);
}

void CDomeCameraPresetPoint::onEnableCheckStatusChanged(int state)
{
    onShowRegionMask(state != 0);
}

void CDomeCameraPresetPoint::onShowRegionMask(bool on)
{
    {
        // Without the blocker, setChecked would come back here through onEnableCheckStatusChanged
        // and place the rectangles twice.
        const QSignalBlocker blocker(m_checkBoxEnable);
        m_checkBoxEnable->setChecked(on);
    }
    m_toolButtonAddReginMask->setEnabled(on);
    // Switching off only hides the rectangles. Their values stay in the record, so switching on
    // again places them from there.
    if (!on) {
        for (CRegionalCoverageWidget *m : m_masks)
            if (m)
                m->hide();
        return;
    }
    for (int i = 0; i < kMasks; ++i) {
        if (!m_masks[i])
            m_masks[i] = new CRegionalCoverageWidget(getVideoArea(), this, true);
        const QRect a = getVideoArea();
        // Until shown, a rectangle of the record goes back as read.
        m_unshown[size_t(i)] = true;
        m_placed[size_t(i)].forget();
        if (m_BallCameraTrackParam->iRectEnable[i] != kOn) {
            m_masks[i]->hide();
            continue;
        }
        // A device's rectangle is shown as far as it lies on the picture,
        // never over the dialog's buttons or outside the window.
        const Kestrin_hiIVE_RECT_S &r = m_BallCameraTrackParam->astMaskRect[i];
        // With a picture 500 wide, a left of 8000 and a width of 1000 become 488 and 61 pixels;
        // the cut at the picture's edge leaves 12 of the 61.
        const QRect shown = QRect(a.x() + toPixels(a.width(), r.u16X), a.y() + toPixels(a.height(), r.u16Y),
                                  toPixels(a.width(), r.u16Width), toPixels(a.height(), r.u16Hight))
                                .intersected(a);
        // Nothing left on the picture, also for a width or height that truncates to 0: the
        // rectangle stays hidden with its unshown flag set, so saving passes over it.
        if (shown.isEmpty()) {
            m_masks[i]->hide();
            continue;
        }
        m_unshown[size_t(i)] = false;
        m_masks[i]->setArea(shown);
        m_masks[i]->show();
        // The geometry is read back from the widget after setArea, so that saving compares like
        // with like.
        m_placed[size_t(i)].place(r, m_masks[i]->geometry());
    }
}

// Takes the first rectangle that exists and is hidden, and does nothing when none is free.
// Clearing the unshown flag and the remembered place makes saving read it from its pixels: 60 by
// 80 on a 500 by 350 picture is stored as 983 by 1872.
void CDomeCameraPresetPoint::onAddReginMask()
{
    const QRect a = getVideoArea();
    for (int i = 0; i < kMasks; ++i) {
        CRegionalCoverageWidget *m = m_masks[size_t(i)];
        if (!m || m->isVisibleTo(this))
            continue;
        m_unshown[size_t(i)] = false;
        m_placed[size_t(i)].forget();
        m->setArea(QRect(a.x(), a.y(), kAddedWidth, kAddedHeight));
        m->show();
        return;
    }
}

void CDomeCameraPresetPoint::onSaveRegionMask()
{
    const QRect a = getVideoArea();
    Kestrin_BALLCAMERA_COVER_S &cover = *m_BallCameraTrackParam;
    const bool on = m_checkBoxEnable->isChecked();
    // A switch left as shown keeps the device's value, also one that is
    // neither on nor off.
    if (on != (cover.MainStatus == kOn))
        cover.MainStatus = on ? kOn : kOff;
    // With the switch off the rectangles in the record are left untouched.
    if (on) {
        for (int i = 0; i < kMasks; ++i) {
            if (!m_masks[i])
                continue;
            Kestrin_hiIVE_RECT_S &r = cover.astMaskRect[i];
            // isVisibleTo: the dialog itself may not be on screen (tests).
            if (m_unshown[size_t(i)] && !m_masks[i]->isVisibleTo(this))
                continue;
            if (m_masks[i]->isVisibleTo(this)) {
                cover.iRectEnable[i] = kOn;
                // Where the geometry is still the one placed, the rectangle comes back as read.
                // Otherwise the function given here converts the pixels, measured from the
                // picture's top-left corner.
                r = m_placed[size_t(i)].valueAt(m_masks[i]->geometry(), [&a](const QRect &g) {
                    return Kestrin_hiIVE_RECT_S{toNormalised(a.width(), g.x() - a.x()),
                                                toNormalised(a.height(), g.y() - a.y()),
                                                toNormalised(a.width(), g.width()),
                                                toNormalised(a.height(), g.height())};
                });
            } else {
                // Hidden now but not held back as unshown: this rectangle was on the picture and
                // has been taken off, so its slot is turned off and zeroed.
                cover.iRectEnable[i] = kOff;
                r = Kestrin_hiIVE_RECT_S{};
            }
        }
    }
    // The record is complete before the signal goes out, so a slot can read coverage() directly;
    // the dialog is already hidden by then.
    accept();
    emit savePresetPointInfo();
}
