#include "core/io/file_access_patched.h"

#include "core/io/delta_encoding.h"
#include "core/io/file_access_memory.h"
#include "core/io/packed_source_pck.h"
#include "core/io/resource_uid.h"
#include "core/string/print_string.h"

#include "tests/core/io/pack_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr uint32_t DELTA = PackedSourcePCK::PACK_FILE_FLAG_DELTA;

std::string delta_of(const std::string &p_old, const std::string &p_new) {
	Vector<uint8_t> delta;
	EXPECT_EQ(DeltaEncoding::encode_delta(Span<uint8_t>(reinterpret_cast<const uint8_t *>(p_old.data()), p_old.size()),
					  Span<uint8_t>(reinterpret_cast<const uint8_t *>(p_new.data()), p_new.size()), delta, 3),
			OK);
	return std::string(reinterpret_cast<const char *>(delta.ptr()), size_t(delta.size()));
}

// A delta the decoder refuses by its version.
std::string unrecognised_delta_of(const std::string &p_old, const std::string &p_new) {
	std::string delta = delta_of(p_old, p_new);
	delta[4] = 2;
	return delta;
}

// Collects lines of normal output.
struct PrintedLines {
	std::vector<std::string> lines;
	PrintHandlerRecord record;

	static void handle(void *p_user_data, const String &p_string, bool p_error, bool) {
		if (!p_error) {
			static_cast<PrintedLines *>(p_user_data)->lines.push_back(utf8_of(p_string));
		}
	}
	PrintedLines() {
		record.callback = &handle;
		record.user_data = this;
		add_print_handler(&record);
	}
	~PrintedLines() { remove_print_handler(&record); }
};

const std::string V1 = "The first version of the file, long enough to be worth patching.";
const std::string V2 = "The second version of the file, long enough to be worth patching!";
const std::string V3 = "The third version of the file, long enough to be worth patching!!";

class PatchedFileTest : public PackTest {
protected:
	String mount(const char *p_name, const std::vector<PackTestFile> &p_files) {
		const String path = write(p_name, make_pack(p_files));
		EXPECT_EQ(registry->mount_pack(path), OK) << p_name;
		return path;
	}

	// The base pack and one patch pack over it.
	String mount_patched(const std::string &p_delta) {
		mount("base.pck", { { "a.txt", V1 } });
		return mount("patch.pck", { { "a.txt", p_delta, DELTA } });
	}

	static Ref<FileAccess> open_a() { return FileAccess::open("res://a.txt", FileAccess::READ); }
};

TEST_F(PatchedFileTest, PatchesOfLaterPacksApplyInOrderAtTheFirstRead) {
	FolderTestOS os;
	os.set_stdout_verbose(true);
	mount("base.pck", { { "a.txt", V1 } });
	const String second = mount("second.pck", { { "a.txt", delta_of(V1, V2), DELTA } });
	const String third = mount("third.pck", { { "res://a.txt", delta_of(V2, V3), DELTA } });

	PrintedLines printed;
	Ref<FileAccess> file = open_a();
	ASSERT_TRUE(file.is_valid());
	ASSERT_NE(Object::cast_to<FileAccessPatched>(file.ptr()), nullptr);
	EXPECT_EQ(file->get_error(), OK);
	EXPECT_TRUE(printed.lines.empty()) << "nothing is applied at opening";

	EXPECT_EQ(file->get_length(), V3.size());
	EXPECT_EQ(printed.lines,
			(std::vector<std::string>{
					"Applied delta patch to \"res://a.txt\" from \"" + utf8_of(second) + "\" in 0 μs (0 μs I/O, 0 μs decoding).",
					"Applied delta patch to \"res://a.txt\" from \"" + utf8_of(third) + "\" in 0 μs (0 μs I/O, 0 μs decoding).",
			}));
	EXPECT_EQ(read_all(file), V3);
	EXPECT_TRUE(file->eof_reached() || file->get_position() == V3.size());
	EXPECT_EQ(utf8_of(file->get_path()), "");
	EXPECT_EQ(printed.lines.size(), 2u) << "applied once";
}

