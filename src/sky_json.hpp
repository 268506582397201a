// sky_json: the sky report as one JSON object (schemas/sky.schema.json).
//
// Every event and instant is an object of the same instant three ways:
// "local" (RFC 3339 at its offset, the offset rounded to the minute where it
// has seconds), "utc" (RFC 3339, "Z") and "epoch" (whole seconds since
// 1970).  The events of the date add "hours" from the local midnight that
// begins it, and are given to the minute as the key="value" report shows
// them (truncated); one that does not occur is null, with a state saying
// why.  The five phase instants are given to the second; the present moment
// in UTC.  The values come from sky_data and sky_times; nothing is computed
// here but the texts.
#pragma once

#include <string>

#include "sky_data.hpp"

// Appends the object (without a line end) to out.
void sky_json(std::string& out, const SkyData& data);
