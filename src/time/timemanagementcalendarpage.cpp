#include "timemanagementcalendarpage.h"
