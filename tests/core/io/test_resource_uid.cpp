#include "core/config/project_settings.h"
#include "core/io/file_access.h"
#include "core/io/file_access_memory.h"
#include "core/io/resource_uid.h"
#include "core/math/random_pcg.h"
#include "core/string/ustring.h"
#include "tests/core/io/file_access_test_support.h"
#include "tests/core/object/object_test_access.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr int64_t LARGEST_ID = INT64_MAX;

// Cache-file bytes, written as the format has them: little-endian, no header.
class CacheBytes {
public:
	std::string bytes;

	CacheBytes &u32(uint32_t p_value) {
		for (int i = 0; i < 4; i++) {
			bytes.push_back(char(p_value >> (8 * i)));
		}
		return *this;
	}
	CacheBytes &u64(uint64_t p_value) {
		for (int i = 0; i < 8; i++) {
			bytes.push_back(char(p_value >> (8 * i)));
		}
		return *this;
	}
	CacheBytes &entry(int64_t p_id, const std::string &p_path) {
		u64(uint64_t(p_id));
		u32(uint32_t(p_path.size()));
		bytes += p_path;
		return *this;
	}
	CacheBytes &raw(const std::string &p_bytes) {
		bytes += p_bytes;
		return *this;
	}
};

// A project folder in a temporary folder, with the cache file's folder made.
class ResourceUIDTest : public testing::Test {
protected:
	TestOS os; // New ids draw from its entropy.
	IoTempFolder folder;
	ProjectSettings settings;

	static void SetUpTestSuite() {
		ensure_object_model_ready();
		ResourceUID::initialize_class();
	}
	void SetUp() override {
		settings.set_resource_path(folder.text());
		settings.update_project_data_dir_name(); // As start-up does: the hidden ".orvel" folder.
		std::filesystem::create_directories(folder.at(".orvel"));
	}
	std::string cache_path() const { return folder.at(".orvel/uid_cache.bin"); }
	void write_cache(const CacheBytes &p_bytes) const { ASSERT_TRUE(write_native_file(cache_path(), p_bytes.bytes)); }
};

// The text form.

TEST_F(ResourceUIDTest, IdsToText) {
	const struct {
		int64_t id;
		const char *text;
	} cases[] = {
		{ 0, "uid://a" },
		{ 24, "uid://y" },
		{ 25, "uid://0" },
		{ 34, "uid://ba" },
		{ 1156, "uid://baa" },
		{ LARGEST_ID, "uid://d4n4ub6itg400" },
		{ -1, "uid://<invalid>" },
		{ INT64_MIN, "uid://<invalid>" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(ResourceUID::id_to_text(c.id), String(c.text)) << c.id;
	}
}

TEST_F(ResourceUIDTest, TextToIds) {
	const struct {
		const char *text;
		int64_t id;
	} cases[] = {
		{ "uid://", 0 },
		{ "uid://<invalid>", -1 },
		{ "UID://abc", -1 },
		{ "uid://aBc", -1 },
		{ "uid://a b", -1 },
		{ "res://a.png", -1 },
		{ "uid://z", 25 },
		{ "uid://0", 25 },
		{ "uid://9", 34 },
		{ "uid://d4n4ub6itg400", LARGEST_ID },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(ResourceUID::text_to_id(c.text), c.id) << c.text;
	}
	// Texts beyond thirteen digits wrap silently and stay non-negative.
	EXPECT_GE(ResourceUID::text_to_id("uid://88888888888888888888"), 0);
}

TEST_F(ResourceUIDTest, RandomIdsRoundTrip) {
	RandomPCG generator(77);
	for (int i = 0; i < 2000; i++) {
		const int64_t id = int64_t(((uint64_t(generator.rand()) << 32) | generator.rand()) >> (i % 64));
		const int64_t positive = id & LARGEST_ID;
		EXPECT_EQ(ResourceUID::text_to_id(ResourceUID::id_to_text(positive)), positive) << positive;
	}
}

// The table.

TEST_F(ResourceUIDTest, LookupsReportUnknownIdsOnlyOnceATableExists) {
	ResourceUID uids;
	ErrorCapture capture;
	EXPECT_EQ(uids.get_id_path(5), String());
	EXPECT_TRUE(capture.empty()) << "nothing loaded or added yet";

	EXPECT_EQ(uids.get_id_path(ResourceUID::INVALID_ID), String());
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().error, "Condition \"p_id == INVALID_ID\" is true. Returning: String()");
	EXPECT_EQ(capture.last().message, "Invalid UID.");
	EXPECT_EQ(capture.last().function, "get_id_path");
	capture.clear();

	uids.add_id(7, "res://seven.png");
	EXPECT_EQ(uids.get_id_path(7), String("res://seven.png"));
	EXPECT_EQ(uids.get_id_path(34), String());
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().error, "Unrecognized UID: \"uid://ba\".");
}

