#include "core/object/callable_method_pointer.h"

#include "core/string/ustring.h"

#include <bit>
#include <cstring>

void CallableCustomMethodPointerBase::set_comparison_data(const uint32_t *p_words, uint32_t p_size_in_bytes) {
	comparison_words = p_words;
	comparison_word_count = p_size_in_bytes / 4;
	// The MurmurHash3 block step over the words, with no tail and no finaliser.
	uint32_t h = 0x7F07C65;
	for (uint32_t i = 0; i < comparison_word_count; i++) {
		uint32_t k;
		memcpy(&k, comparison_words + i, sizeof(k));
		k *= 0xCC9E2D51;
		k = std::rotl(k, 15);
		k *= 0x1B873593;
		h ^= k;
		h = std::rotl(h, 13);
		h = h * 5 + 0xE6546B64;
	}
	comparison_hash = h;
}

bool CallableCustomMethodPointerBase::compare_equal(const CallableCustom *p_a, const CallableCustom *p_b) {
	const CallableCustomMethodPointerBase *a = static_cast<const CallableCustomMethodPointerBase *>(p_a);
	const CallableCustomMethodPointerBase *b = static_cast<const CallableCustomMethodPointerBase *>(p_b);
	if (a->comparison_word_count != b->comparison_word_count) {
		return false;
	}
	return memcmp(a->comparison_words, b->comparison_words, size_t(a->comparison_word_count) * 4) == 0;
}

bool CallableCustomMethodPointerBase::compare_less(const CallableCustom *p_a, const CallableCustom *p_b) {
	const CallableCustomMethodPointerBase *a = static_cast<const CallableCustomMethodPointerBase *>(p_a);
	const CallableCustomMethodPointerBase *b = static_cast<const CallableCustomMethodPointerBase *>(p_b);
	if (a->comparison_word_count != b->comparison_word_count) {
		return a->comparison_word_count < b->comparison_word_count;
	}
	// memcmp compares unsigned bytes in memory order; the first difference decides.
	return memcmp(a->comparison_words, b->comparison_words, size_t(a->comparison_word_count) * 4) < 0;
}

String CallableCustomMethodPointerBase::get_as_text() const {
	return String();
}

StringName CallableCustomMethodPointerBase::get_method() const {
	return StringName();
}
