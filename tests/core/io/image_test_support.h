#pragma once

#include "core/io/image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

// An image of the given size and format whose first bytes are `p_bytes` (the rest stay zero).
inline Ref<Image> make_image(int32_t p_width, int32_t p_height, Image::Format p_format,
		std::initializer_list<uint8_t> p_bytes = {}, bool p_mipmaps = false) {
	Ref<Image> image = Image::create(p_width, p_height, p_mipmaps, p_format);
	uint8_t *bytes = image->ptrw();
	size_t i = 0;
	for (uint8_t byte : p_bytes) {
		bytes[i++] = byte;
	}
	return image;
}

// 16-bit values stored little-endian from the first byte on.
inline void write_u16s(Image &p_image, std::initializer_list<uint16_t> p_values, size_t p_first_byte = 0) {
	uint8_t *bytes = p_image.ptrw() + p_first_byte;
	for (uint16_t value : p_values) {
		*bytes++ = uint8_t(value);
		*bytes++ = uint8_t(value >> 8);
	}
}

inline void write_floats(Image &p_image, std::initializer_list<float> p_values) {
	uint8_t *bytes = p_image.ptrw();
	for (float value : p_values) {
		memcpy(bytes, &value, sizeof(float));
		bytes += sizeof(float);
	}
}

inline std::vector<uint8_t> bytes_of(const Image &p_image) {
	const int64_t size = Image::get_image_data_size(p_image.get_width(), p_image.get_height(),
			p_image.get_format(), p_image.has_mipmaps());
	return p_image.is_empty() ? std::vector<uint8_t>() : std::vector<uint8_t>(p_image.ptr(), p_image.ptr() + size);
}

inline std::vector<uint16_t> u16s_of(const Image &p_image) {
	const std::vector<uint8_t> bytes = bytes_of(p_image);
	std::vector<uint16_t> values(bytes.size() / 2);
	for (size_t i = 0; i < values.size(); i++) {
		values[i] = uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
	}
	return values;
}

inline std::vector<float> floats_of(const Image &p_image) {
	const std::vector<uint8_t> bytes = bytes_of(p_image);
	std::vector<float> values(bytes.size() / sizeof(float));
	memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
	return values;
}

// The bytes of one level.
inline std::vector<uint8_t> level_bytes(const Image &p_image, int32_t p_level) {
	int64_t offset = 0;
	int64_t size = 0;
	p_image.get_mipmap_offset_and_size(p_level, offset, size);
	return std::vector<uint8_t>(p_image.ptr() + offset, p_image.ptr() + offset + size);
}
