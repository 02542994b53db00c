#include "fancymessagebox.h"

#include "core/ini/cmainini.h"
#include "core/platform/platformmetrics.h"
#include "core/testseam.h"
#include "shell/cstylemanager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTextLayout>
#include <QThread>
#include <QWindow>
#include <cmath>

namespace {
constexpr int kColorText = 37;
constexpr int kColorBackBegin = 38;
constexpr int kColorBackEnd = 39;
constexpr int kDesignHeightPx = 50;
constexpr int kDesignPaddingPx = 20;

bool onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Lays `text` out in lines of `width`, centred: broken between words, and
// inside a word (a long path) that is wider than a line.  Returns the height
// of the lines.
qreal layOutLines(QTextLayout &layout, QString text, const QFont &font, qreal width)
{
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(text);
    layout.setFont(font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(font).leading();
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (y > 0)
            y += leading;
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// The notice's size for `text` on a screen whose free area is `available`:
// one line, or, when that is wider than two thirds of the screen, wrapped
// lines of that width, as tall as they need (up to the screen's height).
QSize noticeSize(const QString &text, const QFont &font, const QRect &available)
{
    const float scale = CMainIni::GetGuiScale();
    const int padding = int(kDesignPaddingPx * scale);
    const int lineHeight = int(kDesignHeightPx * scale);
    const int oneLine = int(kDesignPaddingPx * scale + QFontMetrics(font).horizontalAdvance(text));
    const int widest = available.isEmpty() ? oneLine : qMax(padding + 1, available.width() * 2 / 3);
    if (oneLine <= widest)
        return QSize(oneLine, lineHeight);
    QTextLayout layout;
    const qreal lines = layOutLines(layout, text, font, widest - padding);
    const int tall = qMax(lineHeight, int(std::ceil(lines)) + padding);
    return QSize(widest, qMin(tall, qMax(lineHeight, available.height())));
}
} // namespace

std::atomic<FancyMessageBox *> FancyMessageBox::s_this{nullptr};
int FancyMessageBox::s_quiet = 0;

FancyMessageBox::Quiet::Quiet()
{
    ++s_quiet;
}

FancyMessageBox::Quiet::~Quiet()
{
    --s_quiet;
}

FancyMessageBox::FancyMessageBox(QWidget *parent) : QLabel(parent)
{
    init();
}

FancyMessageBox::FancyMessageBox(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    init();
}

FancyMessageBox::~FancyMessageBox()
{
    FancyMessageBox *self = this;
    s_this.compare_exchange_strong(self, nullptr);
}

void FancyMessageBox::init()
{
    // It never takes the keyboard from the window it stands over (Escape
    // must still reach a full-screen grid).
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(int(kDesignHeightPx * CMainIni::GetGuiScale()));

    m_effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(m_effect);

    m_anim = new QPropertyAnimation(this, "opacity", this);
    m_anim->setDuration(kFadeMs);
    m_anim->setStartValue(0.0);
    m_anim->setKeyValueAt(0.4, 1.0);
    m_anim->setKeyValueAt(0.9, 1.0);
    m_anim->setEndValue(0.0);
    connect(m_anim, &QPropertyAnimation::finished, this, &QWidget::hide);
    connect(m_anim, &QPropertyAnimation::finished, this, &FancyMessageBox::unfollow);

    connect(this, &FancyMessageBox::signal_message, this, &FancyMessageBox::slot_message);
}

FancyMessageBox *FancyMessageBox::Instance()
{
    FancyMessageBox *current = s_this.load();
    if (!current) {
        if (!onGuiThread()) {
            qWarning("FancyMessageBox::Instance: first use off the GUI thread; no notice made here");
            return nullptr;
        }
        current = new FancyMessageBox;
        s_this.store(current);
    }
    return current;
}

void FancyMessageBox::UnInstance()
{
    delete s_this.exchange(nullptr);
}

void FancyMessageBox::showMessage(const QString &text)
{
    if (!onGuiThread()) {
        showMessageQueued(text);
        return;
    }
    if (s_quiet > 0)
        return;
    if (FancyMessageBox *notice = Instance())
        notice->slot_message(text);
}

void FancyMessageBox::showMessage(const QString &text, QWidget *page)
{
    if (!onGuiThread() || !page) {
        showMessage(text);
        return;
    }
    if (s_quiet > 0)
        return;
    if (FancyMessageBox *notice = Instance())
        notice->showText(text, page);
}

void FancyMessageBox::showMessageQueued(const QString &text)
{
    if (FancyMessageBox *notice = s_this.load()) {
        notice->emit_message(text);
        return;
    }
    // Nobody made the notice yet: let the GUI thread make and show it.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [text] { showMessage(text); }, Qt::QueuedConnection);
}

void FancyMessageBox::emit_message(const QString &text)
{
    emit signal_message(text);
}

void FancyMessageBox::slot_message(QString text)
{
    showText(text, nullptr);
}

void FancyMessageBox::showText(const QString &text, QWidget *page)
{
    TestSeam::noteNotice(text);
    setText(text);
    placeOverWindow(page);
    // A page already out of sight has nothing left to stand over.
    follow(page && page->isVisible() ? page : nullptr);
    show();
}

void FancyMessageBox::dismiss()
{
    unfollow();
    m_anim->stop();
    hide();
}

void FancyMessageBox::follow(QWidget *page)
{
    unfollow();
    m_page = page;
    if (page) {
        page->installEventFilter(this);
        connect(page, &QObject::destroyed, this, &FancyMessageBox::dismiss);
    }
}

void FancyMessageBox::unfollow()
{
    if (m_page) {
        m_page->removeEventFilter(this);
        disconnect(m_page, &QObject::destroyed, this, &FancyMessageBox::dismiss);
    }
    m_page = nullptr;
}

bool FancyMessageBox::eventFilter(QObject *watched, QEvent *event)
{
    // A hidden window hides its pages too, so this covers closing it.
    if (watched == m_page && (event->type() == QEvent::Hide || event->type() == QEvent::Close))
        dismiss();
    return QLabel::eventFilter(watched, event);
}

// Also sizes the notice for its text: a text too wide for the screen is
// wrapped and the notice grows as tall as its lines; it always lies inside
// the screen.
void FancyMessageBox::placeOverWindow(QWidget *page)
{
    // Centred on the window the operator works in: the page's, the active
    // one, else the main window, else the screen.
    QWidget *anchor = page ? page->window() : QApplication::activeWindow();
    if (!anchor || anchor == this) {
        anchor = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible() && w->objectName() == QLatin1String("MainWindow")) {
                anchor = w;
                break;
            }
    }
    // Kept above the window it stands over: a window manager stacks a
    // window's transients above it, also above a window that stays on top
    // and is raised or activated after the notice shows (a full-screen one).
    QWindow *over = anchor ? anchor->windowHandle() : nullptr;
    if (over || windowHandle()) {
        winId();
        if (windowHandle()->transientParent() != over)
            windowHandle()->setTransientParent(over);
    }
    const QScreen *screen = anchor && anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    setFixedSize(noticeSize(text(), noticeFont(), available));
    const QRect area = anchor ? anchor->frameGeometry() : available;
    if (area.isEmpty())
        return;
    QPoint at = area.center() - QPoint(width() / 2, height() / 2);
    // Never partly off the screen, whatever the window it stands over does.
    if (!available.isEmpty()) {
        at.setX(qBound(available.left(), at.x(), qMax(available.left(), available.right() + 1 - width())));
        at.setY(qBound(available.top(), at.y(), qMax(available.top(), available.bottom() + 1 - height())));
    }
    move(at);
}

double FancyMessageBox::opacity() const
{
    return m_effect->opacity();
}

void FancyMessageBox::setOpacity(double opacity)
{
    m_effect->setOpacity(opacity);
}

void FancyMessageBox::show()
{
    if (m_anim->state() == QAbstractAnimation::Running)
        m_anim->stop();
    QWidget::show();
    m_effect->setOpacity(0.0);
    m_anim->start();
}

QFont FancyMessageBox::noticeFont() const
{
    int caption = PlatformMetrics::captionHeight();
    if (caption <= 0)
        caption = PlatformMetrics::kReferenceCaptionHeight;
    QFont f = font();
    f.setBold(true);
    f.setPointSize(qMax(1, CMainIni::currentGUIFontSize() * 22 / caption));
    return f;
}

void FancyMessageBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
    gradient.setColorAt(0, CStyleManager::color(kColorBackBegin));
    gradient.setColorAt(1, CStyleManager::color(kColorBackEnd));
    painter.setPen(CStyleManager::color(kColorText));
    painter.setBrush(gradient);
    painter.drawRect(frame);
    const QFont font = noticeFont();
    const int padding = int(kDesignPaddingPx * CMainIni::GetGuiScale());
    if (padding + QFontMetrics(font).horizontalAdvance(text()) <= width()) {
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignCenter, text());
        return;
    }
    QTextLayout layout;
    const qreal lines = layOutLines(layout, text(), font, qMax(1, width() - padding));
    layout.draw(&painter, QPointF(padding / 2, (height() - lines) / 2));
}

void FancyMessageBox::showEvent(QShowEvent *)
{
}
