#include "core/string/optimized_translation.h"

#include "core/object/property_info.h"
#include "core/string/smaz_decoder.h"
#include "core/templates/list.h"

#include "tests/support/error_capture.h"
#include "translation_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

const char *const MALFORMED_REPORT = "Compressed translation tables are malformed; affected messages stay untranslated.";
const char *const NO_SOURCES_WARNING = "OptimizedTranslation does not store the message texts to be translated.";

// One stored element: the source it answers, and its text as stored, plain or compressed.
struct TableEntry {
	std::string source;
	std::vector<uint8_t> stored;
	uint32_t uncompressed_size = 0;
};

TableEntry plain(const std::string &p_source, const std::string &p_text) {
	return TableEntry{ p_source, std::vector<uint8_t>(p_text.begin(), p_text.end()), uint32_t(p_text.size()) };
}

TableEntry compressed(const std::string &p_source, std::vector<uint8_t> p_codes, uint32_t p_uncompressed_size) {
	return TableEntry{ p_source, std::move(p_codes), p_uncompressed_size };
}

uint32_t hash_of(const std::string &p_text, uint32_t p_seed) {
	return OptimizedTranslation::hash_bytes(reinterpret_cast<const uint8_t *>(p_text.data()), int64_t(p_text.size()),
			p_seed);
}

// The three tables as a catalogue tool lays them out: each source's bucket at the slot of its first
// hash, every bucket with the given seed.
struct Tables {
	Vector<int32_t> hash_table;
	Vector<int32_t> bucket_table;
	Vector<uint8_t> strings;

	Tables(const std::vector<TableEntry> &p_entries, int p_slots, uint32_t p_seed = 0) {
		std::map<uint32_t, std::vector<const TableEntry *>> buckets;
		for (const TableEntry &entry : p_entries) {
			buckets[hash_of(entry.source, 0) % uint32_t(p_slots)].push_back(&entry);
		}
		hash_table.resize(p_slots);
		for (int i = 0; i < p_slots; i++) {
			hash_table.write[i] = -1;
		}
		for (const auto &[slot, elements] : buckets) {
			hash_table.write[slot] = int32_t(bucket_table.size());
			bucket_table.push_back(int32_t(elements.size()));
			bucket_table.push_back(int32_t(p_seed));
			for (const TableEntry *element : elements) {
				bucket_table.push_back(int32_t(hash_of(element->source, p_seed)));
				bucket_table.push_back(int32_t(strings.size()));
				bucket_table.push_back(int32_t(element->stored.size()));
				bucket_table.push_back(int32_t(element->uncompressed_size));
				for (uint8_t byte : element->stored) {
					strings.push_back(byte);
				}
			}
		}
	}

	Ref<OptimizedTranslation> load() const {
		Ref<OptimizedTranslation> catalogue;
		catalogue.instantiate();
		// As a resource loader restores the stored properties.
		catalogue->set("hash_table", hash_table);
		catalogue->set("bucket_table", bucket_table);
		catalogue->set("strings", strings);
		return catalogue;
	}
};

std::string message_of(const Ref<OptimizedTranslation> &p_catalogue, const std::string &p_source,
		const char *p_context = "") {
	String source;
	source.append_utf8(p_source.data(), int64_t(p_source.size()));
	return utf8_of(p_catalogue->get_message(StringName(source), StringName(p_context)));
}

class OptimizedTranslationTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_translation_classes(); }
};

TEST_F(OptimizedTranslationTest, SeededHashStartsFromTheMultiplier) {
	EXPECT_EQ(hash_of("", 0), 0x01000193u);
	EXPECT_EQ(hash_of("abc", 0), 0x4B3C77EDu);
	EXPECT_EQ(hash_of("abc", 0x01000193), hash_of("abc", 0));
	EXPECT_NE(hash_of("abc", 7), hash_of("abc", 0));
	// Bytes from 0x80 up enter as unsigned values.
	EXPECT_EQ(hash_of("\xFF", 0), (0x01000193u * 0x01000193u) ^ 0xFFu);
}

