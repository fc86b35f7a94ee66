#include "timerangedialog.h"
