// The palette entries of the area list, shared by its window and the area
// pick list so both look alike, and the longest typed tag search.
#pragma once

#include <cstddef>
#include <cstdint>

namespace arealist {

inline constexpr std::uint32_t kHeadingColour = 68;
inline constexpr std::uint32_t kBorderColour = 69;
inline constexpr std::uint32_t kCurrentColour = 71;
inline constexpr std::uint32_t kNormalColour = 73;
inline constexpr std::uint32_t kSearchColour = 74;
inline constexpr std::uint32_t kSeparatorColour = 75;
inline constexpr std::uint32_t kBorderStyle = 19;

inline constexpr std::size_t kMaxSearch = 49;

}  // namespace arealist