TEST_F(OptimizedTranslationTest, LookupsDecodePlainAndCompressedTexts) {
	const std::vector<TableEntry> entries = {
		plain("Hello", "Hallo"),
		plain("Caf\xC3\xA9", "K\xC3\xA4" "ffchen \xE2\x9C\x93"),
		// "the", " ", "and", then "!" copied as is.
		compressed("Both", { 1, 0, 7, 254, '!' }, 8),
		// A run of three bytes copied as is, then "ing" twice.
		compressed("Run", { 255, 2, 'x', 'y', 'z', 70, 70 }, 9),
	};
	for (uint32_t seed : { 0u, 12345u }) {
		for (int slots : { 1, 3, 8 }) {
			SCOPED_TRACE("seed " + std::to_string(seed) + ", slots " + std::to_string(slots));
			ErrorCapture errors;
			const Ref<OptimizedTranslation> catalogue = Tables(entries, slots, seed).load();
			EXPECT_EQ(message_of(catalogue, "Hello"), "Hallo");
			EXPECT_EQ(message_of(catalogue, "Caf\xC3\xA9"), "K\xC3\xA4" "ffchen \xE2\x9C\x93");
			EXPECT_EQ(message_of(catalogue, "Both"), "the and!");
			EXPECT_EQ(message_of(catalogue, "Run"), "xyzinging");
			EXPECT_EQ(message_of(catalogue, "Missing"), "");
			EXPECT_TRUE(errors.empty());
		}
	}
}

TEST_F(OptimizedTranslationTest, ContextCountAndPluralSourceAreIgnored) {
	const Ref<OptimizedTranslation> catalogue = Tables({ plain("apple", "Apfel") }, 5).load();
	EXPECT_EQ(message_of(catalogue, "apple", "fruit"), "Apfel");
	EXPECT_EQ(message_of(catalogue, "apple", "company"), "Apfel");
	for (int n : { 0, 1, 2, 100 }) {
		EXPECT_EQ(catalogue->get_plural_message("apple", "apples", n, "fruit"), StringName("Apfel"));
	}
	// The inherited catalogue plays no part in lookups.
	catalogue->add_message("pear", "Birne");
	EXPECT_EQ(message_of(catalogue, "pear"), "");
}

TEST_F(OptimizedTranslationTest, EmptyTablesAndEmptySlotsFindNothing) {
	Ref<OptimizedTranslation> empty;
	empty.instantiate();
	EXPECT_EQ(message_of(empty, "anything"), "");
	EXPECT_TRUE(empty->get_translated_message_list().is_empty());

	// Every slot but the one holding "apple" is 0xFFFFFFFF.
	Tables tables({ plain("apple", "Apfel") }, 64);
	const uint32_t apple_slot = hash_of("apple", 0) % 64;
	std::string other;
	for (int i = 0; other.empty(); i++) {
		const std::string candidate = "word" + std::to_string(i);
		if (hash_of(candidate, 0) % 64 != apple_slot) {
			other = candidate;
		}
	}
	ErrorCapture errors;
	EXPECT_EQ(message_of(tables.load(), other), "");
	EXPECT_TRUE(errors.empty());
}

TEST_F(OptimizedTranslationTest, TranslatedListDecodesEveryElementInSlotOrder) {
	Tables tables({ plain("a", "first"), compressed("b", { 1 }, 3) }, 1);
	EXPECT_EQ(utf8_list(tables.load()->get_translated_message_list()), (std::vector<std::string>{ "first", "the" }));
}

// The warnings are once per process, so this runs in a process of its own.
class IsolatedOptimizedTranslationWarnings : public OptimizedTranslationTest {};

TEST_F(IsolatedOptimizedTranslationWarnings, SourceListsWarnOnceEach) {
	const Ref<OptimizedTranslation> catalogue = Tables({ plain("apple", "Apfel") }, 3).load();
	for (int round = 0; round < 2; round++) {
		ErrorCapture errors;
		EXPECT_EQ(catalogue->get_message_count(), 0);
		List<StringName> messages;
		catalogue->get_message_list(&messages);
		EXPECT_EQ(messages.size(), 0);
		EXPECT_TRUE(catalogue->_get_message_list().is_empty());
		if (round == 0) {
			ASSERT_EQ(errors.count(), 3u);
			for (const CapturedError &report : errors.reports()) {
				EXPECT_EQ(report.kind, ERROR_TYPE_WARNING);
				EXPECT_EQ(report.text(), NO_SOURCES_WARNING);
			}
		} else {
			EXPECT_TRUE(errors.empty());
		}
	}
}

TEST_F(OptimizedTranslationTest, StoredPropertiesAndGenerate) {
	Tables tables({ plain("apple", "Apfel") }, 3);
	const Ref<OptimizedTranslation> catalogue = tables.load();
	EXPECT_EQ(PackedInt32Array(catalogue->get("hash_table")).size(), 3);
	EXPECT_EQ(PackedByteArray(catalogue->get("strings")).size(), 5);

	List<PropertyInfo> properties;
	catalogue->get_property_list(&properties);
	std::map<std::string, uint32_t> usage;
	for (const List<PropertyInfo>::Element *property = properties.front(); property; property = property->next()) {
		usage[utf8_of(property->get().name)] = property->get().usage;
	}
	EXPECT_EQ(usage["hash_table"], uint32_t(PROPERTY_USAGE_STORAGE));
	EXPECT_EQ(usage["bucket_table"], uint32_t(PROPERTY_USAGE_STORAGE));
	EXPECT_EQ(usage["strings"], uint32_t(PROPERTY_USAGE_STORAGE));
	EXPECT_EQ(usage["load_from"], uint32_t(PROPERTY_USAGE_EDITOR));

	// Building tables is not done here: generate answers false and changes nothing.
	const Ref<Translation> source = make_catalogue("de", { { "pear", "Birne" } });
	EXPECT_FALSE(catalogue->generate(source));
	catalogue->set("load_from", source);
	EXPECT_EQ(message_of(catalogue, "apple"), "Apfel");
	EXPECT_EQ(message_of(catalogue, "pear"), "");
}

