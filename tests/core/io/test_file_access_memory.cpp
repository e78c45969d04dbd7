#include "tests/core/config/project_settings_test_support.h"
#include "core/io/file_access_memory.h"

#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class FileAccessMemoryTest : public testing::Test {
protected:
	void TearDown() override { FileAccessMemory::cleanup(); }

	static Ref<FileAccessMemory> over(std::vector<uint8_t> &r_bytes) {
		Ref<FileAccessMemory> file;
		file.instantiate();
		EXPECT_EQ(file->open_custom(r_bytes.data(), r_bytes.size()), OK);
		return file;
	}

	static Vector<uint8_t> vector_of(std::initializer_list<uint8_t> p_bytes) {
		Vector<uint8_t> bytes;
		for (uint8_t b : p_bytes) {
			bytes.push_back(b);
		}
		return bytes;
	}

	static Ref<FileAccessMemory> open_entry(const String &p_path, Error *r_error = nullptr) {
		Ref<FileAccessMemory> file;
		file.instantiate();
		const Error err = file->open_internal(p_path, FileAccess::READ);
		if (r_error != nullptr) {
			*r_error = err;
		}
		return file;
	}
};

TEST_F(FileAccessMemoryTest, EmptyAndNullBuffers) {
	uint8_t byte = 0;
	Ref<FileAccessMemory> empty;
	empty.instantiate();
	empty->open_custom(&byte, 0);
	EXPECT_TRUE(empty->is_open());
	EXPECT_TRUE(empty->eof_reached());
	EXPECT_EQ(empty->get_error(), ERR_FILE_EOF);
	{
		ErrorCapture errors;
		uint8_t out[4];
		EXPECT_EQ(empty->get_buffer(out, 4), 0u);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, "Reading less data than requested");
		EXPECT_EQ(errors.last().kind, ERROR_TYPE_WARNING);
	}

	Ref<FileAccessMemory> closed;
	closed.instantiate();
	ErrorCapture errors;
	// Nothing open: at the end, without a report.
	EXPECT_TRUE(closed->eof_reached());
	EXPECT_EQ(closed->get_error(), ERR_FILE_EOF);
	EXPECT_EQ(errors.count(), 0u);
	closed->open_custom(nullptr, 0);
	EXPECT_FALSE(closed->is_open());
	EXPECT_EQ(closed->get_length(), 0u);
	EXPECT_TRUE(errors.has_error("Parameter \"data\" is null.", "get_length"));
	const uint8_t source[2] = { 1, 2 };
	EXPECT_FALSE(closed->store_buffer(source, 2));
	EXPECT_EQ(errors.last().message, "Writing less data than requested.");
	uint8_t out[2];
	EXPECT_EQ(closed->get_buffer(out, 2), UINT64_MAX);
	EXPECT_EQ(errors.last().error, "Parameter \"data\" is null.");
}

TEST_F(FileAccessMemoryTest, ShortReadsAndWritesTransferWhatFits) {
	std::vector<uint8_t> bytes = { 1, 2, 3, 4, 5, 6 };
	Ref<FileAccessMemory> file = over(bytes);
	file->seek(2);
	{
		ErrorCapture errors;
		uint8_t out[10] = {};
		EXPECT_EQ(file->get_buffer(out, 10), 4u);
		EXPECT_EQ(out[0], 3);
		EXPECT_EQ(out[3], 6);
		EXPECT_EQ(file->get_position(), 6u);
		EXPECT_TRUE(errors.has_error("Reading less data than requested", "get_buffer"));
	}
	{
		ErrorCapture errors;
		file->seek(0);
		uint8_t out[6];
		EXPECT_EQ(file->get_buffer(out, 6), 6u);
		EXPECT_EQ(errors.count(), 0u);
		EXPECT_TRUE(file->eof_reached()); // Before any read runs past the end.
	}
	{
		ErrorCapture errors;
		file->seek(2);
		const uint8_t source[10] = { 9, 9, 9, 9, 9, 9, 9, 9, 9, 9 };
		EXPECT_FALSE(file->store_buffer(source, 10));
		EXPECT_EQ(bytes, std::vector<uint8_t>({ 1, 2, 9, 9, 9, 9 }));
		EXPECT_EQ(file->get_position(), 6u);
		EXPECT_EQ(errors.last().error, "Condition \"write < p_length\" is true. Returning: false");
		EXPECT_EQ(errors.last().message, "Writing less data than requested.");
	}
	ErrorCapture errors;
	uint8_t out;
	EXPECT_EQ(file->get_buffer(nullptr, 0), 0u);
	EXPECT_EQ(file->get_buffer(nullptr, 1), UINT64_MAX);
	EXPECT_EQ(errors.last().error, "Parameter \"p_dst\" is null.");
	EXPECT_FALSE(file->store_buffer(nullptr, 1));
	EXPECT_EQ(errors.last().error, "Parameter \"p_src\" is null.");
	EXPECT_EQ(file->resize(2), ERR_UNAVAILABLE);
	EXPECT_EQ(file->get_length(), 6u);
	file->close();
	EXPECT_TRUE(file->is_open()); // Close keeps the attachment.
	file->seek(0);
	EXPECT_EQ(file->get_buffer(&out, 1), 1u);
}

