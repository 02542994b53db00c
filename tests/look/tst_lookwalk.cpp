// A walk through the program as an operator sees it: the real main window,
// logged in as admin with a device of every kind of the demo set in the list,
// opens every home tile in each shipped theme, clicks every button of those
// pages that may open a window, and opens every function the configuration
// window offers for each device and for its first channel (each tab of each
// page, and the windows their buttons open; a page met again on another
// device is judged again only for the tabs it shows there first).  Every
// page and window is judged on its pixels under the real window system.
// Every text shown reads against its background (contrast at least 3:1),
// check and radio indicators stand out, every child lies inside its parent,
// no text is cut and no page is blank.  The screenshots go to the build
// folder ("look-walk/<theme>/<page>.png") for a person to look at; the
// windows reached, and the configuration pages per device kind, are printed.
#include "hometiles.h"
#include "queuedspy.h"
#include "sanitized.h"
#include "pixelmeasure.h"
#include "shippedskin.h"
#include "simworld.h"
#include "shownwindows.h"
#include "xtest.h"

#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/startup.h"
#include "alarms/calarminfowidget.h"
#include "decoder/cdeccofingpanel.h"
#include "decoder/cdecoderdisplaybox.h"
#include "devconfig/alarm/cvdmotiondetect.h"
#include "devconfig/alarm/cvideodetectconfig.h"
#include "devconfig/system/cconfigpagebase.h"
#include "devconfig/system/cdeviceconfigpanel.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "devices/cdevicetree.h"
#include "devices/cdevicetreeview.h"
#include "devices/cdevicetreewidget.h"
#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"
#include "devices/manager/cdevicemanagerwidget.h"
#include "liveview/cmyfiltertreeview.h"
#include "shell/cbuttonpanel.h"
#include "shell/cdrawerbox.h"
#include "shell/ccheckgroupwidget.h"
#include "shell/cmessagebox.h"
#include "shell/fancymessagebox.h"
#include "shell/cloadingwidget.h"
#include "shell/maintabbar.h"
#include "shell/startupnotices.h"
#include "kestrinsim.h"
#include "liveview/cdisplaywidget.h"
#include "liveview/crealplaywidget.h"
#include "liveview/cvtoolbtnpanel.h"
#include "liveview/videownd/ccolorcontrolwidget.h"
#include "liveview/videownd/cmonitorwidget.h"
#include "liveview/videownd/cptzctrlpanel.h"
#include "liveview/videownd/cvideoframe.h"
#include "liveview/videownd/cvideownd.h"
#include "liveview/videownd/cvideowidget.h"
#include "liveview/videownd/qsubwidget.h"
#include "playback/cplaybacksearchdevice.h"
#include "playback/cplaybacktoolbtnpanel.h"
#include "playback/cplaybackwidget.h"
#include "shell/chomewidget.h"
#include "tests/playback/recordlistfixture.h"
#include "tests/shell/xstacking.h"
#include "shell/czorvikmainwidget.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QMap>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QPointer>
#include <QProcess>
#include <QRegion>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QToolTip>
#include <QStackedLayout>
#include <QStandardItem>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <memory>

namespace tst_lookwalk_cpp {

using namespace PixelMeasure;

namespace {

// Whether the walk judges the column titles of the tables it meets.
bool s_judgeColumnTitles = false;
// The full-screen window of a pane grid while the walk is at full screen:
// every window opened meanwhile must stand over it and have the keyboard.
QPointer<QWidget> s_fullScreen;

// The grid is at full screen still (a snapshot button leaves it first).
bool fullScreenShown()
{
    return s_fullScreen && s_fullScreen->isVisible();
}

// A limit for waits on the program's answers, generous for a sanitizer
// build on a busy machine: only a fault uses it up.
constexpr int kWaitMs = 60000;
constexpr double kMinContrast = 3.0;
// The working set the live view's memory guard reads in the walk: a plain
// build's (a sanitizer's own memory would stop the play it guards).
constexpr int kWorkingSetMB = 200;

// The part of w that its ancestors up to top leave visible, in top's coordinates.
QRect visibleRect(QWidget *w, QWidget *top)
{
    if (w == top)
        return top->rect();
    QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
    for (QWidget *p = w->parentWidget(); p && p != top && !p->isWindow(); p = p->parentWidget())
        r &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
    return r & top->rect();
}

bool shownIn(QWidget *w, QWidget *top)
{
    return w->isVisibleTo(top) && w->isVisible() && !visibleRect(w, top).isEmpty();
}

// What the operator works with: buttons, fields, boxes, sliders and labels
// with a text (scroll bars belong to their views).
bool isControl(QWidget *w)
{
    if (qobject_cast<QScrollBar *>(w))
        return false;
    if (auto *label = qobject_cast<QLabel *>(w))
        return !label->text().trimmed().isEmpty();
    return qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
           || qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSlider *>(w);
}

// The area a widget covers in its parent: its mask there when it has one.
QRegion ownArea(QWidget *w)
{
    const QRegion mask = w->mask();
    return mask.isEmpty() ? QRegion(w->geometry()) : mask.translated(w->pos()) & w->geometry();
}

QString describe(QWidget *w)
{
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        name += QLatin1Char('#') + w->objectName();
    return name;
}

// The text a control shows, and a way to take it away for a moment.
struct Caption
{
    QString text;
    std::function<void(const QString &)> set;
};

Caption captionOf(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
            return {};
        return {label->text(), [label](const QString &t) { label->setText(t); }};
    }
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        // A tool button without a picture shows its text, whatever its style.
        if (auto *tool = qobject_cast<QToolButton *>(w);
            tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return {};
        return {button->text(), [button](const QString &t) { button->setText(t); }};
    }
    if (auto *group = qobject_cast<QGroupBox *>(w))
        return {group->title(), [group](const QString &t) { group->setTitle(t); }};
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && !combo->isEditable() && combo->currentIndex() >= 0) {
        const int index = combo->currentIndex();
        return {combo->currentText(), [combo, index](const QString &t) { combo->setItemText(index, t); }};
    }
    return {};
}

struct Faults
{
    QStringList list;
    void add(const QString &page, QWidget *w, const QString &what)
    {
        QString name = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty())
            name += QLatin1Char('#') + w->objectName();
        // Where it lies in its window, and in what.
        const QPoint at = w->isWindow() ? QPoint() : w->mapTo(w->window(), QPoint(0, 0));
        name += QStringLiteral(" [%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(w->width()).arg(w->height());
        if (QWidget *parent = w->parentWidget(); parent && !w->isWindow())
            name += QStringLiteral(" in ") + QString::fromLatin1(parent->metaObject()->className())
                    + (parent->objectName().isEmpty() ? QString() : QLatin1Char('#') + parent->objectName());
        name += QLatin1Char(']');
        list << QStringLiteral("%1: %2: %3").arg(page, name, what);
    }
};

// A device of the walk: its kind as the operator knows it, and its id.
struct DeviceKind
{
    QString kind;
    long id = 0;
};

} // namespace

