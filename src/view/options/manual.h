#pragma once
// The eleven manual adjustments: a switch chip and a number field for its amount.
#include <cstddef>
#include <span>

#include "view/options/controls.h"

namespace view::options {

struct ManualAdjust {
    const char* chip;     // translation key of the chip's label
    const char* chipEnd;  // appended untranslated ("%" or "")
    BoolField flag;
    const char* label;     // translation key of the field's label
    const char* labelEnd;  // ":" or "%:"
    const char* amount;    // the integer field's registry name; also the field's key
    ControllerField controller;
    std::size_t maxChars;
    float width;
};

// In the section's order.
std::span<const ManualAdjust> manualAdjustTable();

}  // namespace view::options
