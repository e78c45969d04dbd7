#pragma once

#include "core/string/ustring.h"
#include "core/variant/array.h"
#include "core/variant/dictionary.h"
#include "core/variant/variant.h"

#include <cstdint>
#include <cstring>

// Turns fuzz bytes into small numbers, names and values for the object-model targets.
struct ObjectFuzzReader {
	const uint8_t *data;
	size_t size;
	size_t at = 0;

	bool more() const { return at < size; }
	uint8_t byte() { return more() ? data[at++] : 0; }
	int64_t number() {
		int64_t value = 0;
		const size_t count = size - at < 8 ? size - at : 8;
		memcpy(&value, data + at, count);
		at += count;
		return value;
	}
	String text() {
		char buffer[12] = {};
		const size_t length = byte() % 12;
		for (size_t i = 0; i < length; i++) {
			buffer[i] = char(byte());
		}
		return String(buffer, int64_t(length));
	}
	// `p_object` may appear among the values, as scripts pass objects around.
	Variant value(Object *p_object, int p_depth = 0) {
		switch (byte() % 8) {
			case 0:
				return Variant(number());
			case 1:
				return Variant(double(number()) / 7.0);
			case 2:
				return Variant(text());
			case 3:
				return Variant(StringName(text()));
			case 4:
				return Variant(static_cast<const Object *>(p_object));
			case 5: {
				Dictionary dictionary;
				if (p_depth < 3) {
					const int count = byte() % 4;
					for (int i = 0; i < count && more(); i++) {
						dictionary[text()] = value(p_object, p_depth + 1);
					}
				}
				return dictionary;
			}
			case 6: {
				Array array;
				if (p_depth < 3) {
					const int count = byte() % 4;
					for (int i = 0; i < count && more(); i++) {
						array.push_back(value(p_object, p_depth + 1));
					}
				}
				return array;
			}
			default:
				return Variant();
		}
	}
};
