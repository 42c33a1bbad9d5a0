#pragma once
// The small component on each date button of the year calendar: it writes the button's "_played" key.

#include <string>

#include "platform/engine.h"

namespace glimra {

class DateButtonSetup : public Behaviour {
public:
    /// The key this button wrote; empty until it wrote one.
    std::string dateKey;

    /// Writes 0 under "yyyy-MM-dd_played" for the date (`month` 0-based, 0..11; `day` 1..31) and keeps the key
    /// in `dateKey`: 2024-03-05_played for (2024, 2, 5).
    void WritePlayedKey(int year, int month, int day);

    const char* TypeName() const override { return "DateButton_Setup"; }
};

/// The "_played" key of a date, `month` 0-based.
std::string PlayedKey(int year, int month, int day);

}  // namespace glimra
