#pragma once
// What the fuzz targets share: a failed check that stops the run, and a log whose lines a target reads back.

#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/log.h"

namespace fuzz_support {

/// Stops the run with a crash report when `ok` is false: the input that got here is kept as the finding.
inline void Check(bool ok) {
    if (!ok) std::abort();
}

/// A log that keeps its lines in memory; a target clears `sink.lines` before each input.
class CapturedLog {
public:
    CapturedLog() : CapturedLog(std::make_unique<glimra::CaptureSink>()) {}

    glimra::CaptureSink& sink;
    glimra::Log log;

private:
    // The sink is named before the log takes it, so `sink` stays valid for as long as `log` lives.
    explicit CapturedLog(std::unique_ptr<glimra::CaptureSink> owned) : sink(*owned), log(std::move(owned)) {}
};

}  // namespace fuzz_support
