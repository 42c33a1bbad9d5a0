#include <gtest/gtest.h>

#include "platform/log.h"

using namespace glimra;

TEST(Log, LinesAreThePlainMessageAtTheirLevel) {
    auto sink = std::make_unique<CaptureSink>();
    CaptureSink* capture = sink.get();
    Log log(std::move(sink));
    log.Info("Board ready");
    log.Error("Tile missing required components on Tile_3");
    ASSERT_EQ(capture->lines.size(), 2u);
    EXPECT_TRUE(capture->Has(LogLevel::Info, "Board ready"));
    EXPECT_TRUE(capture->Has(LogLevel::Error, "Tile missing required components on Tile_3"));
    EXPECT_FALSE(capture->Has(LogLevel::Warning, "Board ready"));
    EXPECT_TRUE(capture->HasContaining(LogLevel::Error, "Tile_3"));
}
