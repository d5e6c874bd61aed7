#include "engine/ExcelProcs.h"
