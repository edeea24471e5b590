/*
 * Packs colours into one 32-bit number and names the palette. rgba and withOpacity compute a value
 * directly and can run at compile time, while each shorthand hands its own Swatch and the shade to
 * material, so the shade rules live in one place.
 */
#pragma once
// Colours as 0xAARRGGBB, with the Material Design palette by swatch and shade.
#include <cstdint>

namespace view {

using Color = std::uint32_t;

inline constexpr Color kTransparent = 0x00000000;
inline constexpr Color kBlack = 0xFF000000;
inline constexpr Color kWhite = 0xFFFFFFFF;

// Adding 0.5 rounds to the nearest step: opacity 0.8 gives 204, or 0xCC. opacity must lie from 0
// to 1, as a larger one overflows the top byte. r, g and b keep their low 8 bits, so 256 wraps to
// 0.
constexpr Color rgba(int r, int g, int b, double opacity) {
    auto a = static_cast<std::uint32_t>(opacity * 255.0 + 0.5);
    return (a << 24) | (std::uint32_t(r & 255) << 16) | (std::uint32_t(g & 255) << 8) | std::uint32_t(b & 255);
}
// Replaces the alpha that c had instead of scaling it, so a half-clear colour with opacity 1
// becomes solid.
constexpr Color withOpacity(Color c, double opacity) {
    return (c & 0x00FFFFFFu) | (static_cast<std::uint32_t>(opacity * 255.0 + 0.5) << 24);
}

// clang-format off
enum class Swatch : std::uint8_t {
    // The values are implicit, Red 0 to BlueGrey 18; a name added in the middle renumbers those
    // after it.
    Red, Pink, Purple, DeepPurple, Indigo, Blue, LightBlue, Cyan, Teal, Green,
    LightGreen, Lime, Yellow, Amber, Orange, DeepOrange, Brown, Grey, BlueGrey,
};
// clang-format on

// Shades 50, 100, 200, ..., 900; accents 0xA100, 0xA200, 0xA400, 0xA700 (none
// for brown, grey and blue grey). Any other shade gives shade 500.
Color material(Swatch s, int shade = 500);

// Shorthands in the palette's own words: grey(500), blue(700), redAccent(400) ...
inline Color red(int shade = 500) { return material(Swatch::Red, shade); }
inline Color pink(int shade = 500) { return material(Swatch::Pink, shade); }
inline Color purple(int shade = 500) { return material(Swatch::Purple, shade); }
inline Color deepPurple(int shade = 500) { return material(Swatch::DeepPurple, shade); }
inline Color indigo(int shade = 500) { return material(Swatch::Indigo, shade); }
inline Color blue(int shade = 500) { return material(Swatch::Blue, shade); }
inline Color lightBlue(int shade = 500) { return material(Swatch::LightBlue, shade); }
inline Color cyan(int shade = 500) { return material(Swatch::Cyan, shade); }
inline Color teal(int shade = 500) { return material(Swatch::Teal, shade); }
inline Color green(int shade = 500) { return material(Swatch::Green, shade); }
inline Color lightGreen(int shade = 500) { return material(Swatch::LightGreen, shade); }
inline Color lime(int shade = 500) { return material(Swatch::Lime, shade); }
inline Color yellow(int shade = 500) { return material(Swatch::Yellow, shade); }
inline Color amber(int shade = 500) { return material(Swatch::Amber, shade); }
inline Color orange(int shade = 500) { return material(Swatch::Orange, shade); }
inline Color deepOrange(int shade = 500) { return material(Swatch::DeepOrange, shade); }
inline Color brown(int shade = 500) { return material(Swatch::Brown, shade); }
inline Color grey(int shade = 500) { return material(Swatch::Grey, shade); }
inline Color blueGrey(int shade = 500) { return material(Swatch::BlueGrey, shade); }

}  // namespace view
