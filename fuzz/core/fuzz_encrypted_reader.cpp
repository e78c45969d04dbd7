#include "core/io/file_access_encrypted.h"
#include "core/io/file_access_memory.h"
#include "core/object/class_db.h"
#include "core/object/object.h"
#include "core/string/string_name.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

// "OVEC" files are untrusted: a stored length or a digest that does not fit must be refused before
// anything is decrypted or reserved. Odd first bytes read the input as an encrypted file with the
// test key; even ones encrypt the input with it and read it back, seeking as the first byte says.

namespace {

// A key made for the fuzzer only.
Vector<uint8_t> fuzz_key() {
	Vector<uint8_t> key;
	for (int i = 0; i < 32; i++) {
		key.push_back(uint8_t(i * 7 + 3));
	}
	return key;
}

void read_around(const Ref<FileAccessEncrypted> &p_file, uint8_t p_steps) {
	const uint64_t length = p_file->get_length();
	uint8_t chunk[512];
	for (int step = 0; step < 4; step++) {
		p_file->seek((uint64_t(p_steps) * (step + 1) * 29) % (length + 2));
		if (p_file->get_buffer(chunk, uint64_t(p_steps >> step)) > uint64_t(p_steps >> step)) {
			__builtin_trap();
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static const bool ready = [] {
		StringName::setup();
		Object::initialize_class();
		// The class records live for the whole run; their teardown gives them back at exit.
		atexit([] { ClassDB::cleanup(); });
		return true;
	}();
	(void)ready;
	if (p_size < 1) {
		return 0;
	}
	const uint8_t steps = p_data[0];
	const Vector<uint8_t> key = fuzz_key();

	if (steps & 1) {
		std::vector<uint8_t> bytes(p_data + 1, p_data + p_size);
		Ref<FileAccessMemory> base;
		base.instantiate();
		base->open_custom(bytes.data(), bytes.size());
		Ref<FileAccessEncrypted> file;
		file.instantiate();
		if (file->open_and_parse(base, key, FileAccessEncrypted::MODE_READ, (steps & 2) != 0) == OK) {
			read_around(file, steps);
		}
		return 0;
	}

	// Round trip: 4 magic, 16 digest, 8 length, 16 IV, then the content padded to 16 bytes.
	const size_t plain = p_size - 1;
	std::vector<uint8_t> encrypted(44 + (plain + 15) / 16 * 16, 0);
	{
		Ref<FileAccessMemory> base;
		base.instantiate();
		base->open_custom(encrypted.data(), encrypted.size());
		Ref<FileAccessEncrypted> writer;
		writer.instantiate();
		Vector<uint8_t> iv;
		for (int i = 0; i < 16; i++) {
			iv.push_back(uint8_t(steps + i));
		}
		if (writer->open_and_parse(base, key, FileAccessEncrypted::MODE_WRITE_AES256, true, iv) != OK) {
			__builtin_trap();
		}
		writer->store_buffer(p_data + 1, plain);
		writer->close();
	}
	Ref<FileAccessMemory> base;
	base.instantiate();
	base->open_custom(encrypted.data(), encrypted.size());
	Ref<FileAccessEncrypted> reader;
	reader.instantiate();
	if (reader->open_and_parse(base, key, FileAccessEncrypted::MODE_READ) != OK || reader->get_length() != plain) {
		__builtin_trap();
	}
	read_around(reader, steps);
	return 0;
}
