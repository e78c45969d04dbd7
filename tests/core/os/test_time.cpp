#include "core/os/time.h"

#include "core/string/ustring.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/variant/dictionary.h"

#include "tests/core/object/object_test_access.h"
#include "tests/core/os/test_os.h"
#include "tests/core/string/string_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

std::string text(const String &p_text) {
	return p_text.to_utf8_bytes().get_data();
}

// The keys and values of a dictionary in order, as "key=value" joined by blanks.
std::string entries(const Dictionary &p_dict) {
	std::string result;
	for (int32_t i = 0; i < p_dict.size(); i++) {
		if (i > 0) {
			result += " ";
		}
		const Variant value = p_dict.value_at_position(i);
		result += text(String(p_dict.key_at_position(i))) + "=" +
				(value.get_type() == Variant::BOOL ? (bool(value) ? "true" : "false") : std::to_string(int64_t(value)));
	}
	return result;
}

class TimeTest : public testing::Test {
protected:
	static void SetUpTestSuite() {
		ensure_object_model_ready();
		Time::initialize_class();
	}
	void SetUp() override { time = memnew(Time); }
	void TearDown() override { memdelete(time); }

	Time *time = nullptr;
};

TEST_F(TimeTest, SingletonIsTheFirstObject) {
	EXPECT_EQ(Time::get_singleton(), time);
	ErrorCapture errors;
	Time *second = memnew(Time);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"singleton\" is true.");
	EXPECT_EQ(errors.last().message, "Singleton for Time already exists.");
	EXPECT_EQ(Time::get_singleton(), time);
	memdelete(second);
	EXPECT_EQ(Time::get_singleton(), time);
}

TEST_F(TimeTest, UnixTimeToFields) {
	const struct {
		int64_t unix_time;
		const char *datetime;
		int32_t weekday;
	} cases[] = {
		{ 0, "1970-01-01T00:00:00", 4 },
		{ -1, "1969-12-31T23:59:59", 3 },
		{ -62167219200, "0000-01-01T00:00:00", 6 },
		{ -62167219201, "-001-12-31T23:59:59", 5 },
		{ 951782400, "2000-02-29T00:00:00", 2 },
		{ 253402300799, "9999-12-31T23:59:59", 5 },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(text(time->get_datetime_string_from_unix_time(c.unix_time)), c.datetime) << c.unix_time;
		EXPECT_EQ(Time::fields_from_unix_time(c.unix_time).weekday, c.weekday) << c.unix_time;
	}
	EXPECT_EQ(Time::fields_from_unix_time(-62167219201).year, -1);
	EXPECT_EQ(entries(time->get_datetime_dict_from_unix_time(-1)),
			"year=1969 month=12 day=31 weekday=3 hour=23 minute=59 second=59");
	EXPECT_EQ(entries(time->get_date_dict_from_unix_time(86399)), "year=1970 month=1 day=1 weekday=4");
	EXPECT_EQ(entries(time->get_time_dict_from_unix_time(86399)), "hour=23 minute=59 second=59");
	EXPECT_EQ(text(time->get_datetime_string_from_unix_time(3661, true)), "1970-01-01 01:01:01");
	EXPECT_EQ(text(time->get_date_string_from_unix_time(-1)), "1969-12-31");
	EXPECT_EQ(text(time->get_time_string_from_unix_time(-1)), "23:59:59");
}

TEST_F(TimeTest, ExtremeUnixTimesStayInTheCalendar) {
	for (const int64_t unix_time : { INT64_MAX, INT64_MIN, int64_t(1) << 53, -(int64_t(1) << 53) }) {
		const Time::Fields fields = Time::fields_from_unix_time(unix_time);
		EXPECT_GE(fields.month, 1);
		EXPECT_LE(fields.month, 12);
		EXPECT_GE(fields.day, 1);
		EXPECT_LE(fields.day, Time::days_in_month(fields.year, fields.month));
		EXPECT_EQ(Time::unix_time_from_fields(fields), unix_time) << unix_time;
	}
	const Time::Fields last = Time::fields_from_unix_time(INT64_MAX);
	EXPECT_EQ(last.year, 292277026596);
	EXPECT_EQ(last.month, 12);
	EXPECT_EQ(last.day, 4);
	EXPECT_EQ(last.hour, 15);
	EXPECT_EQ(last.minute, 30);
	EXPECT_EQ(last.second, 7);
	const Time::Fields before = Time::fields_from_unix_time(INT64_MAX - 1);
	EXPECT_EQ(before.second, 6);
}

