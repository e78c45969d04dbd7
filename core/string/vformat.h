#pragma once

#include "core/string/format_arg.h"
#include "core/string/ustring.h"
#include "core/templates/span.h"

// Formats an engine message: String::sprintf of `p_format` over the views. A format error is
// reported from "vformat" and gives the empty string.
String vformat_args(const String &p_format, Span<FormatArg> p_args);

// The message `p_format` with its directives filled from the arguments, each turned into a view by
// the format_arg overload of its type ("%d", "%s", "%.2f", "%v", ... as String::sprintf reads them).
// A format error is reported and gives the empty string.
template <typename... Args>
String vformat(const String &p_format, const Args &...p_args) {
	if constexpr (sizeof...(Args) == 0) {
		return vformat_args(p_format, Span<FormatArg>());
	} else {
		const FormatArg args[] = { format_arg(p_args)... };
		return vformat_args(p_format, Span<FormatArg>(args, sizeof...(Args)));
	}
}