TEST_F(PatchedFileTest, AFailedApplicationIsFinalAndLeavesTheFileOpen) {
	mount_patched(unrecognised_delta_of(V1, V2));
	Ref<FileAccess> file = open_a();
	ASSERT_TRUE(file.is_valid());
	ErrorCapture errors;
	EXPECT_EQ(file->get_error(), OK);
	EXPECT_TRUE(errors.empty());

	uint8_t buffer[8] = {};
	EXPECT_EQ(file->get_buffer(buffer, sizeof(buffer)), 0u);
	EXPECT_EQ(file->get_error(), ERR_FILE_UNRECOGNIZED);
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].function, "decode_delta");
	EXPECT_EQ(errors.last().function, "_apply_patch");
	EXPECT_EQ(errors.last().error, "Condition \"err != OK\" is true. Returning: err");
	EXPECT_EQ(errors.last().message, "Failed to apply delta patch (1 of 1) to \"res://a.txt\".");

	EXPECT_TRUE(file->eof_reached());
	EXPECT_EQ(file->get_length(), 0u);
	EXPECT_EQ(file->get_position(), 0u);
	EXPECT_FALSE(file->store_buffer(buffer, 1));
	file->seek(3);
	EXPECT_EQ(errors.count(), 2u) << "no second attempt";
	EXPECT_TRUE(file->is_open());
}

TEST_F(PatchedFileTest, TheFirstFailingPatchEndsTheApplication) {
	mount("base.pck", { { "a.txt", V1 } });
	mount("second.pck", { { "a.txt", delta_of(V1, V2), DELTA } });
	mount("third.pck", { { "a.txt", unrecognised_delta_of(V2, V3), DELTA } });
	mount("fourth.pck", { { "a.txt", delta_of(V3, "never"), DELTA } });
	ASSERT_EQ(std::remove(folder.at("fourth.pck").c_str()), 0);

	Ref<FileAccess> file = open_a();
	ASSERT_TRUE(file.is_valid());
	ErrorCapture errors;
	EXPECT_EQ(file->get_length(), 0u);
	EXPECT_EQ(file->get_error(), ERR_FILE_UNRECOGNIZED) << "the fourth pack, gone from disk, was never opened";
	EXPECT_EQ(errors.last().message, "Failed to apply delta patch (2 of 3) to \"res://a.txt\".");
}

TEST_F(PatchedFileTest, BadPatchEntriesFailWithTheirOwnError) {
	const std::string good = delta_of(V1, V2);
	const struct {
		const char *name;
		const char *pack; // Of the second patch; the first is always good.
		uint64_t offset;
		uint64_t size;
		bool bundle;
		Error error;
		std::string report;
	} cases[] = {
		{ "bundle", "gone.pck", 0, 10, true, FAILED, "Condition \"delta_patch.bundle\" is true. Returning: FAILED" },
		{ "missing pack", "gone.pck", 0, 10, false, ERR_FILE_NOT_FOUND, "Condition \"err != OK\" is true. Returning: err" },
		{ "empty", "patch.pck", 0, 0, false, ERR_FILE_CANT_READ,
				"Condition \"patch_data.is_empty()\" is true. Returning: ERR_FILE_CANT_READ" },
		{ "past the end", "patch.pck", 0, 1u << 30, false, ERR_FILE_CORRUPT,
				"Condition \"delta_patch.size > bytes_left\" is true. Returning: ERR_FILE_CORRUPT" },
		{ "offset past the end", "patch.pck", 1u << 20, 4, false, ERR_FILE_CORRUPT,
				"Condition \"delta_patch.size > bytes_left\" is true. Returning: ERR_FILE_CORRUPT" },
	};
	for (const auto &c : cases) {
		registry->clear_all();
		const String patch = mount_patched(good);
		String pack = c.pack == std::string("patch.pck") ? patch : folder.text_at(c.pack);
		registry->register_file(pack, "a.txt", c.offset, c.size, nullptr, nullptr, true, false, c.bundle, true);

		Ref<FileAccess> file = open_a();
		ASSERT_TRUE(file.is_valid()) << c.name;
		ErrorCapture errors;
		EXPECT_EQ(file->get_length(), 0u) << c.name;
		EXPECT_EQ(file->get_error(), c.error) << c.name;
		ASSERT_EQ(errors.count(), 1u) << c.name;
		EXPECT_EQ(errors.last().function, "_apply_patch") << c.name;
		EXPECT_EQ(errors.last().error, c.report) << c.name;
	}
}

