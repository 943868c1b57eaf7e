// The uplift titles come before the kPa ones: an uplift test keeps its own names in kPa too.
#include "curves/curve_page_titles.h"

namespace kpx {

CurvePageTitles CurvePageTitlesFor(int testDirection, int loadUnit) {
    if (testDirection == 2)
        return {"U-δ曲线", "δ-lgt曲线", "δ-lgU曲线"};
    if (loadUnit != 0)
        return {"p-s曲线", "s-lgt曲线", "s-lgp曲线"};
    return kFirstCurvePageTitles;
}

} // namespace kpx
