#include "core/string/smaz_decoder.h"

#include <cstring>

namespace {

constexpr int CODEBOOK_SIZE = 254;
constexpr uint8_t VERBATIM_BYTE = 254;
constexpr uint8_t VERBATIM_RUN = 255;

// The published SMAZ codebook, indexed by code.
const char *const CODEBOOK[] = {
	" ", "the", "e", "t", "a", "of", "o", "and", "i", "n", "s", "e ", "r", " th",
	" t", "in", "he", "th", "h", "he ", "to", "\r\n", "l", "s ", "d", " a", "an",
	"er", "c", " o", "d ", "on", " of", "re", "of ", "t ", ", ", "is", "u", "at",
	"   ", "n ", "or", "which", "f", "m", "as", "it", "that", "\n", "was", "en",
	"  ", " w", "es", " an", " i", "\r", "f ", "g", "p", "nd", " s", "nd ", "ed ",
	"w", "ed", "http://", "for", "te", "ing", "y ", "The", " c", "ti", "r ", "his",
	"st", " in", "ar", "nt", ",", " to", "y", "ng", " h", "with", "le", "al", "to ",
	"b", "ou", "be", "were", " b", "se", "o ", "ent", "ha", "ng ", "their", "\"",
	"hi", "from", " f", "in ", "de", "ion", "me", "v", ".", "ve", "all", "re ",
	"ri", "ro", "is ", "co", "f t", "are", "ea", ". ", "her", " m", "er ", " p",
	"es ", "by", "they", "di", "ra", "ic", "not", "s, ", "d t", "at ", "ce", "la",
	"h ", "ne", "as ", "tio", "on ", "n t", "io", "we", " a ", "om", ", a", "s o",
	"ur", "li", "ll", "ch", "had", "this", "e t", "g ", "e\r\n", " wh", "ere",
	" co", "e o", "a ", "us", " d", "ss", "\n\r\n", "\r\n\r", "=\"", " be", " e",
	"s a", "ma", "one", "t t", "or ", "but", "el", "so", "l ", "e s", "s,", "no",
	"ter", " wa", "iv", "ho", "e a", " r", "hat", "s t", "ns", "ch ", "wh", "tr",
	"ut", "/", "have", "ly ", "ta", " ha", " on", "tha", "-", " l", "ati", "en ",
	"pe", " re", "there", "ass", "si", " fo", "wa", "ec", "our", "who", "its", "z",
	"fo", "rs", ">", "ot", "un", "<", "im", "th ", "nc", "ate", "><", "ver", "ad",
	" we", "ly", "ee", " n", "id", " cl", "ac", "il", "</", "rt", " wi", "div",
	"e, ", " it", "whi", " ma", "ge", "x", "e c", "men", ".com",
};
static_assert(sizeof(CODEBOOK) / sizeof(CODEBOOK[0]) == CODEBOOK_SIZE);

} // namespace

int64_t smaz_decompress(const uint8_t *p_input, int64_t p_input_size, uint8_t *r_output, int64_t p_capacity) {
	int64_t written = 0;
	int64_t position = 0;
	while (position < p_input_size) {
		const uint8_t code = p_input[position++];
		const uint8_t *piece = nullptr;
		int64_t piece_size = 0;
		if (code == VERBATIM_BYTE) {
			if (position + 1 > p_input_size) {
				return -1;
			}
			piece = p_input + position;
			piece_size = 1;
		} else if (code == VERBATIM_RUN) {
			if (position + 1 > p_input_size) {
				return -1;
			}
			piece_size = int64_t(p_input[position++]) + 1;
			if (position + piece_size > p_input_size) {
				return -1;
			}
			piece = p_input + position;
		} else {
			piece = reinterpret_cast<const uint8_t *>(CODEBOOK[code]);
			piece_size = int64_t(strlen(CODEBOOK[code]));
		}
		if (piece_size > p_capacity - written) {
			return p_capacity + 1;
		}
		memcpy(r_output + written, piece, size_t(piece_size));
		written += piece_size;
		if (code == VERBATIM_BYTE || code == VERBATIM_RUN) {
			position += piece_size;
		}
	}
	return written;
}
