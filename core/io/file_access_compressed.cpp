#include "core/io/file_access_compressed.h"

#include "core/reporting/error_macros.h"
#include "core/string/narrow_string.h"
#include "core/string/vformat.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint64_t INITIAL_WRITE_BUFFER_SIZE = 256;
constexpr uint64_t MAX_TOTAL_SIZE = UINT32_MAX;
constexpr uint64_t HEADER_SIZE = 16;
constexpr uint64_t FILE_ACCESS_COMPRESSED_MIN_BUFFER = 16;

// The most plain bytes a compressed block of the given size can stand for in the mode, with room to
// spare: a header that claims more is not believed, so a few bytes cannot make the reader reserve
// gigabytes. FastLZ copies at most 264 bytes per three-byte match at level 1 and adds 255 per byte
// of a long match at level 2; deflate yields at most 258 bytes per two bits of a match; one
// Zstandard block of at most 128 KiB needs a three-byte header and a byte of content. Brotli codes
// can take no bits at all, so one meta-block of 16 MiB can come from a handful of bytes.
uint64_t max_plain_size_of_block(uint64_t p_compressed_size, Compression::Mode p_mode) {
	switch (p_mode) {
		case Compression::MODE_FASTLZ:
			return p_compressed_size * 256 + 264;
		case Compression::MODE_DEFLATE:
		case Compression::MODE_GZIP:
			return p_compressed_size * 1032 + 1032;
		case Compression::MODE_ZSTD:
			return p_compressed_size * 32768 + 131072;
		default:
			return (p_compressed_size + 1) * (uint64_t(1) << 24);
	}
}

uint64_t next_power_of_two(uint64_t p_value) {
	uint64_t result = 1;
	while (result < p_value) {
		result <<= 1;
	}
	return result;
}

} // namespace

void FileAccessCompressed::configure(const String &p_magic, Compression::Mode p_mode, uint32_t p_block_size) {
	const String padded = String(p_magic.to_ascii_bytes().get_data()) + "    ";
	magic = padded.substr(0, 4);
	cmode = p_mode;
	block_size = p_block_size;
}

uint32_t FileAccessCompressed::plain_size_of_block(uint32_t p_block) const {
	if (p_block + 1 == read_block_count) {
		return uint32_t(read_total % block_size);
	}
	return block_size;
}

bool FileAccessCompressed::load_block(uint32_t p_block) const {
	const ReadBlock &block = read_blocks[p_block];
	if (f->get_buffer(comp_buffer.ptrw(), block.csize) != block.csize) {
		return false;
	}
	const uint32_t plain_size = plain_size_of_block(p_block);
	const int64_t max_size = read_block_count == 1 ? int64_t(read_total) : int64_t(block_size);
	const int64_t ret = Compression::decompress(buffer.ptrw(), max_size, comp_buffer.ptr(), block.csize, cmode);
	// FastLZ stores short and empty blocks padded to 16 bytes and decodes the padding too: the block is
	// its first plain_size bytes. Fewer than that is a failed decode, however the back-end reports it.
	return ret >= int64_t(plain_size);
}

