#pragma once
// A diagnostic component: before its first frame it logs the device's current date and time in six lines.

#include <string>

#include "platform/dates.h"
#include "platform/engine.h"

namespace glimra {

class CalendarDates : public Behaviour {
public:
    const char* TypeName() const override { return "CalenderDates"; }

protected:
    void Start() override;
};

/// The log's plain form of a date and time: "MM/dd/yyyy HH:mm:ss" (a date alone is its midnight).
std::string DefaultDateText(const DateTime& time);

}  // namespace glimra
