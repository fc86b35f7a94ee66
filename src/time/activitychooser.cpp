#include "activitychooser.h"
