#include "core/io/delta_encoding.h"

#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <zstd.h>

#include <string>
#include <vector>

using namespace DeltaEncoding;

namespace {

Vector<uint8_t> bytes_of(const std::string &p_text) {
	Vector<uint8_t> bytes;
	for (char c : p_text) {
		bytes.push_back(uint8_t(c));
	}
	return bytes;
}

std::string text_of(const Vector<uint8_t> &p_bytes) {
	return std::string(reinterpret_cast<const char *>(p_bytes.ptr()), size_t(p_bytes.size()));
}

Span<uint8_t> view(const Vector<uint8_t> &p_bytes) {
	return Span<uint8_t>(p_bytes.ptr(), uint64_t(p_bytes.size()));
}

// Bytes that do not compress on their own, so that only the old bytes can make a delta small.
std::string noise(size_t p_length, uint32_t p_seed) {
	std::string text(p_length, '\0');
	uint32_t state = p_seed;
	for (char &c : text) {
		state = state * 1664525u + 1013904223u;
		c = char(state >> 24);
	}
	return text;
}

Vector<uint8_t> encode(const std::string &p_old, const std::string &p_new, int p_level = 3) {
	Vector<uint8_t> delta;
	EXPECT_EQ(encode_delta(view(bytes_of(p_old)), view(bytes_of(p_new)), delta, p_level), OK);
	return delta;
}

TEST(DeltaEncodingTest, DecodingGivesBackTheNewBytesAtEveryLevel) {
	const std::string old_text = noise(3000, 7);
	std::string edited = old_text;
	edited.replace(1000, 20, "a new middle part");
	const struct {
		const char *name;
		std::string old_bytes;
		std::string new_bytes;
	} cases[] = {
		{ "edited", old_text, edited },
		{ "unchanged", old_text, old_text },
		{ "from nothing", "", "all of it is new" },
		{ "to nothing", old_text, "" },
		{ "nothing at all", "", "" },
	};
	for (const auto &c : cases) {
		for (int level : { -5, 1, 3, 19 }) {
			const Vector<uint8_t> delta = encode(c.old_bytes, c.new_bytes, level);
			ASSERT_GE(delta.size(), int64_t(DELTA_HEADER_SIZE)) << c.name;
			EXPECT_EQ(text_of(delta).substr(0, 5), std::string("OVDL\x01")) << c.name;
			Vector<uint8_t> decoded;
			EXPECT_EQ(decode_delta(view(bytes_of(c.old_bytes)), view(delta), decoded), OK) << c.name << " " << level;
			EXPECT_EQ(text_of(decoded), c.new_bytes) << c.name << " " << level;
		}
	}
}

TEST(DeltaEncodingTest, NewBytesThatRepeatTheOldOnesCostOnlyReferences) {
	const std::string old_text = noise(20000, 3);
	std::string edited = old_text;
	edited.replace(5000, 4, "edit");
	const Vector<uint8_t> delta = encode(old_text, edited);
	EXPECT_LT(delta.size(), 200);

	// The frame records the content size and ends with a checksum.
	const Vector<uint8_t> frame_only = delta.slice(int64_t(DELTA_HEADER_SIZE), delta.size());
	EXPECT_EQ(ZSTD_getFrameContentSize(frame_only.ptr(), size_t(frame_only.size())), 20000u);
}

TEST(DeltaEncodingTest, BadHeadersAreRefusedInOrder) {
	const Vector<uint8_t> good = encode("old", "new");
	Vector<uint8_t> version_two = good;
	version_two.ptrw()[4] = 2;
	Vector<uint8_t> magic_and_version = version_two;
	magic_and_version.ptrw()[0] = 'X';
	const struct {
		const char *name;
		Vector<uint8_t> delta;
		Error error;
		std::string condition;
		std::string message;
	} cases[] = {
		{ "four bytes", bytes_of("OVDL"), ERR_INVALID_DATA,
				"Condition \"p_delta.size() < DELTA_HEADER_SIZE\" is true. Returning: ERR_INVALID_DATA",
				"Failed to decode delta. File size (4) is too small." },
		{ "empty", Vector<uint8_t>(), ERR_INVALID_DATA,
				"Condition \"p_delta.size() < DELTA_HEADER_SIZE\" is true. Returning: ERR_INVALID_DATA",
				"Failed to decode delta. File size (0) is too small." },
		{ "version two", version_two, ERR_FILE_UNRECOGNIZED,
				"Condition \"version != DELTA_VERSION_NUMBER\" is true. Returning: ERR_FILE_UNRECOGNIZED",
				"Failed to decode delta. Expected version 1 but found 2." },
		{ "magic before version", magic_and_version, ERR_FILE_CORRUPT,
				"Condition \"memcmp(magic, DELTA_MAGIC, 4) != 0\" is true. Returning: ERR_FILE_CORRUPT",
				"Failed to decode delta. Header is invalid." },
	};
	for (const auto &c : cases) {
		ErrorCapture errors;
		Vector<uint8_t> decoded;
		EXPECT_EQ(decode_delta(view(bytes_of("old")), view(c.delta), decoded), c.error) << c.name;
		ASSERT_EQ(errors.count(), 1u) << c.name;
		EXPECT_EQ(errors.last().function, "decode_delta") << c.name;
		EXPECT_EQ(errors.last().error, c.condition) << c.name;
		EXPECT_EQ(errors.last().message, c.message) << c.name;
	}
}

// A frame compressed without recording its content size.
Vector<uint8_t> frame_without_content_size(const std::string &p_new) {
	ZSTD_CCtx *context = ZSTD_createCCtx();
	ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, 0);
	std::vector<uint8_t> out(ZSTD_compressBound(p_new.size()));
	const size_t written = ZSTD_compress2(context, out.data(), out.size(), p_new.data(), p_new.size());
	ZSTD_freeCCtx(context);
	Vector<uint8_t> delta = bytes_of(std::string("OVDL\x01", 5));
	for (size_t i = 0; i < written; i++) {
		delta.push_back(out[i]);
	}
	return delta;
}