class tst_LookWalk : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;
    long m_recorder = 0; // logged in by the first walk
    // The skin the device models took their state colours in.
    QString m_modelsTheme;
    // The devices whose configuration pages the walk opens, one of each kind
    // of the demo set and a camera with the smart alarms; added by the first
    // walk.
    QList<DeviceKind> m_kinds;

    static QString shotFolder(const QString &theme)
    {
        // Beside the build's program folder (the test runs from it).
        const QString dir =
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../look-walk/") + theme);
        QDir().mkpath(dir);
        return dir;
    }

    // What the screen shows of widget w.
    static QImage screenOf(QWidget *w)
    {
        const QPoint origin = w->mapToGlobal(QPoint(0, 0));
        return w->screen()->grabWindow(0, origin.x(), origin.y(), w->width(), w->height()).toImage().convertToFormat(
            QImage::Format_RGB32);
    }

    // What the screen may show of window, in its coordinates: its part on
    // the screen, less the windows of the program that lie over it
    // (notices, tips, tool windows, its own dialogs).
    static QRegion screenRegion(QWidget *window)
    {
        const QPoint origin = window->mapToGlobal(QPoint(0, 0));
        const QRect screen = window->screen()->geometry();
        QRegion out = QRegion(QRect(screen.topLeft() - origin, screen.size()) & window->rect());
        for (QWidget *top : QApplication::topLevelWidgets()) {
            // A window opened while a grid is at full screen must stand over
            // the full-screen window, which stays on top of all else.
            if (top == window || !top->isVisible() || top == s_fullScreen)
                continue;
            const Qt::WindowType type = top->windowType();
            const bool above = type == Qt::ToolTip || type == Qt::Popup || type == Qt::Tool
                || type == Qt::SplashScreen || top->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
                || (top->parentWidget() && top->parentWidget()->window() == window);
            if (above)
                out -= QRect(top->frameGeometry().topLeft() - origin, top->frameGeometry().size());
        }
        return out;
    }

    // The share of the points where the screen shows what the window draws.
    static double shownShare(const QImage &screen, const QImage &drawn, const QList<QPoint> &points)
    {
        int same = 0;
        for (const QPoint &p : points) {
            const QRgb a = screen.pixel(p);
            const QRgb b = drawn.pixel(p);
            same += qAbs(qRed(a) - qRed(b)) <= 40 && qAbs(qGreen(a) - qGreen(b)) <= 40
                    && qAbs(qBlue(a) - qBlue(b)) <= 40;
        }
        return points.isEmpty() ? 1.0 : double(same) / points.size();
    }

    // The posted work of the program done (layouts, shown windows, queued
    // answers), then the window painted and sent to the X server, which
    // takes the grabs after it in order: what the screen shows next is
    // what the window draws now.
    static void drawn(QWidget *window)
    {
        for (int round = 0; round < 2; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        if (window && window->isVisible())
            window->window()->repaint();
    }

    // Waits until no loading overlay covers a part of the page (a page that
    // waits for its device's answer), then for the paints that follow.
    static void settle(QWidget *page)
    {
        const auto loading = [page] {
            QList<CLoadingWidget *> pages = page->findChildren<CLoadingWidget *>();
            if (auto *own = qobject_cast<CLoadingWidget *>(page))
                pages << own;
            for (CLoadingWidget *p : std::as_const(pages))
                if (p->isVisible() && p->overlay() && p->overlay()->isVisible())
                    return true;
            return false;
        };
        if (loading())
            (void)QTest::qWaitFor([&loading] { return !loading(); }, kWaitMs);
        drawn(page);
    }

    // The share of a grid of points of the window, where no window of the
    // program is meant to lie over it, at which the screen shows what the
    // window draws.
    static double onTopShare(QWidget *window, const QImage &screen)
    {
        const QRegion free = screenRegion(window);
        const QImage drawnNow = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The edges it draws (texts, frames, pictures): a plain area looks
        // alike on a dark window and on a dimming layer.
        QList<QPoint> points;
        const int width = qMin(drawnNow.width(), screen.width()) - 1;
        const int height = qMin(drawnNow.height(), screen.height()) - 1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (free.contains(QPoint(x, y))
                    && (contrast(drawnNow.pixel(x, y), drawnNow.pixel(x + 1, y)) >= 2.0
                        || contrast(drawnNow.pixel(x, y), drawnNow.pixel(x, y + 1)) >= 2.0))
                    points << QPoint(x, y);
        return shownShare(screen, drawnNow, points);
    }

    static void judgeOnTop(QWidget *window, const QImage &screen, const QString &name, Faults &faults)
    {
        if (onTopShare(window, screen) >= 0.9)
            return;
        // It may have been on its way up: the screen is looked at once more.
        drawn(window);
        const double share = onTopShare(window, screenOf(window));
        if (share >= 0.9)
            return;
        QStringList over;
        const QRect frame = window->frameGeometry();
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top != window && top->isVisible() && top->windowType() != Qt::ToolTip
                && top->frameGeometry().intersects(frame))
                over << describe(top);
        faults.add(name, window,
                   QStringLiteral("drawn under another window of the program (%1% of it shown; program windows it meets: %2)")
                       .arg(qRound(share * 100)).arg(over.join(QStringLiteral(", "))));
    }

    // Whether `window` belongs to `owner` (a child window of it, or tied to
    // it by the window system), however many windows lie between.
    static bool belongsTo(QWidget *window, QWidget *owner)
    {
        for (QWidget *w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
            if (w == owner)
                return true;
        for (const QWindow *w = window->windowHandle(); w && owner->windowHandle(); w = w->transientParent())
            if (w == owner->windowHandle())
                return true;
        return false;
    }

    // A window opened at full screen as the operator must see it: on top of
    // the full-screen window in the X server's stacking (the window the
    // server finds at points of it is this one or one of its own), drawn
    // there, and with the keyboard unless it never takes it.
    static void judgeOverFullScreen(QWidget *window, const QImage &screen, const QString &name, Faults &faults)
    {
        if (!window->parentWidget())
            judgeOnTop(window, screen, name, faults);
        // Above it in the X server's stacking order (a window manager
        // carries out a raise when it gets to it).
        int at = -1;
        int fullAt = -1;
        const auto onTop = [&] {
            const QList<QList<quint64>> stack = XStacking::rootWindowsTopFirst();
            at = XStacking::stackPosition(stack, window->winId());
            fullAt = XStacking::stackPosition(stack, s_fullScreen->winId());
            return at >= 0 && at < fullAt;
        };
        if (!QTest::qWaitFor(onTop, 5000))
            faults.add(name, window,
                       QStringLiteral("under the full-screen window (%1 from the top of the screen's windows, the "
                                      "full-screen window %2)")
                           .arg(at).arg(fullAt));
        // A window under a modal one of its own (the PTZ panel under its
        // tour dialog) leaves the keyboard to that one.
        QWidget *modal = QApplication::activeModalWidget();
        if (window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)
            || (modal && modal != window && belongsTo(modal, window)))
            return;
        if (!QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window->windowHandle(); }, 5000)) {
            const QWindow *focus = QGuiApplication::focusWindow();
            faults.add(name, window,
                       QStringLiteral("without the keyboard (it is with %1)")
                           .arg(focus ? QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char(' ')
                                            + focus->title()
                                      : QStringLiteral("nobody")));
        }
    }

    // Judges one page of the window; the faults found are added.
    static void judge(QWidget *window, QWidget *page, const QString &name, const QString &theme, Faults &faults)
    {
        settle(page);
        const QImage screen = screenOf(window);
        QString file = name;
        file.replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('_'));
        screen.save(shotFolder(theme) + QLatin1Char('/') + file + QStringLiteral(".png"));
        // Over a full-screen grid: the whole screen too, as the operator sees it.
        if (fullScreenShown() && window == page && window != s_fullScreen)
            window->screen()->grabWindow(0).save(shotFolder(theme) + QLatin1Char('/') + file
                                                 + QStringLiteral(" screen.png"));

        // A window that belongs to another (a dialog, a panel, a question
        // box) is on top where nothing of the program is meant to lie over
        // it: the screen shows what it draws.
        if (window == page && window->isWindow() && window->parentWidget())
            judgeOnTop(window, screen, name, faults);
        if (window == page && window->isWindow() && fullScreenShown() && window != s_fullScreen)
            judgeOverFullScreen(window, screen, name, faults);
        // A window of its own lies on its screen, whatever it holds.
        if (window == page && window->isWindow() && !window->screen()->geometry().contains(window->geometry()))
            faults.add(name, window,
                       QStringLiteral("runs off the screen (%1x%2 on a %3x%4 screen)")
                           .arg(window->width()).arg(window->height())
                           .arg(window->screen()->geometry().width()).arg(window->screen()->geometry().height()));
        // Under a window manager the walk looks at what the manager adds:
        // where the windows go and which is on top.  The pages inside the
        // main window look as they do bare, where they were judged.
        if (underWindowManager() && window != page)
            return;

        // No blank page: the screen shows more than a few colours where the page is.
        const QRect pageRect = visibleRect(page, window);
        QSet<QRgb> colours;
        for (int y = pageRect.top(); y <= pageRect.bottom(); y += 3)
            for (int x = pageRect.left(); x <= pageRect.right(); x += 3)
                colours.insert(screen.pixel(x, y));
        if (colours.size() < 8)
            faults.add(name, page, QStringLiteral("blank (%1 colours)").arg(colours.size()));

        const QList<QWidget *> widgets = page->findChildren<QWidget *>();
        // Children inside their parents.
        for (QWidget *w : widgets) {
            QWidget *parent = w->parentWidget();
            if (!parent || w->isWindow() || !shownIn(w, window))
                continue;
            // Scrolled contents move under their viewport by design.
            if (qobject_cast<QAbstractScrollArea *>(parent) || qobject_cast<QAbstractScrollArea *>(parent->parentWidget()))
                continue;
            if (!parent->rect().contains(w->geometry()))
                faults.add(name, w,
                           QStringLiteral("at %1,%2 %3x%4 outside its parent (%5x%6)")
                               .arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
                               .arg(parent->width()).arg(parent->height()));
        }

        // Controls beside each other lie apart: each keeps its own area (a
        // masked control the area of its mask).  A label laid over a control
        // on purpose lets the clicks through to it.
        QHash<QWidget *, QList<QWidget *>> siblings;
        for (QWidget *w : widgets)
            if (isControl(w) && !w->isWindow() && w->parentWidget() && shownIn(w, window)
                && !w->testAttribute(Qt::WA_TransparentForMouseEvents))
                siblings[w->parentWidget()] << w;
        for (const QList<QWidget *> &group : std::as_const(siblings))
            for (int i = 0; i < group.size(); ++i)
                for (int j = i + 1; j < group.size(); ++j)
                    if (!(ownArea(group[i]) & ownArea(group[j])).isEmpty())
                        faults.add(name, group[i],
                                   QStringLiteral("overlaps %1").arg(describe(group[j])));

        // Every button shown and enabled draws something of its own: its
        // area differs from what lies under it.  (The text of a button with
        // one is judged below.)
        for (QWidget *w : widgets) {
            auto *button = qobject_cast<QAbstractButton *>(w);
            if (!button || !button->isEnabled() || w->isWindow() || !shownIn(w, window)
                || !captionOf(w).text.trimmed().isEmpty())
                continue;
            // A field's own side button (the clear button) fades in with text.
            if (qobject_cast<QLineEdit *>(w->parentWidget()))
                continue;
            const QRect area = visibleRect(w, window);
            if (area.width() < 6 || area.height() < 6)
                continue;
            const QRegion own = ownArea(w).translated(w->parentWidget()->mapTo(window, QPoint(0, 0))) & area;
            const QImage with = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
            // Hidden for a moment, keeping its room: what lies under it.
            const QSizePolicy policy = w->sizePolicy();
            QSizePolicy keep = policy;
            keep.setRetainSizeWhenHidden(true);
            w->setSizePolicy(keep);
            w->hide();
            const QImage under = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
            w->show();
            w->setSizePolicy(policy);
            int drawnPixels = 0;
            int pixels = 0;
            for (const QRect &r : own)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x) {
                        const QPoint at(x - area.left(), y - area.top());
                        ++pixels;
                        drawnPixels += contrast(with.pixel(at), under.pixel(at)) >= 1.5;
                    }
            if (pixels > 0 && drawnPixels < qMax(3, pixels / 200))
                faults.add(name, w,
                           QStringLiteral("draws nothing apart from what lies under it (%1 of %2 pixels)")
                               .arg(drawnPixels).arg(pixels));
        }

        // Texts: the window drawn once with every caption and once without;
        // the pixels that differ are the text.
        struct Shown
        {
            QWidget *w;
            Caption caption;
            QRect area;
        };
        QList<Shown> shown;
        for (QWidget *w : widgets) {
            if (!shownIn(w, window))
                continue;
            Caption c = captionOf(w);
            if (c.text.trimmed().isEmpty() || !c.set)
                continue;
            shown.append({w, c, visibleRect(w, window)});
        }
        const QImage with = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (Shown &s : shown)
            s.caption.set(QString());
        const QImage without = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (Shown &s : shown)
            s.caption.set(s.caption.text);
        // The texts drawn must reach the screen too (a native window the X
        // server leaves blank draws into the grab all the same): the
        // strongest pixels of each text, where nothing of the program lies
        // over the window.
        const QRegion visibleOnScreen = screenRegion(window);
        struct Unseen
        {
            QPointer<QWidget> w;
            QString text;
            QList<QPoint> points;
        };
        QList<Unseen> unseen;
        for (const Shown &s : shown) {
            double best = 1.0;
            QRect ink;
            QList<QPoint> strong;
            for (int y = s.area.top(); y <= s.area.bottom(); ++y)
                for (int x = s.area.left(); x <= s.area.right(); ++x) {
                    const QRgb a = with.pixel(x, y);
                    const QRgb b = without.pixel(x, y);
                    if (a == b)
                        continue;
                    const double c = contrast(a, b);
                    best = qMax(best, c);
                    ink |= QRect(x, y, 1, 1);
                    if (c >= 2.0 && visibleOnScreen.contains(QPoint(x, y)))
                        strong << QPoint(x, y);
                }
            const QString text = s.caption.text.simplified().left(40);
            if (shownShare(screen, with, strong) < 0.5)
                unseen.append({s.w, text, strong});
            const bool toolButton = qobject_cast<QToolButton *>(s.w) != nullptr;
            if (ink.isEmpty()) {
                // Tool buttons may paint their own face without the text.
                if (!toolButton)
                    faults.add(name, s.w, QStringLiteral("\"%1\" not drawn").arg(text));
                continue;
            }
            if (best < kMinContrast && s.w->isEnabled())
                faults.add(name, s.w, QStringLiteral("\"%1\" contrast %2").arg(text).arg(best, 0, 'f', 2));
            const QRect own(s.w->mapTo(window, QPoint(0, 0)), s.w->size());
            // Blanks around a text hold no ink: only what is drawn needs room.
            const QString plain = QString(s.caption.text).remove(QLatin1Char('&')).trimmed();
            const QFontMetrics fm(s.w->font());
            const int need = fm.horizontalAdvance(plain.section(QLatin1Char('\n'), 0, 0));
            // Text clipped inside the control's padding leaves less ink than
            // its one line needs.
            const auto *wrapping = qobject_cast<QLabel *>(s.w);
            const bool oneLine = !plain.contains(QLatin1Char('\n')) && !(wrapping && wrapping->wordWrap());
            // (Texts of a few characters are judged by the edges below: their
            // ink is too small a measure.)
            const int tight = fm.tightBoundingRect(plain).width();
            bool cut = oneLine && tight > 20 && ink.width() + 3 < tight;
            if (auto *label = qobject_cast<QLabel *>(s.w)) {
                // A label's text needs its width, or its height when it wraps.
                const QRect room = label->contentsRect();
                if (label->wordWrap())
                    cut = cut || fm.boundingRect(room, Qt::TextWordWrap | int(label->alignment()), plain).height() > room.height() + 2;
                else
                    cut = cut || need > room.width() + 1;
                // A label cut on purpose keeps its whole text in its tool
                // tip (a pane's title in a narrow pane).
                if (!label->wordWrap() && label->toolTip() == label->text())
                    cut = false;
            } else if (auto *combo = qobject_cast<QComboBox *>(s.w)) {
                // The text has the field beside the arrow, as the style lays it out.
                QStyleOptionComboBox option;
                option.initFrom(combo);
                option.editable = combo->isEditable();
                option.currentText = combo->currentText();
                const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                   QStyle::SC_ComboBoxEditField, combo);
                cut = cut || need > field.width() + 1;
            } else if (qobject_cast<QGroupBox *>(s.w)) {
                cut = cut || need > own.width();
            } else if (!qobject_cast<QCheckBox *>(s.w) && !qobject_cast<QRadioButton *>(s.w)) {
                // Button text runs into the button's edge when it does not fit.
                cut = cut || ink.left() <= own.left() + 1 || ink.right() >= own.right() - 1 || ink.top() <= own.top()
                      || ink.bottom() >= own.bottom();
            } else {
                cut = cut || ink.right() >= own.right() - 1;
            }
            // Or the parents cut it: ink running into an edge the control does
            // not own (a scroll area showing part of its contents aside).
            bool scrolled = false;
            for (QWidget *p = s.w->parentWidget(); p && p != window; p = p->parentWidget())
                scrolled = scrolled || p->objectName() == QLatin1String("qt_scrollarea_viewport");
            cut = cut
                  || (!scrolled
                      && ((ink.bottom() >= s.area.bottom() && s.area.bottom() < own.bottom())
                          || (ink.top() <= s.area.top() && s.area.top() > own.top())
                          || (ink.right() >= s.area.right() && s.area.right() < own.right())));
            if (cut)
                faults.add(name, s.w,
                           QStringLiteral("\"%1\" cut (needs %2 px, %3x%4 shown)")
                               .arg(text).arg(need).arg(s.area.width()).arg(s.area.height()));
        }

        // A text the screen did not show yet may have been on its way: the
        // screen is looked at once more.
        if (!unseen.isEmpty()) {
            drawn(window);
            const QImage screenAgain = screenOf(window);
            const QImage drawnAgain = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
            for (const Unseen &u : std::as_const(unseen)) {
                const double share = shownShare(screenAgain, drawnAgain, u.points);
                if (u.w && share < 0.5)
                    faults.add(name, u.w,
                               QStringLiteral("\"%1\" not shown on the screen (%2% of its pixels)")
                                   .arg(u.text).arg(qRound(share * 100)));
            }
        }

        // Check and radio indicators against what is around them.
        for (QWidget *w : widgets) {
            auto *button = qobject_cast<QAbstractButton *>(w);
            // A disabled control may be dim on purpose.
            if (!button || !button->isEnabled() || !shownIn(w, window))
                continue;
            QStyle::SubElement element;
            if (qobject_cast<QCheckBox *>(w))
                element = QStyle::SE_CheckBoxIndicator;
            else if (qobject_cast<QRadioButton *>(w))
                element = QStyle::SE_RadioButtonIndicator;
            else
                continue;
            QStyleOptionButton option;
            option.initFrom(button);
            const QRect indicator = w->style()->subElementRect(element, &option, w);
            const QRect around = QRect(w->mapTo(window, indicator.topLeft()), indicator.size())
                                     .adjusted(-1, -1, 1, 1) & visibleRect(w, window);
            if (around.width() < 4 || around.height() < 4)
                continue;
            const Text mark = textIn(with, around.adjusted(1, 1, -1, -1), cornerBackground(with, around));
            if (mark.contrast < kMinContrast)
                faults.add(name, w, QStringLiteral("indicator contrast %1").arg(mark.contrast, 0, 'f', 2));
        }

        // The texts of the first rows of tables, lists and trees against
        // their cells.
        for (QWidget *w : widgets) {
            auto *view = qobject_cast<QAbstractItemView *>(w);
            if (!view || !view->isEnabled() || !view->model() || !shownIn(view->viewport(), window))
                continue;
            QAbstractItemModel *model = view->model();
            const QModelIndex root = view->rootIndex();
            const QRect port = visibleRect(view->viewport(), window);
            for (int row = 0; row < qMin(model->rowCount(root), 3); ++row)
                for (int column = 0; column < model->columnCount(root); ++column) {
                    const QModelIndex index = model->index(row, column, root);
                    const QString text = index.data(Qt::DisplayRole).toString().simplified();
                    // A greyed row may be dim on purpose.
                    if (text.isEmpty() || !(model->flags(index) & Qt::ItemIsEnabled))
                        continue;
                    const QRect cell = view->visualRect(index);
                    const QRect area =
                        QRect(view->viewport()->mapTo(window, cell.topLeft()), cell.size()).adjusted(1, 1, -1, -1)
                        & port;
                    if (area.width() < 6 || area.height() < 6)
                        continue;
                    const Text shown = textIn(with, area);
                    if (shown.contrast < kMinContrast)
                        faults.add(name, view,
                                   QStringLiteral("cell \"%1\" contrast %2")
                                       .arg(text.left(40)).arg(shown.contrast, 0, 'f', 2));
                }
        }

        // Check boxes in the rows of tables and trees.
        for (QWidget *w : widgets) {
            auto *view = qobject_cast<QAbstractItemView *>(w);
            if (!view || !view->model() || !shownIn(view->viewport(), window))
                continue;
            QAbstractItemModel *model = view->model();
            bool judged = false;
            for (int row = 0; row < qMin(model->rowCount(), 5) && !judged; ++row)
                for (int column = 0; column < model->columnCount() && !judged; ++column) {
                    const QModelIndex index = model->index(row, column);
                    // A greyed row may be dim on purpose.
                    const Qt::ItemFlags flags = model->flags(index);
                    if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled) || !view->isEnabled()
                        || !index.data(Qt::CheckStateRole).isValid())
                        continue;
                    const QRect cell = view->visualRect(index);
                    const int side = view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view) + 8;
                    const QRect area = QRect(view->viewport()->mapTo(window, cell.topLeft()),
                                             QSize(qMin(side, cell.width()), cell.height()))
                                       & visibleRect(view->viewport(), window);
                    if (area.width() < 6 || area.height() < 6)
                        continue;
                    judged = true;
                    const Text mark = textIn(with, area);
                    if (mark.contrast < kMinContrast)
                        faults.add(name, view,
                                   QStringLiteral("row check box contrast %1").arg(mark.contrast, 0, 'f', 2));
                }
        }

        // Column titles whole, or ended with an ellipsis: a title narrower
        // than its section's need and drawn without one is cut on both sides.
        // (Judged on the pages looked at for the screen's sizes.)
        for (QWidget *w : s_judgeColumnTitles ? widgets : QList<QWidget *>()) {
            auto *header = qobject_cast<QHeaderView *>(w);
            if (!header || header->orientation() != Qt::Horizontal || !shownIn(header, window) || !header->model())
                continue;
            if (header->textElideMode() != Qt::ElideNone) {
                judgeElidedTitles(header, window, name, faults);
                continue;
            }
            const QRect port = visibleRect(header->viewport(), window);
            for (int logical = 0; logical < header->count(); ++logical) {
                const QString title =
                    header->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString().simplified();
                const int size = header->sectionSize(logical);
                if (title.isEmpty() || header->isSectionHidden(logical) || size <= 0)
                    continue;
                const QRect section(header->viewport()->mapTo(window, QPoint(header->sectionViewportPosition(logical), 0)),
                                    QSize(size, header->height()));
                // Only what the operator sees: a section scrolled aside is not read.
                if (!port.intersects(section))
                    continue;
                const int need = header->sectionSizeHint(logical);
                if (need > size)
                    faults.add(name, header,
                               QStringLiteral("column title \"%1\" cut (needs %2 px, %3 px wide)")
                                   .arg(title).arg(need).arg(size));
            }
        }

        // The part of a table's column header right of its last column
        // continues the header, not a patch of another colour.
        for (QWidget *w : widgets) {
            auto *header = qobject_cast<QHeaderView *>(w);
            if (!header || header->orientation() != Qt::Horizontal || !shownIn(header, window) || header->count() == 0)
                continue;
            int last = header->count() - 1;
            while (last >= 0 && header->isSectionHidden(header->logicalIndex(last)))
                --last;
            if (last < 0)
                continue;
            const int logical = header->logicalIndex(last);
            const int end = header->sectionViewportPosition(logical) + header->sectionSize(logical);
            const QRect free = QRect(header->viewport()->mapTo(window, QPoint(end + 1, 2)),
                                     QSize(header->viewport()->width() - end - 3, header->height() - 4))
                               & visibleRect(header->viewport(), window);
            const QRect section = QRect(header->viewport()->mapTo(window, QPoint(end - 3, 2)), QSize(1, 1));
            if (free.width() < 3 || free.height() < 3 || !visibleRect(header->viewport(), window).contains(section))
                continue;
            const double apart = contrast(cornerBackground(with, free), with.pixel(section.topLeft()));
            if (apart > 1.5)
                faults.add(name, header,
                           QStringLiteral("%1 px right of the last column stand out (contrast %2)")
                               .arg(free.width()).arg(apart, 0, 'f', 2));
        }
    }

    // The room the style leaves a column title: the section less what the
    // style puts around a title (padding, borders, the sort indicator where
    // it stands).
    static int titleRoom(QHeaderView *header, int logical)
    {
        QStyleOptionHeader option;
        option.initFrom(header);
        option.orientation = Qt::Horizontal;
        option.section = logical;
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == logical)
            option.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                      : QStyleOptionHeader::SortUp;
        return header->sectionSize(logical)
               - header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
    }

    // A header that elides its titles draws a title too long for its
    // section as that title ended with an ellipsis inside the room the style
    // leaves it: the section looks the same with the elided title in its
    // place (a title centred and clipped instead shows neither its start nor
    // its end).
    static void judgeElidedTitles(QHeaderView *header, QWidget *window, const QString &name, Faults &faults)
    {
        QAbstractItemModel *model = header->model();
        const QRect port = visibleRect(header->viewport(), window);
        for (int logical = 0; logical < header->count(); ++logical) {
            const QString title = model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
            const int size = header->sectionSize(logical);
            if (title.isEmpty() || header->isSectionHidden(logical) || size <= 0)
                continue;
            const QRect section(header->sectionViewportPosition(logical), 0, size, header->height());
            if (!port.contains(QRect(header->viewport()->mapTo(window, section.topLeft()), section.size())))
                continue;
            const QFontMetrics fm(header->font());
            const int room = titleRoom(header, logical);
            const int need = fm.horizontalAdvance(title) + size - room;
            if (need <= size)
                continue;
            const QString elided = fm.elidedText(title, Qt::ElideRight, qMax(0, room));
            const QImage drawn = header->viewport()->grab(section).toImage();
            model->setHeaderData(logical, Qt::Horizontal, elided);
            const QImage expected = header->viewport()->grab(section).toImage();
            model->setHeaderData(logical, Qt::Horizontal, title);
            if (drawn != expected)
                faults.add(name, header,
                           QStringLiteral("column title \"%1\" cut (%2 px wide, needs %3) and not drawn as \"%4\"")
                               .arg(title).arg(size).arg(need).arg(elided));
        }
    }

    // What the operator reads when hovering a point of a view's viewport
    // (a cell, or a column title in the header's viewport).
    static QString hoverTip(QWidget *viewport, QPoint at)
    {
        QToolTip::hideText();
        (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000);
        QHelpEvent hover(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &hover);
        const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return tip;
    }

    // Device Manager's tables: each data column keeps at least its share of
    // the table (the titles never take it), and a title or a cell of the
    // first rows too narrow for its text shows the whole text when hovered.
    static void judgeDeviceColumns(CDeviceManagerWidget *page, const QString &name, Faults &faults)
    {
        for (const char *object : {"AddedDeviceTable", "SearchedDeviceTable"}) {
            auto *table = page->findChild<QTableView *>(QLatin1String(object));
            if (!table || !table->isVisible())
                continue;
            QHeaderView *header = table->horizontalHeader();
            const bool added = QLatin1String(object) == QLatin1String("AddedDeviceTable");
            const QList<int> spread = added
                                          ? CDeviceManagerWidget::addedColumnWidths(table->width())
                                          : CDeviceManagerWidget::searchedColumnWidths(table->width(), header->count() > 5);
            // The last column of the searched table stretches over the rest.
            const int judged = qMin(int(spread.size()), header->count() - 1 - (header->stretchLastSection() ? 1 : 0));
            for (int c = 1; c <= judged; ++c) {
                const QString title = table->model()->headerData(c, Qt::Horizontal).toString();
                if (header->sectionSize(c) < spread.at(c - 1))
                    faults.add(name, table,
                               QStringLiteral("column \"%1\" %2 px wide, its share of the table %3 px")
                                   .arg(title).arg(header->sectionSize(c)).arg(spread.at(c - 1)));
                if (header->fontMetrics().horizontalAdvance(title) > titleRoom(header, c)
                    && hoverTip(header->viewport(), QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2,
                                                           header->height() / 2))
                           != title)
                    faults.add(name, table, QStringLiteral("column title \"%1\" cut and not shown whole when hovered").arg(title));
            }
            const QFontMetrics fm(table->font());
            const int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
            for (int row = 0; row < qMin(table->model()->rowCount(), 5); ++row)
                for (int c = 1; c < header->count(); ++c) {
                    const QModelIndex index = table->model()->index(row, c);
                    const QString text = index.data().toString();
                    const QRect cell = table->visualRect(index);
                    if (text.isEmpty() || table->indexWidget(index) || cell.isEmpty()
                        || fm.horizontalAdvance(text) + margins <= cell.width())
                        continue;
                    if (hoverTip(table->viewport(), cell.center()) != text)
                        faults.add(name, table,
                                   QStringLiteral("cell \"%1\" cut (%2 px of %3) and not shown whole when hovered")
                                       .arg(text.left(40)).arg(cell.width()).arg(fm.horizontalAdvance(text) + margins));
                }
        }
    }

    static QString titleOf(QWidget *w)
    {
        QString title = w->windowTitle();
        if (title.isEmpty())
            title = QString::fromLatin1(w->metaObject()->className());
        return title;
    }

    // Judges every window shown since `before` (tips and menus aside) and
    // closes them all, the topmost first; what it judged goes to `opened`.
    static void judgeNewWindows(const QSet<QWidget *> &before, const QString &name, const QString &theme,
                                Faults &faults, QStringList &opened)
    {
        for (int round = 0; round < 4; ++round) {
            QList<QPointer<QWidget>> fresh;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && !before.contains(w))
                    fresh << w;
            if (fresh.isEmpty())
                return;
            for (const QPointer<QWidget> &w : std::as_const(fresh)) {
                if (!w)
                    continue;
                // A question box is judged with its layer, below.
                if (qobject_cast<CMessageBox *>(w->parentWidget()))
                    continue;
                const Qt::WindowType type = w->windowType();
                if (type == Qt::ToolTip || type == Qt::Popup)
                    continue;
                if (!QTest::qWaitForWindowExposed(w.data(), kWaitMs)) {
                    if (w && w->isVisible())
                        faults.add(name + QStringLiteral(" - ") + titleOf(w), w, QStringLiteral("never on the screen"));
                    continue;
                }
                // A question box's layer only dims the window under it; the
                // box proper goes up over it once the layer is on the screen.
                if (auto *question = qobject_cast<CMessageBox *>(w.data())) {
                    QPointer<QFrame> box = question->box();
                    const bool up = QTest::qWaitFor(
                        [box] { return box && box->isVisible() && box->windowHandle() && box->windowHandle()->isExposed(); },
                        kWaitMs);
                    if (!box || !w)
                        continue;
                    const QString shown = name + QStringLiteral(" - ") + question->text().simplified().left(60);
                    if (!up) {
                        faults.add(shown, box, QStringLiteral("the question box never showed over its layer"));
                        continue;
                    }
                    opened << shown;
                    drawn(box);
                    judge(box, box, shown, theme, faults);
                    continue;
                }
                drawn(w.data());
                // A layer that only shades what is under it has nothing to read.
                if (!w || !w->isVisible() || w->findChildren<QWidget *>().isEmpty())
                    continue;
                const QString shown = name + QStringLiteral(" - ") + titleOf(w);
                opened << shown;
                judge(w, w, shown, theme, faults);
            }
            // A window that belongs to another (a dialog of a panel, the box
            // over its layer) goes before it.
            const auto depth = [](QWidget *w) {
                int n = 0;
                for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->window()->parentWidget())
                    ++n;
                return n;
            };
            std::stable_sort(fresh.begin(), fresh.end(),
                             [&depth](const QPointer<QWidget> &a, const QPointer<QWidget> &b) {
                                 return depth(a.data()) < depth(b.data());
                             });
            for (auto it = fresh.crbegin(); it != fresh.crend(); ++it) {
                QWidget *w = it->data();
                if (!w || !w->isVisible())
                    continue;
                // At full screen Escape leads out, one window at a time: the
                // key as the operator presses it, to the window the X server
                // gives the keyboard.
                if (fullScreenShown() && w != s_fullScreen && w->windowType() != Qt::ToolTip
                    && !qobject_cast<FancyMessageBox *>(w)) {
                    const QPointer<QWidget> shown = w;
                    // The operator presses it once the window shows it has
                    // the keyboard (a window closed just before hands it on).
                    (void)QTest::qWaitFor(
                        [] { return QGuiApplication::focusWindow() && QGuiApplication::focusWindow()->isVisible(); },
                        2000);
                    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
                    if (!QTest::qWaitFor([&shown] { return !shown || !shown->isVisible(); }, 5000) && shown)
                        faults.add(name + QStringLiteral(" - ") + titleOf(w), w,
                                   QStringLiteral("Escape leaves it open at full screen"));
                    if (!shown)
                        continue;
                }
                if (!w || !w->isVisible())
                    continue;
                // Escape first, as an operator leaves a window (full screen too).
                QTest::keyClick(w, Qt::Key_Escape);
                if (!w || !w->isVisible())
                    continue;
                if (auto *dialog = qobject_cast<QDialog *>(w))
                    dialog->reject();
                if (w->isVisible())
                    w->close();
                if (w->isVisible())
                    w->hide();
            }
            QCoreApplication::processEvents();
        }
    }

    // Clicks `button` and judges what it opens: a modal window from inside
    // its own event loop, any other after the click.  Every window it opened
    // is closed again, as Cancel or Escape would.
    static void clickForWindows(QAbstractButton *button, const QString &name, const QString &theme, Faults &faults,
                                QStringList &opened)
    {
        actForWindows([button] { QTest::mouseClick(button, Qt::LeftButton); }, name, theme, faults, opened);
    }

    // Does `act` and judges what it opens, as clickForWindows does.
    static void actForWindows(const std::function<void()> &act, const QString &name, const QString &theme,
                              Faults &faults, QStringList &opened)
    {
        const QSet<QWidget *> before = ZorvikTest::shownWindows();
        // Question boxes show as they would to an operator: they are judged
        // and left with Escape, as "No".
        const QByteArray answering = qgetenv("ZORVIK_TEST_AUTOANSWER");
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
        auto answerAgain = qScopeGuard([answering] { qputenv("ZORVIK_TEST_AUTOANSWER", answering); });
        bool busy = false;
        QTimer watch;
        watch.setInterval(30);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (busy)
                return;
            QWidget *modal = QApplication::activeModalWidget();
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            if (!modal || before.contains(modal))
                return;
            busy = true;
            judgeNewWindows(before, name, theme, faults, opened);
            busy = false;
        });
        watch.start();
        act();
        drawn(nullptr); // windows shown by posted events
        watch.stop();
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        judgeNewWindows(before, name, theme, faults, opened);
    }

    // The buttons of a page that may open a window: shown, enabled, not a
    // choice (check box, radio button, toggle) and not part of a list or a
    // tab bar.
    static QList<QPointer<QAbstractButton>> openingButtons(QWidget *page, QWidget *window)
    {
        QList<QPointer<QAbstractButton>> out;
        for (QAbstractButton *b : page->findChildren<QAbstractButton *>()) {
            if (!shownIn(b, window) || !b->isEnabled() || b->isCheckable())
                continue;
            bool inside = false;
            for (QWidget *p = b->parentWidget(); p && p != page && !inside; p = p->parentWidget())
                inside = qobject_cast<QAbstractItemView *>(p) || qobject_cast<QTabBar *>(p);
            if (!inside)
                out << b;
        }
        return out;
    }

    static QString buttonName(QAbstractButton *b)
    {
        QString text = b->text().simplified().remove(QLatin1Char('&'));
        if (text.isEmpty())
            text = b->toolTip().simplified();
        if (text.isEmpty())
            text = b->objectName();
        return text;
    }

    // Every button of the page that opens a window, and every window it opens.
    // `back` shows the page again when a button led elsewhere.
    static void walkWindowsOf(QWidget *window, QWidget *page, const QString &name, const QString &theme,
                              Faults &faults, QStringList &opened, const std::function<QWidget *()> &back)
    {
        QPointer<QWidget> current = page;
        for (const QPointer<QAbstractButton> &b : openingButtons(page, window)) {
            if (!b || !current || !shownIn(b, window) || !b->isEnabled())
                continue;
            clickForWindows(b, name + QStringLiteral(" - ") + buttonName(b), theme, faults, opened);
            if (!current || !current->isVisible()) {
                current = back();
                if (!current)
                    return;
            }
        }
    }

    // What the configuration walk has judged in one theme: page classes, and
    // the tabs of each ("class/tab").  A page class is judged once, on the
    // first device that offers it; a tab it shows only on another device is
    // judged there.
    struct ConfigJudged
    {
        QSet<QString> pages;
        QSet<QString> tabs;
        QSet<int> functions;
    };

    // Binds a device or one of its channels (-1: the device item) by a click
    // in the window's device tree.  The channel bound (a camera's device item
    // binds its one channel), or -2 when the tree does not hold the item.
    static int bindInTree(CDeviceConfigWidget *config, long device, int channel)
    {
        CDeviceTreeView *view = config->treeWidget()->deviceTree()->treeView();
        QStandardItem *item = CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeNormal, device);
        if (!item)
            return -2;
        if (channel >= 0) {
            view->expand(item->index());
            item = CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal, device, channel);
            if (!item)
                return -2;
        }
        view->scrollTo(item->index());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item->index()).center());
        return config->boundDevice() == device ? config->boundChannel() : -2;
    }

    // Every function of the configuration window that each device, and then
    // its first channel, offer: each page, each tab of it and the windows
    // its buttons open.  `reached` gets a line per device kind.
    static void walkConfigWindow(CZorvikMainWidget *window, QAbstractButton *tile, const QList<DeviceKind> &devices,
                                 const QString &theme, Faults &faults, ConfigJudged &judged, QStringList &reached,
                                 QStringList &windows)
    {
        window->onSelectedFuction(0);
        QTest::mouseClick(tile, Qt::LeftButton);
        auto *config = qobject_cast<CDeviceConfigWidget *>(window->currentPage());
        QVERIFY(config);
        CDeviceConfigPanel *panel = config->configPanel();
        for (const DeviceKind &device : devices) {
            QSet<int> pressed;
            QSet<int> bound;
            QStringList pages;
            for (int channel : {-1, 0}) {
                const int binding = bindInTree(config, device.id, channel);
                if (binding == -2) {
                    QVERIFY2(channel >= 0, qPrintable(device.kind + QStringLiteral(" is not in the device tree")));
                    continue;
                }
                if (bound.contains(binding))
                    continue;
                bound.insert(binding);
                // The buttons settle once the device's capabilities are in.
                QTRY_VERIFY2_WITH_TIMEOUT(panel->group(CapabilityRules::GroupGeneral)->isEnabled(),
                                          qPrintable(device.kind + QStringLiteral(": the panel stays disabled")),
                                          kWaitMs);
                KestrinSim_WaitIdle(kWaitMs);
                drawn(window);
                for (int group : {CapabilityRules::GroupGeneral, CapabilityRules::GroupAlarm,
                                  CapabilityRules::GroupStorage, CapabilityRules::GroupSystemTools}) {
                    for (QAbstractButton *button : panel->group(group)->buttons()->buttons()) {
                        const int id = panel->group(group)->buttons()->id(button);
                        // The panel reads the capabilities again each time it is shown.
                        QTRY_VERIFY_WITH_TIMEOUT(panel->isEnabled(), kWaitMs);
                        if (!button->isVisible() || !button->isEnabled() || pressed.contains(id))
                            continue;
                        pressed.insert(id);
                        const auto open = [button] { QTest::mouseClick(button, Qt::LeftButton); };
                        walkConfigPage(window, config, QStringLiteral("Config %1").arg(button->whatsThis()), id,
                                       open, theme, faults, judged, pages, windows);
                        if (QTest::currentTestFailed())
                            return;
                    }
                }
                // The smart alarm container has no button of its own: it is
                // opened for a channel whose device offers one of its tabs.
                if (binding >= 0 && !pressed.contains(CapabilityRules::Func_IntelligentAlarm)
                    && offersSmartAlarmTab()) {
                    pressed.insert(CapabilityRules::Func_IntelligentAlarm);
                    const auto open = [config] {
                        config->onFunctionSelected(CapabilityRules::Func_IntelligentAlarm);
                    };
                    walkConfigPage(window, config, QStringLiteral("Config Smart Alarm"),
                                   CapabilityRules::Func_IntelligentAlarm, open, theme, faults, judged, pages, windows);
                    if (QTest::currentTestFailed())
                        return;
                }
            }
            QVERIFY2(!pressed.isEmpty(), qPrintable(device.kind + QStringLiteral(" offers no function")));
            reached << QStringLiteral("%1: %2").arg(device.kind, pages.join(QStringLiteral("; ")));
        }
    }

    // Whether the bound device offers a tab of the smart alarm container
    // (blur, plate or face detection).
    static bool offersSmartAlarmTab()
    {
        const auto *record = reinterpret_cast<const char *>(CConfigPageBase::_commonInfo.deviceFunction);
        if (!record)
            return false;
        constexpr int blur = int(offsetof(tagKestrin_SystemFunction, vAlarmFunction)) + AlarmFucntion_BlurCheck;
        constexpr int other = int(offsetof(tagKestrin_SystemFunction, vOtherFunction));
        return record[blur] || record[other + OtherFunction_PLATE_DETECT] || record[other + OtherFunction_FACE_DETECT];
    }

    // One function of the configuration window, shown by `open`: its page,
    // unless the same function showed a page of its class already, its tabs
    // not judged yet, and the windows its buttons open.  The page's name goes
    // to `pages`, marked "(seen)" when nothing of it was new.
    static void walkConfigPage(CZorvikMainWidget *window, CDeviceConfigWidget *config, const QString &name,
                               int function, const std::function<void()> &open, const QString &theme, Faults &faults,
                               ConfigJudged &judged, QStringList &pages, QStringList &windows)
    {
        CDeviceConfigPanel *panel = config->configPanel();
        open();
        QWidget *page = config->stack()->currentWidget();
        QVERIFY2(page && page != panel, qPrintable(name + QStringLiteral(" shows no page")));
        if (auto *configPage = qobject_cast<CConfigPageBase *>(page))
            (void)QTest::qWaitFor([configPage] { return configPage->isEnabled(); }, kWaitMs);
        drawn(window);
        const QString pageClass = QString::fromLatin1(page->metaObject()->className());
        const QString pageKey = pageClass + QLatin1Char('#') + QString::number(function);
        const bool newPage = !judged.pages.contains(pageKey);
        QStringList newTabs;
        judged.functions.insert(function);
        if (newPage) {
            judged.pages.insert(pageKey);
            judge(window, page, name, theme, faults);
        }
        for (QTabWidget *tabs : page->findChildren<QTabWidget *>()) {
            if (!shownIn(tabs, window))
                continue;
            const int first = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                const QString tab = tabs->tabText(i).remove(QLatin1Char('&'));
                const QString key = pageKey + QLatin1Char('/') + tab;
                if (judged.tabs.contains(key))
                    continue;
                judged.tabs.insert(key);
                // The page's own judgement saw its current tab.
                if (newPage && i == first)
                    continue;
                tabs->setCurrentIndex(i);
                drawn(window);
                const QString tabName = name + QStringLiteral(" - ") + tab;
                newTabs << tab;
                judge(window, tabs->currentWidget(), tabName, theme, faults);
            }
            tabs->setCurrentIndex(first);
        }
        pages << name + (newPage ? QString() : QStringLiteral(" (seen)"))
                     + (newTabs.isEmpty() ? QString()
                                          : QStringLiteral(" [%1]").arg(newTabs.join(QStringLiteral(", "))));
        if (newPage) {
            // The windows its buttons open; OK and Cancel lead back to the
            // panel, and the page is opened again.
            const auto back = [window, config, panel, open]() -> QWidget * {
                config->onReturnMainPanel();
                if (!QTest::qWaitFor([panel] { return panel->isEnabled(); }, kWaitMs))
                    return nullptr;
                open();
                drawn(window);
                QWidget *again = config->stack()->currentWidget();
                return again != panel ? again : nullptr;
            };
            walkWindowsOf(window, page, name, theme, faults, windows, back);
        }
        config->onReturnMainPanel();
    }

    // The row of `device` in a device list's model, or an invalid index.
    static QModelIndex rowOf(QAbstractItemModel *model, long device, const QModelIndex &parent = {})
    {
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex index = model->index(r, 0, parent);
            if (index.data(NIDRole).toLongLong() == device && index.data(NodeTypeRole).toInt() != 2)
                return index;
            if (const QModelIndex inside = rowOf(model, device, index); inside.isValid())
                return inside;
        }
        return {};
    }

    // The device models, following the devices from the first call on.
    void listDevices(const QString &theme)
    {
        if (!m_modelsTheme.isEmpty())
            return;
        m_modelsTheme = theme;
        CModelManager::Instance();
        CGlobalLogic::Instance()->updateDeviceList();
    }

    // The devices of the walk, added once: a recorder of the walk's own and
    // one device of each kind of the demo set.
    void addDevices(const QString &theme)
    {
        if (m_recorder)
            return;
        listDevices(theme);
        m_recorder = ZorvikTest::SimWorld::addDevice(0, "10.4.0.1", "", kWaitMs);
        QVERIFY(m_recorder > 0);
        m_kinds << DeviceKind{QStringLiteral("analog recorder"), m_recorder};
        for (const auto &[kind, address] : kDemoKinds) {
            const long id = ZorvikTest::SimWorld::addDevice(0, address, "", kWaitMs);
            QVERIFY2(id > 0, kind);
            m_kinds << DeviceKind{QString::fromLatin1(kind), id};
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal, m_recorder, 3), kWaitMs);
    }

    // Every device the walk stored.
    QList<long> storedDevices() const
    {
        QList<long> out;
        for (const DeviceKind &device : m_kinds)
            out << device.id;
        for (long id : m_added)
            out << id;
        return out;
    }

    // Whether the library holds the device logged in.
    static bool onlineInLibrary(long device)
    {
        Kestrin_DeviceInfo info{};
        return CGlobalLogic::Instance()->getDeviceInfo(device, &info) > 0 && info.loginHandle > 0;
    }

    // The main window in `theme`, logged in as admin, made anew when the
    // theme changes (the pages take their look when they are made).
    CZorvikMainWidget *windowIn(const QString &theme)
    {
        if (m_window && m_windowTheme == theme)
            return m_window.get();
        dropWindow();
        if (ZorvikTest::applyShippedSkin(m_world.path(), theme).isEmpty())
            return nullptr;
        CFuncWidgetManager::Uninstance();
        addDevices(theme);
        if (QTest::currentTestFailed())
            return nullptr;
        // The device lists take their state colours from the skin of the
        // start; the program changes skins at its next start, where the
        // lists hear the state the library holds again.
        if (m_modelsTheme != theme) {
            m_modelsTheme = theme;
            for (long device : storedDevices())
                if (onlineInLibrary(device))
                    CModelManager::Instance()->onDeviceStatusChanged(device, 1);
        }
        m_window = std::make_unique<CZorvikMainWidget>(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        // The smallest size the program lets the operator make it.
        m_window->setMinimumSize(CMainIni::minimizeSize());
        m_window->resize(1400, 900);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get(), kWaitMs))
            return nullptr;
        m_windowTheme = theme;
        m_configJudged = {};
        return m_window.get();
    }

    // The sizes the main window takes on this screen: the size it opens at,
    // and its smallest.
    static void addWindowSizeRows()
    {
        QTest::addColumn<QSize>("size");
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const Startup::WindowPlacement opening =
            Startup::placeMainWindow(CMainIni::lastSize(), CMainIni::minimizeSize(), available.size());
        QTest::addRow("opening size %dx%d", opening.geometry.width(), opening.geometry.height())
            << opening.geometry.size();
        if (opening.minimum != opening.geometry.size())
            QTest::addRow("smallest %dx%d", opening.minimum.width(), opening.minimum.height()) << opening.minimum;
    }

    // The main window in the default theme at a size of a test's own; it
    // takes the walk's size again when this goes.
    struct SizedWindow
    {
        CZorvikMainWidget *window = nullptr;
        QSize walkSize;
        ~SizedWindow()
        {
            if (window)
                window->resize(walkSize);
        }
    };

    bool sizeWindow(SizedWindow &sized, const QSize &size)
    {
        sized.window = windowIn(QStringLiteral("default"));
        if (!sized.window)
            return false;
        sized.walkSize = sized.window->size();
        sized.window->resize(size);
        return QTest::qWaitFor([&] { return sized.window->size() == size; }, kWaitMs);
    }

    void dropWindow()
    {
        if (!m_window)
            return;
        m_window.reset();
        m_windowTheme.clear();
        for (int w = 0; w < 64; ++w)
            CGlobalLogic::Instance()->stopRealPlayByWnd(w, 0);
    }

    // Opens the home tile `caption` of the window; its page, or null.
    static QWidget *openTile(CZorvikMainWidget *window, const QString &caption)
    {
        QAbstractButton *tile = ZorvikTest::homeButton(window->homeWidget(), caption);
        if (!tile)
            return nullptr;
        window->onSelectedFuction(0);
        QTest::mouseClick(tile, Qt::LeftButton);
        drawn(window);
        return window->currentPage();
    }

    static void report(const Faults &faults)
    {
        for (const QString &fault : std::as_const(faults.list))
            qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.list.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.list.size())));
    }

    static bool onDisplay()
    {
        return QGuiApplication::platformName() == QLatin1String("xcb");
    }

    // The themes of the walk: every shipped one bare, the default one under
    // a window manager (the stacking and placing it adds do not depend on
    // the colours).  The sanitizer build walks the default one alone: the
    // themes run the same code, in other colours and pictures, and the plain
    // build judges each.
    static void addWalkThemeRows(const std::function<void(const QString &)> &rows)
    {
        const bool defaultOnly = underWindowManager() || ZorvikTest::underAddressSanitizer();
        for (const char *theme : {"default", "blue", "light"})
            if (!defaultOnly || qstrcmp(theme, "default") == 0)
                rows(QString::fromLatin1(theme));
    }

    static bool underWindowManager() { return !qEnvironmentVariableIsEmpty("ZORVIK_LOOK_WM"); }

    // Plays `channels` channels of `device` in the monitor page's panes
    // at that split and waits until every pane shows a few frames.
    static bool playInPanes(CRealPlayWidget *monitor, long device, int channels)
    {
        monitor->SetRealPreviewWndCount(channels);
        // The channels go from the first pane on, whichever pane an earlier
        // play left active; the device plays as many as the memory budget
        // allows (fewer than 64 extra streams), the other panes wait empty.
        monitor->SetActiveWndNo(0);
        monitor->onPlayDevice(device, 1);
        channels = qMin(channels, CRealPlayWidget::channelBudget(1, kWorkingSetMB, 0));
        const auto playing = [monitor] {
            int n = 0;
            for (QSubWidget *pane : monitor->displayWidget()->findChildren<QSubWidget *>())
                n += pane->isVisible() && pane->GetWndStatus() ? 1 : 0;
            return n;
        };
        // The title strips are what the walk judges: they show once the
        // pane plays.  (The library's frame counts per pane stay at zero
        // once an earlier page had the panes, and under openbox.)
        if (QTest::qWaitFor([&] { return playing() == channels; }, kWaitMs))
            return true;
        qWarning("%d of %d panes playing", playing(), channels);
        return false;
    }

    // A device of the walk's own catalogue, added at its first use.
    long deviceAt(const char *address)
    {
        const QByteArray key(address);
        if (!m_added.contains(key))
            m_added.insert(key, ZorvikTest::SimWorld::addDevice(0, address, "", kWaitMs));
        return m_added.value(key);
    }

    QMap<QByteArray, long> m_added;
    std::unique_ptr<CZorvikMainWidget> m_window;
    QString m_windowTheme;
    ConfigJudged m_configJudged; // in the window's theme
    QStringList m_configReached; // in the window's theme, a line per device kind

    static constexpr std::pair<const char *, const char *> kDemoKinds[] = {
        {"recorder with digital channels", "192.168.1.11"},
        {"IP camera", "192.168.1.20"},
        {"PTZ dome", "192.168.1.30"},
        {"fisheye camera", "192.168.1.31"},
        {"decoder", "192.168.1.40"},
        {"lighting controller", "192.168.1.50"},
        {"plate camera", "192.168.1.60"},
        {"camera with smart alarms", "10.4.0.3"},
    };
    // The home tiles are walked in groups of this many, each group a test
    // function row of its own.
    static constexpr int kTilesPerRow = 4;
    static constexpr int kTileRows = 4;

    // The themes of the full-screen walk: every shipped one, bare and under
    // a window manager (which stacks and activates the full-screen window
    // and what opens over it); the sanitizer build walks the default one.
    static void addFullScreenThemeRows()
    {
        QTest::addColumn<QString>("theme");
        for (const char *theme : {"default", "blue", "light"})
            if (!ZorvikTest::underAddressSanitizer() || qstrcmp(theme, "default") == 0)
                QTest::newRow(theme) << QString::fromLatin1(theme);
    }