TEST_F(FileAccessMemoryTest, SeekBounds) {
	std::vector<uint8_t> bytes(8, 0);
	Ref<FileAccessMemory> file = over(bytes);
	file->seek(8);
	EXPECT_EQ(file->get_position(), 8u);
	EXPECT_TRUE(file->eof_reached());
	EXPECT_EQ(file->get_error(), ERR_FILE_EOF);

	struct Case {
		int64_t from_end;
		uint64_t position; // Where the file stands afterwards; it starts at 3.
		const char *report;
	};
	const Case cases[] = {
		{ 0, 8, nullptr },
		{ -8, 0, nullptr },
		{ -2, 6, nullptr },
		{ -9, 3, "Condition \"(int64_t)length + p_position < 0\" is true." },
		{ 1, 3, "Condition \"p_position > length\" is true." },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.from_end);
		ErrorCapture errors;
		file->seek(3);
		file->seek_end(c.from_end);
		EXPECT_EQ(file->get_position(), c.position);
		if (c.report == nullptr) {
			EXPECT_EQ(errors.count(), 0u);
		} else {
			EXPECT_EQ(errors.last().error, c.report);
		}
	}
	ErrorCapture errors;
	file->seek(9);
	EXPECT_EQ(file->get_position(), 3u);
	EXPECT_EQ(errors.last().error, "Condition \"p_position > length\" is true.");
}

TEST_F(FileAccessMemoryTest, NamedTable) {
	{
		ErrorCapture errors;
		Error err = OK;
		open_entry("missing", &err);
		EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
		EXPECT_EQ(errors.last().error, "Parameter \"files\" is null.");
	}
	Vector<uint8_t> registered = vector_of({ 1, 2, 3 });
	FileAccessMemory::register_file("first", vector_of({ 7 }));
	FileAccessMemory::register_file("first", registered);
	FileAccessMemory::register_file("empty", Vector<uint8_t>());

	Ref<FileAccessMemory> writer = open_entry("first");
	EXPECT_TRUE(writer->file_exists("first"));
	EXPECT_FALSE(writer->file_exists("second"));
	EXPECT_EQ(writer->get_length(), 3u); // Only the second registration counts.
	EXPECT_TRUE(writer->get_path().is_empty());
	writer->store_8(9);

	Ref<FileAccessMemory> reader = open_entry("first");
	EXPECT_EQ(reader->get_8(), 9);
	EXPECT_EQ(registered[0], 1); // The registering caller's vector never changes.

	// Files of one entry share its bytes in place, and keep them when the table lets go.
	FileAccessMemory::register_file("first", vector_of({ 5 }));
	FileAccessMemory::cleanup();
	writer->store_8(8);
	EXPECT_EQ(reader->get_8(), 8);

	FileAccessMemory::register_file("empty", Vector<uint8_t>());
	Error err = ERR_BUG;
	Ref<FileAccessMemory> empty = open_entry("empty", &err);
	EXPECT_EQ(err, OK);
	EXPECT_FALSE(empty->is_open());

	ErrorCapture errors;
	Ref<FileAccessMemory> missing = open_entry("some\\where", &err);
	EXPECT_EQ(err, ERR_FILE_NOT_FOUND);
	EXPECT_EQ(errors.last().error, "Condition \"!E\" is true. Returning: ERR_FILE_NOT_FOUND");
	EXPECT_EQ(errors.last().message, "Can't find file 'some\\where'.");
}

TEST_F(FileAccessMemoryTest, ResourceNamesAreStoredAbsolute) {
	ProjectSettingsScope settings;
	settings->set_resource_path("/project");
	FileAccessMemory::register_file("res://data/a.bin", vector_of({ 4 }));

	Ref<FileAccess> as_resource = FileAccessMemory::create();
	as_resource->set_access_type(FileAccess::ACCESS_RESOURCES);
	EXPECT_EQ(as_resource->open_internal("res://data/a.bin", FileAccess::READ), OK);
	EXPECT_EQ(as_resource->get_8(), 4);

	ErrorCapture errors;
	Ref<FileAccessMemory> direct;
	direct.instantiate(); // A file-system kind finds the entry only by its absolute name.
	EXPECT_EQ(direct->open_internal("res://data/a.bin", FileAccess::READ), ERR_FILE_NOT_FOUND);
	EXPECT_EQ(direct->open_internal(settings->globalize_path("res://data/a.bin"), FileAccess::READ), OK);
}

} // namespace
