/*
 * Builds a page whose layout holds just its title, centred in bold at twice the label's point
 * size; the function id is merely kept for whoever asks.
 */
#include "cplaceholderpage.h"

#include <QLabel>
#include <QVBoxLayout>

CPlaceholderPage::CPlaceholderPage(int functionId, const QString &title, QWidget *parent)
    : CDropWidget(parent), m_functionId(functionId), m_title(title)
{
    setObjectName(QStringLiteral("MainWidget_Placeholder"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("PlaceholderTitle"));
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    label->setFont(f);
    layout->addWidget(label);
}
