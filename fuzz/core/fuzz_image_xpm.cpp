#include "core/io/image.h"
#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// XPM pictures come from embedded text: any header, colour lines and pixel rows, with lines
// missing or cut short, must build an image within the limits or stop with a report, never
// reading past a line or writing past the pixels.

namespace {

void xpm_check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	Image::initialize_class();
	fuzz_clean_up_classes_at_exit();
	// Refused input is reported; the reports are not what is tested here.
	print_error_messages_enabled.clear();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	// One line per newline; each line its own allocation so that reading past it is caught.
	std::vector<std::string> lines(1);
	for (size_t i = 0; i < p_size && lines.size() < 256; i++) {
		if (p_data[i] == '\n') {
			lines.emplace_back();
		} else {
			lines.back().push_back(char(p_data[i]));
		}
	}
	std::vector<const char *> pointers;
	for (const std::string &line : lines) {
		pointers.push_back(line.c_str());
	}

	Image image(pointers.data(), int64_t(pointers.size()));
	if (!image.is_empty()) {
		xpm_check(image.get_format() == Image::FORMAT_RGB8 || image.get_format() == Image::FORMAT_RGBA8);
		xpm_check(image.get_width() >= 1 && image.get_width() <= 32767);
		xpm_check(image.get_height() >= 1 && image.get_height() <= 32767);
		xpm_check(image.get_data_size() ==
				Image::get_image_data_size(image.get_width(), image.get_height(), image.get_format(), false));
	}
	return 0;
}
