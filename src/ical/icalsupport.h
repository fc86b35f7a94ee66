#pragma once

#include <QByteArray>
#include <memory>

struct icalcomponent_impl;
typedef struct icalcomponent_impl icalcomponent;

// The few things every use of libical here shares.
namespace ical {

// Once per process: libical's errors become return values, never an abort.
void init();

struct ComponentFree {
    void operator()(icalcomponent* c) const;
};
// A component tree owned here and freed with its children.
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// The component as iCalendar text (CRLF line ends, long lines folded).
QByteArray text(icalcomponent* component);

}  // namespace ical