// glibc's calendar agrees wherever its years reach.
TEST_F(TimeTest, RoundTripsAgreeWithTheCLibrary) {
	const int64_t step = 7919 * 86400 + 3607; // Walks through every month, weekday and time of day.
	// Wide: years up to about two billion either side, as far as the C library's 32-bit years reach.
	for (int64_t unix_time = -67000000000000000; unix_time < 67000000000000000; unix_time += step * 104729) {
		struct tm expected = {};
		const time_t native = time_t(unix_time);
		ASSERT_NE(gmtime_r(&native, &expected), nullptr);
		const Time::Fields fields = Time::fields_from_unix_time(unix_time);
		ASSERT_EQ(fields.year, int64_t(expected.tm_year) + 1900) << unix_time;
		ASSERT_EQ(fields.month, expected.tm_mon + 1) << unix_time;
		ASSERT_EQ(fields.day, expected.tm_mday) << unix_time;
		ASSERT_EQ(fields.weekday, expected.tm_wday) << unix_time;
		ASSERT_EQ(fields.hour, expected.tm_hour) << unix_time;
		ASSERT_EQ(fields.minute, expected.tm_min) << unix_time;
		ASSERT_EQ(fields.second, expected.tm_sec) << unix_time;
		ASSERT_EQ(Time::unix_time_from_fields(fields), int64_t(timegm(&expected))) << unix_time;
	}
	// Dense: every few days from just before year 0 to the end of year 9999.
	const int64_t dense_step = 7 * 86400 + 3607;
	for (int64_t unix_time = -62167219200 - 5 * 86400; unix_time < 253402300800; unix_time += dense_step) {
		struct tm expected = {};
		const time_t native = time_t(unix_time);
		ASSERT_NE(gmtime_r(&native, &expected), nullptr);
		const Time::Fields fields = Time::fields_from_unix_time(unix_time);
		ASSERT_EQ(fields.year, int64_t(expected.tm_year) + 1900) << unix_time;
		ASSERT_EQ(fields.month, expected.tm_mon + 1) << unix_time;
		ASSERT_EQ(fields.day, expected.tm_mday) << unix_time;
		ASSERT_EQ(fields.weekday, expected.tm_wday) << unix_time;
		ASSERT_EQ(Time::unix_time_from_fields(fields), unix_time);
	}
}

TEST_F(TimeTest, LeapDays) {
	EXPECT_TRUE(Time::is_leap_year(2000));
	EXPECT_TRUE(Time::is_leap_year(0));
	EXPECT_TRUE(Time::is_leap_year(-4));
	EXPECT_FALSE(Time::is_leap_year(1900));
	EXPECT_FALSE(Time::is_leap_year(-100));
	EXPECT_TRUE(Time::is_leap_year(-400));

	ErrorCapture errors;
	Dictionary date;
	date["year"] = 0;
	date["month"] = 2;
	date["day"] = 29;
	EXPECT_EQ(time->get_unix_time_from_datetime_dict(date), -62167219200 + 59 * 86400);
	EXPECT_EQ(text(time->get_datetime_string_from_datetime_dict(date, false)), "0000-02-29T00:00:00");
	EXPECT_TRUE(errors.empty());

	date["year"] = -100;
	EXPECT_EQ(time->get_unix_time_from_datetime_dict(date), 0);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"day > days_in_this_month\" is true. Returning: 0");
	EXPECT_EQ(errors.last().message, "Invalid day value of: 29 which is larger than the maximum for this month, 28.");
	EXPECT_EQ(errors.last().function, "get_unix_time_from_datetime_dict");
}

