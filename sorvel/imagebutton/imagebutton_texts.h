// The image-button subsystem's own names, byte for byte: the picture files'
// letters and extension.
#pragma once

namespace sorvel::texts {

inline constexpr const char* kNormalPicture = "N";
inline constexpr const char* kHoverPicture = "H";
inline constexpr const char* kPressedPicture = "P";
inline constexpr const char* kPictureExtension = ".BMP";

}  // namespace sorvel::texts