TEST_F(PatchedFileTest, FixedAnswersAndTheClosedState) {
	mount_patched(delta_of(V1, V2));
	Ref<FileAccess> file = open_a();
	ASSERT_TRUE(file.is_valid());
	EXPECT_EQ(file->open_internal("res://a.txt", FileAccess::READ), ERR_UNAVAILABLE);
	EXPECT_EQ(file->resize(4), ERR_UNAVAILABLE);
	EXPECT_EQ(file->_get_size("res://a.txt"), -1);
	EXPECT_EQ(file->_set_unix_permissions("res://a.txt", 0), FAILED);
	EXPECT_EQ(file->_set_read_only_attribute("res://a.txt", true), ERR_UNAVAILABLE);
	EXPECT_EQ(file->get_error(), OK);

	file->close();
	EXPECT_FALSE(file->is_open());
	ErrorCapture errors;
	EXPECT_FALSE(file->file_exists("res://a.txt"));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"old_file.is_null()\" is true. Returning: false");
	EXPECT_EQ(file->get_length(), 0u);
	EXPECT_EQ(errors.last().error, "Condition \"!is_open()\" is true. Returning: FAILED");
	EXPECT_EQ(file->get_error(), FAILED);

	Ref<FileAccessPatched> patched;
	patched.instantiate();
	Ref<FileAccessMemory> never_opened;
	never_opened.instantiate();
	EXPECT_EQ(patched->open_custom(never_opened), ERR_FILE_CANT_OPEN);
	EXPECT_EQ(patched->get_error(), ERR_FILE_CANT_OPEN);
	EXPECT_FALSE(patched->is_open());
}

TEST_F(PatchedFileTest, WritesChangeOnlyThePatchedContentsInMemory) {
	mount_patched(delta_of(V1, V2));
	Ref<FileAccess> file = open_a();
	ASSERT_TRUE(file.is_valid());
	const uint8_t word[] = { 'T', 'W', 'O' };
	EXPECT_TRUE(file->store_buffer(word, 3));
	file->seek(0);
	EXPECT_EQ(read_all(file), "TWO" + V2.substr(3));

	ErrorCapture errors;
	file->seek_end(-1);
	EXPECT_FALSE(file->store_buffer(word, 3)) << "the length is fixed";
	EXPECT_EQ(file->get_length(), V2.size());
	EXPECT_EQ(read_path("res://a.txt"), V2);
}

TEST_F(PatchedFileTest, AFileOpenedByItsUidIsPatchedToo) {
	ResourceUID uids;
	const ResourceUID::ID id = uids.text_to_id("uid://abc");
	ASSERT_NE(id, ResourceUID::INVALID_ID);
	uids.add_id(id, "res://a.txt");
	mount_patched(delta_of(V1, V2));
	EXPECT_TRUE(registry->has_patches("uid://abc"));
	EXPECT_EQ(registry->get_patches("uid://abc").size(), 1);
	EXPECT_EQ(read_path("uid://abc"), V2);
}

TEST_F(PatchedFileTest, APatchMayEmptyTheFile) {
	mount_patched(delta_of(V1, ""));
	Ref<FileAccess> file = open_a();
	ASSERT_TRUE(file.is_valid());
	ErrorCapture errors;
	EXPECT_EQ(file->get_length(), 0u);
	EXPECT_EQ(file->get_position(), 0u);
	EXPECT_TRUE(file->eof_reached());
	EXPECT_TRUE(errors.empty());
}

TEST_F(PatchedFileTest, AFullVersionInALaterPackDropsTheEarlierPatches) {
	mount_patched(delta_of(V1, V2));
	mount("full.pck", { { "a.txt", V3 } });
	Ref<FileAccess> file = open_a();
	ASSERT_TRUE(file.is_valid());
	EXPECT_EQ(Object::cast_to<FileAccessPatched>(file.ptr()), nullptr);
	EXPECT_EQ(read_all(file), V3);
}

} // namespace
