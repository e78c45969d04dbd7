#include "core/string/optimized_translation.h"

#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"
#include "core/string/narrow_string.h"
#include "core/string/smaz_decoder.h"
#include "core/templates/list.h"
#include "core/variant/variant.h"

namespace {

// Words of a bucket before its elements (count and seed), and words per element.
constexpr int64_t BUCKET_HEADER_WORDS = 2;
constexpr int64_t ELEMENT_WORDS = 4;

} // namespace

uint32_t OptimizedTranslation::hash_bytes(const uint8_t *p_bytes, int64_t p_size, uint32_t p_seed) {
	uint32_t value = p_seed == 0 ? HASH_PRIME : p_seed;
	for (int64_t i = 0; i < p_size; i++) {
		value = (value * HASH_PRIME) ^ uint32_t(p_bytes[i]);
	}
	return value;
}

void OptimizedTranslation::_report_malformed() const {
	if (!malformed_reported.exchange(true)) {
		REPORT_ERROR("Compressed translation tables are malformed; affected messages stay untranslated.");
	}
}

bool OptimizedTranslation::_bucket_at(uint32_t p_slot, int64_t &r_word, int32_t &r_count) const {
	const int64_t word = int64_t(p_slot);
	if (word + BUCKET_HEADER_WORDS > bucket_table.size()) {
		return false;
	}
	r_word = word;
	r_count = bucket_table[word];
	if (r_count > 0 && word + BUCKET_HEADER_WORDS + int64_t(r_count) * ELEMENT_WORDS > bucket_table.size()) {
		return false;
	}
	return true;
}

bool OptimizedTranslation::_decode_element(int64_t p_word, String &r_text) const {
	const int64_t offset = int64_t(uint32_t(bucket_table[p_word + 1]));
	const int64_t compressed_size = int64_t(uint32_t(bucket_table[p_word + 2]));
	const int64_t uncompressed_size = int64_t(uint32_t(bucket_table[p_word + 3]));
	if (offset + compressed_size > strings.size()) {
		return false;
	}
	const uint8_t *stored = strings.ptr() + offset;
	r_text = String();
	if (compressed_size == uncompressed_size) {
		r_text.append_utf8(reinterpret_cast<const char *>(stored), uncompressed_size);
		return true;
	}
	// Also keeps the buffer below what the compressed bytes could possibly expand to.
	if (uncompressed_size > compressed_size * SMAZ_MAX_EXPANSION_PER_BYTE) {
		return false;
	}
	Vector<uint8_t> buffer;
	buffer.resize(uncompressed_size + 1);
	uint8_t *out = buffer.ptrw();
	const int64_t written = smaz_decompress(stored, compressed_size, out, uncompressed_size);
	if (written != uncompressed_size) {
		return false;
	}
	out[uncompressed_size] = 0;
	r_text.append_utf8(reinterpret_cast<const char *>(out), -1);
	return true;
}

StringName OptimizedTranslation::get_message(const StringName &p_src_text, const StringName &p_context) const {
	(void)p_context;
	const int64_t slot_count = hash_table.size();
	if (slot_count == 0) {
		return StringName();
	}
	const NarrowString source = String(p_src_text).to_utf8_bytes();
	const uint8_t *bytes = reinterpret_cast<const uint8_t *>(source.get_data());
	const uint32_t first_hash = hash_bytes(bytes, source.length(), 0);
	const uint32_t slot = uint32_t(hash_table[int64_t(first_hash % uint32_t(slot_count))]);
	if (slot == EMPTY_SLOT) {
		return StringName();
	}
	int64_t word = 0;
	int32_t count = 0;
	if (!_bucket_at(slot, word, count)) {
		_report_malformed();
		return StringName();
	}
	const uint32_t second_hash = hash_bytes(bytes, source.length(), uint32_t(bucket_table[word + 1]));
	for (int32_t k = 0; k < count; k++) {
		const int64_t element = word + BUCKET_HEADER_WORDS + int64_t(k) * ELEMENT_WORDS;
		if (uint32_t(bucket_table[element]) != second_hash) {
			continue;
		}
		String text;
		if (!_decode_element(element, text)) {
			_report_malformed();
			return StringName();
		}
		return StringName(text);
	}
	return StringName();
}

