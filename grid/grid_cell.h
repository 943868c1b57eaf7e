// One cell of the grid: its state, format, text, image, colours, user value and font.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dc_types.h"
#include "platform/object.h"

namespace kpx {

class CGridCell : public CObject {
public:
    std::string_view GetRuntimeClassName() const override { return "CGridCell"; }

    unsigned state = 0;
    unsigned format = 0;
    std::string text;
    int image = -1;
    COLORREF bkColor = CLR_DEFAULT;
    COLORREF fgColor = CLR_DEFAULT;
    std::uint32_t param = 0;
    LogFont font;
};

} // namespace kpx
