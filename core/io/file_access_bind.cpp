// The "FileAccess" script class: methods, the big_endian property, the enums and the older
// signatures kept for compatibility.

#include "core/io/file_access.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"

OV_BIND_ENUM(FileAccess::ModeFlags)
OV_BIND_ENUM(FileAccess::CompressionMode)
OV_BIND_ENUM(FileAccess::UnixPermissionFlags)

namespace {

template <class R, class... P, class... D>
void bind_static(bool p_compatibility, const char *p_name, R (*p_function)(P...), const D &...p_defaults) {
	const Variant defaults[sizeof...(D) + 1] = { Variant(p_defaults)..., Variant() };
	const Variant *pointers[sizeof...(D) + 1] = {};
	for (size_t i = 0; i < sizeof...(D); i++) {
		pointers[i] = &defaults[i];
	}
	ClassDB::bind_methodfi(METHOD_FLAGS_DEFAULT, create_static_method_bind(FileAccess::get_class_static(), p_function),
			p_compatibility, p_name, pointers, int(sizeof...(D)));
}

void bind_constant(const char *p_enum, const char *p_name, int64_t p_value, bool p_bit_field = false) {
	ClassDB::bind_integer_constant(FileAccess::get_class_static(), p_enum, p_name, p_value, p_bit_field);
}

void bind_enums() {
	bind_constant("ModeFlags", "READ", FileAccess::READ);
	bind_constant("ModeFlags", "WRITE", FileAccess::WRITE);
	bind_constant("ModeFlags", "READ_WRITE", FileAccess::READ_WRITE);
	bind_constant("ModeFlags", "WRITE_READ", FileAccess::WRITE_READ);

	bind_constant("CompressionMode", "COMPRESSION_FASTLZ", FileAccess::COMPRESSION_FASTLZ);
	bind_constant("CompressionMode", "COMPRESSION_DEFLATE", FileAccess::COMPRESSION_DEFLATE);
	bind_constant("CompressionMode", "COMPRESSION_ZSTD", FileAccess::COMPRESSION_ZSTD);
	bind_constant("CompressionMode", "COMPRESSION_GZIP", FileAccess::COMPRESSION_GZIP);
	bind_constant("CompressionMode", "COMPRESSION_BROTLI", FileAccess::COMPRESSION_BROTLI);

	const struct {
		const char *name;
		int64_t value;
	} permissions[] = {
		{ "UNIX_READ_OWNER", FileAccess::UNIX_READ_OWNER },
		{ "UNIX_WRITE_OWNER", FileAccess::UNIX_WRITE_OWNER },
		{ "UNIX_EXECUTE_OWNER", FileAccess::UNIX_EXECUTE_OWNER },
		{ "UNIX_READ_GROUP", FileAccess::UNIX_READ_GROUP },
		{ "UNIX_WRITE_GROUP", FileAccess::UNIX_WRITE_GROUP },
		{ "UNIX_EXECUTE_GROUP", FileAccess::UNIX_EXECUTE_GROUP },
		{ "UNIX_READ_OTHER", FileAccess::UNIX_READ_OTHER },
		{ "UNIX_WRITE_OTHER", FileAccess::UNIX_WRITE_OTHER },
		{ "UNIX_EXECUTE_OTHER", FileAccess::UNIX_EXECUTE_OTHER },
		{ "UNIX_SET_USER_ID", FileAccess::UNIX_SET_USER_ID },
		{ "UNIX_SET_GROUP_ID", FileAccess::UNIX_SET_GROUP_ID },
		{ "UNIX_RESTRICTED_DELETE", FileAccess::UNIX_RESTRICTED_DELETE },
	};
	for (const auto &permission : permissions) {
		bind_constant("UnixPermissionFlags", permission.name, permission.value, true);
	}
}

} // namespace

