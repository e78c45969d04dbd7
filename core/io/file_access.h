#pragma once

#include "core/math/math_defs.h"
#include "core/object/ref_counted.h"
#include "core/reporting/error_list.h"
#include "core/string/ustring.h"
#include "core/variant/bit_field.h"
#include "core/variant/variant.h"

#include <cstdint>

// The one interface through which the engine reads and writes files. An object stands for at most
// one open file; each concrete kind supplies byte transfer and positioning, the base builds the rest
// on them. Objects are made for an access kind through the create-function table, which the OS
// layer fills at start-up.
class FileAccess : public RefCounted {
	OVCLASS(FileAccess, RefCounted);

public:
	// Which storage a path lives in; picks the create function.
	enum AccessType : int32_t {
		ACCESS_RESOURCES, // "res://" and "uid://".
		ACCESS_USERDATA, // "user://".
		ACCESS_FILESYSTEM, // Operating-system paths.
		ACCESS_PIPE, // "pipe://".
		ACCESS_MAX,
	};

	enum ModeFlags : int32_t {
		READ = 1, // An existing file, for reading.
		WRITE = 2, // Created or truncated, for writing.
		READ_WRITE = 3, // An existing file, for reading and writing.
		WRITE_READ = 7, // Created or truncated, for reading and writing.
		SKIP_PACK = 16, // Or-ed to a mode: never look in mounted packs. Not visible to scripts.
	};

	// The compression modes' own numbers.
	enum CompressionMode : int32_t {
		COMPRESSION_FASTLZ,
		COMPRESSION_DEFLATE,
		COMPRESSION_ZSTD,
		COMPRESSION_GZIP,
		COMPRESSION_BROTLI,
	};

	// Bits of the Unix permissions, as their octal values.
	enum UnixPermissionFlags : int32_t {
		UNIX_EXECUTE_OTHER = 0001,
		UNIX_WRITE_OTHER = 0002,
		UNIX_READ_OTHER = 0004,
		UNIX_EXECUTE_GROUP = 0010,
		UNIX_WRITE_GROUP = 0020,
		UNIX_READ_GROUP = 0040,
		UNIX_EXECUTE_OWNER = 0100,
		UNIX_WRITE_OWNER = 0200,
		UNIX_READ_OWNER = 0400,
		UNIX_RESTRICTED_DELETE = 01000,
		UNIX_SET_GROUP_ID = 02000,
		UNIX_SET_USER_ID = 04000,
	};

	typedef Ref<FileAccess> (*CreateFunc)();

protected:
	bool big_endian = false; // Multi-byte values are read and written most significant byte first.
	bool real_is_double = false; // get_real reads 64-bit floats.

private:
	AccessType access_type = ACCESS_FILESYSTEM;
	bool is_temp_file = false; // Made by create_temp; deleted with the object unless kept.
	bool keep_temp_file = false;
	String temp_path; // Absolute path of the temporary file.

	static inline CreateFunc create_func[ACCESS_MAX] = {};
	static inline bool use_save_and_swap = false;

	static AccessType get_access_type_for_path(const String &p_path);
	// Opens a temporary file just created for the caller; removes it again when that fails.
	static Ref<FileAccess> open_new_temp(const String &p_path, int p_mode_flags, Error *r_error);

public:
	// Older signatures kept for scripts and extensions built against them.
	void store_8_compat(uint8_t p_dest) { store_8(p_dest); }
	void store_16_compat(uint16_t p_dest) { store_16(p_dest); }
	void store_32_compat(uint32_t p_dest) { store_32(p_dest); }
	void store_64_compat(uint64_t p_dest) { store_64(p_dest); }
	void store_half_compat(float p_dest) { store_half(p_dest); }
	void store_float_compat(float p_dest) { store_float(p_dest); }
	void store_double_compat(double p_dest) { store_double(p_dest); }
	void store_real_compat(real_t p_real) { store_real(p_real); }
	void store_buffer_compat(const PackedByteArray &p_buffer) { store_buffer(p_buffer); }
	void store_line_compat(const String &p_line) { store_line(p_line); }
	void store_csv_line_compat(const Vector<String> &p_values, const String &p_delim) { store_csv_line(p_values, p_delim); }
	void store_string_compat(const String &p_string) { store_string(p_string); }
	void store_var_compat(const Variant &p_var, bool p_full_objects) { store_var(p_var, p_full_objects); }
	void store_pascal_string_compat(const String &p_string) { store_pascal_string(p_string); }
	String get_as_text_compat(bool p_skip_cr) const;
	static Ref<FileAccess> open_encrypted_compat(const String &p_path, ModeFlags p_mode_flags,
			const PackedByteArray &p_key);

protected:
	static void _bind_methods();

public:
	// Per-path operations of the kind: they work on the file at the path, not on the open one.
	virtual uint32_t _get_unix_permissions(const String &p_file) = 0; // Bits of UnixPermissionFlags.
	virtual Error _set_unix_permissions(const String &p_file, uint32_t p_permissions) = 0;
	virtual bool _get_hidden_attribute(const String &p_file) = 0;
	virtual Error _set_hidden_attribute(const String &p_file, bool p_hidden) = 0;
	virtual bool _get_read_only_attribute(const String &p_file) = 0;
	virtual Error _set_read_only_attribute(const String &p_file, bool p_ro) = 0;
	virtual PackedByteArray _get_extended_attribute(const String &p_file, const String &p_attribute_name);
	virtual Error _set_extended_attribute(const String &p_file, const String &p_attribute_name,
			const PackedByteArray &p_data);
	virtual Error _remove_extended_attribute(const String &p_file, const String &p_attribute_name);
	virtual PackedStringArray _get_extended_attributes_list(const String &p_file);