Error FileAccessCompressed::read_header_and_table() {
	cmode = Compression::Mode(f->get_32());
	block_size = f->get_32();
	read_total = f->get_32();
	if (block_size == 0) {
		REPORT_ERROR(vformat("Can't open compressed file '%s' with block size 0, it is corrupted.", f->get_path()));
		return ERR_FILE_CORRUPT;
	}
	FAIL_COND_V_MSG(uint32_t(cmode) > Compression::MODE_BROTLI, ERR_FILE_CORRUPT,
			vformat("Compressed file '%s' names an unknown compression mode.", f->get_path()));
	const uint64_t count = read_total / block_size + 1;
	const uint64_t length = f->get_length();
	const uint64_t table_start = f->get_position();
	// The size table and every block must lie inside the base file.
	FAIL_COND_V_MSG(table_start > length || count > (length - table_start) / 4, ERR_FILE_CORRUPT,
			vformat("Compressed file '%s' is truncated.", f->get_path()));
	read_block_count = uint32_t(count);
	if (read_blocks.resize(int64_t(count)) != OK) {
		return ERR_OUT_OF_MEMORY;
	}
	uint64_t offset = table_start + count * 4;
	uint32_t largest = 0;
	ReadBlock *blocks = read_blocks.ptrw();
	for (uint64_t i = 0; i < count; i++) {
		const uint32_t csize = f->get_32();
		FAIL_COND_V_MSG(csize > length - offset, ERR_FILE_CORRUPT,
				vformat("Compressed file '%s' is truncated.", f->get_path()));
		blocks[i].csize = csize;
		blocks[i].offset = offset;
		const uint64_t plain_size = i + 1 == count ? read_total % block_size : block_size;
		FAIL_COND_V_MSG(plain_size > max_plain_size_of_block(csize, cmode), ERR_FILE_CORRUPT,
				vformat("Compressed file '%s' claims more data than its blocks can hold.", f->get_path()));
		offset += csize;
		if (csize > largest) {
			largest = csize;
		}
	}
	// One block of the block size; a file of a single block never holds more than its total, so a
	// header cannot make a few bytes reserve a huge block. Never empty: the decoders need a real
	// buffer even for an empty block, and FastLZ's padded blocks decode to 16 bytes.
	const uint64_t plain_capacity =
			count == 1 ? std::min(uint64_t(block_size), std::max(read_total, FILE_ACCESS_COMPRESSED_MIN_BUFFER)) : block_size;
	if (comp_buffer.resize(largest) != OK || buffer.resize(int64_t(plain_capacity)) != OK) {
		return ERR_OUT_OF_MEMORY;
	}
	return OK;
}

Error FileAccessCompressed::open_after_magic(Ref<FileAccess> p_base) {
	f = p_base;
	writing = false;
	Error err = read_header_and_table();
	if (err == OK) {
		at_end = false;
		read_eof = false;
		read_block = 0;
		read_pos = 0;
		read_block_size = plain_size_of_block(0);
		if (!load_block(0)) {
			err = ERR_FILE_CORRUPT;
		}
	}
	if (err != OK) {
		release();
	}
	return err;
}

Error FileAccessCompressed::open_internal(const String &p_path, int p_mode_flags) {
	FAIL_COND_V(p_mode_flags == READ_WRITE, ERR_UNAVAILABLE);
	close();
	Error err = OK;
	Ref<FileAccess> base = FileAccess::open(p_path, p_mode_flags, &err);
	if (base.is_null()) {
		return err;
	}
	if (p_mode_flags & WRITE) {
		f = base;
		buffer.resize(0);
		writing = true;
		write_pos = 0;
		write_buffer_size = INITIAL_WRITE_BUFFER_SIZE;
		buffer.resize(int64_t(write_buffer_size));
		write_max = 0;
		return OK;
	}
	uint8_t found[4] = {};
	const NarrowString expected = magic.to_ascii_bytes();
	if (base->get_buffer(found, 4) != 4 || expected.size() < 4 || memcmp(found, expected.get_data(), 4) != 0) {
		return ERR_FILE_UNRECOGNIZED;
	}
	return open_after_magic(base);
}