TEST_F(TimeTest, DatetimeTextForms) {
	const struct {
		const char *text;
		const char *fields;
	} cases[] = {
		{ "2024-01-02T03:04:05", "year=2024 month=1 day=2 weekday=2 hour=3 minute=4 second=5" },
		{ "2024-01-02 03:04:05", "year=2024 month=1 day=2 weekday=2 hour=3 minute=4 second=5" },
		{ "2024-01-02T03:04:05Z", "year=2024 month=1 day=2 weekday=2 hour=3 minute=4 second=5" },
		{ "2024-01-02T03:04:05+05:00", "year=2024 month=1 day=2 weekday=2 hour=3 minute=4 second=5" },
		{ "2024-01-02T03:04:05.250", "year=2024 month=1 day=2 weekday=2 hour=3 minute=4 second=5" },
		{ "2024-01-02", "year=2024 month=1 day=2 weekday=2 hour=0 minute=0 second=0" },
		{ "12:34:56", "year=1970 month=1 day=1 weekday=4 hour=12 minute=34 second=56" },
		{ "T12:34:56", "year=1970 month=1 day=1 weekday=4 hour=12 minute=34 second=56" },
		{ "-0044-03-15", "year=-44 month=3 day=15 weekday=4 hour=0 minute=0 second=0" },
		{ "nothing", "year=1970 month=1 day=1 weekday=4 hour=0 minute=0 second=0" },
		{ "", "year=1970 month=1 day=1 weekday=4 hour=0 minute=0 second=0" },
		// No range check here; the weekday carries the month into the year.
		{ "2024-14-01", "year=2024 month=14 day=1 weekday=6 hour=0 minute=0 second=0" },
		{ "2024-00-01", "year=2024 month=0 day=1 weekday=5 hour=0 minute=0 second=0" },
		{ "2024--2147483648-00", "year=2024 month=-2147483648 day=0 weekday=4 hour=0 minute=0 second=0" },
	};
	ErrorCapture errors;
	for (const auto &c : cases) {
		EXPECT_EQ(entries(time->get_datetime_dict_from_datetime_string(c.text, true)), c.fields) << c.text;
	}
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(entries(time->get_datetime_dict_from_datetime_string("2024-01-02T03:04:05", false)),
			"year=2024 month=1 day=2 hour=3 minute=4 second=5");
	EXPECT_EQ(time->get_unix_time_from_datetime_string("2024-01-02T03:04:05+05:00"), 1704164645);
	EXPECT_EQ(time->get_unix_time_from_datetime_string("nothing"), 0);
	EXPECT_EQ(time->get_unix_time_from_datetime_string("-0044-03-15"), -63549360000);
	EXPECT_TRUE(errors.empty());
}

TEST_F(TimeTest, WeekdayOfAnyMonthCarriesIntoTheYear) {
	EXPECT_EQ(Time::weekday_of_date(2024, 13, 1), Time::weekday_of_date(2025, 1, 1));
	EXPECT_EQ(Time::weekday_of_date(2024, 0, 1), Time::weekday_of_date(2023, 12, 1));
	EXPECT_EQ(Time::weekday_of_date(2024, -11, 1), Time::weekday_of_date(2023, 1, 1));
	EXPECT_EQ(Time::weekday_of_date(2024, 1, 32), Time::weekday_of_date(2024, 2, 1));
	for (const int32_t month : { INT32_MIN, INT32_MAX }) {
		const Weekday weekday = Time::weekday_of_date(INT64_MAX, month, INT32_MIN);
		EXPECT_LE(int32_t(weekday), 6);
	}
}

TEST_F(TimeTest, UnreadableTextsAreReported) {
	const struct {
		const char *text;
		const char *condition;
		const char *message;
	} cases[] = {
		{ "2024-01-02T", "array.size() < 3", "Invalid ISO 8601 time string." },
		{ "12:34", "array.size() < 3", "Invalid ISO 8601 time string." },
		{ "20240102T03:04:05", "array.size() < 3", "Invalid ISO 8601 date string." },
		{ "2024-01", "array.size() < 3", "Invalid ISO 8601 date string." },
	};
	for (const auto &c : cases) {
		ErrorCapture errors;
		EXPECT_TRUE(time->get_datetime_dict_from_datetime_string(c.text, true).is_empty()) << c.text;
		EXPECT_EQ(time->get_unix_time_from_datetime_string(c.text), -1) << c.text;
		ASSERT_EQ(errors.count(), 2u) << c.text;
		EXPECT_EQ(errors.reports()[0].error, std::string("Condition \"") + c.condition + "\" is true. Returning: Dictionary()");
		EXPECT_EQ(errors.reports()[0].message, c.message);
		EXPECT_EQ(errors.reports()[0].function, "get_datetime_dict_from_datetime_string");
		EXPECT_EQ(errors.reports()[1].error, std::string("Condition \"") + c.condition + "\" is true. Returning: -1");
		EXPECT_EQ(errors.reports()[1].function, "get_unix_time_from_datetime_string");
	}
}

