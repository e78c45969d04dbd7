#include "core/os/atomic_flag.h"
#include "core/os/memory.h"
#include "core/string/optimized_translation.h"
#include "core/string/print_string.h"
#include "core/string/ustring.h"
#include "fuzz/core/fuzz_byte_reader.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>

// Compressed catalogues come from resource files: any tables must give a text or the empty name for
// every lookup, without reading outside the three arrays or writing past the decompression buffer.
//
// Input: a slot count, a bucket word count and a flag byte, then the slots, the bucket words and the
// pool of texts. With the flag's low bit set, every element's key hash is made to match the looked-up
// source, so that the offsets, sizes and compressed bytes are read rather than skipped.

namespace {

constexpr int64_t MAX_SLOTS = 16;
constexpr int64_t MAX_BUCKET_WORDS = 64;
const char *const SOURCE = "fuzz";

uint32_t source_hash(uint32_t p_seed) {
	return OptimizedTranslation::hash_bytes(reinterpret_cast<const uint8_t *>(SOURCE), 4, p_seed);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	OptimizedTranslation::initialize_class();
	fuzz_clean_up_classes_at_exit();
	// Malformed tables and bad UTF-8 are reported; the reports are not what is tested here.
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	FuzzByteReader reader(p_data, p_size);
	const int64_t slot_count = reader.take<uint8_t>() % (MAX_SLOTS + 1);
	const int64_t bucket_words = reader.take<uint8_t>() % (MAX_BUCKET_WORDS + 1);
	const uint8_t flags = reader.take<uint8_t>();

	Vector<int32_t> hash_table;
	hash_table.resize(slot_count);
	for (int64_t i = 0; i < slot_count; i++) {
		hash_table.write[i] = reader.take<int32_t>();
	}
	Vector<int32_t> bucket_table;
	bucket_table.resize(bucket_words);
	for (int64_t i = 0; i < bucket_words; i++) {
		bucket_table.write[i] = reader.take<int32_t>();
	}
	Vector<uint8_t> strings;
	while (reader.more()) {
		strings.push_back(reader.take<uint8_t>());
	}

	if ((flags & 1) != 0) {
		// Element k of a bucket starting at word w keeps its key hash at word w + 2 + 4k.
		for (int64_t slot = 0; slot < slot_count; slot++) {
			const int64_t start = int64_t(uint32_t(hash_table[slot]));
			if (start + 2 > bucket_words) {
				continue;
			}
			const uint32_t seed = uint32_t(bucket_table[start + 1]);
			for (int64_t word = start + 2; word < bucket_words; word += 4) {
				bucket_table.write[word] = int32_t(source_hash(seed));
			}
		}
	}

	Ref<OptimizedTranslation> catalogue;
	catalogue.instantiate();
	catalogue->set("hash_table", hash_table);
	catalogue->set("bucket_table", bucket_table);
	catalogue->set("strings", strings);
	(void)catalogue->get_message(StringName(SOURCE));
	(void)catalogue->get_plural_message(StringName(SOURCE), StringName("fuzzes"), 2, StringName("context"));
	(void)catalogue->get_message(StringName("other"));
	(void)catalogue->get_translated_message_list();
	return 0;
}
