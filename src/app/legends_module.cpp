// talvo-legends.so: the legend sheets (cairo, Pango) for kbdtool, which loads it only to draw
// one.
#include "legend_library.h"

extern "C" __attribute__((visibility("default"))) const talvo::LegendLibrary* talvoLegendLibrary() {
    static const talvo::LegendLibrary library{
        {}, &talvo::sheetFormatForName, &talvo::renderLegendSheet};
    return &library;
}
