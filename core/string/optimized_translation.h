#pragma once

#include "core/string/translation.h"

#include <atomic>

// A read-only catalogue packed into three stored arrays: a hash table of bucket positions, the
// buckets, and a pool of translated texts (plain UTF-8, or SMAZ-compressed). Source texts are not
// kept: a lookup hashes the source twice and trusts the hashes. The tables come from a loaded
// resource; building them is not done here.
//
// Tables are outside input, so every slot, bucket, offset and size is checked before it is read;
// a lookup that meets a malformed table answers the empty name and reports once per instance.
class OptimizedTranslation : public Translation {
	OVCLASS(OptimizedTranslation, Translation);
	friend struct OptimizedTranslationTestAccess;

public:
	// A slot without a bucket.
	static constexpr uint32_t EMPTY_SLOT = 0xFFFFFFFF;
	// Multiplier of the byte hash, and its start value for seed 0.
	static constexpr uint32_t HASH_PRIME = 0x01000193;

	// The seeded hash of the bytes; seed 0 starts from HASH_PRIME.
	static uint32_t hash_bytes(const uint8_t *p_bytes, int64_t p_size, uint32_t p_seed);

private:
	Vector<int32_t> hash_table;
	Vector<int32_t> bucket_table;
	Vector<uint8_t> strings;
	mutable std::atomic<bool> malformed_reported{ false };

	// The element's text, or false for an element that does not fit the tables.
	bool _decode_element(int64_t p_word, String &r_text) const;
	// The word index of the bucket at the slot and its element count; false for a malformed slot.
	bool _bucket_at(uint32_t p_slot, int64_t &r_word, int32_t &r_count) const;
	void _report_malformed() const;
	void _generate_bind_compat(const Ref<Translation> &p_from);

protected:
	bool _set(const StringName &p_name, const Variant &p_value);
	bool _get(const StringName &p_name, Variant &r_ret) const;
	void _get_property_list(List<PropertyInfo> *p_list) const;
	static void _bind_methods();
	static void _bind_compatibility_methods();

public:
	Vector<String> _get_message_list() const override;
	StringName get_message(const StringName &p_src_text, const StringName &p_context = StringName()) const override;
	StringName get_plural_message(const StringName &p_src_text, const StringName &p_plural_text, int p_n,
			const StringName &p_context = StringName()) const override;
	void get_message_list(List<StringName> *r_messages) const override;
	int get_message_count() const override;
	Vector<String> get_translated_message_list() const override;

	// Building the tables is not supported: leaves them unchanged and answers false.
	bool generate(const Ref<Translation> &p_from);

	OptimizedTranslation() {}
};