	// The operating-system path of a virtual one: backslashes become slashes, then the kind's prefix
	// is replaced by its folder.
	virtual String resolve_path(const String &p_path) const;
	// Opens the path with the mode flags (without SKIP_PACK); the kind decides the error.
	virtual Error open_internal(const String &p_path, int p_mode_flags) = 0;

	virtual uint64_t _get_modified_time(const String &p_file) = 0;
	virtual uint64_t _get_access_time(const String &p_file) = 0;
	virtual int64_t _get_size(const String &p_file) = 0;

	virtual void set_access_type(AccessType p_access);

	// The open file.
	virtual bool is_open() const = 0;
	virtual String get_path() const { return String(); }
	virtual String get_path_absolute() const { return String(); }

	virtual void seek(uint64_t p_position) = 0;
	// Counts from the end of the file; negative offsets move back.
	virtual void seek_end(int64_t p_position = 0) = 0;
	virtual uint64_t get_position() const = 0;
	virtual uint64_t get_length() const = 0;
	// True once a read has run past the end.
	virtual bool eof_reached() const = 0;

	virtual uint8_t get_8() const;
	virtual uint16_t get_16() const;
	virtual uint32_t get_32() const;
	virtual uint64_t get_64() const;
	virtual float get_half() const;
	virtual float get_float() const;
	virtual double get_double() const;
	virtual real_t get_real() const;

	// The bytes read; fewer at the end of the file.
	virtual uint64_t get_buffer(uint8_t *p_dst, uint64_t p_length) const = 0;
	virtual String get_line() const;
	virtual String get_word() const;
	virtual Vector<String> get_csv_line(const String &p_delim = ",") const;
	virtual String get_as_utf8_string() const;

	virtual void set_big_endian(bool p_big_endian) { big_endian = p_big_endian; }

	// The last error of this file.
	virtual Error get_error() const = 0;
	virtual Error resize(int64_t p_length) = 0;
	virtual void flush() = 0;

	virtual bool store_8(uint8_t p_dest);
	virtual bool store_16(uint16_t p_dest);
	virtual bool store_32(uint32_t p_dest);
	virtual bool store_64(uint64_t p_dest);
	virtual bool store_half(float p_dest);
	virtual bool store_float(float p_dest);
	virtual bool store_double(double p_dest);
	virtual bool store_real(real_t p_real);

	virtual bool store_string(const String &p_string);
	virtual bool store_line(const String &p_line);
	virtual bool store_csv_line(const Vector<String> &p_values, const String &p_delim = ",");
	virtual bool store_pascal_string(const String &p_string);
	virtual String get_pascal_string();

	// Whether all bytes were written.
	virtual bool store_buffer(const uint8_t *p_src, uint64_t p_length) = 0;

	// Up to p_length bytes from the position; fewer at the end of the file.
	PackedByteArray get_buffer(int64_t p_length) const;
	bool store_buffer(const PackedByteArray &p_buffer);
	// The whole file as UTF-8 text, whatever the position; the position is kept.
	String get_as_text() const;
	// A value in the binary encoding after its 32-bit length; full objects only when allowed.
	Variant get_var(bool p_allow_objects = false) const;
	bool store_var(const Variant &p_var, bool p_full_objects = false);

	virtual void close() = 0;
	virtual bool file_exists(const String &p_name) = 0;

