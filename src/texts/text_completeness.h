#pragma once
// Declarations of the compiled-in texts that code reads, and the checks
// a completeness test runs over them: every declared string id, resource line
// and resource section exists and is not blank.
//
// Declare next to the reader, at namespace scope, with a name unique in the
// program:
//
//   QORVEL_TEXT_USES(kJudgementTexts,
//                    qorvel::StringIds(text_id::TipElementBalance, text_id::TipClosingAdvice),
//                    qorvel::ResourceLines("SANMING", 1, 840),
//                    qorvel::ResourceSections("YIZHU", qorvel::NumberedKeys(0, 59),
//                                             {qorvel::SectionRules::Trim::Right}));
//
// The declaration registers itself when its translation unit is part of the
// program. In a header, every test that includes the header registers it; in
// a .cpp, the test must link that object file (use something from it, or link
// the library whole). The completeness test in tests/texts links the readers'
// libraries whole and expects CheckAllTextUses() to be empty; one list is
// checked with CheckTextUses(kJudgementTexts).
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "texts/text_resource.h"

namespace qorvel {

struct TextUse {
    enum class Kind { StringIds, ResourceLines, ResourceSections };
    Kind kind = Kind::StringIds;
    std::string resource;           // resource name, for lines and sections
    int first = 0, last = 0;        // ids or 1-based line numbers, inclusive
    std::vector<std::string> keys;  // section key lines
    SectionRules rules;
};

TextUse StringIds(int first, int last);
TextUse ResourceLines(std::string resource, int first, int last);
TextUse ResourceSections(std::string resource, std::vector<std::string> keys, SectionRules rules = {});

// "[first]" .. "[last]".
std::vector<std::string> NumberedKeys(int first, int last);
// key(i) for i = first .. last.
std::vector<std::string> MakeKeys(int first, int last, const std::function<std::string(int)>& key);

class TextUseList {
public:
    // Registers the list; the destructor takes it out again.
    TextUseList(std::string name, std::initializer_list<TextUse> uses);
    ~TextUseList();
    TextUseList(const TextUseList&) = delete;
    TextUseList& operator=(const TextUseList&) = delete;
    const std::string& Name() const { return name_; }
    const std::vector<TextUse>& Uses() const { return uses_; }

private:
    std::string name_;
    std::vector<TextUse> uses_;
};

#define QORVEL_TEXT_USES(name, ...)           \
    inline const ::qorvel::TextUseList name { \
#name, { __VA_ARGS__ }                \
    }

// Every list registered so far, in registration order.
const std::vector<const TextUseList*>& RegisteredTextUses();

// Problems found, one readable line each; empty when complete.
std::vector<std::string> CheckTextUse(const TextUse& use);
// The lines or sections of a use checked against the given resource.
std::vector<std::string> CheckResourceUse(const TextUse& use, const TextResource& resource);
std::vector<std::string> CheckTextUses(const TextUseList& list);
std::vector<std::string> CheckAllTextUses();

}  // namespace qorvel
