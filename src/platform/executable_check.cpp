#include "platform/executable_check.h"

#include <cstring>
#include <fstream>

namespace qorvel {

bool IsExecutableFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char head[4] = {};
    in.read(head, sizeof head);
    const std::streamsize got = in.gcount();
    if (got >= 4 && std::memcmp(head,
                                "\x7f"
                                "ELF",
                                4) == 0)
        return true;
    return got >= 2 && head[0] == '#' && head[1] == '!';
}

}  // namespace qorvel
