#pragma once
// Attribution reports written to a file, one JSON object per line, for the desktop game.

#include <memory>
#include <string>

#include "platform/attribution.h"

namespace glimra {

class Log;

/// Appends each report to the file at `path` (created when missing) as one line: a JSON object whose "report" is
/// "ad_impression" or "ad_click", followed by the record's fields under their own names. Bytes that are not UTF-8
/// are replaced; a failed write is an error line in `log`, which must outlive the sink. Never throws.
std::unique_ptr<Attribution> MakeAttributionFile(std::string path, Log& log);

}  // namespace glimra
