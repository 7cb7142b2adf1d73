#include "records/remark_rtf.h"

#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/memory_rich_text.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

namespace qorvel {

std::string RemarkFileBytes(std::string_view text) {
    // As a rich edit does: the text set into an empty pane, saved as RTF.
    qorvel::MemoryRichText pane;
    pane.AddLines(text);
    return qorvel::WriteRtf(pane.Document());
}

bool WriteRemarkFile(const std::string& path, std::string_view text) {
    return qorvel::WriteFileAtomic(path, RemarkFileBytes(text));
}

bool ReadRemarkText(const std::string& path, std::string& text) {
    std::string bytes;
    if (!qorvel::ReadFileBytes(path, bytes)) return false;
    qorvel::RichDocument doc;
    if (!qorvel::LooksLikeRtf(bytes) || !qorvel::ReadRtf(bytes, doc)) {
        // A rich edit shows a file that is not RTF as its plain (GBK) text.
        text = qorvel::GbkToUtf8(bytes);
        return true;
    }
    qorvel::MemoryRichText pane;
    pane.SetDocument(doc);
    text = pane.Text();
    return true;
}

}  // namespace qorvel
