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

// First position at or after `p_from` where the ASCII `p_needle` starts, or -1.
int64_t find_ascii(const String &p_text, const char *p_needle, int64_t p_from = 0) {
	const char32_t *units = p_text.get_data();
	const int64_t length = p_text.length();
	const int64_t needle_length = int64_t(strlen(p_needle));
	for (int64_t i = p_from < 0 ? 0 : p_from; i + needle_length <= length; i++) {
		int64_t matched = 0;
		while (matched < needle_length && units[i + matched] == char32_t(uint8_t(p_needle[matched]))) {
			matched++;
		}
		if (matched == needle_length) {
			return i;
		}
	}
	return -1;
}

int64_t find_unit(const char32_t *p_units, int64_t p_length, char32_t p_unit, int64_t p_from = 0) {
	for (int64_t i = p_from < 0 ? 0 : p_from; i < p_length; i++) {
		if (p_units[i] == p_unit) {
			return i;
		}
	}
	return -1;
}

int64_t rfind_unit(const char32_t *p_units, int64_t p_length, char32_t p_unit) {
	for (int64_t i = p_length - 1; i >= 0; i--) {
		if (p_units[i] == p_unit) {
			return i;
		}
	}
	return -1;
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

bool has_ascii_prefix(const String &p_text, const char *p_prefix) {
	const int64_t prefix_length = int64_t(strlen(p_prefix));
	if (prefix_length > p_text.length()) {
		return false;
	}
	const char32_t *units = p_text.get_data();
	for (int64_t i = 0; i < prefix_length; i++) {
		if (units[i] != char32_t(uint8_t(p_prefix[i]))) {
			return false;
		}
	}
	return true;
}

String text_of(const char32_t *p_units, int64_t p_length) {
	String result;
	result.append_utf32_raw(Span<char32_t>(p_units, uint64_t(p_length)));
	return result;
}

// The non-empty elements of `p_units` between separators ('/' and, with `p_backslash`, '\\').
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

// Every '\\' made '/'; the text itself when it has none.
String with_forward_slashes(const String &p_path) {
	const char32_t *units = p_path.get_data();
	const int64_t length = p_path.length();
	if (find_unit(units, length, '\\') < 0) {
		return p_path;
	}
	String result = p_path;
	char32_t *dst = result.ptrw();
	for (int64_t i = 0; i < length; i++) {
		if (dst[i] == '\\') {
			dst[i] = '/';
		}
	}
	return result;
}

// Every occurrence of the ASCII `p_old` replaced by the ASCII `p_new`.
String replace_ascii(const String &p_text, const char *p_old, const char *p_new) {
	int64_t found = find_ascii(p_text, p_old);
	if (found < 0) {
		return p_text;
	}
	const int64_t old_length = int64_t(strlen(p_old));
	const int64_t new_length = int64_t(strlen(p_new));
	const char32_t *units = p_text.get_data();
	TextBuilder builder;
	int64_t from = 0;
	while (found >= 0) {
		builder.append(units + from, found - from);
		builder.append_ascii(p_new, new_length);
		from = found + old_length;
		found = find_ascii(p_text, p_old, from);
	}
	builder.append(units + from, p_text.length() - from);
	return builder.finish();
}

// Each unit found in the ASCII `p_set` replaced by '_'; the text itself when none occurs.
String underscore_units(const String &p_text, const char *p_set) {
	const char32_t *units = p_text.get_data();
	const int64_t length = p_text.length();
	auto in_set = [p_set](char32_t p_unit) { return in_ascii_set(p_unit, p_set); };
	int64_t first = 0;
	while (first < length && !in_set(units[first])) {
		first++;
	}
	if (first == length) {
		return p_text;
	}
	String result = p_text;
	char32_t *dst = result.ptrw();
	for (int64_t i = first; i < length; i++) {
		if (in_set(dst[i])) {
			dst[i] = '_';
		}
	}
	return result;
}

// Without leading and trailing units up to the blank.
String stripped_edges(const String &p_text) {
	const char32_t *units = p_text.get_data();
	int64_t begin = 0;
	int64_t end = p_text.length();
	while (begin < end && units[begin] <= 0x20) {
		begin++;
	}
	while (end > begin && units[end - 1] <= 0x20) {
		end--;
	}
	if (begin == 0 && end == p_text.length()) {
		return p_text;
	}
	return text_of(units + begin, end - begin);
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
	const char32_t *units = get_data();
	if (is_separator(units[0])) {
		return true;
	}
	return len > 1 && (find_ascii(*this, ":/") >= 0 || find_ascii(*this, ":\\") >= 0);
}

bool String::is_relative_path() const {
	return !is_absolute_path();
}

bool String::is_unc_path() const {
	return length() >= 2 && (has_ascii_prefix(*this, "//") || has_ascii_prefix(*this, "\\\\"));
}

String String::simplify_path() const {
	const char32_t *units = get_data();
	const int64_t len = length();

	// The prefix kept as written.
	int64_t prefix_end = 0;
	const int64_t scheme = find_ascii(*this, "://");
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
		int64_t drive = find_ascii(*this, ":/");
		if (drive < 0) {
			drive = find_ascii(*this, ":\\");
		}
		if (drive >= 0 && drive < find_unit(units, len, '/')) {
			prefix_end = drive + 2;
		}
	}

	// The elements kept so far act as a stack: ".." takes back the one before it.
	const LocalVector<Piece> elements = split_elements(units + prefix_end, len - prefix_end, true, false);
	const bool absolute = is_absolute_path() && !has_ascii_prefix(*this, "res://");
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
	const char32_t *units = get_data();
	const int64_t len = length();

	int64_t end = -1;
	if (const int64_t scheme = find_ascii(*this, "://"); scheme >= 0) {
		end = scheme + 3;
	} else if (const int64_t drive = find_ascii(*this, ":/"); drive >= 0) {
		end = drive + 2;
	} else if (const int64_t drive_backslash = find_ascii(*this, ":\\"); drive_backslash >= 0) {
		end = drive_backslash + 2;
	} else if (is_unc_path()) {
		int64_t server_end = find_unit(units, len, '/', 2);
		if (server_end < 0) {
			server_end = find_unit(units, len, '\\', 2);
		}
		int64_t share_end = find_unit(units, len, '/', server_end + 1);
		if (share_end < 0) {
			share_end = find_unit(units, len, '\\', server_end + 1);
		}
		if (share_end >= 0) {
			end = share_end + 1;
		}
	}
	if (end < 0) {
		end = (len > 0 && units[0] == '/') ? 1 : 0;
	}

	const int64_t separator = last_separator(units + end, len - end);
	if (separator < 0) {
		return end == len ? *this : text_of(units, end);
	}
	return text_of(units, end + separator);
}