bool FileAccessCompressed::write_blocks() {
	FAIL_COND_V_MSG(block_size == 0, false, "FileAccessCompressed: Error compressing data.");
	f->store_buffer(reinterpret_cast<const uint8_t *>(magic.to_utf8_bytes().get_data()), 4);
	f->store_32(uint32_t(cmode));
	f->store_32(block_size);
	f->store_32(uint32_t(write_max));
	const uint64_t count = write_max / block_size + 1;
	for (uint64_t i = 0; i < count; i++) {
		f->store_32(0);
	}
	const uint64_t first_size = count > 1 ? block_size : write_max % block_size;
	const int64_t bound = Compression::get_max_compressed_buffer_size(int64_t(first_size), cmode);
	FAIL_COND_V_MSG(bound < 0, false, "FileAccessCompressed: Error compressing data.");
	Vector<uint8_t> compressed;
	FAIL_COND_V(compressed.resize(bound) != OK, false);
	Vector<uint32_t> sizes;
	FAIL_COND_V(sizes.resize(int64_t(count)) != OK, false);
	for (uint64_t i = 0; i < count; i++) {
		const uint64_t plain = i + 1 == count ? write_max % block_size : block_size;
		const int64_t compressed_size =
				Compression::compress(compressed.ptrw(), buffer.ptr() + i * block_size, int64_t(plain), cmode);
		FAIL_COND_V_MSG(compressed_size < 0, false, "FileAccessCompressed: Error compressing data.");
		f->store_buffer(compressed.ptr(), uint64_t(compressed_size));
		sizes.set(int64_t(i), uint32_t(compressed_size));
	}
	f->seek(HEADER_SIZE);
	for (uint64_t i = 0; i < count; i++) {
		f->store_32(sizes[int64_t(i)]);
	}
	f->seek_end();
	f->store_buffer(reinterpret_cast<const uint8_t *>(magic.to_utf8_bytes().get_data()), 4);
	return true;
}

void FileAccessCompressed::release() {
	buffer.resize(0);
	comp_buffer.resize(0);
	read_blocks.resize(0);
	f.unref();
}

void FileAccessCompressed::close() {
	if (f.is_null()) {
		return;
	}
	// A failed write has been reported; the base file is released all the same, so that no later
	// close writes a second header into it.
	if (writing) {
		write_blocks();
	}
	release();
}

FileAccessCompressed::~FileAccessCompressed() {
	close();
}

void FileAccessCompressed::seek(uint64_t p_position) {
	FAIL_COND_MSG(f.is_null(), "File must be opened before use.");
	if (writing) {
		FAIL_COND(p_position > write_max);
		write_pos = p_position;
		return;
	}
	FAIL_COND(p_position > read_total);
	if (p_position == read_total) {
		at_end = true;
		return;
	}
	at_end = false;
	read_eof = false;
	const uint32_t block = uint32_t(p_position / block_size);
	if (block != read_block) {
		read_block = block;
		f->seek(read_blocks[block].offset);
		read_block_size = plain_size_of_block(block);
		const bool loaded = load_block(block);
		FAIL_COND_MSG(!loaded, "Compressed file is corrupt.");
	}
	read_pos = p_position % block_size;
}

void FileAccessCompressed::seek_end(int64_t p_position) {
	FAIL_COND_MSG(f.is_null(), "File must be opened before use.");
	seek(uint64_t(int64_t(writing ? write_max : read_total) + p_position));
}

uint64_t FileAccessCompressed::get_position() const {
	FAIL_COND_V_MSG(f.is_null(), 0, "File must be opened before use.");
	if (writing) {
		return write_pos;
	}
	return uint64_t(read_block) * block_size + read_pos;
}

uint64_t FileAccessCompressed::get_length() const {
	FAIL_COND_V_MSG(f.is_null(), 0, "File must be opened before use.");
	return writing ? write_max : read_total;
}

bool FileAccessCompressed::eof_reached() const {
	FAIL_COND_V_MSG(f.is_null(), false, "File must be opened before use.");
	return writing ? false : read_eof;
}