TEST_F(ResourceUIDTest, RefusalsLeaveTheTableAlone) {
	ResourceUID uids;
	uids.add_id(1, "res://one.png");
	ErrorCapture capture;
	uids.add_id(1, "res://other.png");
	uids.set_id(2, "res://two.png");
	uids.remove_id(2);
	ASSERT_EQ(capture.count(), 3u);
	EXPECT_EQ(capture.reports()[0].error, "Condition \"unique_ids.has(p_id)\" is true.");
	EXPECT_EQ(capture.reports()[0].function, "add_id");
	EXPECT_EQ(capture.reports()[1].error, "Condition \"!unique_ids.has(p_id)\" is true.");
	EXPECT_EQ(capture.reports()[1].function, "set_id");
	EXPECT_EQ(capture.reports()[2].error, "Condition \"!unique_ids.has(p_id)\" is true.");
	EXPECT_EQ(capture.reports()[2].function, "remove_id");
	EXPECT_EQ(uids.get_id_path(1), String("res://one.png"));
	EXPECT_FALSE(uids.has_id(2));

	uids.remove_id(1);
	EXPECT_FALSE(uids.has_id(1));
}

TEST_F(ResourceUIDTest, OneRegistryPerProcess) {
	ResourceUID first;
	ErrorCapture capture;
	{
		ResourceUID second;
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.last().error, "Condition \"singleton != nullptr\" is true.");
		EXPECT_EQ(capture.last().function, "ResourceUID");
	}
	EXPECT_EQ(ResourceUID::get_singleton(), &first);
}

TEST_F(ResourceUIDTest, ReverseTableAndPathConversions) {
	ResourceUID uids;
	uids.add_id(25, "res://before.png");
	EXPECT_EQ(uids.get_path_id("res://before.png"), ResourceUID::INVALID_ID) << "reverse table off";

	uids.enable_reverse_table();
	uids.add_id(34, "res://icon.png");
	EXPECT_EQ(uids.get_path_id("res://icon.png"), 34);
	uids.set_id(34, "res://moved.png");
	EXPECT_EQ(uids.get_path_id("res://moved.png"), 34);
	EXPECT_EQ(uids.get_path_id("res://icon.png"), 34) << "the old path still maps to the id";

	EXPECT_EQ(ResourceUID::path_to_uid("res://moved.png"), String("uid://ba"));
	EXPECT_EQ(ResourceUID::path_to_uid("res://unknown.png"), String("res://unknown.png"));
	EXPECT_EQ(ResourceUID::uid_to_path("uid://ba"), String("res://moved.png"));
	EXPECT_EQ(ResourceUID::ensure_path("uid://ba"), String("res://moved.png"));
	EXPECT_EQ(ResourceUID::ensure_path("res://moved.png"), String("res://moved.png"));

	ErrorCapture capture;
	EXPECT_EQ(ResourceUID::uid_to_path("res://moved.png"), String());
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().message, "Invalid UID.");

	uids.remove_id(34);
	EXPECT_EQ(uids.get_path_id("res://moved.png"), ResourceUID::INVALID_ID);
}

TEST_F(ResourceUIDTest, CreatedIdsAreNewAndNonNegative) {
	ResourceUID uids;
	for (int i = 0; i < 50; i++) {
		const int64_t id = uids.create_id();
		ASSERT_GE(id, 0);
		EXPECT_FALSE(uids.has_id(id));
		uids.add_id(id, "res://made.png");
	}
}

TEST_F(ResourceUIDTest, NoIdIsMadeWithoutEntropy) {
	os.entropy_fails = true;
	ResourceUID uids;
	ErrorCapture errors;
	EXPECT_EQ(uids.create_id(), ResourceUID::INVALID_ID);
	EXPECT_TRUE(errors.has_error("Condition \"err != OK\" is true. Returning: INVALID_ID", "create_id"));
}

