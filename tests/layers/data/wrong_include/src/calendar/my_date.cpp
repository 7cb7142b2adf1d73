#include "platform/encoding.h"
#include <QString>
#include <cmath>