TEST_F(TimeTest, DictionaryConversions) {
	ErrorCapture errors;
	Dictionary only_year;
	only_year["year"] = 2024;
	EXPECT_EQ(time->get_unix_time_from_datetime_dict(only_year), 1704067200);
	EXPECT_EQ(text(time->get_datetime_string_from_datetime_dict(only_year, true)), "2024-01-01 00:00:00");

	Dictionary full = time->get_datetime_dict_from_unix_time(1704164645);
	EXPECT_EQ(time->get_unix_time_from_datetime_dict(full), 1704164645);
	EXPECT_EQ(text(time->get_datetime_string_from_datetime_dict(full, false)), "2024-01-02T03:04:05");

	Dictionary far;
	far["year"] = int64_t(1) << 37;
	far["month"] = 12;
	far["day"] = 31;
	EXPECT_EQ(Time::fields_from_unix_time(time->get_unix_time_from_datetime_dict(far)).year, int64_t(1) << 37);
	EXPECT_TRUE(errors.empty());

	// Years whose Unix time does not fit wrap instead of overflowing.
	far["year"] = INT64_MAX;
	time->get_unix_time_from_datetime_dict(far);
	far["year"] = INT64_MIN;
	time->get_unix_time_from_datetime_dict(far);
	EXPECT_TRUE(errors.empty());
}

TEST_F(TimeTest, EmptyDictionariesAreReported) {
	ErrorCapture errors;
	EXPECT_EQ(time->get_unix_time_from_datetime_dict(Dictionary()), 0);
	EXPECT_EQ(time->get_datetime_string_from_datetime_dict(Dictionary(), false), String());
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].error, "Condition \"p_datetime.is_empty()\" is true. Returning: 0");
	EXPECT_EQ(errors.reports()[0].message, "Invalid datetime Dictionary: Dictionary is empty");
	EXPECT_EQ(errors.reports()[0].function, "get_unix_time_from_datetime_dict");
	EXPECT_EQ(errors.reports()[1].error, "Condition \"p_datetime.is_empty()\" is true. Returning: \"\"");
	EXPECT_EQ(errors.reports()[1].message, "Invalid datetime Dictionary: Dictionary is empty.");
	EXPECT_EQ(errors.reports()[1].function, "get_datetime_string_from_datetime_dict");
}

TEST_F(TimeTest, RangeChecksInOrder) {
	const struct {
		int32_t month, day, hour, minute, second;
		const char *check;
		const char *message;
	} cases[] = {
		{ 0, 1, 0, 0, 0, "month == 0",
				"Invalid month value of: 0, months are 1-indexed and cannot be 0. See the Time.Month enum for valid values." },
		{ -1, 1, 0, 0, 0, "month < 0", "Invalid month value of: -1." },
		{ 13, 1, 0, 0, 0, "month > 12", "Invalid month value of: 13. See the Time.Month enum for valid values." },
		{ 1, 1, 24, 0, 0, "hour > 23", "Invalid hour value of: 24." },
		{ 1, 1, -1, 0, 0, "hour < 0", "Invalid hour value of: -1." },
		{ 1, 1, 0, 60, 0, "minute > 59", "Invalid minute value of: 60." },
		{ 1, 1, 0, -1, 0, "minute < 0", "Invalid minute value of: -1." },
		{ 1, 1, 0, 0, 60, "second > 59", "Invalid second value of: 60 (leap seconds are not supported)." },
		{ 1, 1, 0, 0, -1, "second < 0", "Invalid second value of: -1." },
		{ 1, 0, 0, 0, 0, "day == 0", "Invalid day value of: 0, days are 1-indexed and cannot be 0." },
		{ 1, -5, 0, 0, 0, "day < 0", "Invalid day value of: -5." },
		{ 4, 31, 0, 0, 0, "day > days_in_this_month",
				"Invalid day value of: 31 which is larger than the maximum for this month, 30." },
		// The month is checked before the hour.
		{ -1, 0, 99, 0, 0, "month < 0", "Invalid month value of: -1." },
	};
	for (const auto &c : cases) {
		Dictionary datetime;
		datetime["year"] = 2023;
		datetime["month"] = c.month;
		datetime["day"] = c.day;
		datetime["hour"] = c.hour;
		datetime["minute"] = c.minute;
		datetime["second"] = c.second;
		ErrorCapture errors;
		EXPECT_EQ(time->get_unix_time_from_datetime_dict(datetime), 0) << c.check;
		EXPECT_EQ(time->get_datetime_string_from_datetime_dict(datetime, false), String()) << c.check;
		ASSERT_EQ(errors.count(), 2u) << c.check;
		EXPECT_EQ(errors.reports()[0].error, std::string("Condition \"") + c.check + "\" is true. Returning: 0");
		EXPECT_EQ(errors.reports()[0].message, c.message);
		EXPECT_EQ(errors.reports()[1].error, std::string("Condition \"") + c.check + "\" is true. Returning: \"\"");
		EXPECT_EQ(errors.reports()[1].message, c.message);
	}

	ErrorCapture errors;
	EXPECT_EQ(time->get_unix_time_from_datetime_string("2023-02-29"), 0);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"day > days_in_this_month\" is true. Returning: 0");
	EXPECT_EQ(errors.last().function, "get_unix_time_from_datetime_string");
}

