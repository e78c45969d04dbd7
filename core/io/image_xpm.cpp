#include "core/io/image.h"

#include "core/math/color.h"
#include "core/string/ustring.h"
#include "core/templates/hash_map.h"

#include <climits>
#include <cstring>

namespace {

// A pixel key of up to five characters, packed byte by byte so that equal keys give equal numbers.
uint64_t xpm_key(const char *p_chars, int32_t p_length) {
	uint64_t key = 0;
	for (int32_t i = 0; i < p_length; i++) {
		key = (key << 8) | uint8_t(p_chars[i]);
	}
	return key;
}

int32_t xpm_header_field(const Vector<String> &p_fields, int64_t p_index) {
	if (p_index >= p_fields.size()) {
		return 0;
	}
	const int64_t value = p_fields[p_index].to_int();
	return value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : int32_t(value));
}

int32_t xpm_hex_digit(char p_char) {
	if (p_char >= '0' && p_char <= '9') {
		return p_char - '0';
	}
	if (p_char >= 'A' && p_char <= 'F') {
		return p_char - 'A' + 10;
	}
	if (p_char >= 'a' && p_char <= 'f') {
		return p_char - 'a' + 10;
	}
	return -1;
}

const char *xpm_skip_blanks(const char *p_chars) {
	while (*p_chars == ' ' || *p_chars == '\t') {
		p_chars++;
	}
	return p_chars;
}

// Reads the colour that follows a key: 'c', then '#' and up to six hex digits. False when the line
// gives no such colour (a colour name, say).
bool xpm_parse_colour(const char *p_rest, uint8_t r_rgb[3]) {
	const char *c = xpm_skip_blanks(p_rest);
	if (*c != 'c') {
		return false;
	}
	c = xpm_skip_blanks(c + 1);
	if (*c != '#') {
		return false;
	}
	c++;
	r_rgb[0] = r_rgb[1] = r_rgb[2] = 0;
	for (int32_t digit = 0; digit < 6; digit++) {
		const int32_t value = xpm_hex_digit(c[digit]);
		if (value < 0) {
			break;
		}
		r_rgb[digit / 2] = uint8_t(r_rgb[digit / 2] * 16 + value);
	}
	return true;
}

uint8_t xpm_channel_byte(float p_channel) {
	const float scaled = p_channel * 255.0f;
	return uint8_t(scaled < 0.0f ? 0.0f : (scaled > 255.0f ? 255.0f : scaled));
}

} // namespace

void Image::initialize_data(const char *const *p_xpm, int64_t p_line_count) {
	mipmaps = false;
	FAIL_NULL(p_xpm);
	FAIL_INDEX(0, p_line_count);
	FAIL_NULL(p_xpm[0]);

	const Vector<String> fields = String(p_xpm[0]).replace("\t", " ").split(" ");
	const int32_t size_width = xpm_header_field(fields, 0);
	const int32_t size_height = xpm_header_field(fields, 1);
	const int32_t colormap_size = xpm_header_field(fields, 2);
	const int32_t pixelchars = xpm_header_field(fields, 3);

	FAIL_COND(colormap_size > 32766);
	FAIL_COND(pixelchars > 5);
	FAIL_COND(size_width > 32767);
	FAIL_COND(size_height > 32767);
	// Below these there is nothing to read keys from, or no pixel storage to fill.
	FAIL_COND(pixelchars < 1);
	FAIL_COND(size_width < 1 || size_height < 1);

	HashMap<uint64_t, Color> colormap;
	bool has_alpha = false;
	for (int64_t line = 1; line <= colormap_size; line++) {
		FAIL_INDEX(line, p_line_count);
		const char *colour_line = p_xpm[line];
		FAIL_NULL(colour_line);
		FAIL_COND(strnlen(colour_line, size_t(pixelchars)) < size_t(pixelchars));

		uint8_t rgb[3];
		if (!xpm_parse_colour(colour_line + pixelchars, rgb)) {
			continue;
		}
		Color colour;
		if (rgb[0] == 255 && rgb[1] == 0 && rgb[2] == 255) {
			colour = Color(0, 0, 0, 0);
			has_alpha = true;
		} else {
			colour = Color(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
		}
		colormap[xpm_key(colour_line, pixelchars)] = colour;
	}

	initialize_data(size_width, size_height, false, has_alpha ? FORMAT_RGBA8 : FORMAT_RGB8);
	FAIL_COND(is_empty());
	uint8_t *w = data.ptrw();
	const int32_t pixel_size = has_alpha ? 4 : 3;
	const size_t row_chars = size_t(size_width) * size_t(pixelchars);

	for (int32_t y = 0; y < size_height; y++) {
		const int64_t line = 1 + int64_t(colormap_size > 0 ? colormap_size : 0) + y;
		FAIL_INDEX(line, p_line_count);
		const char *row = p_xpm[line];
		FAIL_NULL(row);
		FAIL_COND(strnlen(row, row_chars) < row_chars);

		for (int32_t x = 0; x < size_width; x++) {
			const Color *colorptr = colormap.getptr(xpm_key(row + size_t(x) * size_t(pixelchars), pixelchars));
			FAIL_NULL(colorptr);
			uint8_t *pixel = w + (size_t(y) * size_t(size_width) + size_t(x)) * size_t(pixel_size);
			pixel[0] = xpm_channel_byte(colorptr->r);
			pixel[1] = xpm_channel_byte(colorptr->g);
			pixel[2] = xpm_channel_byte(colorptr->b);
			if (has_alpha) {
				pixel[3] = xpm_channel_byte(colorptr->a);
			}
		}
	}
}
