/*
 * An empty entry point that returns 0 without creating a view.
 */
#include "calendarview.h"
int main() { return 0; }
