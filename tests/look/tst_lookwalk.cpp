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
#include "pixelmeasure.h"
#include "shippedskin.h"
#include "simworld.h"
#include "xtest.h"

#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "devconfig/system/cconfigpagebase.h"
#include "devconfig/system/cdeviceconfigpanel.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "devices/cdevicetree.h"
#include "devices/cdevicetreeview.h"
#include "devices/cdevicetreewidget.h"
#include "devices/cmodelmanager.h"
#include "shell/cbuttonpanel.h"
#include "shell/cloadingwidget.h"
#include "kestrinsim.h"
#include "liveview/cdisplaywidget.h"
#include "liveview/crealplaywidget.h"
#include "liveview/videownd/qsubwidget.h"
#include "playback/cplaybacksearchdevice.h"
#include "playback/cplaybackwidget.h"
#include "shell/chomewidget.h"
#include "tests/playback/recordlistfixture.h"
#include "shell/czorvikmainwidget.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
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
#include <QRegion>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QStandardItem>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace PixelMeasure;

namespace {

constexpr int kWaitMs = 10000;
constexpr double kMinContrast = 3.0;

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
    // The devices whose configuration pages the walk opens, one of each kind
    // of the demo set and a camera with the smart alarms; added by the first
    // walk.
    QList<DeviceKind> m_kinds;

    static QString shotFolder(const QString &theme)
    {
        const QString dir = QStringLiteral(ZORVIK_BUILD_DIR "/look-walk/") + theme;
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
            if (top == window || !top->isVisible())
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
        if (loading()) {
            (void)QTest::qWaitFor([&loading] { return !loading(); }, kWaitMs);
            QTest::qWait(50);
        }
    }

    // Judges one page of the window; the faults found are added.
    static void judge(QWidget *window, QWidget *page, const QString &name, const QString &theme, Faults &faults)
    {
        settle(page);
        const QImage screen = screenOf(window);
        screen.save(shotFolder(theme) + QLatin1Char('/') + QString(name).replace(QLatin1Char(' '), QLatin1Char('_'))
                    + QStringLiteral(".png"));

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
            QTest::qWait(200);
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

    // The windows of the application shown now.
    static QSet<QWidget *> shownWindows()
    {
        QSet<QWidget *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                out.insert(w);
        return out;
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
                const Qt::WindowType type = w->windowType();
                if (type == Qt::ToolTip || type == Qt::Popup || !QTest::qWaitForWindowExposed(w.data()))
                    continue;
                QTest::qWait(50); // the posted layouts and paints
                // A layer that only shades what is under it has nothing to read.
                if (!w || !w->isVisible() || w->findChildren<QWidget *>().isEmpty())
                    continue;
                const QString shown = name + QStringLiteral(" - ") + titleOf(w);
                opened << shown;
                judge(w, w, shown, theme, faults);
            }
            for (auto it = fresh.crbegin(); it != fresh.crend(); ++it) {
                QWidget *w = it->data();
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
        const QSet<QWidget *> before = shownWindows();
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
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(30); // windows shown by posted events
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
                                 const QString &theme, Faults &faults, QStringList &reached, QStringList &windows)
    {
        window->onSelectedFuction(0);
        QTest::mouseClick(tile, Qt::LeftButton);
        auto *config = qobject_cast<CDeviceConfigWidget *>(window->currentPage());
        QVERIFY(config);
        CDeviceConfigPanel *panel = config->configPanel();
        ConfigJudged judged;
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
                QTest::qWait(50);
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
        // The pages that only some kinds of device offer were reached.
        using namespace CapabilityRules;
        for (int function : {Func_CameraParam, Func_PTZ, Func_DigitalChannel, Func_ChannelStatus, Func_AIBox,
                             Func_SmartAlert, Func_IntelligentAlarm, Func_HumanDetect, Func_FaceDetect,
                             Func_PlateDetect, Func_VideoAnalyse})
            QVERIFY2(judged.functions.contains(function),
                     qPrintable(QStringLiteral("function %1 was not reached").arg(function)));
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
        QTest::qWait(50);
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
                QTest::qWait(50);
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
            const auto back = [config, panel, open]() -> QWidget * {
                config->onReturnMainPanel();
                if (!QTest::qWaitFor([panel] { return panel->isEnabled(); }, kWaitMs))
                    return nullptr;
                open();
                QTest::qWait(50);
                QWidget *again = config->stack()->currentWidget();
                return again != panel ? again : nullptr;
            };
            walkWindowsOf(window, page, name, theme, faults, windows, back);
        }
        config->onReturnMainPanel();
    }