// The id of a missing file: the project name, the lower-case path and the empty text's hash.
int64_t expected_id_for_missing_file(const String &p_project_name, const String &p_path) {
	const uint64_t seed = p_project_name.hash_64() * p_path.to_lower().hash_64() * 5381;
	RandomPCG generator(seed);
	const uint32_t low = generator.rand();
	const uint32_t high = generator.rand();
	return int64_t((uint64_t(high & 0x7FFFFFFF) << 32) | low);
}

TEST_F(ResourceUIDTest, IdsForPathsAreReproducible) {
	ResourceUID uids;
	settings.set_setting("application/config/name", "Demo");
	const int64_t missing = uids.create_id_for_path("res://Missing.PNG");
	EXPECT_EQ(missing, expected_id_for_missing_file("Demo", "res://missing.png"));
	EXPECT_EQ(uids.create_id_for_path("res://missing.png"), missing) << "letter case does not count";

	ASSERT_TRUE(write_native_file(folder.at("data.txt"), "first"));
	const int64_t first = uids.create_id_for_path("res://data.txt");
	EXPECT_EQ(uids.create_id_for_path("res://data.txt"), first);
	ASSERT_TRUE(write_native_file(folder.at("data.txt"), "second"));
	EXPECT_NE(uids.create_id_for_path("res://data.txt"), first) << "the content counts";

	uids.add_id(missing, "res://missing.png");
	const int64_t next = uids.create_id_for_path("res://missing.png");
	EXPECT_NE(next, missing) << "an id already in the table is skipped";
	EXPECT_GE(next, 0);
}

// The cache file.

TEST_F(ResourceUIDTest, CacheFileOfZeroEntriesLoads) {
	write_cache(CacheBytes().u32(0));
	ResourceUID uids;
	ErrorCapture capture;
	EXPECT_EQ(uids.load_from_cache(true), OK);
	EXPECT_TRUE(capture.empty());
	EXPECT_EQ(uids.get_id_path(3), String());
	EXPECT_EQ(capture.count(), 1u) << "after a load, unknown ids are reported";
}

TEST_F(ResourceUIDTest, MissingCacheFileChangesNothing) {
	ResourceUID uids;
	uids.add_id(4, "res://kept.png");
	EXPECT_EQ(uids.load_from_cache(true), ERR_CANT_OPEN);
	EXPECT_EQ(uids.get_id_path(4), String("res://kept.png"));
}

TEST_F(ResourceUIDTest, DamagedCacheFilesKeepWhatWasRead) {
	const struct {
		const char *label;
		CacheBytes bytes;
		const char *report;
	} cases[] = {
		{ "last path cut short", CacheBytes().u32(2).entry(1, "res://one.png").u64(2).u32(10).raw("res"),
				"Condition \"rl != len\" is true. Returning: ERR_FILE_CORRUPT" },
		{ "length beyond the file", CacheBytes().u32(2).entry(1, "res://one.png").u64(2).u32(0xFFFFFFFF),
				"Condition \"rl != len\" is true. Returning: ERR_FILE_CORRUPT" },
		{ "more entries claimed than present", CacheBytes().u32(0xFFFFFFFF).entry(1, "res://one.png"),
				"Condition \"entry_cut_short\" is true. Returning: ERR_FILE_CORRUPT" },
	};
	for (const auto &c : cases) {
		write_cache(c.bytes);
		ResourceUID uids;
		ErrorCapture capture;
		EXPECT_EQ(uids.load_from_cache(true), ERR_FILE_CORRUPT) << c.label;
		ASSERT_EQ(capture.count(), 1u) << c.label;
		EXPECT_EQ(capture.last().error, c.report) << c.label;
		EXPECT_EQ(capture.last().function, "load_from_cache");
		EXPECT_EQ(uids.get_id_path(1), String("res://one.png")) << c.label;
		EXPECT_FALSE(uids.has_id(2)) << c.label;
	}
}

TEST_F(ResourceUIDTest, LaterEntriesReplaceEarlierOnesAndLoadsMerge) {
	write_cache(CacheBytes().u32(3).entry(1, "res://a.png").entry(2, "res://b.png").entry(1, "res://a2.png"));
	ResourceUID uids;
	uids.add_id(9, "res://mine.png");
	EXPECT_EQ(uids.load_from_cache(false), OK);
	EXPECT_EQ(uids.get_id_path(1), String("res://a2.png"));
	EXPECT_EQ(uids.get_id_path(2), String("res://b.png"));
	EXPECT_EQ(uids.get_id_path(9), String("res://mine.png")) << "no reset: merged";
	EXPECT_EQ(uids.load_from_cache(true), OK);
	EXPECT_FALSE(uids.has_id(9));
}

