/*
 * Embeds three JPEG files into the program at build time and decodes one on request. The asm block
 * pulls each file's bytes into read-only data from the folder that the QORVEL_KNOWLEDGE_PICTURES
 * string macro names, and places a 64-bit byte count beside each. The extern "C" declarations give
 * those assembler symbols C++ types, and KnowledgePicture finds a picture by its short name and
 * decodes it into a QImage.
 */
#include "mainwindow/knowledge_pictures.h"

#include <cstddef>

// The JPEGs' bytes and their counts.
asm(".section .rodata\n"
    ".global qorvel_heluo_jpg\n"
    ".type qorvel_heluo_jpg, @object\n"
    ".balign 16\n"
    "qorvel_heluo_jpg:\n"
    ".incbin \"" QORVEL_KNOWLEDGE_PICTURES
    "/heluo.jpg\"\n"
    ".Lqorvel_heluo_jpg_end:\n"
    ".size qorvel_heluo_jpg, .Lqorvel_heluo_jpg_end - qorvel_heluo_jpg\n"
    ".global qorvel_heluo_jpg_size\n"
    ".type qorvel_heluo_jpg_size, @object\n"
    ".balign 8\n"
    "qorvel_heluo_jpg_size:\n"
    ".quad .Lqorvel_heluo_jpg_end - qorvel_heluo_jpg\n"
    ".size qorvel_heluo_jpg_size, 8\n"
    ".global qorvel_boy_jpg\n"
    ".type qorvel_boy_jpg, @object\n"
    ".balign 16\n"
    "qorvel_boy_jpg:\n"
    ".incbin \"" QORVEL_KNOWLEDGE_PICTURES
    "/boy.jpg\"\n"
    ".Lqorvel_boy_jpg_end:\n"
    ".size qorvel_boy_jpg, .Lqorvel_boy_jpg_end - qorvel_boy_jpg\n"
    ".global qorvel_boy_jpg_size\n"
    ".type qorvel_boy_jpg_size, @object\n"
    ".balign 8\n"
    "qorvel_boy_jpg_size:\n"
    ".quad .Lqorvel_boy_jpg_end - qorvel_boy_jpg\n"
    ".size qorvel_boy_jpg_size, 8\n"
    ".global qorvel_girl_jpg\n"
    ".type qorvel_girl_jpg, @object\n"
    ".balign 16\n"
    "qorvel_girl_jpg:\n"
    ".incbin \"" QORVEL_KNOWLEDGE_PICTURES
    "/girl.jpg\"\n"
    ".Lqorvel_girl_jpg_end:\n"
    ".size qorvel_girl_jpg, .Lqorvel_girl_jpg_end - qorvel_girl_jpg\n"
    ".global qorvel_girl_jpg_size\n"
    ".type qorvel_girl_jpg_size, @object\n"
    ".balign 8\n"
    "qorvel_girl_jpg_size:\n"
    ".quad .Lqorvel_girl_jpg_end - qorvel_girl_jpg\n"
    ".size qorvel_girl_jpg_size, 8\n"
    ".previous\n");

extern "C" {
// Unmangled names, so these declarations bind to the labels defined in the asm block; each size
// was stored with .quad, so it is read as an 8-byte count.
extern const unsigned char qorvel_heluo_jpg[];
extern const std::size_t qorvel_heluo_jpg_size;
extern const unsigned char qorvel_boy_jpg[];
extern const std::size_t qorvel_boy_jpg_size;
extern const unsigned char qorvel_girl_jpg[];
extern const std::size_t qorvel_girl_jpg_size;
}

namespace qorvel {

// Nothing is cached: each call decodes the bytes anew and returns an independent image.
QImage KnowledgePicture(std::string_view name) {
    struct Entry {
        std::string_view name;
        const unsigned char* bytes;
        std::size_t size;
    };
    // The table pairs each name with its embedded bytes; a name matches only exactly, with no
    // folding of case.
    const Entry entries[] = {{"heluo", qorvel_heluo_jpg, qorvel_heluo_jpg_size},
                             {"boy", qorvel_boy_jpg, qorvel_boy_jpg_size},
                             {"girl", qorvel_girl_jpg, qorvel_girl_jpg_size}};
    // The first matching entry is decoded as JPEG; bytes that fail to decode give a null QImage.
    for (const Entry& e : entries)
        if (e.name == name) return QImage::fromData(e.bytes, static_cast<int>(e.size), "JPEG");
    // An unknown name returns a default-constructed image, which is null.
    return {};
}

}  // namespace qorvel
