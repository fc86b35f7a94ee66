/*
 * Gives the Qt code three libical helpers: process-wide error handling, component freeing and text
 * output.
 */
#include "icalsupport.h"

#include <libical/ical.h>

namespace ical {

void init() {
    static const bool done = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)done;
}

void ComponentFree::operator()(icalcomponent* c) const {
    if (c) icalcomponent_free(c);
}

QByteArray text(icalcomponent* component) {
    // The _r call hands over its buffer, which is freed once copied.
    char* s = icalcomponent_as_ical_string_r(component);
    QByteArray out(s ? s : "");
    icalmemory_free_buffer(s);
    return out;
}

}  // namespace ical
