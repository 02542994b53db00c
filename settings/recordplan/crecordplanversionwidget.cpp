/*
 * Builds a two-column grid of captions and values, reading the version record and the channel
 * limit once in the constructor.
 */
#include "crecordplanversionwidget.h"

#include "core/cappversioninfo.h"
#include "recordplan.h"

#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

CRecordPlanVersionWidget::CRecordPlanVersionWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CRecordPlanVersionWidget"));
    resize(603, 472);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(20);
    grid->setContentsMargins(40, 40, 20, 20);

    // Creates a label owned by this page under the given object name. It serves captions and
    // values alike, so value names end in 2 to stay distinct.
    const auto caption = [this](const char *name, const QString &text) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QLatin1String(name));
        return label;
    };
    grid->addWidget(caption("labelName", tr("Name")), 0, 0);
    grid->addWidget(caption("labelMaxSupportChannels", tr("Max Support Channels")), 1, 0);
    grid->addWidget(caption("labelVersion", tr("Version")), 2, 0);

    const VersionInfo &info = CAppVersionInfo::Instance()->recordPlanVersionInfo();
    m_labelName = caption("labelName2", info.strAppName);
    m_labelMaxSupportChannels = caption("labelMaxSupportChannels2", QString::number(RecordPlan::kMaxChannels));
    m_labelVersion = caption("labelVersion2", info.version);
    grid->addWidget(m_labelName, 0, 1);
    grid->addWidget(m_labelMaxSupportChannels, 1, 1);
    grid->addWidget(m_labelVersion, 2, 1);
    // The two spacers take up the spare room: this one to the right of the values, the next one
    // below them, which keeps the text in the top left corner.
    grid->addItem(new QSpacerItem(320, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 2);
    grid->addItem(new QSpacerItem(20, 302, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1);
}

// Nothing to delete by hand: the labels and the grid are children of the page and go with it.
CRecordPlanVersionWidget::~CRecordPlanVersionWidget() = default;
