/*
 * Embeds the PNG file named by QORVEL_OLD_PAPER_PNG into read-only data at build time. One symbol
 * marks its bytes and another holds their count, and OldPaperPicture decodes them on first use.
 */
#include "drawing/old_paper.h"

#include <cstddef>

// The PNG's bytes and their count.
asm(".section .rodata\n"
    ".global qorvel_old_paper_png\n"
    ".type qorvel_old_paper_png, @object\n"
    ".balign 16\n"
    "qorvel_old_paper_png:\n"
    ".incbin \"" QORVEL_OLD_PAPER_PNG
    "\"\n"
    ".Lqorvel_old_paper_png_end:\n"
    ".size qorvel_old_paper_png, .Lqorvel_old_paper_png_end - qorvel_old_paper_png\n"
    ".global qorvel_old_paper_png_size\n"
    ".type qorvel_old_paper_png_size, @object\n"
    ".balign 8\n"
    "qorvel_old_paper_png_size:\n"
    ".quad .Lqorvel_old_paper_png_end - qorvel_old_paper_png\n"
    ".size qorvel_old_paper_png_size, 8\n"
    ".previous\n");

extern "C" const unsigned char qorvel_old_paper_png[];
extern "C" const std::size_t qorvel_old_paper_png_size;

namespace qorvel {

const QImage& OldPaperPicture() {
    // The function-local static is decoded on the first call only. It is a null QImage if the
    // bytes fail to decode as PNG.
    static const QImage picture = QImage::fromData(qorvel_old_paper_png, int(qorvel_old_paper_png_size), "PNG");
    return picture;
}

}  // namespace qorvel