String String::get_file() const {
	const int64_t separator = last_separator(get_data(), length());
	if (separator < 0) {
		return *this;
	}
	return text_of(get_data() + separator + 1, length() - separator - 1);
}

String String::get_extension() const {
	const char32_t *units = get_data();
	const int64_t len = length();
	const int64_t dot = rfind_unit(units, len, '.');
	if (dot < 0 || dot < last_separator(units, len)) {
		return String();
	}
	return text_of(units + dot + 1, len - dot - 1);
}

String String::get_basename() const {
	const char32_t *units = get_data();
	const int64_t len = length();
	const int64_t dot = rfind_unit(units, len, '.');
	if (dot < 0 || dot < last_separator(units, len)) {
		return *this;
	}
	return text_of(units, dot);
}

String String::path_join(const String &p_file) const {
	if (is_empty()) {
		return p_file;
	}
	if (get_data()[length() - 1] == '/' || (!p_file.is_empty() && p_file[0] == '/')) {
		return *this + p_file;
	}
	return *this + "/" + p_file;
}

String String::path_to(const String &p_path) const {
	String src = with_forward_slashes(*this);
	String dst = with_forward_slashes(p_path);
	if (src.is_empty() || src[src.length() - 1] != '/') {
		src += "/";
	}
	if (dst.is_empty() || dst[dst.length() - 1] != '/') {
		dst += "/";
	}

	if (has_ascii_prefix(src, "res://") && has_ascii_prefix(dst, "res://")) {
		src = replace_ascii(src, "res://", "/");
		dst = replace_ascii(dst, "res://", "/");
	} else if (has_ascii_prefix(src, "user://") && has_ascii_prefix(dst, "user://")) {
		src = replace_ascii(src, "user://", "/");
		dst = replace_ascii(dst, "user://", "/");
	} else if (has_ascii_prefix(src, "/") && has_ascii_prefix(dst, "/")) {
		// Both rooted already.
	} else {
		// Drives or relative paths: the first elements must match, and are then cut.
		const int64_t src_first = find_unit(src.get_data(), src.length(), '/');
		const int64_t dst_first = find_unit(dst.get_data(), dst.length(), '/');
		if (!(Piece{ src.get_data(), src_first } == Piece{ dst.get_data(), dst_first })) {
			return p_path;
		}
		src = text_of(src.get_data() + src_first, src.length() - src_first);
		dst = text_of(dst.get_data() + dst_first, dst.length() - dst_first);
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
	const String src = with_forward_slashes(*this);
	const String dir = with_forward_slashes(p_path).get_base_dir();
	const String relative = src.path_to(dir);
	if (relative == dir) {
		return p_path;
	}
	return relative + p_path.get_file();
}

bool String::is_resource_file() const {
	return has_ascii_prefix(*this, "res://") && find_ascii(*this, "::") < 0;
}

bool String::is_valid_filename() const {
	if (is_empty() || !(stripped_edges(*this) == *this)) {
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
	return underscore_units(stripped_edges(*this), INVALID_FILENAME_CHARACTERS);
}

String String::validate_node_name() const {
	return underscore_units(*this, INVALID_NODE_NAME_CHARACTERS);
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