TEST_F(TimeTest, OffsetStrings) {
	const struct {
		int64_t minutes;
		const char *text;
	} cases[] = { { 0, "+00:00" }, { -330, "-05:30" }, { 6000, "+100:00" }, { 59, "+00:59" },
		{ INT64_MIN, "-153722867280912930:08" } };
	for (const auto &c : cases) {
		EXPECT_EQ(text(time->get_offset_string_from_offset_minutes(c.minutes)), c.text) << c.minutes;
	}
}

TEST_F(TimeTest, SystemQueriesReadTheOS) {
	TestOS os;
	os.local_datetime = { 2024, MONTH_MARCH, 10, WEEKDAY_SUNDAY, 14, 5, 9, true };
	os.utc_datetime = { 2024, MONTH_MARCH, 10, WEEKDAY_SUNDAY, 13, 5, 9, false };
	os.time_zone.bias = 60;
	os.time_zone.name = "Test Time";
	os.unix_time = 1710075909.5;
	os.ticks_usec = 1234567;

	EXPECT_EQ(entries(time->get_datetime_dict_from_system()),
			"year=2024 month=3 day=10 weekday=0 hour=14 minute=5 second=9 dst=true");
	EXPECT_EQ(entries(time->get_datetime_dict_from_system(true)),
			"year=2024 month=3 day=10 weekday=0 hour=13 minute=5 second=9 dst=false");
	EXPECT_EQ(entries(time->get_date_dict_from_system()), "year=2024 month=3 day=10 weekday=0");
	EXPECT_EQ(entries(time->get_time_dict_from_system(true)), "hour=13 minute=5 second=9");
	EXPECT_EQ(text(time->get_datetime_string_from_system(false, true)), "2024-03-10 14:05:09");
	EXPECT_EQ(text(time->get_date_string_from_system()), "2024-03-10");
	EXPECT_EQ(text(time->get_time_string_from_system(true)), "13:05:09");

	const Dictionary zone = time->get_time_zone_from_system();
	EXPECT_EQ(int64_t(zone["bias"]), 60);
	EXPECT_EQ(String(zone["name"]), String("Test Time"));
	EXPECT_EQ(time->get_unix_time_from_system(), 1710075909.5);
	EXPECT_EQ(time->get_ticks_usec(), 1234567u);
	EXPECT_EQ(time->get_ticks_msec(), 1234u);
}

TEST_F(TimeTest, MonthAndWeekdayConstantsAreBound) {
	const OVType *type = Time::get_ovtype_static();
	EXPECT_EQ(type->get_constant_map().get(StringName("MONTH_DECEMBER")), 12);
	EXPECT_EQ(type->get_constant_map().get(StringName("WEEKDAY_SATURDAY")), 6);
	const OVType::EnumInfo *months = type->get_integer_constant_enum(StringName("MONTH_JANUARY"));
	ASSERT_NE(months, nullptr);
	EXPECT_EQ(months->name, StringName("Month"));
	EXPECT_EQ(months->values.size(), 12u);
}