StringName OptimizedTranslation::get_plural_message(const StringName &p_src_text, const StringName &p_plural_text,
		int p_n, const StringName &p_context) const {
	(void)p_plural_text;
	(void)p_n;
	return get_message(p_src_text, p_context);
}

Vector<String> OptimizedTranslation::get_translated_message_list() const {
	Vector<String> texts;
	for (int64_t i = 0; i < hash_table.size(); i++) {
		const uint32_t slot = uint32_t(hash_table[i]);
		if (slot == EMPTY_SLOT) {
			continue;
		}
		int64_t word = 0;
		int32_t count = 0;
		if (!_bucket_at(slot, word, count)) {
			_report_malformed();
			continue;
		}
		for (int32_t k = 0; k < count; k++) {
			String text;
			if (!_decode_element(word + BUCKET_HEADER_WORDS + int64_t(k) * ELEMENT_WORDS, text)) {
				_report_malformed();
				continue;
			}
			texts.push_back(text);
		}
	}
	return texts;
}

Vector<String> OptimizedTranslation::_get_message_list() const {
	REPORT_WARNING_ONCE("OptimizedTranslation does not store the message texts to be translated.");
	return Vector<String>();
}

void OptimizedTranslation::get_message_list(List<StringName> *r_messages) const {
	(void)r_messages;
	REPORT_WARNING_ONCE("OptimizedTranslation does not store the message texts to be translated.");
}

int OptimizedTranslation::get_message_count() const {
	REPORT_WARNING_ONCE("OptimizedTranslation does not store the message texts to be translated.");
	return 0;
}

bool OptimizedTranslation::generate(const Ref<Translation> &p_from) {
	(void)p_from;
	return false;
}

void OptimizedTranslation::_generate_bind_compat(const Ref<Translation> &p_from) {
	generate(p_from);
}

bool OptimizedTranslation::_set(const StringName &p_name, const Variant &p_value) {
	const String name = p_name;
	if (name == "hash_table") {
		hash_table = p_value;
	} else if (name == "bucket_table") {
		bucket_table = p_value;
	} else if (name == "strings") {
		strings = p_value;
	} else if (name == "load_from") {
		generate(Ref<Translation>(Object::cast_to<Translation>(p_value.operator Object *())));
	} else {
		return false;
	}
	return true;
}

bool OptimizedTranslation::_get(const StringName &p_name, Variant &r_ret) const {
	const String name = p_name;
	if (name == "hash_table") {
		r_ret = hash_table;
	} else if (name == "bucket_table") {
		r_ret = bucket_table;
	} else if (name == "strings") {
		r_ret = strings;
	} else {
		return false;
	}
	return true;
}

void OptimizedTranslation::_get_property_list(List<PropertyInfo> *p_list) const {
	p_list->push_back(PropertyInfo(Variant::PACKED_INT32_ARRAY, "hash_table", PROPERTY_HINT_NONE, "",
			PROPERTY_USAGE_STORAGE));
	p_list->push_back(PropertyInfo(Variant::PACKED_INT32_ARRAY, "bucket_table", PROPERTY_HINT_NONE, "",
			PROPERTY_USAGE_STORAGE));
	p_list->push_back(PropertyInfo(Variant::PACKED_BYTE_ARRAY, "strings", PROPERTY_HINT_NONE, "",
			PROPERTY_USAGE_STORAGE));
	p_list->push_back(PropertyInfo(Variant::OBJECT, "load_from", PROPERTY_HINT_RESOURCE_TYPE, "Translation",
			PROPERTY_USAGE_EDITOR));
}

void OptimizedTranslation::_bind_methods() {
	ClassDB::bind_method("generate", &OptimizedTranslation::generate);
}

void OptimizedTranslation::_bind_compatibility_methods() {
	ClassDB::bind_compatibility_method("generate", &OptimizedTranslation::_generate_bind_compat);
}
