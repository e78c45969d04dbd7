#include "core/os/time.h"
#include "core/string/ustring.h"
#include "core/variant/dictionary.h"
#include "fuzz/core/fuzz_engine_setup.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Datetime text and dictionaries as scripts and files hand them over: any text, and fields of any
// 64-bit year and any 32-bit month, day and time. Parsing and the conversions must never trap (run
// under UBSan), a text that reads must convert like its fields do, and a valid date must survive the
// trip through Unix time.

namespace {

Time *time_singleton = nullptr;

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

template <class T>
T read_value(const uint8_t *&r_data, size_t &r_size) {
	T value = 0;
	const size_t count = r_size < sizeof(T) ? r_size : sizeof(T);
	memcpy(&value, r_data, count);
	r_data += count;
	r_size -= count;
	return value;
}

void check_valid_fields(const Time::Fields &p_fields) {
	const int64_t unix_time = Time::unix_time_from_fields(p_fields);
	// Years far enough out wrap; within them the conversion is exact both ways.
	if (p_fields.year > -292277022657 && p_fields.year < 292277026596) {
		const Time::Fields back = Time::fields_from_unix_time(unix_time);
		check(back.year == p_fields.year && back.month == p_fields.month && back.day == p_fields.day);
		check(back.hour == p_fields.hour && back.minute == p_fields.minute && back.second == p_fields.second);
		check(back.weekday == Time::weekday_of_date(p_fields.year, p_fields.month, p_fields.day));
	}
}

void fuzz_dictionary(const uint8_t *p_data, size_t p_size) {
	const uint8_t present = read_value<uint8_t>(p_data, p_size);
	Dictionary datetime;
	const char *const keys[] = { "month", "day", "hour", "minute", "second" };
	if (present & 1) {
		datetime["year"] = read_value<int64_t>(p_data, p_size);
	}
	for (int32_t i = 0; i < 5; i++) {
		if (present & (2 << i)) {
			// Small values most of the time, so that valid dates are common.
			const int32_t value = read_value<int32_t>(p_data, p_size);
			datetime[keys[i]] = (present & 0x80) ? value : value % 40;
		}
	}
	const int64_t unix_time = time_singleton->get_unix_time_from_datetime_dict(datetime);
	const String text = time_singleton->get_datetime_string_from_datetime_dict(datetime, present & 0x40);
	if (!text.is_empty()) {
		// Formatted only when the range checks passed.
		Time::Fields fields;
		fields.year = datetime.has("year") ? int64_t(datetime["year"]) : 1970;
		fields.month = datetime.has("month") ? int32_t(datetime["month"]) : 1;
		fields.day = datetime.has("day") ? int32_t(datetime["day"]) : 1;
		fields.hour = datetime.has("hour") ? int32_t(datetime["hour"]) : 0;
		fields.minute = datetime.has("minute") ? int32_t(datetime["minute"]) : 0;
		fields.second = datetime.has("second") ? int32_t(datetime["second"]) : 0;
		check(unix_time == Time::unix_time_from_fields(fields));
		check_valid_fields(fields);
	}
}

void fuzz_text(const uint8_t *p_data, size_t p_size) {
	String text;
	text.append_utf8(reinterpret_cast<const char *>(p_data), int64_t(p_size));
	const Dictionary parsed = time_singleton->get_datetime_dict_from_datetime_string(text, true);
	const int64_t unix_time = time_singleton->get_unix_time_from_datetime_string(text);
	Time::Fields fields;
	if (Time::parse_datetime_text(text, fields) != Time::ParseError::NONE) {
		check(parsed.is_empty() && unix_time == -1);
		return;
	}
	check(parsed.size() == 7);
	check(int32_t(parsed["weekday"]) >= 0 && int32_t(parsed["weekday"]) <= 6);
	check(time_singleton->get_unix_time_from_datetime_dict(parsed) == unix_time);
	if (Time::check_fields(fields, "fuzz", "0")) {
		check(unix_time == Time::unix_time_from_fields(fields));
		check_valid_fields(fields);
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
	fuzz_start_engine();
	time_singleton = memnew(Time);
	fuzz_clean_up_classes_at_exit();
	// Registered after the class teardown, so it runs before it.
	atexit([] { memdelete(time_singleton); });
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size < 1 || p_size > 256) {
		return 0;
	}
	// The first byte picks text or dictionary.
	if (p_data[0] & 1) {
		fuzz_text(p_data + 1, p_size - 1);
	} else {
		fuzz_dictionary(p_data + 1, p_size - 1);
	}
	const int64_t unix_time = read_value<int64_t>(p_data, p_size);
	const Time::Fields fields = Time::fields_from_unix_time(unix_time);
	check(Time::unix_time_from_fields(fields) == unix_time);
	time_singleton->get_offset_string_from_offset_minutes(unix_time);
	return 0;
}
