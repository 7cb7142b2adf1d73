#include "pictures/ya_yun_explanation.h"

#include "texts/text_completeness.h"
#include "texts/text_resource.h"

namespace qorvel {

namespace {
constexpr const char* kResource = "YAYUN";
constexpr int kLineCount = 96;
}  // namespace

QORVEL_TEXT_USES(kYaYunTexts, ResourceLines(kResource, 1, kLineCount));

const std::vector<std::string>& YaYunExplanationLines() { return TextResource::Named(kResource).Lines(); }

std::string YaYunExplanation() {
    // Each spirit's paragraph ends with its explanation: an empty line follows it.
    std::string text;
    for (const std::string& line : YaYunExplanationLines()) {
        if (!text.empty()) text += '\n';
        text += line;
        if (line.rfind("解释：", 0) == 0) text += '\n';
    }
    return text;
}

}  // namespace qorvel
