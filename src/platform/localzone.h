#pragma once

// Points the C library at the system time zone file once. Without it, glibc
// checks /etc/localtime again on every local-time conversion Qt makes, which
// dominates opening a store of many time entries. A zone the user or a test
// has set already is left as it is.
void pinLocalTimeZone();
