#include "cpeainhumanped.h"

#include "devconfig/system/cconfigpagebase.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <cstring>

namespace {

constexpr int kPictureWidth = 704;
constexpr int kPictureHeight = 576;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kMargin = 20;

} // namespace

CPeaInHumanPed::CPeaInHumanPed(QWidget *parent)
    : CBoxDialog(parent, CBoxDialog::TitleBand | CBoxDialog::CaptionDrag | CBoxDialog::RoundedMask)
{
    setObjectName(QStringLiteral("BoxDialog_PeaInHumanPed"));
    setWindowTitle(tr("Rule"));
    setModal(true);
    auto *grid = new QGridLayout(this);
    const int margin = CConfigPageBase::scaled(kMargin);
    grid->setContentsMargins(margin, margin + CConfigPageBase::scaled(35), margin, margin);
    grid->setSpacing(CConfigPageBase::scaled(10));
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("labelPicture"));
    m_picture->setFixedSize(CConfigPageBase::scaled(kPictureWidth), CConfigPageBase::scaled(kPictureHeight));
    m_picture->setScaledContents(true);
    grid->addWidget(m_picture, 0, 0, 1, 3);
    const QSize button(CConfigPageBase::scaled(kButtonWidth), CConfigPageBase::scaled(kButtonHeight));
    m_ok = new QToolButton(this);
    m_ok->setText(tr("OK"));
    m_cancel = new QToolButton(this);
    m_cancel->setText(tr("Cancel"));
    for (QToolButton *b : {m_ok, m_cancel}) {
        b->setObjectName(QStringLiteral("CommonToolButton"));
        b->setFixedSize(button);
    }
    grid->setColumnStretch(0, 1);
    grid->addWidget(m_ok, 1, 1);
    grid->addWidget(m_cancel, 1, 2);
    connect(m_ok, &QToolButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QToolButton::clicked, this, &QDialog::reject);
}

void CPeaInHumanPed::setGainDataValue(const tagKestrin_HumanDectionCfg *config,
                                      const tagKestrin_HumanDectionAbility *ability)
{
    if (!config)
        return;
    std::memcpy(&m_stRegulationPea, config, sizeof m_stRegulationPea);
    if (ability)
        std::memcpy(&m_stAbility, ability, sizeof m_stAbility);
    else
        m_stAbility = tagKestrin_HumanDectionAbility{};
}

void CPeaInHumanPed::onUpdateCapturePic(QString path)
{
    m_strFile = path;
    m_picture->setPixmap(QPixmap(path));
}
