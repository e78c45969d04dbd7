#include "servers/rendering/shader_language.h"

#include "core/string/ustring.h"

#include <cstddef>
#include <cstdint>

// Shader text as it arrives from resource files and scripts: any code points, with the characters
// that shape numbers, strings, comments and include markers picked often, the cursor mark and code
// point 0 among them. Listing the tokens must end without reading past the text, whatever it holds.

namespace {

constexpr char32_t SHADER_FUZZ_ALPHABET[] = { U'0', U'1', U'9', U'.', U'x', U'X', U'e', U'E', U'f', U'u', U'+', U'-',
	U'a', U'_', U'"', U'\\', U'/', U'*', U'@', U'>', U'<', U'=', U'\n', U' ', U'#', U'\f', 0xFFFF, 0, U'\u00E9',
	U'\U0001F600' };
constexpr size_t SHADER_FUZZ_ALPHABET_SIZE = sizeof(SHADER_FUZZ_ALPHABET) / sizeof(SHADER_FUZZ_ALPHABET[0]);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	String code;
	code.resize(int64_t(p_size) + 1);
	char32_t *w = code.ptrw();
	for (size_t i = 0; i < p_size; i++) {
		// Bytes with the high bit pick from the alphabet; the others are the character itself.
		w[i] = (p_data[i] & 0x80) ? SHADER_FUZZ_ALPHABET[(p_data[i] & 0x7F) % SHADER_FUZZ_ALPHABET_SIZE] : char32_t(p_data[i]);
	}
	w[p_size] = 0;

	ShaderLanguage lang;
	lang.dump_tokens(code);
	return 0;
}
