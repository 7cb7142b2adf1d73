#include "platform/random.h"

namespace qorvel {

Random& ProgramRandom() {
    static Random random;
    return random;
}

}  // namespace qorvel