TEST_F(TimeTest, MethodsAreRegisteredWithTheirDefaults) {
	const struct {
		const char *name;
		int arguments;
		int defaults;
	} methods[] = {
		{ "get_datetime_dict_from_unix_time", 1, 0 },
		{ "get_date_dict_from_unix_time", 1, 0 },
		{ "get_time_dict_from_unix_time", 1, 0 },
		{ "get_datetime_string_from_unix_time", 2, 1 },
		{ "get_date_string_from_unix_time", 1, 0 },
		{ "get_time_string_from_unix_time", 1, 0 },
		{ "get_datetime_dict_from_datetime_string", 2, 0 },
		{ "get_datetime_string_from_datetime_dict", 2, 0 },
		{ "get_unix_time_from_datetime_dict", 1, 0 },
		{ "get_unix_time_from_datetime_string", 1, 0 },
		{ "get_offset_string_from_offset_minutes", 1, 0 },
		{ "get_datetime_dict_from_system", 1, 1 },
		{ "get_date_dict_from_system", 1, 1 },
		{ "get_time_dict_from_system", 1, 1 },
		{ "get_datetime_string_from_system", 2, 2 },
		{ "get_date_string_from_system", 1, 1 },
		{ "get_time_string_from_system", 1, 1 },
		{ "get_time_zone_from_system", 0, 0 },
		{ "get_unix_time_from_system", 0, 0 },
		{ "get_ticks_msec", 0, 0 },
		{ "get_ticks_usec", 0, 0 },
	};
	for (const auto &method : methods) {
		MethodBind *bind = ClassDB::get_method("Time", method.name);
		ASSERT_NE(bind, nullptr) << method.name;
		EXPECT_EQ(bind->get_argument_count(), method.arguments) << method.name;
		EXPECT_EQ(bind->get_default_argument_count(), method.defaults) << method.name;
		EXPECT_TRUE(bind->is_const()) << method.name;
		for (int i = 0; i < method.defaults; i++) {
			EXPECT_EQ(bind->get_default_argument(method.arguments - 1 - i), Variant(false)) << method.name;
		}
	}
	List<MethodInfo> own;
	ClassDB::get_method_list("Time", &own, true);
	EXPECT_EQ(own.size(), 21);
	EXPECT_EQ(ClassDB::get_method("Time", "get_ticks_usec")->get_return_info().type, Variant::INT);
	EXPECT_EQ(ClassDB::get_method("Time", "get_unix_time_from_system")->get_return_info().type, Variant::FLOAT);
	EXPECT_EQ(ClassDB::get_integer_constant("Time", "MONTH_MARCH"), 3);
	EXPECT_EQ(ClassDB::get_integer_constant_enum("Time", "WEEKDAY_MONDAY"), StringName("Weekday"));
}

// Scripts reach the methods with values: dictionaries in and out, and the default filled in.
TEST_F(TimeTest, BoundMethodsTakeAndGiveDictionaries) {
	Callable::CallError error;
	const Variant unix_time = int64_t(1704164645);
	const Variant *time_args[] = { &unix_time };
	const Variant dict = ClassDB::get_method("Time", "get_datetime_dict_from_unix_time")->call(time, time_args, 1, error);
	ASSERT_EQ(error.error, Callable::CallError::CALL_OK);
	ASSERT_EQ(dict.get_type(), Variant::DICTIONARY);
	EXPECT_EQ(entries(Dictionary(dict)), "year=2024 month=1 day=2 weekday=2 hour=3 minute=4 second=5");

	const Variant *dict_args[] = { &dict };
	EXPECT_EQ(int64_t(ClassDB::get_method("Time", "get_unix_time_from_datetime_dict")->call(time, dict_args, 1, error)),
			1704164645);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);

	const Variant formatted =
			ClassDB::get_method("Time", "get_datetime_string_from_unix_time")->call(time, time_args, 1, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	EXPECT_EQ(text(String(formatted)), "2024-01-02T03:04:05");
}

} // namespace
