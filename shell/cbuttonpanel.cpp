/*
 * Builds a group box holding a flowing row of buttons above a tip line. appendButton() creates a
 * button, registers it in the button group under its id and puts it before a stretching spacer;
 * setButtonHiden() later finds it by that id. Clicks leave through btnClicked, and an event filter
 * on the buttons feeds the tip line.
 */
#include "cbuttonpanel.h"

#include "core/ini/cmainini.h"
#include "shell/cfuntoolbutton.h"
#include "shell/cstylemanager.h"
#include "shell/flowlayout.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
int scaled(int px)
{
    return int(float(px) * CMainIni::GetGuiScale());
}
constexpr int kCaptionWrapAbove = 12;
constexpr int kCaptionFirstBreak = 5;
constexpr int kButtonSpacingPx = 20;
constexpr int kRowTopPx = 20;
// Between the lines of a row that goes on below.
constexpr int kLineSpacingPx = 10;
} // namespace

// Shared by the panels of the process, so automatic ids go on counting from one panel to the next;
// an id passed in by the caller does not advance it.
int CButtonPanel::_index = 1;

CButtonPanel::CButtonPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ButtonPannel"));
    setAcceptDrops(false);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addSpacing(scaled(10));
    _groupBox = new QGroupBox(this);
    _groupBox->setObjectName(QStringLiteral("ButtonPanelGroup"));
    outer->addWidget(_groupBox);

    auto *inner = new QVBoxLayout(_groupBox);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    _hBtnLayout = new FlowLayout(0, scaled(kButtonSpacingPx), scaled(kLineSpacingPx));
    inner->addLayout(_hBtnLayout);
    auto *tipRow = new QHBoxLayout;
    tipRow->setContentsMargins(scaled(30), 0, 0, 0);
    _labelTip = new QLabel(_groupBox);
    _labelTip->setObjectName(QStringLiteral("ButtonPannelTip"));
    _labelTip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _labelTip->setFixedHeight(scaled(20));
    tipRow->addWidget(_labelTip);
    inner->addLayout(tipRow);

    _spacer = new QFrame(_groupBox);
    _spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    _buttons = new QButtonGroup(this);
    connect(_buttons, &QButtonGroup::idClicked, this, &CButtonPanel::btnClicked);
}

// The break goes in before the space, which stays. "Remote configuration" has 20 characters and
// its first space from position 5 on is at 6, so the second line starts with that space. A long
// text without such a space comes back unchanged.
QString CButtonPanel::wrapCaption(const QString &text)
{
    if (text.size() <= kCaptionWrapAbove)
        return text;
    for (int i = kCaptionFirstBreak; i < text.size(); ++i)
        if (text.at(i).isSpace()) {
            QString wrapped = text;
            wrapped.insert(i, QLatin1Char('\n'));
            return wrapped;
        }
    return text;
}

int CButtonPanel::appendButton(const QString &text, const QString &whatsThis, QIcon, int id, QSize size,
                               QString name)
{
    auto *button = new CFunToolButton(_groupBox, size);
    const QString caption = wrapCaption(text);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const QString base = CStyleManager::styleDir + QLatin1String("/buttons/") + name;
    if (name.isEmpty())
        button->setConfigName(base + QLatin1String(".png"), base + QLatin1String(".png"), base + QLatin1String(".png"),
                              base + QLatin1String(".png"), 0);
    else
        button->setConfigName(base + QLatin1String("_normal.png"), base + QLatin1String("_press.png"),
                              base + QLatin1String("_press.png"), base + QLatin1String("_dis.png"), 1);
    button->setIconSize(size);
    button->setFixedSize(size);
    button->installEventFilter(this);
    button->setWhatsThis(whatsThis);
    button->setContentsMargins(0, 0, 0, 0);

    _hBtnLayout->setContentsMargins(0, scaled(kRowTopPx), 0, 0);
    // The spacer is taken out and added again so that it stays last, behind the new button. On the
    // first call it is not in the layout yet.
    _hBtnLayout->removeWidget(_spacer);
    _hBtnLayout->addWidget(button);
    _hBtnLayout->addWidget(_spacer);

    // -1 asks for an automatic id. It is settled before addButton(), because QButtonGroup would
    // otherwise pick a negative id of its own for -1.
    const int buttonId = id == -1 ? _index++ : id;
    button->setIndex(buttonId, caption);
    _buttons->addButton(button, buttonId);
    connect(button, &CFunToolButton::btnClicked, this, &CButtonPanel::btnClicked);
    return buttonId;
}

// An unknown id is ignored. The panel's own visibility is not touched until checkButton() runs.
void CButtonPanel::setButtonHiden(int id, bool hidden)
{
    if (QAbstractButton *b = _buttons->button(id))
        b->setHidden(hidden);
}

void CButtonPanel::setTitle(const QString &title)
{
    _groupBox->setTitle(title);
}

void CButtonPanel::checkButton()
{
    const QList<QAbstractButton *> all = _buttons->buttons();
    // A panel without buttons keeps the visibility it has.
    if (all.isEmpty())
        return;
    bool anyShown = false;
    // isHidden() asks for the button's own flag; isVisible() would be false for the buttons of a
    // hidden panel, and the panel could never show again.
    for (QAbstractButton *b : all)
        anyShown = anyShown || !b->isHidden();
    setVisible(anyShown);
}

bool CButtonPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *button = qobject_cast<QAbstractButton *>(watched)) {
        if (event->type() == QEvent::Enter)
            _labelTip->setText(button->whatsThis());
        else if (event->type() == QEvent::Leave)
            _labelTip->clear();
    }
    // Passed on, not consumed, so the button still gets its enter and leave events.
    return QWidget::eventFilter(watched, event);
}
