#include "content/runner.h"
