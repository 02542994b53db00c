// Controls that stand side by side keep a visible gap between them: two
// buttons that touch read as one, two numbers that touch as one number.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace ZorvikTest {

// The blank pixels between two rectangles along the axis that separates
// them most: 0 when they touch, negative when they overlap.
inline int gapBetween(const QRect &a, const QRect &b)
{
    const int dx = std::max(b.left() - a.right() - 1, a.left() - b.right() - 1);
    const int dy = std::max(b.top() - a.bottom() - 1, a.top() - b.bottom() - 1);
    return std::max(dx, dy);
}

// Empty when every two of `rects` lie at least `gap` pixels apart;
// otherwise the first pair that does not, named by `names`.
inline QString closerThan(const QList<QRect> &rects, const QStringList &names, int gap)
{
    for (int i = 0; i < rects.size(); ++i)
        for (int j = i + 1; j < rects.size(); ++j)
            if (gapBetween(rects[i], rects[j]) < gap)
                return QStringLiteral("\"%1\" and \"%2\" are %3 px apart")
                    .arg(names.value(i), names.value(j))
                    .arg(gapBetween(rects[i], rects[j]));
    return QString();
}

// The same for shown widgets, compared where their window shows them;
// each is named by its text when it has one, else by its object name.
inline QString closerThan(const QList<QWidget *> &widgets, int gap)
{
    QList<QRect> rects;
    QStringList names;
    for (QWidget *w : widgets) {
        if (!w->isVisible())
            continue;
        rects << QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
        const QVariant text = w->property("text");
        names << (text.toString().isEmpty() ? w->objectName() : text.toString());
    }
    return closerThan(rects, names, gap);
}

} // namespace ZorvikTest
