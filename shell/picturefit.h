// The size a captured picture is shown at on a label of bounded size.
#pragma once

#include <QSize>

namespace PictureFit {

// The picture at its own proportions, as wide as `box` where it is then no
// taller than the box, else as high as the box (width and height each the
// other side times the picture's proportion, truncated), and at least one
// pixel each way: a 4 x 4000 capture never makes a label half a million
// pixels high.  Empty for an empty picture or box.
QSize fitted(const QSize &picture, const QSize &box);

} // namespace PictureFit
