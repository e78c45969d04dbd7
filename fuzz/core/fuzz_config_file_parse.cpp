#include "core/io/config_file.h"
#include "core/io/file_access.h"
#include "core/io/file_access_encrypted.h"
#include "core/io/file_access_memory.h"
#include "core/os/atomic_flag.h"
#include "core/string/print_string.h"
#include "core/templates/vector.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Configuration files are user and save data: any bytes. The first byte picks the form. Even: the
// rest is configuration text, parsed from a String and loaded from a file, then written out and read
// back. Odd: the rest is encrypted with the test key into a file that load_encrypted reads; bit 1
// damages one byte of it first, so the digest check must refuse it.

namespace {

// A key made for the fuzzer only.
Vector<uint8_t> config_fuzz_key() {
	Vector<uint8_t> key;
	for (int i = 0; i < 32; i++) {
		key.push_back(uint8_t(i * 5 + 1));
	}
	return key;
}

void config_fuzz_check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

Vector<uint8_t> config_fuzz_bytes(const uint8_t *p_data, size_t p_size) {
	Vector<uint8_t> bytes;
	bytes.resize(int64_t(p_size));
	if (p_size > 0) {
		memcpy(bytes.ptrw(), p_data, p_size);
	}
	return bytes;
}

void config_fuzz_text(const uint8_t *p_data, size_t p_size) {
	String text;
	text.append_utf8(reinterpret_cast<const char *>(p_data), int64_t(p_size));
	Ref<ConfigFile> from_text;
	from_text.instantiate();
	from_text->parse(text);

	FileAccessMemory::register_file("res://fuzz.cfg", config_fuzz_bytes(p_data, p_size));
	Ref<ConfigFile> from_file;
	from_file.instantiate();
	from_file->load("res://fuzz.cfg");

	// Whatever was read is written and read again without harm.
	const String written = from_file->encode_to_text();
	Ref<ConfigFile> again;
	again.instantiate();
	again->parse(written);
	const PackedStringArray sections = from_file->get_sections();
	for (int64_t i = 0; i < sections.size(); i++) {
		config_fuzz_check(from_file->has_section(sections[i]));
		config_fuzz_check(!from_file->get_section_keys(sections[i]).is_empty());
	}
}

void config_fuzz_encrypted(uint8_t p_mode, const uint8_t *p_data, size_t p_size) {
	// Magic, digest, length and initialisation vector, then the text padded to 16 bytes.
	std::vector<uint8_t> encrypted(44 + (p_size + 15) / 16 * 16, 0);
	const Vector<uint8_t> key = config_fuzz_key();
	{
		Ref<FileAccessMemory> base;
		base.instantiate();
		base->open_custom(encrypted.data(), encrypted.size());
		Ref<FileAccessEncrypted> writer;
		writer.instantiate();
		Vector<uint8_t> iv;
		for (int i = 0; i < 16; i++) {
			iv.push_back(uint8_t(p_mode + i));
		}
		config_fuzz_check(writer->open_and_parse(base, key, FileAccessEncrypted::MODE_WRITE_AES256, true, iv) == OK);
		writer->store_buffer(p_data, p_size);
		writer->close();
	}
	const bool damaged = (p_mode & 2) != 0;
	if (damaged) {
		encrypted[4 + p_mode % 16] ^= 0x5a;
	}
	FileAccessMemory::register_file("res://fuzz.cfg", config_fuzz_bytes(encrypted.data(), encrypted.size()));
	Ref<ConfigFile> config;
	config.instantiate();
	const Error err = config->load_encrypted("res://fuzz.cfg", key);
	if (damaged) {
		config_fuzz_check(err != OK && config->get_sections().is_empty());
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	FileAccessMemory::initialize_class();
	FileAccessEncrypted::initialize_class();
	ConfigFile::initialize_class();
	fuzz_clean_up_classes_at_exit();
	print_error_messages_enabled.clear();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	static bool ready = false;
	if (!ready) {
		ready = true;
		FileAccess::set_create_func(FileAccess::ACCESS_RESOURCES, &FileAccessMemory::create);
	}
	if (p_size < 1) {
		return 0;
	}
	if (p_data[0] & 1) {
		config_fuzz_encrypted(p_data[0], p_data + 1, p_size - 1);
	} else {
		config_fuzz_text(p_data + 1, p_size - 1);
	}
	FileAccessMemory::cleanup();
	return 0;
}
