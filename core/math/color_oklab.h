#pragma once

// The Okhsl and Okhsv colour models: hue, saturation and lightness (or value) over the Oklab
// perceptual colour space, for sRGB-encoded channels. Single precision throughout, matching the
// colour-picker shaders that use the same steps. Colour's views and setters sit on these.
namespace Oklab {

struct Rgb {
	float r = 0;
	float g = 0;
	float b = 0;
};

// Hue (a full turn is 1), saturation, and lightness or value.
struct Hsx {
	float h = 0;
	float s = 0;
	float x = 0;
};

// Black gives (0, 0, 0). Greys give NaN for the hue and saturation: they have none.
Hsx srgb_to_okhsl(const Rgb &p_rgb);
// Lightness 1 gives white and 0 black exactly.
Rgb okhsl_to_srgb(const Hsx &p_hsl);
// Value 0 gives black exactly.
Rgb okhsv_to_srgb(const Hsx &p_hsv);

} // namespace Oklab
