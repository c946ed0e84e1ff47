#include "engine/linkage_common.h"