void FileAccess::_bind_methods() {
	bind_static(false, "open", &FileAccess::open_bind);
	bind_static(false, "open_encrypted", &FileAccess::open_encrypted, PackedByteArray());
	bind_static(false, "open_encrypted_with_pass", &FileAccess::open_encrypted_with_pass);
	bind_static(false, "open_compressed", &FileAccess::open_compressed, COMPRESSION_FASTLZ);
	bind_static(false, "get_open_error", &FileAccess::get_open_error);
	bind_static(false, "create_temp", +[](ModeFlags p_mode_flags, const String &p_prefix, const String &p_extension,
												bool p_keep) { return create_temp_bind(p_mode_flags, p_prefix, p_extension, p_keep); },
			String(), String(), false);

	bind_static(false, "get_file_as_bytes", &FileAccess::get_file_as_bytes_bind);
	bind_static(false, "get_file_as_string", &FileAccess::get_file_as_string_bind);

	ClassDB::bind_method("resize", &FileAccess::resize);
	ClassDB::bind_method("flush", &FileAccess::flush);
	ClassDB::bind_method("get_path", &FileAccess::get_path);
	ClassDB::bind_method("get_path_absolute", &FileAccess::get_path_absolute);
	ClassDB::bind_method("is_open", &FileAccess::is_open);
	ClassDB::bind_method("seek", &FileAccess::seek);
	ClassDB::bind_method("seek_end", &FileAccess::seek_end, 0);
	ClassDB::bind_method("get_position", &FileAccess::get_position);
	ClassDB::bind_method("get_length", &FileAccess::get_length);
	ClassDB::bind_method("eof_reached", &FileAccess::eof_reached);
	ClassDB::bind_method("get_8", &FileAccess::get_8);
	ClassDB::bind_method("get_16", &FileAccess::get_16);
	ClassDB::bind_method("get_32", &FileAccess::get_32);
	ClassDB::bind_method("get_64", &FileAccess::get_64);
	ClassDB::bind_method("get_half", &FileAccess::get_half);
	ClassDB::bind_method("get_float", &FileAccess::get_float);
	ClassDB::bind_method("get_double", &FileAccess::get_double);
	ClassDB::bind_method("get_real", &FileAccess::get_real);
	ClassDB::bind_method("get_buffer", static_cast<PackedByteArray (FileAccess::*)(int64_t) const>(&FileAccess::get_buffer));
	ClassDB::bind_method("get_line", &FileAccess::get_line);
	ClassDB::bind_method("get_csv_line", &FileAccess::get_csv_line, String(","));
	ClassDB::bind_method("get_as_text", &FileAccess::get_as_text);
	bind_static(false, "get_md5", &FileAccess::get_md5);
	bind_static(false, "get_sha256", &FileAccess::get_sha256);
	ClassDB::bind_method("is_big_endian", &FileAccess::is_big_endian);
	ClassDB::bind_method("set_big_endian", &FileAccess::set_big_endian);
	ClassDB::bind_method("get_error", &FileAccess::get_error);
	ClassDB::bind_method("get_var", &FileAccess::get_var, false);

	ClassDB::bind_method("store_8", &FileAccess::store_8);
	ClassDB::bind_method("store_16", &FileAccess::store_16);
	ClassDB::bind_method("store_32", &FileAccess::store_32);
	ClassDB::bind_method("store_64", &FileAccess::store_64);
	ClassDB::bind_method("store_half", &FileAccess::store_half);
	ClassDB::bind_method("store_float", &FileAccess::store_float);
	ClassDB::bind_method("store_double", &FileAccess::store_double);
	ClassDB::bind_method("store_real", &FileAccess::store_real);
	ClassDB::bind_method("store_buffer", static_cast<bool (FileAccess::*)(const PackedByteArray &)>(&FileAccess::store_buffer));
	ClassDB::bind_method("store_line", &FileAccess::store_line);
	ClassDB::bind_method("store_csv_line", &FileAccess::store_csv_line, String(","));
	ClassDB::bind_method("store_string", &FileAccess::store_string);
	ClassDB::bind_method("store_var", &FileAccess::store_var, false);
	ClassDB::bind_method("store_pascal_string", &FileAccess::store_pascal_string);
	ClassDB::bind_method("get_pascal_string", &FileAccess::get_pascal_string);
	ClassDB::bind_method("close", &FileAccess::close);

	bind_static(false, "file_exists", &FileAccess::exists);
	bind_static(false, "get_modified_time", &FileAccess::get_modified_time);
	bind_static(false, "get_access_time", &FileAccess::get_access_time);
	bind_static(false, "get_size", &FileAccess::get_size);
	bind_static(false, "get_unix_permissions", &FileAccess::get_unix_permissions);
	bind_static(false, "set_unix_permissions", &FileAccess::set_unix_permissions);
	bind_static(false, "get_hidden_attribute", &FileAccess::get_hidden_attribute);
	bind_static(false, "set_hidden_attribute", &FileAccess::set_hidden_attribute);
	bind_static(false, "set_read_only_attribute", &FileAccess::set_read_only_attribute);
	bind_static(false, "get_read_only_attribute", &FileAccess::get_read_only_attribute);
	bind_static(false, "get_extended_attribute", &FileAccess::get_extended_attribute);
	bind_static(false, "get_extended_attribute_string", &FileAccess::get_extended_attribute_string);
	bind_static(false, "set_extended_attribute", &FileAccess::set_extended_attribute);
	bind_static(false, "set_extended_attribute_string", &FileAccess::set_extended_attribute_string);
	bind_static(false, "remove_extended_attribute", &FileAccess::remove_extended_attribute);
	bind_static(false, "get_extended_attributes_list", &FileAccess::get_extended_attributes_list);

	ClassDB::add_property(get_class_static(), PropertyInfo(Variant::BOOL, "big_endian"), "set_big_endian",
			"is_big_endian");

	bind_enums();

	bind_static(true, "open_encrypted", &FileAccess::open_encrypted_compat);
	bind_static(true, "create_temp", &FileAccess::create_temp_bind, String(), String(), false);
	ClassDB::bind_compatibility_method("store_8", &FileAccess::store_8_compat);
	ClassDB::bind_compatibility_method("store_16", &FileAccess::store_16_compat);
	ClassDB::bind_compatibility_method("store_32", &FileAccess::store_32_compat);
	ClassDB::bind_compatibility_method("store_64", &FileAccess::store_64_compat);
	ClassDB::bind_compatibility_method("store_half", &FileAccess::store_half_compat);
	ClassDB::bind_compatibility_method("store_float", &FileAccess::store_float_compat);
	ClassDB::bind_compatibility_method("store_double", &FileAccess::store_double_compat);
	ClassDB::bind_compatibility_method("store_real", &FileAccess::store_real_compat);
	ClassDB::bind_compatibility_method("store_buffer", &FileAccess::store_buffer_compat);
	ClassDB::bind_compatibility_method("store_line", &FileAccess::store_line_compat);
	ClassDB::bind_compatibility_method("store_csv_line", &FileAccess::store_csv_line_compat, String(","));
	ClassDB::bind_compatibility_method("store_string", &FileAccess::store_string_compat);
	ClassDB::bind_compatibility_method("store_var", &FileAccess::store_var_compat, false);
	ClassDB::bind_compatibility_method("store_pascal_string", &FileAccess::store_pascal_string_compat);
	ClassDB::bind_compatibility_method("get_as_text", &FileAccess::get_as_text_compat, false);
}
