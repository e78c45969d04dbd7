#include "core/string/ustring.h"
#include "core/templates/vector.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// URLs from settings and peers, and delimited text from files: split_url must take any text and keep
// its promises, and the splitters must cut any text into fields that join back into it.

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

void fuzz_split_url(const String &p_url) {
	String scheme, host, path, fragment;
	int port = -1;
	const Error error = p_url.split_url(scheme, host, port, path, fragment);
	check(error == OK || error == ERR_INVALID_PARAMETER);
	check(scheme.is_empty() || scheme.ends_with("://"));
	check(path.is_empty() || path.begins_with("/"));
	check(fragment.find_character('#') == -1 || p_url.count("#") > 1);
	if (error == OK) {
		check(!host.is_empty());
		check(port >= 0 && port <= 65535);
	}
}

// The first byte picks the splitter's length, the rest is the text: a short splitter taken from the
// text's own start, so that it does occur.
void fuzz_splitters(const String &p_text, int64_t p_splitter_length) {
	const String splitter = p_text.left(p_splitter_length);
	const Vector<String> fields = p_text.split(splitter);
	if (!splitter.is_empty()) {
		check(splitter.join(fields) == p_text);
		check(splitter.join(p_text.rsplit(splitter)) == p_text);
		check(fields.size() == (p_text.is_empty() ? 1 : p_text.get_slice_count(splitter)));
		for (int64_t i = 0; i < fields.size() && i < 8; i++) {
			check(p_text.get_slice(splitter, i) == fields[i]);
		}
	}
	const Vector<String> limited = p_text.split(splitter, false, 2);
	check(limited.size() <= 3);
	const Vector<String> right_limited = p_text.rsplit(splitter, false, 2);
	check(right_limited.size() <= 3);

	Vector<String> keys;
	keys.push_back(splitter);
	keys.push_back(String());
	keys.push_back(p_text.substr(p_text.length() / 2, 2));
	p_text.split_floats(splitter);
	p_text.split_integers(splitter, false);
	p_text.split_floats_multi(keys);
	p_text.split_integers_multi(keys, false);
	p_text.split_whitespace(1);
	p_text.strip_edges();
	p_text.numbered_lines();
	check(p_text.count(splitter) <= p_text.length());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size == 0 || p_size > 4096) {
		return 0;
	}
	String text;
	text.append_utf8(reinterpret_cast<const char *>(p_data) + 1, int64_t(p_size - 1));
	fuzz_split_url(text);
	fuzz_split_url(String(reinterpret_cast<const char *>(p_data), int64_t(p_size)));
	fuzz_splitters(text, int64_t(p_data[0] % 4));
	return 0;
}