TEST_F(ResourceUIDTest, SaveThenUpdateAppendsChangedEntries) {
	{
		std::error_code error;
		std::filesystem::remove_all(folder.at(".orvel"), error);
	}
	ResourceUID uids;
	uids.add_id(1, "res://a.png");
	uids.add_id(2, "res://b.png");
	EXPECT_EQ(uids.update_cache(), OK) << "nothing in the file yet: written whole";
	EXPECT_EQ(read_native_file(cache_path()),
			CacheBytes().u32(2).entry(1, "res://a.png").entry(2, "res://b.png").bytes);

	uids.set_id(1, "res://a.png");
	EXPECT_EQ(uids.update_cache(), OK);
	EXPECT_EQ(read_native_file(cache_path()).size(), CacheBytes().u32(2).entry(1, "res://a.png").entry(2, "res://b.png").bytes.size())
			<< "the same path changes nothing";

	uids.set_id(1, "res://moved.png");
	uids.add_id(3, "res://c.png");
	EXPECT_EQ(uids.update_cache(), OK);
	EXPECT_EQ(read_native_file(cache_path()), CacheBytes()
													  .u32(4)
													  .entry(1, "res://a.png")
													  .entry(2, "res://b.png")
													  .entry(1, "res://moved.png")
													  .entry(3, "res://c.png")
													  .bytes);

	uids.clear();
	EXPECT_EQ(uids.load_from_cache(true), OK);
	EXPECT_EQ(uids.get_id_path(1), String("res://moved.png"));
	EXPECT_EQ(uids.get_id_path(3), String("res://c.png"));
}

String path_from_cache_bytes(const CacheBytes &p_bytes, const String &p_uid) {
	std::string copy = p_bytes.bytes;
	Ref<FileAccessMemory> memory;
	memory.instantiate();
	memory->open_custom(reinterpret_cast<uint8_t *>(copy.data()), copy.size());
	Ref<FileAccess> file = memory;
	return ResourceUID::get_path_from_cache(file, p_uid);
}

TEST_F(ResourceUIDTest, OneEntryFromAnOpenCacheFile) {
	const CacheBytes good = CacheBytes().u32(2).entry(1, "res://a.png").entry(25, "res://z.png");
	ErrorCapture capture;
	EXPECT_EQ(path_from_cache_bytes(good, "uid://0"), String("res://z.png"));
	EXPECT_EQ(path_from_cache_bytes(good, "uid://b"), String("res://a.png"));
	EXPECT_EQ(path_from_cache_bytes(good, "uid://c"), String());
	EXPECT_EQ(path_from_cache_bytes(good, "not a uid"), String());
	EXPECT_EQ(path_from_cache_bytes(CacheBytes().u32(0), "uid://b"), String());
	EXPECT_TRUE(capture.empty());

	EXPECT_EQ(path_from_cache_bytes(CacheBytes().u32(1).u64(1).u32(50).raw("res://"), "uid://b"), String());
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().error, "Condition \"rl != len\" is true. Returning: String()");
	capture.clear();

	EXPECT_EQ(path_from_cache_bytes(CacheBytes().u32(500).entry(1, "res://a.png"), "uid://c"), String());
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().error, "Condition \"entry_cut_short\" is true. Returning: String()");
	capture.clear();

	EXPECT_EQ(path_from_cache_bytes(CacheBytes().u32(2).u64(1).u32(50).raw("res://"), "uid://c"), String());
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().error, "Condition \"skipped_past_end\" is true. Returning: String()");
}

TEST_F(ResourceUIDTest, ScriptInterface) {
	ResourceUID uids;
	EXPECT_EQ(ClassDB::get_integer_constant("ResourceUID", "INVALID_ID"), -1);
	EXPECT_EQ(String(call_bound(&uids, "ResourceUID", "id_to_text", { 25 })), String("uid://0"));
	EXPECT_EQ(int64_t(call_bound(&uids, "ResourceUID", "text_to_id", { "uid://ba" })), 34);
	call_bound(&uids, "ResourceUID", "add_id", { 34, "res://bound.png" });
	EXPECT_TRUE(bool(call_bound(&uids, "ResourceUID", "has_id", { 34 })));
	EXPECT_EQ(String(call_bound(nullptr, "ResourceUID", "uid_to_path", { "uid://ba" })), String("res://bound.png"));
	EXPECT_EQ(String(call_bound(nullptr, "ResourceUID", "ensure_path", { "res://x" })), String("res://x"));
}

} // namespace
