// Cells and column titles of an item view that are too narrow for their
// text show the whole text as their tool tip.  A cell whose model gives a
// tool tip of its own keeps it.
#pragma once

class QAbstractItemView;

namespace CutTextTips {

// Installs the tips on the view's cells and on its horizontal header's
// titles, for as long as the view lives.
void install(QAbstractItemView *view);

} // namespace CutTextTips
