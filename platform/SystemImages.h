#pragma once

// The system's predefined images behind LoadImageA. Private to the class
// library and its tests.

#include <cstdint>

namespace vcl {

// The size of the predefined check-box bitmap, 52 x 39 (13-pixel cells) by
// default. Its cells are width div 4 by height div 3 pixels; a remainder
// stays background at the right and bottom edges. A side of 0 means the
// system has no check-box bitmap: LoadImageA then gives 0 with ENOENT.
// EInvalidGraphic for a negative side or one beyond 32767 pixels.
void SetCheckBoxBitmapSize(int32_t width, int32_t height);
int32_t CheckBoxBitmapWidth();
int32_t CheckBoxBitmapHeight();

// The cells of the check-box bitmap: columns unchecked, checked, unchecked
// pressed, checked pressed; rows check box, radio button, disabled check box.
constexpr int32_t CheckBoxColumns = 4;
constexpr int32_t CheckBoxRows = 3;

}
