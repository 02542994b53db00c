/*
 * Builds a title strip and handles its clicks: one horizontal layout takes a gap, a stretch, the
 * skin button and, when version details exist, an about button. A tab bar created hidden inside
 * the strip receives the skin click. The window slots act on m_parentWidget rather than on the
 * strip, and m_bMaximum carries the size state from one click to the next. Mouse presses and moves
 * meet only in m_dragStartPosition, against which a move is measured.
 */
#include "cnewtitle.h"

#include "core/cappversioninfo.h"
#include "core/ini/cmainini.h"
#include "shell/caboutdialog.h"
#include "shell/windowplacement.h"
#include "shell/cstylemanager.h"
#include "shell/maintabbar.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QDrag>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>

namespace {
constexpr int kTopMarginPx = 5;
constexpr int kRightMarginPx = 90;
constexpr int kSpacingPx = 30;
constexpr QSize kGapFrameSize{15, 20};
constexpr QSize kSkinButtonSize{20, 20};
constexpr QSize kSkinIconSize{18, 18};
constexpr QSize kWindowButtonSize{18, 18};
} // namespace

CNewTitle::CNewTitle(QWidget *parent)
    : CTitleBar(parent)
{
    setAcceptDrops(true);
    setStyleSheet(QStringLiteral("background-color: rgb(85, 255, 0);"));

    m_hLayout = new QHBoxLayout(this);
    m_hLayout->setContentsMargins(0, kTopMarginPx, kRightMarginPx, 0);
    m_hLayout->setSpacing(kSpacingPx);

    auto *gap = new QFrame(this);
    gap->setFixedSize(kGapFrameSize);
    m_hLayout->addWidget(gap);
    // The stretch takes the spare width, so the buttons added after it sit at the right, 90 pixels
    // short of the edge because of the margin.
    m_hLayout->addStretch();

    auto *skin = new QToolButton(this);
    skin->setFixedSize(kSkinButtonSize);
    skin->setIcon(QIcon(CStyleManager::styleDir() + QLatin1String("/buttons/skin.png")));
    skin->setIconSize(kSkinIconSize);
    skin->setObjectName(QStringLiteral("BtnSkin"));
    skin->setToolTip(tr("Change skin"));
    // Hidden rather than left out, because the click connection at the end of the constructor
    // needs the object either way.
    if (!CMainIni::isShowTheme())
        skin->hide();
    m_hLayout->addWidget(skin);

    if (CAppVersionInfo::Instance()->hasVersionInfo()) {
        auto *about = new QToolButton(this);
        about->setObjectName(QStringLiteral("BtnAbout"));
        about->setText(tr("About"));
        m_hLayout->addWidget(about);
        connect(about, &QToolButton::clicked, this, &CNewTitle::onAbout);
    }

    m_move = new CMainTab(this);
    m_move->hide();
    m_bar = new CMainTabBar(this);
    m_bar->hide();
    m_bg = new QButtonGroup(this);

    m_btnSize = kWindowButtonSize;
    initUI(CStyleManager::styleDir());
    setObjectName(QStringLiteral("MainTabBar"));

    connect(skin, &QToolButton::clicked, m_bar, &CMainTabBar::onSkin);
}

void CNewTitle::onClose()
{
    // The live pages are recorded before the hook resets them one by one; the windows close last.
    MainTabBar::recordLivePages();
    if (const auto &reset = MainTabBar::pageHooks().resetFuncWidget) {
        for (QAbstractButton *button : m_bg->buttons())
            reset(m_bg->id(button));
    }
    if (m_parentWidget) {
        m_parentWidget->close();
        close();
    }
}

void CNewTitle::onMaxNormal(bool)
{
    if (!m_parentWidget)
        return;
    const QString dir = CStyleManager::styleDir();
    // The slot's argument is ignored: m_bMaximum alone decides the direction, and the icon and
    // checked mark are set to agree with it.
    if (m_bMaximum) {
        m_parentWidget->showNormal();
        m_btnMaxNormal->setIcon(QIcon(dir + QLatin1String("/buttons/sys_max.png")));
    } else {
        if (QScreen *screen = QGuiApplication::screenAt(QCursor::pos()))
            m_parentWidget->setGeometry(screen->availableGeometry());
        m_btnMaxNormal->setIcon(QIcon(dir + QLatin1String("/buttons/sys_normal.png")));
    }
    m_bMaximum = !m_bMaximum;
    m_btnMaxNormal->setChecked(m_bMaximum);
}

void CNewTitle::onMinimal()
{
    if (m_parentWidget)
        m_parentWidget->showMinimized();
}

void CNewTitle::onAbout()
{
    CAboutDialog dialog;
    BoxDialog::centreOver(&dialog, this);
    dialog.exec();
}

void CNewTitle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStartPosition = event->position().toPoint();
    // The plain widget handling: this strip does not move its window.
    QWidget::mousePressEvent(event);
}

void CNewTitle::mouseMoveEvent(QMouseEvent *event)
{
    // A move event has no single button of its own, so the held buttons are tested.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Horizontal and vertical distance are added: with a threshold of 10, a move of 6 right and 3
    // down counts 9 and is still a click.
    if ((event->position().toPoint() - m_dragStartPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    // Prepared, never run: the strip has no tab of its own to hand over.
    QDrag drag(this);
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(MainTabBar::kTabMimeType), QByteArray(MainTabBar::kTabMimeBytes));
    drag.setMimeData(mime);
}