private slots:
    void initTestCase()
    {
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue));
        QVERIFY(ZorvikTest::linkBuiltSkin(m_world.path()));
        // The demo set's device kinds, and recorders of the walk's own.
        const QByteArray demo =
            QFile::encodeName(QCoreApplication::applicationDirPath() + QLatin1String("/simulator/catalogue.txt"));
        QVERIFY(KestrinSim_LoadCatalogue(demo.constData()) > 0);
        QCOMPARE(KestrinSim_AddDevices("[device]\nname = Rec\naddress = 10.4.0.1\ntype = DVR\nanalog = 4\n"
                                          "alarmin = 4\nalarmout = 2\n"
                                          "capabilities = ptz, uart, snap, humandvr, face, plate, analysis, wifi, ipclog\n"
                                          "[device]\nname = Hall\naddress = 10.4.0.2\ntype = DVR\nanalog = 16\n"
                                          // Human detection, the AI box and the smart alarms
                                          // (blur, plate and face detection).
                                          "[device]\nname = Smart\naddress = 10.4.0.3\ntype = IPC\n"
                                          "alarmin = 1\nalarmout = 1\ncapabilities = human, aibox\n"
                                          "capabilityBytes = 31, 178, 181\n"
                                          "[device]\nname = Wall\naddress = 10.4.0.4\ntype = DVR\nanalog = 64\n"
                                          "capabilities = ptz\n"),
                 4);
    }

    void cleanupTestCase()
    {
        dropWindow();
        CRealPlayWidget::setMemoryProbe({});
        KestrinSim_WaitIdle(kWaitMs);
        CFuncWidgetManager::Uninstance();
        CModelManager::Uninstance();
        m_world.tearDown();
        ZorvikTest::dropShippedSkin();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }

    // A start with stored devices: the library logs them in as the user logs
    // in and reports each login before the program announces its device
    // list.  Device Manager counts online the devices the library holds
    // online.
    void startWithStoredDevices()
    {
        if (!onDisplay())
            QSKIP("needs a real display: CTest runs it under xvfb-run");
        if (underWindowManager())
            QSKIP("inside the main window: judged in the bare run");
        QVERIFY(windowIn(QStringLiteral("default")));
        const QList<long> stored = storedDevices();
        KestrinSim_WaitIdle(kWaitMs);
        // The next start: new device lists, the login, the library's
        // reports, and only then the program's own list and its window.
        dropWindow();
        CFuncWidgetManager::Uninstance();
        CModelManager::Uninstance();
        CModelManager::Instance();
        QueuedSpy reports(CGlobalLogic::Instance(), &CGlobalLogic::updateDeviceStatus);
        QCOMPARE(CGlobalLogic::Instance()->userLogin(QStringLiteral("admin"), QString(), 0, nullptr), 1);
        QTRY_VERIFY_WITH_TIMEOUT(reports.count() >= stored.size(), kWaitMs);
        QCoreApplication::processEvents();
        CGlobalLogic::Instance()->updateDeviceList();
        CZorvikMainWidget *window = windowIn(QStringLiteral("default"));
        QVERIFY(window);
        int online = 0;
        for (long device : stored)
            online += onlineInLibrary(device) ? 1 : 0;
        QVERIFY(online > 0);
        QWidget *page = openTile(window, QStringLiteral("Device Manager"));
        QVERIFY(page);
        auto *shownOnline = page->findChild<QLabel *>(QStringLiteral("labelOnlineNum"));
        auto *shownAll = page->findChild<QLabel *>(QStringLiteral("labelAllDevicesNum"));
        QVERIFY(shownOnline && shownAll);
        drawn(window);
        Faults faults;
        judge(window, page, QStringLiteral("Device Manager after a start"), QStringLiteral("default"), faults);
        QCOMPARE(shownAll->text(), QString::number(stored.size()));
        QVERIFY2(shownOnline->text() == QString::number(online),
                 qPrintable(QStringLiteral("Device Manager shows \"Online: %1\" while the library holds %2 of %3 "
                                           "devices online")
                                .arg(shownOnline->text()).arg(online).arg(stored.size())));
        window->onSelectedFuction(0);
        report(faults);
    }

    // The home page and the pages of the home tiles, a group of tiles at a
    // time, and every window their buttons open.
    void homePages_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("group");
        addWalkThemeRows([](const QString &theme) {
            for (int row = 0; row < kTileRows; ++row)
                QTest::addRow("%s, tiles %d-%d", qPrintable(theme), row * kTilesPerRow + 1,
                              (row + 1) * kTilesPerRow)
                    << theme << row;
        });
    }

    void homePages()
    {
        if (!onDisplay())
            QSKIP("needs a real display: CTest runs it under xvfb-run");
        QFETCH(QString, theme);
        QFETCH(int, group);
        CZorvikMainWidget *window = windowIn(theme);
        QVERIFY(window);
        Faults faults;
        QStringList opened;
        if (group == 0)
            judge(window, window->homeWidget(), QStringLiteral("Home"), theme, faults);
        const QStringList captions = ZorvikTest::homeCaptions(window->homeWidget());
        QVERIFY(captions.size() >= 10);
        // The last group takes the tiles past the groups' count too.
        const int first = group * kTilesPerRow;
        const int last = group == kTileRows - 1 ? int(captions.size()) : qMin(int(captions.size()), first + kTilesPerRow);
        for (int i = first; i < last; ++i) {
            const QString &caption = captions.at(i);
            QAbstractButton *tile = ZorvikTest::homeButton(window->homeWidget(), caption);
            QVERIFY(tile);
            QWidget *page = openTile(window, caption);
            QVERIFY2(page && page != window->homeWidget(), qPrintable(caption));
            QVERIFY(QTest::qWaitForWindowExposed(window, kWaitMs));
            judge(window, page, caption, theme, faults);
            // The configuration window's buttons lead to its pages, walked
            // by configPages.
            if (qobject_cast<CDeviceConfigWidget *>(page))
                continue;
            const auto back = [window, caption]() -> QWidget * { return openTile(window, caption); };
            walkWindowsOf(window, page, caption, theme, faults, opened, back);
        }
        window->onSelectedFuction(0);
        qInfo("%s: windows opened: %s", qPrintable(theme), qPrintable(opened.join(QStringLiteral("; "))));
        report(faults);
    }

    // Every function of the configuration window that each kind of device
    // offers, a device kind at a time.
    void configPages_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("kind");
        addWalkThemeRows([](const QString &theme) {
            QTest::addRow("%s, analog recorder", qPrintable(theme)) << theme << 0;
            int i = 1;
            for (const auto &kind : kDemoKinds)
                QTest::addRow("%s, %s", qPrintable(theme), kind.first) << theme << i++;
        });
    }

    void configPages()
    {
        if (!onDisplay())
            QSKIP("needs a real display: CTest runs it under xvfb-run");
        QFETCH(QString, theme);
        QFETCH(int, kind);
        CZorvikMainWidget *window = windowIn(theme);
        QVERIFY(window);
        QVERIFY(kind < m_kinds.size());
        QAbstractButton *configTile = ZorvikTest::homeButton(window->homeWidget(), QStringLiteral("Device Config"));
        QVERIFY(configTile);
        Faults faults;
        QStringList opened;
        if (kind == 0)
            m_configReached.clear();
        walkConfigWindow(window, configTile, {m_kinds.at(kind)}, theme, faults, m_configJudged, m_configReached,
                         opened);
        if (QTest::currentTestFailed())
            return;
        qInfo("%s: windows opened: %s", qPrintable(theme), qPrintable(opened.join(QStringLiteral("; "))));
        if (kind == m_kinds.size() - 1) {
            for (const QString &line : std::as_const(m_configReached))
                qInfo("%s: configuration pages of the %s", qPrintable(theme), qPrintable(line));
            // The pages that only some kinds of device offer were reached.
            using namespace CapabilityRules;
            for (int function : {Func_CameraParam, Func_PTZ, Func_DigitalChannel, Func_ChannelStatus, Func_AIBox,
                                 Func_SmartAlert, Func_IntelligentAlarm, Func_HumanDetect, Func_FaceDetect,
                                 Func_PlateDetect, Func_VideoAnalyse})
                QVERIFY2(m_configJudged.functions.contains(function),
                         qPrintable(QStringLiteral("function %1 was not reached").arg(function)));
        }
        window->onSelectedFuction(0);
        report(faults);
    }

    // Monitor at 64 panes with a 64-channel recorder playing (as many of its
    // channels as the memory budget allows): every title strip holds its
    // controls apart.
    void dayMonitor64()
    {
        if (!onDisplay())
            QSKIP("needs a real display: CTest runs it under xvfb-run");
        if (underWindowManager())
            QSKIP("inside the main window: judged in the bare run");
        CZorvikMainWidget *window = windowIn(QStringLiteral("default"));
        QVERIFY(window);
        const long wall = deviceAt("10.4.0.4");
        QVERIFY(wall > 0);
        QTRY_VERIFY_WITH_TIMEOUT(CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal, wall, 63),
                                 kWaitMs);
        Faults faults;
        auto *monitor = qobject_cast<CRealPlayWidget *>(openTile(window, QStringLiteral("Monitor")));
        QVERIFY(monitor);
        CRealPlayWidget::setMemoryProbe([] { return kWorkingSetMB; });
        auto stop = qScopeGuard([monitor, wall] {
            monitor->onStopDevice(wall);
            CRealPlayWidget::setMemoryProbe({});
        });
        QVERIFY(playInPanes(monitor, wall, 64));
        drawn(window);
        judge(window, monitor, QStringLiteral("Monitor 64 panes"), QStringLiteral("day"), faults);
        report(faults);
    }

    // The screens of an operator's day in the default skin, kept in the
    // build folder ("look-walk/day/") and judged as the walk judges its
    // pages, a few at a time.  Monitor with sixteen panes playing, the PTZ
    // panel opened from a pane's title strip, and the colour panel.
    void dayMonitor()
    {
        if (!onDisplay())
            QSKIP("needs a real display: CTest runs it under xvfb-run");
        CZorvikMainWidget *window = windowIn(QStringLiteral("default"));
        QVERIFY(window);
        const QString day = QStringLiteral("day");
        const long hall = deviceAt("10.4.0.2");
        QVERIFY(hall > 0);
        QTRY_VERIFY_WITH_TIMEOUT(CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal, hall, 15),
                                 kWaitMs);
        Faults faults;
        auto *monitor = qobject_cast<CRealPlayWidget *>(openTile(window, QStringLiteral("Monitor")));
        QVERIFY(monitor);
        // The memory guard reads a working set of a plain build: a
        // sanitizer's own memory would stop the play it guards.
        CRealPlayWidget::setMemoryProbe([] { return kWorkingSetMB; });
        auto stop = qScopeGuard([monitor, hall] {
            monitor->onStopDevice(hall);
            CRealPlayWidget::setMemoryProbe({});
        });
        QVERIFY(playInPanes(monitor, hall, 16));
        drawn(window);
        judge(window, monitor, QStringLiteral("Monitor 16 panes"), day, faults);

        // The PTZ and colour panels, opened from the first pane's strip, and
        // opened once more after the main window had the focus again: a
        // window manager stacks a window anew each time it is mapped.
        for (int round = 0; round < 2; ++round) {
            for (const char *name : {"PTZ_Btn", "Color_Btn"}) {
                QToolButton *button = nullptr;
                for (CMonitorWidget *pane : monitor->displayWidget()->findChildren<CMonitorWidget *>())
                    if (pane->GetWinIndex() == 0)
                        button = pane->titleWidget()->findChild<QToolButton *>(QLatin1String(name));
                QVERIFY(button);
                QTRY_VERIFY_WITH_TIMEOUT(button->isVisible(), kWaitMs);
                const QSet<QWidget *> before = ZorvikTest::shownWindows();
                QTest::mouseClick(button, Qt::LeftButton);
                QWidget *panel = nullptr;
                QVERIFY(QTest::qWaitFor(
                    [&] {
                        for (QWidget *w : ZorvikTest::shownWindows())
                            if (!before.contains(w) && w->windowType() != Qt::ToolTip)
                                panel = w;
                        return panel != nullptr;
                    },
                    kWaitMs));
                QVERIFY(QTest::qWaitForWindowExposed(panel, kWaitMs));
                drawn(panel);
                judge(panel, panel, QStringLiteral("Monitor - ") + titleOf(panel), day, faults);
                panel->hide();
                window->activateWindow();
                drawn(window);
            }
        }
        report(faults);
    }

    // The linkage rows of a 64-channel recorder as the operator opens them:
    // Device Config, the recorder, its first channel, "Video Detect", with
    // the main window at the size it opens at and at its smallest.  The
    // Record, Snapshot and Tour rows each lay out all 64 channels.
    void linkageRows64_data() { addWindowSizeRows(); }

    void linkageRows64()
    {
        if (!onDisplay())
            QSKIP("needs a real display: CTest runs it under xvfb-run");
        if (underWindowManager())
            QSKIP("inside the main window: judged in the bare run");
        QFETCH(QSize, size);
        SizedWindow sized;
        QVERIFY(sizeWindow(sized, size));
        CZorvikMainWidget *window = sized.window;
        const long hall = deviceAt("192.168.1.10");
        QVERIFY(hall > 0);
        QTRY_VERIFY_WITH_TIMEOUT(CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal, hall, 63),
                                 kWaitMs);
        auto *config = qobject_cast<CDeviceConfigWidget *>(openTile(window, QStringLiteral("Device Config")));
        QVERIFY(config);
        QCOMPARE(bindInTree(config, hall, 0), 0);
        const QString channel =
            CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal, hall, 0)->text();
        CDeviceConfigPanel *panel = config->configPanel();
        QTRY_VERIFY_WITH_TIMEOUT(panel->isEnabled() && panel->group(CapabilityRules::GroupAlarm)->isEnabled(),
                                 kWaitMs);
        QAbstractButton *videoDetect =
            panel->group(CapabilityRules::GroupAlarm)->buttons()->button(CapabilityRules::Func_VideoDetect);
        QVERIFY(videoDetect);
        QTRY_VERIFY_WITH_TIMEOUT(videoDetect->isVisible() && videoDetect->isEnabled(), kWaitMs);
        QTest::mouseClick(videoDetect, Qt::LeftButton);
        auto *page = qobject_cast<CVideoDetectConfig *>(config->stack()->currentWidget());
        QVERIFY(page);
        CVDMotionDetect *motion = page->motionDetectPage();
        QVERIFY(motion);
        // The page takes input once its record is read.
        QTRY_VERIFY_WITH_TIMEOUT(motion->isVisible() && motion->isEnabled(), kWaitMs);
        Faults faults;
        const QString name = QStringLiteral("Config Video Detect 64 channels %1 %2x%3")
                                 .arg(channel).arg(size.width()).arg(size.height());
        bool judged = false;
        for (const char *row : {"recordFrame", "snapFrame", "tourFrame"}) {
            auto *mask = motion->findChild<CCheckGroupWidget *>(QLatin1String(row));
            QVERIFY2(mask && mask->isVisible(), row);
            QCOMPARE(mask->channelCount(), 64);
            // A row the last look showed whole is not judged again; another
            // is brought into view, as the operator scrolls to it.
            if (judged && visibleRect(mask, window).size() == mask->size())
                continue;
            for (QWidget *up = mask->parentWidget(); up; up = up->parentWidget())
                if (auto *scroll = qobject_cast<QScrollArea *>(up))
                    scroll->ensureWidgetVisible(mask);
            drawn(window);
            judge(window, page, name + QLatin1Char(' ') + QLatin1String(row), QStringLiteral("default"), faults);
            judged = true;
        }
        config->onReturnMainPanel();
        window->onSelectedFuction(0);
        report(faults);
    }

    // The decoder's display box as the operator opens it: "Preview" in the
    // menu of the decoder's row in the Decoder page's list.  It shows on top,
    // and under a window manager it stays above the main window after the
    // operator clicks the main window.
    void decoderDisplayBox()
    {
        if (!onDisplay())
            QSKIP("needs a real display: CTest runs it under xvfb-run");
        CZorvikMainWidget *window = windowIn(QStringLiteral("default"));
        QVERIFY(window);
        long decoder = 0;
        for (const DeviceKind &kind : std::as_const(m_kinds))
            if (kind.kind == QLatin1String("decoder"))
                decoder = kind.id;
        QVERIFY(decoder > 0);
        auto *page = qobject_cast<CDecCofingPanel *>(openTile(window, QStringLiteral("Decoder")));
        QVERIFY(page);
        CMyFilterTreeView *list = page->decoderTree();
        QModelIndex row;
        QTRY_VERIFY_WITH_TIMEOUT((row = rowOf(list->model(), decoder)).isValid(), kWaitMs);
        // The list lies in a drawer: its header opens it.
        if (!list->isVisible())
            for (CDrawerBoxItem *header : page->findChildren<CDrawerBoxItem *>())
                if (header->text() == QLatin1String("Decoder"))
                    QTest::mouseClick(header, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), kWaitMs);
        list->scrollTo(row);
        drawn(window);
        MainTabBar::setMenuRunner([](QMenu *menu, const QPoint &) -> QAction * {
            for (QAction *action : menu->actions())
                if (action->text() == QLatin1String("Preview")) {
                    action->trigger();
                    return action;
                }
            return nullptr;
        });
        auto ownMenus = qScopeGuard([] { MainTabBar::setMenuRunner({}); });
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->visualRect(row).center());
        QPointer<CDecoderDisplayBox> box = page->displayBox();
        QVERIFY2(box && box->isVisible(), "\"Preview\" opened no display box");
        auto closeBox = qScopeGuard([box] {
            if (box)
                box->hide();
        });
        QVERIFY(QTest::qWaitForWindowExposed(box.data(), kWaitMs));
        Faults faults;
        const QString name = QStringLiteral("Decoder - Preview");
        drawn(box);
        judge(box, box, name, QStringLiteral("default"), faults);
        if (underWindowManager()) {
            // The operator's click on the main window: the manager raises
            // and activates it.
            window->raise();
            window->activateWindow();
            (void)QTest::qWaitFor([window] { return window->isActiveWindow(); }, 2000);
            drawn(window);
            drawn(box);
            judgeOnTop(box, screenOf(box), name + QStringLiteral(" after a click on the main window"), faults);
        }
        window->onSelectedFuction(0);
        report(faults);
    }

    // The home page, Device Manager, Alarm Info's counts and the
    // configuration window's tiles (bound to a recorder and to a PTZ dome)
    // with the main window at the size it opens at on this screen and at its
    // smallest: no tile over another, every caption and column title whole
    // (or elided and whole when hovered), Device Manager's data columns at
    // their share of the table.
    void pagesAtTheScreensSizes_data() { addWindowSizeRows(); }
    void pagesAtTheScreensSizes()
    {
        if (!onDisplay())
            QSKIP("needs a real display: CTest runs it under xvfb-run");
        if (underWindowManager())
            QSKIP("inside the main window: judged in the bare run");
        QFETCH(QSize, size);
        SizedWindow sized;
        QVERIFY(sizeWindow(sized, size));
        CZorvikMainWidget *window = sized.window;
        s_judgeColumnTitles = true;
        auto titlesAsBefore = qScopeGuard([] { s_judgeColumnTitles = false; });
        const QString at = QStringLiteral(" %1x%2").arg(size.width()).arg(size.height());
        const QString screen = QStringLiteral("screen %1x%2")
                                   .arg(window->screen()->geometry().width())
                                   .arg(window->screen()->geometry().height());
        Faults faults;
        window->onSelectedFuction(0);
        drawn(window);
        judge(window, window->homeWidget(), QStringLiteral("Home") + at, screen, faults);
        QWidget *manager = openTile(window, QStringLiteral("Device Manager"));
        QVERIFY(manager);
        judge(window, manager, QStringLiteral("Device Manager") + at, screen, faults);
        QVERIFY(qobject_cast<CDeviceManagerWidget *>(manager));
        judgeDeviceColumns(qobject_cast<CDeviceManagerWidget *>(manager), QStringLiteral("Device Manager") + at,
                           faults);
        // Alarm Info with the counts a full list brings (the list holds up
        // to 30,000 rows): each count whole on its button.
        auto *alarmInfo = qobject_cast<CAlarmInfoWidget *>(openTile(window, QStringLiteral("Alarm Info")));
        QVERIFY(alarmInfo);
        {
            CModelManager *models = CModelManager::Instance();
            const auto countsAsBefore = qScopeGuard([models] {
                emit models->updateUnprocessedAlarmNum(models->getModel(ModelType_AlarmInfo)->rowCount(),
                                                       models->unprocessedAlarmNum());
            });
            for (const auto &[total, unprocessed] : {std::pair{1000, 1000}, std::pair{9903, 9903},
                                                     std::pair{11336, 16}, std::pair{30000, 29999}}) {
                emit models->updateUnprocessedAlarmNum(total, unprocessed);
                drawn(window);
                judge(window, alarmInfo, QStringLiteral("Alarm Info %1 of %2").arg(unprocessed).arg(total) + at,
                      screen, faults);
            }
        }
        auto *config = qobject_cast<CDeviceConfigWidget *>(openTile(window, QStringLiteral("Device Config")));
        QVERIFY(config);
        // The dome offers the most general tiles (a row wider than the
        // window's smallest), the recorder the most groups.
        long dome = 0;
        for (const DeviceKind &kind : std::as_const(m_kinds))
            if (kind.kind == QLatin1String("PTZ dome"))
                dome = kind.id;
        QVERIFY(dome > 0);
        for (const auto &[kind, device] : {std::pair{QStringLiteral("recorder"), m_recorder},
                                           std::pair{QStringLiteral("PTZ dome"), dome}}) {
            QVERIFY(bindInTree(config, device, -1) != -2);
            QTRY_VERIFY_WITH_TIMEOUT(config->configPanel()->isEnabled()
                                         && config->configPanel()->group(CapabilityRules::GroupGeneral)->isEnabled(),
                                     kWaitMs);
            KestrinSim_WaitIdle(kWaitMs);
            drawn(window);
            judge(window, config->configPanel(), QStringLiteral("Configuration window, ") + kind + at, screen,
                  faults);
        }
        window->onSelectedFuction(0);
        report(faults);
    }

    // Message boxes with long texts, as the start tells what it found (a
    // removed key, a damaged settings file, a refused map file): each text
    // whole inside its box, the box on the screen.
    void longNotices()
    {
        if (!onDisplay())
            QSKIP("needs a real display: CTest runs it under xvfb-run");
        CZorvikMainWidget *window = windowIn(QStringLiteral("default"));
        QVERIFY(window);
        const QString screen = QStringLiteral("screen %1x%2")
                                   .arg(window->screen()->geometry().width())
                                   .arg(window->screen()->geometry().height());
        const QStringList texts = {
            QStringLiteral("The stored passwords of 1 device(s) cannot be opened, because their key was missing (key "
                           "file /home/operator/.local/share/Zorvik/kestrin/client.key was made anew). Enter the "
                           "passwords of these devices again: 192.168.1.12"),
            QStringLiteral("The program settings file /opt/zorvik/config.ini could not be read; it was kept as "
                           "/opt/zorvik/config.ini.damaged-20261215-114200, and the settings returned to their "
                           "defaults."),
            QStringLiteral("The map file /home/operator/.local/share/Zorvik/users/admin/emap/map.xml could not be "
                           "read (damaged, too large or nested too deep); a copy is kept as "
                           "/home/operator/.local/share/Zorvik/users/admin/emap/map.xml.damaged-20261215-114200. "
                           "The maps stay empty and unchanged until the file is put right."),
        };
        Faults faults;
        QStringList opened;
        StartupNotices::reset();
        auto forget = qScopeGuard([] { StartupNotices::reset(); });
        for (const QString &text : texts)
            StartupNotices::post(text);
        // The boxes show one after the other from the window's event loop;
        // each is judged and left with Escape.
        actForWindows(
            [window, &opened, n = texts.size()] {
                StartupNotices::showOver(window);
                (void)QTest::qWaitFor([&opened, n] { return opened.size() >= n; }, kWaitMs);
            },
            QStringLiteral("Start-up notice"), screen, faults, opened);
        QCOMPARE(opened.size(), texts.size());
        report(faults);
    }

    // What the screen shows of the top quarter of a pane's picture: the part
    // no notice centred on the screen covers.
    static QImage pictureTop(CDisplayWidget *grid, int index)
    {
        CVideoWnd *wnd = grid->videoWindow();
        QWidget *frame = wnd->GetVideoWidget(wnd->GetHWND(index))->GetWndFrame();
        const QPoint origin = frame->mapToGlobal(QPoint(0, 0));
        return frame->screen()
            ->grabWindow(0, origin.x(), origin.y(), frame->width(), qMax(1, frame->height() / 4))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // Whether the screen shows the picture of a pane moving: a later look
    // differs from the first.
    static bool pictureMoves(CDisplayWidget *grid, int index)
    {
        const QImage first = pictureTop(grid, index);
        return QTest::qWaitFor([&] { return pictureTop(grid, index) != first; }, kWaitMs);
    }

    // The share of the edges the notice draws that the screen shows: 1 when
    // nothing lies over it.
    static double noticeShown(QWidget *notice)
    {
        const QImage drawnNow = notice->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage screen = screenOf(notice);
        QList<QPoint> points;
        for (int y = 0; y + 1 < qMin(drawnNow.height(), screen.height()); ++y)
            for (int x = 0; x + 1 < qMin(drawnNow.width(), screen.width()); ++x)
                if (contrast(drawnNow.pixel(x, y), drawnNow.pixel(x + 1, y)) >= 2.0
                    || contrast(drawnNow.pixel(x, y), drawnNow.pixel(x, y + 1)) >= 2.0)
                    points << QPoint(x, y);
        return points.size() < 20 ? 0.0 : shownShare(screen, drawnNow, points);
    }

    static QString fullScreenShots(const QString &theme)
    {
        return (underWindowManager() ? QStringLiteral("full-screen-openbox/") : QStringLiteral("full-screen/")) + theme;
    }

    // Every shown pane's title strip as the screen shows it at full screen:
    // its title and its buttons read against the strip (contrast 3:1 and
    // more), as they do in the page.
    static void judgeTitleStrips(CDisplayWidget *grid, const QString &name, Faults &faults)
    {
        CVideoWnd *wnd = grid->videoWindow();
        const QImage screen = wnd->screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        int strips = 0;
        for (int i = 0; i < wnd->GetWndCount(0); ++i) {
            CVideoWidget *pane = wnd->GetVideoWidget(wnd->GetHWND(i));
            QWidget *strip = pane ? pane->titleWidget() : nullptr;
            if (!strip || !strip->isVisible())
                continue;
            ++strips;
            const QRect stripAt(strip->mapToGlobal(QPoint(0, 0)) - screen.rect().topLeft(), strip->size());
            const QRgb back = cornerBackground(screen, stripAt.adjusted(0, 0, -1, -1));
            // The title, and each button, on the strip.
            QList<QWidget *> parts;
            if (!pane->titleLabel()->text().isEmpty())
                parts << pane->titleLabel();
            for (QToolButton *b : strip->findChildren<QToolButton *>())
                if (b->isVisible())
                    parts << b;
            for (QWidget *part : std::as_const(parts)) {
                const QRect at = QRect(part->mapToGlobal(QPoint(0, 0)), part->size()) & stripAt;
                if (at.width() < 4 || at.height() < 4)
                    continue;
                const Text seen = textIn(screen, at, back);
                if (seen.contrast < kMinContrast)
                    faults.add(name, part,
                               QStringLiteral("reads at %1:1 on its title strip (%2) at full screen")
                                   .arg(seen.contrast, 0, 'f', 2).arg(QColor(back).name()));
            }
        }
        if (strips == 0)
            faults.add(name, grid, QStringLiteral("no title strip shown at full screen"));
    }

    // The pane menu's entries for the pane at `at` of the grid, and an entry
    // run from it.
    static QStringList paneMenuEntries(QWidget *frame)
    {
        QStringList entries;
        MainTabBar::setMenuRunner([&entries](QMenu *menu, const QPoint &) -> QAction * {
            const std::function<void(QMenu *)> collect = [&](QMenu *m) {
                for (QAction *a : m->actions()) {
                    if (a->menu())
                        collect(a->menu());
                    else if (!a->text().isEmpty())
                        entries << a->text();
                }
            };
            collect(menu);
            return nullptr;
        });
        QTest::mouseClick(frame, Qt::RightButton, {}, QPoint(20, 20));
        MainTabBar::setMenuRunner({});
        return entries;
    }

    static void runPaneMenuEntry(QWidget *frame, const QString &entry)
    {
        MainTabBar::setMenuRunner([entry](QMenu *menu, const QPoint &) -> QAction * {
            const std::function<QAction *(QMenu *)> find = [&](QMenu *m) -> QAction * {
                for (QAction *a : m->actions()) {
                    if (a->menu()) {
                        if (QAction *inner = find(a->menu()))
                            return inner;
                    } else if (a->text() == entry) {
                        return a;
                    }
                }
                return nullptr;
            };
            QAction *action = find(menu);
            if (action) {
                if (action->isCheckable())
                    action->toggle();
                // The menu reports the entry as a triggered menu does.
                emit menu->triggered(action);
            }
            return action;
        });
        QTest::mouseClick(frame, Qt::RightButton, {}, QPoint(20, 20));
        MainTabBar::setMenuRunner({});
    }

    // At full screen: every window the first pane's buttons and its menu
    // open (and the PTZ panel's tour dialog), judged over the full-screen
    // window and left with Escape; afterwards the full-screen window has the
    // keyboard again.  A button that leaves full screen first (the
    // snapshot) is judged over the page and full screen entered again.
    void walkFullScreenWindows(CDisplayWidget *grid, const std::function<void()> &enter, const QString &name,
                               const QString &theme, Faults &faults, QStringList &opened)
    {
        CVideoWnd *wnd = grid->videoWindow();
        CVideoWidget *pane = wnd->GetVideoWidget(wnd->GetHWND(0));
        QVERIFY(pane);
        const auto keyboardBack = [&](const QString &after) {
            QWidget *full = wnd->window();
            if (grid->isFullScreen()
                && !QTest::qWaitFor([full] { return QGuiApplication::focusWindow() == full->windowHandle(); }, 5000))
                faults.add(name + QStringLiteral(" after ") + after, full,
                           QStringLiteral("the full-screen window does not have the keyboard back"));
        };
        // The strip's buttons; the snapshot, which leaves full screen, and
        // the close button, which ends the video, last.
        QList<QToolButton *> buttons;
        for (QToolButton *b : pane->titleWidget()->findChildren<QToolButton *>())
            if (b->isVisible())
                buttons << b;
        std::stable_sort(buttons.begin(), buttons.end(), [](QToolButton *a, QToolButton *b) {
            const auto rank = [](QToolButton *x) {
                return x->objectName() == QLatin1String("Close_Btn")      ? 2
                       : x->objectName() == QLatin1String("Snapshot_Btn") ? 1
                                                                           : 0;
            };
            return rank(a) < rank(b);
        });
        for (QToolButton *button : std::as_const(buttons)) {
            if (button->objectName() == QLatin1String("Close_Btn"))
                continue; // ends the video and opens nothing; the menu's Close Video below
            if (!grid->isFullScreen())
                enter();
            const QString what = name + QStringLiteral(" - ") + button->toolTip();
            s_fullScreen = grid->isFullScreen() ? wnd->window() : nullptr;
            // What the click asks of the library (a snapshot) is answered
            // while the walk looks for the windows it opens; the PTZ panel's
            // tour dialog opens from the panel the click opened.
            CPtzCtrlPanel *ptz = wnd->ptzPanel();
            actForWindows(
                [button, ptz] {
                    QTest::mouseClick(button, Qt::LeftButton);
                    KestrinSim_WaitIdle(kWaitMs);
                    if (ptz && ptz->isVisible())
                        for (QToolButton *b : ptz->findChildren<QToolButton *>())
                            if (b->toolTip() == QLatin1String("Set Tour") && b->isVisible())
                                QTest::mouseClick(b, Qt::LeftButton);
                },
                what, theme, faults, opened);
            keyboardBack(button->toolTip());
        }
        // The menu's entries; those that close videos open nothing and end
        // what the walk looks at (the grid's own tests run them).
        if (!grid->isFullScreen())
            enter();
        const QStringList entries = paneMenuEntries(pane->GetWndFrame());
        QVERIFY2(!entries.isEmpty(), "the pane menu is empty");
        for (const QString &entry : entries) {
            if (entry.startsWith(QLatin1String("Close")))
                continue;
            if (!grid->isFullScreen())
                enter();
            s_fullScreen = wnd->window();
            const QString what = name + QStringLiteral(" - menu ") + entry;
            actForWindows(
                [pane, entry] {
                    runPaneMenuEntry(pane->GetWndFrame(), entry);
                    KestrinSim_WaitIdle(kWaitMs);
                },
                what, theme, faults, opened);
            keyboardBack(QStringLiteral("menu ") + entry);
        }
        s_fullScreen = nullptr;
    }

    // At full screen (`enter` goes there again): the title strips, the
    // windows of the first pane, then Escape leaves full screen.
    void judgeAtFullScreen(CDisplayWidget *grid, const std::function<void()> &enter, const QString &name,
                           const QString &theme, Faults &faults)
    {
        QStringList opened;
        judgeTitleStrips(grid, name, faults);
        walkFullScreenWindows(grid, enter, name, fullScreenShots(theme), faults, opened);
        qInfo("%s: %s: windows opened: %s", qPrintable(theme), qPrintable(name),
              qPrintable(opened.join(QStringLiteral("; "))));
        if (!grid->isFullScreen())
            enter();
        leaveFullScreenByEscape(grid, name, faults);
    }

    // Escape as the operator presses it, to the window with the keyboard,
    // leaves full screen: a fault when the full-screen window does not have
    // it (the grid is then taken out of full screen directly).
    static void leaveFullScreenByEscape(CDisplayWidget *grid, const QString &name, Faults &faults)
    {
        QWidget *full = grid->videoWindow()->window();
        if (QTest::qWaitFor([full] { return QGuiApplication::focusWindow() == full->windowHandle(); }, 5000))
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        if (!QTest::qWaitFor([grid] { return !grid->isFullScreen(); }, 5000)) {
            faults.add(name, full, QStringLiteral("Escape does not leave full screen (the keyboard is elsewhere)"));
            QTest::keyClick(grid->videoWindow(), Qt::Key_Escape);
        }
    }

    // Monitor with channels playing goes full screen and back, as the
    // operator does it from the tool strip: the picture keeps moving at full
    // screen and after it, the notice that tells how to leave stands
    // readable above the full-screen window while it shows, the title strips
    // read as in the page, and every window the first pane's buttons and its
    // menu open stands above the full-screen window with the keyboard.  In
    // every theme, bare and under a window manager, which stacks and
    // activates the full-screen window.
    void fullScreenMonitor_data() { addFullScreenThemeRows(); }
    void fullScreenMonitor()
    {
        if (!onDisplay())
            QSKIP("needs a real display: CTest runs it under xvfb-run");
        QFETCH(QString, theme);
        CZorvikMainWidget *window = windowIn(theme);
        QVERIFY(window);
        const long hall = deviceAt("10.4.0.2");
        QVERIFY(hall > 0);
        QTRY_VERIFY_WITH_TIMEOUT(CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal, hall, 15),
                                 kWaitMs);
        auto *monitor = qobject_cast<CRealPlayWidget *>(openTile(window, QStringLiteral("Monitor")));
        QVERIFY(monitor);
        CRealPlayWidget::setMemoryProbe([] { return kWorkingSetMB; });
        CDisplayWidget *grid = monitor->displayWidget();
        auto stop = qScopeGuard([monitor, hall, grid] {
            s_fullScreen = nullptr;
            if (grid->isFullScreen())
                grid->onShowFullScreen(false);
            monitor->onStopDevice(hall);
            CRealPlayWidget::setMemoryProbe({});
        });
        QVERIFY(playInPanes(monitor, hall, 16));
        drawn(window);
        const QString shotTheme = fullScreenShots(theme);
        const QString shots = shotFolder(shotTheme);
        QVERIFY2(pictureMoves(grid, 0), "the picture stands still before full screen");

        emit monitor->emitMaximizeWindow(true);
        QVERIFY(grid->isFullScreen());
        QWidget *full = grid->videoWindow()->window();
        QVERIFY(full != window);
        QVERIFY(QTest::qWaitForWindowExposed(full, kWaitMs));
        QWidget *notice = FancyMessageBox::Instance();
        QVERIFY(notice->isVisible());
        QCOMPARE(qobject_cast<QLabel *>(notice)->text(), QStringLiteral("Press the key 'ESC' to exit the full screen"));
        drawn(full);
        // Readable from when it is whole until it fades: looked at twice.
        const auto opaque = [notice] { return notice->property("opacity").toDouble() >= 0.99; };
        QVERIFY(QTest::qWaitFor(opaque, kWaitMs));
        drawn(notice);
        const double shownFirst = noticeShown(notice);
        notice->screen()->grabWindow(0).save(shots + QStringLiteral("/notice.png"));
        QTest::qWait(400);
        const double shownLater = opaque() ? noticeShown(notice) : 1.0;
        QVERIFY2(shownFirst >= 0.9 && shownLater >= 0.9,
                 qPrintable(QStringLiteral("the notice is drawn under the full-screen window (%1% and %2% of it "
                                           "shown)")
                                .arg(qRound(shownFirst * 100))
                                .arg(qRound(shownLater * 100))));
        QVERIFY2(pictureMoves(grid, 0), "the picture stands still at full screen");
        QVERIFY2(pictureMoves(grid, 15), "the last pane's picture stands still at full screen");
        full->screen()->grabWindow(0).save(shots + QStringLiteral("/full-screen.png"));
        Faults faults;
        const auto enter = [monitor, grid] {
            emit monitor->emitMaximizeWindow(true);
            (void)QTest::qWaitForWindowExposed(grid->videoWindow()->window(), kWaitMs);
            drawn(grid->videoWindow()->window());
        };
        judgeAtFullScreen(grid, enter, QStringLiteral("Monitor at full screen"), theme, faults);
        QCOMPARE(grid->videoWindow()->window(), window);
        QVERIFY(QTest::qWaitFor([full] { return !full->isVisible(); }, kWaitMs));
        drawn(window);
        QVERIFY2(pictureMoves(grid, 0), "the picture stands still after full screen");
        window->screen()->grabWindow(0).save(shots + QStringLiteral("/after.png"));
        report(faults);
    }

    // Playback at full screen from its tool bar's "Full Screen": the title
    // strips read as in the page, and every window the first pane's buttons
    // and its menu open stands above the full-screen window with the
    // keyboard; Escape gives the split chosen before back.
    void fullScreenPlayback_data() { addFullScreenThemeRows(); }
    void fullScreenPlayback()
    {
        if (!onDisplay())
            QSKIP("needs a real display: CTest runs it under xvfb-run");
        QFETCH(QString, theme);
        CZorvikMainWidget *window = windowIn(theme);
        QVERIFY(window);
        const long hall = deviceAt("10.4.0.2");
        QVERIFY(hall > 0);
        QTRY_VERIFY_WITH_TIMEOUT(CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeSelect, hall, 3),
                                 kWaitMs);
        auto *playback = qobject_cast<CPlaybackWidget *>(openTile(window, QStringLiteral("Playback")));
        QVERIFY(playback);
        CDisplayWidget *grid = playback->displayWidget();
        QComboBox *split = playback->toolBar()->windowModeCombo();
        auto stop = qScopeGuard([grid] {
            s_fullScreen = nullptr;
            if (grid->isFullScreen())
                grid->onShowFullScreen(false);
            for (int w = CDisplayWidget::kPlaybackBase; w < CDisplayWidget::kPlaybackBase + 16; ++w)
                CGlobalLogic::Instance()->stopPlaybackByWnd(w);
        });
        const qint64 begin = QDateTime::currentDateTime().addSecs(-3600).toSecsSinceEpoch();
        const tagKestrin_RecordInfo records[] = {
            RecordListFixture::record(hall, 0, begin, 3000, 3, 0, "/disk1/a.h264")};
        QVERIFY(KestrinSim_SetDeviceRecords(hall, 0, records, 1) > 0);
        playback->SetActiveWndNo(CDisplayWidget::kPlaybackBase);
        emit playback->listView()->playRecords({records[0]});
        CVideoWnd *wnd = grid->videoWindow();
        QVERIFY(QTest::qWaitFor([wnd] { return wnd->GetVideoWidget(wnd->GetHWND(0))->titleWidget()->isVisible(); },
                                kWaitMs));
        const QString chosen = split->currentText();
        const auto enter = [split] {
            split->setCurrentIndex(split->findText(QStringLiteral("Full Screen")));
        };
        enter();
        QVERIFY(grid->isFullScreen());
        QWidget *full = wnd->window();
        QVERIFY(QTest::qWaitForWindowExposed(full, kWaitMs));
        drawn(full);
        Faults faults;
        full->screen()->grabWindow(0).save(shotFolder(fullScreenShots(theme)) + QStringLiteral("/playback.png"));
        judgeAtFullScreen(grid, enter, QStringLiteral("Playback at full screen"), theme, faults);
        QCOMPARE(split->currentText(), chosen);
        report(faults);
    }

    // Each control of a page's tool strip as the screen shows it: inside the
    // window and drawn by the control itself (no panel of the page over it),
    // judged at the points where the control draws an edge of its own.
    static void judgeStripShown(QWidget *window, QWidget *strip, const QImage &screen, const QString &name,
                                Faults &faults)
    {
        int controls = 0;
        for (QWidget *w : strip->findChildren<QWidget *>()) {
            if (!isControl(w) || w->isWindow() || !w->isVisible())
                continue;
            ++controls;
            const QRect rect(w->mapTo(window, QPoint(0, 0)), w->size());
            if (!window->rect().contains(rect)) {
                faults.add(name, w, QStringLiteral("runs out of the %1x%2 window").arg(window->width()).arg(window->height()));
                continue;
            }
            const QImage own = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage shown = screen.copy(rect);
            QList<QPoint> points;
            for (int y = 0; y + 1 < own.height(); ++y)
                for (int x = 0; x + 1 < own.width(); ++x) {
                    const QRgb p = own.pixel(x, y);
                    const QRgb right = own.pixel(x + 1, y);
                    const QRgb below = own.pixel(x, y + 1);
                    if (qAlpha(p) == 255 && ((qAlpha(right) == 255 && contrast(p, right) >= 2.0)
                                             || (qAlpha(below) == 255 && contrast(p, below) >= 2.0)))
                        points << QPoint(x, y);
                }
            const double share = shownShare(shown, own.convertToFormat(QImage::Format_RGB32), points);
            // A control's own grab lacks what its parent draws under its
            // see-through parts (a slider's groove): a share well above what
            // a panel over it leaves.
            if (share < 0.6)
                faults.add(name, w, QStringLiteral("covered: %1% of it shown").arg(qRound(share * 100)));
        }
        if (controls == 0)
            faults.add(name, strip, QStringLiteral("no control shown"));
    }

    // The Monitor page's strip under the grid with a pane playing and
    // active (its volume group beside the tour group), with the main window
    // at the size it opens at on this screen and at its smallest: every
    // control shown whole, none under the device tree or the state panel.
    void monitorStripAtTheScreensSizes_data() { addWindowSizeRows(); }
    void monitorStripAtTheScreensSizes()
    {
        if (!onDisplay())
            QSKIP("needs a real display: CTest runs it under xvfb-run");
        QFETCH(QSize, size);
        SizedWindow sized;
        QVERIFY(sizeWindow(sized, size));
        CZorvikMainWidget *window = sized.window;
        const QString at = QStringLiteral(" %1x%2").arg(size.width()).arg(size.height());
        const QString screen = QStringLiteral("screen %1x%2")
                                   .arg(window->screen()->geometry().width())
                                   .arg(window->screen()->geometry().height());
        auto *monitor = qobject_cast<CRealPlayWidget *>(openTile(window, QStringLiteral("Monitor")));
        QVERIFY(monitor);
        CRealPlayWidget::setMemoryProbe([] { return kWorkingSetMB; });
        auto stop = qScopeGuard([this, window, monitor] {
            monitor->onStopDevice(m_recorder);
            CRealPlayWidget::setMemoryProbe({});
            window->onSelectedFuction(0);
        });
        monitor->SetActiveWndNo(0);
        emit monitor->deviceTreeWidget()->realPlay(m_recorder, 0, 0, 0);
        CVToolBtnPanel *strip = monitor->toolPanel();
        // The channel plays (in the first pane, or where an earlier shot of
        // the walk left the grid); the first pane is made the active one.
        QTRY_VERIFY_WITH_TIMEOUT(monitor->displayWidget()->IsChannelPlaying(m_recorder, 0), kWaitMs);
        monitor->onActiveWnd(0);
        // The active channel's volume answer as a device with sound gives
        // it: the volume group shows beside the tour group.
        QTRY_COMPARE_WITH_TIMEOUT(monitor->pendingRequests(), 0, kWaitMs);
        tagKestrin_ALL_Volume volume{};
        volume.bSupport = true;
        volume.vVolume[0].nLeftVolume = volume.vVolume[0].nRightVolume = 100;
        strip->UpdateDevVolume(&volume);
        QTRY_VERIFY_WITH_TIMEOUT(strip->volumeGroup()->isVisible(), kWaitMs);
        Faults faults;
        const QString name = QStringLiteral("Monitor strip, a pane active") + at;
        settle(monitor);
        judge(window, monitor, name, screen, faults);
        judgeStripShown(window, strip, screenOf(window), name, faults);
        report(faults);
    }

    // Playback after a search of the day on the recorder's first channels.
    void dayPlayback()
    {
        if (!onDisplay())
            QSKIP("needs a real display: CTest runs it under xvfb-run");
        if (underWindowManager())
            QSKIP("inside the main window: judged in the bare run");
        CZorvikMainWidget *window = windowIn(QStringLiteral("default"));
        QVERIFY(window);
        const long hall = deviceAt("10.4.0.2");
        QVERIFY(hall > 0);
        QTRY_VERIFY_WITH_TIMEOUT(CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeSelect, hall, 3),
                                 kWaitMs);
        Faults faults;
        const QDateTime begin(QDate::currentDate(), QTime(8, 0));
        for (int channel = 0; channel < 4; ++channel) {
            const tagKestrin_RecordInfo records[] = {
                RecordListFixture::record(hall, channel, begin.toSecsSinceEpoch(), 3600, 3, 0, "/disk1/a.h264"),
                RecordListFixture::record(hall, channel, begin.addSecs(7200).toSecsSinceEpoch(), 1800, 3, 0,
                                          "/disk1/b.h264")};
            QVERIFY(KestrinSim_SetDeviceRecords(hall, channel, records, 2) > 0);
        }
        auto *playback = qobject_cast<CPlaybackWidget *>(openTile(window, QStringLiteral("Playback")));
        QVERIFY(playback);
        for (int channel = 0; channel < 4; ++channel)
            CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeSelect, hall, channel)
                ->setCheckState(Qt::Checked);
        CPlaybackSearchDevice *search = playback->deviceSearch();
        search->beginEdit()->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
        search->endEdit()->setDateTime(QDateTime(QDate::currentDate(), QTime(23, 59, 59)));
        QSignalSpy searching(playback, &CPlaybackWidget::searchStateChanged);
        QTest::mouseClick(search->searchButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!searching.isEmpty() && !searching.last().at(0).toBool(), kWaitMs);
        drawn(window);
        judge(window, playback, QStringLiteral("Playback after a search"), QStringLiteral("day"), faults);
        report(faults);
    }

    // The device manager with its devices, the tour configuration and the
    // configuration window of a recorder.
    void dayManagement()
    {
        if (!onDisplay())
            QSKIP("needs a real display: CTest runs it under xvfb-run");
        if (underWindowManager())
            QSKIP("inside the main window: judged in the bare run");
        CZorvikMainWidget *window = windowIn(QStringLiteral("default"));
        QVERIFY(window);
        const long hall = deviceAt("10.4.0.2");
        QVERIFY(hall > 0);
        const QString day = QStringLiteral("day");
        Faults faults;
        for (const QString &caption : {QStringLiteral("Device Manager"), QStringLiteral("Tour Config")}) {
            QWidget *page = openTile(window, caption);
            QVERIFY2(page, qPrintable(caption));
            judge(window, page, caption, day, faults);
        }
        auto *config = qobject_cast<CDeviceConfigWidget *>(openTile(window, QStringLiteral("Device Config")));
        QVERIFY(config);
        emit config->bindDeviceChannel(hall, -1);
        QTRY_VERIFY_WITH_TIMEOUT(config->configPanel()->isEnabled(), kWaitMs);
        drawn(window);
        judge(window, config, QStringLiteral("Configuration window"), day, faults);
        window->onSelectedFuction(0);
        report(faults);
    }
};

ZORVIK_XTEST(tst_LookWalk)

} // namespace tst_lookwalk_cpp
#include "tst_lookwalk.moc"