    // The device models, following the devices from the first call on.
    static void listDevices()
    {
        static bool listed = false;
        if (listed)
            return;
        listed = true;
        CModelManager::Instance();
        CGlobalLogic::Instance()->updateDeviceList();
    }

private slots:
    void initTestCase()
    {
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue));
        QVERIFY(ZorvikTest::linkBuiltSkin(m_world.path()));
        // The demo set's device kinds, and two recorders of the walk's own.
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
                                          "capabilityBytes = 31, 178, 181\n"), 3);
    }

    void cleanupTestCase()
    {
        CRealPlayWidget::setMemoryProbe({});
        KestrinSim_WaitIdle(kWaitMs);
        CFuncWidgetManager::Uninstance();
        CModelManager::Uninstance();
        m_world.tearDown();
        ZorvikTest::dropShippedSkin();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }

    void everyPageReadable_data() { ZorvikTest::addThemeRows(); }
    void everyPageReadable()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a real display: CTest runs it under xvfb-run");
        QFETCH(QString, theme);
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), theme).isEmpty());
        // The pages are made anew in each theme.
        CFuncWidgetManager::Uninstance();
        if (!m_recorder) {
            listDevices();
            m_recorder = ZorvikTest::SimWorld::addDevice(0, "10.4.0.1");
            m_kinds << DeviceKind{QStringLiteral("analog recorder"), m_recorder};
            const std::pair<const char *, const char *> demoKinds[] = {
                {"recorder with digital channels", "192.168.1.11"},
                {"IP camera", "192.168.1.20"},
                {"PTZ dome", "192.168.1.30"},
                {"fisheye camera", "192.168.1.31"},
                {"decoder", "192.168.1.40"},
                {"lighting controller", "192.168.1.50"},
                {"plate camera", "192.168.1.60"},
                {"camera with smart alarms", "10.4.0.3"},
            };
            for (const auto &[kind, address] : demoKinds) {
                const long id = ZorvikTest::SimWorld::addDevice(0, address);
                QVERIFY2(id > 0, kind);
                m_kinds << DeviceKind{QString::fromLatin1(kind), id};
            }
        }
        const long recorder = m_recorder;
        QVERIFY(recorder > 0);
        QTRY_VERIFY_WITH_TIMEOUT(CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal, recorder, 3),
                                 kWaitMs);
        // The device lists take their state colours from the skin of the
        // start; the program changes skins at its next start, where the
        // lists hear the state again.
        for (const DeviceKind &device : std::as_const(m_kinds))
            CModelManager::Instance()->onDeviceStatusChanged(device.id, 1);

        auto window =
            std::make_unique<CZorvikMainWidget>(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        window->resize(1400, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        Faults faults;
        QStringList opened;
        judge(window.get(), window->homeWidget(), QStringLiteral("Home"), theme, faults);
        const QStringList captions = ZorvikTest::homeCaptions(window->homeWidget());
        QVERIFY(captions.size() >= 10);
        for (const QString &caption : captions) {
            QAbstractButton *tile = ZorvikTest::homeButton(window->homeWidget(), caption);
            QVERIFY(tile);
            window->onSelectedFuction(0);
            QTest::mouseClick(tile, Qt::LeftButton);
            QWidget *page = window->currentPage();
            QVERIFY2(page && page != window->homeWidget(), qPrintable(caption));
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            QTest::qWait(50); // the posted layouts and paints of the new page
            judge(window.get(), page, caption, theme, faults);
            // The configuration window's buttons lead to its pages, walked below.
            if (qobject_cast<CDeviceConfigWidget *>(page))
                continue;
            const auto back = [&window, tile]() -> QWidget * {
                window->onSelectedFuction(0);
                QTest::mouseClick(tile, Qt::LeftButton);
                QTest::qWait(50);
                return window->currentPage();
            };
            walkWindowsOf(window.get(), page, caption, theme, faults, opened, back);
        }
        QAbstractButton *configTile = ZorvikTest::homeButton(window->homeWidget(), QStringLiteral("Device Config"));
        QVERIFY(configTile);
        QStringList configPages;
        walkConfigWindow(window.get(), configTile, m_kinds, theme, faults, configPages, opened);
        if (QTest::currentTestFailed())
            return;
        qInfo("%s: windows opened: %s", qPrintable(theme), qPrintable(opened.join(QStringLiteral("; "))));
        for (const QString &line : std::as_const(configPages))
            qInfo("%s: configuration pages of the %s", qPrintable(theme), qPrintable(line));
        window.reset();
        for (int w = 0; w < 64; ++w)
            CGlobalLogic::Instance()->stopRealPlayByWnd(w, 0);
        for (const QString &fault : std::as_const(faults.list))
            qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.list.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.list.size())));
    }

    // The screens of an operator's day in the default skin, kept in the build
    // folder ("look-walk/day/"): Monitor with sixteen panes playing, Playback
    // after a search, the device manager with its devices, the configuration
    // window of a recorder and the tour configuration.  Each is judged as
    // the walk judges its pages.
    void operatorScreens()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a real display: CTest runs it under xvfb-run");
        QVERIFY(!ZorvikTest::applyShippedSkin(m_world.path(), QStringLiteral("default")).isEmpty());
        CFuncWidgetManager::Uninstance();
        listDevices();
        const long hall = ZorvikTest::SimWorld::addDevice(0, "10.4.0.2");
        QVERIFY(hall > 0);
        QTRY_VERIFY_WITH_TIMEOUT(CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal, hall, 15),
                                 kWaitMs);
        // A start in this skin: the lists hear the states again.
        for (const DeviceKind &device : std::as_const(m_kinds))
            CModelManager::Instance()->onDeviceStatusChanged(device.id, 1);
        auto window =
            std::make_unique<CZorvikMainWidget>(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        window->resize(1400, 900);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QString day = QStringLiteral("day");
        Faults faults;
        const auto open = [&window](const QString &caption) -> QWidget * {
            QAbstractButton *tile = ZorvikTest::homeButton(window->homeWidget(), caption);
            if (!tile)
                return nullptr;
            window->onSelectedFuction(0);
            QTest::mouseClick(tile, Qt::LeftButton);
            QTest::qWait(50);
            return window->currentPage();
        };

        // Monitor: the sixteen channels of the hall's recorder, playing.
        auto *monitor = qobject_cast<CRealPlayWidget *>(open(QStringLiteral("Monitor")));
        QVERIFY(monitor);
        // The memory guard reads a working set of a plain build: a
        // sanitizer's own memory would stop the play it guards.
        CRealPlayWidget::setMemoryProbe([] { return 200; });
        monitor->onPlayDevice(hall, 1);
        const auto playing = [monitor] {
            int n = 0;
            for (QSubWidget *pane : monitor->displayWidget()->findChildren<QSubWidget *>())
                n += pane->isVisible() && pane->GetWndStatus() ? 1 : 0;
            return n;
        };
        QTRY_COMPARE_WITH_TIMEOUT(playing(), 16, kWaitMs);
        QTest::qWait(300); // a few frames in every pane
        judge(window.get(), monitor, QStringLiteral("Monitor 16 panes"), day, faults);

        // Playback: a search of the day on the recorder's first channels.
        const QDateTime begin(QDate::currentDate(), QTime(8, 0));
        for (int channel = 0; channel < 4; ++channel) {
            const tagKestrin_RecordInfo records[] = {
                RecordListFixture::record(hall, channel, begin.toSecsSinceEpoch(), 3600, 3, 0, "/disk1/a.h264"),
                RecordListFixture::record(hall, channel, begin.addSecs(7200).toSecsSinceEpoch(), 1800, 3, 0,
                                          "/disk1/b.h264")};
            QVERIFY(KestrinSim_SetDeviceRecords(hall, channel, records, 2) > 0);
        }
        auto *playback = qobject_cast<CPlaybackWidget *>(open(QStringLiteral("Playback")));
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
        QTest::qWait(50);
        judge(window.get(), playback, QStringLiteral("Playback after a search"), day, faults);

        for (const QString &caption : {QStringLiteral("Device Manager"), QStringLiteral("Tour Config")}) {
            QWidget *page = open(caption);
            QVERIFY2(page, qPrintable(caption));
            judge(window.get(), page, caption, day, faults);
        }
        // The configuration window with the hall's recorder bound.
        auto *config = qobject_cast<CDeviceConfigWidget *>(open(QStringLiteral("Device Config")));
        QVERIFY(config);
        emit config->bindDeviceChannel(hall, -1);
        QTRY_VERIFY_WITH_TIMEOUT(config->configPanel()->isEnabled(), kWaitMs);
        QTest::qWait(50);
        judge(window.get(), config, QStringLiteral("Configuration window"), day, faults);

        monitor->onStopDevice(hall);
        CRealPlayWidget::setMemoryProbe({});
        window.reset();
        for (const QString &fault : std::as_const(faults.list))
            qWarning("%s", qPrintable(fault));
        QVERIFY2(faults.list.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(faults.list.size())));
    }
};

ZORVIK_XTEST(tst_LookWalk)
#include "tst_lookwalk.moc"
