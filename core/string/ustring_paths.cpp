#include "core/string/ustring.h"

#include "core/string/text_builder.h"
#include "core/templates/local_vector.h"

#include <cstring>

// Paths and file names. Paths are plain text here: nothing touches the file system, and roots are
// checked by the file layer.

namespace {

// A run of units inside another text.
struct Piece {
	const char32_t *units = nullptr;
	int64_t length = 0;

	bool operator==(const Piece &p_other) const {
		return length == p_other.length && memcmp(units, p_other.units, size_t(length) * sizeof(char32_t)) == 0;
	}
	bool equals(const char *p_ascii) const {
		const int64_t ascii_length = int64_t(strlen(p_ascii));
		if (ascii_length != length) {
			return false;
		}
		for (int64_t i = 0; i < length; i++) {
			if (units[i] != char32_t(uint8_t(p_ascii[i]))) {
				return false;
			}
		}
		return true;
	}
};

bool is_separator(char32_t p_unit) {
	return p_unit == '/' || p_unit == '\\';
}

bool in_ascii_set(char32_t p_unit, const char *p_set) {
	return p_unit != 0 && p_unit < 0x80 && strchr(p_set, int(p_unit)) != nullptr;
}

bool is_ascii_alphanumeric(char32_t p_unit) {
	return (p_unit >= '0' && p_unit <= '9') || (p_unit >= 'a' && p_unit <= 'z') || (p_unit >= 'A' && p_unit <= 'Z');
}

// The last '/' or '\\', or -1.
int64_t last_separator(const char32_t *p_units, int64_t p_length) {
	for (int64_t i = p_length - 1; i >= 0; i--) {
		if (is_separator(p_units[i])) {
			return i;
		}
	}
	return -1;
}

// The elements of `p_units` between separators ('/' and, with `p_backslash`, '\\'); empty ones
// only with `p_keep_empty`.
LocalVector<Piece> split_elements(const char32_t *p_units, int64_t p_length, bool p_backslash, bool p_keep_empty) {
	LocalVector<Piece> elements;
	int64_t start = 0;
	for (int64_t i = 0; i <= p_length; i++) {
		const bool at_end = i == p_length;
		if (!at_end && !(p_units[i] == '/' || (p_backslash && p_units[i] == '\\'))) {
			continue;
		}
		if (p_keep_empty || i > start) {
			elements.push_back(Piece{ p_units + start, i - start });
		}
		start = i + 1;
	}
	return elements;
}

// The characters a file name may not hold, in the order validate_filename replaces them.
constexpr const char *INVALID_FILENAME_CHARACTERS = ":/\\?*\"|%<>";
constexpr const char *INVALID_NODE_NAME_CHARACTERS = ".:@/\"%";

} // namespace

bool String::is_absolute_path() const {
	const int64_t len = length();
	if (len == 0) {
		return false;
	}
	if (is_separator(get_data()[0])) {
		return true;
	}
	return len > 1 && (find(":/") != -1 || find(":\\") != -1);
}

bool String::is_relative_path() const {
	return !is_absolute_path();
}

bool String::is_unc_path() const {
	return length() >= 2 && (begins_with("//") || begins_with("\\\\"));
}

String String::simplify_path() const {
	const char32_t *units = get_data();
	const int64_t len = length();

	// The prefix kept as written.
	int64_t prefix_end = 0;
	const int64_t scheme = find("://");
	bool scheme_prefix = scheme > 0;
	for (int64_t i = 0; scheme_prefix && i < scheme; i++) {
		scheme_prefix = is_ascii_alphanumeric(units[i]);
	}
	if (scheme_prefix) {
		prefix_end = scheme + 3;
	} else if (is_unc_path()) {
		prefix_end = 2;
	} else if (len > 0 && is_separator(units[0])) {
		prefix_end = 1;
	} else {
		int64_t drive = find(":/");
		if (drive == -1) {
			drive = find(":\\");
		}
		if (drive != -1 && drive < find_character('/')) {
			prefix_end = drive + 2;
		}
	}

	// The elements kept so far act as a stack: ".." takes back the one before it.
	const LocalVector<Piece> elements = split_elements(units + prefix_end, len - prefix_end, true, false);
	const bool absolute = is_absolute_path() && !begins_with("res://");
	LocalVector<Piece> kept;
	for (const Piece &element : elements) {
		if (element.equals(".")) {
			continue;
		}
		if (!element.equals("..")) {
			kept.push_back(element);
		} else if (kept.is_empty()) {
			if (!absolute) {
				kept.push_back(element);
			}
		} else if (kept[kept.size() - 1].equals("..")) {
			kept.push_back(element);
		} else {
			kept.remove_at(kept.size() - 1);
		}
	}

	TextBuilder builder;
	builder.append(units, prefix_end);
	for (uint32_t i = 0; i < kept.size(); i++) {
		if (i > 0) {
			builder.append(U'/');
		}
		builder.append(kept[i].units, kept[i].length);
	}
	const String result = builder.finish();
	return result == *this ? *this : result;
}

