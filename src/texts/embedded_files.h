#pragma once
// The files compiled into the program: resources/strings/*.txt and
// resources/texts/*.txt, byte for byte. The build gives each file its own
// generated translation unit and lists them all in one generated index
// (cmake/embed_texts.cmake).
#include <cstddef>

namespace qorvel {

namespace embedded {

// One compiled-in file; the lists end with an entry whose name is null.
struct EmbeddedFile {
    const char* name;  // file name without extension
    const unsigned char* data;
    std::size_t size;
};

const EmbeddedFile* StringFiles();  // resources/strings/*.txt, sorted by name
const EmbeddedFile* TextFiles();    // resources/texts/*.txt, sorted by name

}  // namespace embedded

}  // namespace qorvel
