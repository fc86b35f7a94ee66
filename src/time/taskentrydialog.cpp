#include "taskentrydialog.h"
