#pragma once
// The compiled-in JPEG pictures of the He Tu and Luo Shu window ("heluo")
// and of the child-sex window ("boy", "girl").
#include <QImage>
#include <string_view>

namespace qorvel {

// The picture of that name decoded; a null image for an unknown name.
QImage KnowledgePicture(std::string_view name);

}  // namespace qorvel
