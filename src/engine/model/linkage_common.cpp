#include "engine/model/linkage_common.h"
