// The world of a look test of configuration pages and dialogs: a simulated
// library without devices, the built skins in the program folder, and on
// leaving the configuration window the pages attached to and the skin.
#pragma once

#include "shippedskin.h"
#include "simworld.h"
#include "tests/look/pixelmeasure.h"

#include "core/cappversioninfo.h"
#include "core/cfuncwidgetmanager.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "kestrinsim.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <climits>

namespace ZorvikTest {

class PageLookWorld
{
public:
    bool setUp() { return m_world.setUp(SimWorld::NoCatalogue) && linkBuiltSkin(m_world.path()); }
    void tearDown()
    {
        // Pages shown outside the window attach to the program's own.
        KestrinSim_WaitIdle(5000);
        if (CFuncWidgetManager *manager = CFuncWidgetManager::existing())
            delete manager->existingFuncWidget(Widget_DeviceConfig);
        CFuncWidgetManager::Uninstance();
        CAppVersionInfo::Uninstance();
        m_world.tearDown();
        dropShippedSkin();
    }
    // The program's configuration window, shown at the size the look tests
    // measure; null when it cannot be shown.
    CDeviceConfigWidget *shownWindow()
    {
        auto *window =
            qobject_cast<CDeviceConfigWidget *>(CFuncWidgetManager::Instance()->getFuncWidget(Widget_DeviceConfig));
        if (!window)
            return nullptr;
        window->resize(1400, 900);
        window->show();
        return QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }
    // The shipped skin of `theme` in the world's program folder.
    bool applySkin(const QString &theme) { return !applyShippedSkin(m_world.path(), theme).isEmpty(); }
    QString path() const { return m_world.path(); }

private:
    SimWorld m_world;
};

// What the operator sees of top on shot (a picture of shotOf, which holds
// top): every shown child inside its parent; every caption, button, list
// and field text whole; every label and button text at 3:1 at least against
// what lies around it, unless it is greyed.  `skip`, `alsoSkip` and their
// children are left out.
inline void checkShown(QWidget *top, const QImage &shot, QWidget *shotOf, const QWidget *skip = nullptr,
                       const QList<QWidget *> &alsoSkip = {})
{
    const QByteArray name = top->metaObject()->className();
    const auto skipped = [&](const QWidget *w) {
        if (skip && (w == skip || skip->isAncestorOf(w)))
            return true;
        for (const QWidget *s : alsoSkip)
            if (w == s || s->isAncestorOf(w))
                return true;
        return false;
    };
    for (QWidget *w : top->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(top) || w->isWindow() || skipped(w))
            continue;
        const QByteArray what = name + ": " + w->metaObject()->className() + ' ' + w->objectName().toLatin1();
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), what.constData());
        QString text;
        int room = w->width();
        bool measured = false;
        if (auto *label = qobject_cast<QLabel *>(w); label && !label->wordWrap() && label->pixmap().isNull()) {
            text = label->text();
            room = label->contentsRect().width();
            measured = true;
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            // A caption is whole when it fits beside its indicator, even
            // where the style's size hint asks for more padding.
            text = button->text();
            int indicator = 4;
            if (qobject_cast<QCheckBox *>(w))
                indicator += w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
                             + w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
            else if (qobject_cast<QRadioButton *>(w))
                indicator += w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w)
                             + w->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
            room = button->sizeHint().width() <= button->width() ? INT_MAX : button->width() - indicator;
            measured = true;
        } else if (auto *box = qobject_cast<QComboBox *>(w)) {
            text = box->currentText();
            room = box->sizeHint().width() <= box->width()
                           || box->fontMetrics().horizontalAdvance(text) < box->width() - 20
                       ? INT_MAX
                       : 0;
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            text = edit->text();
            room = edit->width() - 6;
        }
        if (text.trimmed().isEmpty() || text.startsWith(QLatin1Char('<')))
            continue;
        QVERIFY2(w->fontMetrics().horizontalAdvance(text) <= room, qPrintable(what + " cut: " + text));
        // A greyed control is meant to recede: it needs to be whole, not
        // to stand out.
        if (!measured || !w->isEnabled())
            continue;
        const QRect r = QRect(w->mapTo(shotOf, QPoint(1, 1)), w->size() - QSize(2, 2)).intersected(shot.rect());
        const double c = PixelMeasure::textIn(shot, r).contrast;
        QVERIFY2(c >= 3.0, qPrintable(what + " \"" + text + "\" " + QString::number(c, 'f', 2) + ":1"));
    }
}

} // namespace ZorvikTest