uint64_t FileAccessCompressed::get_buffer(uint8_t *p_dst, uint64_t p_length) const {
	if (p_length == 0) {
		return 0;
	}
	FAIL_NULL_V(p_dst, -1);
	FAIL_COND_V_MSG(f.is_null(), -1, "File must be opened before use.");
	FAIL_COND_V_MSG(writing, -1, "File has not been opened in read mode.");
	if (at_end) {
		read_eof = true;
		return 0;
	}
	uint64_t copied = 0;
	while (true) {
		const uint64_t available = read_block_size - read_pos;
		const uint64_t chunk = p_length - copied < available ? p_length - copied : available;
		if (chunk > 0) {
			memcpy(p_dst + copied, buffer.ptr() + read_pos, chunk);
		}
		copied += chunk;
		read_pos += chunk;
		if (copied == p_length) {
			return copied;
		}
		if (read_block + 1 == read_block_count) {
			at_end = true;
			if (copied + 1 < p_length) {
				read_eof = true;
			}
			return copied;
		}
		read_block++;
		read_block_size = plain_size_of_block(read_block);
		read_pos = 0;
		const bool loaded = load_block(read_block);
		FAIL_COND_V_MSG(!loaded, -1, "Compressed file is corrupt.");
	}
}

Error FileAccessCompressed::get_error() const {
	return read_eof ? ERR_FILE_EOF : OK;
}

void FileAccessCompressed::flush() {
	FAIL_COND_MSG(f.is_null(), "File must be opened before use.");
	FAIL_COND_MSG(!writing, "File has not been opened in write mode.");
}

bool FileAccessCompressed::store_buffer(const uint8_t *p_src, uint64_t p_length) {
	FAIL_COND_V_MSG(f.is_null(), false, "File must be opened before use.");
	FAIL_COND_V_MSG(!writing, false, "File has not been opened in write mode.");
	if (p_length == 0) {
		return true;
	}
	FAIL_NULL_V(p_src, false);
	// The header stores the total size in 32 bits.
	FAIL_COND_V_MSG(p_length > MAX_TOTAL_SIZE - write_pos, false, "Compressed files are limited to 4 GiB.");
	if (write_pos + p_length > write_max) {
		write_max = write_pos + p_length;
	}
	if (write_max > write_buffer_size) {
		write_buffer_size = next_power_of_two(write_max);
		FAIL_COND_V(buffer.resize(int64_t(write_buffer_size)) != OK, false);
	}
	memcpy(buffer.ptrw() + write_pos, p_src, p_length);
	write_pos += p_length;
	return true;
}

bool FileAccessCompressed::is_open() const {
	return f.is_valid();
}

String FileAccessCompressed::get_path() const {
	return f.is_valid() ? f->get_path() : String();
}

String FileAccessCompressed::get_path_absolute() const {
	return f.is_valid() ? f->get_path_absolute() : String();
}

bool FileAccessCompressed::file_exists(const String &p_name) {
	return FileAccess::open(p_name, READ).is_valid();
}

uint32_t FileAccessCompressed::_get_unix_permissions(const String &p_file) {
	return f.is_valid() ? f->_get_unix_permissions(p_file) : 0;
}

Error FileAccessCompressed::_set_unix_permissions(const String &p_file, uint32_t p_permissions) {
	return f.is_valid() ? f->_set_unix_permissions(p_file, p_permissions) : FAILED;
}

bool FileAccessCompressed::_get_hidden_attribute(const String &p_file) {
	return f.is_valid() ? f->_get_hidden_attribute(p_file) : false;
}

Error FileAccessCompressed::_set_hidden_attribute(const String &p_file, bool p_hidden) {
	return f.is_valid() ? f->_set_hidden_attribute(p_file, p_hidden) : FAILED;
}

bool FileAccessCompressed::_get_read_only_attribute(const String &p_file) {
	return f.is_valid() ? f->_get_read_only_attribute(p_file) : false;
}

Error FileAccessCompressed::_set_read_only_attribute(const String &p_file, bool p_ro) {
	return f.is_valid() ? f->_set_read_only_attribute(p_file, p_ro) : FAILED;
}

uint64_t FileAccessCompressed::_get_modified_time(const String &p_file) {
	return f.is_valid() ? f->_get_modified_time(p_file) : 0;
}

uint64_t FileAccessCompressed::_get_access_time(const String &p_file) {
	return f.is_valid() ? f->_get_access_time(p_file) : 0;
}

int64_t FileAccessCompressed::_get_size(const String &p_file) {
	return f.is_valid() ? f->_get_size(p_file) : -1;
}
