#include "timepickerdialog.h"
