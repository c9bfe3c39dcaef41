#include "skin/controls/basic_control_proc.h"