String String::get_base_dir() const {
	int64_t end = -1;
	if (const int64_t scheme = find("://"); scheme != -1) {
		end = scheme + 3;
	} else if (const int64_t drive = find(":/"); drive != -1) {
		end = drive + 2;
	} else if (const int64_t drive_backslash = find(":\\"); drive_backslash != -1) {
		end = drive_backslash + 2;
	} else if (is_unc_path()) {
		int64_t server_end = find_character('/', 2);
		if (server_end == -1) {
			server_end = find_character('\\', 2);
		}
		int64_t share_end = find_character('/', server_end + 1);
		if (share_end == -1) {
			share_end = find_character('\\', server_end + 1);
		}
		if (share_end != -1) {
			end = share_end + 1;
		}
	}
	if (end == -1) {
		end = begins_with("/") ? 1 : 0;
	}

	const int64_t separator = last_separator(get_data() + end, length() - end);
	return substr(0, separator == -1 ? end : end + separator);
}

String String::get_file() const {
	const int64_t separator = last_separator(get_data(), length());
	return separator == -1 ? *this : substr(separator + 1);
}

String String::get_extension() const {
	const int64_t dot = rfind_character('.');
	if (dot == -1 || dot < last_separator(get_data(), length())) {
		return String();
	}
	return substr(dot + 1);
}

String String::get_basename() const {
	const int64_t dot = rfind_character('.');
	if (dot == -1 || dot < last_separator(get_data(), length())) {
		return *this;
	}
	return substr(0, dot);
}

String String::path_join(const String &p_file) const {
	if (is_empty()) {
		return p_file;
	}
	if (ends_with("/") || p_file.begins_with("/")) {
		return *this + p_file;
	}
	return *this + "/" + p_file;
}

String String::path_to(const String &p_path) const {
	String src = replace_char('\\', '/');
	String dst = p_path.replace_char('\\', '/');
	if (!src.ends_with("/")) {
		src += "/";
	}
	if (!dst.ends_with("/")) {
		dst += "/";
	}

	if (src.begins_with("res://") && dst.begins_with("res://")) {
		src = src.replace("res://", "/");
		dst = dst.replace("res://", "/");
	} else if (src.begins_with("user://") && dst.begins_with("user://")) {
		src = src.replace("user://", "/");
		dst = dst.replace("user://", "/");
	} else if (src.begins_with("/") && dst.begins_with("/")) {
		// Both rooted already.
	} else {
		// Drives or relative paths: the first elements must match, and are then cut.
		const int64_t src_first = src.find_character('/');
		const int64_t dst_first = dst.find_character('/');
		if (!(Piece{ src.get_data(), src_first } == Piece{ dst.get_data(), dst_first })) {
			return p_path;
		}
		src = src.substr(src_first);
		dst = dst.substr(dst_first);
	}

	// The elements between the leading and trailing '/'; the root alone has none.
	auto inner_elements = [](const String &p_dir) {
		const int64_t inner_length = p_dir.length() - 2;
		if (inner_length < 0) {
			return LocalVector<Piece>();
		}
		return split_elements(p_dir.get_data() + 1, inner_length, false, true);
	};
	const LocalVector<Piece> src_dirs = inner_elements(src);
	const LocalVector<Piece> dst_dirs = inner_elements(dst);

	uint32_t common = 0;
	while (common < src_dirs.size() && common < dst_dirs.size() && src_dirs[common] == dst_dirs[common]) {
		common++;
	}
	TextBuilder builder;
	for (uint32_t i = common; i < src_dirs.size(); i++) {
		builder.append(U"../", 3);
	}
	for (uint32_t i = common; i < dst_dirs.size(); i++) {
		builder.append(dst_dirs[i].units, dst_dirs[i].length);
		builder.append(U'/');
	}
	if (builder.length() == 0) {
		return String("./");
	}
	return builder.finish();
}

String String::path_to_file(const String &p_path) const {
	const String src = replace_char('\\', '/');
	const String dir = p_path.replace_char('\\', '/').get_base_dir();
	const String relative = src.path_to(dir);
	if (relative == dir) {
		return p_path;
	}
	return relative + p_path.get_file();
}

bool String::is_resource_file() const {
	return begins_with("res://") && find("::") == -1;
}

bool String::is_valid_filename() const {
	if (is_empty() || strip_edges() != *this) {
		return false;
	}
	const char32_t *units = get_data();
	for (int64_t i = 0; i < length(); i++) {
		if (in_ascii_set(units[i], INVALID_FILENAME_CHARACTERS)) {
			return false;
		}
	}
	return true;
}

String String::validate_filename() const {
	return strip_edges().replace_chars(INVALID_FILENAME_CHARACTERS, '_');
}

String String::validate_node_name() const {
	return replace_chars(INVALID_NODE_NAME_CHARACTERS, '_');
}

String String::get_invalid_node_name_characters(bool p_allow_internal) {
	String result;
	for (const char *c = INVALID_NODE_NAME_CHARACTERS; *c; c++) {
		if (p_allow_internal && *c == '@') {
			continue;
		}
		if (!result.is_empty()) {
			result += " ";
		}
		result += char32_t(uint8_t(*c));
	}
	return result;
}
