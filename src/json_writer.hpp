// json_writer: what the JSON outputs share: the writer (RapidJSON's SAX
// writer into a reusable buffer), strings that are always valid UTF-8, and
// numbers to the decimals the text reports show.
#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <string_view>

using JsonBuffer = rapidjson::StringBuffer;
using JsonWriter = rapidjson::Writer<JsonBuffer>;

// A string value.  Bytes that are not UTF-8 (a report may hold any byte)
// become U+FFFD, so the output is always valid JSON; the writer escapes
// quotes, backslashes and control characters.
void write_json_string(JsonWriter& w, std::string_view text);

// A number rounded to `decimals` decimals as printf's "%.*f" rounds it,
// without trailing zeros after the point ("10.00" is written 10).  Not for
// NaN or infinities, which JSON cannot hold.
void write_json_fixed(JsonWriter& w, double value, int decimals);

// Appends what the buffer holds to out and empties the buffer.
void take_json(std::string& out, JsonBuffer& buffer);