TEST(DeltaEncodingTest, ZstandardFailuresNameTheStep) {
	const std::string old_text = noise(2000, 11);
	std::string edited = old_text;
	edited.replace(700, 3, "new");
	const Vector<uint8_t> good = encode(old_text, edited);
	Vector<uint8_t> bad_checksum = good;
	bad_checksum.ptrw()[good.size() - 1] ^= 0x5A;
	const struct {
		const char *name;
		std::string old_bytes;
		Vector<uint8_t> delta;
		std::string step;
	} cases[] = {
		{ "header and no frame", old_text, bytes_of(std::string("OVDL\x01", 5)),
				"Failed to decode delta. Unable to find decompressed size." },
		{ "frame without a content size", "", frame_without_content_size("anything"),
				"Failed to decode delta. Unable to find decompressed size." },
		{ "checksum does not match", old_text, bad_checksum, "Failed to decode delta. Decompression failed." },
		{ "other old bytes", noise(2000, 12), good, "Failed to decode delta. Decompression failed." },
	};
	for (const auto &c : cases) {
		ErrorCapture errors;
		Vector<uint8_t> decoded;
		EXPECT_EQ(decode_delta(view(bytes_of(c.old_bytes)), view(c.delta), decoded), FAILED) << c.name;
		ASSERT_EQ(errors.count(), 1u) << c.name;
		EXPECT_EQ(errors.last().function, "decode_delta") << c.name;
		EXPECT_EQ(errors.last().error, "Condition \"ZSTD_isError(zstd_result)\" is true. Returning: FAILED") << c.name;
		EXPECT_EQ(errors.last().message.rfind(c.step + " Zstandard reported error code ", 0), 0u)
				<< c.name << ": " << errors.last().message;
	}
}

TEST(DeltaEncodingTest, ARecordedSizeTheFrameCannotProduceIsRefusedBeforeAllocating) {
	// A frame header that claims a terabyte, then one run-length block of a single byte.
	Vector<uint8_t> delta = bytes_of(std::string("OVDL\x01", 5));
	const uint8_t frame[] = { 0x28, 0xB5, 0x2F, 0xFD, // Frame magic.
		0xE0, // Single segment, eight-byte content size.
		0, 0, 0, 0, 0, 1, 0, 0, // 2^40 bytes.
		0x0B, 0x00, 0x00, // Last block, run-length, one byte.
		'x' };
	for (uint8_t byte : frame) {
		delta.push_back(byte);
	}
	ErrorCapture errors;
	Vector<uint8_t> decoded;
	EXPECT_EQ(decode_delta(Span<uint8_t>(), view(delta), decoded), ERR_FILE_CORRUPT);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().message, "Failed to decode delta. Recorded content size (1099511627776) is more than the delta can hold.");
	EXPECT_EQ(decoded.size(), 0);
}

} // namespace