	// Opens this object again on a path; the kind stays.
	virtual Error reopen(const String &p_path, int p_mode_flags);

	AccessType get_access_type() const { return access_type; }
	bool is_big_endian() const { return big_endian; }

	// The create-function table; filled by the OS layer before any file is touched.
	static void set_create_func(AccessType p_access, CreateFunc p_create_func);
	static CreateFunc get_create_func(AccessType p_access);
	// A new, unopened object of the kind.
	static Ref<FileAccess> create(AccessType p_access);
	// An object of the kind the path's prefix picks, compared exactly as written.
	static Ref<FileAccess> create_for_path(const String &p_path);

	// Mounted packs first, then the kind's own storage.
	static bool exists(const String &p_name);
	// Null on failure; the error goes through the pointer, nothing is reported.
	static Ref<FileAccess> open(const String &p_path, int p_mode_flags, Error *r_error = nullptr);
	// A new file in the OS layer's temporary folder, deleted with its last reference unless kept.
	static Ref<FileAccess> create_temp(int p_mode_flags, const String &p_prefix = String(),
			const String &p_extension = String(), bool p_keep = false, Error *r_error = nullptr);

	// Script-facing openers: the error goes to the calling thread's last open error.
	static Ref<FileAccess> open_bind(const String &p_path, ModeFlags p_mode_flags);
	static Ref<FileAccess> open_encrypted(const String &p_path, ModeFlags p_mode_flags, const PackedByteArray &p_key,
			const PackedByteArray &p_iv = PackedByteArray());
	static Ref<FileAccess> open_encrypted_with_pass(const String &p_path, ModeFlags p_mode_flags,
			const String &p_pass);
	static Ref<FileAccess> open_compressed(const String &p_path, ModeFlags p_mode_flags,
			CompressionMode p_compress_mode = COMPRESSION_FASTLZ);
	static Ref<FileAccess> create_temp_bind(int p_mode_flags, const String &p_prefix = String(),
			const String &p_extension = String(), bool p_keep = false);
	static Error get_open_error();

	// Whole files. Without an error pointer a failure is reported; with one it is only handed back.
	static PackedByteArray get_file_as_bytes(const String &p_path, Error *r_error = nullptr);
	// UTF-8 text; a leading byte-order mark is skipped.
	static String get_file_as_string(const String &p_path, Error *r_error = nullptr);
	// Lower-case hexadecimal digests; empty when the file cannot be opened.
	static String get_md5(const String &p_path);
	static String get_sha256(const String &p_path);
	// One digest over the files one after another; files that cannot be opened are skipped.
	static String get_multiple_md5(const Vector<String> &p_paths);
	// Script forms: never report, the open error goes to the calling thread's last open error.
	static PackedByteArray get_file_as_bytes_bind(const String &p_path);
	static String get_file_as_string_bind(const String &p_path);

	// Per-path queries and changes. Inside mounted packs they answer with fixed values and refuse changes.
	static uint64_t get_modified_time(const String &p_file);
	static uint64_t get_access_time(const String &p_file);
	// The size recorded in the pack for packed files; -1 for pack folders and folder-source entries.
	static int64_t get_size(const String &p_file);
	static BitField<UnixPermissionFlags> get_unix_permissions(const String &p_file);
	static Error set_unix_permissions(const String &p_file, BitField<UnixPermissionFlags> p_permissions);
	static bool get_hidden_attribute(const String &p_file);
	static Error set_hidden_attribute(const String &p_file, bool p_hidden);
	static bool get_read_only_attribute(const String &p_file);
	static Error set_read_only_attribute(const String &p_file, bool p_ro);
	static PackedByteArray get_extended_attribute(const String &p_file, const String &p_attribute_name);
	static String get_extended_attribute_string(const String &p_file, const String &p_attribute_name);
	static Error set_extended_attribute(const String &p_file, const String &p_attribute_name,
			const PackedByteArray &p_data);
	// Stores the UTF-8 bytes and one zero byte; nothing for an empty text.
	static Error set_extended_attribute_string(const String &p_file, const String &p_attribute_name,
			const String &p_data);
	static Error remove_extended_attribute(const String &p_file, const String &p_attribute_name);
	static PackedStringArray get_extended_attributes_list(const String &p_file);

	// Writes with exactly WRITE go to a sibling that replaces the target when closed.
	static void set_use_save_and_swap(bool p_enable) { use_save_and_swap = p_enable; }
	static bool is_save_and_swap_used() { return use_save_and_swap; }

	FileAccess() = default;
	~FileAccess() override;
};
