/*
 * Fits a picture by its height-to-width ratio: 400 x 1000 in a 200 x 100 box would be 500 high at
 * full width, so the height decides and gives 40 x 100.
 */
#include "picturefit.h"

#include <QtGlobal>

namespace PictureFit {

QSize fitted(const QSize &picture, const QSize &box)
{
    if (picture.width() <= 0 || picture.height() <= 0 || box.width() <= 0 || box.height() <= 0)
        return {};
    const double ratio = double(picture.height()) / picture.width();
    if (ratio * box.width() <= box.height())
        return QSize(box.width(), qMax(1, int(ratio * box.width())));
    return QSize(qMax(1, int(box.height() / ratio)), box.height());
}

} // namespace PictureFit