TEST_F(OptimizedTranslationTest, MalformedTablesGiveTheEmptyNameAndReportOncePerInstance) {
	struct MalformedCase {
		const char *what;
		void (*damage)(Tables &r_tables);
	};
	// Every table holds "apple" alone, in a single slot whose bucket starts at word 0.
	const MalformedCase cases[] = {
		{ "slot beyond the buckets", [](Tables &r_tables) { r_tables.hash_table.write[0] = 1000; } },
		{ "slot at the last word", [](Tables &r_tables) { r_tables.hash_table.write[0] = 5; } },
		{ "negative slot", [](Tables &r_tables) { r_tables.hash_table.write[0] = -2; } },
		{ "bucket longer than the table", [](Tables &r_tables) { r_tables.bucket_table.write[0] = 2; } },
		{ "huge element count", [](Tables &r_tables) { r_tables.bucket_table.write[0] = INT32_MAX; } },
		{ "offset beyond the strings", [](Tables &r_tables) { r_tables.bucket_table.write[3] = 3; } },
		{ "offset near 4 GiB", [](Tables &r_tables) { r_tables.bucket_table.write[3] = -1; } },
		{ "plain size beyond the strings",
				[](Tables &r_tables) {
					r_tables.bucket_table.write[4] = 6;
					r_tables.bucket_table.write[5] = 6;
				} },
		{ "expansion longer than stated", [](Tables &r_tables) { r_tables.bucket_table.write[5] = 2; } },
		{ "expansion shorter than stated", [](Tables &r_tables) { r_tables.bucket_table.write[5] = 20; } },
		{ "stated size beyond any expansion", [](Tables &r_tables) { r_tables.bucket_table.write[5] = INT32_MAX; } },
		{ "code cut off after 254", [](Tables &r_tables) { r_tables.bucket_table.write[4] = 4; } },
		{ "run longer than the input", [](Tables &r_tables) { r_tables.strings.write[3] = 255; } },
	};
	for (const MalformedCase &c : cases) {
		SCOPED_TRACE(c.what);
		// "the", " ", "and", "!" in five bytes.
		Tables tables({ compressed("apple", { 1, 0, 7, 254, '!' }, 8) }, 1);
		c.damage(tables);
		const Ref<OptimizedTranslation> catalogue = tables.load();
		ErrorCapture errors;
		EXPECT_EQ(message_of(catalogue, "apple"), "");
		EXPECT_EQ(message_of(catalogue, "apple"), "");
		catalogue->get_translated_message_list();
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().text(), MALFORMED_REPORT);
		EXPECT_EQ(errors.last().function, "_report_malformed");
	}
}

TEST(SmazDecoderTest, ExpandsCodesVerbatimBytesAndRuns) {
	struct DecodeCase {
		std::vector<uint8_t> input;
		int64_t capacity;
		int64_t written;
		std::string output;
	};
	const DecodeCase cases[] = {
		{ {}, 4, 0, "" },
		{ { 0, 1, 72, 253 }, 32, 11, " theThe.com" },
		{ { 67 }, 7, 7, "http://" },
		{ { 254, 0xFF, 255, 0, 'a' }, 2, 2, "\xFF" "a" },
		{ { 255, 3, 'w', 'x', 'y', 'z' }, 4, 4, "wxyz" },
		// Too long for the room: capacity + 1, with nothing of the last piece written.
		{ { 1, 1 }, 5, 6, "the" },
		{ { 67 }, 6, 7, "" },
		// Cut off inside a code.
		{ { 254 }, 4, -1, "" },
		{ { 255 }, 4, -1, "" },
		{ { 255, 2, 'a' }, 4, -1, "" },
	};
	for (const DecodeCase &c : cases) {
		std::vector<uint8_t> output(size_t(c.capacity) + 1, 0);
		const int64_t written = smaz_decompress(c.input.data(), int64_t(c.input.size()), output.data(), c.capacity);
		EXPECT_EQ(written, c.written);
		EXPECT_EQ(std::string(reinterpret_cast<const char *>(output.data())), c.output);
	}
}

} // namespace
