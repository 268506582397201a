// sky_json: the sky report as one JSON object (schemas/sky.schema.json).
//
// Events are local ISO 8601 times with their offset ("2016-12-18T07:08+05:30",
// truncated to the minute as the key="value" report shows them) and decimal
// hours from the local midnight that begins their date; an event that does
// not occur is null, with a state saying why.  The five phase instants are
// local ISO 8601 times to the second; the present moment is UTC.
#pragma once

#include <string>

#include "sky_data.hpp"

// Appends the object (without a line end) to out.
void sky_json(std::string& out, const SkyData& data);
