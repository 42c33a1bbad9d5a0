#include <gtest/gtest.h>

#include <string>

#include "platform/application.h"

using namespace glimra;

namespace {

struct AddressCase {
    const char* url;
    bool opens;
};

class WebAddress : public testing::TestWithParam<AddressCase> {};

// The store links and the privacy page come from the settings, which a file in the data folder may override: only
// a web page may reach the browser.
TEST_P(WebAddress, OnlyHttpAndHttpsPagesWithAHostOpen) {
    EXPECT_EQ(IsWebAddress(GetParam().url), GetParam().opens) << GetParam().url;
}

const AddressCase kAddresses[] = {
    {"https://example.invalid/privacy", true},
    {"http://example.invalid", true},
    {"HTTPS://Example.invalid/Store?id=1&x=%20", true},
    {"", false},
    {"https://", false},
    {"https:///etc/passwd", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"data:text/html,<b>hi</b>", false},
    {"market://details?id=game", false},
    {"ftp://example.invalid", false},
    {"//example.invalid/page", false},
    {" https://example.invalid", false},
    {"https://example.invalid/a b", false},
    {"https://example.invalid/\n--flag", false},
    {"https://example.invalid/\x7f", false},
    {"httpsx://example.invalid", false},
};

INSTANTIATE_TEST_SUITE_P(Urls, WebAddress, testing::ValuesIn(kAddresses));

}  // namespace
